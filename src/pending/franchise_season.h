// Stand-in for what the season flow does not answer yet: the mark of a skivor whom the user calls, and the data caches
// that a mode outside the franchise sets up.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <vector>

namespace pending {

/// The skivor whom the user rings from a list; nothing keeps the mark yet.
void MarkSkivorForCall(int32_t skivor);

/// The set-up and release hooks of the franchise data caches, in the order that a mode runs them; the caches are not
/// gathered behind one list yet, so there are none.
[[nodiscard]] std::vector<tdb::DbResult (*)()> ModeCacheLoadHooks();
[[nodiscard]] std::vector<void (*)()> ModeCacheReleaseHooks();

}  // namespace pending
