#include "pending/franchise_office.h"

namespace pending {

using tdb::DbResult;

DbResult MeetingCharacterSetup(uint32_t)
{
    return DbResult::Ok;
}

}  // namespace pending

namespace pending {

void OfficeModuleWork(std::string_view, bool) {}

}  // namespace pending

namespace pending {

void OfficeManagerComeUp() {}

}  // namespace pending
