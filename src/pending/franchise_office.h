// Stand-ins for the office rooms and their characters, which are not built yet. Each succeeds without doing anything.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// Sets up the characters of an office meeting from the event's data.
tdb::DbResult MeetingCharacterSetup(uint32_t data);
/// The office rooms follow the calendar.
tdb::DbResult OfficeRoomStep();

}  // namespace pending
