// The play-off goals on the starter franchise: each looks at the user's team's game of the week type it names, and at
// no other game of that team.
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/weeks.h"

#include "support/franchise/franchise_fixture.h"

#include <string>
#include <string_view>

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

TEST_F(PlayoffGoalsTest, APlayoffClassGroupsTheTeamsStatus)
{
    const std::pair<int32_t, PlayoffClass> cases[] = {
        {0, PlayoffClass::NoBerth},        {1, PlayoffClass::NoBerth},        {2, PlayoffClass::WildCard},
        {3, PlayoffClass::DivisionWinner}, {4, PlayoffClass::DivisionWinner}, {15, PlayoffClass::DivisionWinner},
    };
    for (const auto& [status, expected] : cases) {
        ASSERT_EQ(DbExec("update TEAM set TMPS = ? where TGID = ?"_q, status, team_), DbResult::Ok);
        EXPECT_EQ(TeamPlayoffClass(team_), expected) << "status " << status;
    }
}

TEST_F(PlayoffGoalsTest, TheChampionshipGoalReadsTheChampionshipGame)
{
    const TeamId other = kFirstTeam + 1;
    // A regular-season game that the team lost away comes first in the schedule, and must not be taken for the final.
    AddGame(WeekType::Regular, other, team_, 30, 3);
    AddGame(WeekType::Championship, team_, other, 24, 17);
    AddOpenGoal(kChampionshipGoal);
    ReachWeek(WeekType::AllStar);
    ASSERT_EQ(GoalsPassPlayoffs(), DbResult::Ok);
    EXPECT_EQ(GoalStatus(0), YearlyGoalStatus::OnCourse);
}

TEST_F(PlayoffGoalsTest, TheConferenceGoalReadsTheDivisionalGame)
{
    const TeamId other = kFirstTeam + 1;
    AddGame(WeekType::Regular, other, team_, 30, 3);
    AddGame(WeekType::Divisional, other, team_, 10, 13);
    AddOpenGoal(kConferenceGoal);
    ReachWeek(WeekType::Conference);
    ASSERT_EQ(GoalsPassPlayoffs(), DbResult::Ok);
    EXPECT_EQ(GoalStatus(0), YearlyGoalStatus::OnCourse);
}

// Settling a goal at the year's end: its own stakes, and for the goals of results a share by how the staff's pay stands
// to the owner's budget, in which a missed goal always costs and a made one never does less than a missed one.
class GoalSettleTest : public PlayoffGoalsTest {
protected:
    enum class Pay { Under, Within, Over };

    void PayStaff(Pay pay)
    {
        const StaffBudget budget = FranOwnerSalaryBudget(team_);
        ASSERT_GT(budget.plain, 0);
        ASSERT_GT(budget.raised, budget.plain);
        const int32_t payroll = pay == Pay::Under    ? budget.plain - 1
                                : pay == Pay::Within ? budget.plain
                                                     : budget.raised + 1;
        ASSERT_EQ(DbExec("update TEAM set TCSA = ? where TGID = ?"_q, payroll, team_), DbResult::Ok);
    }

    void AddGoal(int32_t kind, int32_t target, int32_t credit, int32_t loss, YearlyGoalStatus status)
    {
        ASSERT_EQ(DbExec("insert into YRPG set YGGN = ?, YGCT = ?, YGCV = ?, YGSC = ?, YGFL = ?, YGST = ?"_q,
                         GoalsCount(), kind, target, credit, loss, status),
                  DbResult::Ok);
    }

    void SetTrust(int32_t trust) { ASSERT_EQ(FranSetOwnerTrust(FranOwnerOfTeam(team_), trust), DbResult::Ok); }
    [[nodiscard]] int32_t Trust() const { return FranOwnerTrust(FranOwnerOfTeam(team_)); }
};

constexpr int32_t kWinsGoal = 0;
constexpr int32_t kCapRoomGoal = 21;

