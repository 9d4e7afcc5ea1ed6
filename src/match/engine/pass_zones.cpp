#include "match/engine/pass_zones.h"

#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"

namespace match {
namespace {

constexpr float kSpeedToFraction = 5.6422014f;
constexpr float kCrossingSpeed = 0.46f;
constexpr float kCrossingTicks = 40.0f;
constexpr float kCrossingReach = 6.0f;

}  // namespace

bool CrossesLineAhead(const FieldPlayer& player)
{
    if (player.speed * kSpeedToFraction < kCrossingSpeed)
        return false;
    const core::Vec2T ahead = EntityPredictPosition(player, kCrossingTicks);
    const float beyond = ahead.y - ScrimBallSpot().y;
    return beyond > kCrossingReach || beyond <= -kCrossingReach;
}

}  // namespace match
