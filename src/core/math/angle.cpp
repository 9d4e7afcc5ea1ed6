/*
 * Looks sines and cosines up in one quarter-wave table, and converts, compares and interpolates
 * angles held as integers. AngleMathInit fills the table, and the other sine and cosine operations
 * all go through AngleSinCos, which does not check that this has happened. The inverse functions
 * pass through FromRadians and may give negative angles. The interpolating operations first settle
 * which way round is shorter, then step along it; of them, only AngleBlend reports through the
 * last error.
 */
#include "core/math/angle.h"

#include "core/library_switch.h"
#include "core/real24.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace core {
namespace {

constexpr uint32_t kTableSize = 0x10000;
constexpr uint32_t kTableMask = kTableSize - 1;
constexpr int kAngleBits = 24;

struct {
    LibrarySwitch library{ErrorCode::MathAlreadyStarted, ErrorCode::MathNotStarted};
    // Entry i is the sine at i/65536 of a quarter turn. The quarter turn itself has no entry.
    // Until AngleMathInit has run, the entries are all zero.
    std::array<float, kTableSize> quarterWave{};
} state;

/// The radians and the units are single-precision results, as the game's are: so a quarter turn's radians give a whole
/// quarter turn, where the exact product would truncate to one unit less.
Angle FromRadians(float radians)
{
    const float units = radians * kAnglePerRadian;
    return TruncateTo(units);
}

/// The way up from one angle to another, within one turn.
Angle WayUp(Angle from, Angle to)
{
    // Unsigned subtraction wraps where signed could overflow, and the mask brings the result into
    // one turn: from 0xF00000 to 0x100000 is 0x200000.
    return static_cast<Angle>((static_cast<uint32_t>(to) - static_cast<uint32_t>(from)) & kAngleMask);
}

Angle Advance(Angle angle, float units)
{
    return ((angle & kAngleMask) + TruncateTo(units)) & kAngleMask;
}

}  // namespace

ErrorCode AngleMathInit()
{
    // A second start returns here and leaves the table as it is.
    if (const ErrorCode error = state.library.Start(); error != ErrorCode::Ok)
        return error;
    for (uint32_t i = 0; i < kTableSize; ++i)
        state.quarterWave[i] = static_cast<float>(std::sin(i * std::numbers::pi / 2 / kTableSize));
    return ErrorCode::Ok;
}

ErrorCode AngleMathShutdown()
{
    return state.library.Stop();
}

SinCos AngleSinCos(Angle angle)
{
    const auto units = static_cast<uint32_t>(angle & kAngleMask);
    // One entry covers 64 units. The mask drops the quarter's number, which the switch below takes
    // from `units`.
    const uint32_t index = units / (kQuarterTurn / kTableSize) & kTableMask;
    const float s = state.quarterWave[index];
    // The cosine is the sine read from the other end of the table. The exclusive or gives 65535 -
    // index, which stays inside the table: entry 32768 is paired with 32767.
    const float c = state.quarterWave[index ^ kTableMask];
    switch (units / kQuarterTurn) {
    case 0:
        return {s, c};
    case 1:
        return {c, -s};
    case 2:
        return {-s, -c};
    default:
        return {-c, s};
    }
}

std::array<SinCos, 4> AngleSinCos4(const std::array<Angle, 4>& angles)
{
    return {AngleSinCos(angles[0]), AngleSinCos(angles[1]), AngleSinCos(angles[2]), AngleSinCos(angles[3])};
}

float AngleSin(Angle angle)
{
    return AngleSinCos(angle).sin;
}

float AngleCos(Angle angle)
{
    return AngleSinCos(angle).cos;
}

SinCos AngleSinCos16(uint16_t angle)
{
    return AngleSinCos(angle << (kAngleBits - 16));
}

float AngleTan(Angle angle)
{
    // The angle need not be reduced, because the tangent repeats; double precision keeps the
    // product accurate for large angles.
    return static_cast<float>(std::tan(angle * static_cast<double>(kRadiansPerAngle)));
}

Angle AngleAcos(float x)
{
    return FromRadians(std::acos(std::clamp(x, -1.0f, 1.0f)));
}

