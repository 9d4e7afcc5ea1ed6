// The screens that introduce an office task as it begins: the office's summary question when one is due, else the
// task's first-time help (its topic is its task type), and at the career's end the farewell that the Hall of Legends
// waits for. Each comes up as a one-button popup that the user closes with OK; a help that was seen once is not shown
// again. The farewell counts as seen as soon as it is up, so that a saved career never shows it twice; what waits for
// it is told once its popup has closed. Main thread only.
#pragma once

#include "franchise/season/task_types.h"

namespace ui {

/// Introduces the task that has just begun: while the office runs, a due summary question comes up instead of the
/// task's own help.
void ShowOfficeTaskScreen(franchise::TaskType type);
/// The office's own help on a first visit first, and when there is none the task's first-time help.
void FirstHelpShowForTask(franchise::TaskType type);
/// The office's help on a first visit: the farewell of a career that has ended, the first time the user reaches it.
/// True when it came up now.
bool OfficeFirstVisitHelp(franchise::TaskType type);

/// Whether the task's screen is through, so that what waits for it may go on: only the career's end has one that is
/// waited for.
[[nodiscard]] bool TaskScreenReady(franchise::TaskType type);
/// Calls `done` once the task's screen is through: at once when it is, else when its popup closes (bringing it up
/// when it has not come up yet). A later call replaces an earlier one that is still waiting.
void TaskScreenOnDone(franchise::TaskType type, void (*done)());
/// Forgets what waits for the farewell, as the menus stop.
void TaskScreensReset();

}  // namespace ui
