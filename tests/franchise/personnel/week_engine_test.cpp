// A week of the generated season played through the quick simulation: every game of the week gets a result that
// agrees with its score, later weeks are left alone, and the week advance moves the season on.
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/personnel/league/schedule_builder.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/schedule.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

DbResult lastSimulation = DbResult::Ok;

DbResult PlayQuickly()
{
    lastSimulation = FirstFailure(lastSimulation, QuickSimDriver());
    return lastSimulation;
}

class WeekEngineTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        FranRandomReseed(21);
        QuickSimRandomOpen();
        lastSimulation = DbResult::Ok;
        SchedHooksSet({&PlayQuickly, nullptr});
        ASSERT_EQ(SeasonSetScheduleSource(ScheduleStage::Season, 0, 1), DbResult::Ok);
        ASSERT_EQ(ScheduleBuildNew(1), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SERW = 17"_q), DbResult::Ok);
        ASSERT_EQ(SeasonSetWeek(0), DbResult::Ok);
    }
    void TearDown() override
    {
        SchedHooksClear();
        QuickSimRandomClose();
        test::FranchiseTest::TearDown();
    }
};

struct Result {
    GameStatus status;
    int32_t home;
    int32_t away;
};

std::vector<Result> WeekResults(int32_t week)
{
    std::vector<Result> results;
    Result result{};
    DbScan scan("select GSTA into ?, GHSC into ?, GASC into ? from SCHD where SEWN = ? and SEWT = ?"_q, &result.status,
                &result.home, &result.away, week, WeekType::Regular);
    while (scan.Next())
        results.push_back(result);
    EXPECT_EQ(scan.Result(), DbResult::Ok);
    return results;
}

TEST_F(WeekEngineTest, SimulatingAWeekPlaysAndRecordsEachOfItsGames)
{
    int32_t calls = 0;
    int32_t ends = 0;
    const GameHook count = [&](int32_t week, int32_t game) {
        (week == kNoWeek && game == kNoGameNumber ? ends : calls) += 1;
        return DbResult::Ok;
    };
    ASSERT_EQ(SimulateUntil(0, kNoGameNumber, UserGames::Simulate, count), DbResult::Ok);
    EXPECT_EQ(lastSimulation, DbResult::Ok);
    EXPECT_FALSE(SchedGetStopFlag());
    const std::vector<Result> results = WeekResults(0);
    ASSERT_EQ(results.size(), 16u);
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(ends, 1);
    int32_t points = 0;
    for (const Result& result : results) {
        const GameStatus expected = result.home > result.away   ? GameStatus::HomeWon
                                    : result.home < result.away ? GameStatus::AwayWon
                                                                : GameStatus::Tied;
        EXPECT_EQ(result.status, expected) << result.home << "-" << result.away;
        points += result.home + result.away;
    }
    EXPECT_GT(points, 0);
    for (const Result& result : WeekResults(1))
        EXPECT_EQ(result.status, GameStatus::Scheduled);

    ASSERT_EQ(WeekAdvance(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select SEWN from SEAI"_q), 1);
    EXPECT_EQ(SeasonGetWeekType(), WeekType::Regular);
}

TEST_F(WeekEngineTest, SimulatingIntoALaterWeekAdvancesThroughTheWeeksBetween)
{
    // One game of week 1 is held for the user: simulating past week 1 plays it too, stopping in week 1 does not.
    ASSERT_EQ(DbExec("update SCHD set GFHU = 1 where SEWN = 1 and SGNM = 0"_q), DbResult::Ok);
    ASSERT_EQ(SimulateUntil(1, kNoGameNumber, UserGames::Keep), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select SEWN from SEAI"_q), 1);
    for (const int32_t week : {0, 1}) {
        int32_t open = 0;
        for (const Result& result : WeekResults(week))
            open += result.status == GameStatus::Scheduled;
        EXPECT_EQ(open, week == 0 ? 0 : 1) << week;
    }
    // A target before the current week does nothing.
    ASSERT_EQ(SimulateUntil(0, kNoGameNumber, UserGames::Simulate), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select SEWN from SEAI"_q), 1);
}

}  // namespace
}  // namespace franchise
