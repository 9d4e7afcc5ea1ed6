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

}  // namespace pending
