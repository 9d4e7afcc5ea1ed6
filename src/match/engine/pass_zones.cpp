/*
 * These helpers answer questions about a player's movement, defensive duty and route class,
 * reading the player records, the ball spot and the current defence scheme without changing any of
 * them. The duty tests go by the commands in a player's script, while the lineman test goes by his
 * playing position alone.
 */
#include "match/engine/pass_zones.h"

#include "core/math/angle.h"
#include "match/assign/assign_script.h"
#include "match/flow/play_info.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "pending/match_steps.h"

namespace match {
namespace {

// One divided by this is about 0.1772 a tick, the speed that counts as 1.0; the 0.46 limit is
// therefore about 0.0815 a tick.
constexpr float kSpeedToFraction = 5.6422014f;
constexpr float kCrossingSpeed = 0.46f;
constexpr float kCrossingTicks = 40.0f;
constexpr float kCrossingReach = 6.0f;

}  // namespace

bool CrossesLineAhead(const FieldPlayer& player)
{
    if (player.speed * kSpeedToFraction < kCrossingSpeed)
        return false;
    // The test looks 40 ticks ahead and is true on either side of the ball spot. The ends differ:
    // exactly 6 beyond gives false, exactly 6 behind gives true.
    const core::Vec2T ahead = EntityPredictPosition(player, kCrossingTicks);
    const float beyond = ahead.y - ScrimBallSpot().y;
    return beyond > kCrossingReach || beyond <= -kCrossingReach;
}

}  // namespace match

namespace match {
namespace {

constexpr uint8_t kDeepZoneCommand = 40;
constexpr uint8_t kRushCommand = 2;
constexpr uint8_t kBlitzLegCommand = 30;

}  // namespace

bool IsWithinAngleOfFacing(const FieldPlayer& defender, const FieldPlayer& player, int32_t angle)
{
    return core::AngleDistance(EntityAngleTo(defender, player), defender.heading) <= angle;
}

bool IsDefensiveLineman(const FieldPlayer& player)
{
    return player.playingPosition >= 10 && player.playingPosition <= 12;
}

bool IsDefenderOnCommand2Or30(const FieldPlayer& player)
{
    const uint8_t command = player.script[0].Opcode();
    return player.team == ScrimDefenseSide() && (command == kRushCommand || command == kBlitzLegCommand);
}

int32_t CountDeepZoneDefenders()
{
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    int32_t count = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(defence, index);
        if (player != nullptr &&
            AssignFind(AssignKind::Player, player->script.data(), kDeepZoneCommand, 0) != kAssignNotFound)
            ++count;
    }
    return count;
}

bool IsSchemeRoute(const FieldPlayer& player)
{
    // The class is taken at the player's present x, so the answer can change as he moves. Class 5,
    // for example, counts under scheme 2 alone.
    const uint8_t routeClass = RouteClassify(player.script, player.position.x);
    switch (DefenseScheme()) {
    case 1:
        return routeClass == 4;
    case 2:
        return routeClass == 4 || routeClass == 5 || routeClass == 6;
    case 3:
        return routeClass == 4 || routeClass == 6 || routeClass == 1;
    default:
        return false;
    }
}

}  // namespace match

namespace match {

void PredictPlayerPosition(const FieldPlayer& player, core::Vec2T& point, float ticks)
{
    point = EntityPredictPosition(player, ticks);
}

}  // namespace match
