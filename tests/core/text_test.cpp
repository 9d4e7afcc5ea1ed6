/*
 * Checks bounded text copying and formatting, the bit stream over 64-bit words, and the two sorts
 * behind one call. Fixed cases spell out their results, while the random rounds compare with a
 * recorded list of runs or with the standard library's stable sort. The random generators have
 * fixed seeds, so a failing round comes back on the next run.
 */
#include "core/containers/bit_stream.h"
#include "core/containers/sort.h"
#include "core/text/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace core {
namespace {

TEST(StrCopyN, CutsToTheDestinationAndAlwaysEnds)
{
    // The array starts full of x, so the terminator can only come from the copy.
    std::array<char, 4> four{'x', 'x', 'x', 'x'};
    EXPECT_EQ(StrCopyN(four, "abcdef"), 3u);
    EXPECT_STREQ(four.data(), "abc");
    std::array<char, 1> one{'x'};
    EXPECT_EQ(StrCopyN(one, "abcdef"), 0u);
    EXPECT_EQ(one[0], '\0');
    // The empty span points at a real character, so that a terminator written in spite of the zero
    // size would show.
    char untouched = 'x';
    EXPECT_EQ(StrCopyN(std::span<char>(&untouched, 0), "abc"), 0u);
    EXPECT_EQ(untouched, 'x');
}

struct FormatCase {
    const char* format;
    FormatArgument argument;
    const char* expected;
};

TEST(StrFormat, Conversions)
{
    // Zero padding goes in front of the whole number, sign included: -42 in a width of 5 gets two
    // zeros before its minus. Rounding adds half of the last place and cuts, so 2.5 without
    // decimals gives 3, where the C library would by default round to the even 2.
    const FormatCase kCases[] = {
        {"%5s", "ab", "   ab"},
        {"%-5s", "ab", "ab   "},
        {"%s", static_cast<const char*>(nullptr), "(null)"},
        {"%04x", 255, "00ff"},
        {"%X", 255, "FF"},
        {"%05d", -42, "00-42"},
        {"%d", -7, "-7"},
        {"%u", 42u, "42"},
        {"%x", -1, "ffffffff"},
        {"%c", 'k', "k"},
        {"%.2f", 1.005, "1.00"},  // the single-precision value 1.00499999 plus 0.005, cut
        {"%.2f", 2.5, "2.50"},
        {"%.0f", 2.5, "3"},
        {"%8.3f", -3.14159, "  -3.142"},  // rounded on the magnitude
        {"%f", 0.1, "0.100000"},
        {"%g", 100.0, "100.000000"},
        {"%e", 100.0, "1.000000e+02"},
        {"%E", 0.00012345, "1.234499E-04"},
        {"%g", 0.00001, "9.999999e-06"},
        {"%%", 1, "%"},
        {"%q", 1, "q"},
        {"%d", "text", ""},  // a conversion with an argument of another kind prints nothing
    };
    for (const FormatCase& c : kCases)
        EXPECT_EQ(StrFormat(c.format, c.argument), c.expected) << c.format;
    EXPECT_EQ(StrFormat("%s (%d)", "file.cpp", 12), "file.cpp (12)");
    EXPECT_EQ(StrFormat("%d and %d", 1), "1 and ") << "a missing argument prints nothing";
}

TEST(StrFormat, BoundedOutputCountsWhatItWrote)
{
    std::array<char, 8> buffer{};
    // Eight bytes hold seven characters and the terminator. The result is the 7 written, not the
    // 11 of the full text, which is what snprintf would return.
    EXPECT_EQ(StrFormatN(buffer, "%s-%d", "abcdef", 1234), 7u);
    EXPECT_STREQ(buffer.data(), "abcdef-");
}

TEST(BitStream, WordsFillFromTheirLowestBit)
{
    std::array<uint64_t, 3> words{};
    BitStreamT writer = BitStreamOpen(words);
    BitStreamWrite(writer, 0x0123456789ABCDEFull, 64);
    // Only the lowest 60 bits of the value are taken, which leaves the top four bits of this word
    // free for the next write.
    BitStreamWrite(writer, 0xFFFFFFFFFFFFFFFFull, 60);
    BitStreamWrite(writer, 0x3FF, 10);  // 4 bits here, 6 in the next word
    EXPECT_EQ(words[0], 0x0123456789ABCDEFull);
    EXPECT_EQ(words[1], 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(words[2], 0x3Fu);
    // The 134 bits written reach into a third word, and the size counts whole words: three times 8
    // bytes.
    EXPECT_EQ(BitStreamClose(writer), 24u);

    BitStreamT reader = BitStreamOpen(words);
    EXPECT_EQ(BitStreamRead(reader, 64), 0x0123456789ABCDEFull);
    BitStreamSkip(reader, 60);
    // The mark is at bit 124. The rewind goes back there, and reading 3 bits then leaves the
    // stream at bit 127, the last of the second word.
    BitStreamMark(reader);
    EXPECT_EQ(BitStreamRead(reader, 10), 0x3FFu);
    BitStreamRewind(reader);
    EXPECT_EQ(BitStreamRead(reader, 3), 7u);
    EXPECT_FALSE(reader.overran);
    EXPECT_EQ(BitStreamRead(reader, 64), 0x7Fu) << "the last bit of one word, then six of the next";
    // The stream is now at bit 191 of 192, so this read asks for 64 bits where one is left.
    EXPECT_EQ(BitStreamRead(reader, 64), 0u) << "past the end, reads give zeros";
    EXPECT_TRUE(reader.overran);
}

TEST(BitStream, OneBitCoversAWholeWord)
{
    std::array<uint64_t, 1> word{~0ull};
    BitStreamT stream = BitStreamOpen(word);
    BitStreamWrite(stream, 1, 1);
    EXPECT_EQ(word[0], 1u) << "a write that starts a word clears the rest";
    EXPECT_EQ(BitStreamClose(stream), 8u);
}

TEST(BitStream, RandomRunsReadBackAsWritten)
{
    // The run lengths vary from 1 to 64 bits, so runs start at many different places in a word and
    // often cross into the next.
    std::mt19937_64 random(3);
    std::vector<uint64_t> words(200);
    std::vector<std::pair<uint64_t, unsigned>> runs;
    BitStreamT writer = BitStreamOpen(words);
    for (size_t bits = 0;;) {
        const auto count = static_cast<unsigned>(random() % 64 + 1);
        if (bits + count > words.size() * 64)
            break;
        // A shift by 64 is undefined in C++, so the full width needs a mask of its own.
        const uint64_t value = random() & (count == 64 ? ~0ull : (1ull << count) - 1);
        BitStreamWrite(writer, value, count);
        runs.emplace_back(value, count);
        bits += count;
    }
    BitStreamT reader = BitStreamOpen(words);
    for (const auto& [value, count] : runs)
        ASSERT_EQ(BitStreamRead(reader, count), value);
}

/// Items that compare by key only, so that the order of equals shows.
struct Keyed {
    int key;
    // Position in the unsorted input. The comparison ignores it, so it reveals whether equal keys
    // have changed places.
    int arrival;
};

// The difference cannot overflow here, because the test draws its keys from 0 to 7.
int CompareKeys(const Keyed& a, const Keyed& b)
{
    return a.key - b.key;
}

TEST(SysSort, FlagsChooseTheDirection)
{
    // Both calls use the same ascending comparison; the order argument alone turns the second
    // result round.
    std::array ascending = {1, 3, 2};
    SysSort(
        SortKind::Bubble, ascending, [](int a, int b) { return a - b; }, SortOrder::Ascending);
    EXPECT_EQ(ascending, (std::array{1, 2, 3}));
    std::array descending = {1, 3, 2};
    SysSort(
        SortKind::Quick, descending, [](int a, int b) { return a - b; }, SortOrder::Descending);
    EXPECT_EQ(descending, (std::array{3, 2, 1}));
}

TEST(SysSort, BubbleKeepsEqualsInOrderAndBothSortFully)
{
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 39 with only eight keys, so a list of nine or more items must hold
        // equals.
        std::vector<Keyed> items(random() % 40);
        for (size_t i = 0; i < items.size(); ++i)
            items[i] = {static_cast<int>(random() % 8), static_cast<int>(i)};
        std::vector<Keyed> expected = items;
        std::ranges::stable_sort(expected, {}, &Keyed::key);

        std::vector<Keyed> bubbled = items;
        SysSort(SortKind::Bubble, bubbled, CompareKeys, SortOrder::Ascending);
        ASSERT_TRUE(std::ranges::equal(bubbled, expected, [](const Keyed& a, const Keyed& b) {
            return a.key == b.key && a.arrival == b.arrival;
        }));
        std::vector<Keyed> quick = items;
        SysSort(SortKind::Quick, quick, CompareKeys, SortOrder::Ascending);
        // Only the keys are looked at, since the quick sort is not held to any order among equals.
        ASSERT_TRUE(std::ranges::is_sorted(quick, {}, &Keyed::key));
    }
}

TEST(SysSort, StartAndStopOutOfTurnAreRefused)
{
    // The sort must be stopped when this test begins, and the test leaves it stopped again.
    EXPECT_EQ(SortInit(), ErrorCode::Ok);
    EXPECT_EQ(SortInit(), ErrorCode::SortAlreadyStarted);
    EXPECT_EQ(SortShutdown(), ErrorCode::Ok);
    EXPECT_EQ(SortShutdown(), ErrorCode::SortNotStarted);
}

}  // namespace
}  // namespace core
