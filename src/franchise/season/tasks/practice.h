// A practice session of the calendar, on the field. The drills run on the match engine; when the user cannot go on
// the field, the task is simulated instead.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/task_types.h"

namespace franchise {

/// Starts the drill of the practice task; `entered` tells whether the field could be entered.
DbResult StartPracticeNow(const TaskRow& task, bool& entered);
/// After the drill's result screen: the user comes back to the office.
DbResult PracticeLeaveField();

/// Runs the practice of a drill task without the user, and applies its effect. A drill is played with contact unless
/// the task that follows is a drill without contact, or a day of the combine.
DbResult PracticeSimulate(const TaskRow& task, TaskType next);

}  // namespace franchise
