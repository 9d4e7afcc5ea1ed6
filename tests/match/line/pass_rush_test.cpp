// The rush decisions that turn distance, depth and the rated pace into a rusher's speed and angle.
#include "match/assign/rush/pass_rush.h"

#include "core/math/angle.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine_fixture.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace match {
namespace {

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(core::kFullTurn) / 360.0f);
}

class PassRush : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();  // the scrimmage situation that the rush reads
        ownsAngleMath = core::AngleMathInit() == core::ErrorCode::Ok;
        rusher.kind = EntityKind::Player;
        target.kind = EntityKind::Player;
        target.index = 1;
    }
    void TearDown() override
    {
        if (ownsAngleMath)
            (void)core::AngleMathShutdown();  // shutting down what this test started cannot fail in a way it checks
        EngineStateTest::TearDown();
    }
    FieldPlayer rusher{};
    FieldPlayer target{};
    bool ownsAngleMath = false;
};

TEST_F(PassRush, RatedPaceCodeFallsAsRecognitionAndAgilityRise)
{
    struct Case {
        int16_t izif, agility;
        uint8_t code;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 15}, {255, 255, 0}, {100, 60, 10}, {255, 0, 8}}) {
        rusher.ratings[static_cast<size_t>(Rating::ManCoverage)] = c.izif;
        rusher.ratings[static_cast<size_t>(Rating::Agility)] = c.agility;
        EXPECT_EQ(RatedPaceCode(rusher), c.code) << c.izif << " " << c.agility;
    }
}

TEST_F(PassRush, ClosingOnAMarkedHolderSlowsThenStopsThenCreeps)
{
    target.flags = 1u << 23;
    struct Case {
        float distance;
        int32_t engagement;
        float speed;
        uint8_t mode;
    };
    const std::vector<Case> cases = {
        {5.0f, 0, 0.9f, 3},    // beyond 4.25 nothing changes
        {3.0f, 0, 0.46f, 8},   // the run pace
        {2.125f, 0, 0.0f, 8},  // stops
        {1.75f, 0, 0.0f, 8},   // still stopped at exactly 1.75
        {1.0f, 0, 0.23f, 8},   // a free rusher creeps in
        {1.0f, 4, 0.0f, 8},    // an engaged one stays put
    };
    for (const Case& c : cases) {
        rusher.engagement.state = c.engagement;
        RushSteering steering{};
        steering.speed = 0.9f;
        steering.mode = 3;
        RushSpeedByTurn(&target, rusher, steering, rusher.heading, rusher.heading, c.distance);
        EXPECT_FLOAT_EQ(steering.speed, c.speed) << c.distance;
        EXPECT_EQ(steering.mode, c.mode) << c.distance;
    }
}

TEST_F(PassRush, SharpTurnsCostSpeed)
{
    RushSteering steering{};
    steering.speed = 1.0f;
    steering.mode = 1;
    RushSpeedByTurn(nullptr, rusher, steering, Degrees(90), 0, 10.0f);
    EXPECT_NEAR(steering.speed, std::cos(3.14159265f / 4) * 0.8f, 1e-3f);
    EXPECT_EQ(steering.mode, 0);

    steering = RushSteering{};
    steering.speed = 1.0f;
    RushSpeedByTurn(nullptr, rusher, steering, Degrees(30), 0, 10.0f);  // within 33 degrees: full speed
    EXPECT_FLOAT_EQ(steering.speed, 1.0f);
}

TEST_F(PassRush, ContainAngleTurnsByDepthAndLane)
{
    rusher.position = {0.0f, 40.0f, 0.0f};
    target.position = {0.0f, 5.0f, 0.0f};  // 35 yards shallower: the full 60 degrees
    const core::Angle base = Degrees(270);
    RushSteering steering{};
    EXPECT_EQ(RushContainAngle(rusher, steering, target, base, 0.0f, 2.0f, 5), (base - Degrees(60)) & core::kAngleMask);
    EXPECT_EQ(RushContainAngle(rusher, steering, target, base, 0.0f, 2.0f, 6), (base + Degrees(60)) & core::kAngleMask);
    EXPECT_EQ(RushContainAngle(rusher, steering, target, base, 0.0f, 2.0f, 0), base);

    target.position = {0.0f, 39.5f, 0.0f};  // at most a yard deeper: no turn
    EXPECT_EQ(RushContainAngle(rusher, steering, target, base, 0.0f, 2.0f, 5), base);

    target.position = {-2.0f, 22.5f, 0.0f};  // half the depth, on the -x side: turns the smaller way
    const core::Angle turned = RushContainAngle(rusher, steering, target, base, 0.0f, 2.0f, 0);
    EXPECT_NEAR(static_cast<float>(base - turned), static_cast<float>(Degrees(30)), 64.0f);
}

TEST_F(PassRush, SpreadPutsRushersInLanesAcrossTheField)
{
    FieldPlayer a{}, b{}, c{};
    std::vector<FieldPlayer*> rushers = {&a, &b, &c};
    for (FieldPlayer* p : rushers)
        p->position = {0.0f, 20.0f, 0.0f};
    RushSteering steering{};
    const core::Angle first = RushSpreadTarget(rushers, a, steering, 0, 0.0f, 20.0f);
    EXPECT_EQ(steering.mode, 1);
    // slot 0 of three lies at 26.666 - 4.848 * 0.5 in x, 10 yards back
    EXPECT_EQ(first, core::AngleAtan2(-10.0f, 26.666666f - 26.666666f * 0.18181819f * 0.5f));
    const core::Angle last = RushSpreadTarget(rushers, c, steering, 0, 0.0f, 20.0f);
    EXPECT_EQ(last, core::AngleAtan2(-10.0f, 26.666666f * 0.18181819f * -0.5f));
    // within 10 yards the direction stands
    EXPECT_EQ(RushSpreadTarget(rushers, b, steering, 1234, 0.0f, 8.0f), 1234);
}

