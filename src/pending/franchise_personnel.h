// Stand-ins for the player code's steps that no part of the player code offers yet.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// A game's statistics are opened before it, and closed in two steps after it.
tdb::DbResult GameStatsOpen(int32_t week, int32_t game);
tdb::DbResult GameStatsClose(int32_t week, int32_t game);
/// The injuries of the match about to be played start from none.
void InMatchInjuryReset();

}  // namespace pending
