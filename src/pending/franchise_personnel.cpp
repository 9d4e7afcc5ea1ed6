#include "pending/franchise_personnel.h"

#include "tdb/query.h"

#include <algorithm>

namespace pending {

using tdb::DbResult;
using namespace core::literals;
using namespace tdb::literals;

DbResult TradeDepthJudgement(int32_t, int32_t, core::FourCc)
{
    return DbResult::Ok;
}

DbResult OwnerModePlayerPass()
{
    return DbResult::Ok;
}

DbResult PlayersRemapTeams()
{
    return DbResult::Ok;
}

DbResult StaffHistoryRemapTeams()
{
    return DbResult::Ok;
}

DbResult PlayersContractSetUp()
{
    return DbResult::Ok;
}

DbResult GameStatsOpen(int32_t, int32_t)
{
    return DbResult::Ok;
}

DbResult GameStatsClose(int32_t, int32_t)
{
    return DbResult::Ok;
}

void InMatchInjuryReset() {}

DbResult GameWeekStart()
{
    return DbResult::Ok;
}

DbResult SalaryTableLoad()
{
    return DbResult::Ok;
}

DbResult PlayerRatingProfilesLoad()
{
    return DbResult::Ok;
}

DbResult GameWeekHooksSet()
{
    return DbResult::Ok;
}

DbResult InjuryGameStateLoad()
{
    return DbResult::Ok;
}

}  // namespace pending

namespace pending {

DbResult SeasonGameResultProcess()
{
    return DbResult::Ok;
}

}  // namespace pending
