// The release of a chosen pass on the real ball: a pass is in the air long enough to be played, a throw-away lands
// out of bounds however the throw is placed, and the thrown pass is reported with its type and target.
#include "match/flow/state/play_info.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/passing/pass_action.h"
#include "match/steps/passing/pass_release.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/events/event_list.h"

#include "world_fixture.h"

#include <cmath>

namespace match {
namespace {

// Compared with the absolute x of a point, so crossing either side of the field counts as out of
// bounds.
constexpr float kSideline = 26.666666f;
constexpr int32_t kBallStatePass = 4;

class PassThrow : public WorldFixture {
protected:
    // The order matters: players and balls are registered before their records are fetched, and
    // the ball pointer is checked before Hold dereferences it. The passer stands seven yards
    // behind the ball spot at the origin and faces +y, since a heading of 0 is +x.
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        BallModuleStart();
        ASSERT_NE(PlayInfoInit(), nullptr);
        ASSERT_TRUE(IGStateCreateList());
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, 0.0f);
        passer_ = PlayerRecordAt(0, 0);
        receiver_ = PlayerRecordAt(0, 3);
        passer_->position = {5.0f, -7.0f, 0.0f};
        passer_->heading = core::kQuarterTurn;
        // Equal ratings give every test the same starting arm; the throw-away test overwrites four
        // of the passer's.
        for (FieldPlayer* player : {passer_, receiver_}) {
            player->ratings.fill(200);
        }
        ball_ = CurrentBall();
        ASSERT_NE(ball_, nullptr);
        Hold();
    }
    /// The ball in the passer's hand, at his shoulder.
    void Hold()
    {
        BallGiveTo(*ball_, *passer_);
        ball_->position = {passer_->position.x, passer_->position.y, 1.8f};
        // With both positions equal the record shows no travel from where an earlier throw came
        // down, so one ball can be thrown several times in a test.
        ball_->prevPosition = ball_->position;
    }
    // Releases in the reverse order of SetUp, the event list first and the players last, before
    // the base fixture goes.
    void TearDown() override
    {
        IGStateFreeList();
        PlayInfoRelease();
        BallModuleStop();
        ForgetPlayers();
        WorldFixture::TearDown();
    }
    // Fills the shared choice record as a pass that is chosen but not yet thrown. The record is
    // cleared first, so nothing from an earlier choice carries over into the next throw.
    void Choose(PassType type, uint8_t target)
    {
        PassChoice& choice = *GetPassChoice();
        choice = {};
        choice.passType = static_cast<uint8_t>(type);
        choice.target = target;
        choice.aimQuality = 1.0f;
        choice.releaseQuality = 1.0f;
        choice.touch = 12;
        choice.window = 12;
        choice.pending = 1;
    }
    /// Flies the ball until it comes down; the ticks it was in the air.
    int32_t FlyToGround()
    {
        int32_t ticks = 0;
        // A ball already at or below 0.2 gives 0 ticks, and the limit of 600 ends the loop for one
        // that does not come down. Each round applies the forces and then steps by one tick, so
        // the count is the flight time.
        while (ball_->position.z > 0.2f && ticks < 600) {
            BallsApplyForces(1.0f);
            BallsStep(1.0f);
            ++ticks;
        }
        return ticks;
    }

    FieldPlayer* passer_ = nullptr;
    FieldPlayer* receiver_ = nullptr;
    BallRecord* ball_ = nullptr;
};

TEST_F(PassThrow, AShortPassStaysInTheAirThirtyTicksAndIsReportedWithItsTarget)
{
    receiver_->position = {5.0f, 2.0f, 0.0f};  // 9 yards: at full speed the ball would arrive in 24 ticks
    receiver_->movementDirection = core::kQuarterTurn;
    Choose(PassType::ToMotion, receiver_->index);
    ThrowPass(*passer_);
    EXPECT_EQ(BallStateNumber(ball_), kBallStatePass);
    EXPECT_EQ(BallTargetOf(ball_), receiver_);
    // Throwing uses up the choice that Choose had marked as pending.
    EXPECT_EQ(GetPassChoice()->pending, 0);
    EXPECT_GE(FlyToGround(), 30);
    // An ASSERT, because the event at index 0 is dereferenced next.
    ASSERT_EQ(IGStateEventCount(), 1);
    const IGStateEvent& event = *IGStateEventAt(0);
    EXPECT_EQ(event.code, static_cast<uint16_t>(EventCode::PassThrown));
    EXPECT_EQ(event.subject, passer_->Handle());
    EXPECT_EQ(event.detailB, receiver_->index);
}

