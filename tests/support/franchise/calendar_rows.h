// The rows of the franchise's calendars as a test reads them: each read walks a cursor of its own over the table, in
// the calendar's order, so it leaves the season manager's cursors where they stand.
#pragma once

#include "franchise/season/task_types.h"

#include <vector>

namespace test {

[[nodiscard]] std::vector<franchise::EventRow> CalendarEvents();
[[nodiscard]] std::vector<franchise::TaskRow> CalendarTasks();
[[nodiscard]] std::vector<franchise::PeerTaskRow> CalendarGames();

}  // namespace test
