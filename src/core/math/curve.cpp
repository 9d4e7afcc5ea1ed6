/*
 * Evaluates a curve by finding the segment that covers the input and solving that segment's cubic.
 * CurveEvaluate picks the segment kind from the variant, Evaluate deals with inputs outside the
 * range and searches by start, and the SegmentValue overloads do the arithmetic.
 */
#include "core/math/curve.h"

#include "core/library_switch.h"
#include "core/math/polynomial.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {

LibrarySwitch library(ErrorCode::CurveAlreadyStarted, ErrorCode::CurveNotStarted);

float SegmentValue(const PolynomialSegment& segment, float x)
{
    return PolyEval(segment.output, x - segment.start);
}

float SegmentValue(const ParametricSegment& segment, float x)
{
    Cubic equation = segment.input;
    if (x > segment.start)
        equation[0] -= x >= segment.end ? 1 : (x - segment.start) / (segment.end - segment.start);
    const auto roots = PolyRealRoots(equation, {0, Bound::Included}, {1, Bound::Included});
    // Without exactly one root, the parameter falls back to 0.
    return PolyEval(segment.output, roots && roots->size() == 1 ? roots->front() : 0);
}

template <typename Segment>
float Evaluate(const CurveData& curve, std::span<const Segment> segments, float x, CurveWrap wrap)
{
    if (segments.empty())
        return 0;
    if (x < curve.minimum)
        return segments.front().value;
    if (x > curve.maximum) {
        const float period = curve.maximum - curve.minimum;
        // A curve of zero length cannot repeat, since its period would be a divisor of 0.
        if (wrap == CurveWrap::Hold || (wrap == CurveWrap::Repeat && period == 0))
            return segments.back().value;
        if (wrap == CurveWrap::Repeat)
            x -= period * std::trunc(x / period);
    }
    // Leaving the first segment out of the search means that there is always one before `next`.
    // With starts 0, 5 and 10, an input of 5 finds 10 and uses the segment that starts at 5.
    const auto next = std::ranges::upper_bound(segments.subspan(1), x, {}, &Segment::start);
    const Segment& segment = *(std::to_address(next) - 1);
    return segment.constant ? segment.value : SegmentValue(segment, x);
}

}  // namespace

ErrorCode CurveStart()
{
    return library.Start();
}

ErrorCode CurveStop()
{
    return library.Stop();
}

float CurveEvaluate(const CurveData& curve, float x, CurveWrap wrap)
{
    return std::visit([&](auto segments) { return Evaluate(curve, segments, x, wrap); }, curve.segments);
}

}  // namespace core
