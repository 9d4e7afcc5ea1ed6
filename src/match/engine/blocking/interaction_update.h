// The per-frame interaction update: each frame of live play it moves every player's block engagement through its
// states (assigned, engaged, linked by an interaction, released), runs the blocker assignment, the shed decisions,
// the engagement starts and the engaged pairs, and turns locked-in defenders toward the ball.
#pragma once

#include "match/engine/blocking/block_state.h"

namespace match {

struct FieldPlayer;

/// One frame of the engine; runs after the assignment interpreter.
void InteractionFrameUpdate();
/// The engagement-state step of the offensive players.
void UpdateBlockerContacts();
/// The turn step of the locked-in defenders.
void UpdateEngagedDefenders();
/// Sets the player's own side of an engagement with the partner; the caller links the partner.
void EngagePartner(FieldPlayer& player, const FieldPlayer& partner, EngagementState state);
/// Ends the player's engagement and unlinks the partner (whose own engagement ends unless he is interaction-linked).
void ReleaseContact(FieldPlayer& player);
/// Block mode 0; releases the offensive player, or the defensive player's partner.
void ReleaseLinePair(FieldPlayer& player);
/// Play start: the clock and slide direction to 0, every engagement zeroed, the contest biases to 1.
void ResetInteractionLinks();
/// Assigned or engaged, close enough (or on a punt in flight), and standing so that they can lock up.
[[nodiscard]] bool IsInBlockContact(const FieldPlayer& player);
[[nodiscard]] bool BlockEngageGeometry(const FieldPlayer& player, const FieldPlayer& other);
/// Whether the opponent holds the player in a block: each is the other's partner and the player is in block
/// contact with him. A player so held cannot go for a loose ball.
[[nodiscard]] bool BlockContestHolds(const FieldPlayer& player, const FieldPlayer& opponent);
/// Both players have the same engagement animation pending.
[[nodiscard]] bool SameEngageAnimation(const FieldPlayer& a, const FieldPlayer& b);
/// The angle a locked-in defender must see between his blocker and the carrier before he may turn.
[[nodiscard]] int32_t DisengageAngle(const FieldPlayer& defender, const FieldPlayer& blocker);

}  // namespace match
