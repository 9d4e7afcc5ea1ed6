/*
 * Works out the numbers of a throw: how fast the ball leaves, where it is aimed, and how pressure,
 * strain and nearby defenders change both. The lead calculations take the ball's speed as an
 * input, so that speed must be settled before the aim point. The aim either follows the receiver's
 * route or his present motion, and both ways end in the same intercept calculation. The
 * adjustments afterwards rewrite the aim or the quality values through reference parameters, so
 * the order in which a caller applies them affects the result. The shared inputs are the scrimmage
 * spot, the defenders' records and the game's random stream.
 */
#include "match/steps/passing/pass_release.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/passing/pass_lead.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/check_handlers.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/people/motion.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSlowFraction = 0.14678898f;
constexpr float kSlowReceiver = 0.46f;
constexpr float kCatchHeight = 1.3f;
constexpr float kBackToLine = 13.0f;
constexpr uint16_t kEventDefenderNearPasser = 34;
constexpr float kNearPasser = 2.5f;
constexpr float kFarReceiver = 30.0f;
constexpr uint8_t kHurryCommand = 5;
constexpr uint8_t kHurryStyle = 42;
constexpr uint8_t kHandOffCommand = 15;
constexpr uint8_t kBulletStyle = 6;

float Distance2(const core::Vec3T& a, const core::Vec3T& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

float Radians(core::Angle angle)
{
    return static_cast<float>(angle & core::kAngleMask) * core::kRadiansPerAngle;
}

/// The half of a lead triangle: the ball's angle from the receiver's path and the closing speed. False when the ball
/// cannot close on him (it would need a sine above one, or the two would never meet).
bool Closing(float angle, float receiverSpeed, float ballSpeed, bool ahead, float& closing)
{
    // Guards the division below as well as a ball that does not move.
    if (ballSpeed <= 0.0f)
        return false;
    // To meet, ball and receiver must have equal speed across the line between them, which fixes
    // the ball's angle. With the receiver crossing at 90 degrees at speed 6 and the ball at 20,
    // the sine is 0.3 and the closing speed is about 19.1.
    const float sine = std::sin(angle) * receiverSpeed / ballSpeed;
    if (sine > 1.0f || sine < -1.0f)
        return false;
    const float b = std::asin(sine);
    // His speed along the line shortens the gap when he comes toward the ball and lengthens it
    // when he runs away. In the second case the caller passes the angle from the directly-away
    // direction, so the cosine stays positive.
    closing = ahead ? ballSpeed * std::cos(b) + receiverSpeed * std::cos(angle)
                    : ballSpeed * std::cos(b) - receiverSpeed * std::cos(angle);
    return closing > 0.0f;
}

constexpr uint8_t kRouteLeg = 19;
constexpr uint8_t kRouteCut = 20;
constexpr uint8_t kRouteEnd = 21;
constexpr uint8_t kLookLeg = 90;
constexpr uint8_t kWaitCommand = 51;
constexpr uint8_t kStanceTurnCommand = 52;
constexpr uint8_t kStandCommand = 6;

bool IsRouteLeg(uint8_t opcode)
{
    return opcode == kRouteLeg || opcode == kLookLeg;
}

bool IsQuickStance(uint8_t byte1)
{
    return byte1 == 4 || byte1 == 5 || byte1 == 7;
}

core::Vec2T Along(core::Angle heading, float speed)
{
    const core::SinCos unit = core::AngleSinCos(heading & core::kAngleMask);
    return {unit.cos * speed, unit.sin * speed};
}

}  // namespace

// For these kinds the route aim places the receiver at the cut's target with no speed, instead of
// carrying him out of the cut.
bool IsStoppingCut(uint8_t kind)
{
    return kind == 5 || kind == 7 || kind == 11 || kind == 13 || kind == 15 || kind == 17 || kind == 18;
}

