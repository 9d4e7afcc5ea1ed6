// Text fields laid out with a font of fixed widths: where lines break, how many are kept, and what size is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/movie/text_layout.h"

namespace {

/// Every character 10 wide, lines 20 high.
class FixedFont final : public ui::UiFontMetrics {
public:
    float Advance(uint8_t) const override { return kAdvance; }
    float LineHeight() const override { return kLineHeight; }
    float TextWidth(std::string_view text) const override { return kAdvance * static_cast<float>(text.size()); }
    static constexpr float kAdvance = 10;
    static constexpr float kLineHeight = 20;
};

std::vector<std::string> Lines(std::string_view text, float width)
{
    FixedFont font;
    std::vector<std::string> lines;
    size_t cursor = 0;
    while (cursor < text.size())
        lines.push_back(ui::BreakLine(text, cursor, width, font).text);
    return lines;
}

TEST(TextLayout, LinesBreakAtSpacesAfterHyphensAndAtLineEnds)
{
    struct Case {
        const char* what;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a digit hyphen joins, the space breaks", "2-3 4-5", 50, {"2-3", "4-5"}},
        {"a hyphen between letters breaks after itself", "ab-cdef", 50, {"ab-", "cdef"}},
        {"no break point cuts after the character that fills the width", "abcdefgh", 50, {"abcde", "fgh"}},
        {"three line ends give two empty lines", "\n\n\n", 100, {"", ""}},
        {"a line and two line ends give it and one empty line", "abc\n\n", 100, {"abc", ""}},
        {"spaces after a break are skipped", "ab   cd", 30, {"ab", "cd"}},
        {"spaces after a line end are skipped as after a break", "ab\n  cd\n    ef", 100, {"ab", "cd", "ef"}},
        {"a two-byte sequence is one character", "\xC3\xA9t\xC3\xA9", 100, {"\xE9t\xE9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.what;
}

TEST(TextLayout, AFixedBoxKeepsTheLinesThatFitAndAGrowingFieldTakesItsText)
{
    FixedFont font;
    ui::UiTextLayout layout;
    // A fixed multi-line box 45 high holds two lines of 20; the third is laid out but not stored.
    kiv::KivTextLayoutRequest fixed;
    fixed.xmin = 0;
    fixed.ymin = 0;
    fixed.xmax = 54;
    fixed.ymax = 45;
    fixed.multiline = true;
    fixed.autoSize = ui::kFixedBox;
    fixed.text = "one two six";
    ui::LayOutText(fixed, font, 0, layout);
    EXPECT_EQ(fixed.lineCount, 3);
    EXPECT_EQ(layout.lineCount, 2u);
    EXPECT_EQ(layout.lines[0], "one");
    EXPECT_EQ(layout.lines[1], "two");
    EXPECT_FLOAT_EQ(fixed.textHeight, 60);

    // Scrolled to the third line, the first two are dropped.
    kiv::KivTextLayoutRequest scrolled = fixed;
    scrolled.ymax = 200;
    scrolled.scroll = 3;
    scrolled.text = "a\nb\nc\nd";
    ui::LayOutText(scrolled, font, 0, layout);
    EXPECT_EQ(layout.lines[0], "c");
    EXPECT_EQ(layout.lines[1], "d");

    // A single-line field that may grow never wraps, and its box takes the text's width.
    kiv::KivTextLayoutRequest single;
    single.xmin = 100;
    single.xmax = 120;
    single.ymax = 30;
    single.text = "a long title";
    ui::LayOutText(single, font, 0, layout);
    EXPECT_EQ(single.lineCount, 1);
    EXPECT_EQ(layout.lines[0], "a long title");
    EXPECT_FLOAT_EQ(single.xmax, 100 + 120 + 4);
}

TEST(TextLayout, ABoxWithNoRoomEndsInsteadOfSpinning)
{
    FixedFont font;
    ui::UiTextLayout layout;
    kiv::KivTextLayoutRequest narrow;
    narrow.xmin = 10;
    narrow.xmax = 12;  // right - 4 lies left of left
    narrow.multiline = true;
    narrow.text = "words that never fit";
    ui::LayOutText(narrow, font, 0, layout);
    EXPECT_EQ(narrow.lineCount, 1);
    EXPECT_EQ(layout.lines[0], "");
}

TEST(TextLayout, Latin1AndUtf8ConvertBothWays)
{
    EXPECT_EQ(ui::Latin1ToUtf8("plain"), "") << "nothing to convert";
    EXPECT_EQ(ui::Latin1ToUtf8Copy("plain"), "plain");
    EXPECT_EQ(ui::Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(ui::Utf8ToLatin1("caf\xC3\xA9"), "caf\xE9");
    EXPECT_EQ(ui::Utf8ToLatin1("cut\xC3"), "cut") << "a sequence cut off at the end is dropped, not read past";
}

}  // namespace
