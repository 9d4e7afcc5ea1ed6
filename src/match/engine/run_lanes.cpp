#include "match/engine/run_lanes.h"

#include "core/math/angle.h"
#include "match/engine/block_state.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

/// The squared distance a search starts from: about 181 yards.
constexpr float kSearchLimitSquared = 32767.0f;

float DistanceSquared(const FieldEntity& a, const FieldEntity& b)
{
    const float dx = b.position.x - a.position.x;
    const float dy = b.position.y - a.position.y;
    return dx * dx + dy * dy;
}

}  // namespace

FieldPlayer* NearestInCone(const FieldPlayer& player, int32_t side, int32_t first, int32_t end, int32_t centre,
                           int32_t halfWidth, float& distance, bool skipEngaged)
{
    float best = kSearchLimitSquared;
    FieldPlayer* nearest = nullptr;
    if (side >= 0 && side <= 1) {
        const int32_t last = std::min<int32_t>(end, kPlayersPerSide);
        for (int32_t index = std::max(first, 0); index < last; ++index) {
            FieldPlayer* other = PlayerRecordAt(static_cast<uint8_t>(side), static_cast<uint8_t>(index));
            if (other == nullptr || other == &player)
                continue;
            if (skipEngaged && IsPlayerEngaged(other))
                continue;
            if (core::AngleDistance(EntityAngleTo(player, *other), centre) >= halfWidth)
                continue;
            const float squared = DistanceSquared(player, *other);
            if (squared < best) {
                best = squared;
                nearest = other;
            }
        }
    }
    distance = std::sqrt(best);
    return nearest;
}

}  // namespace match
