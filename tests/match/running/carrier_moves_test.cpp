// The carrier's moves: how long or how hard the juke button is held picks the juke, the spin lends Break Tackle and
// Carrying only while it lasts, and the tightrope starts only on a fast run down the sideline.
#include "match/steps/carrier/carrier_moves.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "pending/match_steps.h"

#include "../engine_fixture.h"

#include <cstring>
#include <vector>

namespace match {
namespace {

// Angle units in one degree: 360 of them make about 16777216 (2 to the 24th), one full turn.
// Multiplying by it and truncating gives headings good to about a unit, so 40 degrees becomes
// 1864135.
constexpr float kDegree = 46603.38f;

const AssignTable& kTable = AgreeingAssignTable();

class CarrierMoves : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        // The tables must exist before the player table is registered in them. TearDown undoes the
        // steps in reverse, so the player table goes only after the players are forgotten.
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        carrier_ = PlayerRecordAt(0, 0);
        carrier_->script = {};
        carrier_->position = {0, 0, 0};
    }
    void TearDown() override
    {
        SetStandInControlInput(nullptr);
        ForgetPlayers();
        AssignTablesDestroy();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    // Built from the carrier's current script, side and index. It points at the live script, so
    // what a command writes there shows in the carrier's own script afterwards.
    AssignEntity Entity() { return {carrier_->script.data(), carrier_->team, carrier_->index, carrier_}; }
    // Stores one float in the raw input bytes, four bytes per index from byte 72: index 1 fills
    // bytes 76 to 79. The copy avoids any assumption about the alignment of the byte array.
    static void SetPressure(UserControlInput& input, int index, float value)
    {
        std::memcpy(input.bytes.data() + 72 + 4 * index, &value, sizeof value);
    }

    FieldPlayer* carrier_ = nullptr;
};

TEST_F(CarrierMoves, HowLongOrHowHardTheJukeButtonIsHeldPicksTheJuke)
{
    // Side 1 reads pressure 1 and button 97 bit 0. Each row gives, check by check, the button and its pressure.
    struct Check {
        bool held;
        float pressure;
    };
    struct Case {
        const char* name;
        std::vector<Check> checks;
        uint8_t variant;
        // Checks listed after the deciding one are never fed in; they show that the decision came
        // earlier.
        size_t decidedAt;  ///< the check (from 1) that decides
    };
    const Case cases[] = {
        {"digital held through three checks", {{true, 0}, {true, 0}, {true, 0}}, 5, 3},
        {"digital released at the second check", {{true, 0}, {false, 0}, {true, 0}}, 4, 2},
        {"analog pressed to the full", {{true, 0.3f}, {true, 1.5f}}, 5, 2},
        {"analog easing off", {{true, 0.5f}, {true, 0.4f}}, 4, 2},
        {"analog held short of full until the countdown runs out", {{true, 0.2f}, {true, 0.3f}, {true, 0.4f}}, 4, 3},
    };
    for (const Case& c : cases) {
        // Byte 1 starts at 0, so the 4 or 5 expected there at the end can only have been written
        // by the juke itself.
        carrier_->script[0].bytes = {34, 0, 1, 0};
        UserControlInput input;
        // The pressure is in place before JukeStart, so the start and the first check see the same
        // value. With 0.5 then 0.4 the fall therefore first shows at check 2.
        SetPressure(input, 1, c.checks.front().pressure);
        SetStandInControlInput(&input);
        AssignEntity entity = Entity();
        JukeStart(entity);
        size_t decided = 0;
        for (size_t i = 0; i < c.checks.size() && decided == 0; ++i) {
            input.bytes[97] = c.checks[i].held ? 1 : 0;
            SetPressure(input, 1, c.checks[i].pressure);
            JukeCheck(entity);
            // Phase 1 marks the choice as made, which also ends the loop; a decided count still at
            // 0 would mean no check decided.
            if (carrier_->work.juke.phase == 1)
                decided = i + 1;
        }
        EXPECT_EQ(decided, c.decidedAt) << c.name;
        EXPECT_EQ(carrier_->script[0].bytes[1], c.variant) << c.name;
    }
}

TEST_F(CarrierMoves, TheSpinHandsBackTheRatingsItLentWhenItEndsOrIsCutShort)
{
    for (const bool cutShort : {false, true}) {
        // Both values are picked to hit a clamp: 240 + 35 is 275, held at 255, and 12 - 20 is -8,
        // held at 0. Handing back by reversing the sums would give 220 and 20, so the checks for
        // 240 and 12 catch a restore that ignores the clamping.
        carrier_->ratings[static_cast<size_t>(Rating::BreakTackle)] = 240;
        carrier_->ratings[static_cast<size_t>(Rating::Carrying)] = 12;
        carrier_->script[0].bytes = {35, 2, 1, 0};
        AssignEntity entity = Entity();
        SpinStart(entity);
        EXPECT_EQ(carrier_->RatingOf(Rating::BreakTackle), 255) << "raised by 35, clamped";
        EXPECT_EQ(carrier_->RatingOf(Rating::Carrying), 0) << "lowered by 20, clamped";
        EXPECT_EQ(SpinUpdate(entity), 0) << "the spin animation starts";
        if (cutShort) {
            EXPECT_EQ(SpinInterrupt(entity), 1);
        } else {
            EXPECT_EQ(SpinUpdate(entity), 0) << "still spinning";
            // The flag is set by hand to stand for the end of the clip, since the test plays no
            // animation.
            carrier_->flags |= kPlayerAnimDone;
            EXPECT_EQ(SpinUpdate(entity), 1) << "the animation ended";
        }
        EXPECT_EQ(carrier_->RatingOf(Rating::BreakTackle), 240) << cutShort;
        EXPECT_EQ(carrier_->RatingOf(Rating::Carrying), 12) << cutShort;
    }
}

TEST_F(CarrierMoves, TheSpinCountsAsAScrambleOnlyWhileItsAnimationPlays)
{
    // Facing and running direction lie 90 degrees apart, so the direction check below can tell
    // which of the two was used.
    carrier_->heading = static_cast<core::Angle>(40 * kDegree);
    carrier_->movementDirection = static_cast<int32_t>(130 * kDegree);
    carrier_->script[0].bytes = {35, 0, 1, 0};
    AssignEntity entity = Entity();
    SpinStart(entity);
    EXPECT_EQ(ScrambleInProgress(*carrier_), 0) << "still deciding";
    // Skips the decision by setting the phase directly; the next SpinUpdate then starts the
    // animation.
    carrier_->work.spin.phase = 1;
    EXPECT_EQ(ScrambleInProgress(*carrier_), 0) << "decided, not started";
    EXPECT_EQ(SpinUpdate(entity), 0);
    EXPECT_NE(ScrambleInProgress(*carrier_), 0) << "the spin animation plays";
    EXPECT_EQ(ScrambleDirection(*carrier_), static_cast<int32_t>(carrier_->heading))
        << "he spins along the move heading he faces, not the way he was running";
    // Only the command changes, the work state stays, so the answer must depend on the opcode as
    // well as the phase.
    carrier_->script[0].bytes = {34, 0, 1, 0};
    EXPECT_EQ(ScrambleInProgress(*carrier_), 0) << "the same phase byte under another command means nothing";
}

TEST_F(CarrierMoves, TheSidelineIsNearWithinTheMarginThatTheTightropeWidens)
{
    struct Case {
        float x;
        uint8_t head;
        bool near;
    };
    // With the sideline at about 26.67, a carrier 0.27 inside it is near and one 0.47 inside is
    // not. Under command 59 the 0.47 counts as near, but 0.57 does not. A carrier past the line,
    // at 27.0, is near too.
    const Case cases[] = {
        {26.4f, 1, true}, {-26.4f, 1, true}, {26.2f, 1, false}, {26.2f, 59, true}, {27.0f, 1, true}, {26.1f, 59, false},
    };
    for (const Case& c : cases) {
        carrier_->position.x = c.x;
        carrier_->script[0].bytes = {c.head, 0, 0, 0};
        EXPECT_EQ(NearSideline(*carrier_), c.near) << c.x << " on " << +c.head;
    }
}

TEST_F(CarrierMoves, TheTightropeStartsOnlyOnAFastRunDownfieldAlongTheSideline)
{
    struct Case {
        float x;
        float travelDegrees;
        float speed;
        float velocityY;
        bool pushed;
    };
    // Straight upfield is 90 degrees, so 85 leans toward positive x and 95 toward negative x: the
    // push needs a lean toward the near sideline, mirrored on the other side. The last three rows
    // each break one condition: too slow, moving back in y, too far from the line.
    const Case cases[] = {
        {26.5f, 85, 0.1f, 0.1f, true},   {26.5f, 95, 0.1f, 0.1f, false},   {-26.5f, 95, 0.1f, 0.1f, true},
        {-26.5f, 85, 0.1f, 0.1f, false}, {26.5f, 85, 0.05f, 0.05f, false}, {26.5f, 85, 0.1f, -0.1f, false},
        {20.0f, 85, 0.1f, 0.1f, false},
    };
    for (const Case& c : cases) {
        // A successful push leaves 59 at the head, so each row starts again from a cleared script
        // with command 1.
        carrier_->script = {};
        carrier_->script[0].bytes = {1, 0, 0, 0};
        carrier_->position.x = c.x;
        carrier_->movementDirection = static_cast<core::Angle>(c.travelDegrees * kDegree);
        carrier_->speed = c.speed;
        // Set apart from speed and direction, which lets one row contradict them: 85 degrees with
        // a velocity of -0.1 must still be refused.
        carrier_->motion.velocity.y = c.velocityY;
        EXPECT_EQ(PushTightrope(*carrier_), c.pushed) << c.x << " at " << c.travelDegrees;
        EXPECT_EQ(carrier_->script[0].Opcode(), c.pushed ? 59 : 1);
    }
}

TEST_F(CarrierMoves, GivingOneselfUpEndsOnThePoseHisSlideLeavesHimIn)
{
    // The slide's clip names his pose on the ground as it ends; from there he gets up (command 11 replaces the slide).
    // Moving on after a get-up he runs on; a clip that names no pose ends the slide with its end all the same.
    struct Case {
        const char* name;
        uint8_t posture;
        bool clipEnded;
        uint8_t answer;
        uint8_t head;
        uint8_t requestMode;
    };
    const Case cases[] = {
        {"still going down", 1, false, 0, 73, 0},
        {"down on the ground", 2, true, 1, 11, 0},
        {"on the ground before the clip's end", 4, false, 1, 11, 0},
        {"moving on", 8, false, 1, 73, 1},
        {"clip ended, no pose named", 1, true, 1, 11, 0},
    };
    for (const Case& c : cases) {
        RegisterPlayerPlayStates();
        carrier_->script = {};
        carrier_->script[0].bytes = {73, 0, 0, 0};
        // Cleared for each row, so a mode of 1 at the end can only come from moving on in this
        // row.
        carrier_->request.mode = 0;
        AssignEntity entity = Entity();
        EXPECT_EQ(GoDownStart(entity), 0) << c.name;
        EXPECT_EQ(carrier_->posture, 1) << c.name << ": he starts standing after the action";
        EXPECT_EQ(GoDownInterrupt(entity), 0) << c.name << ": nothing may cut the slide short";
        // Must follow GoDownStart, which sets the posture to 1 and would overwrite the row's
        // value.
        carrier_->posture = c.posture;
        if (c.clipEnded)
            carrier_->flags |= kPlayerAnimDone;
        EXPECT_EQ(GoDownUpdate(entity), c.answer) << c.name;
        EXPECT_EQ(carrier_->script[0].Opcode(), c.head) << c.name;
        EXPECT_EQ(carrier_->request.mode, c.requestMode) << c.name;
    }
}

}  // namespace
}  // namespace match
