// Stand-in for the practice field of the match engine, which is not built yet: no drill can be run on it, so every
// practice is simulated in the office.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// Sets up the user's team against itself for a drill and enters the field; `entered` stays false.
tdb::DbResult PracticeFieldEnter(int32_t team, int32_t drillKind, int32_t drillVariant, bool contact, bool& entered);

/// Runs the drill to its end without a window; the players' ratings are then recomputed by the caller.
tdb::DbResult PracticeDrillRun(int32_t team, int32_t drillKind, int32_t drillVariant, bool contact);

}  // namespace pending
