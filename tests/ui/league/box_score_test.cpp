// The box score pages over the week's archived box scores of the starter franchise: the leader rows of each group
// with their team order and filters, the team comparison's worked lines, and both grid pages as the movies ask them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/league/box_score.h"
#include "ui/script/game_ui.h"

namespace {

using namespace tdb::literals;

// The game the pages are pointed at. Rows are matched on both numbers, so an inserted row needs
// the pair to show up.
constexpr int32_t kWeek = 6;
constexpr int32_t kGame = 3;

// Starts each test on the starter franchise with the script side running and the four box score
// tables empty. The helpers insert single stat lines or call the grid pages by name, as a movie
// would.
class BoxScoreTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        // The row counts in the tests are exact, so lines already archived in the starter
        // franchise would upset them.
        ASSERT_EQ(tdb::DbExec("delete from BOFF"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("delete from BDEF"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("delete from BKIC"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("delete from BTES"_q), tdb::DbResult::Ok);
    }
    void TearDown() override
    {
        ui::BoxScoreCloseLeaders();
        ui::BoxScoreFreeTeamStats();
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
    /// The first players on the team's roster.
    static std::vector<int32_t> Players(int32_t team, size_t count)
    {
        std::vector<int32_t> players;
        int32_t player = 0;
        // The query sets no order, so tests should not expect the ids to rise; they look up each
        // player's name from the id instead.
        tdb::DbScan rows("select PGID into ? from PLAY where TGID = ?"_q, &player, team);
        // The size is tested first, so the scan is not stepped again once enough players are
        // found.
        while (players.size() < count && rows.Next())
            players.push_back(player);
        EXPECT_EQ(players.size(), count);
        return players;
    }
    static std::string FullName(int32_t player)
    {
        std::string first;
        std::string last;
        EXPECT_EQ(tdb::DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, player),
                  tdb::DbResult::Ok);
        return first + " " + last;
    }
    // Takes attempts before completions, while the page prints completions first: 25 and 15 come
    // out as "15/25". A failed ASSERT here leaves only this helper, and the test goes on.
    static void Passer(int32_t team, int32_t player, int32_t attempts, int32_t completions, int32_t yards)
    {
        ASSERT_EQ(tdb::DbExec("insert into BOFF set SEWN = ?, SGNM = ?, TGID = ?, PGID = ?, gaat = ?, gacm = ?, "
                              "gaya = ?, gatd = 1, gain = 2"_q,
                              kWeek, kGame, team, player, attempts, completions, yards),
                  tdb::DbResult::Ok);
    }
    // The other two counts are written as 0, so a line with no tackles and no forced fumbles is
    // zero throughout.
    static void Defender(int32_t team, int32_t player, int32_t tackles, int32_t forcedFumbles)
    {
        ASSERT_EQ(tdb::DbExec("insert into BDEF set SEWN = ?, SGNM = ?, TGID = ?, PGID = ?, gdta = ?, glsk = 0, "
                              "glff = ?, gsin = 0"_q,
                              kWeek, kGame, team, player, tackles, forcedFumbles),
                  tdb::DbResult::Ok);
    }
    // The sheet's name goes first and the numbers, such as a row and a column, follow in order.
    // Every answer comes back as text, counts and booleans included, so "6" and "false" are
    // compared as strings.
    static std::string Call(const char* native, const char* sheet, std::vector<int32_t> numbers = {})
    {
        std::vector<kiv::KivValue*> arguments{kiv::KivNewString(sheet)};
        for (const int32_t n : numbers)
            arguments.push_back(kiv::KivNewInteger(n));
        // Filled with zeros, so a function that writes no answer reads as an empty string.
        std::array<char, 1024> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "SkvUISkivorSpreadsheetController_GS", arguments));
        return answer.data();
    }
    // The path is the name that later calls pass as their sheet, and the kind chooses between the
    // players' page and the teams' page.
    static void Spawn(const char* path, const char* kind)
    {
        std::array<char, 256> answer{};
        const std::vector<kiv::KivValue*> arguments{kiv::KivNewString(path), kiv::KivNewString("SkvUI"),
                                                    kiv::KivNewString("SkivorSpreadsheetController"),
                                                    kiv::KivNewString(kind)};
        EXPECT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", arguments));
    }
    static std::string Upper(std::string text)
    {
        // The cast to unsigned char matters for bytes above 127, as toupper is undefined for
        // negative values other than EOF.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

TEST_F(BoxScoreTest, TheFirstTeamsLeadersComeFirstWhicheverIdIsHigher)
{
    const std::vector<int32_t> low = Players(5, 2);
    const std::vector<int32_t> high = Players(12, 1);
    Passer(5, low[0], 20, 12, 150);
    Passer(5, low[1], 30, 21, 260);
    Passer(12, high[0], 25, 15, 180);
    // The same passer in the next game: if the game number were not matched, the count below would
    // be 4 instead of 3.
    ASSERT_EQ(tdb::DbExec("insert into BOFF set SEWN = ?, SGNM = ?, TGID = 5, PGID = ?, gaat = 9, gaya = 90"_q, kWeek,
                          kGame + 1, low[0]),
              tdb::DbResult::Ok);  // another game of the week

    // The teams are given in display order with their scores in the same order. Team 12 is named
    // first here, so its passer with 180 yards stands above team 5's with 260.
    ui::BoxScoreSetGame(kWeek, kGame, 12, 5, 21, 14);
    ui::BoxScoreBuildLeaders(0);
    ASSERT_EQ(ui::BoxScoreLeaderRowCount(), 3);
    EXPECT_EQ(ui::BoxScoreLeaderText(0, 1), FullName(high[0]));
    EXPECT_EQ(ui::BoxScoreLeaderText(0, 2), "15/25");
    EXPECT_EQ(ui::BoxScoreLeaderText(1, 1), FullName(low[1])) << "the most yards first within a team";
    EXPECT_EQ(ui::BoxScoreLeaderText(1, 3), "260");
    EXPECT_EQ(ui::BoxScoreLeaderText(2, 1), FullName(low[0]));
    EXPECT_EQ(ui::BoxScoreLeaderText(2, 6), "") << "past the last column";
    EXPECT_EQ(ui::BoxScoreLeaderText(3, 0), "") << "past the last row";

    ui::BoxScoreSetGame(kWeek, kGame, 5, 12, 14, 21);
    ui::BoxScoreBuildLeaders(0);
    ASSERT_EQ(ui::BoxScoreLeaderRowCount(), 3);
    EXPECT_EQ(ui::BoxScoreLeaderText(0, 1), FullName(low[1]));
    EXPECT_EQ(ui::BoxScoreLeaderText(2, 1), FullName(high[0]));

    // Group 7 is the last one, so 8 is the first number out of range; the passing group and its
    // three rows stay as they were.
    ui::BoxScoreBuildLeaders(8);
    EXPECT_EQ(ui::BoxScoreCurrentGroup(), 0) << "a group out of range builds nothing";
    EXPECT_EQ(ui::BoxScoreLeaderRowCount(), 3);
    ui::BoxScoreCloseLeaders();
    EXPECT_EQ(ui::BoxScoreCurrentGroup(), ui::kBoxScoreNoGroup);
    EXPECT_EQ(ui::BoxScoreLeaderRowCount(), 0);
}

TEST_F(BoxScoreTest, DefenceKeepsAForcedFumbleAloneAndKickingCountsItsPoints)
{
    const std::vector<int32_t> players = Players(5, 3);
    Defender(5, players[0], 0, 1);
    Defender(5, players[1], 0, 0);
    // Two field goals made of three and three extra points made of four: 2 * 3 + 3 * 1 gives the 9
    // points expected below, and the misses add nothing.
    ASSERT_EQ(tdb::DbExec("insert into BKIC set SEWN = ?, SGNM = ?, TGID = 5, PGID = ?, gkfa = 3, gkfm = 2, "
                          "gkfL = 44, gkea = 4, gkem = 3"_q,
                          kWeek, kGame, players[2]),
              tdb::DbResult::Ok);
    ui::BoxScoreSetGame(kWeek, kGame, 5, 12, 0, 0);
    ui::BoxScoreBuildLeaders(7);
    ASSERT_EQ(ui::BoxScoreLeaderRowCount(), 1) << "a line of zeros is no leader";
    EXPECT_EQ(ui::BoxScoreLeaderText(0, 1), FullName(players[0]));
    EXPECT_EQ(ui::BoxScoreLeaderText(0, 5), "1");
    EXPECT_EQ(ui::BoxScoreLeaderColumnTitle(5), franchise::LookupUiText("BS45"));
    ui::BoxScoreBuildLeaders(3);
    ASSERT_EQ(ui::BoxScoreLeaderRowCount(), 1);
    EXPECT_EQ(ui::BoxScoreLeaderText(0, 2), "2");
    EXPECT_EQ(ui::BoxScoreLeaderText(0, 3), "44");
    EXPECT_EQ(ui::BoxScoreLeaderText(0, 5), "9") << "three a field goal and one an extra point";
    ui::BoxScoreBuildLeaders(4);
    EXPECT_EQ(ui::BoxScoreLeaderRowCount(), 0) << "the kicker punted none";
    // The titles belong to the group and not to its rows, so they answer even with no rows built.
    EXPECT_EQ(ui::BoxScoreLeaderColumnTitle(1), franchise::LookupUiText("NC13"));
    EXPECT_EQ(ui::BoxScoreLeaderColumnTitle(6), "");
}

TEST_F(BoxScoreTest, TeamComparisonWorksOutRatesAveragesAndPossession)
{
    // The figures are chosen for the worked lines: 4 of 9 is 44.4 percent, 110 over 25 is 4.4, and
    // 170 over 4 is 42.5. The 1805 seconds make 30:05, which also shows that the seconds keep
    // their leading zero.
    ASSERT_EQ(tdb::DbExec("insert into BTES set SEWN = ?, SGNM = ?, TGID = 5, ts3d = 9, ts3c = 4, ts4d = 0, "
                          "ts4c = 0, ts2a = 2, ts2c = 1, tsra = 25, tsor = 110, tspa = 0, tsop = 0, tspu = 4, "
                          "tsPd = 170, tspt = 1805, tsoy = 110"_q,
                          kWeek, kGame),
              tdb::DbResult::Ok);
    // Columns left out here read as 0. With nothing to divide by, the percentage in brackets is
    // dropped, but an average is still shown as 0.0.
    ASSERT_EQ(tdb::DbExec("insert into BTES set SEWN = ?, SGNM = ?, TGID = 12, ts3d = 0, tspa = 30, tspc = 18, "
                          "tspi = 1, tsop = 240, tspt = 1850"_q,
                          kWeek, kGame),
              tdb::DbResult::Ok);
    ui::BoxScoreSetGame(kWeek, kGame, 5, 12, 24, 17);
    EXPECT_EQ(ui::BoxScoreTeamStatRowCount(), 0);
    // Choosing the game builds no rows; this call does, and it returns how many. They are numbered
    // 0 to 20, and row 0 carries the score in its label column.
    ASSERT_EQ(ui::BoxScoreBuildTeamStats(), 21);
    struct Line {
        int32_t row;
        const char* label;
        const char* first;
        const char* second;
    };
    // The made and tried counts do not keep one order: row 3 puts the 4 made before the 9 tried,
    // while row 5 puts the 2 tried before the 1 made.
    const Line lines[] = {
        {3, "BS62", "4 - 9 (44.4)", "0 - 0"},
        {4, "BS63", "0 - 0", "0 - 0"},
        {5, "BS64", "2 - 1 (50.0)", "0 - 0"},
        {7, "BS66", "25 - 110", "0 - 0"},
        {8, "BS67", "4.4", "0.0"},
        {10, "BS69", "0 - 0 - 0", "18 - 30 - 1"},
        {11, "BS70", "0.0", "8.0"},
        {16, "BS75", "4 - 42.5", "0 - 0.0"},
        {20, "BS79", "30:05", "30:50"},
    };
    for (const Line& line : lines) {
        EXPECT_EQ(ui::BoxScoreTeamStatText(line.row, 0), franchise::LookupUiText(line.label, 15)) << line.row;
        EXPECT_EQ(ui::BoxScoreTeamStatText(line.row, 1), line.first) << line.row;
        EXPECT_EQ(ui::BoxScoreTeamStatText(line.row, 2), line.second) << line.row;
    }
    EXPECT_EQ(ui::BoxScoreTeamStatText(0, 0), "24 - 17");
    EXPECT_EQ(ui::BoxScoreTeamStatText(0, 3), "");

    // The texts come from the last build, so the comparison is built again after the row is
    // deleted.
    ASSERT_EQ(tdb::DbExec("delete from BTES where TGID = 12"_q), tdb::DbResult::Ok);
    (void)ui::BoxScoreBuildTeamStats();
    EXPECT_EQ(ui::BoxScoreTeamStatText(0, 2), "") << "a team without a line shows nothing, its name included";
    EXPECT_EQ(ui::BoxScoreTeamStatText(20, 2), "");
    ui::BoxScoreFreeTeamStats();
    EXPECT_EQ(ui::BoxScoreTeamStatRowCount(), 0);
}

TEST_F(BoxScoreTest, GridPagesShowTheChosenGameAndStepThroughTheGroups)
{
    const std::vector<int32_t> players = Players(5, 1);
    Passer(5, players[0], 10, 6, 77);
    ASSERT_EQ(tdb::DbExec("insert into BTES set SEWN = ?, SGNM = ?, TGID = 5, tsoy = 77"_q, kWeek, kGame),
              tdb::DbResult::Ok);
    // The pages are given no game of their own when spawned; they show the one set here.
    ui::BoxScoreSetGame(kWeek, kGame, 5, 12, 7, 3);
    Spawn("players", "boxscores");
    (void)Call("Initialize", "players");
    EXPECT_EQ(Call("RetrieveToggleTitle", "players", {0}), Upper(franchise::LookupUiText("BS57")));
    EXPECT_EQ(Call("RetrieveToggleValue", "players", {0}), franchise::LookupUiText("BS19"));
    EXPECT_EQ(Call("RetrieveNumColumns", "players"), "6");
    // Row 0 of the grid holds the column titles, so the single passer makes two rows and leader
    // row 0 is found at grid row 1.
    ASSERT_EQ(Call("RetrieveNumRows", "players"), "2");
    EXPECT_EQ(Call("RetrieveCellData", "players", {0, 2}), Upper(franchise::LookupUiText("BS20")));
    EXPECT_EQ(Call("RetrieveCellData", "players", {1, 1}), Upper(FullName(players[0])));
    (void)Call("ToggleChangedLeft", "players", {0});
    EXPECT_EQ(Call("RetrieveToggleValue", "players", {0}), franchise::LookupUiText("PST5"))
        << "passing wraps to defence";
    // Only the title row is left, as no defensive line was inserted.
    EXPECT_EQ(Call("RetrieveNumRows", "players"), "1");
    EXPECT_EQ(Call("GetNoDataMessage", "players"), "");  // the grid's own empty text
    (void)Call("Shutdown", "players");
    EXPECT_EQ(ui::BoxScoreCurrentGroup(), ui::kBoxScoreNoGroup);

    Spawn("teams", "teamboxscores");
    (void)Call("Initialize", "teams");
    EXPECT_EQ(Call("RetrieveNumToggles", "teams"), "0");
    // This page has no title row: its 21 rows are the comparison's own, and cell 0, 0 is the
    // score.
    EXPECT_EQ(Call("RetrieveNumRows", "teams"), "21");
    EXPECT_EQ(Call("RetrieveCellData", "teams", {0, 0}), "7 - 3");
    EXPECT_EQ(Call("RetrieveCellData", "teams", {1, 1}), "77");
    EXPECT_EQ(Call("SortByColumn", "teams", {1, 0}), "false");
}

}  // namespace
