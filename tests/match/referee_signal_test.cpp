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

}  // namespace
}  // namespace match
