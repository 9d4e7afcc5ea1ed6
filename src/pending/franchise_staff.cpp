/*
 * Answers with fixed values that ignore the arguments, except in SkivorOfferCode, which compares
 * two of them. No state is kept.
 */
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

int32_t StaffCandidateFlags(int32_t)
{
    return 0;
}

int32_t SkivorDemandLength(int32_t, int32_t)
{
    constexpr int32_t kStandardStaffLength = 3;
    return kStandardStaffLength;
}

int32_t SkivorOfferCode(int32_t, int32_t, int32_t salaryPerYear, int32_t, int32_t demandPerYear)
{
    constexpr int32_t kAgrees = 1;
    constexpr int32_t kWantsMoreMoney = 6;
    // Only the yearly salary counts; post and length are ignored. Against a demand of 500, an
    // offer of 500 gives 1 and 499 gives 6.
    return salaryPerYear >= demandPerYear ? kAgrees : kWantsMoreMoney;
}

int32_t SkivorOverallRating(int32_t)
{
    constexpr int32_t kUnreadRating = 50;
    return kUnreadRating;
}

}  // namespace pending
