// The ball holder in the pocket on the real locomotion and motion code: the pocket's clip choice picks only the
// clip, and he moves by the steer request his command asked for, however the command wrote it.
#include "match/assign/anim/anim_interface.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/passing/pass_play.h"
#include "match/world/ball/ball.h"
#include "match/world/people/motion.h"

#include "core/math/angle.h"

#include "../engine_fixture.h"

namespace match {
namespace {

constexpr uint8_t kExchange = 97;
constexpr float kFrameTicks = 2;

class PocketLocomotion : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ownsAngleMath_ = core::AngleMathInit() == core::ErrorCode::Ok;
        savedTimeStep_ = MatchTimeStep();
        SetMatchTimeStep(kFrameTicks);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
        ASSERT_NE(PlaybookBlockInit(), nullptr);
        PlaybookPushSelection(0, 1, 0, 0, 0);
        PlaybookSelectionOf(0, 0)->play.typeCode = 1;  // a pass
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, 0.0f);
        StartLivePlay();
        passer_ = PlayerRecordAt(0, 0);
        passer_->playingPosition = 0;
        passer_->script = {};
        passer_->script[0].bytes = {kExchange, 1, 1, 2};  // carrying out an exchange from his drop
        passer_->position = {0.0f, -3.0f, 0.0f};
        passer_->heading = core::kQuarterTurn;
        passer_->movementDirection = core::kQuarterTurn;
        passer_->ratings.fill(200);
        BallGiveTo(*CurrentBall(), *passer_);
    }
    void TearDown() override
    {
        StopLivePlay();
        PlaybookBlockRelease();
        ForgetPlayers();
        SetMatchTimeStep(savedTimeStep_);
        if (ownsAngleMath_)
            (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }

    FieldPlayer* passer_ = nullptr;
    bool ownsAngleMath_ = false;
    float savedTimeStep_ = 0;
};

TEST_F(PocketLocomotion, AHolderInThePocketMovesByTheRequestModeHisCommandWroteAlone)
{
    // A command that writes its request mode straight into the request, as the exchange's approach does, leaves the
    // motion's copy of the steer request as the last tick spent it. The pocket's choice carries the mode over; when it
    // did not, the stop spent every such request and the holder never moved.
    ASSERT_TRUE(BallHolderInPocket(*passer_));
    const core::Angle back = 3 * core::kQuarterTurn;
    for (const uint8_t mode : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
        passer_->position = {0.0f, -3.0f, 0.0f};
        passer_->speed = 0.0f;
        for (int32_t frame = 0; frame < 10; ++frame) {
            passer_->request = {0.5f, back, back, mode, 0};
            MoveAnimPick(*passer_);
            ASSERT_EQ(MotionBytesOf(*passer_).steerRequest, mode) << "frame " << frame;
            MotionTickPlayer(*passer_);
        }
        EXPECT_GT(passer_->speed, 0.0f) << "mode " << int{mode};
    }
}

TEST_F(PocketLocomotion, AUserPasserRunningWithTheBallHasLeftThePocketOnlyWhenHisRunCarriesTheScrambleMark)
{
    // The scramble hands the passer the run with the ball with byte 1 set: he is still a passer, out of his pocket.
    // A run with the byte clear (a designed run, or the run that follows a reaction) is no pocket left behind.
    passer_->controller = 0;
    passer_->flags |= kPlayerUserSteered;
    struct Case {
        std::array<uint8_t, 4> head;
        bool left;
    };
    for (const Case& c : {Case{{1, 1, 0, 0}, true}, Case{{1, 0, 0, 0}, false}, Case{{1, 0, 7, 0}, false}}) {
        passer_->script[0].bytes = c.head;
        EXPECT_FALSE(BallHolderInPocket(*passer_)) << "a holder running with the ball is never in the pocket";
        EXPECT_EQ(BallHolderLeftPocket(*passer_), c.left) << "bytes " << int{c.head[1]} << ", " << int{c.head[2]};
    }
}

TEST_F(PocketLocomotion, AComputerPasserWhosePassPlayHasCompletedItsOwnDropHasLeftThePocket)
{
    // The pass play drops him back itself (mode 1: 3 yards straight back). Until the drop is complete he is in the
    // pocket; once it is, its state byte tells the pocket tests that he has left it.
    constexpr uint8_t kPassPlay = 18;
    constexpr uint8_t kDropBack = 1;
    passer_->script[0].bytes = {kPassPlay, kDropBack, 3, 0};
    PassPlayPrepare(passer_->script[0]);
    AssignEntity entity{passer_->script.data(), 0, 0, passer_};
    (void)PassPlayStart(entity);
    ASSERT_NE(passer_->work.passPlay.dropBackPending, 0);
    EXPECT_TRUE(BallHolderInPocket(*passer_));
    EXPECT_FALSE(BallHolderLeftPocket(*passer_));
    int32_t frame = 0;
    while (passer_->work.passPlay.dropBackPending != 0 && frame < 600) {
        (void)PassPlayUpdate(entity);
        MoveAnimPick(*passer_);
        MotionTickPlayer(*passer_);
        ++frame;
    }
    ASSERT_EQ(passer_->work.passPlay.dropBackPending, 0) << "the drop never ended";
    ASSERT_EQ(passer_->script[0].Opcode(), kPassPlay) << "he still runs his pass play";
    EXPECT_FALSE(BallHolderInPocket(*passer_));
    EXPECT_TRUE(BallHolderLeftPocket(*passer_));
}

TEST_F(PocketLocomotion, AHolderTurningHardInThePocketKeepsTheLimitOfHisPace)
{
    // A turn of 122 degrees or more slows a runner to 0.14178863 - sin(181 degrees - a) x 0.07089432; in the pocket
    // the limit is his pace itself, and only his speed rating caps it. Without the ball he is a runner again.
    constexpr float kTurningSpeed = 0.14178863f;
    constexpr float kTurningSlack = 0.07089432f;
    constexpr float kDegree = 46603.38f;  ///< binary angle units in a degree
    const float rated = RatingFactorF(static_cast<float>(passer_->RatingOf(Rating::Speed)));
    const core::Angle a = static_cast<core::Angle>(122.0f * kDegree);
    const float turning =
        kTurningSpeed - core::AngleSin(static_cast<core::Angle>(181.0f * kDegree) - a) * kTurningSlack;
    for (const bool holding : {true, false}) {
        if (!holding)
            BallReleaseToState(*CurrentBall(), static_cast<int32_t>(BallState::Free), 0);
        ASSERT_EQ(BallHolderInPocket(*passer_), holding);
        MotionSpeedFactor(*passer_) = 1.0f;
        passer_->movementDirection = core::kQuarterTurn;
        MotionDesiredDirection(*passer_) = (core::kQuarterTurn + a) & core::kAngleMask;
        SetMotionBytes(*passer_, {static_cast<uint8_t>(SteerMode::TurnToDirection), 0, 0, 0});
        MotionLimitsPlayer(*passer_);
        EXPECT_NEAR(passer_->motion.rateLimit, holding ? kTurningSpeed * rated : turning, 1e-5f)
            << (holding ? "in the pocket" : "without the ball");
    }
}

}  // namespace
}  // namespace match
