// The release of the ball itself: the chosen pass of the play becomes a ball in flight (a throw at a receiver, a
// spike, a throw-away out of bounds or an end-zone heave), or a weak early release when the passer is hit.
#include "anim/script.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/engine/engine_services.h"
#include "match/engine/pass_lead.h"
#include "match/engine/player_flags.h"
#include "match/engine/steering.h"
#include "match/engine/vision_cone.h"
#include "match/flow/play_info.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/presnap_setup.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/game_options.h"
#include "match/steps/check_handlers.h"
#include "match/steps/pass_action.h"
#include "match/steps/pass_release.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/event_list.h"
#include "pending/match_pass.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr int32_t kBallStatePass = 4;
constexpr float kQuickBallSpeed = 0.37f;
constexpr float kHeaveSpeed = 0.27f;
// Floor for the slowing done in ThrowAtReceiver, so that a very short pass does not crawl. The
// speeds here are distances per time step, since a length divided by one of them is compared with
// the flight minimums below.
constexpr float kMinBallSpeed = 0.18f;
// Shortest flight in time steps when the receiver is steered by a user; other receivers get the
// shorter minimum below. At a speed of 0.37, a pass to a user's receiver is slowed when it is
// shorter than 14.8 units (40 * 0.37).
constexpr float kUserMinFlight = 40.0f;
constexpr float kCpuMinFlight = 30.0f;
constexpr int32_t kLaunchMode = 1;
constexpr int32_t kLoftedLaunchMode = 3;
constexpr uint8_t kLoftedKindA = 6;
constexpr uint8_t kLoftedKindB = 14;
constexpr float kSpiral = 4.0f;
constexpr uint8_t kOpPassAction = 15;
constexpr uint8_t kOpRouteLeg = 19;
constexpr uint8_t kOpRouteCut = 20;
constexpr uint8_t kOpRouteOption = 90;
constexpr int32_t kScrimFlagDownward = 1;
constexpr int32_t kScrimFlagPassThrown = 14;
constexpr int32_t kReplayNearestDefender = 5;
constexpr int32_t kReplayReceiver = 19;
constexpr int32_t kReplayPasser = 20;
constexpr int32_t kReplayPressured = 67;
constexpr int32_t kReplayThrowAway = 72;
constexpr int32_t kPresentationUnderThrow = 59;
constexpr int32_t kAwayFromDefenderOption = 67;
// Smallest distance from the middle of the field, on either side, at which ThrowAway lets its aim
// end. It lies beyond the 29.67 that AimAtReceiver allows, so the two kinds of throw cannot end at
// the same width.
constexpr float kThrowAwayMinX = 34.666664f;
constexpr float kSidelineAim = 18.666666f;

bool UserSteered(const FieldEntity& person)
{
    return (person.flags & kPlayerUserSteered) != 0;
}

