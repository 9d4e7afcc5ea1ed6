/*
 * Gathers forces and torques on a ball between steps, turns them into motion once per frame, and
 * predicts where that motion leads. The force pass finds the contact point first, because
 * friction, restitution and the rest test read it, then adds the state's force, gravity and
 * friction; bounces add impulses to the same sums. BallPoseStep saves the old pose, integrates the
 * motion or takes the holder's pose, and empties the sums, so forces must be in before it runs.
 * Throws and landing predictions rely on the tick-by-tick integration in BallFreeStep and must
 * change with it.
 */
#include "match/world/ball/ball_flight.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/real24.h"
#include "match/engine/environment.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/world/events/sound_hooks.h"

#include "pending/match_scene.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using core::Angle;
using core::QuatFromEuler;
using core::QuatMul;
using core::QuatNormalize;
using core::Vec3Add;
using core::Vec3Length;
using core::Vec3Scale;
using core::Vec3Sub;

// Angle units per degree; 360 degrees come to about 16.78 million units, one full turn.
constexpr float kDegree = 46603.38f;
constexpr Angle kDeg90 = core::kQuarterTurn;

/// The six contact points in the ball's own frame; 0 and 5 are the tips.
constexpr std::array<Vec3T, kBallContactPointCount> kContactPoints = {{
    {0, 0, kBallHalfLength},
    {-kBallRadius, 0, 0},
    {0, kBallRadius, 0},
    {kBallRadius, 0, 0},
    {0, -kBallRadius, 0},
    {0, 0, -kBallHalfLength},
}};
// 85 percent of the side value, so a ball landing on a tip rebounds lower than one landing on its
// side.
constexpr float kTipRestitution = 0.2975f;
constexpr float kSideRestitution = 0.35f;
constexpr float kGroundFriction = 0.24f;
constexpr float kRestSpeed = 0.0025f;
// The w of a turn is the cosine of half its angle, so this allows about 1.6 degrees of turn per
// step.
constexpr float kRestSpin = 0.9999f;
constexpr float kFieldHalfWidth = 42;
constexpr float kFieldHalfLength = 75;
constexpr float kCeiling = 30;
// Sixty ticks of free fall (60 * kBallGravity), so the curve acts only within about a second of
// the top of the arc.
constexpr float kCurveTop = 0.1788889f;
// One over kCurveTop, which makes the side force equal to the curve value when the vertical speed
// is zero.
constexpr float kCurveScale = 5.590062f;
constexpr float kKickDrag = 0.0032f;
// Already a force: equal to kKickDrag * kBallMassPerGravity, 0.0032 * 293.47824.
constexpr float kGoalKickWind = 0.93913037f;
constexpr float kTumbleTorque = 0.30666667f;
constexpr float kStillSpeed = 0.01f;
constexpr float kBounceScatter = 0.05f;
constexpr int32_t kBounceSound = 7;
/// The bounce sound's loudness is the upward impulse in 16.16 fixed point.
constexpr float kBounceSoundScale = 65536.0f;
// Divided by kBallMassPerGravity, these three are -1.25, 0.6 and 0.07. The first two are velocity
// changes before restitution scales them; the last is an upward gain of 0.07 yards per tick.
constexpr float kBigBounceHorizontal = -366.8478f;
constexpr float kBigBounceVertical = 176.08694f;
constexpr float kBigBounceInFlight = 20.543478f;

Vec3T Rotate(const QuatT& q, Vec3T v)
{
    Vec3T out{};
    core::QuatRotateAdd(out, v, q);
    return out;
}

Vec3T ContactPointWorld(Vec3T position, const QuatT& orientation, int32_t index)
{
    return Vec3Add(position, Rotate(orientation, kContactPoints[static_cast<size_t>(index)]));
}

// Depends on the contactIndex left by the last BallFindContact. With a bounceFactor of 1.2, a side
// contact gives 0.35 * 1.2 = 0.42.
float RestitutionOf(const BallRecord& ball)
{
    const bool tip = ball.contactIndex == 0 || ball.contactIndex == kBallContactPointCount - 1;
    return (tip ? kTipRestitution : kSideRestitution) * ball.bounceFactor;
}

/// A flight-mode heading: the direction of the horizontal velocity turned by a quarter.
Angle FlightHeading(Vec3T velocity)
{
    return core::AngleAtan2(velocity.y, velocity.x) + kDeg90;
}

