// The referee's announcement of a foul: he walks to the nearer hash mark, turns to face across the field, gives his
// signal and is done, so that the decision on the foul can go on.
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/crew/referee_commands.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/world/ball/ball.h"
#include "pending/match_people.h"

#include "officials_fixture.h"

#include <cmath>
#include <vector>

namespace match {
namespace {

class RefereeSignal : public OfficialsFixture {};

TEST_F(RefereeSignal, TheAnnouncingRefereeWalksToTheHashTurnsAndIsDone)
{
    RefereeRecord& referee = RefereeAt(0);
    referee.position = {5.0f, 20.0f, 0.0f};
    referee.heading = core::kQuarterTurn;
    RefereeAnnouncePenalty();
    ASSERT_TRUE(RefereeSignalling());
    // The walking is stood in for: he covers 0.3 yard a frame the way he asks.
    int32_t frame = 0;
    for (; frame < 600 && RefereeSignalling(); ++frame) {
        AssignEntity entity = AssignEntityOf(referee);
        AssignTick(AssignKind::Referee, referee.script.data(), entity, false);
        if (referee.request.speed > 0) {
            referee.position.x += 0.3f * core::AngleCos(referee.request.direction);
            referee.position.y += 0.3f * core::AngleSin(referee.request.direction);
        }
    }
    EXPECT_FALSE(RefereeSignalling()) << "the signal ends";
    EXPECT_NEAR(referee.position.x, 11.666666f, 1.0f) << "at the nearer hash mark";
    constexpr core::Angle kTenDegrees = core::kFullTurn / 36;
    EXPECT_LT(core::AngleDistance(referee.heading & core::kAngleMask, ScrimFieldMirrored() ? core::kHalfTurn : 0),
              kTenDegrees)
        << "facing across";
}

// During a replay review the referee walks to the goal-post spot, turns to face along the field and signals; the
// review waits for him. The field's walking and the officials' clips are stood in for: he covers 0.3 yard a frame the
// way he asks, a turn asked for brings him a share of the way or none at all, and every clip ends after 20 frames.
// A turn that cannot finish must not keep the signal, and the review, waiting.
TEST_F(RefereeSignal, TheGoalPostSignalEndsWhetherOrNotHisTurnReachesTheHeading)
{
    struct Case {
        const char* name;
        float turnShare;  // of the rest of the turn, each frame it is asked for
        bool staleEnd;    // the end of a clip before the command is still marked, as none consumed it
        bool facesPost;
    };
    const std::vector<Case> cases = {
        {"a turn that reaches the heading", 0.2f, false, true},
        {"a turn after a clip whose end nobody consumed", 0.2f, true, true},
        {"a turn clip that plays out 58 degrees short", 0.0f, false, false},
    };
    constexpr core::Angle kTenDegrees = core::kFullTurn / 36;
    for (const Case& c : cases) {
        RefereeRecord& referee = RefereeAt(0);
        referee.script = {};
        referee.work.referee = {};
        referee.flags = c.staleEnd ? 0x4 : 0;
        referee.position = {33.0f, 28.0f, 0.0f};
        referee.heading = 58 * (core::kFullTurn / 360);
        const core::Angle post = ScrimFieldMirrored() ? core::kHalfTurn : 0;
        if (ScrimFieldMirrored())
            referee.position = {-referee.position.x, -referee.position.y, 0.0f};
        RefereeQueueCommand(referee, {{static_cast<uint8_t>(RefereeOpcode::GoalPostSignal), 0, 0, 0}});
        ASSERT_EQ(referee.script[0].Opcode(), static_cast<uint8_t>(RefereeOpcode::GoalPostSignal)) << c.name;
        int32_t frame = 0;
        for (; frame < 1000 && referee.script[0].Opcode() == static_cast<uint8_t>(RefereeOpcode::GoalPostSignal);
             ++frame) {
            AssignEntity entity = AssignEntityOf(referee);
            AssignTick(AssignKind::Referee, referee.script.data(), entity, false);
            if (referee.request.speed > 0 && referee.request.mode != 6) {
                referee.position.x += 0.3f * core::AngleCos(referee.request.direction);
                referee.position.y += 0.3f * core::AngleSin(referee.request.direction);
            }
            // The turn clip stops turning him once its end is marked.
            if (referee.request.mode == 6 && (referee.flags & 0x4) == 0) {
                int32_t rest = (referee.request.facing - referee.heading) & core::kAngleMask;
                if (rest >= core::kHalfTurn)
                    rest -= core::kFullTurn;
                referee.heading =
                    (referee.heading + static_cast<int32_t>(std::lround(rest * c.turnShare))) & core::kAngleMask;
            }
            if (frame % 20 == 19)
                referee.flags |= 0x4;
        }
        EXPECT_NE(referee.script[0].Opcode(), static_cast<uint8_t>(RefereeOpcode::GoalPostSignal))
            << c.name << ": the signal ends and the review goes on";
        EXPECT_NEAR(std::fabs(referee.position.x), 34.716667f, 1.0f) << c.name;
        EXPECT_EQ(core::AngleDistance(referee.heading & core::kAngleMask, post) < kTenDegrees, c.facesPost) << c.name;
    }
}

// A play that is reset or skipped puts an official who walks to a point to gesture on that point at once, facing it,
// and starts his gesture; one who already gestures, or who does something else, is left as he is.
TEST_F(RefereeSignal, AnOfficialWalkingToGestureIsPutOnHisPointAndGesturesAtOnce)
{
    constexpr uint8_t kWalkGesture = 18;
    RefereeRecord& referee = RefereeAt(1);
    referee.position = {-5.0f, 0.0f, 0.0f};
    referee.heading = 0;
    referee.script[0] = AssignmentCommand{{kWalkGesture, 30, 40, 1}};  // (10, 20), link 1
    AssignEntity entity = AssignEntityOf(referee);
    ASSERT_EQ(RefereeWalkGestureStart(entity), 0);
    const core::Angle toward = referee.work.referee.heading;
    PlaceAtGesture(referee);
    EXPECT_FLOAT_EQ(referee.position.x, 10.0f);
    EXPECT_FLOAT_EQ(referee.position.y, 20.0f);
    EXPECT_EQ(referee.heading, toward);
    EXPECT_EQ(referee.work.referee.stage, 2) << "gesturing";
    EXPECT_EQ(referee.links[0], 1) << "the approach's link";
    referee.position = {0.0f, 0.0f, 0.0f};
    PlaceAtGesture(referee);
    EXPECT_FLOAT_EQ(referee.position.x, 0.0f) << "already gesturing";
    referee.script[0] = AssignmentCommand{{2, 0, 0, 0}};
    referee.work.referee.stage = 0;
    PlaceAtGesture(referee);
    EXPECT_FLOAT_EQ(referee.position.x, 0.0f) << "another command";
}

}  // namespace
}  // namespace match
