// How a team that the computer manages makes room under the cap and on its roster.
#pragma once

#include "franchise/personnel/players/positions.h"

#include <optional>

namespace franchise {

/// Tries to free that many money units by injured reserve and releases, and releases nobody unless that is enough.
/// `position`, in the scheme, is the one for which room is wanted.
DbResult CpuCapRelief(TeamId team, PosScheme scheme, std::optional<int32_t> position, int32_t amount, int32_t& freed);

/// Releases that many of the least valued players at the most crowded positions, or none if there are not as many.
DbResult RosterSurplusRelease(TeamId team, PosScheme scheme, int32_t count, int32_t& released);

}  // namespace franchise
