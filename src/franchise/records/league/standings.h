// Ranks the teams in their divisions (TEAM.TSDS), their conferences (tscs) and the league (tsns), from 0, by winning
// percentage and then by the tie-breaks. Each ranking builds on the one before it.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

DbResult StandingsRankDivisions();
DbResult StandingsRankConferences();
DbResult StandingsRankLeague();
/// All three.
DbResult StandingsUpdate();

}  // namespace franchise
