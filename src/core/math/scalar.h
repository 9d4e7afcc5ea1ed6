// Roots and reciprocals that give 0 where the plain ones would give an infinity or NaN.
#pragma once

#include <cmath>
#include <limits>

namespace core {

inline constexpr float kFloatEpsilon = std::numeric_limits<float>::epsilon();

inline float SafeSqrt(float x)
{
    return x < 0 ? 0 : std::sqrt(x);
}

inline float SafeInvSqrt(float x)
{
    return x > kFloatEpsilon ? 1 / std::sqrt(x) : 0;
}

inline float SafeRecip(float x)
{
    return std::abs(x) > kFloatEpsilon ? 1 / x : 0;
}

}  // namespace core
