// What the markets ask of a team: who runs its business, and a working copy of its players as it values them.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/working_table.h"

#include <optional>
#include <vector>

namespace franchise {

/// A flag of the team's head skivor (CFUC, CFFA, CFRP, CFFR); nothing for a team without one.
[[nodiscard]] std::optional<bool> HeadSkivorFlag(TeamId team, FourCc flag);

/// The league teams whose head skivor has the flag set; with `missingCounts`, also those without a head skivor.
enum class MissingHead { Left, Counted };
[[nodiscard]] std::vector<TeamId> TeamsWithHeadFlag(FourCc flag, MissingHead missing = MissingHead::Left);

/// How a working copy rates the players: by POVR as it stands, or as the team values them.
enum class CopyRating { Overall, TeamView };

/// Copies the team's players, with their importance to it (PIMP) worked out in the copy.
DbResult TeamPlayersCopy(TeamId team, CopyRating rating, WorkingTable& copy);

/// The team's players under contract, the restricted free agents whose contracts have run out left aside.
DbResult TeamContractedCount(TeamId team, int32_t& count);

}  // namespace franchise
