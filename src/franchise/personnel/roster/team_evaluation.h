// The evaluation table TMEV: for every league team and roster position, its starters' ratings and their league rank.
// From a build to a clear it follows every change of the depth charts.
#pragma once

#include "franchise/personnel/players/positions.h"

namespace franchise {

/// TeamView: each team counts its players as it values them, by age and experience.
enum class TmevBasis { Overall, TeamView };

/// Replaces what the table holds.
DbResult TmevBuildAll(TmevBasis basis);
DbResult TmevClear();
[[nodiscard]] bool TmevBuilt();

DbResult TmevTriggerBind();
DbResult TmevTriggerUnbind();
/// The close hook: stops following, and leaves the rows, which no longer count as built.
void TeamEvalTrackingClose();

/// Inserts the team's row, without its ranks.
DbResult TmevTeamBuild(TeamId team);

enum class StarterChange { Removed, Added };
DbResult TmevAdjust(PlayerId player, Position slot, TeamId team, StarterChange change);

}  // namespace franchise
