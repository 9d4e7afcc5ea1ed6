// A week of the generated season played through the quick simulation: every game of the week gets a result that
// agrees with its score, later weeks are left alone, and the week advance moves the season on.
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/personnel/league/schedule_builder.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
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

/// A team's yards a game, as a fraction, and the rank that it earns: one more than the teams ahead of it.
// The calendar and the league pages read a stage's results from the year's copy once the stage has left SCHD (the
// preseason's, when the regular season replaces it), so every result reaches the copy as it is recorded.
TEST_F(WeekEngineTest, EveryResultReachesTheYearsCopyOfTheSchedule)
{
    ASSERT_EQ(DbExec("delete from SCCO"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into SCCO * select * from SCHD"_q), DbResult::Ok);
    ASSERT_EQ(SimulateUntil(0, kNoGameNumber, UserGames::Simulate), DbResult::Ok);
    int32_t final = 0;
    int32_t game = 0;
    Result played{};
    DbScan scan("select SGNM into ?, GSTA into ?, GHSC into ?, GASC into ? from SCHD where SEWN = 0 and SEWT = ?"_q,
                &game, &played.status, &played.home, &played.away, WeekType::Regular);
    while (scan.Next()) {
        Result copy{};
        ASSERT_EQ(DbExec("select GSTA into ?, GHSC into ?, GASC into ? from SCCO where SEWN = 0 and SEWT = ? and "
                         "SGNM = ?"_q,
                         &copy.status, &copy.home, &copy.away, WeekType::Regular, game),
                  DbResult::Ok)
            << game;
        EXPECT_EQ(copy.status, played.status) << game;
        EXPECT_EQ(copy.home, played.home) << game;
        EXPECT_EQ(copy.away, played.away) << game;
        final += played.status != GameStatus::Scheduled;
    }
    ASSERT_EQ(scan.Result(), DbResult::Ok);
    EXPECT_EQ(final, 16);
    // The next week's games are untouched in the copy as well.
    EXPECT_EQ(DbValueOr(-1, "select count(*) from SCCO where SEWN = 1 and SEWT = ? and GSTA != ?"_q, WeekType::Regular,
                        GameStatus::Scheduled),
              0);
}

struct YardsPerGame {
    TeamId team = kNoTeam;
    int64_t yards = 0;
    int64_t games = 0;
};

int32_t RankAmong(const std::vector<YardsPerGame>& all, const YardsPerGame& own, bool mostFirst)
{
    int32_t rank = 1;
    for (const YardsPerGame& other : all) {
        const int64_t mine = own.yards * other.games;
        const int64_t theirs = other.yards * own.games;
        rank += mostFirst ? theirs > mine : theirs < mine;
    }
    return rank;
}

TEST_F(WeekEngineTest, AWeeksEndRanksTheTeamsAndOrdersTheDraftWeakestFirst)
{
    FranSetOpenMode(FranOpenMode::Resume);
    // The season's yardage, as the statistics would have kept it; some teams are level.
    std::vector<TeamId> league;
    TeamId each = kNoTeam;
    DbScan all("select TGID into ? from TEAM where TGID <= ?"_q, &each, kLastLeagueTeam);
    while (all.Next())
        league.push_back(each);
    ASSERT_EQ(all.Result(), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from TSSE"_q), DbResult::Ok);
    for (size_t i = 0; i < league.size(); ++i) {
        const auto step = static_cast<int32_t>(i % 7);
        ASSERT_EQ(DbExec("insert into TSSE set TGID = ?, tsop = ?, tsor = ?, tsdp = ?, tsdy = ?"_q, league[i],
                         1200 + 40 * step, 600, 900 + 55 * static_cast<int32_t>(i % 5), 700),
                  DbResult::Ok);
    }
    // Past a third of the regular season the standings, not the ratings, order the draft.
    constexpr int32_t kWeeksPlayed = 6;
    ASSERT_EQ(SimulateUntil(kWeeksPlayed, kNoGameNumber, UserGames::Simulate), DbResult::Ok);
    ASSERT_EQ(lastSimulation, DbResult::Ok);

    std::vector<YardsPerGame> offence;
    std::vector<YardsPerGame> defence;
    YardsPerGame gained;
    YardsPerGame allowed;
    int32_t passing = 0;
    int32_t rushing = 0;
    int32_t passingAllowed = 0;
    int32_t rushingAllowed = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    DbScan teams("select TGID into ?, tsop into ?, tsor into ?, tsdp into ?, tsdy into ? from TSSE where TGID <= ?"_q,
                 &gained.team, &passing, &rushing, &passingAllowed, &rushingAllowed, kLastLeagueTeam);
    while (teams.Next()) {
        ASSERT_EQ(DbExec("select TSWI into ?, TSLO into ?, TSTI into ? from TEAM where TGID = ?"_q, &wins, &losses,
                         &ties, gained.team),
                  DbResult::Ok);
        gained.games = wins + losses + ties;
        gained.yards = passing + rushing;
        allowed = {gained.team, passingAllowed + rushingAllowed, gained.games};
        offence.push_back(gained);
        defence.push_back(allowed);
    }
    ASSERT_EQ(teams.Result(), DbResult::Ok);
    ASSERT_EQ(offence.size(), league.size());
    for (size_t i = 0; i < offence.size(); ++i) {
        const TeamId team = offence[i].team;
        ASSERT_GT(offence[i].games, 0) << team;
        EXPECT_EQ(DbValueOr(-1, "select TOFR from TEAM where TGID = ?"_q, team), RankAmong(offence, offence[i], true))
            << team;
        EXPECT_EQ(DbValueOr(-1, "select TDER from TEAM where TGID = ?"_q, team), RankAmong(defence, defence[i], false))
            << team;
    }

    // The first round, pick by pick, goes to the teams from the last in the league up.
    std::vector<TeamId> weakestFirst;
    TeamId team = kNoTeam;
    DbScan standings("select TGID into ? from TEAM where TGID <= ? order by tsns desc"_q, &team, kLastLeagueTeam);
    while (standings.Next())
        weakestFirst.push_back(team);
    ASSERT_EQ(standings.Result(), DbResult::Ok);
    for (size_t pick = 0; pick < weakestFirst.size(); ++pick)
        EXPECT_EQ(DbValueOr(-1, "select DPOD from DRPK where DPNM = ?"_q, static_cast<int32_t>(pick)),
                  weakestFirst[pick])
            << "pick " << pick;
}

}  // namespace
}  // namespace franchise
