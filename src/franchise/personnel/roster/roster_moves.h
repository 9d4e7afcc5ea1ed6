// The bookkeeping of a player's move between teams: his injury, his number, the depth charts, the payroll, the teams'
// ratings and their captains. Contracts are the callers' affair.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/roster/depth_fill.h"

#include <span>

namespace franchise {

/// What is brought up to date with a move.
struct RosterRefresh {
    bool depthChart = true;  ///< lists one who joins; one who leaves is always taken out
    bool ratings = true;
    bool importance = true;
};

inline constexpr RosterRefresh kNoRosterRefresh{false, false, false};

DbResult RosterAddPlayer(TeamId team, PlayerId player, RosterRefresh refresh = {});
/// Does not recompute the payroll.
DbResult RosterRemovePlayer(PlayerId player, TeamId team, TeamId destination, RosterRefresh refresh = {});
/// He is listed at the same slots as before.
DbResult RosterTradePlayer(TeamId from, TeamId to, PlayerId player);

/// Recomputes the payroll, ratings, numbers in use and importances of every relocated team.
DbResult TeamTypeFiveRefresh();
/// Each fills up, or builds anew, the teams' depth charts and rates the teams.
DbResult TeamsDepthFill(std::span<const TeamId> teams, DepthOrder order);
DbResult TeamsDepthRebuild(std::span<const TeamId> teams, DepthOrder order);
DbResult TeamsRatingsRefresh(std::span<const TeamId> teams);
DbResult LeagueRatingsRefresh();

}  // namespace franchise
