// The motion updaters' limits: a sprinter's speed limit follows his speed rating and his motion style's cap, a
// reversal gets the turning limit, and a standing turn follows agility. A player asked to move one way while facing
// another backpedals: he goes where he is sent and keeps his eyes where he is told.
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/steer_requests.h"
#include "match/people/field_player.h"
#include "match/world/people/motion.h"

#include "core/math/angle.h"

#include <gtest/gtest.h>

namespace match {
namespace {

constexpr float kDegree = 46603.38f;

class Motion : public testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        player_.kind = EntityKind::Player;
        player_.team = 0;
        player_.ratings[static_cast<size_t>(Rating::Speed)] = 204;
        player_.ratings[static_cast<size_t>(Rating::Acceleration)] = 153;
        player_.ratings[static_cast<size_t>(Rating::Agility)] = 102;
    }
    void TearDown() override { (void)core::AngleMathShutdown(); }

    void Sprint(uint8_t style)
    {
        MotionBytes bytes;
        bytes.steerMode = static_cast<uint8_t>(SteerMode::ByStyle);
        bytes.motionStyle = style;
        SetMotionBytes(player_, bytes);
        player_.request.speed = 1;
        player_.request.direction = core::kQuarterTurn;
        player_.movementDirection = core::kQuarterTurn;
        MotionDesiredDirection(player_) = core::kQuarterTurn;
        MotionSpeedFactor(player_) = 1;
        MotionStyleApply(player_, 2);
        MotionLimitsPlayer(player_);
    }

    FieldPlayer player_;
};

TEST_F(Motion, ASprintersLimitIsHisRatedTopSpeedTimesTheStylesCap)
{
    const float rated = kTopRunSpeed * (0.3f + 0.7f * 204 / 255.0f);
    struct Case {
        uint8_t style;
        float cap;
    };
    for (const Case c : {Case{1, 1.0f}, Case{33, 0.55f}, Case{24, 0.98f}, Case{13, 0.8f}}) {
        Sprint(c.style);
        EXPECT_NEAR(player_.motion.rateLimit, rated * c.cap, 1e-6f) << int(c.style);
        EXPECT_GT(player_.motion.acceleration, 0) << int(c.style);
    }
    EXPECT_EQ(MotionStyleOf(player_), 0) << "style 13 is applied as style 0";
}

TEST_F(Motion, TheStyleStepSetsTheSpeedFactorToTheCappedTargetSpeed)
{
    // Whatever the factor was, it becomes the target speed within the style's cap, and the target takes the cap: a
    // player who starts to move from a stand runs at the speed he is asked for, one asked to slow down slows.
    struct Case {
        uint8_t style;
        float factor;
        float target;
        float expected;
    };
    for (const Case c : {Case{33, 0.0f, 1.0f, 0.55f}, Case{1, 0.9f, 0.3f, 0.3f}, Case{24, 0.2f, 1.0f, 0.98f},
                         Case{2, 0.0f, 0.5f, 0.5f}}) {
        MotionBytes bytes;
        bytes.motionStyle = c.style;
        SetMotionBytes(player_, bytes);
        MotionSpeedFactor(player_) = c.factor;
        player_.request.speed = c.target;
        MotionStyleApply(player_, 2);
        EXPECT_FLOAT_EQ(MotionSpeedFactor(player_), c.expected) << int(c.style);
        EXPECT_FLOAT_EQ(player_.request.speed, c.expected) << int(c.style);
    }
}

TEST_F(Motion, AReversalGetsTheTurningLimitAndSpeedsOn)
{
    Sprint(1);
    MotionDesiredDirection(player_) = core::kQuarterTurn + core::kHalfTurn;
    MotionLimitsPlayer(player_);
    const float limit = 0.14178863f - core::AngleSin(static_cast<int32_t>(1 * kDegree)) * 0.07089432f;
    EXPECT_NEAR(player_.motion.rateLimit, std::min(0.14178863f * (0.3f + 0.7f * 204 / 255.0f), limit), 1e-5f);
    EXPECT_GT(player_.motion.acceleration, 0);
}