// Height is left out, so a ball held above the ground or an aim with its own z does not lengthen
// the distance.
float Ground(const core::Vec3T& a, const core::Vec3T& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

void RecordAt(int32_t id, const FieldEntity& person)
{
    (void)RecordReplayEvent(CurrentReplayRecorder(), id, &person, &person.position);
}

bool ThrowsAtReceiver(uint8_t type)
{
    const auto kind = static_cast<PassType>(type);
    return kind == PassType::ToMotion || kind == PassType::AlongRoute || kind == PassType::ToMotionOther ||
           kind == PassType::AlongRouteOther;
}

// Starting speed for a pass type. For a throw at a receiver who exists, ThrowPass replaces it with
// the result of ReceiverPassSpeed.
float BallSpeedOfType(uint8_t type)
{
    if (static_cast<PassType>(type) == PassType::EndZoneHeave)
        return kHeaveSpeed;
    return kQuickBallSpeed;
}

/// The aim at a receiver: along his route or his motion, away from his nearest defender, kept on the field,
/// adjusted by the lead and the passer's accuracy, shortened by fatigue and pulled to the ball's deviation.
core::Vec3T AimAtReceiver(FieldPlayer& passer, FieldPlayer& receiver, BallRecord& ball, float speed, PassChoice& choice)
{
    const auto type = static_cast<PassType>(choice.passType);
    core::Vec3T aim{};
    if (!UserSteered(passer)) {
        core::Vec3T lead{};
        (void)RouteLeadAim(receiver, passer, ball, speed, lead, false);
        SteerLeadAwayFromDefenders(lead);
    }
    // Route types take their aim from the receiver's route, while motion types project him in a
    // straight line from his present position at his present speed.
    if (type == PassType::AlongRoute || type == PassType::AlongRouteOther) {
        (void)RouteLeadAim(receiver, passer, ball, speed, aim, false);
    } else {
        const uint8_t head = receiver.script[0].Opcode();
        core::Angle heading = receiver.movementDirection;
        // The command stores its bearing in steps of 1/128 turn, and the shift by 17 brings it to
        // the 2^24 units of a full turn. A byte of 32 becomes 4194304, a quarter turn. On such a
        // leg the ordered bearing replaces the direction the receiver happens to be moving in.
        if (head == kOpRouteLeg || head == kOpRouteOption)
            heading = static_cast<core::Angle>(receiver.script[0].bytes[2]) << 17;
        float receiverSpeed = receiver.speed;
        if (head == kOpRouteCut)
            receiverSpeed = std::max(receiverSpeed, PlayerRatedReach(receiver, 0.8f, 1.0f));
        const core::SinCos along = core::AngleSinCos(heading);
        PassLeadPoint(ball, receiver.position, {along.cos * receiverSpeed, along.sin * receiverSpeed}, receiverSpeed,
                      static_cast<int32_t>(heading), speed, aim, receiver, false);
    }
    // The shift away from the defender is applied for a passer not steered by a user, and for a
    // user's passer when the option is on.
    if (!UserSteered(passer) || OptgGet(kAwayFromDefenderOption) != 0)
        PassAwayFromDefender(passer, aim, receiver, speed);
    // One draw sets both limits, so they tighten together. With u = 0.5 the aim is held within
    // 26.42 units of the middle and below y = 59.75. Varying the limit keeps throws near the edge
    // from piling up on one exact line.
    const float u = core::RandomUnit(core::RandomStream::Game);
    const float edge = 27.666666f - 2.5f * u;
    aim.x = std::clamp(aim.x, -edge, edge);
    aim.y = std::min(aim.y, 61.0f - 2.5f * u);
    // The offset is worked out from the aim after the clamp above, so this step has to stay below
    // it.
    core::Vec2T offset{};
    LeadOffset(aim, offset);
    PlaceThrow(passer, aim, {offset.x, offset.y, 0.0f}, choice.releaseQuality, choice.aimQuality, &receiver,
               choice.pending != 0);
    PassShortening(passer, aim, choice.underThrow);
    // A second clamp is needed because placing and shortening the throw come after the first. It
    // is wider than the first, so a badly placed ball may land nearer the edge than it was aimed,
    // but not past these limits.
    aim.x = std::clamp(aim.x, -29.666666f, 29.666666f);
    aim.y = std::min(aim.y, 62.5f);
    // The deviation shortens the throw instead of turning it: the aim slides along the line from
    // the ball by the cosine of the angle. A deviation of 60 degrees gives 0.5 and puts the aim
    // halfway.
    if (choice.deviation != 0) {
        const float c = core::AngleCos(static_cast<core::Angle>(choice.deviation));
        aim = {ball.position.x + (aim.x - ball.position.x) * c, ball.position.y + (aim.y - ball.position.y) * c,
               ball.position.z + (aim.z - ball.position.z) * c};
    }
    // An aim almost on top of the ball gives no usable throwing direction, so it is replaced by a
    // point 4 units from the passer toward the receiver. The small floor on d avoids a division by
    // zero when both stand on the same spot.
    if (Ground(aim, ball.position) < 3.0f) {
        const float d = std::max(Ground(receiver.position, passer.position), 1e-3f);
        aim.x = passer.position.x + (receiver.position.x - passer.position.x) / d * 4.0f;
        aim.y = passer.position.y + (receiver.position.y - passer.position.y) / d * 4.0f;
    }
    return aim;
}

/// The ball speed of a throw at a receiver, and what rushers and the passer's view take off the two qualities.
float ReceiverPassSpeed(FieldPlayer& passer, FieldPlayer& receiver, PassChoice& choice)
{
    FarFromPasserFatigue(receiver, passer);
    if (receiver.position.y > passer.position.y)
        SetDownfieldPassTarget(receiver);
    // The speed is taken before PassPressure and the vision cone change the qualities, so those
    // two affect placement and wobble but not how hard this ball is thrown.
    const float speed = PassSpeed(passer, receiver, choice.aimQuality, choice.touch, choice.window);
    PassPressure(passer, choice.aimQuality, choice.releaseQuality);
    if (VisionConeIsEnabled(passer.team) != 0) {
        if (const VisionCone* cone = GetVisionCone()) {
            // Both qualities are scaled by the same factor: with 0.8, a quality of 0.9 drops to
            // 0.72. The change is written into the shared pass choice, where the wobble and
            // PlaceThrow read it later.
            choice.aimQuality *= cone->accuracyFactor;
            choice.releaseQuality *= cone->accuracyFactor;
        }
    }
    return speed;
}

// Aims, records, launches and targets a throw at a receiver. It returns the speed really used,
// which may be lower than the one passed in, so that ThrowPass can post the right value in its
// event.
float ThrowAtReceiver(FieldPlayer& passer, FieldPlayer& receiver, BallRecord& ball, PassChoice& choice, float speed,
                      float wobble, float spiral)
{
    // A receiver in a cut is led along his route, as his present motion says little about where he
    // will be. The type has to change before AimAtReceiver reads it, and since it is stored in the
    // choice, the pass event reports the route type too.
    if (receiver.script[0].Opcode() == kOpRouteCut) {
        if (static_cast<PassType>(choice.passType) == PassType::ToMotion)
            choice.passType = static_cast<uint8_t>(PassType::AlongRoute);
        else if (static_cast<PassType>(choice.passType) == PassType::ToMotionOther)
            choice.passType = static_cast<uint8_t>(PassType::AlongRouteOther);
    }
    const core::Vec3T aim = AimAtReceiver(passer, receiver, ball, speed, choice);
    float nearest = 0.0f;
    const FieldPlayer* defender = NearestPlayerOfSide(receiver, receiver.team ^ 1, 0, kPlayersPerSide, nearest);
    if (defender != nullptr && nearest <= 5.0f)
        RecordAt(kReplayNearestDefender, *defender);
    RecordAt(kReplayPasser, passer);
    RecordAt(kReplayReceiver, receiver);
    // A pass must be in the air long enough to be played: a short one is slowed to the shortest flight.
    const float length = Ground(aim, passer.position);
    // A throw of 10 units at 0.37 would last 27 steps. For a user's receiver it slows to 10 / 40 =
    // 0.25, for another receiver to 10 / 30 = 0.33. A throw of 4 units to a user's receiver would
    // give 0.1 and is held at the 0.18 floor.
    const float minimum = UserSteered(receiver) ? kUserMinFlight : kCpuMinFlight;
    if (speed > 0.0f && length / speed < minimum)
        speed = std::max(length / minimum, kMinBallSpeed);
    const bool lofted = choice.throwKind == kLoftedKindA || choice.throwKind == kLoftedKindB;
    // ThrowPass hands over a positive spiral of 4 for the lofted kinds, whatever the passer's
    // hand, and it is halved to 2 here.
    BallThrowTo(ball, aim, speed, lofted ? kLoftedLaunchMode : kLaunchMode, wobble, lofted ? spiral / 2.0f : spiral);
    BallSetTarget(&ball, &receiver);
    // This reads the ball's vertical velocity and so must come after the launch. A ball that
    // starts downward sets its own flag in place of the usual pass-thrown one.
    ScrimSetFlag(ball.velocity.z < 0.0f ? kScrimFlagDownward : kScrimFlagPassThrown, true);
    if (DefenderNearPasser(passer))
        RecordAt(kReplayPressured, passer);
    return speed;
}

/// The throw-away point: out beyond the sideline on the passer's side, or past the receiver named. Drawn once for
/// a passer on his pass action, who keeps it for the release.
core::Vec3T ThrowAwayAim(FieldPlayer& passer, const FieldPlayer* receiver)
{
    const float spotY = ScrimBallSpot().y;
    const bool onPassAction = passer.script[0].Opcode() == kOpPassAction;
    PassActionWork& work = passer.work.passAction;
    // ThrowAimAngle asks for this point as well as the release. Returning the stored point keeps
    // the passer's turn and the ball's path in agreement and avoids a second random draw. The
    // opcode is tested first, so the stored values are read only while the pass action heads the
    // script.
    if (onPassAction && work.throwAwayComputed != 0)
        return {work.throwAwayAim[0], work.throwAwayAim[1], 0.0f};
    if (receiver == nullptr) {
        const float u = core::RandomUnit(core::RandomStream::Game);
        const float v = core::RandomUnit(core::RandomStream::Game);
        // With both draws at 0.5 and the spot at y = 10, the point is x = 38.17, y = 18. It moves
        // to -38.17 for a passer left of the middle; one exactly on the middle keeps the positive
        // side.
        core::Vec3T aim{35.666664f + 5.0f * u, spotY + 4.0f + 8.0f * v, 0.0f};
        if (passer.position.x < 0.0f)
            aim.x = -aim.x;
        if (onPassAction) {
            work.throwAwayAim = {aim.x, aim.y};
            work.throwAwayComputed = 1;
        }
        return aim;
    }
    // These points depend on the receiver alone and are not stored. A receiver at x = 20 gives 25,
    // which is not yet out of bounds; ThrowAway then pushes it out to 34.67.
    const core::Vec3T r = receiver->position;
    if (r.x > kSidelineAim)
        return {r.x + 5.0f, r.y, 0.0f};
    if (r.x < -kSidelineAim)
        return {r.x - 5.0f, r.y, 0.0f};
    if (r.y > 50.0f)
        return {r.x, r.y + 8.0f, 0.0f};
    return {31.666666f, spotY + 8.0f, 0.0f};
}

// Also serves a throw at a receiver when no receiver could be found, with a null pointer. The
// receiver shapes the aim only: neither PlaceThrow nor the ball is given him as a target.
void ThrowAway(FieldPlayer& passer, const FieldPlayer* receiver, BallRecord& ball, PassChoice& choice, float wobble,
               float spiral)
{
    core::Vec3T aim = ThrowAwayAim(passer, receiver);
    PlaceThrow(passer, aim, {}, choice.releaseQuality, choice.aimQuality, nullptr, choice.pending != 0);
    // However the throw was placed, a ball thrown away lands out of bounds.
    if (std::fabs(aim.x) < kThrowAwayMinX)
        aim.x = aim.x < 0.0f ? -kThrowAwayMinX : kThrowAwayMinX;
    BallThrowTo(ball, aim, kQuickBallSpeed, kLaunchMode, wobble, spiral);
    BallSetTarget(&ball, nullptr);
    if (DefenderNearPasser(passer))
        RecordAt(kReplayPressured, passer);
    // Of the throws here, this is the one that runs the grounding check.
    PassGroundingCheck(passer);
    ScrimSetFlag(kScrimFlagPassThrown, true);
    RecordAt(kReplayThrowAway, passer);
}

void EndZoneHeave(FieldPlayer& passer, BallRecord& ball, PassChoice& choice, float wobble, float spiral)
{
    constexpr float kHeaveWidth = 13.08f;
    constexpr float kHeaveDepth = 55.0f;
    constexpr float kFarthestShare = 1.65f;
    core::Vec3T aim{core::RandomFloatBetween(core::RandomStream::Game, -kHeaveWidth, kHeaveWidth), kHeaveDepth, 0.0f};
    PlaceThrow(passer, aim, {}, choice.releaseQuality, choice.aimQuality, nullptr, choice.pending != 0);
    PassShortening(passer, aim, choice.underThrow);
    // The heave may go no farther than 1.65 times the distance FarthestReceiverDistance gives. If
    // that is 20, the limit is 33, and an aim 50 units away is drawn back to 33 on the same line,
    // keeping its direction.
    const float limit = kFarthestShare * FarthestReceiverDistance(passer);
    const float length = Ground(aim, passer.position);
    if (length > limit && length > 0.0f) {
        aim.x = passer.position.x + (aim.x - passer.position.x) / length * limit;
        aim.y = passer.position.y + (aim.y - passer.position.y) / length * limit;
    }
    BallThrowTo(ball, aim, kHeaveSpeed, kLaunchMode, wobble, spiral);
    BallSetTarget(&ball, nullptr);
    if (DefenderNearPasser(passer))
        RecordAt(kReplayPressured, passer);
    ScrimSetFlag(kScrimFlagPassThrown, true);
}

// Both kinds of release report through here. If no event can be had, nothing is posted and the
// throw goes on.
void PostPassEvent(const FieldPlayer& passer, const PassChoice& choice, float speed)
{
    if (IGStateEvent* event = IGStateNewEvent()) {
        event->code = static_cast<uint16_t>(EventCode::PassThrown);
        event->subject = passer.Handle();
        event->x = passer.position.x;
        event->y = passer.position.y;
        event->detailA = choice.passType;
        // The target is reported for receiver throws alone, since the choice may still hold a
        // target index for the other types.
        event->detailB = ThrowsAtReceiver(choice.passType) ? choice.target : kNoPassTarget;
        // Speed is stored in 1/256 units: 0.37 becomes 94 after truncation. The clamp keeps the
        // value within 16 bits before the cast.
        event->extra = static_cast<uint16_t>(std::clamp(speed * 256.0f, 0.0f, 65535.0f));
        IGStatePostEvent();
    }
}

}  // namespace

