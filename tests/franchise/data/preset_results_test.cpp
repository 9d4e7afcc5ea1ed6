// The starter league's preset results: every game of the first regular season has one, and each is a score that a
// game of football can end with.
#include "franchise/data/on_demand.h"
#include "support/franchise/franchise_fixture.h"

#include <set>

namespace {

using namespace franchise;
using test::FranchiseTest;

constexpr int32_t kRegularWeekType = 25;
constexpr int32_t kRegularGames = 256;
constexpr int32_t kFieldGoal = 3;

TEST_F(FranchiseTest, EveryRegularSeasonGameHasAPresetResultWithAWinner)
{
    const OnDemandTable results("SCRE"_cc);
    ASSERT_EQ(results.Result(), DbResult::Ok);
    int32_t week = 0;
    int32_t number = 0;
    int32_t games = 0;
    int32_t homeWins = 0;
    std::set<std::pair<int32_t, int32_t>> scores;
    DbScan schedule("select SEWN into ?, SGNM into ? from SCHD where SEWT = ?"_q, &week, &number, kRegularWeekType);
    while (schedule.Next()) {
        ++games;
        ASSERT_EQ(DbCount("select * from SCRE where SEWN = ? and SGNM = ?"_q, week, number), 1)
            << week << " " << number;
        int32_t home = 0;
        int32_t away = 0;
        int32_t overtime = 0;
        ASSERT_EQ(DbExec("select GHSC into ?, GASC into ?, GFOT into ? from SCRE where SEWN = ? and SGNM = ?"_q, &home,
                         &away, &overtime, week, number),
                  DbResult::Ok);
        EXPECT_GE(home, 0);
        EXPECT_GE(away, 0);
        EXPECT_NE(home, away) << week << " " << number;
        // No game ends 1 to something, and overtime is won by a field goal.
        EXPECT_NE(home, 1);
        EXPECT_NE(away, 1);
        if (overtime != 0) {
            EXPECT_EQ(std::abs(home - away), kFieldGoal);
        }
        homeWins += home > away ? 1 : 0;
        scores.insert({home, away});
    }
    ASSERT_EQ(schedule.Result(), DbResult::Ok);
    EXPECT_EQ(games, kRegularGames);
    // Neither side wins nearly always, and the results are not one score repeated.
    EXPECT_GT(homeWins, games / 4);
    EXPECT_LT(homeWins, games * 3 / 4);
    EXPECT_GT(scores.size(), static_cast<size_t>(games / 4));
}

}  // namespace
