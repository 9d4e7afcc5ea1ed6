// The movers: the simple motion of people whom the motion updaters do not run.
#include "match/world/contact/tackle_measures.h"

#include "core/math/angle.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using core::Angle;
using core::Vec2T;

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kGravity = 0.0029814816f;
constexpr float kMinSteerSpeed = 0.0025f;
constexpr float kTopSpeed = 0.17723578f;
// Velocity, deceleration and gravity apply once per sub-step. The 0.5 factors in MoverSteer assume
// a count of two and must change with it.
constexpr int32_t kSubSteps = 2;

// Cuts tiny remainders to exact zero, so that a decaying speed comes to a full stop.
float Snap(float v)
{
    return std::abs(v) < kEpsilon ? 0 : v;
}

Vec2T CapLength(Vec2T v, float cap)
{
    const float length = core::Vec2Length(v);
    return length > cap && length > 0 ? core::Vec2Scale(v, cap / length) : v;
}

}  // namespace

// Leaves velocity, the previous-tick fields, deceleration and speedFloor as they were; MoverInit
// sets the last two.
void MoverClear(Mover& mover)
{
    mover.position = {};
    mover.turn = 0;
    mover.speed = 0;
    mover.heading = 0;
    mover.maxSpeed = 0;
    mover.pushMagnitude = 0;
    mover.pushAngle = 0;
}

void MoverInit(Mover& mover)
{
    mover.pushMagnitude = 0;
    mover.deceleration = 0;
    mover.speedFloor = 0.01f;
}

// Nothing here stops the mover at the ground: z can end below zero, and since deceleration needs z
// to be exactly 0, MoverLand has to bring it back.
void MoverStep(Mover& mover)
{
    mover.prevMaxSpeed = mover.maxSpeed;
    mover.prevSpeed = mover.speed;
    mover.prevPosition = mover.position;
    for (int32_t step = 0; step < kSubSteps; ++step) {
        float s = mover.speed;
        if (mover.position.z == 0)
            s -= mover.deceleration;
        s = std::max(Snap(s), 0.0f);
        Vec2T velocity{};
        if (mover.pushMagnitude == 0 || mover.maxSpeed == 0) {
            // The floor is the mover's friction: it takes its share of the speed every sub-step.
            mover.speedFloor = std::min(mover.speedFloor, s);
            // The floor is at most s, so the difference is never negative. Without deceleration or
            // a binding cap, speed 0.015 and floor 0.01 leave 0.005; the floor then shrinks to
            // 0.005 and the speed reaches 0.
            s = std::min(s - mover.speedFloor, mover.maxSpeed);
            velocity = core::Vec2FromAngle(mover.heading, s);
        } else {
            // The loss grows with the square of the speed and equals the push at maxSpeed. With
            // maxSpeed 0.1, push 0.02, s 0.05 and equal angles, the velocity is 0.05 - 0.005 +
            // 0.02 = 0.065.
            const float ratio = s / mover.maxSpeed;
            velocity = core::Vec2Add(core::Vec2FromAngle(mover.heading, s - ratio * ratio * mover.pushMagnitude),
                                     core::Vec2FromAngle(mover.pushAngle, mover.pushMagnitude));
            velocity = CapLength(velocity, mover.maxSpeed);
            mover.heading = core::AngleAtan2(velocity.y, velocity.x);
        }
        mover.velocity.x = Snap(velocity.x);
        mover.velocity.y = Snap(velocity.y);
        if (mover.position.z > 0)
            mover.velocity.z -= kGravity;
        mover.velocity.z = Snap(mover.velocity.z);
        mover.position = core::Vec3Add(mover.position, mover.velocity);
        mover.speed = s;
    }
    mover.heading &= core::kAngleMask;
    // Lets MoverSteer notice a heading that was changed after this step.
    mover.prevHeading = mover.heading;
}

