// Head skivors' honours in OWCA: the user keeps all of his, others only the latest winner of each award.
#include "franchise/data/people_queries.h"
#include "franchise/office/skivor_awards.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/stats/stat_queries.h"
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

/// Best offence by the season's yards gained, best defence by the listing's yards allowed (passing and rushing
/// together), each to the head skivor of the team the listing puts first.
TEST_F(SkivorAwards, TheStatLeadersComeFromTheSeasonListing)
{
    struct Figures {
        TeamId team;
        int32_t gained;
        int32_t passingAllowed;
        int32_t rushingAllowed;
    };
    // Team 3 allows the most passing yards but the fewest in all; team 2 gains the most.
    for (const auto [team, gained, passing, rushing] :
         {Figures{1, 5100, 2900, 1600}, Figures{2, 5600, 2600, 2000}, Figures{3, 4700, 3100, 1100}}) {
        ASSERT_EQ(DbExec("update TEAM set TSWI = 8, TSLO = 8 where TGID = ?"_q, team), DbResult::Ok);
        ASSERT_EQ(
            DbExec("insert into TSSE set TGID = ?, tsoy = ?, tsdp = ?, tsdy = ?"_q, team, gained, passing, rushing),
            DbResult::Ok);
    }
    StatQueryStart();
    EXPECT_EQ(AwardGiveStatLeaders(), DbResult::Ok);
    StatQueryShutdown();
    EXPECT_EQ(DbValueOr(kNoSkivor, "select CCID from OWCA where CAWD = 10"_q), kRival);
    EXPECT_EQ(DbValueOr(kNoSkivor, "select CCID from OWCA where CAWD = 11"_q), kThird);
    EXPECT_EQ(DbCount("select * from OWCA"_q), 2);

    // With the statistics module stopped the listing fails: that is reported, and no award is given.
    ASSERT_EQ(DbExec("delete from OWCA"_q), DbResult::Ok);
    EXPECT_NE(AwardGiveStatLeaders(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OWCA"_q), 0);
}

/// The candidates for the skivor of the year are scored by points, only playoff teams score, and among equal scores
/// the later team of the league's list goes first.
TEST_F(SkivorAwards, CandidatesAreThePlayoffTeamsWithTheMostPoints)
{
    struct Season {
        TeamId team;
        int32_t wins;
        int32_t losses;
        int32_t lastWins;
        int32_t playoffs;
        int32_t conferenceRank;
        int32_t divisionRank;
        int32_t offence;
        int32_t defence;
    };
    // Points: team 1 7 (all but five more wins), team 2 3 (record, playoffs, a top-three rating), team 3 7 (all but
    // leading the conference). By record and gain over last season team 1 would come first.
    for (const Season& s : {Season{1, 12, 4, 11, 2, 0, 0, 90, 60}, Season{2, 9, 7, 9, 4, 1, 1, 50, 50},
                            Season{3, 10, 6, 4, 3, 1, 0, 70, 85}})
        ASSERT_EQ(DbExec("update TEAM set TORD = ?, TSWI = ?, TSLO = ?, TPSW = ?, TMPS = ?, tscs = ?, TSDS = ?, "
                         "TROF = ?, TRDE = ? where TGID = ?"_q,
                         s.team, s.wins, s.losses, s.lastWins, s.playoffs, s.conferenceRank, s.divisionRank, s.offence,
                         s.defence, s.team),
                  DbResult::Ok);
    const auto candidates = [] {
        std::array<SkivorId, 3> best{};
        EXPECT_EQ(LeagueTeamsLoad(), DbResult::Ok);
        EXPECT_EQ(AwardCandidates(best), DbResult::Ok);
        LeagueTeamsFree();
        return best;
    };
    EXPECT_EQ(candidates(), (std::array{kThird, kUser, kRival}));

    // Teams 1 and 2 miss the playoffs: both score nothing, and the later of them takes the second place.
    ASSERT_EQ(DbExec("update TEAM set TMPS = 1 where TGID <= 2"_q), DbResult::Ok);
    EXPECT_EQ(candidates(), (std::array{kThird, kRival, kUser}));
}

}  // namespace
}  // namespace franchise
