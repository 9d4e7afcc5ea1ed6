// The queries of the play-off calendar about the user's own games: each looks at the user's team only, whether it
// plays at home or away.
#include "franchise/data/people_queries.h"
#include "franchise/season/weeks.h"
#include "franchise/season/year/calendar_events.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

constexpr TeamId kFirstTeam = 1;
constexpr TeamId kOtherTeam = 2;
constexpr TeamId kThirdTeam = 3;

class UserGamesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The starter franchise has no user yet: the head of the first team's staff becomes him.
        SkivorId skivor = 0;
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, kFirstTeam), DbResult::Ok);
        ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), DbResult::Ok);
        FranUserSkivorReset();
        ASSERT_EQ(FranUserTeamId(), kFirstTeam);
        ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from SCCO"_q), DbResult::Ok);
    }

    static void Add(FourCc table, int32_t week, WeekType type, TeamId home, TeamId away, GameStatus status)
    {
        ASSERT_EQ(DbInsertRow(table, {{"SEWN"_cc, week},
                                      {"SEWT"_cc, static_cast<int32_t>(type)},
                                      {"GHTG"_cc, home},
                                      {"GATG"_cc, away},
                                      {"GSTA"_cc, static_cast<int32_t>(status)}}),
                  DbResult::Ok);
    }
};

TEST_F(UserGamesTest, GamesFromAWeekCountTheUsersHomeAndAwayGamesOnly)
{
    Add("SCHD"_cc, 3, WeekType::Regular, kFirstTeam, kOtherTeam, GameStatus::HomeWon);
    Add("SCHD"_cc, 5, WeekType::Regular, kOtherTeam, kFirstTeam, GameStatus::HomeWon);
    Add("SCHD"_cc, 6, WeekType::Regular, kOtherTeam, kThirdTeam, GameStatus::HomeWon);
    const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {3, 2}, {4, 1}, {5, 1}, {6, 0}};
    for (const auto& [week, games] : cases)
        EXPECT_EQ(UserGamesFromWeek(week), games) << "from week " << week;
}

TEST_F(UserGamesTest, TheConferenceFinalIsTheOnlyGameThatTellsWhetherItWasLost)
{
    // An away loss of the regular season comes first in the table, and must not count.
    Add("SCCO"_cc, 2, WeekType::Regular, kOtherTeam, kFirstTeam, GameStatus::HomeWon);
    Add("SCCO"_cc, 20, WeekType::Conference, kFirstTeam, kThirdTeam, GameStatus::HomeWon);
    EXPECT_FALSE(UserLostConferenceGame());

    ASSERT_EQ(DbExec("update SCCO set GSTA = ? where SEWT = ?"_q, GameStatus::AwayWon, WeekType::Conference),
              DbResult::Ok);
    EXPECT_TRUE(UserLostConferenceGame());
}

}  // namespace
}  // namespace franchise