// Runs once per step, whatever the number of ticks in it. The mask wraps the angle to one turn, so
// it cannot grow without limit.
void AdvanceSpin(BallRecord& ball)
{
    ball.spinAngle = (ball.spinAngle + ball.spinRate) & core::kAngleMask;
}

// Keeps spin equal to the turn made in this step, so a ball that leaves a scripted mode tumbles on
// at the rate it was showing. Needs prevOrientation saved before the step.
void SpinFromTurn(BallRecord& ball)
{
    ball.spin = QuatMul(ball.orientation, core::QuatInverse(ball.prevOrientation));
}

// Rebuilds the pose from the velocity instead of integrating torque, so the nose follows the arc.
// The spin axis is tilted by the flight parameter: 0 spins exactly about the long axis, 1 tilts
// the axis by about 27 degrees and makes the tips circle.
void OrientSpiral(BallRecord& ball)
{
    const Angle heading = FlightHeading(ball.velocity);
    // Turned back by the heading, the flight runs along the frame's y axis; its pitch is read against that axis.
    const Vec3T turned = Rotate(QuatFromEuler(-heading, 0, 0), ball.velocity);
    const Angle pitch = core::AngleAtan2(turned.z, turned.y);
    const Angle roll = ball.flightMode == static_cast<int32_t>(BallFlightMode::SpiralWobble) ? -kDeg90 : kDeg90;
    QuatT q = QuatMul(QuatFromEuler(heading, 0, pitch), QuatFromEuler(0, -kDeg90, roll));
    AdvanceSpin(ball);
    const Vec3T axis = core::Vec3Normalize({ball.flightParameter * 0.5f, 0, 1});
    q = QuatMul(q, core::QuatFromAxisAngle(axis, ball.spinAngle));
    ball.orientation = q;
    SpinFromTurn(ball);
}

void OrientEndOverEnd(BallRecord& ball)
{
    const Angle heading = FlightHeading(ball.velocity);
    // The parameter counts tens of degrees: 1 gives -90 + 10 = -80 degrees.
    const Angle pitch = -kDeg90 - static_cast<Angle>(ball.flightParameter * -466033.0f);
    QuatT q = QuatMul(QuatFromEuler(heading, 0, 0), QuatFromEuler(0, kDeg90, pitch));
    AdvanceSpin(ball);
    const Vec3T axis = core::Vec3Normalize({ball.flightParameter * 0.5f, 1, 0});
    q = QuatMul(q, core::QuatFromAxisAngle(axis, ball.spinAngle));
    ball.orientation = q;
    SpinFromTurn(ball);
}

// Treats the scaled torque as a rotation vector: its direction is the axis and its length the
// angle in radians. That turn is put on top of the present spin, a large spin is pulled back
// toward no turn, and the result is applied to the orientation once per step.
void OrientTumbling(BallRecord& ball)
{
    const Vec3T impulse = Vec3Scale(ball.torque, kTumbleTorque);
    const Angle angle = static_cast<Angle>(Vec3Length(impulse) * core::kAnglePerRadian);
    const QuatT kick = QuatNormalize(core::QuatFromAxisAngle(core::Vec3Normalize(impulse), angle));
    ball.spin = QuatMul(kick, ball.spin);
    const QuatT identity = core::QuatIdentity();
    const QuatT diff = core::QuatSub(identity, ball.spin);
    const float d = core::QuatLength(diff);
    if (d > 0.5f)
        ball.spin = core::QuatSlerp(identity, ball.spin, (d - 0.5f) / d);
    // On the ground and not rising, the ball loses a fifth of its turn each step, which brings the
    // spin under the limit that RestTest sets.
    if (ball.contactPoint.z <= 0 && ball.velocity.z <= 0)
        ball.spin = core::QuatSlerp(identity, ball.spin, 0.8f);
    ball.orientation = QuatNormalize(QuatMul(ball.spin, ball.orientation));
}

// The height limit admits only a ball lying on its side: balanced on a tip, its centre would be at
// 0.167 yards, above the radius of 0.11. The absolute value of w is taken because a quaternion and
// its negative are the same rotation.
bool RestTest(const BallRecord& ball)
{
    const Vec3T& v = ball.velocity;
    return ball.contactPoint.z <= 0 && v.z <= 0 && std::abs(v.z) < kRestSpeed && std::abs(ball.spin.w) >= kRestSpin &&
           ball.position.z <= kBallRadius && std::abs(v.x) < kRestSpeed && std::abs(v.y) < kRestSpeed;
}

