// How skivors develop: a game's result and the year's age and rankings earn their skills points, and at the year's
// end the points pick a class, and the class a change of each skill within 0..99.
#include "franchise/data/rows/skivor_row.h"
#include "franchise/personnel/development/skivor_development.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/skivors/staff_model.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

class SkivorDevelopmentTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        team = LeagueTeams().front();
        ASSERT_NE(team, LeagueTypeOneTeam());
        ASSERT_EQ(StaffPostHolder(team, StaffPost::Quarterbacks, skivor), DbResult::Ok);
        ASSERT_NE(skivor, kNoSkivor);
        ASSERT_EQ(DbExec("update SKVR set CFUC = 0 where TGID = ?"_q, team), DbResult::Ok);
    }

    void TearDown() override
    {
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    void SetAll(const std::array<FourCc, kSkivorSkillCount>& fields, int32_t value) const
    {
        for (const FourCc field : fields)
            ASSERT_EQ(DbExec("update SKVR set ? = ? where CCID = ?"_q, field, value, skivor), DbResult::Ok);
    }

    [[nodiscard]] int32_t Field(FourCc field) const
    {
        return DbValueOr(-1, "select ? from SKVR where CCID = ?"_q, field, skivor);
    }

    TeamId team = kNoTeam;
    SkivorId skivor = kNoSkivor;
};

TEST_F(SkivorDevelopmentTest, AGamesPointsFollowItsResultAndItsMargin)
{
    struct Case {
        int32_t own;
        int32_t other;
        int32_t points;
    };
    // A win is worth 8, a defeat -8 and each point of the margin a half, on a sum of -100 to 100 that adds
    // ((sum + 100) x 127) / 200 points: a tie is worth the middle, 63.
    constexpr Case kCases[] = {{24, 10, 73}, {10, 24, 53}, {17, 17, 63}, {45, 3, 81}, {0, 38, 46}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.own * 100 + c.other);
        SetAll(kSkivorPointFields, 0);
        DevTeamGameRecord game;
        game.sides[0] = {team, c.own, 80, 80, {}};
        game.sides[1] = {LeagueTeams()[1], c.other, 80, 80, {}};
        ASSERT_EQ(DevSkivorGamePoints(game, MatchSide::Home), DbResult::Ok);
        for (const FourCc field : kSkivorPointFields)
            EXPECT_EQ(Field(field), c.points) << ToString(field);
    }
}

TEST_F(SkivorDevelopmentTest, TheYearsPointsFollowAgeAndTheUnrankedTeamsRankings)
{
    SetAll(kSkivorPointFields, 0);
    ASSERT_EQ(DbExec("update SKVR set CAGE = 45 where CCID = ?"_q, skivor), DbResult::Ok);
    ASSERT_EQ(DevSkivorYearEndRules(team), DbResult::Ok);
    // An offensive assistant takes the four offensive rankings, each worth 12 to an unranked team, and his age 0.
    constexpr int32_t kSum = 4 * 12 + 0;
    for (const FourCc field : kSkivorPointFields)
        EXPECT_EQ(Field(field), (kSum + 100) * 127 / 200) << ToString(field);
}

TEST_F(SkivorDevelopmentTest, TheUsersSkivorsEvaluationMovesHisWorkEthic)
{
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), DbResult::Ok);
    for (const auto& [ethic, points, result] :
         {std::tuple{98, 252, 99}, std::tuple{3, 40, 0}, std::tuple{50, 170, 50}}) {
        SCOPED_TRACE(points);
        ASSERT_EQ(DbExec("update SKVR set CETH = ?, EVPL = ?, EVSM = 7 where CCID = ?"_q, ethic, points, skivor),
                  DbResult::Ok);
        ASSERT_EQ(DevSkivorYearEndRules(team), DbResult::Ok);
        EXPECT_EQ(Field("CETH"_cc), result);
        EXPECT_EQ(Field("EVPL"_cc), 0);
        EXPECT_EQ(Field("EVSM"_cc), 0);
    }
}