// Throwing on the move costs up to 100 points of power, scaled by speed and by how far the
// running-throw rating falls short of 255. With a rating of 0, half speed takes 50 points off; a
// rating of 255 costs nothing. The result stays between 1 and 255.
int32_t EffectiveThrowPower(const FieldPlayer& passer)
{
    float speed = std::min(passer.speed * kSpeedToFraction, 1.0f);
    // A passer who is barely moving is treated as set, so small steps cost him no power.
    if (speed <= kSlowFraction)
        speed = 0.0f;
    const float onTheRun = (1.0f - static_cast<float>(passer.RatingOf(Rating::ThrowingRun)) / 255.0f) * speed;
    const int32_t power = passer.RatingOf(Rating::ThrowPower) - static_cast<int32_t>(100.0f * onTheRun);
    return std::clamp(power, 1, 255);
}

void PassSpeedRange(const FieldPlayer& passer, float& high, float& low, float touchFraction, float distance,
                    bool slowReceiver)
{
    // This case returns fixed values before the random draw, so it does not advance the game's
    // stream.
    if (passer.style == kBulletStyle && passer.script[0].Opcode() == kHandOffCommand && !slowReceiver) {
        high = 0.165f;
        low = 0.185f;
        return;
    }
    const float floor = touchFraction >= 0.5f ? 0.88f : 0.85f;
    // One draw scales both ends, so the range moves as a whole and keeps its proportions. More
    // touch narrows the draw by raising its lower end.
    const float r = core::RandomFloatBetween(core::RandomStream::Game, floor, 1.02f);
    float highFactor = 0.34f;
    float lowFactor = 0.31f;
    // The steps are tested from the top down, and distance matters only below half touch. With a
    // draw of 1.0, a fraction of 0.8 gives 0.41 to 0.51, 0.6 gives 0.35 to 0.39, and a throw
    // shorter than 18.5 with less touch gives about 0.279 to 0.306.
    if (touchFraction >= 0.75f) {
        highFactor = 0.51f;
        lowFactor = 0.41f;
    } else if (touchFraction >= 0.5f) {
        highFactor = 0.39f;
        lowFactor = 0.35f;
    } else if (distance < 18.5f) {
        highFactor = 0.306f;
        lowFactor = 0.27899998f;
    }
    high = r * highFactor;
    low = r * lowFactor;
}

// Turns touch, power, aim quality and strain into one speed. The touch is written back, clamped,
// so the caller sees the value that was used.
float PassSpeed(const FieldPlayer& passer, const FieldPlayer& receiver, float aimQuality, int16_t& touch,
                int16_t window)
{
    // A release window shorter than the five-tick floor leaves no room for touch: the touch falls to 0 (a clamp to
    // 5..window would have no range) and the pass takes the bottom of its range.
    float k = 0.0f;
    if (window >= 5) {
        touch = std::clamp<int16_t>(touch, 5, window);
        // A window of exactly 5 would divide by zero, so k stays 0. Otherwise the touch becomes a
        // fraction of the window: 10 in a window of 15 at full aim quality gives 0.5.
        if (window > 5)
            k = static_cast<float>(touch - 5) * aimQuality / static_cast<float>(window - 5);
    } else {
        touch = 0;
    }
    // Power is mapped from 180..255 to 0..1, since the factor is 1/75: 210 gives 0.4, and anything
    // below 180 counts as 180.
    const float m = static_cast<float>(std::clamp(EffectiveThrowPower(passer), 180, 255) - 180) * 0.013333334f;
    float high = 0.0f;
    float low = 0.0f;
    PassSpeedRange(passer, high, low, k, Distance2(receiver.position, passer.position),
                   receiver.speed * kSpeedToFraction <= kSlowReceiver);
    // Power climbs from the low end and missing aim quality takes its share of the range back.
    // Power 0.4 with quality 0.8 lands at 0.2 of the range; with little power the result can pass
    // beyond the low end.
    float v = low + (high - low) * m - (high - low) * (1.0f - aimQuality);
    const float strain = PlayerStrain(passer);
    // The loss starts at 0.02 when strain reaches 0.5 and grows to 0.14 at 1.0. The floor of 0.31
    // belongs to this branch and does not apply to a passer with less strain.
    if (strain >= 0.5f)
        v = std::max(v - ((strain - 0.5f) * 0.24f + 0.02f), 0.31f);
    return v;
}