// The velocity tests come before the clamps, since a clamped position would no longer show that
// the ball had crossed the limit. Height is capped without touching the vertical speed.
void ClampToField(BallRecord& ball)
{
    if (std::abs(ball.position.x) > kFieldHalfWidth)
        ball.velocity.x = 0;
    if (std::abs(ball.position.y) > kFieldHalfLength)
        ball.velocity.y = 0;
    ball.position.x = std::clamp(ball.position.x, -kFieldHalfWidth, kFieldHalfWidth);
    ball.position.y = std::clamp(ball.position.y, -kFieldHalfLength, kFieldHalfLength);
    ball.position.z = std::min(ball.position.z, kCeiling);
}

// When the ball never comes down through the landing height, timeToLand becomes 0 and the aim
// point lies at the ball's present x and y.
void UpdateLandingData(BallRecord& ball)
{
    Vec2T point;
    BallPointAtHeight(ball, kBallLandingHeight, &ball.timeToLand, point);
    ball.aimPoint = {point.x, point.y, kBallLandingHeight};
}

/// The state's extra forces, gravity and ground friction, as the default force pass adds them after the contact.
void ForcesAfterContact(BallRecord& ball, float ticks)
{
    // A state may have no force of its own, so the table entry can be null.
    if (const auto force = BallStateTableRow(ball.state).force)
        force(ball, ticks);
    // Acting at the centre, gravity has no lever arm and adds no torque.
    BallApplyForceAt(ball, ball.position, {0, 0, -kBallWeight});
    BallGroundFriction(ball, ticks);
}

void CopyPose(BallDrawObject& object, Vec3T position, const QuatT& orientation, bool contactSlot)
{
    Vec3T drawn = position;
    QuatT turned = orientation;
    // A mirrored field is a half turn about the vertical, so x and y change sign together and the
    // orientation is turned on the left, in world space.
    if (ScrimFieldMirrored()) {
        drawn.x = -drawn.x;
        drawn.y = -drawn.y;
        turned = QuatMul(QuatFromEuler(core::kHalfTurn, 0, 0), turned);
    }
    // Multiplied on the right, so this fixed turn is made in the ball's own frame, whatever its
    // heading.
    turned = QuatMul(turned, QuatFromEuler(kDeg90, 0, kDeg90));
    if (contactSlot) {
        object.contactPosition = drawn;
        object.contactOrientation = turned;
    } else {
        object.position = drawn;
        object.orientation = turned;
    }
}

}  // namespace

// Above half a length the exact point does not matter, so the lowered centre stands in with index
// 0. The search can still find the ball clear of the ground: on its side at height 0.12, the
// lowered centre is at -0.047 but the lowest side point is at about +0.01.
void BallFindContact(BallRecord& ball)
{
    Vec3T best = {ball.position.x, ball.position.y, ball.position.z - kBallHalfLength};
    int32_t index = 0;
    // Within a sixth of a yard of the ground the lowest of the six points is the contact; seeding the search with
    // the lowered centre would keep a ball lying on its side from ever resting on its side.
    if (best.z <= 0) {
        best = ContactPointWorld(ball.position, ball.orientation, 0);
        for (int32_t i = 1; i < kBallContactPointCount; ++i) {
            const Vec3T point = ContactPointWorld(ball.position, ball.orientation, i);
            if (point.z < best.z) {
                best = point;
                index = i;
            }
        }
    }
    ball.contactPoint = best;
    ball.contactIndex = index;
}

void BallApplyForceAt(BallRecord& ball, Vec3T point, Vec3T force)
{
    ball.force = Vec3Add(ball.force, force);
    ball.torque = Vec3Add(ball.torque, core::Vec3Cross(Vec3Sub(point, ball.position), force));
}

// BallFreeStep adds the acceleration once per tick, so dividing by the ticks gives the same total
// change of velocity in a frame of 1 tick or 3. The torque is used once per step and therefore
// goes in whole.
void BallApplyImpulseAt(BallRecord& ball, Vec3T point, Vec3T impulse, float ticks)
{
    // A frame of no ticks moves nothing, so its impulse has no time to become a force.
    if (ticks > 0)
        ball.force = Vec3Add(ball.force, Vec3Scale(impulse, 1 / ticks));
    ball.torque = Vec3Add(ball.torque, core::Vec3Cross(Vec3Sub(point, ball.position), impulse));
}

