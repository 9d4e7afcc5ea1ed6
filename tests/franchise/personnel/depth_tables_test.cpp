// The depth chart's slots, and the league's rules of which positions may fill them.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Pins the depth chart's slot table, the rules for filling a slot, and the team figures computed
// beside them. The first test calls plain functions and needs no database. The others run on the
// fixture's league: each writes the rows it depends on with SQL, calls one function and compares
// its answer with counts or numbers worked out from those rows. The slot rules are read from a
// table into memory, so a test has to load them before asking, and the fixture closes them again
// after each test.
TEST(DepthSlotsTest, LimitsAndStarterSpotsFollowTheSlotTable)
{
    EXPECT_EQ(DepthMaxPerSlot(Position::WR), 6);
    EXPECT_EQ(DepthSlotStarters(Position::WR), 3);
    EXPECT_EQ(DepthMaxPerSlot(Position::CB), 5);
    EXPECT_EQ(DepthSlotStarters(Position::CB), 2);
    EXPECT_EQ(DepthMaxPerSlot(Position::KR), 5);
    // Position::None is a legal argument with no slot behind it, so its limit is 0.
    EXPECT_EQ(DepthMaxPerSlot(Position::None), 0);
    int32_t starters = 0;
    for (size_t slot = 0; slot < kDepthSlotCount; ++slot) {
        starters += DepthSlotStarters(static_cast<Position>(slot));
        // A slot may never need more starters than it can list.
        EXPECT_LE(DepthSlotStarters(static_cast<Position>(slot)), DepthMaxPerSlot(static_cast<Position>(slot)));
    }
    // The spots are counted apart from the slots, so a change to one slot's starters has to change
    // kStarterSpotCount with it.
    EXPECT_EQ(starters, static_cast<int32_t>(kStarterSpotCount));
    // Spots run through the slots in order, each slot taking as many in a row as it has starters.
    // WR with 3 takes spots 3 to 5, so TE follows at 6; CB with 2 takes 18 and 19, so FS follows
    // at 20.
    const std::pair<size_t, Position> spots[] = {{0, Position::QB},
                                                 {2, Position::FB},
                                                 {3, Position::WR},
                                                 {5, Position::WR},
                                                 {6, Position::TE},
                                                 {15, Position::LOLB},
                                                 {17, Position::ROLB},
                                                 {18, Position::CB},
                                                 {19, Position::CB},
                                                 {20, Position::FS},
                                                 {28, Position::ThirdDownBack}};
    for (const auto& [spot, slot] : spots)
        EXPECT_EQ(DepthStarterSpotSlot(spot), slot) << spot;
    // One past the last spot gives None, so a caller can ask for a spot out of range.
    EXPECT_EQ(DepthStarterSpotSlot(29), Position::None);
}

