// Texts for display: the conversion of stored UI texts, the type-checked formatter and the number formats.
#include "franchise/data/text/display_format.h"
#include "franchise/data/text/game_status.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"

#include <gtest/gtest.h>

namespace {

using namespace franchise;

// One row of the conversion table. The limit counts bytes of the result, not characters of the
// stored text, so a symbol that becomes two bytes uses up two of them.
struct UnescapeCase {
    std::string_view stored;
    size_t maxLength;
    std::string_view shown;
};

TEST(UiText, StoredTextsBecomeUpperCaseWithSpecifiersAndBreaksKept)
{
    // Both ends of the escape rule are here: a backslash before n turns into a line break, one at
    // the very end is dropped, and one before another letter stays, with that letter's case
    // untouched. So a stored \xb gives \xB, with only the b raised.
    const UnescapeCase cases[] = {
        {"Week %d\\nof %s", kAnyLength, "WEEK %d\nOF %s"},
        {"100%% done", kAnyLength, "100%% dONE"},  // the second % opens a specifier that the d ends
        {"%ld yards", kAnyLength, "%lD YARDS"},    // only the specifier's first letter is kept
        {"end\\", kAnyLength, "END"},
        {"a\\xb", kAnyLength, "A\\xB"},
        {"", kAnyLength, ""},
        {"abcdef\xB0g", 7, "ABCDEFG"},  // the symbol's two bytes do not fit, the letter does
        {"ab\xB2", kAnyLength, "AB\xC2\xB2"},
        {"\x99\xA9\xAE", kAnyLength, "\xC2\xB0\xC2\xB2\xC2\xB1"},
        {"long text", 4, "LONG"},
    };
    for (const UnescapeCase& c : cases)
        EXPECT_EQ(UnescapeUiText(c.stored, c.maxLength), c.shown) << c.stored;
}

TEST(UiText, KeyListLooksUpWithoutRegardToCase)
{
    // The list mixes both line endings, so the carriage return must not end up in the first value.
    // The last two lines, one without an equals sign and one without a key, are malformed on
    // purpose.
    const KeyList keys("Hello=Hi there\r\nbye=So long\nbroken line\n=nothing\n");
    EXPECT_EQ(keys.Lookup("HELLO"), "Hi there");
    EXPECT_EQ(keys.Lookup("Bye"), "So long");
    // A missing key comes back as itself, so a screen shows the key rather than nothing. The same
    // answer for "broken line" below proves that the malformed line made no entry.
    EXPECT_EQ(keys.Lookup("missing"), "missing");
    EXPECT_EQ(keys.CheckLookup("hello"), "!YNRBHWA!");
    EXPECT_EQ(keys.CheckLookup("broken line"), "broken line");
}

TEST(TextFormat, SpecifiersThatDoNotFitTheirArgumentsCannotReadPastThem)
{
    EXPECT_EQ(FormatText("Week %d of %s", 3, "the season"), "Week 3 of the season");
    // Width, precision and flags act as in printf: 3.14159 at one decimal is 3.1, filled with
    // zeros to five characters, and the minus sign puts the padding after the 7.
    EXPECT_EQ(FormatText("%05.1f|%-4d|%x|%c", 3.14159, 7, 255, 'Q'), "003.1|7   |ff|Q");
    EXPECT_EQ(FormatText("%s and %d", 12, "text"), "12 and text");  // each argument in its plain form
    EXPECT_EQ(FormatText("%d %d %s", 1), "1 %d %s");                // no argument left: kept as it stands
    EXPECT_EQ(FormatText("100%% %q %", 5), "100% %q %");
    // The length letter does no harm to a plain int here, whereas the same mismatch in a C
    // variadic call would be undefined behaviour.
    EXPECT_EQ(FormatText("%ld", 40000), "40000");
    EXPECT_EQ(FormatText("%99999d", 1), "%99999d");  // a width beyond reason is not honoured
}

TEST(TextFormat, NamesAndCase)
{
    EXPECT_EQ(InitialAndName("John", "Smith"), "J.Smith");
    // A byte above the ASCII range passes through unchanged, so only the plain letters around it
    // are raised.
    EXPECT_EQ(UpperCased("ab\xE9z"), "AB\xE9Z");
    EXPECT_TRUE(EqualIgnoringCase("Medium", "MEDIUM"));
    EXPECT_FALSE(EqualIgnoringCase("Med", "Medium"));
    EXPECT_EQ(FormatShortName("QB", "No"), "QB No");
    // The long pair is reduced to an initial and then cut at 16 characters: "J." takes two and 14
    // of the surname remain.
    EXPECT_EQ(FormatShortName("Jonathan", "Whittingham-Brooks"), "J.Whittingham-Br");
}

TEST(DisplayFormat, BookUnitsAndPlainNumbers)
{
    constexpr int32_t kTenThousandDollars = 10000;
    EXPECT_EQ(FormatMoneyInUnits(150, kTenThousandDollars), "$1.50M");
    // 250,000 units of 10,000 dollars are 2.5 billion, more than a signed 32-bit integer holds, so
    // the product has to be formed in a wider type.
    EXPECT_EQ(FormatMoneyInUnits(250000, kTenThousandDollars), "$2.500B");
    EXPECT_EQ(FormatMoneyInUnits(-3, kTenThousandDollars), "$- 30K");
    EXPECT_EQ(FormatMoneyInUnits(0, kTenThousandDollars), "$0K");
    EXPECT_EQ(FormatDollars(1000000), "$1.00M");
    // Amounts are cut, not rounded: 999,999 stays below the million form, and 12.345678 million in
    // the next line shows 12.34, where rounding would give 12.35.
    EXPECT_EQ(FormatDollars(999999), "$999K");
    EXPECT_EQ(FormatDollars(-12345678), "$- 12.34M");
    EXPECT_EQ(FormatTenths(125), "12.5");
    // The whole part of -7 tenths is 0, which carries no sign, so the minus has to be written
    // separately.
    EXPECT_EQ(FormatTenths(-7), "-0.7");
    EXPECT_EQ(FormatNumberGrouped(1234567), "1,234,567");
    EXPECT_EQ(FormatNumberGrouped(-1000), "-1,000");
    EXPECT_EQ(FormatNumberGrouped(0), "0");
    EXPECT_EQ(FormatDigit(0), "1");
    // 3725 seconds are one hour, two minutes and five seconds; the seconds are dropped and the
    // minutes are padded to two digits.
    EXPECT_EQ(FormatHoursMinutes(3725), "1:02");
    EXPECT_EQ(FormatKickOrDown(0, KickoffKind::AfterSafety), "Safety Punt");
    EXPECT_EQ(FormatKickOrDown(6), "Extra Point");
    EXPECT_EQ(FormatKickOrDown(7), "");
    std::string trimmed = "name   ";
    EXPECT_EQ(TrimTrailingChars(trimmed, ' '), 4u);
}

TEST(DisplayFormat, DownAndDistanceNameTheDownTheDistanceAndTheYardLine)
{
    struct Case {
        int32_t down;
        float lineToGain;
        float ballY;
        std::string_view downText;
        std::string_view yardText;
        int32_t half;
    };
    // Positions run from -50 to 50 with midfield at 0, and the yard shown is 50 less the distance
    // from midfield: -27.6 gives 22.4, shown as 22. A line to gain at 50 reads as GOAL. Exactly
    // nothing to go shows 0, while 0.4 either way shows IN. Kicks leave the yard blank and the
    // half at 0 wherever the ball lies.
    const Case cases[] = {
        {3, -20.0F, -27.6F, "3rd AND 8", "22", -1},  // 7.6 to go rounds to 8
        {1, 50.0F, 42.0F, "1st & GOAL", "8", 1},    {2, 50.0F, 50.0F, "2nd & GOAL", "IN.", 1},
        {4, 10.4F, 10.0F, "4th AND IN", "40", 1},  // less than a yard either way
        {4, 9.6F, 10.0F, "4th AND IN", "40", 1},    {2, 10.0F, 10.0F, "2nd AND 0", "40", 1},
        {1, 10.0F, 0.2F, "1st AND 10", "50", 0},    {0, 0.0F, -15.0F, "Kickoff", " ", 0},
        {6, 48.0F, 48.0F, "Extra Point", " ", 0},
    };
    for (const Case& c : cases) {
        const DownAndDistance shown = FormatDownAndDistance(c.down, c.lineToGain, c.ballY);
        EXPECT_EQ(shown.down, c.downText) << c.down << " at " << c.ballY;
        EXPECT_EQ(shown.yard, c.yardText) << c.down << " at " << c.ballY;
        EXPECT_EQ(shown.half, c.half) << c.down << " at " << c.ballY;
    }
    EXPECT_EQ(FormatDownAndDistance(0, 0.0F, -15.0F, KickoffKind::AfterSafety).down, "Safety Punt");
}

}  // namespace