Angle AngleAsin(float x)
{
    return FromRadians(std::asin(std::clamp(x, -1.0f, 1.0f)));
}

Angle AngleAtan(float x)
{
    return FromRadians(std::atan(x));
}

Angle AngleAtan2(float y, float x)
{
    return FromRadians(std::atan2(y, x));
}

Angle AngleDistance(Angle a, Angle b)
{
    const Angle up = WayUp(b, a);
    // Swapping the arguments turns `up` into the rest of the turn, so the order does not matter.
    // Equal angles give 0.
    return std::min(up, kFullTurn - up);
}

Angle AngleBlend(Angle a, Angle b, float t)
{
    // Written as a negation so that a NaN is refused too; it gives `a`, as a negative t does.
    // These results are not reduced.
    if (!(t >= 0 && t <= 1)) {
        SetLastErrorCode(ErrorCode::MathBadArgument);
        return t > 1 ? b : a;
    }
    SetLastErrorCode(ErrorCode::Ok);
    const Angle up = WayUp(a, b);
    const Angle down = kFullTurn - up;
    // Both branches move upward. When down is shorter, the path is walked from b back towards a:
    // with a = 0x100000, b = 0xF00000 and t = 0.25, `down` is 0x200000, and b plus 0x180000 wraps
    // to 0x080000.
    return down < up ? Advance(b, (1 - t) * static_cast<float>(down)) : Advance(a, t * static_cast<float>(up));
}

Angle AngleLerp(Angle a, Angle b, float t)
{
    a &= kAngleMask;
    b &= kAngleMask;
    // Lifts the lower angle by a turn when they are more than half a turn apart, so that a - b is
    // the short way. For a = 0x100000, b = 0xF00000 and t = 0.5, a becomes 0x1100000 and the
    // result is 0x1000000.
    if (a - b > kHalfTurn)
        b += kFullTurn;
    else if (a - b < -kHalfTurn)
        a += kFullTurn;
    const int64_t fraction = TruncateTo(t * kFullTurn);
    // The product can need about 48 bits, hence the 64-bit fraction. The shift rounds down, also
    // for a negative difference.
    return static_cast<Angle>(b + ((a - b) * fraction >> kAngleBits));
}

EulerAngles AngleLerp3(const EulerAngles& a, const EulerAngles& b, float t)
{
    return {AngleLerp(a.x, b.x, t), AngleLerp(a.y, b.y, t), AngleLerp(a.z, b.z, t)};
}

EulerAngles EulerNearest(const EulerAngles& angles, const EulerAngles& reference)
{
    const auto [x, y, z] = angles;
    // Turning x and z by half a turn and mirroring y about a quarter turn gives the same rotation.
    const Angle flippedY = kHalfTurn - y;
    // x and z move their half turn towards the reference: 0x700000 against 0 becomes -0x100000.
    const EulerAngles flippedUp = {x > reference.x ? x - kHalfTurn : x + kHalfTurn,
                                   flippedY - reference.y < -kHalfTurn ? flippedY + kFullTurn : flippedY,
                                   z > reference.z ? z - kHalfTurn : z + kHalfTurn};
    const EulerAngles flippedDown = {x < reference.x ? x + kHalfTurn : x - kHalfTurn,
                                     flippedY - reference.y > kHalfTurn ? flippedY + kFullTurn : flippedY,
                                     z < reference.z ? z + kHalfTurn : z - kHalfTurn};
    // The first of equally near candidates wins.
    const std::array<EulerAngles, 9> candidates = {{{x + kFullTurn, y, z},
                                                    flippedUp,
                                                    angles,
                                                    flippedDown,
                                                    {x - kFullTurn, y, z},
                                                    {x, y + kFullTurn, z},
                                                    {x, y - kFullTurn, z},
                                                    {x, y, z + kFullTurn},
                                                    {x, y, z - kFullTurn}}};
    return std::ranges::min(candidates, {}, [&](const EulerAngles& candidate) {
        // Nearness is the sum of the three absolute differences, in 64 bits so that distant angles
        // cannot overflow it.
        return std::abs(int64_t{candidate.x} - reference.x) + std::abs(int64_t{candidate.y} - reference.y) +
               std::abs(int64_t{candidate.z} - reference.z);
    });
}

}  // namespace core
