// A zone defender's edges and reference points: where his zone ends against a receiver crossing it, how much
// depth a faster receiver earns, and where he plays a ball in the air.
#include "match/assign/coverage/zone_coverage.h"

#include "core/math/angle.h"
#include "match/people/field_player.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

class ZoneGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ownsAngleMath = core::AngleMathInit() == core::ErrorCode::Ok;
        defender.kind = receiver.kind = EntityKind::Player;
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

TEST_F(ZoneGeometry, ZoneEdgeFollowsARunningReceiverElseTheDefendersSide)
{
    struct Case {
        float defenderX;
        float receiverSpeed;
        core::Angle motion;
        float edge;
    };
    const Vec2 point{5.0f, 10.0f};
    const std::vector<Case> cases = {
        {6.0f, 0.1f, 0, 9.0f},                   // running to +x inside the zone: the +x edge
        {4.0f, 0.1f, core::kHalfTurn, 1.0f},     // running to -x: the -x edge
        {4.0f, 0.05f, 0, 1.0f},                  // too slow to count: the defender's side (-x of the point)
        {6.0f, 0.1f, core::kQuarterTurn, 9.0f},  // running upfield: the defender's side (+x)
        {12.0f, 0.1f, core::kHalfTurn, 9.0f},    // outside the half width the receiver's run does not count
    };
    for (const Case& c : cases) {
        defender.position = {c.defenderX, 10.0f, 0.0f};
        receiver.speed = c.receiverSpeed;
        receiver.movementDirection = c.motion;
        float x = 0;
        ZoneEdgeX(defender, receiver, point, x, 4.0f);
        EXPECT_FLOAT_EQ(x, c.edge) << c.defenderX << " " << c.receiverSpeed;
    }
}

TEST_F(ZoneGeometry, FasterReceiverEarnsDepthInWholeRatingSteps)
{
    struct Case {
        int16_t theirs, own;
        float extra;
    };
    for (const Case& c : std::vector<Case>{{200, 200, 0.0f}, {150, 200, 0.0f}, {255, 128, 10.0f}, {210, 200, 0.8f}}) {
        receiver.ratings[static_cast<size_t>(Rating::Speed)] = c.theirs;
        defender.ratings[static_cast<size_t>(Rating::Speed)] = c.own;
        float extra = -1;
        (void)ReceiverSpeedEdge(nullptr, extra, receiver, defender);
        EXPECT_FLOAT_EQ(extra, c.extra) << c.theirs << " " << c.own;
    }
    defender.position = {0.0f, 10.0f, 0.0f};
    receiver.position = {0.0f, 13.0f, 0.0f};
    float extra = 0;
    EXPECT_TRUE(ReceiverSpeedEdge(nullptr, extra, receiver, defender));
    const Vec2 deep{0.0f, 17.0f};
    EXPECT_FALSE(ReceiverSpeedEdge(&deep, extra, receiver, defender));
}

TEST_F(ZoneGeometry, PlayingTheReceiverAnchorsNearTheLanding)
{
    BallInfo ball;
    ball.landing = {0.0f, 20.0f};
    defender.position = {9.0f, 15.0f, 0.0f};
    Vec2 aim{}, anchor{};
    BallReactionPlayReceiver(aim, ball, anchor, nullptr, defender);
    EXPECT_EQ(aim.x, 0.0f);
    EXPECT_EQ(aim.y, 20.0f);
    EXPECT_FLOAT_EQ(anchor.x, 2.0f);  // a third of 9, at most 2
    EXPECT_FLOAT_EQ(anchor.y, 20.0f);

    defender.position = {-3.0f, 15.0f, 0.0f};
    struct Case {
        float receiverY, anchorY;
    };
    for (const Case& c : std::vector<Case>{{10.0f, 19.0f}, {17.0f, 21.0f}, {25.0f, 22.0f}}) {
        receiver.position = {0.0f, c.receiverY, 0.0f};
        BallReactionPlayReceiver(aim, ball, anchor, &receiver, defender);
        EXPECT_FLOAT_EQ(anchor.x, -1.0f);
        EXPECT_FLOAT_EQ(anchor.y, c.anchorY) << c.receiverY;
    }
}

}  // namespace
}  // namespace match
