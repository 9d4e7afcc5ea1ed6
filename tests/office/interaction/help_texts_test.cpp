// The office bar's context help on the starter franchise: every context gives written texts from its ids, other
// contexts leave the caller's text alone, and the draft's panel names the picking team and shows a prospect's
// position, name, college and the four ranges that his position calls for.
#include "office/interaction/help_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/players/positions.h"
#include "office/rooms/environment.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

namespace office {
namespace {

using franchise::DbResult;
using franchise::LookupUiText;
using namespace tdb::literals;
using namespace core::literals;

// Checks the lines the office shows about its objects, from the caption of the one in focus to the
// draft panel. The caption test needs only a room with two hotspots, while the HelpTexts tests run
// on a franchise database with the front-end texts and position schemes loaded. Expected strings
// are mostly fetched through LookupUiText, so the tests pin which id a context uses and not its
// wording. The draft test first edits player and staff rows, then compares the panel with text it
// builds from the same row queries.
TEST(FocusedCaption, TheObjectInFocusIsNamedByItsHelpContextAndNothingWhileTheRoomIsLeft)
{
    constexpr int32_t kComputerContext = 1;
    constexpr int32_t kInTrayContext = 4;
    std::array<Hotspot, 2> spots{};
    spots[0].helpContext = kComputerContext;
    spots[1].helpContext = kInTrayContext;
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    room.SetHotspots(spots, 1);
    EXPECT_EQ(OfficeFocusedCaption(), "") << "a room that is not entered has nothing in focus";
    room.Enter();
    room.SetCameraStops(std::vector<CameraRecord>(1, CameraRecord{{0, -5, 1}, {0, 0, 1}, 60, 0}));
    ASSERT_TRUE(room.GoToCameraStop(0, true));  // the stop from which both objects are used
    // The hotspots are installed again after entering and moving the camera, so index 1 has the
    // focus whatever those two calls did to it.
    room.SetHotspots(spots, 1);
    EXPECT_EQ(OfficeFocusedCaption(), LookupUiText("HD07"));
    room.SetHotspots(spots, 0);
    EXPECT_EQ(OfficeFocusedCaption(), LookupUiText("HD01"));
    EXPECT_TRUE(room.Leave());
    // The room is reached through GetCurrentOfficeEnv and outlasts this test, so it is left and
    // emptied of the two local hotspots before the last check.
    room.SetHotspots({}, -1);
    EXPECT_EQ(OfficeFocusedCaption(), "");
}

class HelpTexts : public test::FranchiseTest {
protected:
    // The base fixture comes first, as the two loads work on the franchise it sets up. Each load
    // is asserted, because without texts or position schemes the later comparisons would fail for
    // unrelated reasons.
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), DbResult::Ok);
        ASSERT_EQ(franchise::PosSchemesLoad(), DbResult::Ok);
    }
    // Undoes SetUp with the base fixture last. The user skivor is reset too, because the draft
    // test changes which one is the user's and the next test must not inherit that answer.
    void TearDown() override
    {
        franchise::PosSchemesReset();
        franchise::FranUserSkivorReset();
        (void)franchise::UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
};

/// A text that was never written shows as its own id of four letters and digits.
bool IsBareId(const std::string& text)
{
    // "HD09" counts as a bare id, but so would a real four-letter word such as "Desk"; "HD 9" does
    // not, because of its space. The unsigned char parameter matters, since isalnum is undefined
    // for negative values.
    return text.size() == 4 && std::ranges::all_of(text, [](unsigned char c) { return std::isalnum(c) != 0; });
}

TEST_F(HelpTexts, EveryContextGivesWrittenTexts)
{
    for (int32_t context = 0; context < kHelpContexts; ++context) {
        // The draft context is left out here because its panel is built from a player and a team
        // by OfficeDraftHelp, which has its own test below.
        if (context == kDraftHelpContext)
            continue;
        std::string title;
        std::string text;
        std::string hint;
        ASSERT_TRUE(OfficeHelpTitle(context, title));
        ASSERT_TRUE(OfficeHelpText(context, text));
        ASSERT_TRUE(OfficeHintText(context, hint));
        for (const std::string* shown : {&title, &text, &hint}) {
            EXPECT_FALSE(shown->empty()) << "context " << context;
            EXPECT_FALSE(IsBareId(*shown)) << "context " << context << " shows " << *shown;
        }
        // The limits count bytes and include the bound itself: a title of 32 passes and one of 33
        // fails.
        EXPECT_LE(title.size(), 32u);
        EXPECT_LE(text.size(), 128u);
        EXPECT_GT(text.size(), title.size()) << "context " << context << ": the text explains the title";
    }
}

TEST_F(HelpTexts, ContextsReadTheirOwnIds)
{
    // The ids follow no rule that could be computed from the context: 1 reads HD01, HD02 and HD82,
    // while 6 reads CR78, 34HP and HD87. A sample is therefore written out. Since both sides of
    // each comparison are looked-up texts, two ids that share one wording would not be told apart.
    const struct {
        int32_t context;
        const char* title;
        const char* text;
        const char* hint;
    } cases[] = {
        {0, "HD09", "HD10", "HD85"},  {1, "HD01", "HD02", "HD82"},  {6, "CR78", "34HP", "HD87"},
        {7, "HDCT", "HDCM", "HDCH"},  {9, "16HD", "HD16", "HD90"},  {11, "HD19", "HD20", "02HD"},
        {19, "HD35", "HD36", "01HD"}, {21, "HP88", "20HD", "HD89"},
    };
    for (const auto& c : cases) {
        std::string title;
        std::string text;
        std::string hint;
        ASSERT_TRUE(OfficeHelpTitle(c.context, title));
        ASSERT_TRUE(OfficeHelpText(c.context, text));
        ASSERT_TRUE(OfficeHintText(c.context, hint));
        EXPECT_EQ(title, LookupUiText(c.title)) << c.context;
        EXPECT_EQ(text, LookupUiText(c.text)) << c.context;
        EXPECT_EQ(hint, LookupUiText(c.hint)) << c.context;
    }
}

