// Picking up a loose ball: where the ball will be, whether a scoop is allowed against a blocker or a teammate
// already on it, the approach to the ball, and the start of the scoop itself.
#include "match/assign/commands/player_routines.h"
#include "match/engine/blocking/interaction_update.h"

#include "core/math/angle.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace match {
namespace {

constexpr int32_t kBallDead = 5;
constexpr int32_t kSubStateLooseAfterPlay = 6;
constexpr uint16_t kAnimScoop = 48;
constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr int8_t kSafetyResult = -2;
constexpr float kFieldHalfWidth = 26.666666f;
constexpr float kFieldHalfLength = 60.0f;
// Starts above any ratio that a plan can accept, since accepted ratios stay below 1.
constexpr float kNoRatio = 1000.0f;
constexpr uint8_t kNoVariant = 255;
constexpr float kLowBall = 0.5f;
// Squared speeds, so that no root is needed: 0.08 squared is 0.0064, and 0.005 squared is
// 0.000025.
constexpr float kSlowBallSquared = 0.0064f;
constexpr float kStillBallSquared = 0.000025f;
constexpr float kHandsReach = 0.3f;
constexpr float kLongReach = 0.6f;
constexpr uint8_t kTwoHands = 2;

bool OnOffense(const FieldPlayer& player)
{
    return static_cast<int32_t>(player.team) == ScrimOffenseSide();
}

}  // namespace

// A straight line at the present velocity: neither gravity nor a bounce enters, so the guess is
// good for short times or a ball on the ground.
void BallAheadPosition(Vec3& out, const BallRecord& ball, float time)
{
    out = {ball.position.x + ball.velocity.x * time, ball.position.y + ball.velocity.y * time,
           ball.position.z + ball.velocity.z * time};
}

bool ScoopAllowedAgainstBlock(const BallRecord& ball, FieldPlayer& player)
{
    const float dx = ball.position.x - player.position.x;
    const float dy = ball.position.y - player.position.y;
    // With the ball within one yard the answer is already no; beyond that an opponent must be
    // nearer than three yards and the block contest must hold.
    if (dx * dx + dy * dy <= 1.0f)
        return false;
    float distance = 0;
    const FieldPlayer* opponent =
        NearestPlayerAhead(player, player.team == 0 ? 1 : 0, 0, kPlayersPerSide, core::kQuarterTurn, distance, false);
    if (opponent == nullptr || distance >= 3.0f)
        return false;
    return BlockContestHolds(player, *opponent);
}

bool NoOtherScooper(const BallRecord& ball, FieldPlayer& player)
{
    int32_t sub = 0;
    const int32_t state = BallGetState(&ball, &sub);
    // Only a player off the offense can be turned away, and only for a dead ball in sub-state 6.
    // In other cases the teammates are not looked at.
    if (state != kBallDead || sub != kSubStateLooseAfterPlay || OnOffense(player))
        return true;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(player.team, index);
        if (mate != nullptr && mate != &player && anim::AnimLayersPendingAnim(mate->layers) == kAnimScoop)
            return false;
    }
    return true;
}

bool PlanBallPickup(bool forced, PickupPlan& plan, FieldPlayer& player, const BallRecord& ball, uint8_t hand)
{
    // Reset before the first return, so that a caller who gets false finds variant 255 and not the
    // result of an earlier plan.
    plan.variant = kNoVariant;
    plan.ratio = kNoRatio;
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return false;
    const float ballSpeedSquared =
        ball.velocity.x * ball.velocity.x + ball.velocity.y * ball.velocity.y + ball.velocity.z * ball.velocity.z;
    // A forced plan skips the tests of height, speed and other scoopers, but not the phase test
    // above nor the reach test below.
    if (!forced &&
        (ball.position.z >= kLowBall || ballSpeedSquared >= kSlowBallSquared || !NoOtherScooper(ball, player)))
        return false;
    const std::span<const ScoopVariant> variants = ScoopVariants();
    // The index must fit the plan's byte, and 255 is kept free as the mark for no variant.
    for (size_t index = 0; index < variants.size() && index < kNoVariant; ++index) {
        const ScoopVariant& variant = variants[index];
        if (variant.hand != hand)
            continue;
        const float t = variant.contactTime;
        Vec3 ahead{};
        BallAheadPosition(ahead, ball, std::max(t, 2.0f));
        // The contact offset is stored relative to the player, so it is turned by his heading
        // before his position is added.
        const core::Vec2T reach = core::Vec2Rotate({variant.contactOffset.x, variant.contactOffset.y}, player.heading);
        const Vec3 hands{player.position.x + reach.x, player.position.y + reach.y,
                         player.position.z + variant.contactOffset.z};
        const Vec3 v{ahead.x - hands.x, ahead.y - hands.y, ahead.z - hands.z};
        const float d = std::hypot(v.x, v.y);
        const float offset = std::sqrt(variant.contactOffset.x * variant.contactOffset.x +
                                       variant.contactOffset.y * variant.contactOffset.y +
                                       variant.contactOffset.z * variant.contactOffset.z);
        // The allowed miss g is the length of the contact offset, at most 0.3. An offset of 0.2
        // gives 0.2 with two hands, but 0.3 with one hand, as the doubled 0.4 is capped. A ball
        // nearly at rest doubles it again, up to 0.6.
        float g = std::min(offset, kHandsReach);
        if (hand != kTwoHands)
            g = std::min(g * 2.0f, kHandsReach);
        if (ballSpeedSquared < kStillBallSquared)
            g = std::min(g * 2.0f, kLongReach);
        // A ball that lies right in the hands (d = 0) has no direction to step in, and a variant without reach can
        // meet nothing: neither is a plan.
        if (d <= 0.0f || g <= 0.0f || d >= g || d / g >= plan.ratio)
            continue;
        // The smallest miss relative to its allowance wins; on a tie the earlier variant stays.
        plan.ratio = d / g;
        plan.variant = static_cast<uint8_t>(index);
        plan.hand = hand;
        plan.time = t;
        // The distance d cancels out, so the horizontal step has length 0.3 / max(t, 4): 0.05 for
        // t = 6, and 0.075 for any t up to 4.
        const float step = kHandsReach / (d * std::max(t, 4.0f));
        plan.velocity = {v.x * step, v.y * step, v.z * step};
        // Puts the target 0.3 horizontally from the hands on the line through the ball. With d =
        // 0.5 the factor is -0.4 and the target lies 0.2 short of the ball; with d = 0.15 it is 1
        // and the target lies 0.15 beyond it.
        const float back = kHandsReach / d - 1.0f;
        plan.target = {ahead.x + back * v.x, ahead.y + back * v.y, ahead.z + back * v.z};
        plan.progress = 0;
    }
    return plan.variant != kNoVariant;
}

