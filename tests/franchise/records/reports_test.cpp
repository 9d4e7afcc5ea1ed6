// The report writer's buffers, fields and markup, and the statistics export as the user's spreadsheet or browser
// reads it: quoted and escaped cells, a header row for an empty table, and the folder chosen before the name.
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/records/reports/stat_export.h"
#include "franchise/season/hooks.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <regex>

namespace franchise {
namespace {

// Tests the report writer and the statistics export built on it. Creating a sink makes it the
// current one, and the put, pad and markup calls write to whichever sink is current, without
// naming it. The export tests replace the shell hook with one that keeps the file in memory, so
// they see the exact bytes, name and folder. Sinks have to be initialised before use and shut down
// after, which both fixtures do.
std::string Text(int32_t sink)
{
    const std::span<const char> bytes = ReportSinkBytes(sink);
    return {bytes.begin(), bytes.end()};
}

class ReportWriter : public testing::Test {
protected:
    void SetUp() override { ReportSinksInit(4); }
    void TearDown() override { ReportSinksShutdown(); }
};

TEST_F(ReportWriter, LineFeedsBecomeCrLfAndFieldsTakeTheirWidthAndOne)
{
    // The text below is longer than the first buffer, so the sink has to grow while it is being
    // written.
    const int32_t sink = ReportSinkCreate(4, false);  // grows by 4 bytes at a time
    ReportPutText("ABCDEFGH\n");
    EXPECT_EQ(Text(sink), "ABCDEFGH\r\n");
    EXPECT_EQ(ReportSinkBytes(sink).size(), 10u);

    struct Case {
        std::string_view text;
        int32_t width;
        ReportAlign align;
        std::string expected;
    };
    // A padded field is one column wider than asked: 12 in a width of 4 becomes three spaces and
    // two digits. Text that is too long is neither cut nor padded.
    const Case cases[] = {
        {"PASSING", 28, ReportAlign::Left, "PASSING                      "},
        {"12", 4, ReportAlign::Right, "   12"},
        {"TOOLONGTEXT", 4, ReportAlign::Left, "TOOLONGTEXT"},
        {"AB", 4, ReportAlign::None, "AB"},
    };
    for (const Case& c : cases) {
        const int32_t field = ReportSinkCreate(16, false);
        ReportPadField(c.text, c.width, c.align);
        EXPECT_EQ(Text(field), c.expected) << c.text;
        // The pool holds four sinks, so each one made in the loop has to go before the next round.
        ReportSinkDestroy(field);
    }
    const int32_t centred = ReportSinkCreate(16, false);
    ReportCenter("QB", 86);
    // Centring adds no extra column: 86 less 2 characters leaves 42 on each side.
    std::string expected(42, ' ');
    expected.append("QB").append(42, ' ');
    EXPECT_EQ(Text(centred), expected);
    ReportSinkDestroy(centred);

    // A formatted text longer than any fixed buffer is written whole.
    const int32_t longer = ReportSinkCreate(64, false);
    const std::string big(5000, 'x');
    ReportPrintf("%s|%d", big.c_str(), 7);
    EXPECT_EQ(Text(longer), std::string(big).append("|7"));
    ReportSinkDestroy(longer);
    ReportSinkDestroy(sink);
}

TEST_F(ReportWriter, MarkupGoesOnlyIntoHtmlReports)
{
    const int32_t plain = ReportSinkCreate(64, false);
    EXPECT_GE(plain, 0x8000);  // the first of the run is 0x8000
    // In a plain report an open tag is neither written nor remembered, so the close below has
    // nothing to write either.
    ReportHtmlOpen(HtmlTag::Anchor, "href=\"x.html\"");
    ReportPutText("x");
    ReportHtmlClose();
    ReportHtmlPrintf("<b>");
    EXPECT_EQ(Text(plain), "x");

    const int32_t html = ReportSinkCreate(64, true);
    EXPECT_EQ(html, plain + 1);
    ReportHtmlOpen(HtmlTag::H3);
    EXPECT_EQ(Text(html), "<h3>");
    ReportHtmlVoidTag(HtmlTag::Rule);
    // Nothing is written or pushed for it, so the next close still belongs to the h3.
    ReportHtmlVoidTag(HtmlTag::Pre);  // not a tag that stands alone
    ReportHtmlClose();
    ReportHtmlOpen(HtmlTag::Comment, "ignored");
    ReportHtmlClose();
    // One close too many must write nothing.
    ReportHtmlClose();  // the stack is empty
    EXPECT_EQ(Text(html), "<h3><hr></h3><!---->");

    // The plain report is current again; its tags were never pushed, so nothing closes here.
    EXPECT_EQ(ReportSinkSelect(plain), html);
    ReportHtmlClose();
    EXPECT_EQ(Text(plain), "x");

    // Destroying the current sink leaves none selected. Text put after that is lost, and the next
    // select returns kNoReportSink.
    ReportSinkDestroy(plain);
    ReportPutText("dropped");
    EXPECT_EQ(ReportSinkSelect(html), kNoReportSink);
    ReportSinkDestroy(html);
    EXPECT_EQ(ReportSinkCreate(8, false), plain + 2);  // ids are never used again
}

TEST_F(ReportWriter, ThePoolHasRoomForFourAndAnEmptyReportIsNotSaved)
{
    std::vector<int32_t> sinks;
    for (int i = 0; i < 4; ++i)
        sinks.push_back(ReportSinkCreate(8, false));
    // The fifth sink is refused until one of the four is destroyed.
    EXPECT_EQ(ReportSinkCreate(8, false), kNoReportSink);
    EXPECT_EQ(ReportSinkSave(sinks[0], kStatReportCsv, "x"), kReportNotSaved);
    // An id that was never given out is answered like an empty report.
    EXPECT_EQ(ReportSinkSave(12345, kStatReportCsv, "x"), kReportNotSaved);
    ReportSinkDestroy(sinks[1]);
    EXPECT_NE(ReportSinkCreate(8, false), kNoReportSink);
}

TEST(ReportNames, EscapesAndSafeNames)
{
    EXPECT_EQ(HtmlEscape("<b>\"R&D\"</b>"), "&lt;b&gt;&quot;R&amp;D&quot;&lt;/b&gt;");
    // A line break inside a cell becomes a space, so that a row stays on one line.
    EXPECT_EQ(CsvCell("say \"hi\"\nnow"), "\"say \"\"hi\"\" now\"");
    struct Case {
        std::string_view name;
        std::string_view safe;
    };
    // Separators and wildcards become underscores, and dots are removed only at the front. In the
    // second case the first two dots go, each backslash turns into an underscore and the dots
    // between them stay. A name with nothing left becomes a single underscore.
    constexpr Case kCases[] = {
        {"Sentries", "Sentries"}, {"..\\..\\boot", "_.._boot"}, {"a/b:c*d?", "a_b_c_d_"}, {"", "_"}, {"...", "_"},
        {"St. Ives", "St. Ives"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ReportSafeFileName(c.name), c.safe) << c.name;
}

/// Takes the file instead of the file manager.
struct SavedReport final : ShellHooks {
    int32_t SaveReportFile(uint32_t fileType, std::string_view folder, std::string_view fileName,
                           std::span<const char> bytes) override
    {
        ++saves;
        type = fileType;
        directory = folder;
        name = fileName;
        // Copies the bytes, since the span is only lent for the call.
        text.assign(bytes.begin(), bytes.end());
        return result;
    }
    int32_t saves = 0;
    // What the hook answers; a test sets it to play a failed save.
    int32_t result = 0;
    uint32_t type = 0;
    std::string directory;
    std::string name;
    std::string text;
};

class StatExport : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ReportSinksInit(4);
        // The hook is shared by the whole program, so the old one is kept and put back in
        // TearDown, before the fixture and its saved member are gone.
        previous_ = BoundHooks().shell;
        BoundHooks().shell = &saved;
        ASSERT_EQ(SettingsWriteText(kGameOptions, "OSRD"_cc, "Exports"), DbResult::Ok);
    }
    void TearDown() override
    {
        BoundHooks().shell = previous_;
        ReportSinksShutdown();
        test::FranchiseTest::TearDown();
    }
    // A provider with three columns. The cells hold quotes, a comma, a line break and markup
    // characters, one for each rule of the two formats. There are only two rows of them, so don't
    // ask for more than 2.
    static StatTableProvider Table(int32_t rows)
    {
        return {rows, 3,
                [](int32_t column) {
                    return std::vector<std::string>{"NAME", "TEAM", "YDS"}[column];
                },
                [](int32_t row, int32_t column) {
                    const std::vector<std::vector<std::string>> cells{{"Dee \"Flash\" Orr", "Halbrook", "1,204"},
                                                                      {"Line\nBreak", "<Ford & Sons>", "88"}};
                    return cells[row][column];
                }};
    }

