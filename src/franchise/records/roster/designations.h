// The players whom the user has named for places of a formation, in PLSU or a table like it.
#pragma once

#include "franchise/records/roster/lineup.h"

namespace franchise {

/// If the player is named in the formation, he and the holder of `place` change places and `moved` is set.
DbResult DesignationMoveToSlot(FourCc table, FormationId id, int32_t place, PlayerId player, TeamId team, bool& moved);
/// Moves the player to the place, or names him for it instead of its holder.
DbResult DesignationSet(FourCc table, FormationId id, int32_t place, PlayerId player, TeamId team);
DbResult DesignationDropPlayer(FourCc table, PlayerId player);
DbResult DesignationDropPlayerFormation(FourCc table, FormationId id, PlayerId player);

}  // namespace franchise
