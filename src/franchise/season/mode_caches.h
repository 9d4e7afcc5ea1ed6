// The franchise's data caches that a game mode of its own (the exhibition) sets up and lets go around its database:
// the league's structure, the position and rating tables, the contract ranges, team control and the staff's and
// owners' constants. The franchise loads the same caches in its own start list; a mode that is not the franchise
// runs these lists instead. The set-up list has one hook more than the release list: the stadiums' decline is one
// number that the next set-up reads again, so nothing is let go for it.
#pragma once

#include "franchise/data/db.h"

#include <span>

namespace franchise {

using ModeCacheSetup = DbResult (*)();
using ModeCacheRelease = void (*)();

/// In the order in which a mode runs them; the first failure ends the set-up.
[[nodiscard]] std::span<const ModeCacheSetup> ModeCacheSetupHooks();
/// The release of every cache that the set-up list fills, in its own order.
[[nodiscard]] std::span<const ModeCacheRelease> ModeCacheReleaseHooks();

}  // namespace franchise
