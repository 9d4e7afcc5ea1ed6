#include "pending/franchise_personnel.h"

namespace pending {

using tdb::DbResult;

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

DbResult CpuRosterCutDown()
{
    return DbResult::Ok;
}

DbResult RfaDailyStep()
{
    return DbResult::Ok;
}

DbResult CpuDailyRosterMoves()
{
    return DbResult::Ok;
}

DbResult FreeAgencyOpen()
{
    return DbResult::Ok;
}

DbResult FreeAgencyStep()
{
    return DbResult::Ok;
}

DbResult WeeklyRosterPrep(bool)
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
