// Stand-ins for the off-field screens' parts that are not written yet.
#pragma once

#include "kiv/value.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pending {

/// The natives of the office's menu whose controller is not written yet (the calendar's task replacement): each
/// answers the undefined value, as a native does for an instance without a controller.
[[nodiscard]] kiv::KivValue* WidgetControllerNative(kiv::KivValue* object, int32_t argumentCount);

/// The office's call to an owner, which the office's lists ask for; the call starts nothing.
void OfficeCallOwner(int32_t owner);

}  // namespace pending
