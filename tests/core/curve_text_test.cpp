/*
 * Checks curve evaluation, polynomial root finding, the curve start and stop state and the config
 * text readers. The inputs are small literals whose answers can be worked out by hand. Curve tests
 * build a segment array, wrap it in a range and evaluate it under a wrap mode that decides what
 * happens outside that range. The polynomial test calls directly the kind of root search that
 * parametric segments depend on.
 */
#include "core/math/curve.h"
#include "core/math/polynomial.h"
#include "core/text/config_text.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(Curve, EmptyCurvesGiveZero)
{
    // The range 0 to 2 is a real one, so it is the lack of segments that gives 0. -1 and 5 lie
    // outside it, so wrapping is covered too.
    const CurveData empty{0, 2, std::span<const PolynomialSegment>{}};
    for (const float x : {-1.0f, 0.0f, 1.0f, 5.0f})
        EXPECT_EQ(CurveEvaluate(empty, x, CurveWrap::Repeat), 0);
}

TEST(Curve, PolynomialSegmentsByTheirStart)
{
    // 1 + 2d from 0, then the constant 7 from 1, then d^3 from 1.5.
    const PolynomialSegment segments[] = {
        {false, 1, 0, {1, 2, 0, 0}},
        {true, 7, 1, {}},
        {false, 9, 1.5f, {0, 0, 0, 1}},
    };
    const CurveData curve{0, 2, std::span<const PolynomialSegment>(segments)};
    EXPECT_EQ(CurveEvaluate(curve, 0.5f, CurveWrap::Hold), 2);
    EXPECT_EQ(CurveEvaluate(curve, 1.2f, CurveWrap::Hold), 7);
    // d counts from the segment's own start: 2 - 1.5 = 0.5, and 0.5^3 = 0.125.
    EXPECT_EQ(CurveEvaluate(curve, 2, CurveWrap::Hold), 0.125f);
    EXPECT_EQ(CurveEvaluate(curve, -3, CurveWrap::Hold), 1) << "below the minimum, the first segment's value";
    // Hold gives the segment's stored value here, not its polynomial at the maximum, which would
    // be 0.125.
    EXPECT_EQ(CurveEvaluate(curve, 3, CurveWrap::Hold), 9) << "above the maximum, the last one's";
    // The range is 2 long, so 2.5 wraps round to 0.5.
    EXPECT_EQ(CurveEvaluate(curve, 2.5f, CurveWrap::Repeat), CurveEvaluate(curve, 0.5f, CurveWrap::Hold));
    // Extend keeps d growing past the range: 2.5 - 1.5 = 1, cubed is 1.
    EXPECT_EQ(CurveEvaluate(curve, 2.5f, CurveWrap::Extend), 1) << "the last segment's polynomial, carried on";
}

TEST(Curve, ParametricSegmentsSolveForTheirParameter)
{
    const ParametricSegment linear[] = {{false, 0, 0, 2, {0, 1, 0, 0}, {10, 20, 0, 0}}};
    const CurveData curve{0, 2, std::span<const ParametricSegment>(linear)};
    // x is first scaled to its share of the segment: 0.5 of 2 gives u = 0.25, and 10 + 20 * 0.25 =
    // 15.
    EXPECT_NEAR(CurveEvaluate(curve, 0.5f, CurveWrap::Hold), 15, 1e-4) << "u = t";
    EXPECT_NEAR(CurveEvaluate(curve, 2, CurveWrap::Hold), 30, 1e-4);
    // t^3 = u, so a quarter of the way gives t = 0.63.
    const ParametricSegment cubic[] = {{false, 0, 0, 1, {0, 0, 0, 1}, {0, 1, 0, 0}}};
    EXPECT_NEAR(CurveEvaluate({0, 1, std::span<const ParametricSegment>(cubic)}, 0.25f, CurveWrap::Hold),
                std::cbrt(0.25), 1e-4);
}