TEST_F(HelpTexts, ContextsOutsideTheTablesLeaveTheTextAlone)
{
    // The valid contexts run from 0 to kHelpContexts - 1, so -1 and kHelpContexts are the nearest
    // misses on either side.
    for (const int32_t context : {-1, kHelpContexts, kNoHelpContext}) {
        // One string goes through all three calls, so a write by any of them shows in the last
        // comparison.
        std::string kept = "kept";
        EXPECT_FALSE(OfficeHelpTitle(context, kept));
        EXPECT_FALSE(OfficeHelpText(context, kept));
        EXPECT_FALSE(OfficeHintText(context, kept));
        EXPECT_EQ(kept, "kept") << context;
    }
}

TEST_F(HelpTexts, TheDraftPanelShowsTheProspectAsThePickingTeamSeesHim)
{
    franchise::PlayerId player = franchise::kNoPlayer;
    // Any free agent at position 0, which the panel prints as QB, will do; his team, name and
    // college are overwritten below.
    ASSERT_EQ(
        tdb::DbExec("select PGID into ? from PLAY where PPOS = 0 and TGID = ?"_q, &player, franchise::kFreeAgentTeam),
        DbResult::Ok);
    int32_t college = 0;
    std::string collegeName;
    {
        // The college table is held only for this block, so the id and name are read into
        // variables that outlive it.
        const franchise::OnDemandTable colleges("COLL"_cc);
        ASSERT_EQ(tdb::DbExec("select COID into ?, CONA into ? from COLL"_q, &college, &collegeName), DbResult::Ok);
    }
    const std::string first = "Arlo";
    const std::string last = "Vance";
    // The known name makes the expected "A.VANCE" predictable, and the move to the draft pool is
    // what lets the PlayRow for that team find him below.
    ASSERT_EQ(tdb::DbExec("update PLAY set TGID = ?, PFNA = ?, PLNA = ?, PCOL = ? where PGID = ?"_q,
                          franchise::kDraftPoolTeam, first, last, college, player),
              DbResult::Ok);
    franchise::TeamId picking = 0;
    franchise::TeamId other = 0;
    std::string abbrev;
    franchise::SkivorId head = -1;
    ASSERT_EQ(tdb::DbExec("select CCID into ?, TGID into ? from SKVR where COPS = 0 and TGID <= ?"_q, &head, &picking,
                          franchise::kLastLeagueTeam),
              DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select TGID into ?, TSNA into ? from TEAM where TGID != ? and TGID <= ?"_q, &other, &abbrev,
                          picking, franchise::kLastLeagueTeam),
              DbResult::Ok);
    // The mark is cleared on every row before one is set, so exactly one skivor is the user's and
    // FranUserTeamId has a single answer, his team.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, head), DbResult::Ok);
    franchise::FranUserSkivorReset();
    ASSERT_EQ(franchise::FranUserTeamId(), picking);

    const DraftHelp mine = OfficeDraftHelp(player, picking);
    EXPECT_EQ(mine.title, LookupUiText("PL04")) << "the user's own pick";
    const DraftHelp theirs = OfficeDraftHelp(player, other);
    std::string upperAbbrev = abbrev;
    std::ranges::transform(upperAbbrev, upperAbbrev.begin(), [](unsigned char c) { return std::toupper(c); });
    // Either casing of the abbreviation is accepted: "Abc" may give "Abc SELECTS:" or "ABC
    // SELECTS:".
    EXPECT_TRUE(theirs.title == abbrev + " SELECTS:" || theirs.title == upperAbbrev + " SELECTS:") << theirs.title;

    // A quarterback is judged on throw power, medium accuracy and awareness, each as the other team's scouts see it.
    const franchise::PlayRow pool(franchise::kDraftPoolTeam);
    // Both ends are asked for the other team, the one passed to OfficeDraftHelp; a low of 62 and a
    // high of 71 would print as "62-71".
    const auto range = [&](franchise::Attribute attribute) {
        return std::to_string(pool.LowAttribute(attribute, player, other)) + "-" +
               std::to_string(pool.HighAttribute(attribute, player, other));
    };
    std::string school = collegeName;
    std::ranges::transform(school, school.begin(), [](unsigned char c) { return std::toupper(c); });
    // Six lines, each ended by a newline: position and name with two spaces between them, college
    // in capitals, then the four ranges.
    const std::string expected =
        "QB  A.VANCE\nCOLLEGE: " + school + "\nOVR: " + std::to_string(pool.LowOverall(player, other)) + "-" +
        std::to_string(pool.HighOverall(player, other)) + "\nTHP: " + range(franchise::Attribute::ThrowPower) +
        "\nMAC: " + range(franchise::Attribute::MidAccuracy) + "\nAWR: " + range(franchise::Attribute::Awareness) +
        "\n";
    // The expected text comes from the same queries as the panel, so unknown ratings on both sides
    // would match and prove nothing; this check rules that out.
    EXPECT_NE(pool.LowOverall(player, other), franchise::kUnknownRating) << "the scouts know something of him";
    EXPECT_EQ(theirs.text, expected);
    EXPECT_EQ(std::ranges::count(theirs.text, '\n'), 6);
}

}  // namespace
}  // namespace office
