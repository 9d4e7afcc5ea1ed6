// Services that the player command handlers and the step handlers share: the queued after-play reaction, the
// push-apart vector, huddle spots, loose-ball assignment, the ball pick-up plan, the walker's set-up and speed, target
// clamping, the pass-lane test, the move-command encoder, block and pancake routines, tackle timing, the get-up queue
// and the knock-down eligibility test.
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

struct BallRecord;

/// The seven free-move animations.
inline constexpr std::array<uint16_t, 7> kFreeMoveAnims = {74, 207, 208, 209, 218, 219, 220};

/// The tackle timing of TackleHitDelay.
struct TackleTiming {
    int16_t delay = 0;
    float ratio = 0;
};

void QueueDelayedReaction(int32_t mode, FieldPlayer& player);
/// Queues the after-play reaction (62) in match phases 4 and 5; true when queued.
bool QueueAfterPlayReaction(FieldPlayer& player, int32_t mode);
void QueueAfterPlayReactionNow(FieldPlayer& player, int32_t mode);
/// Clears a queued 62 of all 22 players.
void ClearQueuedReactions();
/// Adds the weighted push away from every other person.
void PushApartVector(FieldPlayer& player, Vec2& vector);
/// 6 holding a ball, 1 moving, 7 the play over for the sidelines, else 4.
[[nodiscard]] uint8_t IdlePoseClass(FieldPlayer& player);
/// The player's huddle spot and heading relative to the dead-ball spot.
void HuddleSpot(Vec2& position, int32_t& heading, FieldPlayer& player, bool tight, bool jitter);
/// Gives the loose ball's nearby players their field-the-ball commands.
void AssignFieldLooseBall(int32_t ball);
void BallAheadPosition(Vec3& out, const BallRecord& ball, float time);
[[nodiscard]] bool ScoopAllowedAgainstBlock(const BallRecord& ball, FieldPlayer& player);
[[nodiscard]] bool NoOtherScooper(const BallRecord& ball, FieldPlayer& player);
/// Plans the best pick-up variant; true when one was found.
bool PlanBallPickup(bool forced, PickupPlan& plan, FieldPlayer& player, const BallRecord& ball, uint8_t hand);
[[nodiscard]] bool PickupAllowed(FieldPlayer& player, const PickupPlan& plan);
void PickupApproach(PickupPlan& plan, Vec2 target, FieldPlayer& player);
/// Starts the scoop animation; its track or 0xFFFF.
uint16_t StartScoop(FieldPlayer& player, PickupPlan& plan, uint8_t link0, uint8_t link1, uint8_t link2);
/// Aims the walker; a rate of -1.0 lets it choose.
void MoveToPointInit(WalkerState& walker, FieldPlayer& player, Vec2 target, int32_t finalFacing, float sidestepRate);
/// The walker's wanted speed factor.
[[nodiscard]] float MoveToPointSpeed(FieldPlayer& player, WalkerState& walker, float distance);
void ArrivalTime(FieldPlayer& player, float& time, float& distance, float speedFactor, Vec2 target);
void SidestepTarget(FieldPlayer& player, int32_t heading, Vec2& point, float rate);
/// Keeps a move target on the field; when x was clamped the heading turns toward the clamped point.
void ClampMoveTarget(FieldPlayer& player, Vec2& target, int32_t& heading);
void FormationSpotForPlayer(FieldPlayer& player, Vec2& point);
/// Whether a passer's lane is blocked by a nearby defender.
[[nodiscard]] bool PassLaneBlocked(FieldPlayer& player);
/// Byte 1 = distance x 8, byte 2 = the 7-bit direction from `from` to `to`.
void EncodeMoveCommand(AssignmentCommand& command, Vec2 from, Vec2 to);
void EndBlockingAction(FieldPlayer& player);
void ChargeBlockTime(uint8_t time, FieldPlayer& player);
[[nodiscard]] bool IsPancake(FieldPlayer& blocker, FieldPlayer& defender);
void PostPancakeEvent(FieldPlayer& blocker, FieldPlayer& defender);
/// Both tests of the tackle update for a loose helmet: the player's (no drill, no online match, his figure lets the
/// helmet go) and the hit's (only while the forced-pop switch is on; a hard hit still makes its draw).
[[nodiscard]] bool HelmetPopAllowed(FieldPlayer& player, const TackledState& tackle);
void SetForcedHelmetPop(bool on);
/// The ticks before the hit of a tackle; keeps the delay and ratio.
int32_t TackleHitDelay(FieldPlayer& player, TackleTiming& timing);
/// Queues the get-up: mode 1 replaces, 2 replaces the head, else pushes.
void QueueGetUp(FieldPlayer& player, int32_t mode);
[[nodiscard]] bool IsFreeMoveAnim(uint16_t animation);
[[nodiscard]] bool CanTakeContactReaction(FieldPlayer& player);
void StartAnimation165(FieldPlayer& player, uint8_t link0, uint8_t link1);
void StartAnimation167(FieldPlayer& player);
void PlayerSettleAnimation(FieldEntity& person);
void PlayerSetCarryArm(FieldPlayer& player, uint8_t arm);
/// Whether the quarterback's move of that length is his drop, which stops at its end.
[[nodiscard]] bool QuarterbackDropCheck(FieldPlayer& player, float moveLength);

}  // namespace match
