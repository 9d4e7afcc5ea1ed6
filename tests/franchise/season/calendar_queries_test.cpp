// The season manager's searches of a laid calendar, checked against a walk of the task rows of its own.
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/task_defs.h"
#include "support/franchise/calendar_rows.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

class CalendarQueries : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheFirstTeam());
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
    }
    void TearDown() override
    {
        EXPECT_EQ(Season().Shutdown(), DbResult::Ok);
        Season().Reset();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(CalendarQueries, AStopGivesTheStoppingTasksSlotAndIdWithTheTypeOfTheFirstTaskMet)
{
    const std::vector<TaskRow> tasks = test::CalendarTasks();
    const auto stops = [](const TaskRow& row) { return TaskDefOf(row.type).stopsSim; };
    // A task that is simulated, followed later by one that needs the user.
    const auto aim = std::ranges::find_if(tasks, [&](const TaskRow& row) { return !stops(row) && row.slot > 0; });
    ASSERT_NE(aim, tasks.end());
    const auto stop = std::find_if(aim, tasks.end(), stops);
    ASSERT_NE(stop, tasks.end());
    ASSERT_NE(stop->type, aim->type) << "the case tells the two types apart";

    const TaskRow found = Season().NextStop(*aim);
    EXPECT_EQ(found.slot, stop->slot);
    EXPECT_EQ(found.id, stop->id);
    EXPECT_EQ(found.type, aim->type);

    const TaskRow atStop = Season().NextStop(*stop);
    EXPECT_EQ(atStop.id, stop->id) << "a task that needs the user is its own stop";
    EXPECT_EQ(atStop.type, stop->type);
}

}  // namespace
}  // namespace franchise
