/*
 * Runs the markup scanner over short literal strings and checks the values, pointers and decoded
 * text it gives back. The find and step functions return pointers into the same text, so the
 * result of one call is handed to the next: a path gives an element, and the attribute readers or
 * the stepping calls go on from there. The last test feeds in text that stops halfway through a
 * construct.
 */
#include "core/markup/tag_scanner.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace core {
namespace {

std::string AttrText(const char* element, std::string_view name, size_t room = 64, const char* fallback = nullptr)
{
    std::string text(room, '\0');
    const int32_t written = MarkupAttrText(element, name, text, fallback);
    if (written < 0)
        return "<none>";
    // The count leaves out the terminator, so it is also the terminator's index.
    EXPECT_EQ(text[static_cast<size_t>(written)], '\0');
    text.resize(static_cast<size_t>(written));
    return text;
}

TEST(TagScanner, AttributesReadQuotedOrNot)
{
    const char* quoted = "<point x=\"1\" y='2'/>";
    const char* bare = "<point x=1 y=2>";
    EXPECT_EQ(MarkupAttrInt(quoted, "y", -1), 2);
    EXPECT_EQ(MarkupAttrInt(bare, "y", -1), 2);
    EXPECT_EQ(AttrText(quoted, "x"), "1");
    EXPECT_EQ(AttrText(bare, "x"), "1 y=2") << "an unquoted text runs to the end of the start tag";
    EXPECT_EQ(MarkupAttrInt(quoted, "z", 77), 77);
    EXPECT_EQ(AttrText(quoted, "z"), "<none>");
    EXPECT_EQ(AttrText(quoted, "z", 64, "fallback"), "fallback");
    // Four bytes hold three characters and the terminator, so the fallback is cut as well.
    EXPECT_EQ(AttrText(quoted, "z", 4, "fallback"), "fal");
    // Offset 10 is the digit 2: the pointer is to the value, not to the name at offset 8.
    EXPECT_EQ(MarkupFindAttr("<a xy=1 x=2>", "x") - "<a xy=1 x=2>", 10) << "a longer name is not a match";
}

TEST(TagScanner, NumbersAndTruthValues)
{
    struct Case {
        const char* element;
        int32_t value;
    };
    const Case cases[] = {
        {"<o v=\"true\"/>", 1}, {"<o v='FALSE'/>", 0}, {"<o v=\"-12\"/>", -12},
        {"<o v=+7 />", 7},      {"<o v = 42>", 42},    {"<o v=\"TrUe\">", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkupAttrInt(c.element, "v", 999), c.value) << c.element;
}

TEST(TagScanner, EntitiesAreDecoded)
{
    EXPECT_EQ(AttrText("<t s=\"&#x41;B\">", "s"), "AB");
    EXPECT_EQ(AttrText("<t s=\"&#65;\">", "s"), "A");
    // An unknown entity loses only its ampersand, which turns into a tilde; the rest stays as
    // plain text.
    EXPECT_EQ(AttrText("<t s=\"&foo;\">", "s"), "~foo;");
    EXPECT_EQ(AttrText("<t s='&lt;&gt;&amp;&quot;&apos;'>", "s"), "<>&\"'");
    EXPECT_EQ(AttrText("<t s=\"&#x141;\">", "s"), "A") << "only the low 8 bits are kept";
}

TEST(TagScanner, PathsFindElementsAndTheirContent)
{
    const char* text = "<?xml version=\"1.0\"?>\n<!-- <league name=\"decoy\"/> -->\n"
                       "<league name=\"first\">\n"
                       "  <team id=\"1\"><coach name=\"A\"/></team>\n"
                       "  <team id=\"2\"><coach name=\"B\"/><player name=\"P\"/></team>\n"
                       "</league>\n<other/>";
    const char* league = MarkupFindPath(text, "league");
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(AttrText(league, "name"), "first") << "the instruction and the comment are passed over";

    const char* coach = MarkupFindPath(text, "league.team.coach");
    ASSERT_NE(coach, nullptr);
    EXPECT_EQ(AttrText(coach, "name"), "A");
    const char* content = MarkupFindPath(text, "league.team.");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(std::string(content, 6), "<coach") << "a final full stop gives the content";

    // The first team has no player, so the search must go on to the second instead of stopping at
    // the first match for "team".
    const char* player = MarkupFindPath(text, "team.player");
    ASSERT_NE(player, nullptr) << "the first name matches at any depth";
    EXPECT_EQ(AttrText(player, "name"), "P");
    EXPECT_EQ(MarkupFindPath(text, "league.coach"), nullptr) << "later names match children only";
    EXPECT_EQ(MarkupFindPath(text, "other"), nullptr) << "nothing past the first element";
}

TEST(TagScanner, StepsThroughElementsOfOneName)
{
    // Between the items lie another element, a nested child and loose text, and stepping has to
    // pass over all three.
    const char* text = "<list><item n=1/><skip/><item n=2><deep/></item>text<item n=3></item></list>";
    const char* item = MarkupFindPath(text, "list.item");
    std::vector<int32_t> seen;
    for (; item; item = MarkupNextSame(item))
        seen.push_back(MarkupAttrInt(item, "n", 0));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));

    const char* second = MarkupFindPath(text, "skip");
    // Skipping goes past the whole element, while the next tag after the list is its first child.
    EXPECT_EQ(std::string(MarkupSkipElement(second), 7), "<item n");
    EXPECT_EQ(std::string(MarkupNextTag(MarkupFindPath(text, "list")), 5), "<item");
}

TEST(TagScanner, NeverReadsPastTheEnd)
{
    // The results are dropped, because what counts is that each call comes to an end within the
    // string.
    const char* broken[] = {"<", "<a", "<a x=\"1", "<a x=", "<!--", "<?x", "<a><b", "<a>&", "<a x='&#"};
    for (const char* text : broken) {
        (void)MarkupFindPath(text, "a.b");
        (void)MarkupNextSame(text);
        (void)MarkupSkipElement(text);
        (void)MarkupNextTag(text);
        (void)MarkupAttrInt(text, "x", 0);
        (void)AttrText(text, "x");
    }
}

}  // namespace
}  // namespace core