class DepthTablesTest : public test::FranchiseTest {
protected:
    void TearDown() override
    {
        // A later test expects that nothing is accepted before a load, so whatever this test
        // loaded must be gone. This also runs after tests that never opened the tables.
        DepthTablesClose();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(DepthTablesTest, TheSlotBasisSaysWhoMayFillASlotAndHowHeIsRatedThere)
{
    // Before the load nothing is accepted; a pair without a row keeps none and 100 percent.
    EXPECT_FALSE(DepthSlotAccepts(Position::QB, Position::QB));
    ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
    // Opening has already loaded the basis; no separate DepthSlotBasisLoad is needed here.
    ASSERT_FALSE(DepthSlotBasis().empty());
    for (size_t slot = 0; slot < kPlayerPositionCount; ++slot)
        EXPECT_TRUE(DepthSlotAccepts(static_cast<Position>(slot), static_cast<Position>(slot))) << slot;
    EXPECT_FALSE(DepthSlotAccepts(Position::QB, Position::DT));
    // A refused pair still yields adjustments, all neutral, so a caller can apply them without
    // asking DepthSlotAccepts first.
    for (const SlotAdjustment& none : DepthSlotAdjustments(Position::QB, Position::DT)) {
        EXPECT_EQ(none.attribute, Attribute::None);
        EXPECT_EQ(none.percent, 100);
    }
    const int32_t count = DepthSlotPositionCount(Position::KR);
    EXPECT_GT(count, 0);
    // The condition is bound as a parameter and names the table it filters. For the QB slot it
    // must match as many players as position 0 alone.
    EXPECT_EQ(DbCount("select * from PLAY where ?"_q, DepthSlotPositionCondition(Position::QB, "PLAY"_cc)),
              DbCount("select * from PLAY where PPOS = 0"_q));
}

TEST_F(DepthTablesTest, AnAdjustedRowIsReadAsTheTableHasIt)
{
    {
        // The table has to be held for both the update and the load. The look-ups after the block
        // run without it, from what the load kept.
        const OnDemandTable held("DCSB"_cc);
        ASSERT_EQ(held.Result(), DbResult::Ok);
        ASSERT_EQ(DbExec("update DCSB set PLA1 = 44, PLP1 = 100, PLA2 = 2, PLP2 = 90 where PPOS = 21 and PLSB = 16"_q),
                  DbResult::Ok);
        ASSERT_EQ(DepthSlotBasisLoad(), DbResult::Ok);
    }
    // Without a row for this pair the update had nothing to change, so there is nothing to check.
    if (!DepthSlotAccepts(Position::KR, Position::CB))
        GTEST_SKIP() << "the league lets no cornerback return kicks";
    const SlotAdjustments adjustments = DepthSlotAdjustments(Position::KR, Position::CB);
    // PLA1 = 44 reads as no attribute, and PLA2 = 2 as Speed with the 90 percent of PLP2.
    EXPECT_EQ(adjustments[0].attribute, Attribute::None);
    EXPECT_EQ(adjustments[1].attribute, Attribute::Speed);
    EXPECT_EQ(adjustments[1].percent, 90);
}

TEST_F(DepthTablesTest, AllStarDataIsClearedTeamsFirst)
{
    // Team 5's players and its depth chart both move to the all-star team, so that the clearing
    // has rows to remove in each table.
    ASSERT_EQ(DbExec("update PLAY set TGID = ? where TGID = 5"_q, kFirstAllStarTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update DCHT set TGID = ? where TGID = 5"_q, kFirstAllStarTeam), DbResult::Ok);
    // This counts all players, the all-star ones included, which is why their number is subtracted
    // below.
    const int32_t others = DbCount("select * from PLAY"_q);
    const int32_t allStars = DbCount("select * from PLAY where TGID = ?"_q, kFirstAllStarTeam);
    ASSERT_GT(allStars, 0);
    ASSERT_EQ(AllStarDataClear(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PLAY"_q), others - allStars);
    EXPECT_EQ(DbCount("select * from DCHT where TGID = ?"_q, kFirstAllStarTeam), 0);
    EXPECT_EQ(DbCount("select * from POBA"_q), 0);
    ASSERT_EQ(AllStarSelectionsClear(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PPBS"_q), 0);
}

TEST_F(DepthTablesTest, ATeamsAverageLeavesOutUnratedRows)
{
    ASSERT_EQ(DbExec("update PLAY set POVR = 70 where TGID = 6 and PPOS = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set POVR = 80 where TGID = 6 and PPOS = 1"_q), DbResult::Ok);
    const int32_t quarterbacks = DbCount("select * from PLAY where TGID = 6 and PPOS = 0"_q);
    const int32_t backs = DbCount("select * from PLAY where TGID = 6 and PPOS = 1"_q);
    // Keeps the expected average below from dividing by zero.
    ASSERT_GT(quarterbacks + backs, 0);
    const std::array positions{Position::QB, Position::HB};
    int32_t average = -1;
    ASSERT_EQ(TeamAverageOverallAt(6, "PLAY"_cc, positions, average), DbResult::Ok);
    // Every player weighs the same, not every position, and the quotient is truncated: 3
    // quarterbacks at 70 and 5 backs at 80 would give 610 / 8 = 76.
    EXPECT_EQ(average, (70 * quarterbacks + 80 * backs) / (quarterbacks + backs));
    // No matching player is not an error. The average still holds the earlier result here, so the
    // 0 proves that it is written in this case too.
    ASSERT_EQ(TeamAverageOverallAt(999, "PLAY"_cc, positions, average), DbResult::Ok);
    EXPECT_EQ(average, 0);
}

TEST_F(DepthTablesTest, CapRoomIsNegativeOverTheCap)
{
    // These values make a cap of 10000000 / 10000 = 1000 in the unit of TMSA. A team at 1100 is
    // 100 over, or -10 percent; at 250 it has 750 left, or 75 percent.
    ASSERT_EQ(DbExec("update SLRI set SAMU = 10000, SCAD = 10000000"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TMSA = 1100 where TGID = 7"_q), DbResult::Ok);
    int32_t percent = 0;
    ASSERT_EQ(TeamCapRoomPercent(7, percent), DbResult::Ok);
    EXPECT_EQ(percent, -10);
    ASSERT_EQ(DbExec("update TEAM set TMSA = 250 where TGID = 7"_q), DbResult::Ok);
    ASSERT_EQ(TeamCapRoomPercent(7, percent), DbResult::Ok);
    EXPECT_EQ(percent, 75);
}

}  // namespace
}  // namespace franchise
