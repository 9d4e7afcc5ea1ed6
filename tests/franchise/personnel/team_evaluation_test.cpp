// The evaluation table: each league team's starters per roster position, built from the depth charts, ranked, and
// kept current by every later change of a depth chart until it is cleared.
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/records/roster/group_ranks.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

class TeamEvaluationTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
    }
    void TearDown() override
    {
        EXPECT_EQ(TmevClear(), DbResult::Ok);
        DepthTablesClose();
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }

    /// The sum and count of a team's receivers, as the table holds them.
    std::pair<int32_t, int32_t> Receivers(TeamId team)
    {
        int32_t sum = -1;
        int32_t count = -1;
        EXPECT_EQ(DbExec("select EWRA into ?, EWRC into ? from TMEV where TGID = ?"_q, &sum, &count, team),
                  DbResult::Ok);
        return {sum, count};
    }

    /// The overall of the receiver listed at that depth, and his id.
    std::pair<PlayerId, int32_t> ReceiverAt(TeamId team, int32_t depth)
    {
        PlayerId player = kNoPlayer;
        int32_t overall = -1;
        EXPECT_EQ(DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = ?"_q, &player, team,
                         static_cast<int32_t>(Position::WR), depth),
                  DbResult::Ok);
        EXPECT_EQ(DbExec("select POVR into ? from PLAY where PGID = ?"_q, &overall, player), DbResult::Ok);
        return {player, overall};
    }
};

constexpr TeamId kTeam = 3;

TEST_F(TeamEvaluationTest, EveryLeagueTeamGetsItsStartersSummedAndRanked)
{
    ASSERT_FALSE(TmevBuilt());
    ASSERT_EQ(TmevBuildAll(TmevBasis::Overall), DbResult::Ok);
    EXPECT_TRUE(TmevBuilt());
    const int32_t teams = DbCount("select * from TEAM where TGID <= ?"_q, kLastLeagueTeam);
    EXPECT_EQ(DbCount("select * from TMEV"_q), teams);
    // A second build replaces the rows rather than adding to them.
    ASSERT_EQ(TmevBuildAll(TmevBasis::Overall), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from TMEV"_q), teams);

    // Three receivers start, each at his own overall.
    const auto [sum, count] = Receivers(kTeam);
    int32_t expected = 0;
    for (int32_t depth = 0; depth < 3; ++depth)
        expected += ReceiverAt(kTeam, depth).second;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(sum, expected);
    int32_t average = -1;
    ASSERT_EQ(DbExec("select EWRV into ? from TMEV where TGID = ?"_q, &average, kTeam), DbResult::Ok);
    EXPECT_EQ(average, expected / 3);

    // The best mean at a position ranks first, and every rank lies within the league.
    int32_t best = -1;
    ASSERT_EQ(DbExec("select EWRV into ? from TMEV where EWRR = 0"_q, &best), DbResult::Ok);
    int32_t highest = 0;
    int32_t value = 0;
    DbScan all("select EWRV into ? from TMEV"_q, &value);
    while (all.Next())
        highest = std::max(highest, value);
    ASSERT_EQ(all.Result(), DbResult::Ok);
    EXPECT_EQ(best, highest);
    EXPECT_EQ(DbCount("select * from TMEV where EWRR >= ?"_q, teams), 0);
}

TEST_F(TeamEvaluationTest, DepthChartEditsMoveStartersInAndOutUntilCleared)
{
    ASSERT_EQ(TmevBuildAll(TmevBasis::Overall), DbResult::Ok);
    const auto [sum, count] = Receivers(kTeam);
    const auto [third, overall] = ReceiverAt(kTeam, 2);
    const int32_t receiver = static_cast<int32_t>(Position::WR);

    // Down to the bench and back.
    ASSERT_EQ(DbExec("update DCHT set ddep = 9 where TGID = ? and PGID = ? and PPOS = ?"_q, kTeam, third, receiver),
              DbResult::Ok);
    EXPECT_EQ(Receivers(kTeam), std::make_pair(sum - overall, count - 1));
    ASSERT_EQ(DbExec("update DCHT set ddep = 2 where TGID = ? and PGID = ? and PPOS = ?"_q, kTeam, third, receiver),
              DbResult::Ok);
    EXPECT_EQ(Receivers(kTeam), std::make_pair(sum, count));

    // Taken off the chart, and listed again.
    ASSERT_EQ(DbExec("delete from DCHT where TGID = ? and PGID = ? and PPOS = ?"_q, kTeam, third, receiver),
              DbResult::Ok);
    EXPECT_EQ(Receivers(kTeam), std::make_pair(sum - overall, count - 1));
    DbValueList row;
    row.Add("TGID"_cc, kTeam);
    row.Add("PGID"_cc, third);
    row.Add("PPOS"_cc, receiver);
    row.Add("ddep"_cc, 2);
    ASSERT_EQ(DbInsertRow("DCHT"_cc, row), DbResult::Ok);
    EXPECT_EQ(Receivers(kTeam), std::make_pair(sum, count));

    // Once cleared, the table is empty and edits leave it so.
    ASSERT_EQ(TmevClear(), DbResult::Ok);
    EXPECT_FALSE(TmevBuilt());
    ASSERT_EQ(DbExec("update DCHT set ddep = 9 where TGID = ? and PGID = ? and PPOS = ?"_q, kTeam, third, receiver),
              DbResult::Ok);
    EXPECT_EQ(DbCount("select * from TMEV"_q), 0);
}

TEST_F(TeamEvaluationTest, ATeamWithAnEmptyChartHasZeros)
{
    ASSERT_EQ(DbExec("delete from DCHT where TGID = ?"_q, kTeam), DbResult::Ok);
    ASSERT_EQ(TmevBuildAll(TmevBasis::Overall), DbResult::Ok);
    EXPECT_EQ(Receivers(kTeam), std::make_pair(0, 0));
    int32_t quarterbacks = -1;
    ASSERT_EQ(DbExec("select EQBV into ? from TMEV where TGID = ?"_q, &quarterbacks, kTeam), DbResult::Ok);
    EXPECT_EQ(quarterbacks, 0);
}

}  // namespace
}  // namespace franchise
