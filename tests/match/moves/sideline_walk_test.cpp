// The teams at the sideline around a break: placed at once, each side stands in its row on its own side of the
// field facing it; stopped on the way, the players hold where they are and the teams are no longer at the sideline.
// An injured player walks off alone, leaving what he was doing.
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/presnap/presnap_motion.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"

#include "../engine_fixture.h"

#include <cmath>

namespace match {
namespace {

// Both teams are registered with the player command table in place, and are taken down in the
// reverse order. The tests then read what a walk leaves behind: the break flag, the command at a
// script's head, and the walker's target.
class SidelineWalk : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &PlayerCommandTable());
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        // Both sides start on the same spots in midfield, x = 0 and y = index, so a row found at x
        // = 30.5 or -30.5 can only come from the call under test.
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index)
                PlayerRecordAt(side, index)->position = {0, static_cast<float>(index), 0};
    }
    void TearDown() override
    {
        ForgetPlayers();
        AssignTablesDestroy();
        EngineStateTest::TearDown();
    }
};

TEST_F(SidelineWalk, PlacedAtTheSidelineEachSideStandsInItsRowOnItsOwnSide)
{
    ASSERT_FALSE(ScrimFieldMirrored());
    TeamsPlaceAtSideline(0);
    EXPECT_TRUE(ScrimFlag(ScrimBit::BreakFlag));
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer& player = *PlayerRecordAt(side, index);
            const float expectedX = side == 1 ? 30.5f : -30.5f;
            EXPECT_NEAR(player.position.x, expectedX, 0.3f) << "side " << int{side} << " player " << int{index};
            // Players stand 2.4 apart from y = -12, so player 5 belongs at 0; the 0.6 of slack is
            // under half the gap and cannot take one player's place for his neighbour's.
            EXPECT_NEAR(player.position.y, -12.0f + 2.4f * index, 0.6f)
                << "side " << int{side} << " player " << int{index};
        }
    }
    EXPECT_NE(PlayerRecordAt(0, 0)->heading, PlayerRecordAt(1, 0)->heading) << "the two rows face each other";
}

TEST_F(SidelineWalk, HeldOnTheWayThePlayersStopWhereTheyStand)
{
    TeamsToSideline();
    ASSERT_TRUE(ScrimFlag(ScrimBit::BreakFlag));
    FieldPlayer& player = *PlayerRecordAt(1, 4);
    ASSERT_EQ(player.script[0].Opcode() & kAssignOpcodeMask, 63) << "walking off";
    // A speed of his own is set so that the zero below shows a stop and not a player who had yet
    // to move.
    player.speed = 0.1f;
    SidelineHold();
    EXPECT_FALSE(ScrimFlag(ScrimBit::BreakFlag));
    EXPECT_EQ(player.speed, 0.0f);
    // His target is pulled back to where he stands; left at the sideline spot, it would still be a
    // place to walk to.
    EXPECT_EQ(player.work.walker.target[0], player.position.x);
    EXPECT_EQ(player.work.walker.target[1], player.position.y);
    EXPECT_EQ(player.request.speed, 0.0f);
}

TEST_F(SidelineWalk, TheTeamsWalkOffOnlyWhileTheGameOptionSendsThem)
{
    constexpr int32_t kSidelineOption = 10;  // OFSS
    const uint16_t kept = OptgGet(kSidelineOption);
    for (const uint16_t option : {uint16_t{0}, uint16_t{1}}) {
        SCOPED_TRACE(option);
        OptgSet(kSidelineOption, option);
        // Flag and command are cleared before each pass, so what is found afterwards comes from
        // this pass: option 0 must leave both clear and option 1 must set both.
        ScrimSetFlag(ScrimBit::BreakFlag, false);
        AssignClear(AssignKind::Player, PlayerRecordAt(1, 4)->script.data());
        TeamsToSidelineIfAllowed();
        EXPECT_EQ(ScrimFlag(ScrimBit::BreakFlag), option != 0);
        EXPECT_EQ((PlayerRecordAt(1, 4)->script[0].Opcode() & kAssignOpcodeMask) == 63, option != 0) << "walking off";
    }
    OptgSet(kSidelineOption, kept);
}

TEST_F(SidelineWalk, AnInjuredPlayerAloneLeavesWhatHeDoesAndWalksToHisSidelineSpot)
{
    FieldPlayer& injured = *PlayerRecordAt(0, 3);
    AssignEntity entity = AssignEntityOf(injured);
    // Opcode 6 stands for what he was doing. The walk must replace it and not just go on top,
    // which is why script[1] is checked as well as the head.
    AssignReplace(AssignKind::Player, injured.script.data(), AssignmentCommand{{6, 0, 1, 20}}, entity);
    InjuredWalkOff(injured);
    ASSERT_EQ(injured.script[0].Opcode() & kAssignOpcodeMask, 63) << "walking off";
    EXPECT_NE(injured.script[1].Opcode() & kAssignOpcodeMask, 6) << "what he was doing is gone";
    EXPECT_NEAR(injured.work.walker.target[0], -30.5f, 0.3f) << "to side 0's sideline";
    EXPECT_NE(PlayerRecordAt(0, 4)->script[0].Opcode() & kAssignOpcodeMask, 63) << "his team-mates stay";
    EXPECT_FALSE(ScrimFlag(ScrimBit::BreakFlag)) << "the teams are not at the sideline";
}

}  // namespace
}  // namespace match