// Turns the ball without pushing it: the force sum is left alone.
void BallApplyTorqueAt(BallRecord& ball, Vec3T point, Vec3T force)
{
    ball.torque = Vec3Add(ball.torque, core::Vec3Cross(Vec3Sub(point, ball.position), force));
}

void BallDefaultForces(BallRecord& ball, float ticks)
{
    BallFindContact(ball);
    ForcesAfterContact(ball, ticks);
}

void BallGroundFriction(BallRecord& ball, float ticks)
{
    if (ball.contactPoint.z > 0)
        return;
    // The same body point in the previous pose shows how far the contact slid, including the part
    // due to rotation. This works only while the previous pose is still the older one, before
    // BallPoseStep overwrites it.
    const Vec3T before = ContactPointWorld(ball.prevPosition, ball.prevOrientation, ball.contactIndex);
    const Vec3T skid = {ball.contactPoint.x - before.x, ball.contactPoint.y - before.y, 0};
    // The impulse that would stop the slide completely; friction is a fraction of it. A skid of
    // 0.1 yards gives 29.3, and at grip 1 friction takes 24 percent of that, about 7.0.
    const Vec3T cancel = Vec3Scale(skid, -kBallMassPerGravity);
    const Vec3T friction =
        Vec3Scale(core::Vec3Normalize(skid), -(kGroundFriction * ball.gripFactor * Vec3Length(cancel)));
    BallApplyImpulseAt(ball, ball.contactPoint, friction, ticks);
}

// Falling at 0.2 yards per tick on its side, with bounceFactor 1, the ball gets 1.35 * 0.2 *
// 293.48 = 79.2 upward. That is a change of 0.27, leaving it rising at 0.07, or 0.35 of the impact
// speed, before scatter.
void BallBounce(BallRecord& ball, float ticks)
{
    const float e = RestitutionOf(ball);
    Vec3T impulse = {0, 0, (1 + e) * ball.velocity.z * -kBallMassPerGravity};
    if ((ball.subState == 1 || ball.subState == 2) && (ball.flags & kBallStrongBounce) != 0)
        impulse.z += 0.1f * impulse.z;
    ball.flags &= ~kBallStrongBounce;
    const float scatter = Vec3Length(impulse) * kBounceScatter;
    // Separate statements fix which draw goes to which axis; as arguments of one call their order
    // would be unspecified. Each axis moves by at most 2.5 percent of the impulse length.
    const float u1 = core::RandomUnit(core::RandomStream::Game);
    const float u2 = core::RandomUnit(core::RandomStream::Game);
    const float u3 = core::RandomUnit(core::RandomStream::Game);
    impulse.x += (u1 - 0.5f) * scatter;
    impulse.y += (u2 - 0.5f) * scatter;
    impulse.z += (u3 - 0.5f) * scatter;
    BallApplyImpulseAt(ball, ball.contactPoint, impulse, ticks);
    ball.curve = 0;
    // Lifts the ball until the contact point is at ground level. This follows the impulse, whose
    // lever arm is measured from the unlifted centre.
    ball.position.z -= ball.contactPoint.z;
    SoundEventPostAt(kBounceSound, &ball.position, kNoEntity, core::TruncateTo(impulse.z * kBounceSoundScale));
}

void BallKickBounce(BallRecord& ball, float ticks)
{
    ++ball.bounceCount;
    if ((ball.flags & kBallBigBounce) != 0 && ball.bounceCount == 1) {
        // The big bounce does not count: damping, if armed as well, skips this bounce and treats
        // the next one as the first.
        ball.bounceCount = 0;
        const float e = RestitutionOf(ball);
        const Vec3T& v = ball.velocity;
        // The horizontal part opposes the motion: at a restitution of 0.35 it removes 1.25 * 0.35,
        // about 44 percent, of the horizontal speed. The upward part grows with both total speed
        // and falling speed.
        const Vec3T impulse = Vec3Scale(
            {v.x * kBigBounceHorizontal, v.y * kBigBounceHorizontal, (Vec3Length(v) - v.z) * kBigBounceVertical}, e);
        if (impulse.z > kBigBounceInFlight)
            ball.flags |= kBallInFlight;
        // The contact point reflected through the centre, so the ball is turned the opposite way
        // from a push at the contact.
        const Vec3T opposite = Vec3Sub(Vec3Scale(ball.position, 2), ball.contactPoint);
        BallApplyImpulseAt(ball, opposite, impulse, ticks);
        ball.flags &= ~kBallBigBounce;
    }
    if ((ball.flags & kBallBounceDamped) == 0)
        return;
    // Only the first two bounces are damped, along the field and vertically; the third disarms the
    // damping.
    if (ball.bounceCount == 1) {
        ball.velocity.y *= 0.6f;
        ball.velocity.z *= 0.45f;
    } else if (ball.bounceCount == 2) {
        ball.velocity.y *= 0.6f;
        ball.velocity.z *= 0.495f;
    } else if (ball.bounceCount >= 3) {
        ball.flags &= ~kBallBounceDamped;
    }
}