TEST_F(GoalSettleTest, AGoalMovesTheTrustByItsStakesAndTheStaffsPay)
{
    struct Case {
        std::string_view what;
        int32_t kind;
        YearlyGoalStatus status;
        Pay pay;
        int32_t wins;
        int32_t change;
        YearlyGoalStatus after;
    };
    // Every goal below stakes 5 when made and 6 when missed; its target is 9 wins.
    const Case kCases[] = {
        {"made", kWinsGoal, YearlyGoalStatus::OnCourse, Pay::Under, 9, 5 + 5, YearlyGoalStatus::Achieved},
        {"made with room", kWinsGoal, YearlyGoalStatus::OnCourse, Pay::Under, 11, 5 + 8, YearlyGoalStatus::Achieved},
        {"made over budget", kWinsGoal, YearlyGoalStatus::OnCourse, Pay::Over, 9, 5 - 2, YearlyGoalStatus::Achieved},
        {"missed", kWinsGoal, YearlyGoalStatus::Failing, Pay::Under, 4, -6 - 2, YearlyGoalStatus::Missed},
        {"missed within budget", kWinsGoal, YearlyGoalStatus::Failing, Pay::Within, 4, -6 - 4,
         YearlyGoalStatus::Missed},
        {"missed over budget", kWinsGoal, YearlyGoalStatus::Failing, Pay::Over, 4, -6 - 6, YearlyGoalStatus::Missed},
        {"still open", kWinsGoal, YearlyGoalStatus::Open, Pay::Within, 4, -4, YearlyGoalStatus::Open},
        {"cap room made", kCapRoomGoal, YearlyGoalStatus::OnCourse, Pay::Under, 4, 5, YearlyGoalStatus::Achieved},
        {"cap room missed", kCapRoomGoal, YearlyGoalStatus::Failing, Pay::Under, 4, -6, YearlyGoalStatus::Missed},
    };
    constexpr int32_t kTrust = 50;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.what));
        ASSERT_EQ(GoalsClear(), DbResult::Ok);
        AddGoal(c.kind, 9, 5, 6, c.status);
        PayStaff(c.pay);
        ASSERT_EQ(DbExec("update TEAM set TSWI = ? where TGID = ?"_q, c.wins, team_), DbResult::Ok);
        SetTrust(kTrust);
        ASSERT_EQ(GoalSettle(0), DbResult::Ok);
        EXPECT_EQ(Trust(), kTrust + c.change);
        EXPECT_EQ(GoalStatus(0), c.after);
    }
}

// The wins pass judges against the season's length: a season that can't be read is reported, and the goal is left as
// it was rather than judged on no games at all.
TEST_F(GoalSettleTest, TheWinsPassReportsASeasonThatCantBeRead)
{
    ASSERT_EQ(DbExec("update TEAM set TSWI = 9, TSLO = 0, TSTI = 0 where TGID = ?"_q, team_), DbResult::Ok);
    AddGoal(kWinsGoal, 9, 5, 6, YearlyGoalStatus::Open);
    AddGoal(kWinsGoal, 12, 5, 6, YearlyGoalStatus::Open);
    ASSERT_EQ(GoalsPassWins(), DbResult::Ok);
    EXPECT_EQ(GoalStatus(0), YearlyGoalStatus::OnCourse);
    EXPECT_EQ(GoalStatus(1), YearlyGoalStatus::Open);

    ASSERT_EQ(DbExec("update YRPG set YGST = ?"_q, YearlyGoalStatus::Open), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from SEAI"_q), DbResult::Ok);
    EXPECT_NE(GoalsPassWins(), DbResult::Ok);
    EXPECT_EQ(GoalStatus(0), YearlyGoalStatus::Open);
    EXPECT_EQ(GoalStatus(1), YearlyGoalStatus::Open);
}

// A losing year with four of five goals missed, at a modest staff payroll: the owner trusts less than before, however
// small the stakes of the goals that were missed.
TEST_F(GoalSettleTest, AYearOfMissedGoalsLeavesTheOwnerTrustingLess)
{
    PayStaff(Pay::Under);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 4, TMPS = 0 where TGID = ?"_q, team_), DbResult::Ok);
    constexpr int32_t kPlayoffsGoal = 1;
    constexpr int32_t kDivisionGoal = 17;
    AddGoal(kWinsGoal, 9, 5, 6, YearlyGoalStatus::Failing);
    AddGoal(kPlayoffsGoal, 0, 6, 8, YearlyGoalStatus::Failing);
    AddGoal(kDivisionGoal, 0, 8, 6, YearlyGoalStatus::Failing);
    AddGoal(kWinsGoal, 3, 1, 1, YearlyGoalStatus::OnCourse);
    AddGoal(kWinsGoal, 6, 4, 4, YearlyGoalStatus::Failing);
    constexpr int32_t kTrust = 52;
    SetTrust(kTrust);
    int32_t last = kTrust;
    for (int32_t n = 0; n < GoalsCount(); ++n) {
        const bool made = GoalStatus(n) == YearlyGoalStatus::OnCourse;
        ASSERT_EQ(GoalSettle(n), DbResult::Ok);
        if (made)
            EXPECT_GT(Trust(), last) << n;
        else
            EXPECT_LT(Trust(), last) << "a missed goal never raises the trust; goal " << n;
        last = Trust();
    }
    EXPECT_LT(Trust(), kTrust - 20);
}

}  // namespace
}  // namespace franchise

