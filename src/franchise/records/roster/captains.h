// A team's three captains, in TCPT.
#pragma once

#include "franchise/data/db.h"

#include <array>

namespace franchise {

/// kNoPlayer marks an empty place.
using Captains = std::array<PlayerId, 3>;

/// The team's most aware players, leaving out kickers and punters.
DbResult CaptainsSelectTop(TeamId team, Captains& captains);
/// Empties the player's place; NoRow when he is not a captain of the team.
DbResult CaptainRemove(PlayerId player, TeamId team);
/// Puts the player into the first empty place, if there is one.
DbResult CaptainAdd(TeamId team, PlayerId player);
/// True when the team has no captains or an empty place.
[[nodiscard]] bool CaptainsIncomplete(TeamId team);

}  // namespace franchise
