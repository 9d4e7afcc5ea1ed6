#include "pending/franchise_personnel.h"

namespace pending {

using tdb::DbResult;

DbResult GameStatsOpen(int32_t, int32_t)
{
    return DbResult::Ok;
}

DbResult GameStatsClose(int32_t, int32_t)
{
    return DbResult::Ok;
}

void InMatchInjuryReset() {}

}  // namespace pending
