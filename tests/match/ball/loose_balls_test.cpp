// Fielding a loose ball: once somebody holds it the fielder's command gives way, to a run for the holder himself, a
// run block for his teammates and a pursuit for the other side; a loose ball that lies past a sideline is dead; and a
// fumble sends the ball off on its own flight with the user's pass mode over, as does a blocked kick, which the drive
// notes by its kind.
#include "match/assign/contact/loose_balls.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/presnap/game_intf.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class FieldBall : public LivePlayFieldTest {};

TEST_F(FieldBall, OnceTheBallIsHeldTheFielderRunsBlocksOrPursues)
{
    struct Case {
        uint8_t holderSide;
        uint8_t holderIndex;
        uint8_t then;
    };
    // The fielder is player 3 of side 0.
    for (const Case& c : {Case{0, 3, 1}, Case{0, 4, 33}, Case{1, 2, 2}}) {
        FieldPlayer& fielder = *PlayerRecordAt(0, 3);
        fielder.script = {};
        fielder.script[0].bytes = {57, CurrentBallIndex(), 0, 0};
        AssignEntity entity{fielder.script.data(), fielder.team, fielder.index, &fielder};
        ASSERT_EQ(FieldBallStart(entity), 0);
        BallGiveTo(*CurrentBall(), *PlayerRecordAt(c.holderSide, c.holderIndex));
        EXPECT_EQ(FieldBallUpdate(entity), 1);
        EXPECT_EQ(fielder.script[0].Opcode(), c.then) << "holder " << int{c.holderSide} << "/" << int{c.holderIndex};
    }
}

TEST_F(FieldBall, ALooseBallLyingPastTheSidelineIsDeadThereEvenWhileItIsNudged)
{
    ASSERT_TRUE(IGStateCreateList());
    BallRecord& ball = *CurrentBall();
    BallLooseToState(ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::LooseRule1));
    ball.position = {28.0f, -22.0f, 0.08f};  // a yard and a third over the sideline, short of the dead overshoot
    ball.flags |= kBallGroundHandled;        // a player beside it touched it this tick
    FieldPoint at{ball.position.x, ball.position.y};
    EXPECT_FALSE(BallOutOfPlayCheck(ball, at)) << "the play ends";
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
    EXPECT_GT(IGStateCountCode(static_cast<int16_t>(EventCode::BallDead)), 0);
    IGStateFreeList();
    IGStateReleaseRegistry();
}

TEST_F(FieldBall, ABouncingBallStillInFlightSendsTheDefenderNearestItsLandingToRecoverIt)
{
    // Loose and bouncing, the ball keeps its landing data: the snap defense's player nearest where it comes down
    // recovers it, his teammates field it at once.
    BallRecord& ball = *CurrentBall();
    BallLooseToState(ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::LooseRule1));
    ball.position = {0.0f, 0.0f, 2.0f};
    ball.flags |= kBallInFlight;
    ball.aimPoint = {8.0f, 10.0f, 1.25f};  // where defender 7 stands
    AssignFieldLooseBall(CurrentBallIndex());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer& defender = *PlayerRecordAt(1, index);
        EXPECT_EQ(defender.pendingAction.Opcode(), index == 7 ? 46 : 57) << "defender " << int{index};
        EXPECT_EQ(defender.pendingTimer, 0) << "defender " << int{index};
    }
}

TEST_F(FieldBall, AFumbledBallSpiralsAwaySlowedToTheLooseBallLimitsAndThePassModeIsOver)
{
    ASSERT_TRUE(IGStateCreateList());
    ASSERT_NE(GameIntfRegister(), nullptr);
    BallRecord& ball = *CurrentBall();
    BallGiveTo(ball, *PlayerRecordAt(0, 5));
    ball.position = {3.0f, -4.0f, 1.0f};
    ball.velocity = {0.5f, -0.5f, 0.3f};  // knocked hard out of the carrier's arm
    ball.accel = {};
    GameIntfPassModeSet(false);

    FumbleBall();

    EXPECT_EQ(ball.state, static_cast<int32_t>(BallState::Dead));
    EXPECT_EQ(ball.subState, static_cast<int32_t>(BallDeadSub::LooseRule1));
    EXPECT_EQ(ball.holder, 0u);
    EXPECT_FLOAT_EQ(ball.velocity.x, 0.2f);
    EXPECT_FLOAT_EQ(ball.velocity.y, -0.1f);
    EXPECT_FLOAT_EQ(ball.velocity.z, 0.15f);
    EXPECT_EQ(ball.flightMode, static_cast<int32_t>(BallFlightMode::Spiral));
    EXPECT_FLOAT_EQ(ball.flightParameter, 2.0f);
    EXPECT_EQ(ball.spinRate, static_cast<int32_t>(360.0f / 60.0f * 46603.38f)) << "one turn a second";
    // Its landing data: rising at 0.15 from a yard up, it comes back down through 1.25 yards where gravity has taken
    // back the climb, z + vz t - g t (t + 1) / 2 = 1.25, on the line of its flight.
    const float t = ball.timeToLand;
    const float g = 1.0f / 335.4037f;
    EXPECT_GT(t, 0.0f);
    EXPECT_NEAR(1.0f + 0.15f * t - g * t * (t + 1) / 2, 1.25f, 1e-3f);
    EXPECT_NEAR(ball.aimPoint.x, 3.0f + 0.2f * t, 1e-3f);
    EXPECT_NEAR(ball.aimPoint.y, -4.0f - 0.1f * t, 1e-3f);
    EXPECT_FALSE(GameIntfPassModeOn());
    EXPECT_FALSE(GameIntfPassModeLatched()) << "nothing of the user's pass outlives the fumble";
    EXPECT_EQ(IGStateCountCode(static_cast<int16_t>(EventCode::Fumble)), 1);
    GameIntfRelease();
    IGStateFreeList();
    IGStateReleaseRegistry();
}

TEST_F(FieldBall, ABlockedKickIsNotedInTheDriveByTheKickItWas)
{
    ASSERT_TRUE(IGStateCreateList());
    ASSERT_NE(GameIntfRegister(), nullptr);
    struct Case {
        BallState kick;
        uint8_t noted;
    };
    for (const Case& c : {Case{BallState::Punt, 2}, Case{BallState::GoalKick, 1}}) {
        DriveLogClearAll();
        BallRecord& ball = *CurrentBall();
        BallSetState(ball, static_cast<int32_t>(c.kick), 0);
        GameIntfPassModeSet(false);
        KickBlocked(*PlayerRecordAt(1, 3));
        EXPECT_EQ(ball.state, static_cast<int32_t>(BallState::Dead));
        EXPECT_EQ(ball.subState, static_cast<int32_t>(BallDeadSub::LooseRule1));
        EXPECT_EQ(DriveLogSave().records[0].kickBlocked, c.noted) << "kick state " << static_cast<int32_t>(c.kick);
        EXPECT_FALSE(GameIntfPassModeOn());
        EXPECT_FALSE(GameIntfPassModeLatched());
    }
    GameIntfRelease();
    IGStateFreeList();
    IGStateReleaseRegistry();
}

}  // namespace
}  // namespace match