TEST_F(SkivorDevelopmentTest, TheYearsChangesKeepSkillsWithinTheirRangeAndSpendThePoints)
{
    struct Case {
        int32_t rating;
        int32_t points;
        int32_t result;
    };
    // The league's classes: the most points reach class 0, which adds 1 at the top tier and 2 at the lowest; none
    // fall below every class, which takes 1 away there. A middling 63 points changes nothing, but the top tier needs
    // more to hold its ground.
    constexpr Case kCases[] = {{97, 127, 98}, {99, 127, 99}, {50, 127, 52}, {0, 0, 0},
                               {50, 0, 49},   {70, 63, 70},  {95, 54, 94},  {84, 0, 82}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rating * 1000 + c.points);
        SetAll(kSkivorSkillFields, c.rating);
        SetAll(kSkivorPointFields, c.points);
        ASSERT_EQ(DevSkivorYearEnd(team), DbResult::Ok);
        EXPECT_EQ(Field("CRQB"_cc), c.result);
        EXPECT_EQ(Field("CMOT"_cc), c.result);
        EXPECT_EQ(Field("CQBS"_cc), 0);
    }
}

/// The sum of every skill of each skivor on a league team whose post develops.
std::map<SkivorId, int64_t> LeagueStaffSkills()
{
    std::map<SkivorId, int64_t> skills;
    DbScan rows("select * from SKVR where TGID <= ? and COPS <= ?"_q, kLastLeagueTeam,
                static_cast<int32_t>(StaffPost::DefensiveBacks));
    while (rows.Next()) {
        int64_t sum = 0;
        for (const FourCc field : kSkivorSkillFields)
            sum += rows.Int(field);
        skills[rows.Int("CCID"_cc)] = sum;
    }
    EXPECT_EQ(AllowNoRow(rows.Result()), DbResult::Ok);
    return skills;
}

double MeanSkill(const std::map<SkivorId, int64_t>& skills)
{
    int64_t sum = 0;
    for (const auto& [skivor, skill] : skills)
        sum += skill;
    return static_cast<double>(sum) / static_cast<double>(skills.size() * kSkivorSkillCount);
}

// Every game moves the staffs of both teams at once, so a season of them must leave the league's staff as good as
// it found it on the whole: the winners' skivors rise about as much as the losers' fall, and most games move nobody.
TEST_F(SkivorDevelopmentTest, ASeasonOfGamesKeepsTheLeaguesStaffAsGoodOnTheWhole)
{
    constexpr std::array<int32_t, 20> kScores{0,  3,  6,  7,  10, 13, 14, 17, 17, 20,
                                              21, 23, 24, 24, 27, 28, 31, 34, 38, 45};
    constexpr int32_t kRounds = 16;
    // A season may move the league's mean skill this far; every game costing the staffs a point would move it 16.
    constexpr double kMostDrift = 1.0;
    std::mt19937 draws(20261229);  // the raw draws of a fixed seed are the same everywhere
    ASSERT_EQ(DbDelete(DbTableList("SCHD"_cc), {}), DbResult::Ok);
    std::vector<TeamId> order(LeagueTeams().begin(), LeagueTeams().end());
    ASSERT_EQ(order.size() % 2, 0u);
    const std::map<SkivorId, int64_t> before = LeagueStaffSkills();
    ASSERT_FALSE(before.empty());

    for (int32_t round = 0; round < kRounds; ++round) {
        for (size_t game = 0; game < order.size() / 2; ++game) {
            const int32_t home = kScores[draws() % kScores.size()];
            const int32_t away = kScores[draws() % kScores.size()];
            const GameStatus status = home > away   ? GameStatus::HomeWon
                                      : home < away ? GameStatus::AwayWon
                                                    : GameStatus::Tied;
            ASSERT_EQ(DbInsertRow("SCHD"_cc, {{"SEWN"_cc, round},
                                              {"SGNM"_cc, static_cast<int32_t>(game)},
                                              {"GSTA"_cc, static_cast<int32_t>(status)},
                                              {"GHTG"_cc, order[game]},
                                              {"GATG"_cc, order[order.size() - 1 - game]},
                                              {"GHSC"_cc, home},
                                              {"GASC"_cc, away}}),
                      DbResult::Ok);
            ASSERT_EQ(MatchSkivorProgress(round, static_cast<int32_t>(game)), DbResult::Ok);
        }
        // Every team meets another each round: the first stays, the others turn around him.
        std::rotate(order.begin() + 1, order.end() - 1, order.end());
    }

    const std::map<SkivorId, int64_t> after = LeagueStaffSkills();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NEAR(MeanSkill(after), MeanSkill(before), kMostDrift);
    int32_t rose = 0;
    int32_t fell = 0;
    for (const auto& [skivor, skill] : after) {
        rose += skill > before.at(skivor) ? 1 : 0;
        fell += skill < before.at(skivor) ? 1 : 0;
    }
    const auto tenth = static_cast<int32_t>(after.size() / 10);
    EXPECT_GT(rose, tenth) << fell;
    EXPECT_GT(fell, tenth) << rose;
}

}  // namespace
