/*
 * Checks Real24 arithmetic against the processor's long double arithmetic rounded toward zero,
 * with random operands from a fixed seed, and then the conversion to integers at its edges.
 */
#include "core/real24.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <random>

namespace core {
namespace {

/// The processor's own answer. The volatile copies keep the compiler from working it out in another rounding mode.
template <typename B, typename Operation>
float TowardZero(float a, B b, Operation operation)
{
    std::fesetround(FE_TOWARDZERO);
    volatile long double left = a;
    volatile long double right = b;
    // The cast to float must happen before the mode is set back, as it rounds too.
    volatile float result = static_cast<float>(operation(left + 0, right + 0));
    std::fesetround(FE_TONEAREST);
    return result;
}

template <typename B>
void ExpectProcessorResults(float a, B b)
{
    SCOPED_TRACE(testing::Message() << std::hexfloat << a << ", " << b);
    EXPECT_EQ((Real24(a) + b).Float(), TowardZero(a, b, std::plus{}));
    EXPECT_EQ((Real24(a) - b).Float(), TowardZero(a, b, std::minus{}));
    EXPECT_EQ((Real24(a) * b).Float(), TowardZero(a, b, std::multiplies{}));
    EXPECT_EQ((Real24(a) / b).Float(), TowardZero(a, b, std::divides{}));
}

TEST(Real24, AgreesWithTheProcessorRoundingTowardZero)
{
    std::mt19937 random(1);
    const auto anyFloat = [&](int widestExponent) {
        const float mantissa = std::uniform_real_distribution<float>(-1, 1)(random);
        return std::ldexp(mantissa, std::uniform_int_distribution(-widestExponent, widestExponent)(random));
    };
    for (int i = 0; i < 50'000 && !HasFailure(); ++i) {
        const int widestExponent = i % 2 ? 4 : 120;  // close operands cancel; far ones vanish, underflow or overflow
        const float a = anyFloat(widestExponent);
        ExpectProcessorResults(a, anyFloat(widestExponent));
        // The shift keeps the sign and varies the size; the final | 1 makes the divisor odd and so
        // never zero.
        ExpectProcessorResults(a, static_cast<int32_t>(random() | 1) >> i % 31 | 1);
        // Runs from 0.01 to 10.00 in steps of 0.01.
        ExpectProcessorResults(a, (i % 1000 + 1) / 100.0);
    }
}

TEST(Real24, TruncationClampsInsteadOfOverflowing)
{
    // 0.01f lies just below 0.01, so the product rounded toward zero stays below 1 and truncates
    // to 0.
    EXPECT_EQ((Real24(0.01f) * 100).Truncate(), 0);
    EXPECT_EQ(Real24(-2.9f).Truncate(), -2);
    EXPECT_EQ(Real24(1e20f).Truncate(), INT32_MAX);
    EXPECT_EQ(Real24(-1.5f).Truncate<uint16_t>(), 0);
    EXPECT_EQ(TruncateTo(std::nan("")), 0);
}

}  // namespace
}  // namespace core
