// Hand-offs and pitches on the players block: a plan whose runner has no take-the-hand-off step becomes a short
// drop-back, a pitch to a runner who has gone ahead of the giver is called off and the giver runs, and the pending
// exchange type reads the hand-off before the fake.
#include "match/steps/carrier/hand_offs.h"

#include "match/assign/commands/assign_script.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

namespace match {
namespace {

/// A player table whose commands all agree to be replaced and do nothing else, so that the steps' own script changes
/// show as they are made.
const AssignTable& kTable = AgreeingAssignTable();

class HandOffs : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer& player = *PlayerRecordAt(0, index);
            player.script = {};
            player.position = {0, -5.0f - index, 0};
        }
    }
    void TearDown() override
    {
        ForgetPlayers();
        AssignTablesDestroy();
        EngineStateTest::TearDown();
    }
    static bool Holds(const FieldPlayer& player, uint8_t opcode)
    {
        return AssignFind(AssignKind::Player, player.script.data(), opcode, 0) != kAssignNotFound;
    }
};

TEST_F(HandOffs, APivotWhoseRunnerTakesNoHandOffBecomesADropBack)
{
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    giver.script[0].bytes = {96, 2, 1, 64};
    giver.script[1].bytes = {97, 1, 3, 2};
    AssignEntity entity{giver.script.data(), giver.team, giver.index, &giver};
    EXPECT_EQ(PivotStart(entity), 0);
    EXPECT_EQ(PivotUpdate(entity), 1);
    EXPECT_FALSE(Holds(giver, 97));
    ASSERT_TRUE(Holds(giver, 3));
    const uint16_t at = AssignFind(AssignKind::Player, giver.script.data(), 3, 0);
    ASSERT_NE(at, kAssignNotFound);
    const std::array<uint8_t, 4> fourYardsStraightBack = {3, 32, 96, 255};
    EXPECT_EQ(giver.script[at].bytes, fourYardsStraightBack);
}

TEST_F(HandOffs, APitchToARunnerAheadOfTheGiverIsCalledOffAndTheGiverRuns)
{
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    FieldPlayer& runner = *PlayerRecordAt(0, 1);
    giver.position = {0, -5, 0};
    runner.position = {3, -2, 0};
    giver.script[0].bytes = {25, 1, 0, 0};
    AssignEntity entity{giver.script.data(), giver.team, giver.index, &giver};
    EXPECT_EQ(PitchStart(entity), 0);
    EXPECT_EQ(giver.script[0].Opcode(), 1);
}

TEST_F(HandOffs, ThePendingExchangeTypeIsTheHandOffsThenTheFakesElseEight)
{
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    EXPECT_EQ(PendingExchangeType(giver), 8);
    giver.script[0].bytes = {98, 1, 3, 5};
    EXPECT_EQ(PendingExchangeType(giver), 5);
    giver.script[1].bytes = {97, 1, 3, 2};
    EXPECT_EQ(PendingExchangeType(giver), 2);
}

TEST_F(HandOffs, AMirroredPlayNamesTheTeammateWhoRunsTheNamedSlot)
{
    // The play designer names the back by his play-list slot. In a mirrored play the offense player who runs a slot's
    // entry is found through the set's mirrored spots; the fullback's slot 9 is run by no one in this set.
    const int32_t offense = ScrimOffenseSide();
    ASSERT_TRUE(offense == 0 || offense == 1);
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* set = TeamPlaybook(offense);
    ASSERT_NE(set, nullptr);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index)
        set->grid[0][index].mirroredSpot = index;
    constexpr uint8_t kHalfbackSlot = 10;
    constexpr uint8_t kFullbackSlot = 9;
    set->grid[0][7].mirroredSpot = kHalfbackSlot;
    set->grid[0][kHalfbackSlot].mirroredSpot = 7;
    set->grid[0][kFullbackSlot].mirroredSpot = 8;
    // Formation roles that equal the slots must not be read in their place.
    PlayerRecordAt(static_cast<uint8_t>(offense), 3)->playingPosition = kHalfbackSlot;

    AssignmentCommand pitch{{25, kHalfbackSlot, 4, 0}};
    PitchPrepare(pitch);
    EXPECT_EQ(pitch.bytes, (std::array<uint8_t, 4>{25, 7, 4, 0}));

    AssignmentCommand plan{{26, kHalfbackSlot, 5, 0}};
    HandOffPlanPrepare(plan);
    EXPECT_EQ(plan.bytes, (std::array<uint8_t, 4>{26, 7, 6, 0})) << "the side code swaps too";

    AssignmentCommand exchange{{97, kFullbackSlot, 3, 1}};
    ExchangePrepare(exchange);
    EXPECT_EQ(exchange.bytes[3], 0);
    EXPECT_EQ(exchange.bytes[1], 0x0F) << "a slot that no offense player runs names no one";

    AssignmentCommand withSecond{{98, static_cast<uint8_t>(1 << 4 | kHalfbackSlot), 3, 5}};
    ExchangePrepare(withSecond);
    EXPECT_EQ(withSecond.bytes[1], 1 << 4 | 7) << "the receiver's and the second player's slots map apart";
    PlaybookBlockRelease();

    // A pitch that names no one ends at once instead of holding the giver still with the ball.
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    giver.script[0].bytes = {25, 0xFF, 4, 0};
    AssignEntity entity{giver.script.data(), giver.team, giver.index, &giver};
    EXPECT_EQ(PitchStart(entity), 1);
}

}  // namespace
}  // namespace match
