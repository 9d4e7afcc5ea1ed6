// The office phone's directory: its groups (agents, general managers, staff hiring, and the coordinators' group that
// is never open) and the group it opens on. A group that the day does not allow says why in a notice.
#pragma once

#include <cstdint>
#include <string_view>

#include "kiv/values/value.h"

namespace ui {

enum class DirectoryGroup : int32_t { Agents = 0, Trades = 1, StaffHiring = 2, Coordinators = 3 };

/// The text id (or, where the directory has none, the text) that tells why the group is closed now; the group's
/// tests all pass gives the text that says the group should not have been closed.
[[nodiscard]] std::string_view PhoneDirectoryClosedReason(int32_t group);
/// The group the directory opens on: the one of the day's task (signing, trading, staff), else the agents.
[[nodiscard]] DirectoryGroup PhoneDirectoryStartGroup();

/// "PhoneDirectory_WarnDisabled" (group) and "PhoneDirectory_EmulateInitialSelection" () of the office's game-mode
/// object.
[[nodiscard]] kiv::KivValue* NativePhoneDirectoryWarn(kiv::KivValue* self, int32_t count);
[[nodiscard]] kiv::KivValue* NativePhoneDirectoryStart(kiv::KivValue* self, int32_t count);

}  // namespace ui
