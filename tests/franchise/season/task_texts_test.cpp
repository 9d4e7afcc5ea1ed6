// What the office tells of a task: the bar's count of its work, never more steps than its goal has, and the help
// of a task whose work no screen of its own names.
#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/task_texts.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "support/franchise/franchise_fixture.h"

#include <string>
#include <tuple>
#include <vector>

namespace franchise {
namespace {

class TaskTexts : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
        ASSERT_EQ(Season().ReplaceCurrentTask(TaskType::ManageStaff), DbResult::Ok);
    }
    void TearDown() override
    {
        CurrentTaskObject().Reset();
        EXPECT_EQ(Season().Shutdown(), DbResult::Ok);
        Season().Reset();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(TaskTexts, ACountedTasksProgressStopsAtItsGoal)
{
    OfficeTask& task = CurrentTaskObject();
    task.SetGoalFromWeights();
    const int32_t goal = task.Goal();
    ASSERT_GT(goal, 0);
    const std::string of = " " + LookupUiText("19HD").substr(0, 2) + " ";
    const std::string total = std::to_string(goal);
    const std::tuple<int32_t, std::string> cases[] = {{0, "0" + of + total},
                                                      {goal - 1, std::to_string(goal - 1) + of + total},
                                                      {goal, total + of + total},
                                                      {goal + 1, total + of + total}};
    for (const auto& [progress, text] : cases) {
        task.SetProgress(progress);
        EXPECT_EQ(ProgressText(), text) << progress << " steps of " << goal;
    }
}

// The staff's task has no screen of its own: as it begins, the office shows its help, which names its work.
TEST_F(TaskTexts, TheStaffsTaskShowsItsHelpAsItBegins)
{
    struct TaskScreens final : ScreenHooks {
        void ShowTaskScreen(TaskType type) override { shown.push_back(type); }
        std::vector<TaskType> shown;
    } screens;
    ScreenHooks* const saved = BoundHooks().screens;
    BoundHooks().screens = &screens;
    EXPECT_EQ(CurrentTaskObject().Begin(Season().GetCurrentTaskRow()), DbResult::Ok);
    BoundHooks().screens = saved;
    EXPECT_EQ(screens.shown, std::vector{TaskType::ManageStaff});
}

}  // namespace
}  // namespace franchise
