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

bool HiringListHas(int32_t)
{
    return false;
}

bool HiringListMarksTeam(int32_t)
{
    return false;
}

bool StaffSlotOpen(int32_t)
{
    return true;
}

int32_t SkivorRoleRating(int32_t, int32_t)
{
    return 0;
}

std::string SkvrRoleAbbrev(int32_t)
{
    return {};
}

int32_t SkivorCreationPath()
{
    return 0;
}

void SkvrRowCopyOverUser(int32_t, int32_t) {}

}  // namespace pending
