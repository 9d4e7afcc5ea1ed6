// The weekly log of every team and the league's standings, as text or HTML files for the user to read outside the game.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// Writes them all for that week (week 31: none), if the option is on (GOPT.OFRG). The first failure, or Ok.
[[nodiscard]] DbResult FranchiseReportsWrite(int32_t season, int32_t week, WeekType type);

}  // namespace franchise
