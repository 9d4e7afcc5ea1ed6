// Fills a depth chart as a computer skivor would: the starters first, then the depth behind them.
#pragma once

#include "franchise/records/roster/depth_chart.h"

namespace franchise {

/// TeamView: when the league favours promise (MOPT.OPLP), players are taken in the order in which the team values them.
enum class DepthOrder { Overall, TeamView };

/// Fills the empty places; who is listed stays.
DbResult DepthChartAutoFill(TeamId team, DepthTables tables, DepthOrder order);
/// Empties the team's chart first.
DbResult DepthChartRebuild(TeamId team, DepthTables tables, DepthOrder order);

}  // namespace franchise
