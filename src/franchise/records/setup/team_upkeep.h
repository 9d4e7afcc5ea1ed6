// Upkeep of the team rows when a franchise or a season begins.
#pragma once

#include "franchise/data/db.h"

#include <span>

namespace franchise {

/// Swaps the two all-star teams, if need be, so that the first belongs to this year's host conference.
DbResult AllStarTeamsAlign();
/// Clears the season records and, in the preseason, the used franchise tags; aligns the all-star teams.
DbResult NewSeasonTeamsReset();

enum class TeamVisibility : int32_t { Hidden, Shown };

DbResult TeamSetVisible(TeamId team, TeamVisibility visibility);

struct TeamReplacement {
    TeamId newTeam;
    TeamId oldTeam;
};

/// Hands the old teams' rivalries to the new ones, then turns the source ids in all rivalries into team ids.
DbResult TeamRivalIdsToTeamIds(std::span<const TeamReplacement> replacements);

}  // namespace franchise