void BallCurveForce(BallRecord& ball)
{
    const float vz = std::abs(ball.velocity.z);
    if (ball.curve == 0 || vz >= kCurveTop)
        return;
    const float side = (kCurveTop - vz) * ball.curve * kCurveScale;
    // One yard ahead along y gives the side force a lever arm, so it also turns the ball about the
    // vertical. The backward part, half as strong, points along the arm and adds no turn.
    const Vec3T ahead = {ball.position.x, ball.position.y + 1, ball.position.z};
    BallApplyForceAt(ball, ahead, {side, -0.5f * std::abs(side), 0});
}

void BallPoseStep(BallRecord& ball, float ticks)
{
    ball.prevPosition = ball.position;
    ball.prevOrientation = ball.orientation;
    if (ball.holder != 0)
        BallCarryPose(ball);
    else
        BallFreeStep(ball, ticks);
    // Cleared for held balls too, so nothing gathered during a carry is released as a jolt later.
    ball.force = {};
    ball.torque = {};
}

void BallCarryPose(BallRecord& ball)
{
    Vec3T point{};
    QuatT rotation = core::QuatIdentity();
    const FieldEntity* holder = BallHolder(&ball);
    if (holder != nullptr)
        EntityHeldItemPose(*holder, point, &rotation);
    ball.position = point;
    const QuatT q = QuatNormalize(QuatMul(rotation, QuatFromEuler(0, 0, -kDeg90)));
    ball.orientation = QuatNormalize(QuatMul(q, QuatFromEuler(-kDeg90, 0, 0)));
    if (BallDrawObject* object = BallRenderObject(&ball); object != nullptr && holder != nullptr)
        pending::SceneFixCarriedObject(holder->figure, object->position, object->orientation);
    // The movement since the saved position, so a ball that is let go starts with the motion of
    // the hand.
    ball.velocity = Vec3Sub(ball.position, ball.prevPosition);
}

void BallFreeStep(BallRecord& ball, float ticks)
{
    // The force pass has already added gravity, so the sums are cleared too; otherwise a resting
    // ball would start to sink again.
    if (RestTest(ball)) {
        ball.velocity = {};
        ball.accel = {};
        ball.force = {};
        ball.torque = {};
        ball.spin = core::QuatIdentity();
    }
    // Fractions are dropped: 2.9 ticks make 2 steps.
    const int32_t steps = static_cast<int32_t>(ticks);
    BallCurveForce(ball);
    ball.accel = Vec3Scale(ball.force, kBallForceToAccel);
    for (int32_t i = 0; i < steps; ++i) {
        // Velocity changes before position, so a start from rest covers 1 + 2 + 3 = 6
        // accelerations in 3 ticks. This is the t(t + 1) / 2 that BallThrowTo and
        // BallPointAtHeight use; swapping the two lines would make both miss.
        ball.velocity = Vec3Add(ball.velocity, ball.accel);
        ball.position = Vec3Add(ball.position, ball.velocity);
    }
    ClampToField(ball);
    BallOrientStep(ball);
    // The contact point dates from before this move. Once it touches the ground, the last landing
    // data stay as they are.
    if (ball.contactPoint.z > 0)
        UpdateLandingData(ball);
}

void BallOrientStep(BallRecord& ball)
{
    switch (static_cast<BallFlightMode>(ball.flightMode)) {
    case BallFlightMode::Spiral:
    case BallFlightMode::SpiralWobble:
        OrientSpiral(ball);
        return;
    case BallFlightMode::EndOverEnd:
        OrientEndOverEnd(ball);
        return;
    default:
        OrientTumbling(ball);
        return;
    }
}

