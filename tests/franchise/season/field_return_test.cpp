// What the season does when the office's frame screen closes after a drill or a game on the field.
#include "franchise/season/hooks.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Puts a recorder in place of the bound shell, makes a task current, begins its task object and
// calls OfficeResumeAfterScreen. What the season asks of the shell is then read from the recorder.
// A drill under way stays active and asks nothing, while a game sets the return state and leaves
// the match.
class ReturnRecorder final : public ShellHooks {
public:
    void SetOffFieldReturnState(int32_t state) override { states.push_back(state); }
    void LeaveMatch() override { ++leaves; }
    std::vector<int32_t> states;
    int leaves = 0;
};

class FieldReturn : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        saved_ = BoundHooks().shell;
        BoundHooks().shell = &shell;
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
    }
    void TearDown() override
    {
        // A failed ASSERT returns early from the test body, so the drill is reset here too.
        TaskObjectOf(TaskType::LinemenContact).Reset();
        (void)Season().Shutdown();
        // The recorder is a member of the fixture, so the hook must stop pointing at it before the
        // fixture is destroyed.
        BoundHooks().shell = saved_;
        FranchiseTest::TearDown();
    }

    ReturnRecorder shell;

private:
    ShellHooks* saved_ = nullptr;
};

TEST_F(FieldReturn, ADrillGoesOnAGameLeavesTheFieldAndATaskNotUnderWayIsLeftAlone)
{
    ASSERT_EQ(Season().ReplaceCurrentTask(TaskType::LinemenContact), DbResult::Ok);
    OfficeTask& drill = TaskObjectOf(TaskType::LinemenContact);
    ASSERT_EQ(drill.Begin(Season().GetCurrentTaskRow()), DbResult::Ok);
    ASSERT_EQ(Season().OfficeResumeAfterScreen(), DbResult::Ok);
    EXPECT_TRUE(shell.states.empty()) << "the drill starts again on the field";
    EXPECT_EQ(shell.leaves, 0);
    EXPECT_TRUE(drill.IsActive());

    drill.Reset();
    ASSERT_EQ(Season().OfficeResumeAfterScreen(), DbResult::Ok);
    EXPECT_EQ(shell.leaves, 0);

    ASSERT_EQ(Season().ReplaceCurrentTask(TaskType::GameDay), DbResult::Ok);
    OfficeTask& game = TaskObjectOf(TaskType::GameDay);
    ASSERT_EQ(game.Begin(Season().GetCurrentTaskRow()), DbResult::Ok);
    ASSERT_EQ(Season().OfficeResumeAfterScreen(), DbResult::Ok);
    // The recorder is not cleared between the steps, so a single state and a single leave also
    // show that the two earlier calls added none.
    EXPECT_EQ(shell.states, std::vector<int32_t>{1});
    EXPECT_EQ(shell.leaves, 1);
    game.Reset();
}

}  // namespace
