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

/// The office's call to an owner, which the office's lists ask for; the call starts nothing.
void OfficeCallOwner(int32_t owner);

}  // namespace pending
