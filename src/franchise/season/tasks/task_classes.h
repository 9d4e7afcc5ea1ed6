// Makes the object of each class of task. Only the table of definitions needs these.
#pragma once

#include "franchise/season/tasks/office_task.h"

#include <memory>

namespace franchise {

using TaskPtr = std::unique_ptr<OfficeTask>;

// The makers share one signature so that a table row can hold any of them as a plain function
// pointer. The caller owns the returned object. Several task types may name the same maker, so
// what sets their objects apart is the def passed in.
TaskPtr MakeScreenTask(const TaskDef& def);
TaskPtr MakeOffersTask(const TaskDef& def);
TaskPtr MakeClothingTask(const TaskDef& def);
TaskPtr MakeYearReviewTask(const TaskDef& def);
TaskPtr MakeGameOverTask(const TaskDef& def);
TaskPtr MakeStaffMeetingTask(const TaskDef& def);
TaskPtr MakeOwnerTask(const TaskDef& def);
TaskPtr MakeOrientationTask(const TaskDef& def);
TaskPtr MakeScoutPlayersTask(const TaskDef& def);
TaskPtr MakeAgentCallbackTask(const TaskDef& def);
TaskPtr MakeStaffOfficeHoursTask(const TaskDef& def);
TaskPtr MakeInterviewTask(const TaskDef& def);
TaskPtr MakeDraftDayTask(const TaskDef& def);
TaskPtr MakeDrillTask(const TaskDef& def);
TaskPtr MakeCombineTask(const TaskDef& def);
TaskPtr MakeGameDayTask(const TaskDef& def);

}  // namespace franchise
