// Choosing the yearly goals on the starter franchise, with a small catalogue of known rows: the items decide which
// goals suit the team, an owner's kind how many he sets, and no two goals but those of type 9 share a type.
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/goals/yearly_goals.h"

#include "support/franchise/franchise_fixture.h"

#include <optional>
#include <set>

namespace franchise {
namespace {

// Fills an emptied goal catalogue with a few rows, makes team 1 the user's and gives it 3 wins,
// then tests single conditions and whole choices against these known values. Entering a goal state
// reads the team's measures, and conditions and choices are then judged by them. Wins, league
// structure and goals are therefore set before the state is entered.
constexpr TeamId kTeam = 1;
constexpr int32_t kAlways = 66;
constexpr int32_t kWinsAtMost = 1;
constexpr int32_t kWinsAbove = 47;

class GoalChoiceTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the test seeds its own
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // Must exist before a choice is made; the fixed seed makes the draws the same on each run.
        streams.emplace(41);
        ASSERT_TRUE(streams->Ready());
        SkivorId skivor = 0;
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, kTeam), DbResult::Ok);
        // Marks the team's skivor as the user's, which makes team 1 the team that
        // GoalState::UserTeam measures.
        ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), DbResult::Ok);
        FranUserSkivorReset();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("update TEAM set TSWI = 3 where TGID = ?"_q, kTeam), DbResult::Ok);
        // The catalogue is not there until it is loaded, and it is then emptied so that a choice
        // can contain only the goals a test adds.
        ASSERT_EQ(DbLoadTable("YRGL"_cc), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from YRGL"_q), DbResult::Ok);
    }
    void TearDown() override
    {
        EXPECT_EQ(GoalStateLeave(), DbResult::Ok);
        LeagueStructureFree();
        streams.reset();
        test::FranchiseTest::TearDown();
    }

    /// The owner's choice draws from the game's second stream.
    std::optional<test::GameRandomStreams> streams;

    void AddGoal(int32_t id, int32_t type, int32_t item, int32_t value)
    {
        // The second and third items are conditions that always hold, so the first alone decides
        // whether the goal suits.
        ASSERT_EQ(DbExec("insert into YRGL set YGID = ?, YGGT = ?, YTI1 = ?, YTV1 = ?, YTI2 = ?, YTI3 = ?, YGHO = 10, "
                         "YGMI = 20, YGHF = 30, YGVH = 40"_q,
                         id, type, item, value, kAlways, kAlways),
                  DbResult::Ok);
    }

    int32_t Index() const { return LeagueTeamIndexOf(kTeam).value_or(-1); }
};

TEST_F(GoalChoiceTest, ItemsTestTheTeamsMeasures)
{
    ASSERT_EQ(GoalStateEnter(GoalState::UserTeam), DbResult::Ok);
    EXPECT_NE(GoalStateEnter(GoalState::UserTeam), DbResult::Ok) << "a state is not entered twice";
    const int32_t team = Index();
    ASSERT_GE(team, 0);
    // The cap room is read from the league, and the cases are built around it. Both bounds are
    // strict: item 68 holds for room - 1 and item 69 for room + 1, but neither for room itself.
    int32_t room = 0;
    ASSERT_EQ(TeamCapRoomPercent(kTeam, room), DbResult::Ok);
    struct Case {
        int32_t item;
        int32_t value;
        bool met;
    };
    const Case cases[] = {
        {kAlways, 0, true},      {72, 0, false},        {-1, 0, false},         {kWinsAtMost, 3, true},
        {kWinsAtMost, 2, false}, {kWinsAbove, 2, true}, {kWinsAbove, 3, false}, {68, room - 1, true},
        {68, room, false},       {69, room + 1, true},  {69, room, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoalConditionMet(team, c.item, c.value), c.met) << c.item << " " << c.value;
    EXPECT_FALSE(GoalConditionMet(team + 1, kAlways, 0)) << "only the user's team is measured in this state";
}

TEST_F(GoalChoiceTest, ACapRoomThatCantBeReadIsReportedAndMeasuresNobody)
{
    ASSERT_EQ(DbExec("delete from SLRI"_q), DbResult::Ok);
    EXPECT_EQ(GoalStateEnter(GoalState::UserTeam), DbResult::NoRow);
    EXPECT_FALSE(GoalConditionMet(Index(), kAlways, 0)) << "no goal suits a team whose measures were not all read";
}

TEST_F(GoalChoiceTest, SuitableGoalsOfDistinctTypesByTheOwnersKind)
{
    AddGoal(1, 3, kAlways, 0);
    AddGoal(2, 3, kAlways, 0);  // the same type: only one of the two
    AddGoal(3, 9, kAlways, 0);
    AddGoal(4, 9, kAlways, 0);
    AddGoal(5, 9, kAlways, 0);
    AddGoal(6, 5, kWinsAbove, 3);  // the team has 3 wins, not more: never suits
    AddGoal(7, 6, kWinsAtMost, 3);
    ASSERT_EQ(GoalStateEnter(GoalState::UserTeam), DbResult::Ok);
    const int32_t ownerKind = FranOwnerOwnm(FranOwnerOfTeam(kTeam));
    // The kind is used as an index into the four count ranges below, so it must lie between 0 and
    // 3.
    ASSERT_GE(ownerKind, 0);
    ASSERT_LE(ownerKind, 3);
    // Smallest and largest number of goals by owner's kind. Five is the most this catalogue
    // allows: one of goals 1 and 2, the three of type 9, and goal 7. An owner of kind 0 must
    // therefore get all five.
    const std::array<std::pair<size_t, size_t>, 4> counts{{{5, 5}, {4, 5}, {3, 4}, {3, 4}}};
    // The choice is random, so it is repeated with the stream running on, to test the rules on
    // different draws.
    for (int round = 0; round < 20; ++round) {
        std::vector<int32_t> chosen;
        ASSERT_EQ(GoalsChoose(kTeam, chosen), DbResult::Ok);
        EXPECT_GE(chosen.size(), counts[static_cast<size_t>(ownerKind)].first);
        EXPECT_LE(chosen.size(), counts[static_cast<size_t>(ownerKind)].second);
        const std::set<int32_t> ids(chosen.begin(), chosen.end());
        EXPECT_EQ(ids.size(), chosen.size());
        EXPECT_FALSE(ids.contains(6));
        EXPECT_FALSE(ids.contains(1) && ids.contains(2));
        // Guards the call to front() below, which is undefined on an empty vector.
        ASSERT_FALSE(chosen.empty());
        EXPECT_TRUE(chosen.front() == 1 || chosen.front() == 2) << "the lowest type comes first";
    }
}

}  // namespace
}  // namespace franchise
