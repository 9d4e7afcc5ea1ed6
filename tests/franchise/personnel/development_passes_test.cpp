// The rating passes: the common change within the scouted range, the rounding of the after-game and year-end points,
// and the weekly, year-end and reset passes on the starter league.
#include "franchise/data/rows/skivor_row.h"
#include "franchise/personnel/development/dev_model.h"
#include "franchise/personnel/development/skivor_development.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/fran_random.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace franchise {
namespace {

TEST(DevRatingChangeTest, StaysWithinTheRangeAndZeroToNinetyNine)
{
    struct Case {
        int32_t value, low, high, rate, after;
    };
    const Case cases[] = {
        {80, 5, 15, 6, 84},   // 80 + 6 + 15 reaches 99: the top of the range stops at 99
        {10, 10, 4, -3, 10},  // the low end would fall below 0
        {50, 5, 10, 2, 52},  {50, 5, 10, -3, 47}, {6, 5, 0, -1, 5}, {93, 0, 6, 1, 93},
    };
    for (const Case& c : cases) {
        int32_t value = c.value;
        DevRatingChange(value, c.low, c.high, c.rate);
        EXPECT_EQ(value, c.after) << c.value << " " << c.rate;
    }
}

TEST(DevRatingChangeTest, AfterGameAndYearEndPointsRoundAsStated)
{
    const std::pair<int32_t, int32_t> game[] = {{0, 15},   {100, 30}, {127, 31}, {-100, 0},
                                                {-128, 0}, {-99, 0},  {-93, 1}};
    for (const auto& [sum, points] : game)
        EXPECT_EQ(DevAfterGamePoints(sum), points) << sum;
    const std::pair<int32_t, int32_t> year[] = {{0, 0}, {50, 8}, {127, 16}, {-128, -16}, {-55, -9}, {32, 5}};
    for (const auto& [sum, step] : year)
        EXPECT_EQ(DevYearEndStep(sum), step) << sum;
}

FourCc PointsOf(Attribute attribute)
{
    const int32_t number = InfoOf(attribute).developmentIndex + 1;
    return *core::ParseFourCc((number < 10 ? "PP0" : "PP") + std::to_string(number));
}

struct Rating {
    int32_t value, low, high;
    bool operator==(const Rating&) const = default;
};

class DevPassTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        FranRandomReseed(7);
        ASSERT_EQ(DbExec("update SEAI set SEST = 0"_q), DbResult::Ok);
        TeamId team = kNoTeam;
        DbScan rows("select PGID into ?, TGID into ? from PLAY where PPOS = ? and TGID <= ? order by TGID, PGID"_q,
                    &young, &team, static_cast<int32_t>(Position::HB), kLastLeagueTeam);
        ASSERT_TRUE(rows.Next());
        youngTeam = team;
        ASSERT_TRUE(rows.Next());
        old = young;
        ASSERT_EQ(DbExec("select PGID into ? from PLAY where PPOS = ? and TGID = ? order by PGID"_q, &young,
                         static_cast<int32_t>(Position::HB), team),
                  DbResult::Ok);
    }

    static void Set(PlayerId player, Attribute attribute, Rating rating, int32_t points)
    {
        const AttributeInfo& info = InfoOf(attribute);
        ASSERT_EQ(DbUpdate(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player,
                           {{info.value, rating.value},
                            {info.lowSpread, rating.low},
                            {info.highSpread, rating.high},
                            {PointsOf(attribute), points}}),
                  DbResult::Ok);
    }

    static Rating Get(PlayerId player, Attribute attribute)
    {
        const AttributeInfo& info = InfoOf(attribute);
        DbValueList fields{info.value, info.lowSpread, info.highSpread};
        EXPECT_EQ(DbSelectFirst(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player, fields), DbResult::Ok);
        return {fields.Int(info.value), fields.Int(info.lowSpread), fields.Int(info.highSpread)};
    }

    static int32_t Points(PlayerId player, Attribute attribute)
    {
        return DbSelectOneValue(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player, PointsOf(attribute)).value_or(-1);
    }

    static void SetPerson(PlayerId player, int32_t age, int32_t phase)
    {
        ASSERT_EQ(DbUpdate(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player, {{"PAGE"_cc, age}, {"PCPH"_cc, phase}}),
                  DbResult::Ok);
    }

    PlayerId young = 0;
    PlayerId old = 0;
    TeamId youngTeam = kNoTeam;
};