// Turns the stored pass choice into a ball in flight: the ball leaves the hand, speed and wobble
// are settled, one branch launches it by type, and the event goes out last with the final speed.
void ThrowPass(FieldPlayer& passer)
{
    PassChoice* choice = GetPassChoice();
    BallRecord* ball = BallHeldBy(&passer);
    // Without a choice or a held ball it returns before changing anything, so the throw-pending
    // flag also stays as it was.
    if (choice == nullptr || ball == nullptr)
        return;
    GameIntfClearPassBits();
    PlayInfoResetWord(0);
    BallReleaseToState(*ball, kBallStatePass, 0);
    PassPressureBySkill(passer, choice->aimQuality, choice->releaseQuality);
    // A target index at or above the side's player count means no receiver, and the test also
    // keeps it from being used for the record lookup.
    FieldPlayer* receiver = choice->target < kPlayersPerSide ? PlayerRecordAt(passer.team, choice->target) : nullptr;
    const auto type = static_cast<PassType>(choice->passType);
    // The speed comes first: its range is drawn before the wobble's, and the pressure it meets spoils the release
    // that the wobble grows from.
    float speed = BallSpeedOfType(choice->passType);
    if (ThrowsAtReceiver(choice->passType) && receiver != nullptr)
        speed = ReceiverPassSpeed(passer, *receiver, *choice);
    // Movement, contact and poor release quality all add to the wobble. With a draw of 0.5, a
    // passer standing still and untouched, a release quality of 0.75 and no under-throw, it is 0.1
    // + 0.1 = 0.2; a passer speed of 0.1 adds another 0.056.
    const float wobble = 0.2f * core::RandomUnit(core::RandomStream::Game) + 0.5642202f * passer.speed +
                         0.0000084f * InteractionForce(passer) + 0.4f * (1.0f - choice->releaseQuality) +
                         choice->underThrow;
    // The spiral is negative only for a passer whose handedness is 0 and whose throw is not of a
    // lofted kind.
    const bool loftedOrLeft =
        choice->throwKind == kLoftedKindA || choice->throwKind == kLoftedKindB || passer.handedness != 0;
    const float spiral = loftedOrLeft ? kSpiral : -kSpiral;
    if (choice->underThrow > 0.0f)
        SoundPostEventObj(kPresentationUnderThrow, passer);
    if (ThrowsAtReceiver(choice->passType)) {
        if (receiver != nullptr)
            speed = ThrowAtReceiver(passer, *receiver, *ball, *choice, speed, wobble, spiral);
        else
            ThrowAway(passer, nullptr, *ball, *choice, wobble, spiral);
    } else if (type == PassType::Spike) {
        // A spike needs no aim: the ball gets its velocity directly, mostly downward with a slight
        // forward part.
        BallLaunch(*ball, {0.0f, 0.02f, -0.2f}, kLaunchMode, wobble, spiral);
    } else if (type == PassType::ThrowAway) {
        ThrowAway(passer, receiver, *ball, *choice, wobble, spiral);
    } else if (type == PassType::EndZoneHeave) {
        EndZoneHeave(passer, *ball, *choice, wobble, spiral);
    }
    PostPassEvent(passer, *choice, speed);
    // Cleared after the launch, because the throw functions pass choice->pending on to PlaceThrow.
    passer.flags &= ~static_cast<uint32_t>(kPlayerThrowPending);
    choice->pending = 0;
}

