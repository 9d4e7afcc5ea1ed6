// The walker of the move-to-point commands: on a clear way it asks for the speed that the move-to-point speed gives
// for the distance left, so that a player lining up 30 yards off the huddle gets there at a walk, not at half of one.
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/assign/presnap/moves.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"
#include "core/math/angle.h"
#include "match/world/ball/ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace match {
namespace {

class Walker : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
        StartLivePlay();
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0, 0);
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t i = 0; i < kPlayersPerSide; ++i)
                PlayerRecordAt(side, i)->position = {80.0f + i * 3.0f, side * 10.0f, 0};
    }
    void TearDown() override
    {
        StopLivePlay();
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
};

TEST_F(Walker, AClearWayIsWalkedAtTheMoveToPointSpeedNotItsSquare)
{
    constexpr uint8_t kWalking = 3;
    constexpr float kWalk = 0.46f;
    struct Case {
        const char* what;
        core::Vec2T target;
    };
    const Case cases[] = {
        {"a returner walking deep from the huddle", {0.0f, 40.0f}},
        {"a lineman walking a few yards to the line", {-2.6f, 14.0f}},
    };
    SetPlayPhase(0, PlayPhase::PrePlay);
    for (const Case& c : cases) {
        FieldPlayer& player = *PlayerRecordAt(1, 10);
        player.position = {5.5f, 8.5f, 0};
        player.heading = core::kQuarterTurn;
        player.movementDirection = core::kQuarterTurn;
        WalkerState& walker = player.work.walker;
        walker = {};
        walker.stage = kWalking;
        walker.target = {c.target.x, c.target.y};
        walker.finalFacing = 3 * core::kQuarterTurn;
        walker.speedFactor = kWalk;
        walker.avoidanceSpeed = 1.0f;
        EXPECT_FALSE(MoveToSpot(player)) << c.what;
        EXPECT_NEAR(player.request.speed, kWalk, 1e-5f) << c.what;
    }
}

// A slow walker on a mirrored field with a large side-step, a fifth of a yard past his spot and just off the line of
// his final facing: the side-step moves his aim a yard behind him, and at his slowest walk his run cycle turns too
// little to close on a spot that near. He reaches it and stands on it all the same, without first wandering off:
// the kicker carrying the ball to the tee, the quarterback lining up deep, and a move to a point.
TEST_F(Walker, ASlowWalkerJustPastHisSpotReachesItAndDoesNotCircleIt)
{
    constexpr uint8_t kSpotBall = 79;
    constexpr uint8_t kLineUp = 7;
    constexpr uint8_t kMoveToPoint = 63;
    constexpr uint8_t kRun = 2;
    constexpr uint8_t kWalking = 3;
    const core::Vec2T spot = {0.049f, -19.23f};
    SetPlayPhase(0, PlayPhase::PrePlay);
    const float savedStep = MatchTimeStep();
    SetMatchTimeStep(1.0f);
    for (const uint8_t opcode : {kSpotBall, kLineUp, kMoveToPoint}) {
        SCOPED_TRACE(static_cast<int>(opcode));
        FieldPlayer& walkerPlayer = *PlayerRecordAt(0, 10);
        walkerPlayer.ratings[static_cast<size_t>(Rating::Speed)] = 132;
        walkerPlayer.ratings[static_cast<size_t>(Rating::Agility)] = 170;
        walkerPlayer.script[0] = AssignmentCommand{{opcode, 0, 0, 0}};
        walkerPlayer.position = {0.087755f, -19.032873f, 0};
        walkerPlayer.heading = 11972099;
        walkerPlayer.movementDirection = 3962071;
        walkerPlayer.speed = 0.009724f;
        WalkerState& walker = walkerPlayer.work.walker;
        walker = {};
        walker.stage = kWalking;
        walker.target = {spot.x, spot.y};
        walker.finalFacing = 3 * core::kQuarterTurn;
        walker.sidestepRate = 4.0f;
        walker.speedFactor = 0.92f;
        walker.acceleration = 0.63f;
        walker.avoidanceSpeed = 1.0f;
        const float start = std::hypot(walkerPlayer.position.x - spot.x, walkerPlayer.position.y - spot.y);
        float farthest = start;
        int frames = 0;
        for (; frames < 600 && !MoveToSpot(walkerPlayer); ++frames) {
            walkerPlayer.request.mode = kRun;
            MotionTickPlayer(walkerPlayer);
            farthest =
                std::max(farthest, std::hypot(walkerPlayer.position.x - spot.x, walkerPlayer.position.y - spot.y));
        }
        EXPECT_LT(frames, 600) << "he reaches the spot";
        EXPECT_LT(farthest, start + 0.3f) << "he does not wander off first";
        EXPECT_LT(std::hypot(walkerPlayer.position.x - spot.x, walkerPlayer.position.y - spot.y), 0.05f);
    }
    SetMatchTimeStep(savedStep);
}

}  // namespace
}  // namespace match
