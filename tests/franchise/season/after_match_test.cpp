// What the season does as a match played on the field is left: its next work marked, or its task checked.
#include "franchise/season/manager/after_match.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

// Each test starts with the season manager running on a freshly laid calendar. Both tests end with
// it stopped, so the teardown ignores the result of its own Shutdown.
class AfterMatch : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
    }
    void TearDown() override
    {
        // A test sets this object's progress by hand, so it is reset here to keep an old count out
        // of later tests.
        TaskObjectOf(TaskType::ReviewRoster).Reset();
        (void)Season().Shutdown();
        FranchiseTest::TearDown();
    }
};

TEST_F(AfterMatch, AMatchPlayedOutMarksTheWorkThatComesFirstAndLeavesTheManagerStopped)
{
    struct Case {
        FieldMatchKind kind;
        RunState next;
    };
    // The second pass calls Shutdown on a manager that the first pass left stopped, so Shutdown
    // must answer Ok there too.
    for (const Case c : {Case{FieldMatchKind::ScheduledGame, RunState::PostGameStep},
                         Case{FieldMatchKind::PracticeMatch, RunState::PracticeResult}}) {
        // The office is left for the field, and the manager with it.
        ASSERT_EQ(Season().Shutdown(), DbResult::Ok);
        EXPECT_EQ(SeasonPostGameStep(c.kind), DbResult::Ok);
        EXPECT_FALSE(Season().IsActive());
        EXPECT_EQ(Season().GetRunState(), c.next);
    }
}

TEST_F(AfterMatch, AMatchLeftEarlyFinishesTheTaskOnlyWhenItsCheckFindsItComplete)
{
    ASSERT_EQ(Season().ReplaceCurrentTask(TaskType::ReviewRoster), DbResult::Ok);
    OfficeTask& game = TaskObjectOf(TaskType::ReviewRoster);
    ASSERT_EQ(game.Begin(Season().GetCurrentTaskRow()), DbResult::Ok);
    ASSERT_TRUE(game.IsCounted()) << "the check needs a task that counts its steps";
    game.SetProgress(game.Goal() - 1);
    // The stop must leave the task running, or the check below could not show that a task short of
    // its goal goes on.
    ASSERT_EQ(Season().Shutdown(), DbResult::Ok);
    EXPECT_EQ(SeasonMatchLeftStep(), DbResult::Ok);
    EXPECT_TRUE(game.IsRunning()) << "a task short of its goal goes on";

    // Only the count changes between the two calls, so the different outcome rests on the goal
    // alone.
    game.SetProgress(game.Goal());
    EXPECT_EQ(SeasonMatchLeftStep(), DbResult::Ok);
    EXPECT_FALSE(Season().IsActive());
    EXPECT_FALSE(game.IsRunning()) << "a task that reached its goal is finished with the manager's stop";
}

}  // namespace
