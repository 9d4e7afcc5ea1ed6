#include "pending/ui.h"

#include <utility>

#include "tdb/query.h"

namespace pending {

kiv::KivValue* WidgetControllerNative(kiv::KivValue*, int32_t)
{
    return kiv::KivUndefinedValue();
}

}  // namespace pending

namespace pending {}  // namespace pending

namespace pending {

void OfficeCallOwner(int32_t) {}

}  // namespace pending
