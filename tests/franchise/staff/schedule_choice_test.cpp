// Where a stage's schedule comes from: the first season's is the ready-made one, a later season's is built, and SEAI
// then names the season whose schedule SCHD holds. The all-star weeks are told by the week type.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/schedule.h"
#include "franchise/staff/steps/schedule_choice.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace franchise {
namespace {

// Two readers for what the tests check after a schedule is chosen: the season that SEAI names and
// the number of regular games in SCHD. The fixture loads no league structure, so tests that draw a
// preseason load and free it themselves.
class ScheduleChoiceTest : public test::FranchiseTest {
protected:
    int32_t SeasonsPlayed() { return DbValueOr(-1, "select SSYE from SEAI"_q); }
    int32_t RegularGames() { return DbCount("select * from SCHD where SEWT = ?"_q, WeekType::Regular); }
};

TEST_F(ScheduleChoiceTest, TheFirstSeasonTakesTheTemplateAndALaterOneIsBuilt)
{
    // SSYE starts at 9, which neither call below is given, so reading 0 and then 3 proves that
    // each call wrote it.
    ASSERT_EQ(DbExec("update SEAI set SEST = ?, SESI = 0, SSYE = 9"_q, ScheduleStage::Season), DbResult::Ok);
    ASSERT_EQ(ScheduleChooseRegular(0), DbResult::Ok);
    EXPECT_EQ(SeasonsPlayed(), 0);
    // 256 games are 16 for each of 32 teams, halved because every game has two.
    EXPECT_EQ(RegularGames(), 256);
    // The template's games as they stand, read before they are replaced.
    std::vector<std::pair<TeamId, TeamId>> firstWeek;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    DbScan week("select GHTG into ?, GATG into ? from SCHD where SEWT = ? and SEWN = 0"_q, &home, &away,
                WeekType::Regular);
    while (week.Next())
        firstWeek.emplace_back(home, away);
    // The loop also stops when a read fails, so the result is checked before the list is relied
    // on.
    ASSERT_EQ(week.Result(), DbResult::Ok);

    // A fixed seed makes the built schedule, and with it the comparison below, the same on every
    // run.
    FranRandomReseed(5);
    ASSERT_EQ(ScheduleChooseRegular(3), DbResult::Ok);
    EXPECT_EQ(SeasonsPlayed(), 3);
    EXPECT_EQ(RegularGames(), 256);
    std::vector<std::pair<TeamId, TeamId>> builtWeek;
    DbScan built("select GHTG into ?, GATG into ? from SCHD where SEWT = ? and SEWN = 0"_q, &home, &away,
                 WeekType::Regular);
    while (built.Next())
        builtWeek.emplace_back(home, away);
    ASSERT_EQ(built.Result(), DbResult::Ok);
    // Both schedules have 256 games, so the pairings of week 0 are what tell them apart.
    EXPECT_NE(builtWeek, firstWeek);
    // Choosing a schedule leaves the stage as it was set.
    EXPECT_EQ(DbValueOr(-1, "select SEST from SEAI"_q), static_cast<int32_t>(ScheduleStage::Season));
}

TEST_F(ScheduleChoiceTest, ThePreseasonOfAnySeasonHasItsGames)
{
    // A later season's preseason is drawn over the league's structure, as the franchise's start loads it.
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEST = ?, SESI = 0"_q, ScheduleStage::Preseason), DbResult::Ok);
    // Season 0 takes the ready-made preseason and season 4 a drawn one, so both ways are covered.
    for (const int32_t season : {0, 4}) {
        const DbResult chosen = ScheduleChoosePreseason(season);
        // A failing ASSERT returns from the test and would skip the release at the end, so the
        // structure is freed here first.
        if (chosen != DbResult::Ok)
            LeagueStructureFree();
        ASSERT_EQ(chosen, DbResult::Ok);
        EXPECT_EQ(SeasonsPlayed(), season);
        EXPECT_GT(DbCount("select * from SCHD where SEWT = ?"_q, WeekType::Preseason), 0) << season;
        // The preseason replaces what SCHD held, so no regular game may remain.
        EXPECT_EQ(RegularGames(), 0) << season;
    }
    LeagueStructureFree();
}

TEST_F(ScheduleChoiceTest, ALaterSeasonDrawsAPreseasonOfTwoHomeAndTwoAwayGamesATeam)
{
    FranRandomReseed(7);
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEST = ?, SESI = 0"_q, ScheduleStage::Preseason), DbResult::Ok);
    // The result is kept and checked only after the structure is freed, so that a failure cannot
    // leave it loaded.
    const DbResult drawnResult = ScheduleChoosePreseason(3);
    LeagueStructureFree();
    ASSERT_EQ(drawnResult, DbResult::Ok);
    // Home games are counted in first and away games in second; a team's pair starts at zero when
    // it is first seen.
    std::map<TeamId, std::pair<int32_t, int32_t>> games;
    // Holds each week and team already seen. Inserting a pair again reports false, which reveals a
    // team playing twice in one week.
    std::set<std::pair<int32_t, TeamId>> busy;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t week = 0;
    DbScan drawn("select SEWN into ?, GHTG into ?, GATG into ? from SCHD where SEWT = ?"_q, &week, &home, &away,
                 WeekType::Preseason);
    while (drawn.Next()) {
        ++games[home].first;
        ++games[away].second;
        EXPECT_TRUE(busy.insert({week, home}).second) << "team " << home << " twice in week " << week;
        EXPECT_TRUE(busy.insert({week, away}).second) << "team " << away << " twice in week " << week;
    }
    ASSERT_EQ(drawn.Result(), DbResult::Ok);
    // The map knows only teams that played, so its size is compared with the league's; the loop
    // below would pass over a team without games.
    const int64_t teams = DbCount("select * from TEAM where TGID <= ?"_q, kLastLeagueTeam);
    EXPECT_EQ(static_cast<int64_t>(games.size()), teams);
    for (const auto& [team, homeAndAway] : games) {
        EXPECT_EQ(homeAndAway.first, 2) << "home games of " << team;
        EXPECT_EQ(homeAndAway.second, 2) << "away games of " << team;
    }
}

TEST_F(ScheduleChoiceTest, OnlyTheAllStarWeekAndAfterCountAsAllStarWeeks)
{
    const std::pair<WeekType, bool> cases[] = {{WeekType::Preseason, false}, {WeekType::Regular, false},
                                               {WeekType::WildCard, false},  {WeekType::Championship, false},
                                               {WeekType::AllStar, true},    {WeekType::SeasonOver, true}};
    for (const auto& [type, expected] : cases) {
        ASSERT_EQ(DbExec("update SEAI set SEWT = ?"_q, type), DbResult::Ok);
        // Starts as the wrong answer, so a call that returned Ok without setting it would fail the
        // check.
        bool allStar = !expected;
        ASSERT_EQ(SeasonIsAllStarWeek(allStar), DbResult::Ok);
        EXPECT_EQ(allStar, expected) << static_cast<int32_t>(type);
    }
}

}  // namespace
}  // namespace franchise
