// The snap and the steps before it: walking to the formation spot, spotting the ball, getting set (with the
// flinch into a false start), the quarterback's cadence and its gestures, a receiver's pre-snap read of the
// defence, taking the snap, and the holder of a place kick.
#pragma once

#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct AssignmentCommand;

/// The walk to the formation spot.
enum class FormationWalkStage : uint8_t { WaitAnimation = 0, Start = 1, Walk = 2, Arrived = 3 };

/// Animations of these steps.
inline constexpr int32_t kAnimJog = 86;
inline constexpr int32_t kAnimShuffle = 88;
inline constexpr int32_t kAnimSideStep = 87;
inline constexpr int32_t kAnimFlinch = 98;
inline constexpr int32_t kAnimCadenceGesture = 83;
inline constexpr int32_t kAnimCadenceSet = 91;
inline constexpr int32_t kAnimSpotBall = 111;
inline constexpr int32_t kAnimSnapTurn = 47;
inline constexpr int32_t kAnimSnap = 32;
inline constexpr int32_t kAnimHolder = 41;

uint8_t FormationWalkStart(AssignEntity& entity);
uint8_t FormationWalkUpdate(AssignEntity& entity);
uint8_t SpotBallStart(AssignEntity& entity);
uint8_t SpotBallInterrupt(AssignEntity& entity);
uint8_t SpotBallUpdate(AssignEntity& entity);
uint8_t SetStanceStart(AssignEntity& entity);
uint8_t SetStanceInterrupt(AssignEntity& entity);
uint8_t SetStanceUpdate(AssignEntity& entity);
uint8_t CadenceStart(AssignEntity& entity);
uint8_t CadenceInterrupt(AssignEntity& entity);
uint8_t CadenceUpdate(AssignEntity& entity);
uint8_t PreSnapReadStart(AssignEntity& entity);
uint8_t PreSnapReadUpdate(AssignEntity& entity);
void PreSnapReadPrepare(AssignmentCommand& command);
uint8_t TakeSnapStart(AssignEntity& entity);
uint8_t TakeSnapUpdate(AssignEntity& entity);
void TakeSnapPrepare(AssignmentCommand& command);
uint8_t HolderStart(AssignEntity& entity);
uint8_t HolderUpdate(AssignEntity& entity);

/// Arms (or disarms) the flinch of a player getting set.
void ArmFlinch(FieldPlayer& player);
void CadenceReaction(FieldPlayer& player);
void PlayerSignalEvent19(FieldPlayer& player, int32_t a, int32_t b);
/// The holder of a place kick takes the snapped ball.
bool HolderTakesBall(FieldPlayer& holder);
/// Completes a spotting player's walk to the spot at once.
void SpotBallFinishNow(FieldPlayer& player);

/// The pre-snap read's chance of a correct read by Awareness (0..255).
[[nodiscard]] float PreSnapReadChance(int32_t awareness);
void PreSnapRead(FieldPlayer& player);
[[nodiscard]] bool PreSnapSituation(const FieldPlayer& player, uint8_t mask);
void SnapAnimation(FieldPlayer& player);
void CadenceGesture(FieldPlayer& player, uint8_t variant1, uint8_t variant2, uint8_t variant3);
void CadenceReactions(FieldPlayer& player, bool backsOnly);
/// The snap variant for a snap kind.
[[nodiscard]] uint8_t SnapVariant(uint8_t kind);

}  // namespace match