TEST_F(PassRush, BeyondTheSidelineBandTheRushTurnsBackInAtFullSpeed)
{
    struct Case {
        float x;
        float direction, wanted;
    };
    const std::vector<Case> cases = {{27.0f, 10, 135}, {27.0f, 200, 225}, {-27.0f, 200, 315}, {-27.0f, 80, 45}};
    const RushGroup group{};
    for (const Case& c : cases) {
        rusher.position = {c.x, 0.0f, 0.0f};
        RushSteering steering{};
        steering.mode = 1;
        int32_t direction = Degrees(c.direction);
        RushSidelineAdjust(rusher, steering, group, {0.0f, 10.0f}, 20.0f, Degrees(90), nullptr, direction);
        EXPECT_EQ(direction, Degrees(c.wanted)) << c.x << " " << c.direction;
        EXPECT_FLOAT_EQ(steering.speed, 1.0f);
        EXPECT_EQ(steering.mode, 0);
    }
    rusher.position = {10.0f, 0.0f, 0.0f};  // inside the band nothing changes without a target
    int32_t direction = Degrees(10);
    RushSteering steering{};
    RushSidelineAdjust(rusher, steering, group, {0.0f, 10.0f}, 20.0f, Degrees(90), nullptr, direction);
    EXPECT_EQ(direction, Degrees(10));
}

TEST_F(PassRush, CutBackGoesStraightWhenShortOfThePointAndBendsInTheWideLane)
{
    rusher.position = {0.0f, 0.0f, 0.0f};
    rusher.index = 2;
    RushGroup group{};
    RushSteering steering{};
    // without a target the direction stands, but a rusher short of the point goes straight
    EXPECT_EQ(RushCutBack(group, Degrees(0), rusher, nullptr, steering, {0.0f, 10.0f}, 8.0f), Degrees(0));
    EXPECT_EQ(steering.mode, 1);

    group.lanes[2] = 8;  // the wide lane turns a quarter of the way towards the point
    target.position = {0.0f, 10.0f, 0.0f};
    target.movementDirection = Degrees(90);  // not coming back: no further turn
    const core::Angle bent = RushCutBack(group, Degrees(0), rusher, &target, steering, {0.0f, 10.0f}, 8.0f);
    EXPECT_NEAR(static_cast<float>(bent), static_cast<float>(Degrees(22.5f)), 64.0f);

    target.movementDirection = Degrees(270);  // a target coming back: then half-way again
    const core::Angle twice = RushCutBack(group, Degrees(0), rusher, &target, steering, {0.0f, 10.0f}, 8.0f);
    EXPECT_NEAR(static_cast<float>(twice), static_cast<float>(Degrees(56.25f)), 64.0f);
}

TEST_F(PassRush, APursuerWithoutALaneKeepsHisInterceptOnACarrierRunningUpTheSideline)
{
    // A receiver runs up the sideline at full speed nine yards outside a lone safety: no team mate marks a side, so
    // no lane is chosen, and the safety keeps the heading that cuts the carrier off rather than running level.
    rusher.position = {-10.0f, 20.0f, 0.0f};
    rusher.heading = Degrees(180);
    target.playingPosition = static_cast<uint8_t>(PositionCode::WR);
    target.position = {-19.0f, 18.0f, 0.0f};
    target.movementDirection = Degrees(90);
    target.heading = Degrees(90);
    target.speed = 0.17f;
    RushGroup group{};
    RushSteering steering{};
    const int32_t intercept = Degrees(150);
    const Vec2 point{target.position.x, target.position.y};
    int32_t direction = intercept;
    EXPECT_FALSE(RushPursuitLane(rusher, target, steering, group, direction, point));
    EXPECT_EQ(direction, intercept);
    EXPECT_EQ(RushLaneDirection(rusher, &target, steering, group, intercept, point, 9.2f), intercept);
}

TEST_F(PassRush, ARusherInTheBackfieldAimsAtWhereARetreatingPasserWillBeWithOrWithoutALane)
{
    // A slower passer drops straight back with a rusher already through the line: a retreat chooses no lane, but the
    // rusher's way becomes the aim at where the passer will be, not the heading he came in with, and not the
    // passer's own line of motion.
    ScrimSetBallSpot(0.0f, 0.0f);
    rusher.position = {3.0f, -6.0f, 0.0f};
    rusher.ratings[static_cast<size_t>(Rating::Speed)] = 160;
    target.playingPosition = static_cast<uint8_t>(PositionCode::QB);
    target.ratings[static_cast<size_t>(Rating::Speed)] = 90;
    target.position = {1.0f, -9.0f, 0.0f};
    target.movementDirection = Degrees(270);
    target.heading = Degrees(270);
    target.speed = 0.1f;
    core::Vec2T ahead{};
    PredictPlayerPosition(target, ahead, 60.0f);
    const auto toAhead = static_cast<int32_t>(
        core::AngleAtan2(ahead.y - rusher.position.y, ahead.x - rusher.position.x) & core::kAngleMask);
    ASSERT_GT(core::AngleDistance(static_cast<core::Angle>(toAhead), Degrees(270)), Degrees(5));
    RushGroup group{};
    RushSteering steering{};
    const int32_t intercept = Degrees(200);
    int32_t direction = intercept;
    EXPECT_FALSE(RushPursuitLane(rusher, target, steering, group, direction, {target.position.x, target.position.y}));
    EXPECT_LE(core::AngleDistance(static_cast<core::Angle>(direction), static_cast<core::Angle>(toAhead)), Degrees(1));
}

}  // namespace
}  // namespace match
