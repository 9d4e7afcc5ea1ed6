// What the office tells of a task: the bar's count of its work, never more steps than its goal has, the help of a
// task whose work no screen of its own names, and the run's log line of a meeting that fits its day.
#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/manager/task_texts.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "support/franchise/franchise_fixture.h"
#include "support/franchise/sim_line_bodies.h"

#include <algorithm>
#include <cctype>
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

// The staff meets every Monday of the off-season as well, its summary may fall in a week without a game, and the scouts
// who report on the next opponent in the season scout the draft's prospects in the off-season with the same line:
// what the run writes for each of them in the year's first week, when no game lies ahead, speaks of no game.
TEST_F(TaskTexts, ALineInAWeekWithoutAGameSpeaksOfNoGame)
{
    ASSERT_EQ(SetUiTextTable(UiTextTable::FrontEnd), DbResult::Ok);
    for (const TaskType type : {TaskType::WeeklyStaffMeeting, TaskType::WeeklySummaryMeeting, TaskType::ScoutPlayers}) {
        ASSERT_EQ(Season().ReplaceCurrentTask(type), DbResult::Ok);
        test::SimLineBodies log;
        ScreenHooks* const saved = std::exchange(BoundHooks().screens, &log);
        ResetSimLines();
        EXPECT_EQ(CurrentTaskObject().Simulate(Season().GetCurrentTaskRow()), DbResult::Ok);
        BoundHooks().screens = saved;
        ASSERT_FALSE(log.bodies.empty()) << "task " << static_cast<int32_t>(type) << " writes its line";
        for (std::string line : log.bodies) {
            std::ranges::transform(line, line.begin(), [](unsigned char c) { return std::toupper(c); });
            for (const std::string_view word : {"GAME", "OPPONENT"})
                EXPECT_EQ(line.find(word), std::string::npos) << "task " << static_cast<int32_t>(type) << ": " << line;
            EXPECT_FALSE(line.starts_with("SL")) << "the line has its text: " << line;
        }
    }
    EXPECT_EQ(UnloadUiTextTable(), DbResult::Ok);
}

}  // namespace
}  // namespace franchise
