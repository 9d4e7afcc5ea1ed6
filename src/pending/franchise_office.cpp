#include "pending/franchise_office.h"

namespace pending {

using tdb::DbResult;

DbResult MeetingCharacterSetup(uint32_t)
{
    return DbResult::Ok;
}

DbResult OfficeRoomStep()
{
    return DbResult::Ok;
}

}  // namespace pending
