// Stand-ins for the office rooms and their characters, which are not built yet. Each succeeds without doing anything.
#pragma once

#include <string_view>

#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pending {

/// The start or stop of the office's light and post-creation modules: the office lights and the playbook state of a
/// new head skivor are not written.
void OfficeModuleWork(std::string_view module, bool start);

}  // namespace pending
