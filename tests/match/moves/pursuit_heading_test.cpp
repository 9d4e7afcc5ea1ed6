// The pursuit heading: a pursuer faster than his target who keeps the heading it gives meets the target, whatever
// way the target runs across his line of sight; a slow or distant target is chased straight.
#include "core/math/angle.h"
#include "match/engine/players/steering.h"

#include <gtest/gtest.h>

#include <cmath>

namespace match {
namespace {

constexpr float kTopSpeed = 0.17723579f;  ///< yards a tick at full sprint

core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(std::lround(degrees * core::kFullTurn / 360.0)) & core::kAngleMask;
}

struct Chase {
    const char* name;
    core::Vec2T pursuer;
    core::Vec2T target;
    float targetHeadingDegrees;
    float pursuerSpeed;
    float targetSpeed;
};

/// Both run straight at their speeds, the pursuer on the heading taken once at the start; the closest they come.
float ClosestApproach(const Chase& chase)
{
    const float distance = std::hypot(chase.target.x - chase.pursuer.x, chase.target.y - chase.pursuer.y);
    const core::Angle heading = InterceptHeading(chase.pursuer, chase.pursuerSpeed, chase.target, 0, chase.targetSpeed,
                                                 Degrees(chase.targetHeadingDegrees), distance);
    const core::SinCos run = core::AngleSinCos(heading);
    const core::SinCos flee = core::AngleSinCos(Degrees(chase.targetHeadingDegrees));
    core::Vec2T p = chase.pursuer;
    core::Vec2T t = chase.target;
    float closest = distance;
    for (int tick = 0; tick < 600; ++tick) {
        p = {p.x + run.cos * chase.pursuerSpeed, p.y + run.sin * chase.pursuerSpeed};
        t = {t.x + flee.cos * chase.targetSpeed, t.y + flee.sin * chase.targetSpeed};
        closest = std::min(closest, std::hypot(t.x - p.x, t.y - p.y));
    }
    return closest;
}

class PursuitHeadingTest : public ::testing::Test {
protected:
    // Another test may have built the tables; only the test that built them takes them down, so that a later test
    // in the same process can build its own.
    void SetUp() override { ownAngles_ = core::AngleMathInit() == core::ErrorCode::Ok; }
    void TearDown() override
    {
        if (ownAngles_)
            (void)core::AngleMathShutdown();
    }

    bool ownAngles_ = false;
};

TEST_F(PursuitHeadingTest, AFasterPursuerCutsTheTargetOff)
{
    const float quick = kTopSpeed;
    const float slower = kTopSpeed * 0.9f;
    const Chase chases[] = {
        {"carrier square across, pursuer level beside his path", {0, 0}, {0, 10}, 0, quick, slower},
        {"carrier square the other way", {0, 0}, {0, 10}, 180, quick, slower},
        {"carrier up the sideline, pursuer from the middle", {-5, 20}, {20, 20}, 90, quick, slower},
        {"carrier running away at an angle", {0, 0}, {5, 8}, 60, quick, slower},
        {"carrier coming toward the pursuer at an angle", {0, 0}, {10, 20}, 240, quick, slower},
        {"carrier half as fast, crossing", {3, -4}, {-6, 12}, 20, quick, kTopSpeed * 0.5f},
    };
    for (const Chase& chase : chases)
        EXPECT_LT(ClosestApproach(chase), 0.25f) << chase.name;
}

TEST_F(PursuitHeadingTest, ATargetTooFastAcrossIsShadowedNotLost)
{
    // Square across and faster: no course meets him, and the parallel one loses no ground.
    const Chase chase{"", {0, 0}, {0, 10}, 0, kTopSpeed * 0.8f, kTopSpeed};
    const core::Angle heading =
        InterceptHeading(chase.pursuer, chase.pursuerSpeed, chase.target, 0, chase.targetSpeed, 0, 10.0f);
    EXPECT_EQ(heading, 0);
}

TEST_F(PursuitHeadingTest, ASlowOrDistantTargetIsChasedStraight)
{
    const core::Angle straightUp = core::kQuarterTurn;
    EXPECT_EQ(InterceptHeading({0, 0}, kTopSpeed, {0, 10}, 0, 0.017f, 0, 10.0f), straightUp);
    EXPECT_EQ(InterceptHeading({0, 0}, kTopSpeed, {0, 31}, 0, kTopSpeed, 0, 31.0f), straightUp);
    EXPECT_EQ(InterceptHeading({0, 0}, 0.0f, {0, 10}, 0, kTopSpeed, 0, 10.0f), straightUp);
}

}  // namespace
}  // namespace match
