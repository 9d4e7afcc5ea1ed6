// Players of the week: the scores worked by hand, and who holds the award after a game.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/awards/award_tables.h"
#include "franchise/records/awards/awards.h"
#include "franchise/records/stats/game_stats.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

/// The league's lists as a franchise loads them when it opens: one conference, which holds every team.
class LeagueLists {
public:
    LeagueLists()
    {
        EXPECT_EQ(DbInsertRow("CONF"_cc, {{"CGID"_cc, 0}}), DbResult::Ok);
        EXPECT_EQ(LeagueConfLoad(), DbResult::Ok);
        EXPECT_EQ(LeagueTeamsLoad(), DbResult::Ok);
    }
    ~LeagueLists()
    {
        LeagueTeamsFree();
        LeagueConfFree();
    }
    LeagueLists(const LeagueLists&) = delete;
    LeagueLists& operator=(const LeagueLists&) = delete;
};

TEST(WeeklyAwards, ScoresWorkedByHand)
{
    struct Case {
        WeeklyAward award;
        std::vector<int32_t> inputs;
        int32_t score;
    };
    const std::vector<Case> cases{
        // gsin, glff, glfr, glsk, gdta, gsit, glft: 7 for the interception, (3 x 6) / 4 = 4 for the tackles.
        {WeeklyAward::Defence, {1, 0, 0, 0, 6, 0, 0}, 11},
        // gatd, gutd, gctd, gain, gufu, gaya, guya, gcya: 99 / 100 + 99 / 25 = 3.
        {WeeklyAward::Offence, {0, 0, 0, 0, 0, 99, 0, 0}, 3},
        // 160 / 50 + 160 / 16 = 13.
        {WeeklyAward::Offence, {0, 0, 0, 0, 0, 0, 160, 0}, 13},
        // Three passing touchdowns, two interceptions and a fumble: 3 x (3 - 2) - 2 = 1.
        {WeeklyAward::Offence, {3, 0, 0, 2, 1, 0, 0, 0}, 1},
        {WeeklyAward::Defence, {0, 1, 1, 2, 0, 1, 0, 0}, 5 * (1 + 2 + 1) + 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AwardScoreWeekly(c.award, c.inputs), c.score);
}

TEST(WeeklyAwards, TheHigherScoreKeepsTheAwardAndATieKeepsTheHolder)
{
    test::SimLeague league;
    league.AddTeam({1, 80, 1});
    league.AddTeam({2, 80, 2});
    const LeagueLists lists;
    ASSERT_EQ(DbExec("update SEAI set SEWN = 6, SEWT = 25"_q), DbResult::Ok);
    league.SetGame(1, 2, 6, 17);
    ASSERT_EQ(DbExec("update SEAI set SEWT = 25"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update GINF set GHSC = 24, GASC = 10, GFSI = 15"_q), DbResult::Ok);
    // Two receivers of the home team, one of the away team.
    const PlayerId first = DbValueOr(kNoPlayer, "select PGID from PLGA where TGID = 1 and PPOS = 3"_q);
    const PlayerId rival = DbValueOr(kNoPlayer, "select PGID from PLGA where TGID = 2 and PPOS = 3"_q);
    ASSERT_EQ(StatSetGameValue(first, "gcya"_cc, 100), DbResult::Ok);  // 2 + 6 = 8
    ASSERT_EQ(StatSetGameValue(rival, "gcya"_cc, 160), DbResult::Ok);  // 3 + 10 = 13
    ASSERT_EQ(AwardWeeklyForGame(), DbResult::Ok);

    // The winner's best leads the conference only as the first of all; here the rival leads, so the next player of
    // the conference, the winner's receiver, is named with the smaller bonus.
    PlayerId named = kNoPlayer;
    int32_t score = 0;
    ASSERT_EQ(DbExec("select PGID into ?, PAas into ? from AWPL where PAat = 0"_q, &named, &score), DbResult::Ok);
    EXPECT_EQ(named, first);
    EXPECT_EQ(score, 8 + 5);
    std::string line;
    ASSERT_EQ(AwardWeeklyStatLine(first, 6, line), DbResult::Ok);
    EXPECT_EQ(line, "REC YDS: 100 ");
    EXPECT_EQ(DbCount("select * from AWPL where PAat = 1"_q), 0);  // no defensive statistics, no award

    // The away side wins a later game of the week: its receiver leads and is favoured, 13 + 12 beats 13.
    ASSERT_EQ(DbExec("update GINF set GHSC = 3, GASC = 10"_q), DbResult::Ok);
    ASSERT_EQ(AwardWeeklyForGame(), DbResult::Ok);
    ASSERT_EQ(DbExec("select PGID into ?, PAas into ? from AWPL where PAat = 0"_q, &named, &score), DbResult::Ok);
    EXPECT_EQ(named, rival);
    EXPECT_EQ(score, 25);

    // Another game whose best scores the same 25: the holder keeps the award.
    ASSERT_EQ(StatSetGameValue(rival, "gcya"_cc, 0), DbResult::Ok);
    ASSERT_EQ(StatSetGameValue(first, "gcya"_cc, 160), DbResult::Ok);
    ASSERT_EQ(DbExec("update GINF set GHSC = 17, GASC = 10"_q), DbResult::Ok);
    ASSERT_EQ(AwardWeeklyForGame(), DbResult::Ok);
    ASSERT_EQ(DbExec("select PGID into ?, PAas into ? from AWPL where PAat = 0"_q, &named, &score), DbResult::Ok);
    EXPECT_EQ(named, rival);
    EXPECT_EQ(DbCount("select * from AWPL"_q), 1);
}

TEST(WeeklyAwards, AScoringRoutineThatCannotBeRegisteredNamesNobody)
{
    test::SimLeague league;
    league.AddTeam({1, 80, 1});
    league.AddTeam({2, 80, 2});
    const LeagueLists lists;
    league.SetGame(1, 2, 6, 17);
    ASSERT_EQ(DbExec("update SEAI set SEWT = 25"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update GINF set GHSC = 24, GASC = 10, GFSI = 15"_q), DbResult::Ok);
    const PlayerId receiver = DbValueOr(kNoPlayer, "select PGID from PLGA where TGID = 1 and PPOS = 3"_q);
    ASSERT_EQ(StatSetGameValue(receiver, "gcya"_cc, 100), DbResult::Ok);

    // Another owner holds the weekly awards' id when the franchise opens.
    AwardModuleStop();
    ASSERT_EQ(DbRegisterUpdateCallback([](DbValueList*, int32_t) { return false; }, "AWPL"_cc), DbResult::Ok);
    AwardModuleStart();
    EXPECT_EQ(AwardWeeklyForGame(), DbResult::NoSuchCallback);
    EXPECT_EQ(DbCount("select * from AWPL"_q), 0);

    // The stop gives back only what was registered, and leaves no routine behind.
    AwardModuleStop();
    EXPECT_EQ(DbUnregisterUpdateCallback("AYPL"_cc), DbResult::NoSuchCallback);
    EXPECT_EQ(DbUnregisterUpdateCallback("PPBS"_cc), DbResult::NoSuchCallback);
    ASSERT_EQ(DbUnregisterUpdateCallback("AWPL"_cc), DbResult::Ok);
    EXPECT_EQ(AwardWeeklyForGame(), DbResult::NoSuchCallback);
    // Once the id is free, the next opening registers it and the award is named.
    AwardModuleStart();
    ASSERT_EQ(AwardWeeklyForGame(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(kNoPlayer, "select PGID from AWPL where PAat = 0"_q), receiver);
}

}  // namespace
}  // namespace franchise
