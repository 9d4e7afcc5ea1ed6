// How skivors' thirteen ratings change: their team's games and rankings earn points, which pick a growth class.
#pragma once

#include "franchise/personnel/development/dev_stats.h"

namespace franchise {

/// Adds the points that a game has earned the staff of one side, by the rules for an opponent of that strength.
DbResult DevSkivorGamePoints(const DevTeamGameRecord& game, MatchSide side);
/// Adds the points for their age and the team's rankings, which must have been built (TeamStatRanksBuild).
DbResult DevSkivorYearEndRules(TeamId team);
/// Turns the staff's points into changes of their ratings.
DbResult DevSkivorYearEnd(TeamId team);

}  // namespace franchise
