// How skivors develop: a game's result and the year's age and rankings earn their skills points, and at the year's
// end the points pick a class, and the class a change of each skill within 0..99.
#include "franchise/data/rows/skivor_row.h"
#include "franchise/personnel/development/skivor_development.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/staff/skivors/staff_model.h"
#include "support/franchise/franchise_fixture.h"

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

TEST_F(SkivorDevelopmentTest, AWinEarnsTheStaffPointsAndADefeatNone)
{
    for (const auto& [own, other, added] : {std::tuple{24, 10, 9}, std::tuple{10, 24, 0}}) {
        SCOPED_TRACE(own);
        SetAll(kSkivorPointFields, 0);
        DevTeamGameRecord game;
        game.sides[0] = {team, own, 80, 80, {}};
        game.sides[1] = {LeagueTeams()[1], other, 80, 80, {}};
        ASSERT_EQ(DevSkivorGamePoints(game, MatchSide::Home), DbResult::Ok);
        // A win is worth -85 of a sum of -100 to 100, which adds (15 x 127) / 200 points.
        for (const FourCc field : kSkivorPointFields)
            EXPECT_EQ(Field(field), added) << ToString(field);
    }
}

TEST_F(SkivorDevelopmentTest, TheYearsPointsFollowAgeAndTheUnrankedTeamsRankings)
{
    SetAll(kSkivorPointFields, 0);
    ASSERT_EQ(DbExec("update SKVR set CAGE = 45 where CCID = ?"_q, skivor), DbResult::Ok);
    ASSERT_EQ(DevSkivorYearEndRules(team), DbResult::Ok);
    // An offensive assistant takes the four offensive rankings, each worth 25 to an unranked team, and his age -60.
    constexpr int32_t kSum = 4 * 25 - 60;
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
    // The league's classes: the most points reach class 0, which adds 1 at the top tier and 3 at the lowest; none
    // fall below every class, which takes 1 away.
    constexpr Case kCases[] = {{97, 127, 98}, {99, 127, 99}, {50, 127, 53}, {0, 0, 0}, {50, 0, 49}};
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

}  // namespace
