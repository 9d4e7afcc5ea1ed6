// A player's motion tick on the real motion code: a sprinter's speed settles at his rated top speed times his motion
// style's cap, a reversal turns him no faster than the run's facing step, and the blend brackets of a running
// animation stay inside their lists.
#include "match/assign/anim/anim_interface.h"
#include "match/assign/anim/blend_sets.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/steer_requests.h"
#include "match/people/field_player.h"
#include "match/world/people/motion.h"

#include "core/math/angle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace match {
namespace {

constexpr float kTopSpeed = 0.17723578f;
constexpr float kDegree = 46603.38f;
constexpr float kFrameTicks = 2;

class Locomotion : public testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        savedTimeStep_ = MatchTimeStep();
        SetMatchTimeStep(kFrameTicks);
        player_.kind = EntityKind::Player;
        player_.ratings[static_cast<size_t>(Rating::Speed)] = 204;
        player_.ratings[static_cast<size_t>(Rating::Acceleration)] = 153;
        player_.ratings[static_cast<size_t>(Rating::Agility)] = 102;
        player_.heading = core::kQuarterTurn;
        player_.movementDirection = core::kQuarterTurn;
    }
    void TearDown() override
    {
        // The tests that follow in this process run at the step they would have found.
        SetMatchTimeStep(savedTimeStep_);
        (void)core::AngleMathShutdown();
    }

    /// One frame of a command asking for a run along the direction at full speed in the style.
    void Run(core::Angle direction, uint8_t style)
    {
        RequestSteer(player_, 1, direction, direction, 1.0f);
        RequestStyle(player_, style);
        MotionTickPlayer(player_);
    }

    FieldPlayer player_;
    float savedTimeStep_ = 0;
};

TEST_F(Locomotion, ASprintersSpeedTendsToHisRatedTopSpeedTimesTheStylesCap)
{
    const float rated = kTopSpeed * (0.3f + 0.7f * 204 / 255.0f);
    struct Case {
        uint8_t style;
        float cap;
    };
    for (const Case c : {Case{1, 1.0f}, Case{0, 0.8f}, Case{33, 0.55f}}) {
        player_.speed = 0;
        for (int frame = 0; frame < 300; ++frame)
            Run(core::kQuarterTurn, c.style);
        EXPECT_NEAR(player_.speed, rated * c.cap, rated * 0.01f) << "style " << int(c.style);
        // The position step keeps the limit and the speed it moved him from, which the stop and run choices read.
        EXPECT_EQ(player_.motion.previousMaxSpeed, player_.motion.rateLimit) << "style " << int(c.style);
        EXPECT_NEAR(player_.motion.previousSpeed, player_.speed, rated * 0.01f) << "style " << int(c.style);
        // Along +y, a frame of two ticks covers two steps of his speed.
        const float before = player_.position.y;
        Run(core::kQuarterTurn, c.style);
        EXPECT_NEAR(player_.position.y - before, 2 * player_.speed, 0.01f) << "style " << int(c.style);
    }
}

TEST_F(Locomotion, AReversingSprinterTurnsNoFasterThanTheRunsFacingStepAndSlows)
{
    for (int frame = 0; frame < 200; ++frame)
        Run(core::kQuarterTurn, 1);
    const float sprint = player_.speed;
    const core::Angle back = 3 * core::kQuarterTurn;
    float slowest = sprint;
    for (int frame = 0; frame < 60; ++frame) {
        const core::Angle before = player_.heading;
        Run(back, 1);
        // A run turns the facing by at most five degrees a tick.
        EXPECT_LE(static_cast<float>(core::AngleDistance(before, player_.heading)), kFrameTicks * 5 * kDegree + 1)
            << "frame " << frame;
        slowest = std::min(slowest, player_.speed);
    }
    EXPECT_LT(slowest, sprint * 0.9f) << "the turn's lower limit slows him";
}

TEST_F(Locomotion, ABlendBracketStaysInsideItsListAndAnExactSpeedPlaysOneEntry)
{
    const std::vector<anim::ClipBlendEntry> list = {{0, 1, 1, 0.0f}, {1, 1, 1, 0.04f}, {2, 1, 1, 0.1f}};
    struct Case {
        float speed;
        int16_t bracket;
        float share;
    };
    for (const Case c : {Case{-0.5f, 0, 0.0f}, Case{0.0f, 0, 0.0f}, Case{0.02f, 0, 0.5f}, Case{0.04f, 1, 0.0f},
                         Case{0.07f, 1, 0.5f}, Case{0.1f, 1, 1.0f}, Case{3.0f, 1, 1.0f}}) {
        const int16_t b = BlendBracket(list, c.speed);
        EXPECT_EQ(b, c.bracket) << c.speed;
        EXPECT_NEAR(BlendShare(list, b, c.speed), c.share, 1e-5f) << c.speed;
    }
    const std::vector<anim::ClipBlendEntry> one = {{0, 1, 1, 0.05f}};
    EXPECT_EQ(BlendBracket(one, 0.2f), 0) << "a one-entry list plays its entry";
    EXPECT_EQ(BlendShare(one, 0, 0.2f), 0.0f);
    EXPECT_EQ(BlendBracket({}, 0.2f), -1);
    const std::vector<anim::ClipBlendEntry> equal = {{0, 1, 1, 0.05f}, {1, 1, 1, 0.05f}};
    EXPECT_EQ(BlendShare(equal, 0, 0.05f), 1.0f) << "two entries of one speed: the upper one";
}

TEST_F(Locomotion, TheLocomotionChoiceReadsTheRequestedFacingNotTheFacingSoFar)
{
    // A blocker asked to face along his path runs on the style updater, whose speed follows the request at once; asked
    // to face one way and move another he keeps the sideways mode, which ramps. How far he has turned by now does not
    // decide which.
    constexpr uint8_t kSideways = 3;
    constexpr uint8_t kRun = 1;
    struct Case {
        core::Angle facingNow;
        core::Angle facing;
        core::Angle direction;
        uint8_t mode;
    };
    const core::Angle up = core::kQuarterTurn;
    const core::Angle down = 3 * core::kQuarterTurn;
    for (const Case c : {Case{0, up, up, kRun}, Case{down, up, up, kRun}, Case{up, up, down, kSideways},
                         Case{down, up, down, kSideways}}) {
        player_.heading = c.facingNow;
        player_.movementDirection = c.facingNow;
        player_.speed = 0.05f;
        RequestSteer(player_, kSideways, static_cast<int32_t>(c.direction), static_cast<int32_t>(c.facing), 0.8f);
        MoveAnimPick(player_);
        EXPECT_EQ(MotionBytesOf(player_).steerRequest, c.mode)
            << "facing " << c.facingNow << " asked to face " << c.facing << " moving " << c.direction;
    }
}

}  // namespace
}  // namespace match