TEST_F(PassThrow, AThrowAwayLandsOutOfBoundsWhateverTheAimAndTheArm)
{
    struct Case {
        float receiverX;
        float receiverY;
        int16_t accuracy;
    };
    // A receiver near the middle, one wide, and no receiver at all; a sure arm and a wild one.
    const Case cases[] = {{5.0f, 10.0f, 255}, {5.0f, 10.0f, 1}, {-20.0f, 12.0f, 1}, {0.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        // The case before left the ball on the ground, so it goes back into the passer's hand
        // before each throw.
        Hold();
        for (Rating rating : {Rating::ShortAccuracy, Rating::MidAccuracy, Rating::DeepAccuracy, Rating::Awareness})
            passer_->ratings[static_cast<size_t>(rating)] = c.accuracy;
        receiver_->position = {c.receiverX, c.receiverY, 0.0f};
        // A y of 0 marks the case without a receiver: (0, 0) is thrown with kNoPassTarget, while
        // (-20, 12) names the receiver.
        const bool named = c.receiverY != 0.0f;
        Choose(PassType::ThrowAway, named ? receiver_->index : kNoPassTarget);
        ThrowPass(*passer_);
        // Even when the choice names a receiver, a throw-away must leave the ball without a
        // target.
        EXPECT_EQ(BallTargetOf(ball_), nullptr);
        (void)FlyToGround();
        EXPECT_GT(std::fabs(ball_->position.x), kSideline) << c.receiverX << " " << c.accuracy;
    }
}

TEST_F(PassThrow, TheTurnToTheAimFollowsThePassTypeAndAThrowAwayPointIsDrawnOnce)
{
    // Angle units in one degree: a full turn is 16777216 units, and 16777216 / 360 is about
    // 46603.38.
    constexpr float kDegree = 46603.38f;
    passer_->position = {0.0f, -5.0f, 0.0f};
    passer_->heading = 0;  // facing +x
    passer_->script[0].bytes = {15, static_cast<uint8_t>(PassActionKind::ThrowAway), kNoPassTarget, 12};
    passer_->work.passAction = {};
    int32_t angle = -1;
    core::Vec3T point{};
    Choose(PassType::Spike, kNoPassTarget);
    ThrowAimAngle(angle, point, *GetPassChoice(), *passer_);
    // The angle started at -1, so the call must have written this 0. It equals the passer's
    // heading, which means that a spike asks for no turn.
    EXPECT_EQ(angle, 0);
    Choose(PassType::EndZoneHeave, kNoPassTarget);
    ThrowAimAngle(angle, point, *GetPassChoice(), *passer_);
    EXPECT_NEAR(static_cast<float>(angle) / kDegree, 90.0f, 0.01f);  // (0, 55) straight downfield
    Choose(PassType::ThrowAway, kNoPassTarget);
    core::Vec3T first{};
    ThrowAimAngle(angle, first, *GetPassChoice(), *passer_);
    // Neither the choice nor the passer's work is reset between these two calls, as another Choose
    // would do, so the second call must give back the point of the first, equal to the last bit.
    ThrowAimAngle(angle, point, *GetPassChoice(), *passer_);
    EXPECT_EQ(point.x, first.x);
    EXPECT_EQ(point.y, first.y);
    EXPECT_GT(std::fabs(first.x), kSideline);
}

TEST_F(PassThrow, TheThrowStyleFollowsThePassTypeTheLengthOfTheAimAndThePasser)
{
    // The receiver faces the passer down an open lane; a third player stands in that lane in the last case.
    receiver_->position = {5.0f, -3.0f, 0.0f};
    receiver_->heading = 3 * core::kQuarterTurn;
    struct Case {
        PassType type;
        float aimLength;
        bool regularQuarterback;
        bool laneBlocked;
        uint8_t style;
    };
    // Neighbouring rows isolate one factor. For a regular quarterback an aim of 10 gives style 9
    // and one of 25 gives style 1; for another passer at length 4, an open lane gives 6 and a
    // blocked one 5.
    constexpr Case kCases[] = {
        {PassType::Spike, 10.0f, false, false, 3},      {PassType::StyleOnlyA, 10.0f, false, false, 10},
        {PassType::StyleOnlyB, 10.0f, false, false, 4}, {PassType::ToMotion, 10.0f, true, false, 9},
        {PassType::ToMotion, 25.0f, true, false, 1},    {PassType::ToMotion, 4.0f, false, false, 6},
        {PassType::ToMotion, 4.0f, false, true, 5},     {PassType::AlongRoute, 10.0f, false, false, 5},
    };
    FieldPlayer* blocker = PlayerRecordAt(1, 4);
    for (const Case& c : kCases) {
        Choose(c.type, receiver_->index);
        passer_->playingPosition = c.regularQuarterback ? 0 : static_cast<uint8_t>(PositionCode::HB);
        passer_->rosterPosition = passer_->playingPosition;
        // The passer is at (5, -7) and the receiver at (5, -3), so (5.1, -4.5) lies between them,
        // a tenth of a yard off the line; (20, 20) is well clear of it.
        blocker->position = c.laneBlocked ? core::Vec3T{5.1f, -4.5f, 0.0f} : core::Vec3T{20.0f, 20.0f, 0.0f};
        ThrowStyleFor({0.0f, c.aimLength}, *passer_, static_cast<uint8_t>(c.type));
        EXPECT_EQ(passer_->style, c.style) << "type " << int{static_cast<uint8_t>(c.type)} << " aim " << c.aimLength;
    }
}

}  // namespace
}  // namespace match
