/*
 * Makes the office display's texts afresh at each call from the season manager's rows and the
 * current task, keeping nothing between calls.
 */
#include "franchise/season/manager/task_texts.h"

#include "franchise/data/text/ui_text.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"

#include <algorithm>

namespace franchise {
namespace {

bool NextIsEndMarker()
{
    // LayCalendar ends the tasks with a NextSeason row at kNoSlot. Both parts are tested, since
    // the type alone doesn't mark the end.
    const TaskRow& next = Season().NextTaskRow();
    return next.type == TaskType::NextSeason && next.slot == kNoSlot;
}

}  // namespace

std::string NextTaskName()
{
    return TaskTypeName(Season().NextTaskRow().type);
}

std::string NextTaskTime()
{
    const SeasonManager& season = Season();
    // Asked first, because the marker's kNoSlot is no time that could be formatted.
    if (NextIsEndMarker())
        return " ";
    if (season.NextTaskRow().type == TaskType::DraftDay)
        return "10:00 AM";
    // Once the next row has been read, the current task's progress no longer moves the clock, so
    // the time shown is the row's own start.
    const float done = season.NextRowRead() ? 0.0f : CurrentTaskObject().ProgressRatio();
    return CalFormatDateTime(season.NextTaskRow().slot, season.GetCurrentTaskRow().length, done, ClockStyle::AmPm).time;
}

std::string NextTaskDate()
{
    return NextIsEndMarker() ? " " : CalFormatSlot(Season().NextTaskRow().slot, ClockStyle::AmPm).date;
}

std::string ProgressText()
{
    // A run in progress comes before the task: its text tells only whether the run is active.
    if (Season().IsSimming())
        return LookupUiText(Season().IsSimActive() ? "01SL" : "HD74");

    const OfficeTask& task = CurrentTaskObject();
    // Work done past the goal counts for nothing more: the bar says the goal is reached, not "4 of 3".
    if (task.Definition().goalMode == GoalMode::Weighted)
        return std::to_string(std::min(task.Progress(), task.Goal())) + " " + LookupUiText("19HD").substr(0, 2) + " " +
               std::to_string(task.Goal());
    return LookupUiText(task.IsCounted() || CurrentTaskType() == TaskType::DraftDay ? "PL07" : "HD76");
}

}  // namespace franchise