// Clears the curve in every mode, so BallAddCurve has to come after the launch.
void BallSetFlightMode(BallRecord& ball, int32_t mode, float parameter, float spinTurnsPerSecond)
{
    ball.flightMode = mode;
    ball.curve = 0;
    if (mode == 0)
        return;
    // Turns per second become angle units per tick: 10 turns are 3600 degrees a second, or 60
    // degrees a tick.
    ball.spinRate = static_cast<int32_t>(spinTurnsPerSecond * 360.0f * (1.0f / 60.0f) * kDegree);
    ball.flightParameter = parameter;
    // End over end continues from the present angle; the other modes start from zero.
    ball.spinAngle =
        mode == static_cast<int32_t>(BallFlightMode::EndOverEnd) ? core::QuatToEuler(ball.orientation).x : 0;
}

void BallThrowTo(BallRecord& ball, Vec3T target, float speed, int32_t mode, float parameter, float spinRate)
{
    ball.aimPoint = target;
    Vec3T d = Vec3Sub(target, ball.position);
    const float horizontal = core::Vec2Length({d.x, d.y});
    // Rounds the flight time to an even number of ticks: 31 yards at 1 yard per tick take 32. The
    // real speed therefore differs a little from the one asked for, while the target is still met.
    int32_t n = speed > 0 ? 2 * static_cast<int32_t>(horizontal / speed * 0.5f + 0.5f) : 0;
    // A throw shorter than one tick's travel still takes the shortest even flight.
    n = std::max(n, 2);
    const float ticks = static_cast<float>(n);
    // Aims higher by exactly the drop that gravity causes in n ticks, so the straight-line
    // division below gives the right vertical speed.
    d.z += ticks * (ticks + 1) * kBallGravity * 0.5f;
    ball.velocity = Vec3Scale(d, 1 / ticks);
    BallSetFlightMode(ball, mode, parameter, spinRate);
}

// Unlike a throw, the velocity is given and the aim point is predicted from it.
void BallLaunch(BallRecord& ball, Vec3T velocity, int32_t mode, float parameter, float spinRate)
{
    ball.velocity = velocity;
    UpdateLandingData(ball);
    BallSetFlightMode(ball, mode, parameter, spinRate);
}

// Solves z + vz * t - g * t(t + 1) / 2 = height and takes the later root, the one on the way down.
// From z = 2 with vz = 0, a height of 1.25 is reached after about 21.9 ticks.
bool BallPointAtHeight(const BallRecord& ball, float height, float* ticks, Vec2T& point)
{
    const float k = 1 / kBallGravity;
    const float a = 1 - 2 * k * ball.velocity.z;
    const float d = a * a / 4 - 2 * k * (height - ball.position.z);
    float t = 0;
    // A negative value under the root means the arc never gets up to the height. Roots in the past
    // are raised to 0, which also reports false.
    if (d > 0) {
        const float s = std::sqrt(d);
        t = std::max({0.0f, -a / 2 - s, -a / 2 + s});
    }
    if (t > 0) {
        const float fall = t * (t + 1) / 2;
        point = {ball.position.x + ball.velocity.x * t + ball.accel.x * fall,
                 ball.position.y + ball.velocity.y * t + ball.accel.y * fall};
    } else {
        point = {ball.position.x, ball.position.y};
    }
    if (ticks != nullptr)
        *ticks = t;
    return t > 0;
}

// Measures the lowest contact point with the centre at zero, then raises the ball by that depth so
// that it just touches the ground.
void BallPlaceAtRest(BallRecord& ball, int32_t angle0, int32_t angle1, int32_t angle2)
{
    ball.orientation = QuatFromEuler(angle2, angle1, angle0);
    ball.position.z = 0;
    float lowest = 0;
    for (int32_t i = 0; i < kBallContactPointCount; ++i)
        lowest = std::min(lowest, Rotate(ball.orientation, kContactPoints[static_cast<size_t>(i)]).z);
    ball.position.z = -lowest;
    ball.velocity = {};
    ball.accel = {};
    ball.spin = core::QuatIdentity();
    // Matching previous and present poses keep the next friction pass from seeing the placement as
    // a skid.
    ball.prevPosition = ball.position;
    ball.prevOrientation = ball.orientation;
}