// The starter tables: improving players reach class 0 at 21 points (20 in the lowest tier, 22 in the top two), and
// a week's class 0 adds 1 in every tier; no points at all is class 4, which a week lets pass without a loss.
TEST_F(DevPassTest, TheUsersWeeklyPassGrowsByPointsAndResetsThemAll)
{
    SetPerson(young, 22, 0);
    Set(young, Attribute::Speed, {50, 0, 5}, 31);
    Set(young, Attribute::Carrying, {90, 0, 5}, 0);
    Set(young, Attribute::Strength, {60, 2, 5}, 16);
    ASSERT_EQ(DevWeeklyUserTeam(youngTeam), DbResult::Ok);
    EXPECT_EQ(Get(young, Attribute::Speed), (Rating{51, 0, 5}));
    EXPECT_EQ(Get(young, Attribute::Carrying), (Rating{90, 0, 5}));
    for (const Attribute attribute : kDevelopmentOrder)
        EXPECT_EQ(Points(young, attribute), kDevPointsNeutral) << InfoOf(attribute).name;
}

TEST_F(DevPassTest, TheComputersWeeklyPassKeepsTheEndsOfTheRange)
{
    Set(young, Attribute::Speed, {60, 6, 8}, 16);
    ASSERT_EQ(DevWeeklyCpuTeam(youngTeam), DbResult::Ok);
    const Rating after = Get(young, Attribute::Speed);
    EXPECT_LE(after.value + after.high, kHighestRating);
    EXPECT_GE(after.value - after.low, 0);
    EXPECT_EQ(after.low + after.high, 14);
    // The range moved with the weekly change at most, never more than one point either way.
    EXPECT_LE(std::abs((after.value - after.low) - 54), 1);
}

// At the year's end an improving 22-year-old gets the age rule 84 (12 x (all + physical)) and rule 89 (8 x all):
// speed sums 32, adding 5 to neutral points for class 0, which after a year adds 3 in the lowest tier. A 34-year-old
// at the end of his career gets rules 88 (10 x (-1 - 4)) and 91 (5 x -1): -55 takes 9 points off, class 4 costs 1.
// Both values then drop to the low end of their ranges.
TEST_F(DevPassTest, AtTheYearsEndTheYoungGainAndTheOldDecline)
{
    SetPerson(young, 22, 0);
    SetPerson(old, 34, 2);
    Set(young, Attribute::Speed, {50, 2, 5}, kDevPointsNeutral);
    Set(old, Attribute::Speed, {80, 2, 5}, kDevPointsNeutral);
    ASSERT_EQ(DevYearEnd(), DbResult::Ok);
    EXPECT_EQ(Get(young, Attribute::Speed), (Rating{51, 0, 7}));
    EXPECT_EQ(Get(old, Attribute::Speed), (Rating{77, 0, 7}));
    EXPECT_EQ(Points(young, Attribute::Speed), kDevPointsNeutral);
}

TEST_F(DevPassTest, ResetDropsEveryValueToTheLowEndOfItsRange)
{
    Set(young, Attribute::Speed, {70, 5, 24}, 3);
    Set(young, Attribute::Strength, {80, 0, 25}, 3);
    ASSERT_EQ(DevReset(), DbResult::Ok);
    EXPECT_EQ(Get(young, Attribute::Speed), (Rating{65, 0, 29}));
    EXPECT_EQ(Get(young, Attribute::Strength), (Rating{74, 0, 25}));
    EXPECT_EQ(Points(young, Attribute::Speed), kDevPointsNeutral);

    // In the preseason neither pass does anything.
    ASSERT_EQ(DbExec("update SEAI set SEST = 1"_q), DbResult::Ok);
    Set(young, Attribute::Speed, {70, 5, 24}, 3);
    ASSERT_EQ(DevReset(), DbResult::Ok);
    ASSERT_EQ(DevYearEnd(), DbResult::Ok);
    EXPECT_EQ(Get(young, Attribute::Speed), (Rating{70, 5, 24}));
}