bool PickupAllowed(FieldPlayer& player, const PickupPlan&)
{
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return true;
    if (!OnOffense(player))
        return NoOtherScooper(*ball, player);
    int32_t sub = 0;
    (void)BallGetState(ball, &sub);  // only the sub-state decides here; the main state is not asked
    // In sub-state 6 the offense depends on scrimmage flag 11, except after a safety, when it may
    // pick up the ball regardless.
    if (sub == kSubStateLooseAfterPlay && ScrimLastResultKind() != kSafetyResult)
        return ScrimFlag(11);
    return true;
}

void PickupApproach(PickupPlan& plan, Vec2 target, FieldPlayer& player)
{
    target.x = std::clamp(target.x, -kFieldHalfWidth, kFieldHalfWidth);
    target.y = std::clamp(target.y, -kFieldHalfLength, kFieldHalfLength);
    const float dx = target.x - player.position.x;
    const float dy = target.y - player.position.y;
    const float c = std::hypot(dx, dy);
    plan.direction = core::AngleAtan2(dy, dx) & core::kAngleMask;
    // The speed falls with the distance from 3 yards inward: 0.8 at 3, about 0.53 at 2, and never
    // under 0.46 until 0.75 yards, where both the plan and the player himself stop.
    if (PickupAllowed(player, plan)) {
        plan.speed = 0.8f;
        if (c <= 3.0f)
            plan.speed = std::max(c / 3.0f * 0.8f, 0.46f);
        if (c <= 0.75f) {
            plan.speed = 0;
            player.speed = 0;
        }
        return;
    }
    // A player who may not pick up the ball keeps his distance: from 15 yards out he still closes
    // in, between 10 and 15 he stands, and under 10 he moves directly away.
    plan.speed = 0.46f;
    if (c < 15.0f && c >= 10.0f) {
        plan.speed = 0;
    } else if (c < 10.0f) {
        plan.speed = 0.46f;
        plan.direction = (plan.direction + core::kHalfTurn) & core::kAngleMask;
    }
}

uint16_t StartScoop(FieldPlayer& player, PickupPlan& plan, uint8_t link0, uint8_t link1, uint8_t link2)
{
    constexpr uint16_t kNoTrack = 0xFFFF;
    // Outside the game end, engagement states 4, 5, 6 and those above 7 refuse the scoop, while 7
    // lets it pass. The refusal comes before anything is changed, so the caller can simply try
    // again.
    if (CurrentPlayPhase() != PlayPhase::GameEnd) {
        const int32_t state = player.engagement.state;
        if (state == 4 || state == 5 || state == 6 || state > 7)
            return kNoTrack;
    }
    // An offensive player lets go of his own contact; for any other player it is the opponent
    // engaged with him, if there is one, whose contact is released.
    if (OnOffense(player)) {
        ReleaseContact(player);
    } else if (FieldPlayer* partner = AsPlayer(EntityFromHandle(player.engagement.opponent))) {
        ReleaseContact(*partner);
    }
    player.links = {link0, link1, link2, 0xFF};
    // Queuing an animation cannot fail (it always answers 0); a clip missing from the banks fails their load.
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), kAnimScoop, 1.0f, &player);
    plan.started = 1;
    RequestSteerMode(player, 0);
    // An end flag left by an earlier clip must not count as the end of this scoop.
    player.flags &= ~kFlagAnimEnded;
    player.posture = 1;
    // The scoop is the player's action animation while it runs: the fielding waits on action byte 1, and a contact
    // that changes it calls the scoop off.
    SetActionByte(player, 1);
    return anim::AnimTrackFind(player.trackList, player.Tracks(), kAnimScoop, 0);
}

}  // namespace match
