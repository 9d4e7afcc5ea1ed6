// Fielding a kicked ball, the quarterback snapper's start, and the reset of a player between plays.
#pragma once

#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"
#include "tdb/result.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

uint8_t FieldKickStart(AssignEntity& entity);
uint8_t FieldKickUpdate(AssignEntity& entity);
uint8_t SnapperStart(AssignEntity& entity);
/// A player back after an injury stop: fresh ratings, at his spot, set up for the play, getting up. Reports a
/// failed load of his ratings, which leaves the ones he had. Nothing calls it yet: the injury handler that brings the
/// stored injured player back (releasing his scene's actor slot first) is not built.
[[nodiscard]] tdb::DbResult PlayerReset(FieldPlayer& player);
/// True while the fielder is not yet under the current ball (he keeps running).
[[nodiscard]] bool KickBallAim(FieldPlayer& player);
/// Eases a fielder who closes on the ball.
void KickBallSlowdown(FieldPlayer& player);
/// The pending action of a fielder: a look to the side at a pass behind him, or running on with it ahead when his
/// speed fraction toward the aim is above 0.8.
void KickReturnAction(FieldPlayer& player, float fraction);
/// Whether a steered fielder is placed to call for a fair catch: facing the flight on its line, in time.
[[nodiscard]] bool FairCatchTest(FieldPlayer& player);
/// Moves the fielder's aim by the offset of the ball contact he is in.
void KickAimContactShift(FieldPlayer& player, core::Vec3T& aim);

/// The groups of the catch bank a fielder searches, first to last.
struct FieldCatchGroups {
    int32_t first;
    int32_t last;
};
/// All four; none of the last (the low balls) when he faces back or the aim is short of 2 yards past the spot; the
/// running and jumping catches alone when his strategies hold condition 27, the standing and low ones under 26.
[[nodiscard]] FieldCatchGroups FieldCatchGroupsOf(const FieldPlayer& player, const core::Vec3T& aim);

}  // namespace match
