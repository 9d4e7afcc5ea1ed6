/*
 * Checks how marked tokens in a text are replaced by a handler's value within a capacity, and how
 * the random draws keep to their range. The split tests need no state: each case passes its text,
 * capacity and handler and looks at both the result code and the text left in the output. The
 * random tests share one generator, so they reseed it before drawing, and they prove repeatability
 * by seeding it again with the same number.
 */
#include "franchise/season/fran_random.h"
#include "franchise/season/text_template.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Ignores the token's name, so the expected texts depend only on where the value lands and where
// it is cut.
const TokenHandler kTwoLetters = [](std::string_view) { return std::string("XY"); };

struct SplitCase {
    const char* name;
    std::string_view source;
    // One place of the capacity is not available to text: with 8, the eight letters abcdefgh come
    // out as seven and count as truncated.
    size_t capacity;
    bool withHandler;
    // The text left behind is checked for failures too. A token that is too long keeps what came
    // before it and drops the rest.
    std::string_view expected;
    SplitResult result;
};

TEST(SplitTokens, FillsTokensAndCutsAtTheCapacity)
{
    const std::string token63(63, 't');
    const std::string token64(64, 't');
    // The cases hold views of these strings, so the strings must be named variables that outlive
    // the table.
    const std::string long63 = "a<" + token63 + ">b";
    const std::string long64 = "a<" + token64 + ">b";
    const SplitCase kCases[] = {
        {"six characters, a token, one more", "abcdef<name>g", 64, true, "abcdefXYg", SplitResult::Ok},
        {"only the value's first letter fits", "abcdef<name>g", 8, true, "abcdefX", SplitResult::Truncated},
        {"without a handler", "a<b>c", 64, false, "a???c", SplitResult::Ok},
        {"an open mark never closed is an empty token", "ab<cd", 64, true, "abXYcd", SplitResult::Ok},
        {"plain text that fills the capacity", "abcdefgh", 8, true, "abcdefg", SplitResult::Truncated},
        {"a token of 63 characters", long63, 64, true, "aXYb", SplitResult::Ok},
        {"a token of 64 characters", long64, 64, true, "a", SplitResult::TokenTooLong},
    };
    for (const SplitCase& test : kCases) {
        std::string out;
        const SplitResult result =
            SplitTokens(test.source, out, test.capacity, test.withHandler ? kTwoLetters : TokenHandler{});
        EXPECT_EQ(result, test.result) << test.name;
        EXPECT_EQ(out, test.expected) << test.name;
    }
}

TEST(SplitTokens, HandsTheTokenWithoutItsMarks)
{
    std::vector<std::string> seen;
    std::string out;
    const SplitResult result = SplitTokens(
        "[A] and [B]", out, 64,
        [&](std::string_view token) {
            // The token arrives as a view, so it is copied into a string to be compared after the
            // call.
            seen.emplace_back(token);
            return std::string(token) + std::string(token);
        },
        '[', ']');
    EXPECT_EQ(result, SplitResult::Ok);
    EXPECT_EQ(out, "AA and BB");
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}

TEST(FranRandom, AnEmptyRangeGivesItsStartWithoutADraw)
{
    FranRandomReseed(7);
    const int32_t first = FranRandom(0, 1000);
    // Seeding again puts the generator back where the first draw began. Had either empty range
    // below taken a draw, the last call would get a later number of the sequence.
    FranRandomReseed(7);
    EXPECT_EQ(FranRandom(5, 5), 5);
    EXPECT_EQ(FranRandom(9, 3), 9);
    EXPECT_EQ(FranRandom(0, 1000), first) << "the empty ranges took no draw";
}

TEST(FranRandom, DrawsStayInTheirRangeAndRepeatWithTheSeed)
{
    FranRandomReseed(12345);
    std::vector<int32_t> draws;
    for (int i = 0; i < 1000; ++i) {
        // The upper end is excluded, so the draws are the seven values from -3 to 3.
        const int32_t draw = FranRandom(-3, 4);
        ASSERT_GE(draw, -3);
        ASSERT_LT(draw, 4);
        draws.push_back(draw);
    }
    FranRandomReseed(12345);
    for (const int32_t expected : draws)
        ASSERT_EQ(FranRandom(-3, 4), expected);
    for (int i = 0; i < 1000; ++i) {
        const float real = FranRandomReal();
        ASSERT_GE(real, 0.0f);
        ASSERT_LT(real, 1.0f);
    }
}

}  // namespace
}  // namespace franchise
