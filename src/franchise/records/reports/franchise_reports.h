// The weekly log of every team and the league's standings, as text or HTML files for the user to read outside the game.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// Writes them all, if the option is on (GOPT.OFRG). False when a file could not be written.
[[nodiscard]] bool FranchiseReportsWrite(int32_t season, int32_t week, WeekType type);

}  // namespace franchise
