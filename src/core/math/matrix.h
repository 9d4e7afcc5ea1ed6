// 4x4 matrices: row-major, with the rows X axis, Y axis, Z axis and position. A point is a row, transformed as p x M.
// They have the matrix library's type, so either side can work on the other's.
#pragma once

#include "core/math/vector.h"
#include "vektal/vektal.h"

namespace core {

using Mat4 = vektal::VekT;

enum MatRow { kRowX, kRowY, kRowZ, kRowPosition };

constexpr Mat4 Mat4Identity()
{
    return vektal::kIdentity;
}

/// A row's first three entries.
constexpr Vec3T Mat4Row(const Mat4& m, int row)
{
    return {m[row][0], m[row][1], m[row][2]};
}

constexpr void Mat4SetRow(Mat4& m, int row, Vec3T v)
{
    m[row][0] = v.x;
    m[row][1] = v.y;
    m[row][2] = v.z;
}

/// Sets the three axes and leaves the rest.
void Mat4SetRows(Mat4& m, Vec3T x, Vec3T y, Vec3T z);

/// b x a: the transform b, then the transform a. The result is a new value, so it may be assigned to either.
[[nodiscard]] Mat4 Mat4Mul(const Mat4& a, const Mat4& b);
/// The position row of Mat4Mul(a, b), the same to the bit, without the three rows before it.
[[nodiscard]] Vec3T Mat4MulPosition(const Mat4& a, const Mat4& b);

/// By the three axes only.
[[nodiscard]] Vec3T Mat4RotateVec(const Mat4& m, Vec3T v);
[[nodiscard]] Vec3T Mat4TransformPoint(const Mat4& m, Vec3T point);
[[nodiscard]] Vec4T Mat4TransformVec4(const Mat4& m, Vec4T v);

/// A view that looks down its negative Z axis. The fourth column is left as it is.
void MatLookAt(Mat4& out, Vec3T eye, Vec3T target, Vec3T up);

}  // namespace core
