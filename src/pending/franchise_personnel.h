// Stand-ins for the player code's steps that no part of the player code offers yet.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// A game's statistics are opened before it, and closed in two steps after it.
tdb::DbResult GameStatsOpen(int32_t week, int32_t game);
tdb::DbResult GameStatsClose(int32_t week, int32_t game);
/// The injuries of the match about to be played start from none.
void InMatchInjuryReset();

/// The exhibition match's in-memory team arrays, its two rosters from GINF's teams, the roster check after a load and
/// the record of a finished match: the match set-up is not written, so each succeeds with nothing to do.
tdb::DbResult TeamArraysBuild();
tdb::DbResult MatchRostersBuild();
tdb::DbResult RosterCheck();
tdb::DbResult MatchResultRecord();
/// The table load of a match set-up, with its two set-up values.
tdb::DbResult MatchTablesLoad(uint32_t first, uint32_t second);

}  // namespace pending
