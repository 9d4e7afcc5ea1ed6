#include "pending/franchise_staff.h"

#include "franchise/staff/carousel/hiring.h"
#include "franchise/staff/carousel/staff_pool.h"
#include "franchise/staff/league/season_records.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_season.h"
#include "franchise/staff/owner/relocation.h"
#include "franchise/staff/skivors/job_rating.h"
#include "franchise/staff/skivors/new_skivor.h"
#include "franchise/staff/steps/phase_steps.h"
#include "franchise/staff/steps/roster_steps.h"

namespace pending {

using tdb::DbResult;

DbResult OwnerModeReview()
{
    return DbResult::Ok;
}

DbResult StaffGoalsStart()
{
    return DbResult::Ok;
}

DbResult OwnerHookReset()
{
    return DbResult::Ok;
}

DbResult StaffGoalsApplyResult(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return DbResult::Ok;
}

tdb::DbResult StaffMatchAbort(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

}  // namespace pending