TEST_F(Motion, AnAnimationThatDrivesHimKeepsHisFacing)
{
    player_.heading = 0;
    player_.request.facing = core::kQuarterTurn;
    player_.motion.animDriven = 1;
    MotionTurnToFacing(player_, 2);
    EXPECT_EQ(player_.heading, 0);
    player_.motion.animDriven = 0;
    MotionTurnToFacing(player_, 2);
    const float agility = 0.6f + 0.4f * 102 / 255.0f;
    EXPECT_NEAR(player_.heading, static_cast<int32_t>(agility * 22 * kDegree), 2);
}

TEST_F(Motion, ARequestToMoveOneWayAndFaceAnotherBackpedals)
{
    constexpr core::Angle kDownfield = core::kQuarterTurn;
    constexpr core::Angle kBack = 3 * core::kQuarterTurn;
    player_.heading = kDownfield;
    player_.movementDirection = kDownfield;
    for (int tick = 0; tick < 60; ++tick) {
        // What the passer's pocket steering asks of him in his drop.
        RequestSteer(player_, static_cast<uint8_t>(SteerMode::TurnToDirection), kBack, kDownfield, 1.0f);
        MotionTickPlayer(player_);
    }
    // Two seconds at the full speed he is asked for: yards, not the inches of a speed that creeps up a little a tick.
    EXPECT_LT(player_.position.y, -5.0f) << "he moves back";
    EXPECT_EQ(player_.movementDirection, kBack);
    EXPECT_LE(core::AngleDistance(player_.heading, kDownfield), 1) << "and keeps facing downfield";
}

TEST_F(Motion, ATurnToDirectionTurnsHisFacingTowardItsTargetByTheTurnStep)
{
    player_.heading = 0;
    player_.movementDirection = 0;
    MotionDesiredDirection(player_) = 3 * core::kQuarterTurn;
    player_.request.facing = core::kQuarterTurn;
    MotionTurnToDirection(player_, 2);
    const auto step = static_cast<int32_t>((0.6f + 0.4f * 102 / 255.0f) * 22 * kDegree);
    EXPECT_NEAR(player_.heading, step, 2) << "the facing turns toward the target facing";
    EXPECT_NEAR(player_.movementDirection, core::kFullTurn - step, 2) << "the direction toward the desired one";
}

TEST_F(Motion, ASprinterWhenTheFieldTurnsRunsOnTheSameWayOverTheGroundAtFullSpeed)
{
    Sprint(1);
    player_.position = {3, -12, 0};
    player_.previousPosition = {3, -12.1f, 0};
    player_.heading = core::kQuarterTurn;
    player_.request.facing = core::kQuarterTurn;
    player_.motion.velocity = {0, 0.15f, 0};
    const float limitBefore = player_.motion.rateLimit;
    MotionMirror(player_);
    EXPECT_FLOAT_EQ(player_.position.x, -3);
    EXPECT_FLOAT_EQ(player_.position.y, 12);
    EXPECT_FLOAT_EQ(player_.previousPosition.y, 12.1f) << "the last step is turned too, or he seems to jump";
    EXPECT_FLOAT_EQ(player_.motion.velocity.y, -0.15f);
    const core::Angle away = 3 * core::kQuarterTurn;
    for (const core::Angle angle : {player_.heading, player_.movementDirection, MotionDesiredDirection(player_),
                                    player_.request.direction, player_.request.facing})
        EXPECT_EQ(angle, away);
    // His run and his target agree as they did: no reversal, so the limit stays the sprinter's.
    MotionLimitsPlayer(player_);
    EXPECT_NEAR(player_.motion.rateLimit, limitBefore, 1e-6f);
    EXPECT_GT(player_.motion.acceleration, 0);
}

}  // namespace
}  // namespace match