// A statistic that no rule of his position reads sums 0, which is 15 points: class 2, whose rate after a game is 0.
// Then the value slides to the low end of its range, by at most the decline drawn, which is at least 2.
TEST_F(DevPassTest, AfterAFinishedGameOnlyPlayersWithStatisticsDevelop)
{
    constexpr int32_t kWeek = 40;
    TeamId away = kNoTeam;
    PlayerId awayBack = 0;
    ASSERT_EQ(DbExec("select PGID into ?, TGID into ? from PLAY where PPOS = ? and TGID != ? and TGID <= ?"_q,
                     &awayBack, &away, static_cast<int32_t>(Position::HB), youngTeam, kLastLeagueTeam),
              DbResult::Ok);
    PlayerId idle = 0;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? and PGID != ?"_q, &idle, youngTeam, young),
              DbResult::Ok);
    ASSERT_EQ(DbInsertRow("SCHD"_cc, {{"SEWN"_cc, kWeek},
                                      {"SGNM"_cc, 0},
                                      {"GSTA"_cc, 1},
                                      {"GHTG"_cc, youngTeam},
                                      {"GATG"_cc, away},
                                      {"GHSC"_cc, 24},
                                      {"GASC"_cc, 17}}),
              DbResult::Ok);
    ASSERT_EQ(DbDelete(DbTableList("TSGA"_cc), {}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow("TSGA"_cc, {{"TGID"_cc, youngTeam}, {"tsor"_cc, 140}, {"tsra"_cc, 28}}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow("TSGA"_cc, {{"TGID"_cc, away}, {"tsor"_cc, 60}, {"tsra"_cc, 20}}), DbResult::Ok);
    for (const PlayerId back : {young, awayBack}) {
        ASSERT_EQ(DbInsertRow("PGOF"_cc, {{"PGID"_cc, back}, {"guya"_cc, 120}, {"guat"_cc, 10}}), DbResult::Ok);
        Set(back, Attribute::KickPower, {60, 2, 5}, kDevPointsNeutral);
    }
    Set(idle, Attribute::KickPower, {60, 2, 5}, 3);

    ASSERT_EQ(DevAfterGame(kWeek, 0), DbResult::Ok);  // not played yet
    EXPECT_EQ(Get(young, Attribute::KickPower), (Rating{60, 2, 5}));

    ASSERT_EQ(DbExec("update SCHD set GSTA = 3 where SEWN = ?"_q, kWeek), DbResult::Ok);
    ASSERT_EQ(DevAfterGame(kWeek, 0), DbResult::Ok);
    for (const PlayerId back : {young, awayBack}) {
        EXPECT_EQ(Get(back, Attribute::KickPower), (Rating{58, 0, 7})) << back;
        for (const Attribute attribute : kDevelopmentOrder)
            EXPECT_EQ(Points(back, attribute), kDevPointsNeutral) << InfoOf(attribute).name;
    }
    EXPECT_EQ(Get(idle, Attribute::KickPower), (Rating{60, 2, 5}));
    EXPECT_EQ(Points(idle, Attribute::KickPower), 3);
}

// The staffs develop by the game too: their points are earned and spent at once, so every point ends at 0, and
// a staff's ratings move from its game, where an unfinished game leaves them alone.
TEST_F(DevPassTest, AfterAFinishedGameTheStaffsDevelopByIt)
{
    constexpr int32_t kWeek = 42;
    TeamId away = kNoTeam;
    ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID != ? and TGID <= ?"_q, &away, youngTeam, kLastLeagueTeam),
              DbResult::Ok);
    ASSERT_EQ(DbInsertRow("SCHD"_cc, {{"SEWN"_cc, kWeek},
                                      {"SGNM"_cc, 0},
                                      {"GSTA"_cc, 1},
                                      {"GHTG"_cc, youngTeam},
                                      {"GATG"_cc, away},
                                      {"GHSC"_cc, 31},
                                      {"GASC"_cc, 3}}),
              DbResult::Ok);
    ASSERT_EQ(DbDelete(DbTableList("TSGA"_cc), {}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow("TSGA"_cc, {{"TGID"_cc, youngTeam}, {"tsor"_cc, 180}, {"tsop"_cc, 260}}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow("TSGA"_cc, {{"TGID"_cc, away}, {"tsor"_cc, 40}, {"tsop"_cc, 90}}), DbResult::Ok);
    const auto sumOf = [](std::span<const FourCc> fields, TeamId team) {
        int64_t sum = 0;
        for (const FourCc field : fields)
            sum += DbValueOr(int64_t{0}, "select sum(?) from SKVR where TGID = ? and COPS <= ?"_q, field, team,
                             static_cast<int32_t>(StaffPost::DefensiveBacks));
        return sum;
    };
    // Points a rule would add to, so that spending them shows.
    ASSERT_EQ(DbExec("update SKVR set CMOS = 40 where TGID = ?"_q, youngTeam), DbResult::Ok);
    const int64_t ratingsBefore = sumOf(kSkivorSkillFields, youngTeam);

    ASSERT_EQ(MatchSkivorProgress(kWeek, 0), DbResult::Ok);  // not played yet
    EXPECT_EQ(sumOf(kSkivorSkillFields, youngTeam), ratingsBefore);
    EXPECT_GT(sumOf(kSkivorPointFields, youngTeam), 0);

    ASSERT_EQ(DbExec("update SCHD set GSTA = 3 where SEWN = ?"_q, kWeek), DbResult::Ok);
    ASSERT_EQ(MatchSkivorProgress(kWeek, 0), DbResult::Ok);
    EXPECT_EQ(sumOf(kSkivorPointFields, youngTeam), 0);
    EXPECT_EQ(sumOf(kSkivorPointFields, away), 0);
    EXPECT_NE(sumOf(kSkivorSkillFields, youngTeam), ratingsBefore);
}

// A skivor's sums become points as ((sum + 100) x 127) / 200, added to what he has, at most 127.
TEST_F(DevPassTest, ASkivorsSumsAddToHisPointsUpToTheirTop)
{
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor, youngTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CMOS = 0, CSAS = 0, CPES = 0, CWES = 10 where CCID = ?"_q, skivor), DbResult::Ok);
    DevSkivorAccum sums;
    DevSkivorAccumClear(sums);
    sums[1] = -100;
    sums[2] = 127;
    sums[3] = 127;
    ASSERT_EQ(DevSkivorPointsWrite(skivor, sums), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select CMOS from SKVR where CCID = ?"_q, skivor), 63);
    EXPECT_EQ(DbValueOr(-1, "select CSAS from SKVR where CCID = ?"_q, skivor), 0);
    EXPECT_EQ(DbValueOr(-1, "select CPES from SKVR where CCID = ?"_q, skivor), 127);
    EXPECT_EQ(DbValueOr(-1, "select CWES from SKVR where CCID = ?"_q, skivor), 127);
}

// The first game of a franchise that has just been set up comes before any team's game statistics: its teams
// count none, and their players still develop by their own.
TEST_F(DevPassTest, AGameWithoutTeamStatisticsStillDevelopsItsPlayers)
{
    constexpr int32_t kWeek = 41;
    TeamId away = kNoTeam;
    ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID != ? and TGID <= ?"_q, &away, youngTeam, kLastLeagueTeam),
              DbResult::Ok);
    ASSERT_EQ(DbInsertRow("SCHD"_cc, {{"SEWN"_cc, kWeek},
                                      {"SGNM"_cc, 0},
                                      {"GSTA"_cc, 3},
                                      {"GHTG"_cc, youngTeam},
                                      {"GATG"_cc, away},
                                      {"GHSC"_cc, 10},
                                      {"GASC"_cc, 13}}),
              DbResult::Ok);
    ASSERT_EQ(DbDelete(DbTableList("TSGA"_cc), {}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow("PGOF"_cc, {{"PGID"_cc, young}, {"guya"_cc, 30}, {"guat"_cc, 12}}), DbResult::Ok);
    Set(young, Attribute::KickPower, {60, 2, 5}, 3);

    ASSERT_EQ(DevAfterGame(kWeek, 0), DbResult::Ok);
    EXPECT_EQ(Get(young, Attribute::KickPower), (Rating{58, 0, 7}));
    EXPECT_EQ(Points(young, Attribute::KickPower), kDevPointsNeutral);
}

// Only the teams without a game develop at the week's advance, and nothing in a play-off week.
TEST_F(DevPassTest, TheWeeksAdvanceLeavesTheTeamsThatPlayToTheirGameDay)
{
    // The teams are walked in the league's order, which the franchise loads as it opens.
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    constexpr int32_t kWeek = 41;
    TeamId away = kNoTeam;
    ASSERT_EQ(DbExec("select TGID into ? from PLAY where TGID != ? and TGID <= ?"_q, &away, youngTeam, kLastLeagueTeam),
              DbResult::Ok);
    PlayerId awayPlayer = 0;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &awayPlayer, away), DbResult::Ok);
    ASSERT_EQ(
        DbInsertRow("SCHD"_cc,
                    {{"SEWN"_cc, kWeek}, {"SGNM"_cc, 0}, {"GSTA"_cc, 1}, {"GHTG"_cc, youngTeam}, {"GATG"_cc, kNoTeam}}),
        DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEWN = ?, SEWT = 25"_q, kWeek), DbResult::Ok);
    // Points that reach class 0 move a user's player; a computer team's weekly pass sets no points.
    for (const PlayerId player : {young, awayPlayer}) {
        for (const Attribute attribute : kDevelopmentOrder)
            ASSERT_EQ(DbUpdate(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player, {{PointsOf(attribute), 31}}),
                      DbResult::Ok);
    }
    ASSERT_EQ(DbExec("update SEAI set SEWT = 50"_q), DbResult::Ok);
    ASSERT_EQ(DevWeeklyAllTeams(DevTeams::WithoutGame), DbResult::Ok);
    EXPECT_EQ(Points(awayPlayer, Attribute::Speed), 31);

    ASSERT_EQ(DbExec("update SEAI set SEWT = 25"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where COPS = 0 and TGID = ?"_q, away), DbResult::Ok);
    ASSERT_EQ(DevWeeklyAllTeams(DevTeams::WithoutGame), DbResult::Ok);
    EXPECT_EQ(Points(young, Attribute::Speed), 31);  // plays this week
    EXPECT_EQ(Points(awayPlayer, Attribute::Speed), kDevPointsNeutral);

    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where COPS = 0 and TGID = ?"_q, youngTeam), DbResult::Ok);
    ASSERT_EQ(DevWeeklyAllTeams(DevTeams::All), DbResult::Ok);
    EXPECT_EQ(Points(young, Attribute::Speed), kDevPointsNeutral);
}

}  // namespace
}  // namespace franchise
