#include "pending/franchise_staff.h"

namespace pending {

tdb::DbResult StaffMatchAbort(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

int32_t SkivorOfferYears()
{
    constexpr int32_t kShortestExtension = 2;
    return kShortestExtension;
}

}  // namespace pending
