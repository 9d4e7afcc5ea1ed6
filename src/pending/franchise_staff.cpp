#include "pending/franchise_staff.h"

namespace pending {

tdb::DbResult StaffMatchAbort(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

}  // namespace pending
