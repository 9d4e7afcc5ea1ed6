// Stand-ins for the player passes of the year's turn that the player code does not offer yet. Each succeeds without
// doing anything.
#pragma once

#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/positions.h"
#include "tdb/result.h"

#include <optional>
#include <string>

#include <vector>

namespace pending {

/// What a trade does to the depth chart of the team that receives the offered players, written into the PIMP and
/// POVR of the traded players in the working copy of both teams' players. Nothing is changed yet.
tdb::DbResult TradeDepthJudgement(int32_t offering, int32_t receiving, core::FourCc copy);

/// In owner mode, the players' pass before the new season.
tdb::DbResult OwnerModePlayerPass();
/// A new league: players and staff histories follow the teams' new ids, contracts are set up.
tdb::DbResult PlayersRemapTeams();
tdb::DbResult StaffHistoryRemapTeams();
tdb::DbResult PlayersContractSetUp();

/// A game's statistics are opened before it, and closed in two steps after it.
tdb::DbResult GameStatsOpen(int32_t week, int32_t game);
tdb::DbResult GameStatsClose(int32_t week, int32_t game);
/// The injuries of the match about to be played start from none.
void InMatchInjuryReset();

/// The open steps of a franchise that the player code does not offer yet.
tdb::DbResult GameWeekStart();
tdb::DbResult SalaryTableLoad();
tdb::DbResult PlayerRatingProfilesLoad();
tdb::DbResult GameWeekHooksSet();
tdb::DbResult InjuryGameStateLoad();

}  // namespace pending

#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"

namespace pending {

/// After a regular-season game: what the player code keeps of the season's results.
tdb::DbResult SeasonGameResultProcess();

}  // namespace pending
