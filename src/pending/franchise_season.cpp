#include "pending/franchise_season.h"

namespace pending {

bool FranchiseOpenedAsNew()
{
    return false;
}

tdb::DbResult PresetGameResult(int32_t, int32_t, int32_t&, int32_t&, int32_t&)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult WeekEndRecordSteps(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult WeekEndSkivorSteps(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult PhaseWeekStep(int32_t)
{
    return tdb::DbResult::Ok;
}

}  // namespace pending