// Finds where a chosen pass would go and how far the passer must turn from his heading to face it,
// without throwing. Types with no direction, or a missing receiver, give an angle of 0 and the
// passer's own position.
void ThrowAimAngle(int32_t& angle, core::Vec3T& point, const PassChoice& choice, FieldPlayer& passer)
{
    constexpr float kPlainThrowSpeed = 0.3f;
    constexpr float kAimQuality = 0.9f;
    constexpr float kFoldDegrees = 260.0f;
    const auto type = static_cast<PassType>(choice.passType);
    // The mask wraps the difference into a full turn: facing 90 degrees with the point at 30 gives
    // 300, not -60.
    auto turnTo = [&](const core::Vec3T& to) {
        const core::Angle toward = core::AngleAtan2(to.y - passer.position.y, to.x - passer.position.x);
        return static_cast<int32_t>((toward - passer.heading) & core::kAngleMask);
    };
    point = passer.position;
    if (type == PassType::Spike || type == PassType::StyleOnlyB) {
        angle = 0;
        return;
    }
    if (type == PassType::ThrowAway) {
        FieldPlayer* receiver = choice.target < kPlayersPerSide ? PlayerRecordAt(passer.team, choice.target) : nullptr;
        point = ThrowAwayAim(passer, receiver);
        angle = turnTo(point);
        return;
    }
    if (type == PassType::EndZoneHeave) {
        // The middle of the range from which EndZoneHeave draws its sideways aim, so no random
        // number is used up here.
        point = {0.0f, 55.0f, 0.0f};
        angle = turnTo(point);
        return;
    }
    FieldPlayer* receiver = choice.target < kPlayersPerSide ? PlayerRecordAt(passer.team, choice.target) : nullptr;
    if (receiver == nullptr) {
        angle = 0;
        return;
    }
    BallRecord* ball = BallHeldBy(&passer);
    if (ball == nullptr) {
        point = receiver->position;
    } else {
        const bool plain = passer.script[0].Opcode() != kOpPassAction;
        // The choice is const here, so touch and the pass type are handed over as local copies,
        // and any change the helpers make to them ends with this call.
        int16_t touch = choice.touch;
        const float speed = plain ? kPlainThrowSpeed : PassSpeed(passer, *receiver, kAimQuality, touch, choice.window);
        uint8_t passType = choice.passType;
        PassAimPoint(*ball, passer, *receiver, speed, point, passType);
    }
    // A degree is about 46603.38 angle units. A turn of 300 degrees is folded to -60, while one of
    // 200 stays as it is.
    angle = turnTo(point);
    // Turns past 260 degrees are the short way round to the other side.
    if (static_cast<float>(angle) / 46603.38f > kFoldDegrees)
        angle -= static_cast<int32_t>(core::kFullTurn);
}

