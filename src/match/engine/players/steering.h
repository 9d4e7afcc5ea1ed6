// Steering and pursuit geometry: the eight direction sectors around a player and their crowd weights, the field
// bias of a ball carrier, nearest-player and clear-path searches, corridors ahead, intercept headings and the
// catch point of a pass.
#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

using SectorWeightArray = std::array<float, 8>;

/// The sector-weight builders by kind.
enum class SectorKind : int32_t { AllWithin15 = 0, Crowd = 1, AllByIndex = 2, Opponents = 3, Near = 4 };

/// The sector of a binary angle: ((a + 0x100000) >> 21) & 7.
[[nodiscard]] constexpr int32_t SectorOf(int32_t angle)
{
    return ((angle + 0x100000) >> 21) & 7;
}

/// A corridor ahead of a player.
struct FacingCorridor {
    const FieldPlayer* player;
    const FieldPlayer* other;
    int32_t maxAngle;
    float maxDistance;
    float halfWidth;
};

/// Clears the weights and runs the kind's builder.
void SectorWeights(SectorWeightArray& weights, SectorKind kind, const FieldPlayer& player);
void SectorWeightsAllWithin15(SectorWeightArray& weights, const FieldPlayer& player);
void SectorWeightsAllByIndex(SectorWeightArray& weights, const FieldPlayer& player);
void SectorWeightsOpponents(SectorWeightArray& weights, const FieldPlayer& player);
/// Adds the carrier's field-position bias row and the run-hole adjustments; the row used.
int32_t SectorFieldBias(const FieldPlayer& carrier, SectorWeightArray& weights);
/// The least crowded sector, preferring the one nearest the angle (-1 for none).
[[nodiscard]] int32_t LeastCrowdedSector(const SectorWeightArray& weights, int32_t preferredAngle);
[[nodiscard]] float SortedSectorWeight(const FieldPlayer& player, SectorKind kind, int32_t rank);
[[nodiscard]] FieldPlayer* NearestPlayerOfSide(const FieldPlayer& player, int32_t side, int32_t first, int32_t end,
                                               float& distance);
[[nodiscard]] bool IsPathClear(const FieldPlayer& from, const FieldPlayer& to, FieldPlayer** blocker);
[[nodiscard]] bool IsPathClearWithin(const FieldPlayer& from, const FieldPlayer& to, FieldPlayer** blocker,
                                     float margin);
[[nodiscard]] bool IsPathToPointClear(const FieldPlayer& from, core::Vec3T target, FieldPlayer** blocker,
                                      float extraReach, const uint8_t* opcodes, int32_t opcodeCount);
[[nodiscard]] bool IsPathToPointClearAll(const FieldPlayer& from, core::Vec3T target, FieldPlayer** blocker,
                                         float extraReach);
[[nodiscard]] bool IsInFacingCorridor(const FacingCorridor& corridor);
[[nodiscard]] FieldPlayer* NearestPlayerInCorridor(const FieldPlayer& player, int32_t side, float& distance,
                                                   int32_t maxAngle, float maxDistance, float halfWidth,
                                                   int32_t direction);
/// The heading on which the pursuer meets the target.
[[nodiscard]] int32_t InterceptHeading(core::Vec2T pursuer, float pursuerSpeed, core::Vec2T target, int32_t unused,
                                       float targetSpeed, int32_t targetHeading, float distance);
[[nodiscard]] int32_t ReceiverTargetStatus(const FieldPlayer& player);
/// The distance from passer to receiver; writes the catch point.
float PassCatchPoint(core::Vec3T& point, const FieldPlayer& passer, const FieldPlayer& receiver, int16_t leadTicks);

}  // namespace match
