// The play-off goals on the starter franchise: each looks at the user's team's game of the week type it names, and at
// no other game of that team.
#include "franchise/data/people_queries.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/weeks.h"

#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

constexpr TeamId kFirstTeam = 1;

class PlayoffGoalsTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The starter franchise has no user yet: the head of the first team's staff becomes him.
        SkivorId skivor = 0;
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, kFirstTeam), DbResult::Ok);
        ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), DbResult::Ok);
        FranUserSkivorReset();
        ASSERT_TRUE(FranHasUserSkivor());
        team_ = FranUserTeamId();
        ASSERT_EQ(GoalsClear(), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
    }

    void AddGame(WeekType week, TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
    {
        const int32_t status = homeScore > awayScore ? 3 : 2;
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = ?, GSTA = ?, GHTG = ?, GATG = ?, GHSC = ?, GASC = ?"_q,
                         ++week_, week, status, home, away, homeScore, awayScore),
                  DbResult::Ok);
    }

    void AddOpenGoal(int32_t kind)
    {
        ASSERT_EQ(DbExec("insert into YRPG set YGGN = ?, YGCT = ?, YGCV = 0, YGST = ?"_q, GoalsCount(), kind,
                         YearlyGoalStatus::Open),
                  DbResult::Ok);
    }

    void ReachWeek(WeekType week) { ASSERT_EQ(DbExec("update SEAI set SEWT = ?"_q, week), DbResult::Ok); }

    TeamId team_ = kNoTeam;
    int32_t week_ = 0;
};

constexpr int32_t kChampionshipGoal = 18;
constexpr int32_t kConferenceGoal = 20;

TEST_F(PlayoffGoalsTest, TheChampionshipGoalReadsTheChampionshipGame)
{
    const TeamId other = kFirstTeam + 1;
    // A regular-season game that the team lost away comes first in the schedule, and must not be taken for the final.
    AddGame(WeekType::Regular, other, team_, 30, 3);
    AddGame(WeekType::Championship, team_, other, 24, 17);
    AddOpenGoal(kChampionshipGoal);
    ReachWeek(WeekType::AllStar);
    GoalsPassPlayoffs();
    EXPECT_EQ(GoalStatus(0), YearlyGoalStatus::OnCourse);
}

TEST_F(PlayoffGoalsTest, TheConferenceGoalReadsTheDivisionalGame)
{
    const TeamId other = kFirstTeam + 1;
    AddGame(WeekType::Regular, other, team_, 30, 3);
    AddGame(WeekType::Divisional, other, team_, 10, 13);
    AddOpenGoal(kConferenceGoal);
    ReachWeek(WeekType::Conference);
    GoalsPassPlayoffs();
    EXPECT_EQ(GoalStatus(0), YearlyGoalStatus::OnCourse);
}

}  // namespace
}  // namespace franchise
