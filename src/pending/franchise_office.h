// Stand-ins for the office rooms and their characters, which are not built yet. Each succeeds without doing anything.
#pragma once

#include <string_view>

#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pending {

/// Sets up the characters of an office meeting from the event's data.
tdb::DbResult MeetingCharacterSetup(uint32_t data);

/// The start or stop of the office's light and post-creation modules: the office lights and the playbook state of a
/// new head skivor are not written.
void OfficeModuleWork(std::string_view module, bool start);

/// Tells the office's environment manager to come up with the office's first room; there is no office yet.
void OfficeManagerComeUp();

}  // namespace pending
