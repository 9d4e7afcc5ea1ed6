// The franchise's one statistics run of the league records: opened with a row handler that may change each team's
// flags as the run walks the teams, and freed when the franchise's mode ends.
#pragma once

#include "franchise/data/db.h"
#include "pending/franchise_records.h"

namespace franchise {

/// Does nothing when a run is open already. A run that fails to be made is freed, and its status returned.
DbResult StatRunOpen(pending::StatRowHandler handler);
/// Runs the statistics pass over every set-up slot with the open run, or with one without a handler, and frees the
/// run afterwards, also when the pass failed.
DbResult StatRunAllOnce(uint32_t mask, int32_t kind);
/// Frees the open run, if any.
void StatRunClose();
[[nodiscard]] bool StatRunIsOpen();

/// The row handler of the run opened at a season's start: it takes what a team of type 1 or 16, or a special
/// team, must not keep from last season.
void FranTeamFlagsFixup(int32_t team, int32_t teamType, uint32_t& flags, uint32_t& flags2);

}  // namespace franchise
