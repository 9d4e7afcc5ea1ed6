// How a player leaves his team for none: by release, through waivers, or by retiring.
#pragma once

#include "franchise/data/db.h"

#include <functional>

namespace franchise {

using PlayerMoveHook = std::function<DbResult(PlayerId player, TeamId team)>;

/// Told, with his old team, of a player who is about to go on waivers.
void ReleaseSetNotify(PlayerMoveHook hook);
/// Told, with his new team, of a player who has come off waivers.
void WaiverSetNotify(PlayerMoveHook hook);

/// Tells the waiver hook, if there is one.
DbResult WaiverNotify(PlayerId player, TeamId team);

[[nodiscard]] bool PlayerGoesToWaivers(PlayerId player);
/// To waivers with his contract, or else to free agency. His unpaid bonus stays with the team as dead money.
DbResult PlayerRelease(PlayerId player, TeamId team);
/// The claiming team takes over his remaining salaries; with kFreeAgentTeam nobody has claimed him.
DbResult PlayerWaiverResolve(PlayerId player, TeamId team);
DbResult PlayerRetire(PlayerId player);

}  // namespace franchise
