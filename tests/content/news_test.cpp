// The news compiler refuses a story or letter whose fields its references can't fill, and stores each definition
// as its 40-byte row.
#include "content/news/news.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace content::news {
namespace {

namespace fs = std::filesystem;

// Each test writes one TOML file into a scratch directory and passes that directory to ReadNews,
// then checks the Error thrown or the News returned. Only stories.toml or mail.toml is present at
// a time, so the reader has to manage with either alone. DefinitionRows turns the News into bytes
// that the row test checks by offset.
class NewsCompile : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("strandel-news-test-" + std::to_string(::getpid()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(std::string_view name, std::string_view text) const { std::ofstream(root_ / name) << text; }

    /// One story of type 10 whose headline is the given text.
    void WriteStory(std::string_view headline) const
    {
        // The parameters cover an exact value, a low and high pair, an open range and a second
        // exact value. The body's line break and indent are there to be folded into one space.
        Write("stories.toml", "[references]\ntype_10 = [\"player\", \"number\", \"team\"]\n"
                              "[[story]]\nid = 7\ntype = 10\nlist = 1\nparameters = [3, [0, 3], \"any\", 1000]\n"
                              "priority = { mid_season = 9, draft = 4 }\n"
                              "headlines = [\"" +
                                  std::string(headline) +
                                  "\"]\ncaptions = [\"c\"]\n"
                                  "bodies = [\"\"\"first line\n    second line\"\"\"]\n");
    }

    fs::path root_;
};

TEST_F(NewsCompile, AFieldMustNameAValueOfItsKind)
{
    struct Case {
        std::string_view headline;
        bool accepted;
    };
    // The digit counts from 1 into type_10's references: 1 is the player, 2 the number, 3 the
    // team, so -4 points past the end. Letter selectors name no reference.
    constexpr Case kCases[] = {
        {"%plyr_last_name-1% hits %number-2% against %team_city-3%", true},
        {"%team_city-t% and %skivor_name-c% in %number-y%", true},
        {"%plyr_last_name-2% hits", false},  // the second reference is a number
        {"%team_city-1% wins", false},       // the first is a player
        {"%plyr_shoe_size-1%", false},       // no such field
        {"%plyr_last_name%", false},         // no value
        {"%plyr_last_name-4%", false},       // three references
        {"%plyr_last_name-1", false},        // not closed
        {"a <b> c", false},                  // marks of a template's parts
    };
    for (const Case& c : kCases) {
        WriteStory(c.headline);
        if (c.accepted)
            EXPECT_NO_THROW((void)ReadNews(root_)) << c.headline;
        else
            EXPECT_THROW((void)ReadNews(root_), Error) << c.headline;
    }
}

TEST_F(NewsCompile, ARowHoldsIdTypeListRangesAndPriorities)
{
    WriteStory("h");
    const News news = ReadNews(root_);
    ASSERT_EQ(news.stories.size(), 1u);
    EXPECT_EQ(news.stories[0].bodies, std::vector<std::string>{"first line second line"});
    const std::vector<std::byte> row = DefinitionRows(news);
    ASSERT_EQ(row.size(), 40u);
    // Joins two bytes, low byte first, without a sign, so a stored -1 reads as 0xFFFF.
    const auto u16 = [&](size_t at) {
        return std::to_integer<int>(row[at]) | (std::to_integer<int>(row[at + 1]) << 8);
    };
    // Parameter i has its low at byte 6 + 2i and its high at 14 + 2i: [0, 3] is i = 1, giving 0 at
    // byte 8 and 3 at byte 16.
    EXPECT_EQ(u16(0), 7);
    EXPECT_EQ(u16(2), 10);
    EXPECT_EQ(u16(4), 1);
    // Lows 3, 0, -32768, 1000; highs -1 (exactly the low), 3, 32767, -1.
    EXPECT_EQ(u16(6), 3);
    EXPECT_EQ(u16(8), 0);
    EXPECT_EQ(u16(10), 0x8000);
    EXPECT_EQ(u16(12), 1000);
    EXPECT_EQ(u16(14), 0xFFFF);
    EXPECT_EQ(u16(16), 3);
    EXPECT_EQ(u16(18), 0x7FFF);
    EXPECT_EQ(u16(20), 0xFFFF);
    for (size_t period = 0; period < kPeriods; ++period) {
        // Priorities take one byte each from byte 22, so mid_season is at 25 and draft at 36;
        // periods the story leaves out must be 0.
        const int expected = period == 3 ? 9 : period == 14 ? 4 : 0;  // mid season, draft
        EXPECT_EQ(std::to_integer<int>(row[22 + period]), expected) << period;
    }
}

TEST_F(NewsCompile, AMailMayNotNameTheUsersTeamBySelector)
{
    // The two letters differ only in the body, so the refusal can come only from the -t field.
    Write("mail.toml", "[[mail]]\nkind = 7\nparameters = [\"player\"]\n[[mail.variant]]\nfrom = \"x\"\n"
                       "subject = \"%plyr_last_name-1%\"\nbody = \"%team_city-t%\"\n");
    EXPECT_THROW((void)ReadNews(root_), Error);
    Write("mail.toml", "[[mail]]\nkind = 7\nparameters = [\"player\"]\n[[mail.variant]]\nfrom = \"x\"\n"
                       "subject = \"%plyr_last_name-1%\"\nbody = \"b\"\n");
    const News news = ReadNews(root_);
    ASSERT_EQ(news.mail.size(), 1u);
    EXPECT_EQ(news.mail[0].templates[0], "<FROM>x</FROM><SUBJECT>%plyr_last_name-1%</SUBJECT>b");
}

}  // namespace
}  // namespace content::news