// Finds where ball and receiver meet if he holds his course: the time comes from the gap and the
// closing speed, the point from his velocity over that time. The speed and the velocity are
// separate arguments, so the caller must pass a pair that agrees.
void PassLeadPoint(const BallRecord& ball, core::Vec3T receiverPosition, core::Vec2T receiverVelocity,
                   float receiverSpeed, int32_t receiverHeading, float ballSpeed, core::Vec3T& point,
                   const FieldPlayer& receiver, bool flag)
{
    point = {0.0f, 0.0f, 0.0f};
    const auto heading = static_cast<core::Angle>(receiverHeading) & core::kAngleMask;
    const FieldPoint spot = ScrimBallSpot();
    // Three quarter turns point toward lower y, so he counts as coming back when his heading is
    // within 55 degrees of straight back.
    const bool comingBack =
        core::AngleDistance(heading, core::kQuarterTurn * 3) <= static_cast<core::Angle>(55.0f * 46603.38f);
    // Short of 13 beyond the spot, a receiver coming back gets the ball at his present position,
    // with no lead.
    if (receiverPosition.y < spot.y + kBackToLine && comingBack) {
        point = receiverPosition;
    } else {
        const float d = Distance2(ball.position, receiverPosition);
        float speed = receiverSpeed;
        // A receiver already above his slow pace and heading toward higher y is assumed to speed
        // up, by the sine of his heading: all of the gap to full speed at 90 degrees, half of it
        // at 30. This changes the meeting time; the point below still uses the velocity passed in.
        if (PlayerRunSpeed(receiver, kSlowFraction, 1.0f) < receiverSpeed && heading < core::kHalfTurn)
            speed = (PlayerRunSpeed(receiver, 1.0f, 1.0f) - receiverSpeed) * std::sin(Radians(heading)) + receiverSpeed;
        const core::Angle toBall =
            core::AngleAtan2(ball.position.y - receiverPosition.y, ball.position.x - receiverPosition.x) &
            core::kAngleMask;
        const float a = Radians(core::AngleDistance(heading, toBall));
        float closing = 0.0f;
        // Past 90 degrees he is moving away from the ball, so the angle is turned round before the
        // call to match what the helper expects.
        const bool meets = a <= kPi / 2 ? Closing(a, speed, ballSpeed, true, closing)
                                        : Closing(kPi - a, speed, ballSpeed, false, closing);
        // Without a closing speed there is no lead to aim at: the ball goes to where he is.
        const float t = meets ? d / closing : 0.0f;
        point = {receiverPosition.x + receiverVelocity.x * t, receiverPosition.y + receiverVelocity.y * t, 0.0f};
    }
    const PassLead* lead = GetPassLead();
    // Set last because both branches above fill the whole point. The height is the plain catch
    // height unless a lead with a positive amount is active, and the flag decides whether the
    // arrival height gets to see the aim point.
    point.z = lead != nullptr && lead->leadAmount > 0.0f ? ArrivalHeight(flag ? &point : nullptr) : kCatchHeight;
}

