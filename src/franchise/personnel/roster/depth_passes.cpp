// The passes that fill or rebuild the depth charts of many teams, apart from the moves of single players since they
// need the league records' automatic depth chart.
#include "franchise/personnel/roster/roster_moves.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/records/roster/depth_fill.h"
#include "franchise/season/progress_pump.h"

namespace franchise {

DbResult TeamsDepthFill(std::span<const TeamId> teams, DepthOrder order)
{
    for (const TeamId team : teams) {
        DB_TRY(DepthChartAutoFill(team, kFranchiseDepth, order));
        DB_TRY(TeamRatingsUpdate(team));
    }
    return DbResult::Ok;
}

DbResult TeamsDepthRebuild(std::span<const TeamId> teams, DepthOrder order)
{
    for (const TeamId team : teams) {
        DB_TRY(DepthChartRebuild(team, kFranchiseDepth, order));
        DB_TRY(TeamRatingsUpdate(team));
        ProgressPump();
    }
    return DbResult::Ok;
}

}  // namespace franchise
