// Steps over the players of all teams that the season's flow runs between phases and before a week's games.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Ends restricted free agency. Its tables are emptied whatever fails.
DbResult RfaWrapUp();
/// Every restricted free agent signs with his bidder, or is released.
DbResult RfaSettleAll();

/// Fills the short rosters of the teams that play this week and leave that to the computer.
DbResult CpuFreeAgentWeekSteps();
/// The same, whether they play or not.
DbResult CpuFreeAgentSteps();
/// Fills the rosters of the user's teams and rebuilds their depth charts.
DbResult UserTeamsRosterSteps();

/// Rebuilds, or only fills up, the depth charts that head skivors leave to the computer.
DbResult DepthChartsComputerRebuild(bool flag);
DbResult DepthChartsComputerFill(bool flag);

}  // namespace franchise