// Looser than RestTest: 0.01 yards per tick against 0.0025, with no check of spin or height, so a
// ball still turning on the spot can count as still.
bool BallIsAtRest(const BallRecord& ball)
{
    if (ball.holder != 0 || ball.contactPoint.z > 0 || ball.velocity.z > 0)
        return false;
    return Vec3Length(ball.velocity) <= kStillSpeed;
}

void BallPredictStep(Vec3T& out, const BallRecord& ball, float ticks)
{
    BallRecord copy = ball;
    BallFindContact(copy);
    ForcesAfterContact(copy, ticks);
    // Only after the forces, because friction needs the older pose, while the orientation step
    // needs the present one. A held ball is not moved.
    copy.prevPosition = copy.position;
    copy.prevOrientation = copy.orientation;
    if (copy.holder == 0)
        BallFreeStep(copy, ticks);
    out = copy.position;
}

void BallWindDrift(Vec3T& out, BallRecord& scratch, int32_t state, float ticks)
{
    const bool kicked = state == static_cast<int32_t>(BallState::Punt) ||
                        state == static_cast<int32_t>(BallState::GoalKick) ||
                        state == static_cast<int32_t>(BallState::FreeKick);
    Vec3T wind{};
    WindVector(wind);
    // An acceleration here, not a force, as the drift formula below needs; for other states it is
    // zero. The caller's scratch record has its force overwritten.
    scratch.force = Vec3Scale(wind, kicked ? kKickDrag : 0);
    out = Vec3Scale(scratch.force, ticks * ticks * 0.5f);
}

void BallAddCurve(BallRecord& ball, float amount)
{
    ball.curve = std::clamp(ball.curve + amount, -1.0f, 1.0f);
}

void BallArmBigBounce(BallRecord& ball)
{
    ball.flags |= kBallBigBounce;
}

void BallArmBounceDamping(BallRecord& ball)
{
    ball.flags |= kBallBounceDamped;
}

void BallClearKickBounce(BallRecord& ball)
{
    ball.flags &= ~(kBallBigBounce | kBallBounceDamped);
}

// The ticks are not needed: this is a lasting force, which the free step applies on every tick,
// not an impulse to spread over them.
void BallKickDrag(BallRecord& ball, float)
{
    Vec3T wind{};
    WindVector(wind);
    if (wind.y > 0)
        wind.y *= 0.8f;
    ball.force = Vec3Add(ball.force, Vec3Scale(wind, kKickDrag * kBallMassPerGravity));
}

void BallGoalKickWind(BallRecord& ball, float)
{
    Vec3T wind{};
    WindVector(wind);
    // Wind toward positive y is weakened to 0.8 and wind toward negative y strengthened to 1.4;
    // the crosswind is unchanged.
    wind.y *= wind.y > 0 ? 0.8f : 1.4f;
    ball.force = Vec3Add(ball.force, Vec3Scale(wind, kGoalKickWind));
}

// The flag makes the first fast contact stick: later ones leave the recorded pose alone until the
// flag is cleared.
void BallMarkContactPose(BallRecord& ball)
{
    BallDrawObject* object = BallRenderObject(&ball);
    if (object == nullptr || Vec3Length(ball.velocity) <= 0.3f || (object->flags & kBallDrawContactMarked) != 0)
        return;
    CopyPose(*object, ball.position, ball.orientation, true);
    object->flags |= kBallDrawContactMarked;
}

void BallFlightEnter(BallRecord& ball)
{
    ball.flags &= ~kBallGroundHandled;
    ball.flags |= kBallInFlight;
}

void BallFlightExit(BallRecord& ball)
{
    ball.flags &= ~kBallInFlight;
}

void BallSyncRenderOne(BallRecord& ball)
{
    if (BallDrawObject* object = BallRenderObject(&ball))
        CopyPose(*object, ball.position, ball.orientation, false);
}

// Both factors are reset first, so repeated calls do not multiply up. Kind 1 takes precedence over
// precipitation; below 32 degrees, precipitation lowers the grip but raises the bounce.
void BallSetWeatherFactors(BallRecord& ball, const BallWeather& weather)
{
    ball.gripFactor = 1;
    ball.bounceFactor = 1;
    if (weather.kind == 1) {
        ball.gripFactor = 1.2f;
        ball.bounceFactor = 1.2f;
    } else if (weather.precipitation > 0) {
        ball.gripFactor = 0.7f;
        ball.bounceFactor = weather.temperature < 32 ? 1.2f : 0.6f;
    }
}

}  // namespace match
