// The preseason's battles between a starter and the backups who are nearly as good. POBA holds one team's at a time.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Replaces POBA by the team's battles.
DbResult PositionBattlesBuild(TeamId team);
/// Promotes the backups who outplayed their starter, if the league lets battles count (MOPT.OPBA).
DbResult PositionBattlesApply(TeamId team);

}  // namespace franchise
