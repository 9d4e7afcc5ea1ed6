// A player's move between teams: his number, depth charts, injury row, payroll and the team's unit ratings.
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/roster_moves.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/records/money/payroll.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Moves the first quarterback of one team to free agency, to a second team or straight across in a
// trade, and checks the rows that follow him. SetUp loads the position tables and the overall
// weights and opens the depth tables before picking him, and TearDown undoes this in reverse.
// Joining goes through a removal first, while a trade is one call. The trade test then uses the
// new team to check that computed unit ratings agree with the stored ones.
constexpr TeamId kFrom = 14;
constexpr TeamId kTo = 15;

class RosterMovesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(OverallWeightsLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
        // Position 0 at depth 0 is the starting quarterback, so the moves below vacate a first
        // place that somebody else must fill.
        ASSERT_EQ(DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = 0 and ddep = 0"_q, &player, kFrom),
                  DbResult::Ok);
    }
    void TearDown() override
    {
        DepthTablesClose();
        OverallWeightsClear();
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }
    static int32_t Payroll(TeamId team) { return DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team); }

    PlayerId player = kNoPlayer;
};

TEST_F(RosterMovesTest, ALeavingPlayerTakesHisInjuryAndLeavesTheDepthChart)
{
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = 60, INJT = 159"_q, player, kFrom), DbResult::Ok);
    // The two rows fare differently: the INJY row follows him to his new team, while the PLIA row
    // is deleted.
    ASSERT_EQ(DbExec("insert into PLIA set PGID = ?, TGID = ?"_q, player, kFrom), DbResult::Ok);
    ASSERT_EQ(RosterRemovePlayer(player, kFrom, kFreeAgentTeam), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select TGID from PLAY where PGID = ?"_q, player), kFreeAgentTeam);
    EXPECT_EQ(DbValueOr(0, "select TGID from INJY where PGID = ?"_q, player), kFreeAgentTeam);
    EXPECT_FALSE(DbExists("select * from DCHT where PGID = ?"_q, player));
    EXPECT_FALSE(DbExists("select * from PLIA where PGID = ?"_q, player));
    EXPECT_EQ(DbValueOr(0, "select TFCR from TEAM where TGID = ?"_q, kFrom), 1);
    // Nobody has a gap in his slot.
    EXPECT_TRUE(DbExists("select * from DCHT where TGID = ? and PPOS = 0 and ddep = 0"_q, kFrom));
}

TEST_F(RosterMovesTest, AJoiningPlayerGetsAFreeNumberAndThePayrollIsCountedAfresh)
{
    ASSERT_EQ(RosterRemovePlayer(player, kFrom, kFreeAgentTeam), DbResult::Ok);
    // Read while he is a free agent, since joining may give him another number.
    const int32_t jersey = DbValueOr(0, "select PJEN from PLAY where PGID = ?"_q, player);
    ASSERT_EQ(RosterAddPlayer(kTo, player), DbResult::Ok);
    const int32_t number = DbValueOr(0, "select PJEN from PLAY where PGID = ?"_q, player);
    EXPECT_EQ(DbCount("select * from PLAY where TGID = ? and PJEN = ?"_q, kTo, number), 1);
    // He keeps his old number only if no teammate wears it. He is already on the team at this
    // point, so the query leaves him out; otherwise his own row would count as a clash.
    if (DbCount("select * from PLAY where TGID = ? and PJEN = ? and PGID != ?"_q, kTo, jersey, player) == 0) {
        EXPECT_EQ(number, jersey);
    }
    EXPECT_TRUE(DbExists("select * from DCHT where TGID = ? and PGID = ? and PPOS = 0"_q, kTo, player));
    // Taken before the recount overwrites it; equal values mean that the move itself left the
    // payroll up to date.
    const int32_t kept = Payroll(kTo);
    ASSERT_EQ(TeamPayrollStore(kTo), DbResult::Ok);
    EXPECT_EQ(Payroll(kTo), kept);
}

TEST_F(RosterMovesTest, ATradeKeepsHisSlotsAndTheRatingsFollow)
{
    std::vector<int32_t> slots;
    int32_t slot = 0;
    // Lists his slots before the trade, because afterwards his rows belong to the new team. Only
    // the positions are kept, so his depth within a slot may change.
    DbScan listed("select PPOS into ? from DCHT where PGID = ?"_q, &slot, player);
    while (listed.Next())
        slots.push_back(slot);
    ASSERT_EQ(RosterTradePlayer(kFrom, kTo, player), DbResult::Ok);
    for (const int32_t each : slots)
        EXPECT_TRUE(DbExists("select * from DCHT where TGID = ? and PGID = ? and PPOS = ?"_q, kTo, player, each));
    EXPECT_EQ(DbValueOr(0, "select PPTI from PLAY where PGID = ?"_q, player), kFrom);

    UnitRatings ratings;
    // This call fills the array; the stored columns are checked only after TeamRatingsUpdate
    // below.
    ASSERT_EQ(TeamRatingsCompute(kTo, kFranchiseDepth, ratings), DbResult::Ok);
    for (const int32_t rating : ratings) {
        EXPECT_GE(rating, 0);
        EXPECT_LE(rating, kHighestRating);
    }
    // The player just traded here is a quarterback, so this unit can't be empty.
    EXPECT_GT(ratings[static_cast<size_t>(RatedUnit::Quarterbacks)], 0);
    ASSERT_EQ(TeamRatingsUpdate(kTo), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select TRQB from TEAM where TGID = ?"_q, kTo),
              ratings[static_cast<size_t>(RatedUnit::Quarterbacks)]);

    // A team without a quarterback rates 0 there.
    ASSERT_EQ(DbExec("delete from DCHT where TGID = ? and PPOS = 0"_q, kTo), DbResult::Ok);
    ASSERT_EQ(TeamRatingsCompute(kTo, kFranchiseDepth, ratings), DbResult::Ok);
    // The array still held a rating above 0 from the first computation, so the 0 has to be written
    // by this one.
    EXPECT_EQ(ratings[static_cast<size_t>(RatedUnit::Quarterbacks)], 0);
}

}  // namespace
}  // namespace franchise
