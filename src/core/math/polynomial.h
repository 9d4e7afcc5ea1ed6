// Polynomials in one real, given by their coefficients with the constant term first.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace core {

enum class Bound { Excluded, Included };

struct IntervalEnd {
    float at;
    Bound bound;
};

[[nodiscard]] float PolyEval(std::span<const float> coefficients, float x);

/// The real roots in an interval, in ascending order. Nothing when the polynomial is zero within rounding.
[[nodiscard]] std::optional<std::vector<float>> PolyRealRoots(std::span<const float> coefficients, IntervalEnd low,
                                                              IntervalEnd high);

/// The root between two inputs whose values have opposite signs, by Brent's method.
[[nodiscard]] float PolyRootBetween(std::span<const float> coefficients, float a, float b, float tolerance);

}  // namespace core
