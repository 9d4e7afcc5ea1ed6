#include "pending/franchise_data.h"

namespace pending {

int32_t SkivorRoleRating(int32_t, int32_t)
{
    return 0;
}

int32_t SkivorOverallRating(int32_t)
{
    constexpr int32_t kUnreadRating = 50;
    return kUnreadRating;
}

bool HiringListMarksTeam(int32_t)
{
    return false;
}

tdb::DbResult MatchTablesLoad(uint32_t, uint32_t)
{
    return tdb::DbResult::Ok;
}

}  // namespace pending
