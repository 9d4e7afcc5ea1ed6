/*
 * Builds rotation quaternions from axes, Euler angles and matrices, converts them back, and
 * combines and blends them. The functions keep no state between calls. QuatToMatrix sets the
 * layout the other conversions rely on: the Euler functions work out the same matrix entries
 * straight from the components, and QuatFromMatrix solves those entries for the components.
 */
#include "core/math/quaternion.h"

#include <array>

namespace core {
namespace {

float Dot(const QuatT& a, const QuatT& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

QuatT Scaled(const QuatT& q, float s)
{
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

/// Where the middle rotation is a quarter turn, the outer two share an axis; all of it goes to X.
Angle LockedAngleX(const QuatT& q)
{
    return AngleAtan2(-2 * (q.y * q.z - q.x * q.w), 1 - 2 * (q.x * q.x - q.z * q.z));
}

}  // namespace

float QuatLength(const QuatT& q)
{
    return SafeSqrt(Dot(q, q));
}

QuatT QuatSub(const QuatT& a, const QuatT& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

QuatT QuatMul(const QuatT& a, const QuatT& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

QuatT QuatInverse(const QuatT& q)
{
    // The squared length is a divisor, so q must not be zero. For a unit q the result is just the
    // conjugate.
    const float lengthSq = Dot(q, q);
    return {-q.x / lengthSq, -q.y / lengthSq, -q.z / lengthSq, q.w / lengthSq};
}

float QuatCosAngle(const QuatT& a, const QuatT& b)
{
    return Dot(a, b) * SafeInvSqrt(Dot(a, a)) * SafeInvSqrt(Dot(b, b));
}

QuatT QuatNormalize(const QuatT& q)
{
    // A squared length of kFloatEpsilon or less counts as zero, so a quaternion shorter than about
    // 0.00035 also comes out as zero.
    return Scaled(q, SafeInvSqrt(Dot(q, q)));
}

QuatT QuatFromAxisAngle(Vec3T unitAxis, Angle angle)
{
    // A quaternion carries half the angle of its turn: a half turn about X gives (1, 0, 0, 0). An
    // axis that is not of unit length gives a quaternion that is not either.
    const auto [s, c] = AngleSinCos(angle / 2);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, c};
}

QuatT QuatFromEuler(Angle z, Angle y, Angle x)
{
    const auto [sx, cx] = AngleSinCos(x >> 1);
    const auto [sy, cy] = AngleSinCos(y >> 1);
    const auto [sz, cz] = AngleSinCos(z >> 1);
    return {sx * cy * cz - cx * sy * sz, sx * cy * sz + cx * sy * cz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

QuatT QuatFromEulerB(Angle y, Angle z, Angle x)
{
    const auto [sx, cx] = AngleSinCos(x >> 1);
    const auto [sy, cy] = AngleSinCos(y >> 1);
    const auto [sz, cz] = AngleSinCos(z >> 1);
    return {sx * cy * cz + cx * sy * sz, sx * cy * sz + cx * sy * cz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz - sx * sy * sz};
}

EulerAngles QuatToEuler(const QuatT& q)
{
    const auto [x, y, z, w] = q;
    const float s = -2 * (x * z - y * w);
    const float c = SafeSqrt(1 - s * s);
    if (c <= kFloatEpsilon)
        return {LockedAngleX(q), AngleAtan2(s, c), 0};
    // The outer angles come from matrix entries that share the factor c. Dividing it out of both
    // arguments leaves the angle alone, as c is positive here; the 2 belongs to the entries.
    const float r = 2 * SafeRecip(c);
    return {AngleAtan2(r * (x * w + y * z), r * (0.5f - x * x - y * y)), AngleAtan2(s, c),
            AngleAtan2(r * (x * y + z * w), r * (0.5f - y * y - z * z))};
}

EulerAngles QuatToEulerB(const QuatT& q)
{
    const auto [x, y, z, w] = q;
    const float s = 2 * (x * y + z * w);
    const float c = SafeSqrt(1 - s * s);
    if (c <= kFloatEpsilon)
        return {LockedAngleX(q), 0, AngleAtan2(s, c)};
    const float r = 2 * SafeRecip(c);
    return {AngleAtan2(-r * (y * z - x * w), r * (0.5f - x * x - z * z)),
            AngleAtan2(-r * (x * z - y * w), r * (0.5f - y * y - z * z)), AngleAtan2(s, c)};
}

void QuatToMatrix(Mat4& m, const QuatT& q)
{
    const auto [x, y, z, w] = q;
    Mat4SetRow(m, kRowX, {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)});
    Mat4SetRow(m, kRowY, {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)});
    Mat4SetRow(m, kRowZ, {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)});
}

QuatT QuatFromMatrix(const Mat4& m)
{
    // For a rotation this sum is 4w^2, so s is twice the size of w, and each difference below is
    // 4w times one component. The identity gives 4, s = 2 and w = 1.
    const float trace = m[0][0] + m[1][1] + m[2][2] + 1;
    if (trace > kFloatEpsilon) {
        const float s = SafeSqrt(trace);
        const float scale = 0.5f / s;
        return {(m[1][2] - m[2][1]) * scale, (m[2][0] - m[0][2]) * scale, (m[0][1] - m[1][0]) * scale, s / 2};
    }

    // A half turn: w is near zero, so work from the largest of the other three.
    int i = m[1][1] > m[0][0] ? 1 : 0;
    if (m[2][2] > m[i][i])
        i = 2;
    // i, j and k stay in cyclic order, which gives w its right sign. For a half turn about Y the
    // diagonal is -1, 1, -1, so i = 1, s = 2 and the result is (0, 1, 0, 0).
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float s = SafeSqrt(m[i][i] - m[j][j] - m[k][k] + 1);
    const float scale = 0.5f / s;
    std::array<float, 3> axis{};
    axis[i] = s / 2;
    axis[j] = (m[i][j] + m[j][i]) * scale;
    axis[k] = (m[i][k] + m[k][i]) * scale;
    return {axis[0], axis[1], axis[2], (m[j][k] - m[k][j]) * scale};
}

void QuatRotateAdd(Vec3T& sum, Vec3T v, const QuatT& q)
{
    // QuatToMatrix fills only the axes, so the identity supplies the rest.
    Mat4 rotation = Mat4Identity();
    QuatToMatrix(rotation, q);
    sum = Vec3Add(sum, Mat4RotateVec(rotation, v));
}

QuatT QuatSlerp(const QuatT& a, const QuatT& b, float t)
{
    // Closer than this the arc is as good as straight, and its sine too small to divide by.
    constexpr float kStraightCosine = 0.99f;

    const float cosine = QuatCosAngle(b, a);
    float shareA = t;
    float shareB = 1 - t;
    if (std::abs(cosine) <= kStraightCosine) {
        // With the sign dropped, the arc is at most a quarter turn. At a cosine of 0 and t = 0.5
        // both shares are sin 45° / sin 90°, about 0.707, which keeps unit inputs at unit length.
        const float arc = std::acos(std::abs(cosine));
        shareA = std::sin(shareA * arc) / std::sin(arc);
        shareB = std::sin(shareB * arc) / std::sin(arc);
    }
    // q and -q are the same rotation, so a negative cosine flips a to take the short way.
    // Subtracting a negated share adds it.
    return QuatSub(Scaled(b, shareB), Scaled(a, cosine < 0 ? shareA : -shareA));
}

}  // namespace core
