// How the user's days are spent: for each half-hour from 10:00 to 18:30, a task type.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/task_types.h"

#include <array>
#include <vector>

namespace franchise {

inline constexpr size_t kSlotsPerOfficeDay = 18;

/// A task that lasts several half-hours covers the entries after its first.
using DayTemplate = std::array<TaskType, kSlotsPerOfficeDay>;

[[nodiscard]] constexpr DayTemplate FillDayTemplate(TaskType type)
{
    DayTemplate day{};
    day.fill(type);
    return day;
}

/// Where a day's two half-hours of open time lie: after each of its two tasks, or before each.
enum class OpenTimeLies { After, Before };

/// A day of two tasks of four hours.
[[nodiscard]] constexpr DayTemplate SplitDay(TaskType morning, TaskType afternoon,
                                             OpenTimeLies open = OpenTimeLies::After)
{
    constexpr size_t kHalf = kSlotsPerOfficeDay / 2;
    DayTemplate day{};
    for (size_t i = 0; i < day.size(); ++i) {
        const bool isOpen = i % kHalf == (open == OpenTimeLies::After ? kHalf - 1 : 0);
        day[i] = isOpen ? TaskType::OpenTime : i < kHalf ? morning : afternoon;
    }
    return day;
}

/// The days up to and including a game day. Of more than 18, the first ones are days off.
[[nodiscard]] std::vector<DayTemplate> DayTemplatesForSpan(int32_t days);

/// Writes one day into the task calendar.
DbResult CalWriteDayTemplate(Slot day, const DayTemplate& tasks);

}  // namespace franchise
