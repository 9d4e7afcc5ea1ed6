// The man in motion's block: it starts with nobody in motion and motion available, a player is at a spot within half
// a yard of it, and no candidate is found without a formation that names the motion spots.
#include "match/assign/commands/assign_script.h"
#include "match/assign/presnap/presnap_motion.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/world/presnap/man_in_motion.h"

#include "../world_fixture.h"

namespace match {
namespace {

/// A player table whose commands all agree to be replaced and do nothing else, so that the bytes written show.
uint8_t Agree(AssignEntity&)
{
    return 1;
}
const std::array<AssignHandlerRow, 100> kRows = [] {
    std::array<AssignHandlerRow, 100> rows{};
    for (AssignHandlerRow& row : rows)
        row.interrupt = Agree;
    return rows;
}();
const AssignTable kTable{100, kPlayerScriptSlots, kRows.data()};

class ManInMotionTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_NE(ScrimmageInit(), nullptr);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(MotionManRegister());
    }
    void TearDown() override
    {
        ForgetPlayers();
        WorldFixture::TearDown();
    }
};

TEST_F(ManInMotionTest, NobodyIsInMotionAtFirstAndAPlayerIsAtASpotWithinHalfAYard)
{
    EXPECT_EQ(MotionManHandle(), 0u);
    ScrimSetBallSpot(2, 10);
    FieldPlayer& player = *PlayerRecordAt(0, 3);
    const float offsets[2] = {-4, -1};
    player.position = {-1.7f, 9.2f, 0};
    EXPECT_TRUE(PlayerAtSpot(offsets, player));
    player.position = {-1.5f, 9.0f, 0};
    EXPECT_FALSE(PlayerAtSpot(offsets, player));
    MotionCandidatesBuild();
    MotionDefaultPick();
    EXPECT_EQ(MotionManHandle(), 0u);
    EXPECT_FALSE(MotionCandidateAt(player.Handle(), 0, 0));
    EXPECT_TRUE(MotionGroupFree(player));
}

TEST_F(ManInMotionTest, AtTheSnapOfAPassAFastWideManRunsOnAndANearCrossingManBlocks)
{
    AssignTablesCreate(kAssignKindCount);
    AssignRegisterTable(AssignKind::Player, &kTable);
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(ScrimOffenseSide(), 1, 0, 0, 0);
    PlaybookSelectionOf(ScrimOffenseSide(), 0)->play.typeCode = 1;  // a pass
    MarkPlayClassCacheDirty();
    ASSERT_TRUE(PlanCachePass());
    ScrimSetBallSpot(0, 30);
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    const AssignmentCommand route{{20, 1, 2, 0}};
    struct Case {
        uint8_t code;  ///< position code
        float x;
        float velocityX;
        std::array<AssignmentCommand, 3> script;
    };
    // The movement direction is a quarter turn (32 in 1/128 turns); speed 0.1 is a fraction of 0.56422014.
    const Case cases[] = {
        {3, 10, 0.1f, {{{{19, 8, 32, 143}}, {{19, 12, 32, 95}}, route}}},
        {1, 10, 0.1f, {{route, {}, {}}}},
        {3, 3, 0.1f, {{{{31, 0, 0, 0}}, {}, {}}}},
        {3, 3, 0, {{{{19, 8, 32, 143}}, {{19, 12, 32, 95}}, route}}},
    };
    for (const Case& c : cases) {
        FieldPlayer& man = *PlayerRecordAt(side, 2);
        man.script = {};
        man.script[0] = route;
        man.playingPosition = c.code;
        man.position = {c.x, 27, 0};
        man.speed = 0.1f;
        man.movementDirection = core::kQuarterTurn;
        man.motion.velocity = {c.velocityX, 0.1f, 0};
        MotionManSnapRoute(&man);
        for (size_t i = 0; i < c.script.size(); ++i) {
            // A cleared slot keeps its old operands; only its opcode tells that it is empty.
            if (c.script[i].Opcode() == 0)
                EXPECT_EQ(man.script[i].Opcode(), 0) << "code " << int{c.code} << " at x " << c.x << ", command " << i;
            else
                EXPECT_EQ(man.script[i].bytes, c.script[i].bytes)
                    << "code " << int{c.code} << " at x " << c.x << ", command " << i;
        }
    }
    AssignTablesDestroy();
}

TEST_F(ManInMotionTest, TheComputerRemembersTheImbalanceItAnsweredUntilTheDefenseIsBalanced)
{
    ManInMotion& block = *MotionManBlock();
    // Without a play clock running the motion is never sent, but the level is remembered all the same.
    EXPECT_FALSE(CpuMotionDecide(0, 3));
    EXPECT_EQ(block.computerLevel, 3);
    EXPECT_FALSE(CpuMotionDecide(0, 2)) << "a smaller imbalance answers at once";
    EXPECT_EQ(block.computerLevel, 3);
    EXPECT_FALSE(CpuMotionDecide(1, 0)) << "a balanced defense never starts one";
    EXPECT_EQ(block.computerLevel, 0) << "and forgets the level";
    EXPECT_FALSE(CpuMotionDecide(1, 1));
    EXPECT_EQ(block.computerLevel, 1);
    EXPECT_EQ(block.computerState, 0);
}

}  // namespace
}  // namespace match
