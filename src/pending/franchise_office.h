// Stand-ins for the office rooms and their characters, which are not built yet. Each succeeds without doing anything.
#pragma once

#include <string_view>

#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pending {

/// The start or stop of the office's light module: the office lights are not written.
void OfficeModuleWork(std::string_view module, bool start);

/// The office's staff set-up over the skivor table, when a loaded franchise asks for new staff; not written.
void OfficeSkivorStaffSetUp();

}  // namespace pending