    SavedReport saved;

private:
    ShellHooks* previous_ = nullptr;
};

TEST_F(StatExport, ACommaSeparatedFileQuotesEachCellAndDoublesItsQuotes)
{
    // OSRM chooses the format, 0 for comma-separated and 1 for HTML; OSRF chooses between a
    // numbered and a fixed file name.
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OSRM"_cc, 0), DbResult::Ok);
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OSRF"_cc, 0), DbResult::Ok);
    ASSERT_EQ(StatTableExport(Table(2)), 0);
    EXPECT_EQ(saved.type, kStatReportCsv);
    // An empty line comes before the header and after the last row. Markup characters stay as they
    // are in this format.
    EXPECT_EQ(saved.text, "\r\n"
                          "\"NAME\",\"TEAM\",\"YDS\"\r\n"
                          "\"Dee \"\"Flash\"\" Orr\",\"Halbrook\",\"1,204\"\r\n"
                          "\"Line Break\",\"<Ford & Sons>\",\"88\"\r\n"
                          "\r\n");
    // No fixed name: the file manager numbers it, in the folder that is given with it.
    EXPECT_EQ(saved.directory, "Exports");
    EXPECT_EQ(saved.name, "");

    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OSRF"_cc, 1), DbResult::Ok);
    ASSERT_EQ(StatTableExport(Table(0)), 0);
    EXPECT_EQ(saved.name, "statreport");
    // Without rows the header is still written, between the same two empty lines.
    EXPECT_EQ(saved.text, "\r\n\"NAME\",\"TEAM\",\"YDS\"\r\n\r\n");

    saved.result = 3;  // a disk error reaches the caller
    EXPECT_EQ(StatTableExport(Table(1)), 3);
}

TEST_F(StatExport, AnHtmlTableIsEscapedAndItsTagsBalance)
{
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OSRM"_cc, 1), DbResult::Ok);
    ASSERT_EQ(StatTableExport(Table(2)), 0);
    EXPECT_EQ(saved.type, kStatReportHtml);
    const std::string& html = saved.text;
    EXPECT_NE(html.find("<title>VELMORANT  Stat Report</title>"), std::string::npos);
    EXPECT_NE(html.find("<table border=1>"), std::string::npos);
    EXPECT_NE(html.find("<td>&lt;Ford &amp; Sons&gt;</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Dee &quot;Flash&quot; Orr</td>"), std::string::npos);
    EXPECT_EQ(html.find("<Ford"), std::string::npos);
    // Every tag that opens closes, in order.
    std::vector<std::string> open;
    // The first group holds the slash of a closing tag and the second its name. A tag that stands
    // alone would count as open here, so the check holds only while the export writes none.
    const std::regex tag("<(/?)([a-z0-9]+)[^>]*>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        if ((*it)[1].length() == 0) {
            open.push_back(name);
        } else {
            ASSERT_FALSE(open.empty()) << name;
            // The tag being closed must be the one opened last, which catches wrong nesting as
            // well as missing tags.
            EXPECT_EQ(open.back(), name);
            open.pop_back();
        }
    }
    EXPECT_TRUE(open.empty());
    // Equal counts mean that no line feed went out without its carriage return.
    EXPECT_EQ(std::ranges::count(html, '\n'), std::ranges::count(html, '\r'));
    EXPECT_EQ(saved.saves, 1);
}

}  // namespace
}  // namespace franchise
