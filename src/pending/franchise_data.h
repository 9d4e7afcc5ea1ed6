// Stand-in for what the franchise's data model does not offer yet: the table load of an exhibition match's set-up.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// The table load of an exhibition match's set-up, with its two set-up values; succeeds with nothing to load.
tdb::DbResult MatchTablesLoad(uint32_t first, uint32_t second);

}  // namespace pending