// Aims in two passes: first a lead from the current command, then, if the route ends before that
// ball would arrive, a second lead from the route's end. True means the second pass was made. On
// false the point still holds the first lead, which the aim function then replaces with one of its
// own.
bool RouteLeadAim(const FieldPlayer& receiver, const FieldPlayer& passer, const BallRecord& ball, float ballSpeed,
                  core::Vec3T& point, bool flag)
{
    (void)passer;
    const AssignmentCommand& head = receiver.script[0];
    core::Vec3T position = receiver.position;
    core::Angle heading = receiver.movementDirection;
    float speed = PlayerRunSpeed(receiver, 0.9f, 1.0f);
    switch (head.Opcode()) {
    case kStandCommand:
        speed = 0.0f;
        break;
    case kRouteCut:
        // A cut that ends in a stop is aimed at its target with zero speed, so the lead collapses
        // to that spot. Other cuts carry on along their end heading at the speed reached halfway.
        if (IsStoppingCut(head.bytes[2])) {
            core::Vec2T target{};
            RouteTarget(receiver, target);
            position = {target.x, target.y, position.z};
            speed = 0.0f;
        } else {
            speed = RouteCutReach(receiver, 0.5f);
            heading = static_cast<core::Angle>(receiver.work.routeCut.endHeading);
        }
        break;
    case kStanceTurnCommand:
        if (IsQuickStance(head.bytes[1])) {
            position.y += 1.0f;
            speed = PlayerRunSpeed(receiver, 1.0f, 0.8f);
        }
        break;
    default:
        break;
    }
    PassLeadPoint(ball, position, Along(heading, speed), speed, static_cast<int32_t>(heading), ballSpeed, point,
                  receiver, flag);

    // With one of these commands at the head, the rest of the script is not used for a prediction.
    static constexpr uint8_t kNoRouteHeads[] = {6, 10, 27, 41, 51, 52, 58};
    if (std::find(std::begin(kNoRouteHeads), std::end(kNoRouteHeads), head.Opcode()) != std::end(kNoRouteHeads))
        return false;
    // The rest of the route up to its end marker: when he runs it out before the ball arrives, lead him on from its
    // end along its last heading with what time is left.
    size_t end = 0;
    bool routed = false;
    for (size_t i = 0; i < receiver.script.size() && !receiver.script[i].Empty(); ++i) {
        const uint8_t opcode = receiver.script[i].Opcode();
        routed = routed || IsRouteLeg(opcode) || opcode == kRouteCut;
        // The marker counts from the third command on, which leaves zero free to mean that no end
        // was found.
        if (opcode == kRouteEnd && i > 1) {
            end = i;
            break;
        }
    }
    if (!routed || end == 0)
        return false;
    // Holds the index of the last route, cut or wait command before the marker, which tells the
    // prediction how far to run. The head itself is not searched, so with nothing behind it this
    // stays 0.
    int32_t legs = 0;
    for (size_t i = 1; i < end; ++i) {
        const uint8_t opcode = receiver.script[i].Opcode();
        if (IsRouteLeg(opcode) || opcode == kRouteCut || opcode == kWaitCommand)
            legs = static_cast<int32_t>(i);
    }
    // The flight time to the first lead point stands in for the real one when it is weighed
    // against the route's duration.
    const float t = ballSpeed > 0.0f ? Distance2(ball.position, point) / ballSpeed : 0.0f;
    float routeTicks = 0.0f;
    core::Vec2T routeEnd{};
    int32_t routeHeading = 0;
    RoutePredict(receiver, legs, routeTicks, routeEnd, routeHeading);
    if (t <= 0.0f || routeTicks >= t)
        return false;
    // The share of the flight left after the route is done: a route of 30 ticks under a flight of
    // 40 leaves 0.25, which sets his speed onward. The check above has ruled out a zero time.
    const float fraction = 1.0f - routeTicks / t;
    const float onward =
        head.Opcode() == kRouteCut ? RouteCutReach(receiver, fraction) : PlayerRunSpeed(receiver, 1.0f, fraction);
    const auto finalHeading = static_cast<core::Angle>(routeHeading) & core::kAngleMask;
    PassLeadPoint(ball, {routeEnd.x, routeEnd.y, position.z}, Along(finalHeading, onward), onward,
                  static_cast<int32_t>(finalHeading), ballSpeed, point, receiver, flag);
    return true;
}

