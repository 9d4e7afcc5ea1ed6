// Curves for the camera's scripted moves: a value as a function of one input, in constant or cubic segments.
// Evaluation keeps no state, and a curve only views its segments.
#pragma once

#include "core/last_error.h"

#include <array>
#include <span>
#include <variant>

namespace core {

/// Coefficients are held constant term first, as everywhere in core/math.
using Cubic = std::array<float, 4>;

struct PolynomialSegment {
    bool constant = false;
    float value = 0;  ///< of a constant segment; also what the curve gives beyond this end of it
    float start = 0;
    Cubic output{};  ///< in the input's distance from the start
};

/// Input and output are both cubics in a parameter from 0 to 1.
struct ParametricSegment {
    bool constant = false;
    float value = 0;
    float start = 0;
    float end = 0;
    Cubic input{};  ///< gives the fraction of the way from start to end
    Cubic output{};
};

struct CurveData {
    float minimum = 0;
    float maximum = 0;
    std::variant<std::span<const PolynomialSegment>, std::span<const ParametricSegment>> segments;  ///< by start
};

/// What a curve does past its maximum.
enum class CurveWrap { Hold, Repeat, Extend };

ErrorCode CurveStart();
ErrorCode CurveStop();

/// 0 for a curve with no segments.
[[nodiscard]] float CurveEvaluate(const CurveData& curve, float x, CurveWrap wrap);

}  // namespace core
