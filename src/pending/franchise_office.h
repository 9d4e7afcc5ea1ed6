// Stand-ins for the office rooms and their characters, which are not built yet. Each succeeds without doing anything.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// Sets up the characters of an office meeting from the event's data.
tdb::DbResult MeetingCharacterSetup(uint32_t data);
/// The office rooms follow the calendar.
tdb::DbResult OfficeRoomStep();
/// A letter of that template to the user's inbox, dated at that calendar slot; the inbox does not keep mail yet.
tdb::DbResult UserMailSend(int32_t templateId, uint16_t date);

}  // namespace pending
