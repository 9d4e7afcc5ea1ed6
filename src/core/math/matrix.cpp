/*
 * Multiplies matrices and transforms vectors as rows, so that a result is a sum of matrix rows
 * weighted by the vector's entries. Mat4TransformPoint builds on Mat4RotateVec, and MatLookAt
 * writes its view through Mat4SetRows.
 */
#include "core/math/matrix.h"

namespace core {

void Mat4SetRows(Mat4& m, Vec3T x, Vec3T y, Vec3T z)
{
    Mat4SetRow(m, kRowX, x);
    Mat4SetRow(m, kRowY, y);
    Mat4SetRow(m, kRowZ, z);
}

Mat4 Mat4Mul(const Mat4& a, const Mat4& b)
{
    // Each entry is b[row][0] a[0][column] + b[row][1] a[1][column] + b[row][2] a[2][column] + b[row][3] a[3][column],
    // summed left to right; a whole row of the product is summed at once, which the compiler does four lanes wide.
    Mat4 product;
#pragma GCC unroll 4
    for (int row = 0; row < 4; ++row) {
        float* out = product[row];
#pragma GCC unroll 4
        // The first term is assigned, not added, so `product` needs no clearing.
        for (int column = 0; column < 4; ++column)
            out[column] = b[row][0] * a[0][column];
#pragma GCC unroll 4
        for (int k = 1; k < 4; ++k)
#pragma GCC unroll 4
            for (int column = 0; column < 4; ++column)
                out[column] = out[column] + b[row][k] * a[k][column];
    }
    return product;
}

Vec3T Mat4MulPosition(const Mat4& a, const Mat4& b)
{
    const float* row = b[kRowPosition];
    const auto entry = [&](int column) {
        // The terms are added in the same order as in Mat4Mul; another order could round
        // differently and break the bit-for-bit match.
        return row[0] * a[0][column] + row[1] * a[1][column] + row[2] * a[2][column] + row[3] * a[3][column];
    };
    return {entry(0), entry(1), entry(2)};
}

Vec3T Mat4RotateVec(const Mat4& m, Vec3T v)
{
    Vec3T result = Vec3Scale(Mat4Row(m, kRowX), v.x);
    Vec3AddScaled(result, Mat4Row(m, kRowY), v.y);
    Vec3AddScaled(result, Mat4Row(m, kRowZ), v.z);
    return result;
}

Vec3T Mat4TransformPoint(const Mat4& m, Vec3T point)
{
    // Adding the position row whole treats the point's fourth entry as 1; the fourth column is not
    // read.
    return Vec3Add(Mat4RotateVec(m, point), Mat4Row(m, kRowPosition));
}

Vec4T Mat4TransformVec4(const Mat4& m, Vec4T v)
{
    const auto column = [&](int i) { return v.x * m[0][i] + v.y * m[1][i] + v.z * m[2][i] + v.w * m[3][i]; };
    return {column(0), column(1), column(2), column(3)};
}

void MatLookAt(Mat4& out, Vec3T eye, Vec3T target, Vec3T up)
{
    // Points from the target back to the eye, so the target lies on negative Z. The two must
    // differ, and `up` must not be parallel to this axis, or a zero vector is normalized.
    const Vec3T z = Vec3Normalize(Vec3Sub(eye, target));
    const Vec3T x = Vec3Normalize(Vec3Cross(up, z));
    const Vec3T y = Vec3Normalize(Vec3Cross(z, x));
    // The camera's axes go into the columns: the transpose of a rotation is its inverse, taking
    // world directions into the view.
    Mat4SetRows(out, {x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z});
    // Brings the eye to the origin. From (0, 0, 5) looking at the origin with Y up, this row is
    // (0, 0, -5).
    Mat4SetRow(out, kRowPosition, {-Vec3Dot(eye, x), -Vec3Dot(eye, y), -Vec3Dot(eye, z)});
}

}  // namespace core