TEST(Polynomial, RootsInAnInterval)
{
    // (x - 0.2)(x - 0.5)(x - 0.9) = x^3 - 1.6x^2 + 0.73x - 0.09
    const float cubic[] = {-0.09f, 0.73f, -1.6f, 1};
    const auto roots = PolyRealRoots(cubic, {0, Bound::Included}, {1, Bound::Included});
    ASSERT_TRUE(roots);
    ASSERT_EQ(roots->size(), 3u);
    EXPECT_NEAR((*roots)[0], 0.2, 1e-5);
    EXPECT_NEAR((*roots)[1], 0.5, 1e-5);
    EXPECT_NEAR((*roots)[2], 0.9, 1e-5);
    // 0.2 lies below the interval, which leaves 0.5 and 0.9.
    const auto some = PolyRealRoots(cubic, {0.3f, Bound::Included}, {1, Bound::Excluded});
    ASSERT_TRUE(some);
    EXPECT_EQ(some->size(), 2u);
    const float line[] = {-0.5f, 1};
    // The root sits exactly on the lower bound and counts because that bound is included.
    EXPECT_EQ(PolyRealRoots(line, {0.5f, Bound::Included}, {1, Bound::Included})->size(), 1u);
    // Coefficients this small are treated as zero, though on paper the root is 1. The result is
    // then no list at all, which callers must tell apart from an empty one.
    const float tiny[] = {1e-9f, -1e-9f};
    EXPECT_EQ(PolyRealRoots(tiny, {0, Bound::Included}, {1, Bound::Included}), std::nullopt);
    EXPECT_FLOAT_EQ(PolyEval(cubic, 2), 1.8f * 1.5f * 1.1f);
    EXPECT_NEAR(PolyRootBetween(line, 0, 1, 1e-6f), 0.5, 1e-6);
}

TEST(Curve, StartAndStopOutOfTurnAreRefused)
{
    // The started state is shared by the whole process, so the test must find it stopped and
    // leaves it stopped.
    EXPECT_EQ(CurveStart(), ErrorCode::Ok);
    EXPECT_EQ(CurveStart(), ErrorCode::CurveAlreadyStarted);
    EXPECT_EQ(CurveStop(), ErrorCode::Ok);
    EXPECT_EQ(CurveStop(), ErrorCode::CurveNotStarted);
}

TEST(ConfigText, SwitchesAndNumbers)
{
    EXPECT_TRUE(CommandLineHasSwitch("C:\\Game\\skivor.exe -VRAMMeter", "vrammeter"));
    EXPECT_FALSE(CommandLineHasSwitch("skivor.exe memmeter", "exepath"));
    EXPECT_TRUE(CommandLineHasSwitch("anything", ""));
    EXPECT_FALSE(CommandLineHasSwitch("", ""));

    // A semicolon hides the rest of its line. Each call moves the cursor on, so the reads depend
    // on their order, and the closing 0 looks the same as a 0 in the text.
    std::string_view cursor = "; the size\n\t12 ; more\r\n 7";
    EXPECT_EQ(ReadConfigNumber(cursor), 12);
    EXPECT_EQ(ReadConfigNumber(cursor), 7);
    EXPECT_EQ(ReadConfigNumber(cursor), 0) << "nothing follows";

    // Within a group the second and third numbers change places: 1 2 3 fills the places 0, 2 and
    // 1.
    const ConfigLayout layout = ReadConfigLayout("1 2 3 4 ; first\n5 6 7 8\n640 480");
    EXPECT_EQ(layout.firstGroup[0], 1);
    EXPECT_EQ(layout.firstGroup[2], 2) << "the second number is the group's third value";
    EXPECT_EQ(layout.firstGroup[1], 3);
    EXPECT_EQ(layout.secondGroup[3], 8);
    EXPECT_EQ(layout.width, 640);
    EXPECT_EQ(layout.height, 480);
}

}  // namespace
}  // namespace core
