// What the office shows under its calendar: how many days remain until the next thing that matters (a milestone of
// the season, a task of the kinds that the user waits for, or the user team's next game), the day that the office
// shows, and the class of the running task.
#pragma once

#include "franchise/season/calendar.h"

#include <string>

namespace franchise {

/// "3 DAYS UNTIL DRAFT DAY", "START OF THE REGULAR SEASON", or a single blank with nothing ahead this season.
[[nodiscard]] std::string FormatNextEventCountdown();
/// The first slot of the day that the office shows: the season manager's while it runs, else the clock's.
[[nodiscard]] Slot GetOfficeDay();
/// 1 up to task type 102, 2 for 103 to 118, 3 for 119 to 134, 4 above: the running task's, or the saved one's.
[[nodiscard]] int32_t CurrentTaskClass();

}  // namespace franchise
