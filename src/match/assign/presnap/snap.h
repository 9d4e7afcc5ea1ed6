// The snap: the play becomes live, the per-play systems reset, the ball goes to the snapper and the first commands to
// the snapper and the quarterback, and every standing player gets a short reaction delay. Also the play-boundary
// operations: a side back to its huddle spots, the play-over test of the sideline people and their bumps.
#pragma once

#include <cstdint>

namespace match {

struct FieldEntity;

/// A snapper less than this far ahead of the quarterback hands the ball back; farther, he tosses it.
inline constexpr float kHandOffDistance = 2.5f;
/// A player slower than this stands still at the snap.
inline constexpr float kStandingSpeed = 0.017723579f;
/// Beyond this distance from the centre line a person may run into the sideline people.
inline constexpr float kSidelineBumpX = 25.666666f;

/// The play becomes live (called by the match flow at the snap).
void SnapStart();
/// The ball and the first commands at the snap.
void SnapHandOff();
/// Sends the side's players to their huddle spots, once a side and play.
void TeamToHuddle(int32_t side);
/// A new play: both sides may be sent to the huddle again.
void TeamToHuddleReset();
/// Whether the side has been sent to its huddle spots since the last snap; false for another side or without the
/// players' block.
[[nodiscard]] bool TeamSentToHuddle(int32_t side);
/// Whether the play is over for the sideline people.
[[nodiscard]] bool PlayOverForSidelines();
/// A person near a sideline in play who heads at the nearest sideline person ahead of him: within a yard that one
/// dodges him (the chain gang, the ball boys), farther off a chain-gang member steps aside while he runs.
void SidelineBump(FieldEntity& person);
/// The reaction delay of a standing player at the snap, in 32nds of a second (byte 1 of command 51): awareness and
/// acceleration on the 0-255 scale, the draw 0-14.
[[nodiscard]] uint8_t SnapReactionDelay(int32_t awareness, int32_t acceleration, int32_t draw, bool defense);

}  // namespace match
