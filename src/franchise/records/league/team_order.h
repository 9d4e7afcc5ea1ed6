// The order in which teams are listed (TORD): by display name, with digits sorted as the words they stand for.
#pragma once

#include "franchise/data/db.h"

#include <span>

namespace franchise {

/// Sorts the league teams anew and reloads the league's lists.
DbResult TeamOrderRebuild();
/// Numbers these teams of the table from `firstOrder` on.
DbResult TeamOrderByName(FourCc table, std::span<const TeamId> teams, int32_t firstOrder);

}  // namespace franchise