// Stores how many whole steps remain until the release event of the animation on the given track,
// for PassSpeed to use.
void ThrowReleaseWindow(int32_t track, const FieldPlayer& passer, PassChoice& choice)
{
    constexpr uint16_t kReleaseWindowEvent = 0xC003;
    constexpr int32_t kLongestWindow = 20;
    // Set first, so that a bad track number or a track without a script leaves a window of 0 and
    // not an old value.
    choice.window = 0;
    if (track < 0 || static_cast<size_t>(track) >= passer.tracks.size())
        return;
    const anim::AnimCursor& cursor = passer.tracks[static_cast<size_t>(track)].cursor;
    if (cursor.script == nullptr)
        return;
    const float release = anim::AnimEventTime(cursor.script, kReleaseWindowEvent);
    // With the event at 12 and 5.5 elapsed, 12 - 6.5 = 5.5 is cut to 5. An event already passed
    // gives 0, and a distant one is capped at 20.
    choice.window =
        static_cast<int16_t>(std::clamp(static_cast<int32_t>(release - (cursor.elapsed + 1.0f)), 0, kLongestWindow));
}

// Lets the ball go without aiming: there is no target point, pressure or random draw, and the
// flight grows from the velocity the ball already has. The event therefore carries a speed of 0.
void ReleaseWeakPass(FieldPlayer& passer)
{
    constexpr float kWeakWobble = 2.0f;
    constexpr float kWeakSpiral = 1.0f;
    PassChoice* choice = GetPassChoice();
    BallRecord* ball = BallHeldBy(&passer);
    if (choice == nullptr || ball == nullptr)
        return;
    GameIntfClearPassBits();
    PlayInfoResetWord(0);
    PostPassEvent(passer, *choice, 0.0f);
    SoundPostEventObj(kPresentationUnderThrow, passer);
    RecordAt(kReplayPasser, passer);
    FieldPlayer* receiver = choice->target < kPlayersPerSide ? PlayerRecordAt(passer.team, choice->target) : nullptr;
    if (receiver != nullptr)
        RecordAt(kReplayReceiver, *receiver);
    // The velocity is copied before the ball is released, so the launch does not depend on what
    // the release does to it. The limits keep it weak and never backward: (0.3, -0.1, 0.2) becomes
    // (0.2, 0, 0.15).
    core::Vec3T velocity = ball->velocity;
    velocity.x = std::clamp(velocity.x, -0.2f, 0.2f);
    velocity.y = std::clamp(velocity.y, 0.0f, 0.15f);
    velocity.z = std::clamp(velocity.z, -0.1f, 0.15f);
    BallReleaseToState(*ball, kBallStatePass, 0);
    BallLaunch(*ball, velocity, kLaunchMode, kWeakWobble, kWeakSpiral);
    // The receiver becomes the target only if the pass was meant for one; a spike, throw-away or
    // heave broken up here leaves the ball without a target.
    BallSetTarget(ball, ThrowsAtReceiver(choice->passType) ? receiver : nullptr);
    ScrimSetFlag(kScrimFlagPassThrown, true);
    (void)DefenderNearPasser(passer);
    // As in ThrowPass, the flag on the passer and the pending mark in the choice are cleared
    // together, so the two do not disagree.
    passer.flags &= ~static_cast<uint32_t>(kPlayerThrowPending);
    choice->pending = 0;
}

}  // namespace match
