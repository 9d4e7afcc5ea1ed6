// Where the engine's memory comes from, and the notices that it sends around its allocations.
#pragma once

#include "tdb/result.h"
#include "tdb/value.h"

namespace tdb {

/// Sends all of the engine's allocations to one heap, or with 0 to each database's own. Returns the previous setting.
int32_t DbSetAllocHeap(int32_t heap);
/// The heap manager's flags for the engine's allocations. Returns the previous ones.
uint32_t DbSetAllocFlags(uint32_t flags);

}  // namespace tdb
