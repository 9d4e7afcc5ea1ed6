// The game preparation data: this week's goals as the screen lists them, done-or-not for a deal and a progress for
// the rest, read once and kept until freed.
#include "office/tasks/game_prep.h"

#include "franchise/records/goals/weekly_goals.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

namespace office {
namespace {

using franchise::GoalKind;
using franchise::WeeklyGoalList;
using tdb::DbResult;
using namespace tdb::literals;

// Both tests save goals through the franchise's own functions, build the screen's data from them
// and read it back through the GamePrep calls. That data lives outside the fixture, so it outlasts
// a test unless it is freed. Goals have to be saved before the data is created, because they are
// taken at creation and a later change to the table shows only after a free and a new create.
constexpr uint32_t kCurrent = static_cast<uint32_t>(franchise::GoalSide::Current);
constexpr uint32_t kHeadTrainerPost = 3;

class GamePrep : public test::FranchiseTest {
protected:
    void TearDown() override
    {
        // Data left behind would make the next test's create keep these goals instead of reading
        // its own.
        GamePrepDataFree();
        test::FranchiseTest::TearDown();
    }
    // Last week's hiring goal, then this week's: a met hiring goal and a running-plays goal at 40.
    static void SaveGoals()
    {
        WeeklyGoalList list;
        franchise::WeeklyGoalsClear(list);
        ASSERT_TRUE(franchise::WeeklyGoalsAddStaff(list, kHeadTrainerPost));
        // The roll-over takes the first hiring goal off the current side, so the one added next
        // lands in current slot 0 and the running-plays goal in slot 1.
        franchise::WeeklyGoalsRollOver(list);
        ASSERT_TRUE(franchise::WeeklyGoalsAddStaff(list, kHeadTrainerPost));
        ASSERT_TRUE(franchise::WeeklyGoalsAddPlain(list, GoalKind::RunPlays));
        list.slots[kCurrent][0].progress = franchise::kGoalComplete;
        list.slots[kCurrent][0].achieved = 1;
        list.slots[kCurrent][1].progress = 40;
        ASSERT_EQ(franchise::WeeklyGoalsSave(list), DbResult::Ok);
    }
};

TEST_F(GamePrep, ListsThisWeeksGoalsAsDealsAndProgress)
{
    SaveGoals();
    EXPECT_FALSE(GamePrepDataExists());
    EXPECT_EQ(GamePrepGoalCount(), 0);
    ASSERT_EQ(GamePrepDataCreate(), DbResult::Ok);
    ASSERT_TRUE(GamePrepDataExists());
    ASSERT_EQ(GamePrepGoalCount(), 2) << "last week's goal is not this week's";

    const std::optional<GamePrepGoal> hire = GamePrepGoalAt(0);
    ASSERT_TRUE(hire.has_value());
    EXPECT_FALSE(hire->valued);
    EXPECT_TRUE(hire->done);
    EXPECT_FALSE(hire->text.empty());
    WeeklyGoalList read;
    // The expected text comes from a freshly loaded list, so the goal's wording can change without
    // breaking this test.
    ASSERT_EQ(franchise::WeeklyGoalsLoad(read), DbResult::Ok);
    EXPECT_EQ(hire->text, franchise::WeeklyGoalText(read, 0, kCurrent));

    const std::optional<GamePrepGoal> plays = GamePrepGoalAt(1);
    ASSERT_TRUE(plays.has_value());
    EXPECT_TRUE(plays->valued);
    EXPECT_FALSE(plays->done);
    EXPECT_EQ(plays->value, 40);

    EXPECT_FALSE(GamePrepGoalAt(2).has_value());
    EXPECT_FALSE(GamePrepGoalAt(-1).has_value());
    EXPECT_EQ(GamePrepPeriodName(), franchise::WeeklyGoalCategoryTitle());
}

TEST_F(GamePrep, IsReadOnceAndGoneWhenFreed)
{
    SaveGoals();
    ASSERT_EQ(GamePrepDataCreate(), DbResult::Ok);
    // Emptying the table tells a kept copy from a second read: reading again would give 0 goals,
    // not 2.
    ASSERT_EQ(tdb::DbExec("delete from WKGL"_q), DbResult::Ok);
    ASSERT_EQ(GamePrepDataCreate(), DbResult::Ok);
    EXPECT_EQ(GamePrepGoalCount(), 2) << "a second screen widget keeps the goals that the first one read";

    GamePrepDataFree();
    EXPECT_FALSE(GamePrepDataExists());
    EXPECT_EQ(GamePrepGoalCount(), 0);
    EXPECT_FALSE(GamePrepGoalAt(0).has_value());
    GamePrepDataFree();  // freeing what is gone does nothing

    // The table is still empty here, and creating from no goals succeeds with a count of 0.
    ASSERT_EQ(GamePrepDataCreate(), DbResult::Ok);
    EXPECT_EQ(GamePrepGoalCount(), 0) << "made again, it reads the goals as they now stand";
}

}  // namespace
}  // namespace office
