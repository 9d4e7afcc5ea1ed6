// Injured reserve (INJY.INIR): the player is out for the season and off the payroll. IRST lists the candidates.
#pragma once

#include "franchise/data/db.h"

#include <functional>
#include <vector>

namespace franchise {

enum class ReserveStatus : int32_t { Eligible = 1, NotInjured = 2, AlreadyOnReserve = 3, Placed = 6, Failed = 15 };

using ReserveHook = std::function<DbResult(PlayerId player, TeamId team, ReserveStatus status)>;
void InjReserveSetHook(ReserveHook hook);
/// The close hook.
void InjReserveModuleClose();

[[nodiscard]] bool InjIsOnReserve(PlayerId player);
/// Whether the league's options allow players on and off injured reserve at all (GOPT.OINR); a league whose options
/// can't be read allows none.
[[nodiscard]] bool InjReserveMovesAllowed();
DbResult InjReserveCount(TeamId team, int32_t& count);
DbResult InjReserveList(TeamId team, std::vector<PlayerId>& players);

/// Unchecked, everybody is eligible.
enum class ReserveCheck { Unchecked, Checked };

DbResult InjReserveEligibility(PlayerId player, ReserveCheck check, ReserveStatus& status);
/// Lists him as a candidate if he is eligible, and tells the hook.
DbResult InjReserveListRefresh(PlayerId player, TeamId team, ReserveCheck check, ReserveStatus& status);
/// Takes him off the candidates.
DbResult InjReserveDrop(PlayerId player, TeamId team);

DbResult InjReservePlace(PlayerId player, TeamId team);
/// The same for a candidate; the hook is told.
DbResult InjReservePlaceNotify(PlayerId player, TeamId team);
DbResult InjReserveActivate(PlayerId player, TeamId team);

}  // namespace franchise
