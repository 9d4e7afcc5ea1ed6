// Head skivors' honours in OWCA: the user keeps all of his, others only the latest winner of each award.
#include "franchise/data/people_queries.h"
#include "franchise/office/skivor_awards.h"
#include "franchise/season/year/calendar_events.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

constexpr SkivorId kUser = 1;
constexpr SkivorId kRival = 2;
constexpr SkivorId kThird = 3;

class SkivorAwards : public ::testing::Test {
protected:
    void SetUp() override
    {
        league_.AddTeam({1, 70, 1});  // head skivor 1
        league_.AddTeam({2, 70, 2});  // head skivor 2
        league_.AddTeam({3, 70, 3});  // head skivor 3
        ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, kUser), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEYR = 6"_q), DbResult::Ok);
        FranUserSkivorReset();
    }
    void TearDown() override { FranUserSkivorReset(); }

    test::SimLeague league_;
};

TEST_F(SkivorAwards, TheUserKeepsHisAndOthersOnlyTheLatest)
{
    ASSERT_EQ(AwardGive(kUser, SkivorAward::MostImproved), DbResult::Ok);
    ASSERT_EQ(AwardGive(kUser, SkivorAward::MostImproved), DbResult::Ok);
    ASSERT_EQ(AwardGive(kRival, SkivorAward::MostImproved), DbResult::Ok);
    ASSERT_EQ(AwardGive(kThird, SkivorAward::MostImproved), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select CACT from OWCA where CCID = ? and CAWD = 9"_q, kUser), 2);
    EXPECT_FALSE(DbExists("select * from OWCA where CCID = ?"_q, kRival));
    EXPECT_TRUE(DbExists("select * from OWCA where CCID = ?"_q, kThird));
}

TEST_F(SkivorAwards, OnlyTheHighestLoyaltyOfATierCounts)
{
    ASSERT_EQ(AwardGive(kUser, SkivorAward::Loyalty5), DbResult::Ok);
    EXPECT_TRUE(AwardHighestInTier(kUser, SkivorAward::Loyalty5));
    ASSERT_EQ(AwardGive(kUser, SkivorAward::Loyalty10), DbResult::Ok);
    EXPECT_FALSE(AwardHighestInTier(kUser, SkivorAward::Loyalty5));
    EXPECT_TRUE(AwardHighestInTier(kUser, SkivorAward::Loyalty10));
    EXPECT_FALSE(AwardHighestInTier(kUser, SkivorAward::Loyalty20));
}

TEST_F(SkivorAwards, TheMostImprovedNeedsARecordBeforeAndAGainOverIt)
{
    // Team 1 went from 4-12 to 10-6, team 2 from 0-0 (no record last season) to 16-0, team 3 from 8-8 to 9-7.
    ASSERT_EQ(DbExec("update TEAM set TSWI = 10, TSLO = 6, TPSW = 4, TPSL = 12, TMPS = 1 where TGID = 1"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 16, TSLO = 0, TPSW = 0, TPSL = 0, TMPS = 1 where TGID = 2"_q),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 9, TSLO = 7, TPSW = 8, TPSL = 8, TMPS = 1 where TGID = 3"_q),
              DbResult::Ok);
    ASSERT_EQ(SkvrAwardMostImproved(), DbResult::Ok);
    EXPECT_TRUE(DbExists("select * from OWCA where CCID = ? and CAWD = 9"_q, kUser));
    EXPECT_EQ(DbCount("select * from OWCA"_q), 1);
    // Not two seasons in a row: the user is passed over, and the next best is team 3.
    ASSERT_EQ(DbExec("update SEAI set SEYR = 7"_q), DbResult::Ok);
    ASSERT_EQ(SkvrAwardMostImproved(), DbResult::Ok);
    EXPECT_TRUE(DbExists("select * from OWCA where CCID = ? and CAWD = 9"_q, kThird));
}

/// The calendar's award events reach OWCA through the real handler table: the championship, each conference's title
/// and nothing for the all-star game. Stored results: 2 away won, 3 home won.
TEST_F(SkivorAwards, CalendarEventsOfThePlayoffsGiveTheTitles)
{
    ASSERT_EQ(DbExec("update TEAM set CGID = 0 where TGID = 1 or TGID = 3"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set CGID = 1 where TGID = 2"_q), DbResult::Ok);
    struct Game {
        int32_t weekType;
        TeamId home;
        TeamId away;
        int32_t status;
    };
    // Team 3 beats team 1 away for the title of conference 0; team 2 wins conference 1 at home and the final away.
    for (const Game& game : {Game{100, 1, 3, 2}, Game{100, 2, 1, 3}, Game{125, 3, 2, 2}, Game{150, 1, 2, 3}})
        ASSERT_EQ(DbExec("insert into SCHD set SEWT = ?, GHTG = ?, GATG = ?, GSTA = ?"_q, game.weekType, game.home,
                         game.away, game.status),
                  DbResult::Ok);
    CalEventHandlerTableInit();
    for (const EventKind kind : {EventKind::ChampionshipOver, EventKind::SecondConferenceGameOver,
                                 EventKind::FirstConferenceGameOver, EventKind::AllStarGameOver})
        ASSERT_EQ(CalEventHandle(EventRow{.id = 1, .type = kind, .slot = 0, .data = 0}), DbResult::Ok);
    struct Expected {
        SkivorAward award;
        SkivorId winner;
    };
    for (const auto [award, winner] :
         {Expected{SkivorAward::Championship, kRival}, Expected{SkivorAward::SecondConferenceTitle, kRival},
          Expected{SkivorAward::FirstConferenceTitle, kThird}}) {
        SCOPED_TRACE(static_cast<int32_t>(award));
        EXPECT_EQ(DbCount("select * from OWCA where CAWD = ?"_q, award), 1);
        EXPECT_EQ(DbValueOr(0, "select SEYR from OWCA where CCID = ? and CAWD = ?"_q, winner, award), 6);
    }
    EXPECT_EQ(DbCount("select * from OWCA"_q), 3);
}

}  // namespace
}  // namespace franchise
