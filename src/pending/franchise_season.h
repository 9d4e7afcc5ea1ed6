// Stand-ins for what the staff code asks of the franchise's opening, where that can't be linked in yet.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// Whether the franchise was opened as a new one, whose template already holds the draft order. Never yet.
bool FranchiseOpenedAsNew();

/// The preset result of a game of a franchise opened as new, from the results that ship with the league: none is
/// loaded yet, so the played result stands.
tdb::DbResult PresetGameResult(int32_t week, int32_t game, int32_t& homeScore, int32_t& awayScore, int32_t& overtime);

/// The two week-end steps of the season flow, after a week's games.
tdb::DbResult WeekEndRecordSteps(int32_t week, int32_t weekType);
tdb::DbResult WeekEndSkivorSteps(int32_t weekType, int32_t week);

/// The season flow's own step in the list that ends a stage; it keeps nothing yet.
tdb::DbResult PhaseWeekStep(int32_t season);

}  // namespace pending
