// Stand-in for the shell's office-event dispatcher, which runs the office function registered for an event kind.
// Nothing is registered yet, so every kind does nothing.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

tdb::DbResult OfficeEventDispatch(int32_t kind);

}  // namespace pending
