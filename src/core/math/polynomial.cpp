/*
 * Finds the real roots of a polynomial in an interval by cutting the interval at the turning
 * points and looking for a sign change in each monotonic piece. PolyRealRoots scales the
 * coefficients and drops negligible high powers, then solves a line directly or hands over to
 * PieceRoots. The cuts are roots of the derivative, so PolyRealRoots and MonotonicPieces call each
 * other, at least one degree lower each time, until a line or a constant is left. PolyRootBetween
 * then closes in on the root of one piece.
 */
#include "core/math/polynomial.h"

#include "core/math/scalar.h"

#include <algorithm>

namespace core {
namespace {

struct Sample {
    float x;
    float value;
};

std::vector<float> LinearRoot(std::span<const float> line, IntervalEnd low, IntervalEnd high, float tolerance)
{
    // An included end is pushed outward by the tolerance and an excluded one drawn inward. The
    // clamp below brings a root accepted just outside back to the end itself.
    const auto slack = [&](IntervalEnd end) { return end.bound == Bound::Included ? tolerance : -tolerance; };
    const float root = -line[0] / line[1];
    if (root < low.at - slack(low) || root > high.at + slack(high))
        return {};
    return {std::min(std::max(root, low.at), high.at)};
}

/// The interval's ends and the turning points between them: the polynomial is monotonic from each to the next.
std::vector<float> MonotonicPieces(std::span<const float> polynomial, float low, float high)
{
    std::vector<float> derivative;
    for (size_t power = 1; power < polynomial.size(); ++power)
        derivative.push_back(static_cast<float>(power) * polynomial[power]);
    // Excluding the ends keeps a turning point there from being listed twice. For -3x + x^3 on -2
    // to 2 the derivative is -3 + 3x^2, so the cuts are -2, -1, 1 and 2, and each of the three
    // pieces holds a root.
    std::vector<float> ends =
        PolyRealRoots(derivative, {low, Bound::Excluded}, {high, Bound::Excluded}).value_or(std::vector<float>{});
    ends.insert(ends.begin(), low);
    ends.push_back(high);
    return ends;
}

std::vector<float> PieceRoots(std::span<const float> polynomial, IntervalEnd low, IntervalEnd high, float tolerance)
{
    const std::vector<float> ends = MonotonicPieces(polynomial, low.at, high.at);
    std::vector<float> roots;
    float before = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        float value = PolyEval(polynomial, ends[i]);
        // Catches a double root, where the sign does not change: 1 - 2x + x^2 is positive, zero
        // and positive at the cuts 0, 1 and 2.
        if (std::abs(value) <= tolerance)
            value = 0;
        const bool excluded =
            (i == 0 && low.bound == Bound::Excluded) || (i + 1 == ends.size() && high.bound == Bound::Excluded);
        if (value == 0 && !excluded)
            roots.push_back(ends[i]);
        else if (before * value < 0)
            roots.push_back(PolyRootBetween(polynomial, ends[i - 1], ends[i], tolerance));
        // A zero here makes the next product zero, so a root just taken is not found again. The
        // zero that `before` starts with likewise keeps ends[i - 1] from being read at i = 0.
        before = value;
    }
    return roots;
}

/// The step from the best sample by the secant, or by inverse quadratic interpolation when there are three samples.
float InterpolatedStep(Sample last, Sample best, Sample across)
{
    // The caller asks only when last.value is larger in size than best.value, so s - 1 is not
    // zero. With last and across both at (0, -2) and best at (3, 1), s is -0.5 and the step -1,
    // landing on 2.
    const float s = best.value / last.value;
    if (last.x == across.x)
        return (across.x - best.x) * s / (s - 1);
    const float q = last.value / across.value;
    const float r = best.value / across.value;
    return -s * ((across.x - best.x) * q * (q - r) - (best.x - last.x) * (r - 1)) / ((q - 1) * (r - 1) * (s - 1));
}

}  // namespace

float PolyEval(std::span<const float> coefficients, float x)
{
    float value = 0;
    // Horner's rule, from the highest power down: 1 + 2x + 3x^2 at 2 goes 3, 8, 17. An empty span
    // gives 0.
    for (size_t power = coefficients.size(); power-- > 0;)
        value = value * x + coefficients[power];
    return value;
}

std::optional<std::vector<float>> PolyRealRoots(std::span<const float> coefficients, IntervalEnd low, IntervalEnd high)
{
    const float tolerance =
        kFloatEpsilon * (std::abs(low.at) + std::abs(high.at)) * static_cast<float>(coefficients.size());
    float magnitude = 0;
    for (const float coefficient : coefficients)
        magnitude += std::abs(coefficient);
    // Negated so that a NaN coefficient ends here too.
    if (!(magnitude > tolerance))
        return std::nullopt;

    std::vector<float> polynomial;
    for (const float coefficient : coefficients)
        polynomial.push_back(coefficient * (1 / magnitude));
    while (polynomial.size() > 1 && std::abs(polynomial.back()) < tolerance)
        polynomial.pop_back();

    if (polynomial.size() == 1)
        return std::vector<float>{};
    return polynomial.size() == 2 ? LinearRoot(polynomial, low, high, tolerance)
                                  : PieceRoots(polynomial, low, high, tolerance);
}

float PolyRootBetween(std::span<const float> coefficients, float a, float b, float tolerance)
{
    Sample last = {a, PolyEval(coefficients, a)};
    Sample best = {b, PolyEval(coefficients, b)};
    if (std::abs(last.value) <= kFloatEpsilon)
        return a;
    if (std::abs(best.value) <= kFloatEpsilon)
        return b;

    Sample across = best;  // the root always lies between this and the best
    float step = 0;
    float stepBefore = 0;
    for (;;) {
        if ((best.value > 0) == (across.value > 0)) {
            across = last;
            step = stepBefore = best.x - last.x;
        }
        if (std::abs(across.value) < std::abs(best.value)) {
            last = best;
            std::swap(best, across);
        }
        const float precision = 2 * kFloatEpsilon * std::abs(best.x) + tolerance / 2;
        const float halfWay = (across.x - best.x) / 2;
        if (!(std::abs(halfWay) > precision) || best.value == 0)
            return best.x;

        // Interpolate while that stays inside the bracket and closes in fast enough; else bisect.
        const bool improving = std::abs(stepBefore) >= precision && std::abs(last.value) > std::abs(best.value);
        const float guess = improving ? InterpolatedStep(last, best, across) : 0;
        // A guess must head for `across`, cover less than about three quarters of the bracket, and
        // be under half the step before last; otherwise the bracket is halved.
        const float limit = std::min(3 * std::abs(halfWay) - precision, std::abs(stepBefore)) / 2;
        const bool trusted = guess * halfWay > 0 && std::abs(guess) < limit;
        stepBefore = trusted ? step : halfWay;
        step = trusted ? guess : halfWay;

        last = best;
        // Moves by at least the precision, so the search cannot stall beside the root.
        best.x += std::abs(step) > precision ? step : std::copysign(precision, halfWay);
        best.value = PolyEval(coefficients, best.x);
    }
}

}  // namespace core
