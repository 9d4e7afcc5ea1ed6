// The pass action (command 15): the throw, pump fake, spike or throw-away that the passer queues, the release
// window and the accuracy of the throw: its range, the miss by rating, posture, hurry and distance.
#pragma once

#include "core/math/vector.h"
#include "match/assign/commands/assign_script.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

enum class PassActionKind : uint8_t {
    Throw = 0,
    CpuThrow = 1,
    Spike = 2,
    ThrowAway = 3,
    PumpFake = 4,
    FakeSpike = 5,
    TouchThrowA = 6,
    TouchThrowB = 7,
    EndZone = 8,
};

inline constexpr uint8_t kNoPassTarget = 255;

/// Stands the passer and queues command 15 by the kind.
void QueuePassAction(FieldPlayer& player, PassActionKind kind, uint8_t target, uint8_t style);

uint8_t PassActionStart(AssignEntity& entity);
uint8_t PassActionInterrupt(AssignEntity& entity);
uint8_t PassActionUpdate(AssignEntity& entity);
uint8_t PassActionCheck(AssignEntity& entity);

/// Ticks since the release under which a hit on the passer is late.
[[nodiscard]] int32_t LateHitThreshold(const FieldPlayer& player);
[[nodiscard]] float RunThrowPenalty(const FieldPlayer& player);
/// Yards, 40 to 80 by the arm; while a throw is pending, times the pass choice's aim quality.
[[nodiscard]] float ThrowRange(const FieldPlayer& player, float aimQuality, bool pending);
[[nodiscard]] int32_t PassAccuracyRating(const FieldPlayer& player, float distance);
[[nodiscard]] float PassAccuracyFactor(const FieldPlayer& player, float distance);
void ThrowPostureFactors(core::Vec3T target, float& aimQuality, const FieldPlayer& passer, float& releaseQuality);
void MissSize(const FieldPlayer& passer, float& radius, float& limit, float extraError, float releaseQuality,
              float distance);
/// The direction of the miss: any way without a target, else mostly behind the target's run.
[[nodiscard]] int32_t MissDirection(const FieldPlayer& passer, float distance, const FieldPlayer* target);
bool HurryEffect(float& aimQuality, const FieldPlayer& passer, float& releaseQuality, float distance);
void PlaceThrow(const FieldPlayer& passer, core::Vec3T& target, core::Vec3T offset, float& releaseQuality,
                float& aimQuality, const FieldPlayer* receiver, bool pending);
[[nodiscard]] float FarthestReceiverDistance(const FieldPlayer& passer);

}  // namespace match
