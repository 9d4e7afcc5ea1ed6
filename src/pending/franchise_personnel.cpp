/*
 * Answers Ok from each step that returns a result and keeps no state, so the steps may run in any
 * order and a close needs no earlier open.
 */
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

DbResult TeamArraysBuild()
{
    return DbResult::Ok;
}

DbResult MatchRostersBuild()
{
    return DbResult::Ok;
}

DbResult RosterCheck()
{
    return DbResult::Ok;
}

DbResult MatchResultRecord()
{
    return DbResult::Ok;
}

DbResult MatchTablesLoad(uint32_t, uint32_t)
{
    return DbResult::Ok;
}

}  // namespace pending