namespace franchise {
namespace {

class StoredGoalsTest : public test::FranchiseTest {};

TEST_F(StoredGoalsTest, TheCatalogueGoalsComeWithTheStakesOfTheTeamsOwner)
{
    const OnDemandTable catalogue("YRGL"_cc);
    ASSERT_EQ(catalogue.Result(), DbResult::Ok);
    // The starter content has no catalogue yet: three goals of its form, with each owner kind's stakes apart.
    std::vector<int32_t> ids;
    for (int32_t id = 10; id < 13; ++id) {
        ASSERT_EQ(DbExec("insert into YRGL set YGID = ?, YGGT = ?, YGCT = ?, YGCV = ?, YHOS = ?, YHOF = ?, YMIS = ?, "
                         "YMIF = ?, YHFS = ?, YHFF = ?, YVFS = ?, YVFF = ?"_q,
                         id, id, id + 1, -id, 1, 2, 3, 4, 5, 6, 7, 8),
                  DbResult::Ok);
        ids.push_back(id);
    }
    std::ranges::reverse(ids);  // stored in the order given, not the catalogue's

    const int32_t ownerKind = FranOwnerOwnm(FranOwnerOfTeam(kFirstTeam));
    ASSERT_GE(ownerKind, 0);
    ASSERT_LE(ownerKind, 3);
    const std::array<std::pair<FourCc, FourCc>, 4> stakes{
        {{"YHOS"_cc, "YHOF"_cc}, {"YMIS"_cc, "YMIF"_cc}, {"YHFS"_cc, "YHFF"_cc}, {"YVFS"_cc, "YVFF"_cc}}};
    ASSERT_EQ(GoalsStore(kFirstTeam, ids), DbResult::Ok);
    ASSERT_EQ(GoalsCount(), 3);
    for (int32_t number = 0; number < 3; ++number) {
        const int32_t goal = ids[static_cast<size_t>(number)];
        int32_t counted = 0;
        int32_t target = 0;
        int32_t credit = 0;
        int32_t loss = 0;
        ASSERT_EQ(DbExec("select YGCT into ?, YGCV into ?, ? into ?, ? into ? from YRGL where YGID = ?"_q, &counted,
                         &target, stakes[static_cast<size_t>(ownerKind)].first, &credit,
                         stakes[static_cast<size_t>(ownerKind)].second, &loss, goal),
                  DbResult::Ok);
        int32_t storedCounted = -1;
        int32_t storedTarget = -1;
        int32_t storedCredit = -1;
        int32_t storedLoss = -1;
        ASSERT_EQ(DbExec("select YGCT into ?, YGCV into ?, YGSC into ?, YGFL into ? from YRPG where YGGN = ?"_q,
                         &storedCounted, &storedTarget, &storedCredit, &storedLoss, number),
                  DbResult::Ok);
        EXPECT_EQ(storedCounted, counted) << number;
        EXPECT_EQ(storedTarget, target) << number;
        EXPECT_EQ(storedCredit, credit) << number;
        EXPECT_EQ(storedLoss, loss) << number;
        EXPECT_EQ(GoalStatus(number), YearlyGoalStatus::New);
    }

    // Storing again replaces the list; more than five are cut to five.
    std::vector<int32_t> many(7, ids.front());
    ASSERT_EQ(GoalsStore(kFirstTeam, many), DbResult::Ok);
    EXPECT_EQ(GoalsCount(), static_cast<int32_t>(kMaxYearlyGoals));
}

}  // namespace
}  // namespace franchise