// Types outside the handled ones leave the point at zero. When the route aim declines, the type is
// rewritten to its motion counterpart, so the caller can tell which method produced the point.
void PassAimPoint(const BallRecord& ball, const FieldPlayer& passer, const FieldPlayer& receiver, float ballSpeed,
                  core::Vec3T& point, uint8_t& passType)
{
    point = {0.0f, 0.0f, 0.0f};
    const auto type = static_cast<PassType>(passType);
    if (type == PassType::AlongRoute || type == PassType::AlongRouteOther) {
        if (RouteLeadAim(receiver, passer, ball, ballSpeed, point, false))
            return;
        passType = static_cast<uint8_t>(type == PassType::AlongRoute ? PassType::ToMotion : PassType::ToMotionOther);
    } else if (type != PassType::ToMotion && type != PassType::StyleOnlyA && type != PassType::ToMotionOther) {
        return;
    }
    core::Vec3T position = receiver.position;
    core::Vec2T velocity{receiver.motion.velocity.x, receiver.motion.velocity.y};
    float speed = receiver.speed;
    const core::Angle travel = receiver.movementDirection & core::kAngleMask;
    const float fullSpeed = PlayerRunSpeed(receiver, 1.0f, 1.0f);
    const AssignmentCommand& head = receiver.script[0];
    // The margin of 2 means a receiver level with the passer, or just behind him, does not count
    // as behind.
    const bool behind = receiver.position.y < passer.position.y - 2.0f;
    const auto across = static_cast<core::Angle>(55.0f * 46603.38f);
    // This is a receiver on a route leg behind the passer, travelling within 55 degrees of either
    // sideline direction. He is led as if at full speed and from 3 further along in the direction
    // he is going.
    if (IsRouteLeg(head.Opcode()) && behind &&
        (core::AngleDistance(travel, core::kHalfTurn) <= across || core::AngleDistance(travel, 0) <= across)) {
        velocity = Along(travel, fullSpeed);
        speed = fullSpeed;
        position.x += velocity.x >= 0.0f ? 3.0f : -3.0f;
    } else if (head.Opcode() == kWaitCommand && !behind) {
        // A waiting receiver is led as if already running, but just when a route leg follows in
        // his script; otherwise his real motion is used.
        bool laterLeg = false;
        for (size_t i = 1; i < receiver.script.size() && !receiver.script[i].Empty(); ++i)
            laterLeg = laterLeg || IsRouteLeg(receiver.script[i].Opcode());
        if (laterLeg) {
            position.y += 2.5f;
            velocity = Along(travel, fullSpeed);
            speed = fullSpeed;
        }
    } else if (head.Opcode() == kStanceTurnCommand && IsQuickStance(head.bytes[1])) {
        position.y += 3.0f;
        velocity = Along(travel, fullSpeed);
        speed = fullSpeed;
    }
    PassLeadPoint(ball, position, velocity, speed, static_cast<int32_t>(travel), ballSpeed, point, receiver, false);
}

// Pulls the aim back along the line from the passer and leaves its height alone. An underthrow of
// 1 turns a throw of 20 into 15; full strain adds a factor of 0.8 and makes it 12.
void PassShortening(const FieldPlayer& passer, core::Vec3T& aim, float underThrow)
{
    const float dx = aim.x - passer.position.x;
    const float dy = aim.y - passer.position.y;
    float d = std::hypot(dx, dy);
    if (d <= 0.0f)
        return;
    // The original length is kept because d shrinks below, and the direction must still be divided
    // by the true distance.
    const float length = d;
    const float strain = PlayerStrain(passer);
    if (strain >= 0.5f)
        d *= 1.0f - ((strain - 0.5f) * 0.36f + 0.02f);
    d *= std::max(1.0f - underThrow * 0.25f, 0.0f);
    aim.x = passer.position.x + dx / length * d;
    aim.y = passer.position.y + dy / length * d;
}

// Penalizes a deep drop at two skill levels, growing linearly and stopping at 18 behind the spot.
// At level 2 a depth of 15 is halfway, giving 0.75 of the release quality and 0.85 of the aim;
// level 3 starts at 7 and reaches the same factors at 12.5.
void PassPressureBySkill(const FieldPlayer& passer, float& aimQuality, float& releaseQuality)
{
    const int32_t level = SkillLevelOfCpuSide(passer.team);
    const float depth = ScrimBallSpot().y - passer.position.y;
    if (level == 2 && depth > 12.0f) {
        const float d = std::min(depth, 18.0f);
        releaseQuality *= 1.0f - (d - 12.0f) * 0.5f / 6.0f;
        aimQuality *= 1.0f - (d - 12.0f) * 0.3f / 6.0f;
    } else if (level == 3 && depth > 7.0f) {
        const float d = std::min(depth, 18.0f);
        releaseQuality *= 1.0f - (d - 7.0f) * 0.5f / 11.0f;
        aimQuality *= 1.0f - (d - 7.0f) * 0.3f / 11.0f;
    } else {
        return;
    }
    // The floor applies to the aim alone, and after scaling, so it also lifts a value that came in
    // below 0.65.
    aimQuality = std::max(aimQuality, 0.65f);
}

