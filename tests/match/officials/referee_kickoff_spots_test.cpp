// Where the officials stand as a match or its overtime begins: the kick-off reference points, which are the spots
// their own kick-off rules give once the kick-off is lined up, so nobody walks across the field when it is.
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/crew/referee_commands.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"

#include "officials_fixture.h"

namespace match {
namespace {

class RefereeKickoffSpots : public OfficialsFixture {
protected:
    void SetUp() override
    {
        OfficialsFixture::SetUp();
        ASSERT_TRUE(GamePlayPhasesStart());
        for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
            InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), &quiet_);
        ScrimSetBallSpot(0.0f, kKickOffSpotY);
        RulesSetDown(kDownKickOff);
    }
    void TearDown() override
    {
        for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
            InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), nullptr);
        GamePlayPhasesStop();
        OfficialsFixture::TearDown();
    }
    /// Where the official is placed as his position command starts in the phase.
    static core::Vec3T PlacedAt(RefereeRecord& official, RefereeOpcode opcode, PlayPhase phase)
    {
        SetPlayPhase(0, phase);
        official.script = {};
        official.script[0].bytes = {static_cast<uint8_t>(opcode), 0, 0, 0};
        official.position = {0.0f, 0.0f, 0.0f};
        AssignEntity entity = AssignEntityOf(official);
        (void)RefereePositionStart(entity);
        return official.position;
    }
    PlayPhaseObject quiet_;
};

TEST_F(RefereeKickoffSpots, TheOpeningAndOvertimeSpotsAreThoseOfTheKickoffLinedUp)
{
    struct Case {
        RefereeOpcode opcode;
        int32_t point;
    };
    RefereeRecord& official = RefereeAt(0);
    for (const Case& c : {Case{RefereeOpcode::PositionBackfield, 0}, Case{RefereeOpcode::PositionLeftSideline, 2},
                          Case{RefereeOpcode::PositionDeep, 4}}) {
        const core::Vec3T lined = PlacedAt(official, c.opcode, PlayPhase::PrePlay);
        for (const PlayPhase phase : {PlayPhase::PreGame, PlayPhase::OvertimeSetup}) {
            const core::Vec3T placed = PlacedAt(official, c.opcode, phase);
            EXPECT_NEAR(placed.x, lined.x, 1e-4f) << "point " << c.point << ": where the kick-off takes him";
            EXPECT_NEAR(placed.y, lined.y, 1e-4f) << "point " << c.point << ": where the kick-off takes him";
        }
    }
}

}  // namespace
}  // namespace match
