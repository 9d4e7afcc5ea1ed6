// Signings outside the market's periods: teams take turns to fill their holes from the free agents at the asking price.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/roster/roster_counts.h"

#include <functional>
#include <span>

namespace franchise {

enum class SweepEvent { Started, HoleFilled, Upgraded, Ended };

/// A failure of the hook ends the sweep.
using CpuRosterHook = std::function<DbResult(PlayerId player, TeamId team, SweepEvent event)>;
void CpuRosterHookSet(CpuRosterHook hook);

/// Signs players until every team has its starters and its roster need or, by RosterMeasure::Available, its active
/// need.
DbResult CpuFreeAgentSweep(std::span<const TeamId> teams, RosterMeasure measure);
/// By one measure and then the other.
DbResult CpuFreeAgentSweepBoth(std::span<const TeamId> teams);
/// Complete teams sign those who are clearly better than their starters where they are weak.
DbResult CpuUpgradeSignings();

enum class RosterFix { CheckOnly, Fill, FillAndLoseTrust };

/// Fills the user's roster, if it is short, and tells him so by mail.
DbResult UserRosterAutoFix(RosterFix fix);
/// The same for any team, without a word; TEAM.TFRI is set when that fails.
DbResult TeamRosterAutoFix(TeamId team, bool& wasComplete);
DbResult TeamRosterFixFlagSet(TeamId team, bool waiting);
DbResult TeamRosterFixFlagGet(TeamId team, bool& waiting);

}  // namespace franchise
