// Rotation quaternions. A quaternion's matrix rotates a row vector as v x M(q).
#pragma once

#include "core/math/angle.h"
#include "core/math/matrix.h"

namespace core {

struct QuatT {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;
};

constexpr QuatT QuatIdentity()
{
    return {};
}

[[nodiscard]] float QuatLength(const QuatT& q);
[[nodiscard]] QuatT QuatSub(const QuatT& a, const QuatT& b);

/// The Hamilton product: the rotation b, then the rotation a.
[[nodiscard]] QuatT QuatMul(const QuatT& a, const QuatT& b);

/// The conjugate over the squared length.
[[nodiscard]] QuatT QuatInverse(const QuatT& q);

[[nodiscard]] float QuatCosAngle(const QuatT& a, const QuatT& b);

/// A zero quaternion stays zero.
[[nodiscard]] QuatT QuatNormalize(const QuatT& q);

[[nodiscard]] QuatT QuatFromAxisAngle(Vec3T unitAxis, Angle angle);

/// The rotation about X, then Y, then Z, and back to those angles.
[[nodiscard]] QuatT QuatFromEuler(Angle z, Angle y, Angle x);
[[nodiscard]] EulerAngles QuatToEuler(const QuatT& q);

/// The rotation about X, then Z, then Y, and back to those angles.
[[nodiscard]] QuatT QuatFromEulerB(Angle y, Angle z, Angle x);
[[nodiscard]] EulerAngles QuatToEulerB(const QuatT& q);

/// Writes the three axes and leaves the rest of the matrix.
void QuatToMatrix(Mat4& m, const QuatT& q);
[[nodiscard]] QuatT QuatFromMatrix(const Mat4& m);

/// Adds the rotated vector to the sum.
void QuatRotateAdd(Vec3T& sum, Vec3T v, const QuatT& q);

/// From b (t = 0) to a (t = 1), the short way round.
[[nodiscard]] QuatT QuatSlerp(const QuatT& a, const QuatT& b, float t);

}  // namespace core
