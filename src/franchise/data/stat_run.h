// The franchise's one run of team copies through the set-up slots: opened with a hook that may narrow, for each
// slot's team, what is copied, and freed after its pass or when the franchise's mode ends.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/setup/setup_slots.h"

namespace franchise {

/// Does nothing when a run is open already. A run that fails to be made is freed, and its status returned.
DbResult StatRunOpen(SetupMaskHook hook);
/// Copies every set-up slot's team into the current database with the open run; BadArgument when none is open.
DbResult StatRunAll(TeamCopyMasks masks);
/// Gives a set-up slot another team (its type and image with it) and copies that team in with the open run.
DbResult StatRunSetSlot(int32_t slot, TeamId team, int32_t teamType, int32_t image, TeamCopyMasks masks);
/// Copies every set-up slot's team into the current database with the open run, or with one without a hook, and frees
/// the run afterwards, also when the pass failed.
DbResult StatRunAllOnce(TeamCopyMasks masks);
/// Frees the open run, if any.
void StatRunClose();
[[nodiscard]] bool StatRunIsOpen();

/// The hook of the run that sets a new league up: a team of type 1 brings no depth chart, one of type 16 neither
/// depth chart nor players, and a special team keeps its id.
void FranTeamFlagsFixup(TeamId team, int32_t teamType, TeamCopyMasks& masks);

}  // namespace franchise
