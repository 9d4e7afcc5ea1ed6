// A deep defender keeps his cushion a yard on his side of the receiver and short of him, and cuts towards him in
// steps of at most five yards while the receiver runs his route.
#include "match/assign/coverage/zone_coverage.h"

#include "core/math/angle.h"
#include "match/people/field_player.h"

#include <gtest/gtest.h>

#include <cmath>

namespace match {
namespace {

class DeepCushion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ownsAngleMath = core::AngleMathInit() == core::ErrorCode::Ok;
        defender.kind = receiver.kind = EntityKind::Player;
        receiver.position = {0.0f, 20.0f, 0.0f};
        receiver.heading = core::kQuarterTurn;  // straight downfield
        defender.position = {3.0f, 10.0f, 0.0f};
        defender.heading = 0;
    }
    FieldPlayer defender{};
    FieldPlayer receiver{};
    void TearDown() override
    {
        if (ownsAngleMath)
            (void)core::AngleMathShutdown();
    }
    bool ownsAngleMath = false;
};

TEST_F(DeepCushion, AYardInsideAndShortOfAnUnbracketedReceiver)
{
    Vec2 point{};
    DeepCushionPoint(receiver, defender, &point);
    EXPECT_FLOAT_EQ(point.x, 1.0f);
    EXPECT_FLOAT_EQ(point.y, 19.0f);
    EXPECT_FLOAT_EQ(defender.work.deepZone.zoneSpeed, 1.0f);

    defender.position = {-3.0f, 10.0f, 0.0f};  // from the other side: the yard is on that side
    DeepCushionPoint(receiver, defender, &point);
    EXPECT_FLOAT_EQ(point.x, -1.0f);
}

TEST_F(DeepCushion, CutStepsTowardsARouteRunnerAreAtMostFiveYards)
{
    receiver.script[0] = {{19, 0, 0, 0}};
    Vec2 point{};
    DeepCushionPoint(receiver, defender, &point);
    const float step = std::hypot(point.x - defender.position.x, point.y - defender.position.y);
    EXPECT_NEAR(step, 5.0f, 1e-4f);
    // the receiver's heading turned 30 degrees (the limit) towards the cushion point
    EXPECT_NEAR(point.x, 3.0f + 5.0f * std::cos(2.0943951f), 1e-3f);
    EXPECT_NEAR(point.y, 10.0f + 5.0f * std::sin(2.0943951f), 1e-3f);

    defender.position = {2.0f, 16.0f, 0.0f};  // closer than five yards: the step stops at the cushion distance
    DeepCushionPoint(receiver, defender, &point);
    const float toCushion = std::hypot(1.0f - 2.0f, 19.0f - 16.0f);
    EXPECT_NEAR(std::hypot(point.x - 2.0f, point.y - 16.0f), toCushion, 1e-4f);
}

TEST_F(DeepCushion, ADefenderHoldsWhenTheReceiversLeadPointIsBehindHim)
{
    receiver.heading = core::kHalfTurn + core::kQuarterTurn;  // back towards the line, away from the point's side
    receiver.position = {0.0f, 30.0f, 0.0f};
    defender.position = {3.0f, 10.0f, 0.0f};
    Vec2 point{};
    DeepCushionPoint(receiver, defender, &point);
    // his lead point along the route lies behind the defender's back: he holds his ground
    EXPECT_FLOAT_EQ(point.x, defender.position.x);
    EXPECT_FLOAT_EQ(point.y, defender.position.y);
    EXPECT_FLOAT_EQ(defender.work.deepZone.zoneSpeed, 0.0f);
}

}  // namespace
}  // namespace match
