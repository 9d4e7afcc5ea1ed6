// The generated regular season on the starter league: every team's 16 games against the right opponents, nobody
// twice in a week, the weeks no fuller than their capacities, for a run of years.
#include "franchise/personnel/league/schedule_builder.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/schedule.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace franchise {
namespace {

// Builds whole regular seasons and checks them game by game from the SCHD table. RegularGames
// reads the scheduled games, and ExpectSoundSeason counts them by team, opponent, week and
// division. One test runs this over twelve years in a row, another on a schedule built beside an
// existing preseason. The remaining tests cover a league that is refused, the sorting of teams and
// the range of morale changes. Seeds are fixed wherever random draws matter, so a failure can be
// repeated.
class ScheduleBuilderTest : public test::FranchiseTest {};

struct Game {
    int32_t week;
    TeamId home;
    TeamId away;
};

std::vector<Game> RegularGames()
{
    std::vector<Game> games;
    Game game{};
    // The scan writes each row into the same game, so the loop must store a copy before it asks
    // for the next row.
    DbScan scan("select SEWN into ?, GHTG into ?, GATG into ? from SCHD where SEWT = ? and GSTA = ?"_q, &game.week,
                &game.home, &game.away, WeekType::Regular, GameStatus::Scheduled);
    while (scan.Next())
        games.push_back(game);
    // The loop ends on a failure as well as on the last row; only the result tells a short list
    // from a complete one.
    EXPECT_EQ(scan.Result(), DbResult::Ok);
    return games;
}

void ExpectSoundSeason(int32_t year)
{
    const std::vector<Game> games = RegularGames();
    // 32 teams with 16 games each make 512 places, two to a game, hence 256.
    ASSERT_EQ(games.size(), 256u) << year;
    std::map<TeamId, int32_t> home;
    std::map<TeamId, int32_t> away;
    std::map<TeamId, std::set<TeamId>> opponents;
    std::map<TeamId, int32_t> divisionGames;
    std::map<int32_t, std::set<TeamId>> busy;
    std::map<int32_t, int32_t> perWeek;
    std::set<std::pair<TeamId, TeamId>> pairs;
    for (const Game& game : games) {
        ASSERT_GE(game.week, 0);
        ASSERT_LT(game.week, 17);
        EXPECT_NE(game.home, game.away);
        ++home[game.home];
        ++away[game.away];
        opponents[game.home].insert(game.away);
        opponents[game.away].insert(game.home);
        // The insertion reports false if the team is already in that week's set, which catches a
        // second game at home or away.
        EXPECT_TRUE(busy[game.week].insert(game.home).second) << year << ": " << game.home << " twice in " << game.week;
        EXPECT_TRUE(busy[game.week].insert(game.away).second) << year << ": " << game.away << " twice in " << game.week;
        ++perWeek[game.week];
        // The pair is ordered, so two teams may meet twice as long as each hosts once.
        EXPECT_TRUE(pairs.insert({game.home, game.away}).second) << year << ": the same home game twice";
        const int32_t homeDiv = DbValueOr(-1, "select DGID from TEAM where TGID = ?"_q, game.home);
        // The two defaults differ, so teams whose rows can't be found don't count as sharing a
        // division.
        if (homeDiv == DbValueOr(-2, "select DGID from TEAM where TGID = ?"_q, game.away)) {
            ++divisionGames[game.home];
            ++divisionGames[game.away];
        }
    }
    ASSERT_EQ(home.size(), 32u);
    for (const auto& [team, count] : home) {
        EXPECT_EQ(count, 8) << year << ": home games of " << team;
        EXPECT_EQ(away[team], 8) << year << ": away games of " << team;
        // The 6 division games are against 3 rivals, twice each, and the other 10 games are
        // against 10 different teams: 3 + 10 = 13.
        EXPECT_EQ(opponents[team].size(), 13u) << year << ": opponents of " << team;
        EXPECT_EQ(divisionGames[team], 6) << year;
    }
    // No slot of the template is left empty, and the holiday hosts play at home in their slots.
    EXPECT_EQ(DbCount("select * from SCHD where SEWT = ?"_q, WeekType::Regular), 256) << year;
    TeamId host = kNoTeam;
    int32_t holidayWeek = -1;
    DbScan hosts("select GHTG into ?, SEWN into ? from SCHD where GFTG = 1"_q, &host, &holidayWeek);
    int32_t holidayGames = 0;
    while (hosts.Next()) {
        ++holidayGames;
        EXPECT_EQ(DbValueOr(0, "select TAth from TEAM where TGID = ?"_q, host), 1) << year;
        EXPECT_EQ(DbCount("select * from SCHD where GFTG = 1 and GHTG = ? and GSTA = ?"_q, host, GameStatus::Scheduled),
                  1);
    }
    // Each row found has a host with one such game, so equal totals mean that no holiday host was
    // passed over.
    EXPECT_EQ(holidayGames, DbCount("select * from TEAM where TAth = 1"_q)) << year;
    // 4 teams rest in each of the weeks 3 to 10, nobody in the others.
    for (int32_t week = 0; week < 17; ++week)
        EXPECT_EQ(perWeek[week], week >= 2 && week <= 9 ? 14 : 16) << year << ": week " << week;
}

TEST_F(ScheduleBuilderTest, TwelveYearsOfSeasonsGiveEveryTeamEightHomeAndEightAwayGames)
{
    FranRandomReseed(11);
    for (int32_t year = 0; year < 12; ++year) {
        ASSERT_EQ(ScheduleBuildNew(year), DbResult::Ok) << year;
        ExpectSoundSeason(year);
        // A failed ASSERT inside ExpectSoundSeason leaves only that function, so the loop has to
        // stop itself.
        if (HasFatalFailure())
            return;
    }
    // The week's games are numbered from 0 without gaps.
    const int32_t games = DbCount("select * from SCHD where SEWN = 0 and SEWT = ?"_q, WeekType::Regular);
    EXPECT_EQ(DbValueOr(-1, "select max(SGNM) from SCHD where SEWN = 0 and SEWT = ?"_q, WeekType::Regular), games - 1);
}

TEST_F(ScheduleBuilderTest, AScheduleBuiltOverThePreseasonKeepsIt)
{
    // The preseason in SCHD stays as it is.
    FranRandomReseed(5);
    ASSERT_EQ(SchedCopyTemplate(ScheduleStage::Preseason, 0), DbResult::Ok);
    const int32_t preseason = DbCount("select * from SCHD where SEWT = ?"_q, WeekType::Preseason);
    // Without any preseason games the comparison at the end would hold trivially.
    ASSERT_GT(preseason, 0);
    ASSERT_EQ(ScheduleBuildReuse(5), DbResult::Ok);
    ExpectSoundSeason(5);
    EXPECT_EQ(DbCount("select * from SCHD where SEWT = ?"_q, WeekType::Preseason), preseason);
}

TEST_F(ScheduleBuilderTest, ALeagueWithoutThirtyTwoTeamsIsRefused)
{
    // The row stays in TEAM, so the number of rows is still the same; only the id has moved away
    // from the others.
    ASSERT_EQ(DbExec("update TEAM set TGID = 1020 where TGID = 1"_q), DbResult::Ok);
    EXPECT_EQ(ScheduleBuildNew(0), DbResult::BadArgument);
}

TEST_F(ScheduleBuilderTest, TeamsSortByConferenceRankAndMoraleStepsByFive)
{
    // Gives teams 1 to 4 the values 9, 8, 7 and 6, so ascending order is 4, 3, 2, 1.
    for (const TeamId team : {1, 2, 3, 4})
        ASSERT_EQ(DbExec("update TEAM set tscs = ? where TGID = ?"_q, 10 - team, team), DbResult::Ok);
    std::vector<TeamId> list = {1, 4, 2, 3};
    ASSERT_EQ(ScheduleTeamsSortedByTscs(list), DbResult::Ok);
    EXPECT_EQ(list, (std::vector<TeamId>{4, 3, 2, 1}));

    FranRandomReseed(1);
    std::set<int32_t> wide;
    std::set<int32_t> narrow;
    // The sets must match exactly, so the draws have to be many enough for the rarest value to
    // turn up.
    for (int32_t i = 0; i < 400; ++i) {
        wide.insert(MoraleChangeDraw(0));
        narrow.insert(MoraleChangeDraw(1));
    }
    // The steps are lopsided: 0 as argument reaches down to -20 but up only to 15, and 1 gives -10
    // to 5.
    EXPECT_EQ(wide, (std::set<int32_t>{-20, -15, -10, -5, 0, 5, 10, 15}));
    EXPECT_EQ(narrow, (std::set<int32_t>{-10, -5, 0, 5}));
}

}  // namespace
}  // namespace franchise
