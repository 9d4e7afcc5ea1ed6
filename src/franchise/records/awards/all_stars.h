// The two conferences' all-star squads, in PPBS: 50 players each by roster position, and two returners.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

namespace franchise {

/// PPBS.PPOS is a roster position, or this.
inline constexpr int32_t kAllStarReturnerSlot = 17;
inline constexpr int32_t kAllStarSlotCount = 18;
/// The ids from here on belong to the players' copies on the all-star teams.
inline constexpr PlayerId kFirstAllStarEntry = 32588;

/// How many a conference takes in that slot.
[[nodiscard]] int32_t AllStarSlotSize(int32_t slot);

/// Chooses both squads anew from this season's statistics, and fills what stays empty.
DbResult AllStarSelect();
DbResult AllStarFill();
[[nodiscard]] bool AllStarIsSelected(PlayerId player);
/// False when an injury will keep him out of the game.
[[nodiscard]] bool AllStarAvailable(PlayerId player, int32_t week, int32_t allStarWeek);

}  // namespace franchise