void PassPressure(const FieldPlayer& passer, float& aimQuality, float& releaseQuality)
{
    const int32_t level = SkillLevelOfCpuSide(passer.team);
    if (level != 2 && level != 3)
        return;
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr)
            continue;
        const float distance = Distance2(defender->position, passer.position);
        const bool hurrying = defender->script[0].Opcode() == kHurryCommand;
        if (distance >= 5.0f || !(hurrying || RequestedStyle(*defender) == kHurryStyle))
            continue;
        // The effect fades from 0.5 at contact to 0 at a distance of 5. A hurrying defender at 2.5
        // gives 0.25, taking 0.125 off the aim and 0.25 off the release. The losses of several
        // defenders add up, and nothing here stops them at zero.
        const float e = (1.0f - 0.2f * distance) * 0.5f;
        aimQuality -= e * (hurrying ? 0.5f : 0.25f);
        releaseQuality -= e * (hurrying ? 1.0f : 0.5f);
    }
}

// Stops at the first defender in index order, who need not be the nearest, so one call posts at
// most one event.
bool DefenderNearPasser(const FieldPlayer& passer)
{
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr || Distance2(defender->position, passer.position) >= kNearPasser)
            continue;
        const float position[2] = {defender->position.x, defender->position.y};
        IGStatePostAt(kEventDefenderNearPasser, position, passer.Handle(), 0, defender->Handle());
        return true;
    }
    return false;
}

void PassAwayFromDefender(const FieldPlayer& passer, core::Vec3T& aim, const FieldPlayer& receiver, float ballSpeed)
{
    // The length includes the height difference, and it picks which accuracy rating the roll below
    // is held against.
    const float reach = std::sqrt((aim.x - passer.position.x) * (aim.x - passer.position.x) +
                                  (aim.y - passer.position.y) * (aim.y - passer.position.y) +
                                  (aim.z - passer.position.z) * (aim.z - passer.position.z));
    const Rating rating =
        reach < 15.0f ? Rating::ShortAccuracy : (reach < 30.0f ? Rating::MidAccuracy : Rating::DeepAccuracy);
    // The adjustment is a matter of accuracy: a rating of 204 sets the limit at 0.8, and a roll at
    // or above it leaves the aim untouched.
    if (core::RandomUnit(core::RandomStream::Game) >= static_cast<float>(passer.RatingOf(rating)) / 255.0f)
        return;
    // The alternative lies halfway between the receiver and the aim, at the same height, so a
    // shift shortens the lead instead of changing the throw's target.
    const core::Vec3T middle{(receiver.position.x + aim.x) * 0.5f, (receiver.position.y + aim.y) * 0.5f, aim.z};
    const float t = ballSpeed > 0.0f ? Distance2(aim, passer.position) / ballSpeed : 0.0f;
    float nearest = 1e30f;
    bool middleSafer = false;
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr || IsPlayerEngaged(defender) || (defender->flags & kPlayerDown) != 0)
            continue;
        // Carries the defender on in a straight line for the ball's flight time. His threat is the
        // smaller of his distances to the aim now and then, so one closing in counts even if he is
        // still far off.
        const core::Vec3T later{defender->position.x + t * defender->motion.velocity.x,
                                defender->position.y + t * defender->motion.velocity.y, 0.0f};
        const float e = std::min(Distance2(aim, defender->position), Distance2(aim, later));
        if (e < nearest) {
            nearest = e;
            // The nearest threat alone decides, and the comparison uses where he stands now. With
            // no free defender on his feet, the aim stays.
            middleSafer = Distance2(middle, defender->position) > Distance2(aim, defender->position);
        }
    }
    if (middleSafer)
        aim = middle;
}

void FarFromPasserFatigue(const FieldPlayer& receiver, FieldPlayer& passer)
{
    // The distance is taken to the receiver himself, not to the aim point, and a throw of exactly
    // 30 already tires the passer.
    if (Distance2(receiver.position, passer.position) >= kFarReceiver)
        AddPlayerFatigue(passer, FatigueEvent::Throw);
}

}  // namespace match
