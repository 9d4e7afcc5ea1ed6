/*
 * Decides whether a receiver loses a pass he has just caught, and holds the checks and the pick-up
 * that go with catching a ball. The fumble check turns the hit on the receiver and his ratings
 * into a chance, draws against it and, on a loss, slows the ball and puts it back into its earlier
 * state. The random draws come from the shared Game stream, so their number and order affect what
 * later draws return.
 */
#include "match/flow/catches.h"

#include "match/flow/play_end.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/event_list.h"

#include "core/random/random_streams.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr float kRatingScale = 0.003144654f;
constexpr float kAfterCatchShare = 0.35f;
constexpr int32_t kFreshTicks = 9;
constexpr float kTickWeight = 0.085f;
constexpr float kTickBase = 0.15f;
constexpr float kSlowSpeedSquared = 0.04f;
constexpr int32_t kLiveDrawRange = 10000;
constexpr int32_t kReplayDrop = 3;

bool Live()
{
    return CurrentPlayPhase() == PlayPhase::DuringPlay;
}

float RatingValue(const FieldPlayer& player, Rating rating)
{
    return static_cast<float>(player.RatingOf(rating));
}

/// How hard a receiver is hit while the ball arrives: 1 without a holder, falling with the ticks since the catch;
/// then scaled by the hit of his interaction (none scales it to nothing).
float HitFactor(const FieldPlayer& receiver, const BallRecord& ball)
{
    float c = 1.0f;
    if (ball.holder != kNoEntity) {
        const auto ticks = static_cast<int32_t>(BallStateTicks(&ball));
        // At tick 0 the factor is 10 * 0.085 + 0.15 = 1.0, at tick 9 it is 0.235, and from tick 10
        // on it is 0, which ends the chance of a drop.
        c = ticks > kFreshTicks ? 0.0f : static_cast<float>(10 - ticks) * kTickWeight + kTickBase;
    }
    const int32_t kind = receiver.interaction.state;
    float e = 0;
    if (kind == 0)
        e = 0.35f;
    return c * e;
}

}  // namespace

void SlowBall(FieldPlayer& player)
{
    BallRecord* ball = BallHeldBy(&player);
    if (ball == nullptr)
        return;
    const core::Vec3T v = ball->velocity;
    // The limit is a squared speed, so a ball at 0.2 or slower is left alone. A ball at 0.5 goes
    // to 0.25 on one call and to 0.125 on the next.
    if (v.x * v.x + v.y * v.y + v.z * v.z > kSlowSpeedSquared)
        BallSetVelocity(ball, {v.x * 0.5f, v.y * 0.5f, v.z * 0.5f});
}

void DropBall(FieldPlayer& player, BallRecord& ball)
{
    // SlowBall finds the ball through its holder, so it runs before the state change below.
    SlowBall(player);
    if (ball.prevState == static_cast<int32_t>(BallState::Pass) && !ScrimFlag(ScrimBit::PassResolved) &&
        !ScrimFlag(ScrimBit::PassCaught)) {
        // Setting the flag keeps another drop from being recorded and posted while it stays set.
        ScrimSetFlag(ScrimBit::PassCaught, true);
        (void)RecordReplayEvent(CurrentReplayRecorder(), kReplayDrop, &player, &player.position);
        const float at[3] = {player.position.x, player.position.y, player.position.z};
        IGStatePostAt(static_cast<uint16_t>(PlayEvent::PassDropped), at, 1, 0, player.Handle());
    }
    BallSetState(ball, ball.prevState, ball.prevSubState);
}

void FumbleAfterCatchCheck(FieldPlayer& player)
{
    if (!Live() || player.team != ScrimSnapOffenseSide())
        return;
    BallRecord* ball = BallHeldBy(&player);
    if (ball == nullptr || ball->prevState != static_cast<int32_t>(BallState::Pass))
        return;
    float h = HitFactor(player, *ball);
    if (h <= 0)
        return;
    const float hands = RatingValue(player, Rating::Catching) + RatingValue(player, Rating::Carrying) / 4;
    // Good hands take off only part of the chance. With a hit factor of 0.35, Catching 80 and
    // Carrying 40, hands is 90 and h is 0.07 - 0.07 * 90 / 318 * 0.35, about 0.063.
    h = 0.2f * h - 0.2f * h * hands * kRatingScale * kAfterCatchShare;
    if (h != 0 && core::RandomUnit(core::RandomStream::Game) < h)
        DropBall(player, *ball);
}

bool LiveRandomCheck()
{
    // Outside a live play nothing is drawn. In a live play the drawn value is discarded, but the
    // draw still moves the Game stream on, so dropping it would shift the later results.
    if (!Live())
        return false;
    (void)core::RandomInRange(core::RandomStream::Game, kLiveDrawRange);
    return true;
}

bool CatchSpotInBounds(FieldPlayer& player)
{
    if (std::fabs(player.position.x) > 24.666666f || std::fabs(player.position.y) > 58.0f)
        return false;
    const auto inField = [](float x, float y) { return std::fabs(x) <= kSidelineX && std::fabs(y) <= kEndLineY; };
    const auto ahead = [&](int32_t angle) {
        // A full turn is 0x1000000 angle units and the mask wraps larger or negative angles into
        // it. An angle of 0x400000 is a quarter turn, which moves the tested point 4 units along
        // y.
        const double radians = static_cast<double>(angle & 0xFFFFFF) / 16777216.0 * 2.0 * 3.14159265358979323846;
        return inField(player.position.x + 4.0f * static_cast<float>(std::cos(radians)),
                       player.position.y + 4.0f * static_cast<float>(std::sin(radians)));
    };
    // Both the way he faces and the way he moves must stay in the field, since the two can differ.
    return ahead(player.heading) && ahead(player.movementDirection);
}

bool LooseBallTouch(FieldPlayer& player)
{
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return false;
    (void)RecordReplayEvent(CurrentReplayRecorder(), 10, &player, &player.position);
    GiveBallToPlayer(player, *ball);
    ResolvePossession(player);
    return true;
}

}  // namespace match
