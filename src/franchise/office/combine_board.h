// The office's part in the draft combine: the positions whose prospects the running task's day watches, and the
// sharing out of a team's open places on its scouting board over those positions by what the team wants at each.
// The combine's four days are the four classes of the running task.
#pragma once

#include "franchise/data/db.h"

#include <cstdint>
#include <optional>

namespace franchise {

/// How many positions the list of the running task's class holds (at most eight).
[[nodiscard]] int32_t TaskClassEntryCount();
/// The player position at a place of that list; Position::None, which ends a list, past its end or before it.
[[nodiscard]] int32_t TaskClassEntry(int32_t index);

/// Fills the team's open places on its board for the combine day of a class (1 to 4) with prospects of the day's
/// positions. The places are shared in proportion to the team's shortfall at each position, rounded up and taken
/// in the list's order, so that what one position cannot use passes on to the next; a position where the team
/// lacks nothing gets none. `added` counts the prospects put on the board.
DbResult AllocateByWeight(TeamId team, int32_t taskClass, int32_t& added);

/// The day (1 to 4) of the combine task that runs; nothing while the running task is not one of the combine's.
[[nodiscard]] std::optional<int32_t> RunningCombineDay();

}  // namespace franchise
