// Binary angles: 2^24 units to the turn, so that they wrap by masking. Most operations read only the low 24 bits.
// Sines and cosines come from a quarter-wave table, which AngleMathInit must have built.
#pragma once

#include "core/last_error.h"

#include <array>
#include <cstdint>

namespace core {

using Angle = int32_t;

inline constexpr Angle kFullTurn = 0x1000000;
inline constexpr Angle kHalfTurn = kFullTurn / 2;
inline constexpr Angle kQuarterTurn = kFullTurn / 4;
inline constexpr Angle kAngleMask = kFullTurn - 1;
inline constexpr float kAnglePerRadian = 2670176.75f;
inline constexpr float kRadiansPerAngle = 3.7450704e-7f;
inline constexpr float kAnglePerDegree = 46603.378f;

struct SinCos {
    float sin;
    float cos;
};

struct EulerAngles {
    Angle x = 0;
    Angle y = 0;
    Angle z = 0;

    bool operator==(const EulerAngles&) const = default;
};

/// That many degrees, truncated toward zero and not reduced.
[[nodiscard]] constexpr Angle AngleFromDegrees(float degrees)
{
    return static_cast<Angle>(degrees * kAnglePerDegree);
}

/// The angle in radians, not reduced.
[[nodiscard]] constexpr float AngleToRadians(Angle angle)
{
    return static_cast<float>(angle) * kRadiansPerAngle;
}

/// Reduced to one turn: 0 up to a full turn.
[[nodiscard]] constexpr Angle AngleReduced(Angle angle)
{
    return angle & kAngleMask;
}

ErrorCode AngleMathInit();
ErrorCode AngleMathShutdown();

[[nodiscard]] SinCos AngleSinCos(Angle angle);
[[nodiscard]] std::array<SinCos, 4> AngleSinCos4(const std::array<Angle, 4>& angles);
[[nodiscard]] float AngleSin(Angle angle);
[[nodiscard]] float AngleCos(Angle angle);

/// For an angle of 65,536 units to the turn.
[[nodiscard]] SinCos AngleSinCos16(uint16_t angle);

/// Computed, not looked up.
[[nodiscard]] float AngleTan(Angle angle);

/// These two take an argument that rounding has pushed past 1 or -1 as that end.
[[nodiscard]] Angle AngleAcos(float x);
[[nodiscard]] Angle AngleAsin(float x);

[[nodiscard]] Angle AngleAtan(float x);
[[nodiscard]] Angle AngleAtan2(float y, float x);

/// The shorter way between two angles: 0 to a half turn.
[[nodiscard]] Angle AngleDistance(Angle a, Angle b);

/// From a (t = 0) to b (t = 1) the short way round, reduced to one turn. Any other t sets the last error.
[[nodiscard]] Angle AngleBlend(Angle a, Angle b, float t);

/// From b (t = 0) to a (t = 1) the short way round, in fixed point and not reduced.
[[nodiscard]] Angle AngleLerp(Angle a, Angle b, float t);
[[nodiscard]] EulerAngles AngleLerp3(const EulerAngles& a, const EulerAngles& b, float t);

/// Of nine triples that give the same rotation, the one nearest to the reference.
[[nodiscard]] EulerAngles EulerNearest(const EulerAngles& angles, const EulerAngles& reference);

}  // namespace core
