// The two all-star teams: copies of the selected players (PPBS), which exist only around their game.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// Copies the selected players onto the two teams, lists and rates them, and records the honour.
DbResult AllStarRostersBuild();

DbResult AllStarSelectionsClear();
/// Deletes the copies and their depth charts.
DbResult AllStarTeamsClear();
/// The same, and the position battles.
DbResult AllStarDataClear();

}  // namespace franchise
