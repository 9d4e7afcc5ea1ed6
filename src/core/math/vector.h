// Vectors of two, three and four floats. Vec2T is a place on the ground. Rotations are right-handed.
#pragma once

#include "core/last_error.h"
#include "core/math/angle.h"
#include "core/math/scalar.h"
#include "vektal/vektal.h"

namespace core {

struct Vec2T {
    float x = 0;
    float y = 0;
};

using vektal::Vec3T;

struct Vec4T {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};

ErrorCode VecModuleInit();
ErrorCode VecModuleShutdown();

// clang-format off
constexpr Vec2T Vec2Add(Vec2T a, Vec2T b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec3T Vec3Add(Vec3T a, Vec3T b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec4T Vec4Add(Vec4T a, Vec4T b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

constexpr Vec2T Vec2Sub(Vec2T a, Vec2T b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec3T Vec3Sub(Vec3T a, Vec3T b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec4T Vec4Sub(Vec4T a, Vec4T b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

constexpr Vec2T Vec2Scale(Vec2T v, float s) { return {v.x * s, v.y * s}; }
constexpr Vec3T Vec3Scale(Vec3T v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec4T Vec4Scale(Vec4T v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }

constexpr void Vec2AddScaled(Vec2T& sum, Vec2T v, float s) { sum = Vec2Add(sum, Vec2Scale(v, s)); }
constexpr void Vec3AddScaled(Vec3T& sum, Vec3T v, float s) { sum = Vec3Add(sum, Vec3Scale(v, s)); }

/// Mind the order: t = 0 gives `from`, the second argument.
constexpr Vec2T Vec2Lerp(Vec2T to, Vec2T from, float t) { return Vec2Add(from, Vec2Scale(Vec2Sub(to, from), t)); }
constexpr Vec3T Vec3Lerp(Vec3T to, Vec3T from, float t) { return Vec3Add(from, Vec3Scale(Vec3Sub(to, from), t)); }

constexpr float Vec2Dot(Vec2T a, Vec2T b) { return a.x * b.x + a.y * b.y; }
constexpr float Vec3Dot(Vec3T a, Vec3T b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr float Vec2LengthSq(Vec2T v) { return Vec2Dot(v, v); }
constexpr float Vec3LengthSq(Vec3T v) { return Vec3Dot(v, v); }
inline float Vec2Length(Vec2T v) { return SafeSqrt(Vec2LengthSq(v)); }
inline float Vec3Length(Vec3T v) { return SafeSqrt(Vec3LengthSq(v)); }

constexpr float Vec2DistanceSq(Vec2T a, Vec2T b) { return Vec2LengthSq(Vec2Sub(a, b)); }
constexpr float Vec3DistanceSq(Vec3T a, Vec3T b) { return Vec3LengthSq(Vec3Sub(a, b)); }
inline float Vec2Distance(Vec2T a, Vec2T b) { return Vec2Length(Vec2Sub(a, b)); }
inline float Vec3Distance(Vec3T a, Vec3T b) { return Vec3Length(Vec3Sub(a, b)); }

/// These four give zero for a vector too short to have a direction.
inline float Vec2InvLength(Vec2T v) { return SafeInvSqrt(Vec2LengthSq(v)); }
inline float Vec3InvLength(Vec3T v) { return SafeInvSqrt(Vec3LengthSq(v)); }
inline Vec2T Vec2Normalize(Vec2T v) { return Vec2Scale(v, Vec2InvLength(v)); }
inline Vec3T Vec3Normalize(Vec3T v) { return Vec3Scale(v, Vec3InvLength(v)); }

/// The vector must not be zero.
inline Vec2T Vec2SetLength(Vec2T v, float length) { return Vec2Scale(v, length / Vec2Length(v)); }
inline Vec3T Vec3SetLength(Vec3T v, float length) { return Vec3Scale(v, length / Vec3Length(v)); }
// clang-format on

constexpr Vec3T Vec3Cross(Vec3T a, Vec3T b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// Whether every component differs by less than epsilon.
[[nodiscard]] bool Vec2NearEqual(Vec2T a, Vec2T b, float epsilon);
[[nodiscard]] bool Vec3NearEqual(Vec3T a, Vec3T b, float epsilon);

/// Neither vector may be zero.
[[nodiscard]] float Vec3CosAngle(Vec3T a, Vec3T b);

/// A quarter turn when either vector is zero.
[[nodiscard]] Angle Vec3AngleBetween(Vec3T a, Vec3T b);

[[nodiscard]] Vec2T Vec2Rotate(Vec2T v, Angle angle);
[[nodiscard]] Vec2T Vec2FromAngle(Angle angle, float length);

/// The name gives the order in which the three rotations are applied.
[[nodiscard]] Vec3T Vec3RotateXYZ(Vec3T v, const EulerAngles& angles);
[[nodiscard]] Vec3T Vec3RotateZYX(Vec3T v, const EulerAngles& angles);

struct SegmentPoint {
    Vec3T closest;
    float distanceSq;
    float t;  ///< 0 at the segment's start, 1 at its end
};

[[nodiscard]] SegmentPoint ClosestPointOnSegment(Vec3T start, Vec3T end, Vec3T point);

}  // namespace core
