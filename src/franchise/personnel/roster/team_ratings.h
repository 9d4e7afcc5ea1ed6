// How strong a team is, by its starters: the unit ratings on its TEAM row, and its strength at each roster position.
#pragma once

#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/roster/depth_chart.h"

namespace franchise {

enum class RatedUnit : int32_t {
    // clang-format off
    Quarterbacks, RunningBacks, Receivers, OffensiveLine, DefensiveLine, Linebackers, DefensiveBacks,
    Offence, Defence, SpecialTeams, Overall,
    // clang-format on
};

/// Indexed by RatedUnit.
using UnitRatings = std::array<int32_t, 11>;

/// The starters count at the top of their ranges.
DbResult TeamRatingsCompute(TeamId team, DepthTables tables, UnitRatings& ratings);
/// Writes them to the team's row.
DbResult TeamRatingsUpdate(TeamId team);

struct StarterRules {
    bool underContractOnly = false;  ///< passes over those whose contract has run out, and holdouts
    bool anyPosition = true;         ///< else passes over those listed away from their own roster position
    DepthTables tables = kFranchiseDepth;
    TeamId valuedBy = kNoTeam;  ///< the team through whose eyes they are rated, if the league favours promise
};

struct Starter {
    PlayerId player = kNoPlayer;
    int32_t overall = 0;  ///< at the slot
};

/// By starter spot.
using Starters = std::array<Starter, kStarterSpotCount>;

DbResult TeamStarters(TeamId team, const StarterRules& rules, Starters& starters);
/// The mean overall of the starting places of each roster position.
DbResult TeamRosterPositionStrength(TeamId team, const StarterRules& rules, PerRosterPosition<int32_t>& strength);
DbResult TeamRosterPositionStrengthOf(TeamId team, RosterPosition position, const StarterRules& rules,
                                      int32_t& strength);

/// The mean overall of all the team's players of these positions in a table, leaving out unrated rows (-1); 0 when
/// there are none.
DbResult TeamAverageOverallAt(TeamId team, FourCc table, std::span<const Position> positions, int32_t& average);

}  // namespace franchise
