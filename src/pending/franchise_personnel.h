// Stand-ins for the player passes of the year's turn that the player code does not offer yet. Each succeeds without
// doing anything.
#pragma once

#include "tdb/result.h"

namespace pending {

/// In owner mode, the players' pass before the new season.
tdb::DbResult OwnerModePlayerPass();
/// A new league: players and staff histories follow the teams' new ids, contracts are set up.
tdb::DbResult PlayersRemapTeams();
tdb::DbResult StaffHistoryRemapTeams();
tdb::DbResult PlayersContractSetUp();

}  // namespace pending
