// A player allowed to pick up a loose ball runs at it, slows within three yards and stops within three quarters;
// the target never leaves the field.
#include "match/assign/player_routines.h"

#include "core/math/angle.h"
#include "match/people/field_player.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

TEST(BallPickup, ApproachSlowsNearTheBallAndStopsOnIt)
{
    const bool ownsAngleMath = core::AngleMathInit() == core::ErrorCode::Ok;
    struct Case {
        float distance;
        float speed;
    };
    for (const Case& c :
         std::vector<Case>{{5.0f, 0.8f}, {3.0f, 0.8f}, {2.0f, 2.0f / 3.0f * 0.8f}, {1.0f, 0.46f}, {0.75f, 0.0f}}) {
        FieldPlayer player{};
        player.kind = EntityKind::Player;
        player.speed = 0.1f;
        PickupPlan plan{};
        PickupApproach(plan, {c.distance, 0.0f}, player);
        EXPECT_FLOAT_EQ(plan.speed, c.speed) << c.distance;
        EXPECT_EQ(plan.direction, 0) << c.distance;
        EXPECT_FLOAT_EQ(player.speed, c.distance <= 0.75f ? 0.0f : 0.1f) << c.distance;
    }
    FieldPlayer player{};
    player.kind = EntityKind::Player;
    player.position = {26.0f, 0.0f, 0.0f};
    PickupPlan plan{};
    PickupApproach(plan, {40.0f, 0.0f}, player);  // clamped to the sideline: 0.67 yards away, so he stops
    EXPECT_FLOAT_EQ(plan.speed, 0.0f);
    if (ownsAngleMath)
        (void)core::AngleMathShutdown();
}

}  // namespace
}  // namespace match
