// Moves, huddles and lining up: the walker that takes a player to a place with a final facing, its look-ahead
// avoidance, and the handlers of the move, huddle, line-up, move-to-point, wait and stance commands.
#pragma once

#include "core/math/vector.h"

#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

using Vec2 = core::Vec2T;
using Vec3 = core::Vec3T;

uint8_t AfterPlayCheckOnly(AssignEntity& entity);
uint8_t MoveByStart(AssignEntity& entity);
/// The per-frame step of a bearing move, run at the leg's end point, so that a runner who has passed it turns back to
/// it (a back who waits there for the hand-off); 1 once the line through the end is passed.
uint8_t MoveByUpdate(AssignEntity& entity);
/// The same step run on along the leg's bearing past its end (a back running on under a toss in the air).
uint8_t MoveByOnBearingUpdate(AssignEntity& entity);
uint8_t MoveByStraightUpdate(AssignEntity& entity);
uint8_t MoveByMirror(AssignEntity& entity, int32_t event);
uint8_t LineUpStart(AssignEntity& entity);
uint8_t LineUpUpdate(AssignEntity& entity);
uint8_t WalkerMirror(AssignEntity& entity, int32_t event);
uint8_t HuddleStart(AssignEntity& entity);
uint8_t MoveToPointStart(AssignEntity& entity);
uint8_t MoveToPointUpdate(AssignEntity& entity);
uint8_t WaitForSignalUpdate(AssignEntity& entity);
uint8_t StanceStart(AssignEntity& entity);
uint8_t StanceUpdate(AssignEntity& entity);
uint8_t ReactionCodeStart(AssignEntity& entity);
/// One tick of the walker; true when the player stands at the target with the final facing.
bool MoveToSpot(FieldPlayer& player);
void AvoidanceScan(float& speedFactor, FieldPlayer& player, Vec2 target);
void AvoidanceSteer(FieldPlayer& player, Vec2& target, float& speedFactor);
void ClosestApproach(FieldEntity& obstacle, FieldPlayer& mover, float radius);
/// Rewrites bytes 1 and 2 of a current 3 or 19 from the stored target; the new byte 2.
uint8_t EncodeMoveFromTarget(FieldPlayer& player);
/// Puts the player on his walker target at once.
void PlaceAtSpot(FieldPlayer& player);
/// Whether the walker has brought the player to his target with its final facing.
[[nodiscard]] bool WalkerArrived(const WalkerState& walker);

}  // namespace match
