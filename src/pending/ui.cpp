#include "pending/ui.h"

#include <utility>

#include "tdb/query.h"

namespace pending {}  // namespace pending

namespace pending {}  // namespace pending

namespace pending {

void OfficeCallOwner(int32_t) {}

}  // namespace pending