void MoverSteer(Mover& mover, const MoverInput& input)
{
    if (input.turn)
        mover.turn += input.turnAngle;
    if (!input.move) {
        mover.velocity = {};
        mover.speed = 0;
        mover.pushMagnitude = 0;
        mover.prevHeading = mover.heading;
        mover.prevInputSpeed = 0;
        return;
    }
    Vec2T wanted = input.wantedVelocity;
    float e = core::Vec2Length(wanted) * 0.5f;
    // A heading changed since the last update overrides the input's direction. A wanted length of
    // 0.1 gives e 0.05; speed 0.06 over prevInputSpeed 0.05 raises it to 0.06.
    if (mover.heading != mover.prevHeading && mover.prevInputSpeed != 0 && e > kMinSteerSpeed) {
        const float ratio = mover.speed / mover.prevInputSpeed;
        if (ratio > 1)
            e *= ratio;
        e = std::min(std::max(e, mover.speed), kTopSpeed);
        // Re-aimed at twice e, so that the halved velocity below moves him at the speed e he is given: aimed at e
        // itself he would cover half the ground his speed says.
        wanted = core::Vec2FromAngle(mover.heading, e * 2);
    }
    const Vec2T velocity = core::Vec2Scale(wanted, 0.5f);
    mover.velocity.x = velocity.x;
    mover.velocity.y = velocity.y;
    mover.speed = e;
    mover.pushMagnitude = e;
    // Vertical velocity carries on unchanged here, without gravity.
    for (int32_t step = 0; step < kSubSteps; ++step)
        mover.position = core::Vec3Add(mover.position, mover.velocity);
    const Angle direction = core::AngleAtan2(velocity.y, velocity.x);
    mover.heading = direction;
    mover.pushAngle = direction;
    mover.prevHeading = direction;
    mover.prevInputSpeed = e;
}

void MoverLand(Mover& mover)
{
    // Requires a downward velocity, so a mover leaving the ground from z 0 keeps its upward speed.
    if (mover.position.z <= 0 && mover.velocity.z < 0) {
        mover.position.z = 0;
        mover.velocity.z = 0;
    }
}

void MoverMirror(Mover& mover)
{
    const auto flip = [](core::Vec3T& v) {
        v.x = -v.x;
        v.y = -v.y;
    };
    flip(mover.position);
    flip(mover.prevPosition);
    flip(mover.velocity);
    const Angle before = mover.heading;
    mover.turn = (mover.turn + core::kHalfTurn) & core::kAngleMask;
    mover.heading = (mover.heading + core::kHalfTurn) & core::kAngleMask;
    mover.pushAngle = (mover.pushAngle + core::kHalfTurn) & core::kAngleMask;
    // Holds the heading from before the half turn, so the next MoverSteer sees a change and can
    // aim along the mirrored heading.
    mover.prevHeading = before;
}

// Judges by the last movement, not the heading: without horizontal movement a mover faces nobody.
// angleLimit is the whole cone, half of it to either side.
bool MoverFacingTest(const Mover& a, const Mover& b, int32_t angleLimit, bool& aFacesB, bool& bFacesA)
{
    const auto faces = [angleLimit](const Mover& mover, const Mover& other) {
        const core::Vec3T move = core::Vec3Sub(mover.position, mover.prevPosition);
        if (move.x == 0 && move.y == 0)
            return false;
        const Angle moving = core::AngleAtan2(move.y, move.x);
        const Angle toOther =
            core::AngleAtan2(other.prevPosition.y - mover.prevPosition.y, other.prevPosition.x - mover.prevPosition.x);
        return core::AngleDistance(moving, toOther) < angleLimit / 2;
    };
    aFacesB = faces(a, b);
    bFacesA = faces(b, a);
    return aFacesB || bFacesA;
}

void Vec3Snap(core::Vec3T& vector)
{
    vector.x = Snap(vector.x);
    vector.y = Snap(vector.y);
    vector.z = Snap(vector.z);
}

}  // namespace match
