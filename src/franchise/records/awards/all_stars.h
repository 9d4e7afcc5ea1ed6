// The two conferences' all-star squads, in PPBS: 50 players each by roster position, and two returners.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/season/weeks.h"

#include <span>

namespace franchise {

/// PPBS.PPOS is a roster position, or this.
inline constexpr int32_t kAllStarReturnerSlot = 17;
inline constexpr int32_t kAllStarSlotCount = 18;
/// The ids from here on belong to the players' copies on the all-star teams.
inline constexpr PlayerId kFirstAllStarEntry = 32588;

/// How many a conference takes in that slot.
[[nodiscard]] int32_t AllStarSlotSize(int32_t slot);

/// A season line's all-star score in a slot: for the passers saat, saya, sacm, satd, sain and the team's wins; the
/// backs suya, scya, sutd, sufu, wins; the receivers suya, scya, scca, sctd, wins; the linemen sopa, sosa, wins and
/// the overall rating; the defenders ssin, slff, slfr, slsk, sdta, wins; the kicker skfm, skfa, skem, skea, sktb,
/// sknk, wins; the punter spya, spat, sppt, wins; the returners srky, srpy, srkt, srpt, wins.
[[nodiscard]] int32_t AwardScoreAllStar(int32_t slot, std::span<const int32_t> inputs);
/// The same for a row of a slot's candidate table: the inputs, then PCAP, which it fills. A slot past the returners,
/// or no row, leaves the row as it is.
bool AwardScoreAllStar(DbValueList* row, int32_t slot);

/// After a week's games, from the week that completes 83 percent of the regular season up to the game itself: the
/// squads are chosen anew.
DbResult AllStarSelectCheck(int32_t week, WeekType type);
/// Chooses both squads anew from this season's statistics, and fills what stays empty.
DbResult AllStarSelect();
DbResult AllStarFill();
[[nodiscard]] bool AllStarIsSelected(PlayerId player);
/// False when an injury will keep him out of the game.
[[nodiscard]] bool AllStarAvailable(PlayerId player, int32_t week, int32_t allStarWeek);

}  // namespace franchise
