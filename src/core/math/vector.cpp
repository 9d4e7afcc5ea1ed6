/*
 * Compares, measures and rotates vectors, and finds the nearest point on a segment. Starting and
 * stopping the module go through one LibrarySwitch, which the calculations do not consult. The 3D
 * rotations are made of Turn, applied to one pair of components after another.
 */
#include "core/math/vector.h"

#include "core/library_switch.h"

#include <algorithm>

namespace core {
namespace {

LibrarySwitch library(ErrorCode::VecAlreadyStarted, ErrorCode::VecNotStarted);

/// Turns within the plane of two components, from the first toward the second.
void Turn(float& first, float& second, Angle angle)
{
    const Vec2T turned = Vec2Rotate({first, second}, angle);
    first = turned.x;
    second = turned.y;
}

}  // namespace

ErrorCode VecModuleInit()
{
    return library.Start();
}

ErrorCode VecModuleShutdown()
{
    return library.Stop();
}

bool Vec2NearEqual(Vec2T a, Vec2T b, float epsilon)
{
    return std::abs(a.x - b.x) < epsilon && std::abs(a.y - b.y) < epsilon;
}

bool Vec3NearEqual(Vec3T a, Vec3T b, float epsilon)
{
    return Vec2NearEqual({a.x, a.y}, {b.x, b.y}, epsilon) && std::abs(a.z - b.z) < epsilon;
}

float Vec3CosAngle(Vec3T a, Vec3T b)
{
    return Vec3Dot(a, b) / (Vec3Length(a) * Vec3Length(b));
}

Angle Vec3AngleBetween(Vec3T a, Vec3T b)
{
    return AngleAcos(Vec3Dot(a, b) * Vec3InvLength(a) * Vec3InvLength(b));
}

Vec2T Vec2Rotate(Vec2T v, Angle angle)
{
    const auto [s, c] = AngleSinCos(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2T Vec2FromAngle(Angle angle, float length)
{
    const auto [s, c] = AngleSinCos(angle);
    return {c * length, s * length};
}

Vec3T Vec3RotateXYZ(Vec3T v, const EulerAngles& angles)
{
    // The pairs run in cyclic order, y-z, z-x, x-y, which keeps each turn right-handed: a quarter
    // turn about Y takes z to x.
    Turn(v.y, v.z, angles.x);
    Turn(v.z, v.x, angles.y);
    Turn(v.x, v.y, angles.z);
    return v;
}

Vec3T Vec3RotateZYX(Vec3T v, const EulerAngles& angles)
{
    // The reverse order of Vec3RotateXYZ, so with all three angles negated it undoes that
    // function, within rounding.
    Turn(v.x, v.y, angles.z);
    Turn(v.z, v.x, angles.y);
    Turn(v.y, v.z, angles.x);
    return v;
}

SegmentPoint ClosestPointOnSegment(Vec3T start, Vec3T end, Vec3T point)
{
    const Vec3T back = Vec3Sub(start, end);
    const float lengthSq = Vec3LengthSq(back);
    // Both differences are taken from the start, so their signs cancel and t grows toward the end.
    // From (0, 0, 0) to (4, 0, 0) the point (1, 2, 0) gives 4 / 16 = 0.25, the closest point (1,
    // 0, 0) and a squared distance of 4. A segment of no length gives its start.
    const float t = lengthSq == 0 ? 0 : std::clamp(Vec3Dot(back, Vec3Sub(start, point)) / lengthSq, 0.0f, 1.0f);
    const Vec3T closest = Vec3Lerp(end, start, t);
    return {closest, Vec3DistanceSq(point, closest), t};
}

}  // namespace core
