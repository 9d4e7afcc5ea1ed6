// A player's stance lean: the line-up step into a stance leans him forward by the lean of his role and stance, his
// lean targets go back to upright unless he is settling into a standing or running animation, and the lean channels
// move toward their targets frame by frame until both arrive.
#include "match/world/match_services.h"

#include "../world_fixture.h"
#include "anim/clip_data.h"
#include "anim/layers.h"
#include "core/math/angle.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/world/people/anim_services.h"

#include <cmath>

namespace match {
namespace {

// The two stance letters, handed to the step set-up as the goal's lean operand.
constexpr uint8_t kLowStance = 'V';
constexpr uint8_t kHighStance = 'U';

class Lean : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        player_.kind = EntityKind::Player;
        player_.position = {2, -3, 0};
        player_.heading = 0;
    }
    FieldPlayer player_{};
};

TEST_F(Lean, TheLineUpStepEndsOnTheSpotAndLeansTheStanceByTheRoleAndStance)
{
    struct Case {
        const char* name;
        uint8_t role;
        // Role 12 stands in the table twice with the same stance: -0.45 on defense and -0.1 on
        // offense. The role alone therefore does not settle the lean.
        bool defense;
        uint8_t operand;
        // Forward is negative, and 0 is upright.
        float lean;
    };
    const Case cases[] = {
        {"guard down", 5, false, kLowStance, -0.1f},
        {"centre down", 7, false, kLowStance, -0.3f},
        {"defensive lineman down", 12, true, kLowStance, -0.45f},
        {"tight end on offense down", 12, false, kLowStance, -0.1f},
        {"back up", 1, false, kHighStance, -0.4f},
        {"receiver up", 16, false, kHighStance, 0.0f},
    };
    const core::Angle facing = core::kQuarterTurn;  // up the field
    const StepGoal base{{2, 0}, static_cast<int32_t>(facing), false, 1.0f, 20.0f, 0};
    anim::ClipData entry;
    // The clip's own step is as long as the way he has to go, from y = -3 to the spot at y = 0.
    entry.stepY = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_.playingPosition = c.role;
        // Taken from the scrimmage state and not from a fixed number, because the lean depends on
        // whether his side is defending now.
        player_.team = static_cast<uint8_t>(c.defense ? ScrimDefenseSide() : ScrimOffenseSide());
        player_.lean = {};
        StepGoal goal = base;
        goal.leanOperand = c.operand;
        StepRecord record;
        StepSetupLean(record, player_, nullptr, entry, goal);
        ASSERT_GT(record.stepTicks, 0.0f);
        // The record holds a step per tick, so the step times the ticks, added to where he stands,
        // must give the goal point.
        EXPECT_NEAR(player_.position.x + record.dx * record.stepTicks, 2.0f, 1e-4f);
        EXPECT_NEAR(player_.position.y + record.dy * record.stepTicks, 0.0f, 1e-4f) << "his feet on the spot";
        EXPECT_FLOAT_EQ(player_.lean.channels[kForwardLean].target, c.lean);
        EXPECT_EQ(player_.lean.channels[1].target, 0.0f) << "no lean to the side";
        EXPECT_EQ(player_.lean.blendDone, 0) << "the blend takes him into it";
        // Plays a blend that has already arrived, then sets the same stance up again. The target
        // must be replaced and not added to, so the guard stays at -0.1 and does not reach -0.2,
        // and the flag must be cleared or the new lean would never be blended in.
        player_.lean.blendDone = 1;
        StepSetupLean(record, player_, nullptr, entry, goal);
        EXPECT_FLOAT_EQ(player_.lean.channels[kForwardLean].target, c.lean) << "the next stance leans from upright";
        EXPECT_EQ(player_.lean.blendDone, 0);
    }
}

TEST_F(Lean, TheTargetsGoUprightUnlessHeSettlesIntoAStandingOrRunningAnimation)
{
    // The values are the present lean, its target, the weight and the rate. Targets other than 0
    // and weights other than 1 make a reset visible.
    player_.lean.channels[0] = {0.3f, 0.6f, 0.5f, 2};
    player_.lean.channels[1] = {-0.2f, -0.4f, 0.25f, 1};
    anim::AnimLayer& lowest = player_.layers.layers[0];
    lowest.state = anim::LayerState::Pending;
    lowest.animId = 207;
    // For an animation he may settle into, the call returns the id counted from 73, here 134, and
    // leaves the targets alone.
    EXPECT_EQ(LeanTargetsReset(player_), 207 - 73);
    EXPECT_EQ(player_.lean.channels[0].target, 0.6f) << "kept";

    // The layer is still pending, so the changed id alone brings the reset.
    lowest.animId = 140;
    EXPECT_EQ(LeanTargetsReset(player_), kLeanReset);
    for (const LeanChannel& channel : player_.lean.channels) {
        EXPECT_EQ(channel.target, 0.0f);
        EXPECT_EQ(channel.weight, 1.0f);
    }
    // Cleared so that LeanBlend carries him back to upright; with the flag set it would leave him
    // leaning.
    EXPECT_EQ(player_.lean.blendDone, 0);
}

TEST_F(Lean, TheChannelsRiseAndFallByTheirRatesUntilBothArrive)
{
    // The rate counts in tenths a frame. This channel goes 0.1, 0.2, 0.3 and arrives on the third
    // frame; the other goes 0.2 and then stops at 0, where a full step would have taken it to
    // -0.1.
    player_.lean.channels[0] = {0.0f, 0.3f, 1.0f, 1};  // rises 0.1 a frame
    player_.lean.channels[1] = {0.5f, 0.0f, 1.0f, 3};  // falls 0.3 a frame
    player_.lean.blendDone = 0;
    LeanBlend(player_);
    EXPECT_NEAR(player_.lean.channels[0].value, 0.1f, 1e-6f);
    EXPECT_NEAR(player_.lean.channels[1].value, 0.2f, 1e-6f);
    EXPECT_EQ(player_.lean.blendDone, 0);
    LeanBlend(player_);
    EXPECT_EQ(player_.lean.channels[1].value, 0.0f) << "never past the target";
    LeanBlend(player_);
    EXPECT_NEAR(player_.lean.channels[0].value, 0.3f, 1e-6f);
    // One flag serves both channels, so it rises only with the slower one, a frame after the other
    // has arrived.
    EXPECT_EQ(player_.lean.blendDone, 1);

    // Changing a target is not enough to restart the blend: whoever sets one must also clear
    // blendDone, as StepSetupLean and LeanTargetsReset do.
    player_.lean.channels[0].target = 0.9f;
    LeanBlend(player_);
    EXPECT_NEAR(player_.lean.channels[0].value, 0.3f, 1e-6f) << "a done blend waits for new targets";
}

}  // namespace
}  // namespace match
