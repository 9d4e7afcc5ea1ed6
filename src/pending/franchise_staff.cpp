#include "pending/franchise_staff.h"

namespace pending {

using tdb::DbResult;

DbResult StaffOwnerSlotsProcess()
{
    return DbResult::Ok;
}

DbResult StaffOwnerFiringCheck()
{
    return DbResult::Ok;
}

DbResult OwnerTeamStaffAssign()
{
    return DbResult::Ok;
}

DbResult StaffTablesClear()
{
    return DbResult::Ok;
}

DbResult OwnerModeReview()
{
    return DbResult::Ok;
}

bool OwnerTrustExhausted(int32_t)
{
    return false;
}

DbResult StaffGoalsStart()
{
    return DbResult::Ok;
}

DbResult OwnerHookReset()
{
    return DbResult::Ok;
}

ByeWeekThresholds StaffByeWeekThresholds()
{
    return {};
}

int32_t StaffRatingWeight(int32_t)
{
    return 0;
}

DbResult SkivorPlayoffRatings()
{
    return DbResult::Ok;
}

DbResult StaffPoolAdd(int32_t)
{
    return DbResult::NotBound;
}

DbResult StaffForcedOfferSign(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return DbResult::NotBound;
}

DbResult StaffGoalsApplyResult(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return DbResult::Ok;
}

tdb::DbResult OwnerMatchStart(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult OwnerPreMatch(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult OwnerMatchEnd(int32_t, int32_t, int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult OwnerMatchAbort(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult StaffMatchAbort(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult SkivorSeasonEndStep()
{
    return tdb::DbResult::Ok;
}

tdb::DbResult SkivorRatingWeekStart(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult OwnerWeeklyIncome()
{
    return tdb::DbResult::Ok;
}

tdb::DbResult OwnerWeeklyProcessing()
{
    return tdb::DbResult::Ok;
}

tdb::DbResult OwnerRemarksStep()
{
    return tdb::DbResult::Ok;
}

tdb::DbResult OwnerWeekRowPrepare(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult PromotionComputerStart(int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult GameOfWeekPick(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult PlayoffRaceWeekly()
{
    return tdb::DbResult::Ok;
}

tdb::DbResult PlayoffFirstRoundSeed(int32_t)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult PlayoffNextRoundSeed(int32_t)
{
    return tdb::DbResult::Ok;
}

DbResult UserTeamsAutoFill()
{
    return DbResult::Ok;
}

DbResult SkivorDepartureChecksScheduled(int32_t)
{
    return DbResult::Ok;
}

}  // namespace pending
