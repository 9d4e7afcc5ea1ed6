// The team rankings and team statistics pages on the starter franchise, through the grid natives as the movies call
// them: rankings by any figure with their reversed ranks and the highlight marks that outlive the page; a team's
// players with the team's totals worked out from their figures, its games and its season totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/records/stats/scoring.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"
#include "franchise/season/season_manager.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/condition.h"
#include "tdb/query.h"
#include "tdb/rows.h"
#include "ui/script/game_ui.h"

namespace {

using namespace tdb::literals;
using namespace core::literals;

// Each test here seeds the database with known figures, spawns one grid component under a short
// name and drives it through script natives, comparing the text it answers. SetUp starts the UI,
// loads the front-end texts, gathers the league's teams into teams_ and leaves each with one TSSE
// row. The usual order in a test is seeding, Spawn, the Initialize native, then queries, so that
// the page loads figures that are already in place. On the sortable pages row 0 holds the titles
// and data begins at row 1. Expected names and texts are upper-cased, as the grid shows them.
class TeamPagesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        int32_t id = 0;
        // Read once, before a test changes any TTYP, so teams_ still counts a team that a test
        // later marks as moved. The scan's order is also the order in which the tests hand out
        // their figures.
        tdb::DbScan teams("select TGID into ? from TEAM where TTYP = 0"_q, &id);
        while (teams.Next())
            teams_.push_back(id);
        ASSERT_GT(teams_.size(), 8u);
        // The season figures are emptied and then given one bare row per team, so a test's later
        // updates find a row to change and figures from the starter franchise cannot affect a
        // ranking.
        ASSERT_EQ(tdb::DbExec("delete from TSSE"_q), tdb::DbResult::Ok);
        for (const int32_t team : teams_)
            ASSERT_EQ(tdb::DbExec("insert into TSSE set TGID = ?"_q, team), tdb::DbResult::Ok);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the UI goes first, then the texts, then the
        // franchise underneath both.
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
    // The sheet's name goes first and the numbers follow in the given order. All answers come back
    // as text, so booleans and counts are compared with strings such as "true" or "12". A failed
    // call is recorded without stopping the test, and the buffer starts zeroed, so an untouched
    // answer reads as an empty string.
    static std::string Call(const char* sheet, const char* native, std::vector<int32_t> numbers = {})
    {
        std::vector<kiv::KivValue*> arguments{kiv::KivNewString(sheet)};
        for (const int32_t n : numbers)
            arguments.push_back(kiv::KivNewInteger(n));
        std::array<char, 1024> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "SkvUISkivorSpreadsheetController_GS", arguments));
        return answer.data();
    }
    // The path given here is the name that Call later passes as its sheet, so the two must match;
    // the kind, "teamrankings" or "teamstats", picks the page.
    static void Spawn(const char* path, const char* kind)
    {
        std::array<char, 256> answer{};
        const std::vector<kiv::KivValue*> arguments{kiv::KivNewString(path), kiv::KivNewString("SkvUI"),
                                                    kiv::KivNewString("SkivorSpreadsheetController"),
                                                    kiv::KivNewString(kind)};
        EXPECT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", arguments));
    }
    static std::string Name(int32_t team)
    {
        std::string name;
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // cannot stand in a function that returns a string. The same holds for Call.
        EXPECT_EQ(tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team), tdb::DbResult::Ok);
        return Upper(name);
    }
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    // Depends on the front-end table loaded in SetUp, and upper-cases the text to match what the
    // grid answers.
    static std::string Ui(const char* id) { return Upper(franchise::LookupUiText(id)); }
    std::vector<int32_t> teams_;
};

TEST_F(TeamPagesTest, RankingsOrderTheGroupByTheFigureAndReverseTheirRanks)
{
    // The two figures run in opposite directions: the last team has the most yards, while the
    // first team has the most first downs with 200. A sort on the wrong column would therefore put
    // the wrong team on top.
    for (size_t n = 0; n < teams_.size(); ++n)
        ASSERT_EQ(tdb::DbExec("update TSSE set tsTy = ?, ts1d = ? where TGID = ?"_q, static_cast<int32_t>(1000 + n),
                              static_cast<int32_t>(200 - n), teams_[n]),
                  tdb::DbResult::Ok);
    const int32_t count = static_cast<int32_t>(teams_.size());
    Spawn("rank", "teamrankings");
    (void)Call("rank", "Initialize");
    // The answer reads as sortable, column, and 1 for most first or 0 for fewest first.
    EXPECT_EQ(Call("rank", "GetSortInfo"), "true,2,1") << "total yards, most first";
    ASSERT_EQ(Call("rank", "RetrieveNumRows"), std::to_string(count + 1));
    EXPECT_EQ(Call("rank", "RetrieveNumColumns"), "12");
    EXPECT_EQ(Call("rank", "RetrieveCellData", {0, 0}), Ui("TR33"));
    EXPECT_EQ(Call("rank", "RetrieveCellData", {1, 0}), "1");
    EXPECT_EQ(Call("rank", "RetrieveCellData", {1, 1}), Name(teams_.back()));
    // The last index is count - 1, so the leader's yards are 1000 + count - 1.
    EXPECT_EQ(Call("rank", "RetrieveCellData", {1, 2}), std::to_string(1000 + count - 1));

    // Choosing the column that is already sorted turns its direction round. The rank still counts
    // from the best, so the team now in row 1 shows the rank equal to count, not 1.
    EXPECT_EQ(Call("rank", "SortByColumn", {2, 0}), "true");
    EXPECT_EQ(Call("rank", "GetSortInfo"), "true,2,0");
    EXPECT_EQ(Call("rank", "RetrieveCellData", {1, 1}), Name(teams_.front()));
    EXPECT_EQ(Call("rank", "RetrieveCellData", {1, 0}), std::to_string(count)) << "the fewest yards rank last";
    EXPECT_EQ(Call("rank", "SortByColumn", {1, 0}), "false") << "the name is no figure";
    // With 12 columns the last index is 11, so 12 is just past the end and is refused.
    EXPECT_EQ(Call("rank", "SortByColumn", {12, 0}), "false");
    // A newly chosen column starts with the most first, even though the column before it had been
    // turned to fewest first.
    EXPECT_EQ(Call("rank", "SortByColumn", {3, 0}), "true");
    EXPECT_EQ(Call("rank", "RetrieveCellData", {1, 1}), Name(teams_.front())) << "most first downs";

    (void)Call("rank", "ToggleChangedRight", {0});
    // Toggle 0 picks the group of teams. One step right from the whole league reaches the first
    // conference, whose size is counted from the database below.
    EXPECT_EQ(Call("rank", "RetrieveToggleValue", {0}), Ui("WN08"));
    int32_t conference = 0;
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from TEAM where TTYP = 0 and CGID = 0"_q, &conference),
              tdb::DbResult::Ok);
    EXPECT_EQ(Call("rank", "RetrieveNumRows"), std::to_string(conference + 1));
    (void)Call("rank", "ToggleChangedLeft", {1});
    // Toggle 1 picks the set of figures and goes round: left from the first set lands on the last.
    // The two steps right further down pass the first set again and stop on the second, scoring.
    EXPECT_EQ(Call("rank", "RetrieveToggleValue", {1}), Ui("PST5")) << "offence wraps to defence";
    EXPECT_EQ(Call("rank", "RetrieveNumColumns"), "12");
    EXPECT_EQ(Call("rank", "RetrieveCellData", {0, 11}), Ui("TR73"));
    (void)Call("rank", "ToggleChangedRight", {1});
    (void)Call("rank", "ToggleChangedRight", {1});
    EXPECT_EQ(Call("rank", "RetrieveNumColumns"), "10") << "scoring";
    // Ten columns end at index 9, so index 10 answers an empty text.
    EXPECT_EQ(Call("rank", "RetrieveCellData", {0, 10}), "");
}

// A team that has moved to another city plays on in the league and is ranked with the others.
TEST_F(TeamPagesTest, ATeamThatHasMovedCityIsRankedWithTheRest)
{
    for (size_t n = 0; n < teams_.size(); ++n)
        ASSERT_EQ(tdb::DbExec("update TSSE set tsTy = ? where TGID = ?"_q, static_cast<int32_t>(1000 + n), teams_[n]),
                  tdb::DbResult::Ok);
    // The last team has the highest yards, so if the page dropped moved teams both the row count
    // and the leader would be wrong.
    const int32_t moved = teams_.back();
    ASSERT_EQ(tdb::DbExec("update TEAM set TTYP = ? where TGID = ?"_q, franchise::kRelocatedTeamType, moved),
              tdb::DbResult::Ok);
    Spawn("rank", "teamrankings");
    (void)Call("rank", "Initialize");
    ASSERT_EQ(Call("rank", "RetrieveNumRows"), std::to_string(teams_.size() + 1));
    EXPECT_EQ(Call("rank", "RetrieveCellData", {1, 1}), Name(moved)) << "the most yards rank first";
}

// The first week: two teams on a bye have played nothing and have no season figures yet, yet stand in the rankings.
TEST_F(TeamPagesTest, TeamsOnAByeAreRankedWithTheirZeros)
{
    // Held as a set of names because the two teams are level on the figures checked below, and the
    // test does not fix which of them comes first.
    const std::set<std::string> bye{Name(teams_[0]), Name(teams_[1])};
    for (size_t n = 0; n < teams_.size(); ++n) {
        const bool played = n >= bye.size();
        ASSERT_EQ(
            tdb::DbExec("update TEAM set TSWI = ?, TSLO = 0, TSTI = 0 where TGID = ?"_q, played ? 1 : 0, teams_[n]),
            tdb::DbResult::Ok);
        if (!played) {
            // Removes the row that SetUp inserted, so the page has to list these teams without any
            // TSSE row and show their figures as 0.
            ASSERT_EQ(tdb::DbExec("delete from TSSE where TGID = ?"_q, teams_[n]), tdb::DbResult::Ok);
            continue;
        }
        // One team took the ball away once; the others gave it away more often the later they come.
        const int32_t givenAway = n == bye.size() ? 0 : static_cast<int32_t>(n);
        // The margin is taken minus given away. Team 2 gets 1 - 0 = 1, team 3 gets 1 - 3 = -2,
        // team 4 gets -3 and so on, which leaves the two bye teams at 0 in rows 2 and 3.
        ASSERT_EQ(tdb::DbExec("update TSSE set tsTy = ?, tsta = 1, tsga = ? where TGID = ?"_q,
                              static_cast<int32_t>(100 + n), givenAway, teams_[n]),
                  tdb::DbResult::Ok);
    }
    const int32_t count = static_cast<int32_t>(teams_.size());
    Spawn("rank", "teamrankings");
    (void)Call("rank", "Initialize");
    ASSERT_EQ(Call("rank", "RetrieveNumRows"), std::to_string(count + 1)) << "every team of the league";
    // The teams that played have at least 102 yards, so the zeros fill the last two rows. Although
    // level, the two teams get consecutive ranks, not a shared one.
    for (const int32_t row : {count - 1, count}) {
        EXPECT_TRUE(bye.contains(Call("rank", "RetrieveCellData", {row, 1}))) << "the fewest yards, none, rank last";
        EXPECT_EQ(Call("rank", "RetrieveCellData", {row, 2}), "0");
        EXPECT_EQ(Call("rank", "RetrieveCellData", {row, 0}), std::to_string(row));
    }

    // The step limit makes a page that never appears fail at the assertion below instead of
    // looping for good.
    for (int step = 0; step < 7 && Call("rank", "RetrieveToggleValue", {1}) != Ui("TR26"); ++step)
        (void)Call("rank", "ToggleChangedRight", {1});
    ASSERT_EQ(Call("rank", "RetrieveToggleValue", {1}), Ui("TR26"));
    ASSERT_EQ(Call("rank", "SortByColumn", {8, 0}), "true");
    ASSERT_EQ(Call("rank", "GetSortInfo"), "true,8,1") << "the turnover margin, best first";
    EXPECT_EQ(Call("rank", "RetrieveCellData", {1, 1}), Name(teams_[bye.size()]));
    EXPECT_EQ(Call("rank", "RetrieveCellData", {1, 8}), "1");
    // Level at nothing, the teams on a bye stand above every team that has given the ball away more than taken it.
    for (const int32_t row : {2, 3}) {
        EXPECT_TRUE(bye.contains(Call("rank", "RetrieveCellData", {row, 1})));
        EXPECT_EQ(Call("rank", "RetrieveCellData", {row, 8}), "0");
    }
    EXPECT_EQ(Call("rank", "RetrieveCellData", {4, 1}), Name(teams_[3]));
    EXPECT_EQ(Call("rank", "RetrieveCellData", {4, 8}), "-2") << "one taken, three given away";
}

TEST_F(TeamPagesTest, HighlightMarksFlipOnSelectionAndAreKeptWhenThePageCloses)
{
    // Marks already in the starter franchise are cleared, or the count at the end would include
    // them.
    for (const int32_t team : teams_)
        ASSERT_EQ(tdb::DbExec("update TEAM set THIG = 0 where TGID = ?"_q, team), tdb::DbResult::Ok);
    Spawn("rank", "teamrankings");
    (void)Call("rank", "Initialize");
    // Kept now, because after Shutdown the name is compared with the team marked in the database.
    const std::string first = Call("rank", "RetrieveCellData", {1, 1});
    EXPECT_EQ(Call("rank", "IsRowTagged", {1}), "false");
    (void)Call("rank", "SelectCell", {4, 1});
    // SelectCell takes the column first and the row second, the other way round from
    // RetrieveCellData: {4, 1} marks row 1, not row 4.
    EXPECT_EQ(Call("rank", "IsRowTagged", {1}), "true");
    (void)Call("rank", "SelectCell", {0, 2});
    (void)Call("rank", "SelectCell", {0, 2});
    EXPECT_EQ(Call("rank", "IsRowTagged", {2}), "false") << "selected twice";
    EXPECT_EQ(Call("rank", "IsRowTagged", {0}), "false") << "the title row";
    (void)Call("rank", "Shutdown");
    // Read straight from TEAM after Shutdown, which shows that the mark is stored with the team
    // and not just held by the page. Of the two rows selected, row 2 was flipped back, so one mark
    // remains.
    int32_t marked = 0;
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from TEAM where THIG = 1"_q, &marked), tdb::DbResult::Ok);
    EXPECT_EQ(marked, 1);
    std::string name;
    ASSERT_EQ(tdb::DbExec("select TDNA into ? from TEAM where THIG = 1"_q, &name), tdb::DbResult::Ok);
    EXPECT_EQ(Upper(name), first);
}

// Adds a team whose page is opened and three of its players, with the PSOF and PSNG figures
// emptied so that the grid lists just the players a test gives figures to.
class TeamStatsPageTest : public TeamPagesTest {
protected:
    void SetUp() override
    {
        TeamPagesTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        user_ = franchise::FranUserTeamId();
        // The league structure has to be loaded before this fallback asks it for its first team.
        if (std::find(teams_.begin(), teams_.end(), user_) == teams_.end())
            user_ = franchise::LeagueTeamIdAt(0);  // the page's choice when the user runs no team
        int32_t player = 0;
        tdb::DbScan roster("select PGID into ? from PLAY where TGID = ?"_q, &player, user_);
        // The size is tested before Next, so the scan is not advanced once three players are
        // found. The assertion below catches a shorter roster.
        while (players_.size() < 3 && roster.Next())
            players_.push_back(player);
        ASSERT_EQ(players_.size(), 3u);
        // The empty condition list matches all rows, so figures from other seasons go as well.
        ASSERT_EQ(tdb::DbDelete(tdb::DbTableList("PSOF"_cc), {}), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbDelete(tdb::DbTableList("PSNG"_cc), {}), tdb::DbResult::Ok);
    }
    // Writes a player's passing figures and one game played, both under the current season. Call
    // it once per player, since it inserts rows and does not update them. Its assertions end this
    // helper, not the test that called it.
    void Passer(int32_t player, int32_t attempts, int32_t completions, int32_t yards, int32_t touchdowns,
                int32_t interceptions, int32_t longest)
    {
        ASSERT_EQ(tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = ?, sacm = ?, saya = ?, satd = ?, "
                              "sain = ?, salN = ?"_q,
                              player, franchise::CalSeasonIndex(), attempts, completions, yards, touchdowns,
                              interceptions, longest),
                  tdb::DbResult::Ok);
        ASSERT_EQ(
            tdb::DbExec("insert into PSNG set PGID = ?, SEYR = ?, sgmp = 1"_q, player, franchise::CalSeasonIndex()),
            tdb::DbResult::Ok);
    }
    // The team the page is expected to open on.
    int32_t user_ = 0;
    // Players of user_ in the order of the roster scan. Tests that use fewer than three leave the
    // others without figures.
    std::vector<int32_t> players_;
};

TEST_F(TeamStatsPageTest, TheTeamsPassingLineIsWorkedOutFromItsPlayersSums)
{
    ASSERT_EQ(tdb::DbExec("update PLAY set PFNA = ?, PLNA = ? where PGID = ?"_q, std::string("Maximilian"),
                          std::string("Oberholzer"), players_[0]),
              tdb::DbResult::Ok);  // 21 characters with the blank
    ASSERT_EQ(tdb::DbExec("update PLAY set PFNA = ?, PLNA = ? where PGID = ?"_q, std::string("Al"),
                          std::string("Brandt"), players_[1]),
              tdb::DbResult::Ok);
    // The sums are 103 attempts, 53 completions, 840 yards, 7 touchdowns and 2 interceptions. The
    // second passer's perfect 3 of 3 makes the team's percentage differ clearly from a sum or a
    // mean of the two players' percentages.
    Passer(players_[0], 100, 50, 800, 6, 2, 61);
    Passer(players_[1], 3, 3, 40, 1, 0, 22);
    Spawn("team", "teamstats");
    (void)Call("team", "Initialize");
    EXPECT_EQ(Upper(Call("team", "RetrieveToggleValue", {0})), Name(user_));
    EXPECT_EQ(Call("team", "GetSortInfo"), "false") << "the schedule has no order to choose";
    (void)Call("team", "ToggleChangedRight", {1});
    (void)Call("team", "ToggleChangedRight", {1});
    // The page opens on the schedule; one step right gives the season totals and the second gives
    // passing.
    EXPECT_EQ(Call("team", "RetrieveToggleValue", {1}), Ui("BS19"));
    EXPECT_EQ(Call("team", "GetSortInfo"), "true,1,1");
    // The third player has no figures and so gets no row.
    ASSERT_EQ(Call("team", "RetrieveNumRows"), "4") << "the title, the team and two passers";
    EXPECT_EQ(Call("team", "RetrieveNumColumns"), "9");
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 0}), Name(user_));
    EXPECT_EQ(Call("team", "RetrieveCellData", {2, 0}), "M.OBERHOLZER") << "a long name keeps its initial";
    EXPECT_EQ(Call("team", "RetrieveCellData", {3, 0}), "AL BRANDT");
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 1}), "103");
    EXPECT_EQ(Call("team", "RetrieveCellData", {3, 4}), "100") << "a perfect passer";
    // 53 / 103 is 51.4..., shown as 51. A mean of the two players' percentages would have given
    // 75.
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 4}), "51") << "53 of 103, not 50 + 100";
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 7}), "61") << "the longest, not the sum";
    char rating[16];
    // The expected rating is worked out from the team's sums by the same function the records use.
    // Its arguments run attempts, yards, completions, touchdowns, interceptions, which is not the
    // order Passer takes them in.
    std::snprintf(rating, sizeof rating, "%.1f", franchise::StatPasserRating(103, 840, 53, 7, 2));
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 8}), rating);

    EXPECT_EQ(Call("team", "SortByColumn", {0, 0}), "false");
    EXPECT_EQ(Call("team", "SortByColumn", {1, 0}), "true");
    EXPECT_EQ(Call("team", "GetSortInfo"), "true,1,0") << "the sorted column again turns it";
    // The team's line stays in row 1 whichever way the players are sorted, so with the fewest
    // attempts first the passer with 3 attempts stands in row 2.
    EXPECT_EQ(Call("team", "RetrieveCellData", {2, 0}), "AL BRANDT");
    EXPECT_EQ(Call("team", "SortByColumn", {3, 0}), "true");
    EXPECT_EQ(Call("team", "RetrieveCellData", {2, 0}), "M.OBERHOLZER");

    (void)Call("team", "ToggleChangedRight", {1});
    EXPECT_EQ(Call("team", "RetrieveToggleValue", {1}), Ui("BS24"));
    // The team's line is shown even when no player has figures, leaving the title and the team.
    EXPECT_EQ(Call("team", "RetrieveNumRows"), "2") << "nobody ran";
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 3}), "0.0") << "no carries to divide by";
    EXPECT_EQ(Call("team", "RetrieveCellData", {2, 0}), "") << "past the last row";
}

TEST_F(TeamStatsPageTest, TheTeamsAverageIsWorkedOutFromItsSumsToTheNearestTenth)
{
    // 289 yards on 7 punts is 41.28...: the lone punter's line is a tenth of his stored average, cut, and reads 41.2;
    // the team's line divides its sums and rounds to 41.3.
    ASSERT_EQ(tdb::DbDelete(tdb::DbTableList("PSKI"_cc), {}), tdb::DbResult::Ok);
    // The fixture does not clear PSKI, so it is emptied just above. Another punter's row would
    // change both the team's sums and the row count of three.
    ASSERT_EQ(tdb::DbExec("insert into PSKI set PGID = ?, SEYR = ?, spat = 7, spya = 289, splN = 49"_q, players_[0],
                          franchise::CalSeasonIndex()),
              tdb::DbResult::Ok);
    ASSERT_EQ(
        tdb::DbExec("insert into PSNG set PGID = ?, SEYR = ?, sgmp = 1"_q, players_[0], franchise::CalSeasonIndex()),
        tdb::DbResult::Ok);
    Spawn("team", "teamstats");
    (void)Call("team", "Initialize");
    for (int step = 0; step < 11 && Call("team", "RetrieveToggleValue", {1}) != Ui("BS36"); ++step)
        (void)Call("team", "ToggleChangedRight", {1});
    ASSERT_EQ(Call("team", "RetrieveToggleValue", {1}), Ui("BS36"));
    ASSERT_EQ(Call("team", "RetrieveNumRows"), "3") << "the title, the team and its punter";
    EXPECT_EQ(Call("team", "RetrieveCellData", {2, 2}), "41.2");
    // 289 / 7 is 41.28..., which rounds to 41.3. Taking the punter's displayed 41.2 for the team
    // would fail here.
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 2}), "41.3");
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 3}), "289");
}

TEST_F(TeamStatsPageTest, GamesNameTheOpponentByItsShortName)
{
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    // The calendar tables are emptied so that the two games below are the only ones the page can
    // list for the team.
    ASSERT_EQ(tdb::DbExec("delete from CZPT"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from SCCO"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from SCHD"_q), tdb::DbResult::Ok);
    std::vector<int32_t> others;
    for (const int32_t team : teams_)
        if (team != user_)
            others.push_back(team);
    ASSERT_GE(others.size(), 2u);
    // A home game, then a road game, of the regular season.
    const std::array<std::array<int32_t, 4>, 2> games{{{1, 100, user_, others[0]}, {2, 110, others[1], user_}}};
    // Each entry gives id, slot, home and away. The user's team is at home in the first and away
    // in the second, so both forms of the opponent's name are covered.
    for (const auto& [id, slot, home, away] : games) {
        const int32_t number = id - 1;
        // Packs the same three values that SCCO gets as SEWN, SGNM and SEWT: week 0 in the low
        // byte, the game's number from bit 8 and 25 from bit 16. The second game gives 256 +
        // 1638400 = 1638656.
        const uint32_t packed = static_cast<uint32_t>(number) << 8 | uint32_t{25} << 16;
        ASSERT_EQ(tdb::DbExec("insert into CZPT set CZPA = ?, CZPB = 1, CZPC = ?, CZPD = 12, CZPE = ?, CZPF = ?, "
                              "CZPG = ?"_q,
                              id, slot, home, away, packed),
                  tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("insert into SCCO set SEWN = 0, SGNM = ?, SEWT = 25, GHTG = ?, GATG = ?, GHSC = 0, "
                              "GASC = 0, GSTA = 1"_q,
                              number, home, away),
                  tdb::DbResult::Ok);
    }
    // Started once the calendar rows are in and before the page is spawned, so that both work from
    // the seeded games.
    ASSERT_EQ(franchise::Season().Start(), tdb::DbResult::Ok);
    Spawn("team", "teamstats");
    (void)Call("team", "Initialize");
    // Reads the short name from TSNA, where Name reads TDNA.
    const auto abbrev = [](int32_t team) {
        std::string name;
        EXPECT_EQ(tdb::DbExec("select TSNA into ? from TEAM where TGID = ?"_q, &name, team), tdb::DbResult::Ok);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 1}), abbrev(others[0]));
    // A road game puts "AT " before the opponent; the home game in row 1 shows the bare short
    // name.
    EXPECT_EQ(Call("team", "RetrieveCellData", {2, 1}), "AT " + abbrev(others[1]));
    EXPECT_EQ(Call("team", "RetrieveCellData", {3, 1}), "") << "only the team's two games";
    (void)franchise::Season().Shutdown();
}

// A game's result may stand in the phase's schedule alone, or, once its stage has left it, in the year's copy of the
// calendar alone. The team's games show the result from whichever holds it.
TEST_F(TeamStatsPageTest, AGameJustPlayedShowsItsResultBeforeItsWeekCloses)
{
    // The status codes written to GSTA. The winner is told by home or away side, so whether a game
    // counts as a win for the user's team depends on which side it played.
    constexpr int32_t kHomeWin = 3;
    constexpr int32_t kAwayWin = 2;
    constexpr int32_t kScheduled = 1;
    ASSERT_EQ(tdb::DbExec("delete from CZPT"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from SCCO"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from SCHD"_q), tdb::DbResult::Ok);
    std::vector<int32_t> others;
    for (const int32_t team : teams_)
        if (team != user_)
            others.push_back(team);
    ASSERT_GE(others.size(), 2u);
    struct Game {
        int32_t week;
        int32_t home;
        int32_t away;
        std::array<int32_t, 3> copy;                  ///< home score, away score, status in the year's copy
        // When empty, no SCHD row is inserted and the result can come from the copy alone.
        std::optional<std::array<int32_t, 3>> phase;  ///< the same in the phase's schedule, when it holds the game
        std::string shown;
    };
    // The first game's copy still says scheduled while the phase holds 24-17, so the page must
    // prefer the finished result. In the second the user's team wins away with 13, and the text
    // keeps the home score first: "W 10-13". The third is 0-0 but not played, so it must read
    // "N/A" and not as a tie.
    const std::array<Game, 3> games{{
        {0, user_, others[0], {0, 0, kScheduled}, std::array{24, 17, kHomeWin}, "W 24-17"},  // week not closed
        {1, others[1], user_, {10, 13, kAwayWin}, std::nullopt, "W 10-13"},                  // closed, copy only
        {2, user_, others[1], {0, 0, kScheduled}, std::array{0, 0, kScheduled}, "N/A"},      // still to play
    }};
    for (size_t n = 0; n < games.size(); ++n) {
        const Game& game = games[n];
        const int32_t id = static_cast<int32_t>(n) + 1;
        // Here the week varies and the game's number stays 0, so the week goes in the low byte:
        // week 2 gives 1638400 + 2 = 1638402. It has to agree with SEWN, SGNM and SEWT in the rows
        // below.
        const uint32_t packed = static_cast<uint32_t>(game.week) | uint32_t{25} << 16;
        ASSERT_EQ(tdb::DbExec("insert into CZPT set CZPA = ?, CZPB = 1, CZPC = ?, CZPD = 12, CZPE = ?, CZPF = ?, "
                              "CZPG = ?"_q,
                              id, 100 + 10 * id, game.home, game.away, packed),
                  tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("insert into SCCO set SEWN = ?, SGNM = 0, SEWT = 25, GHTG = ?, GATG = ?, GHSC = ?, "
                              "GASC = ?, GSTA = ?"_q,
                              game.week, game.home, game.away, game.copy[0], game.copy[1], game.copy[2]),
                  tdb::DbResult::Ok);
        if (game.phase) {
            ASSERT_EQ(tdb::DbExec("insert into SCHD set SEWN = ?, SGNM = 0, SEWT = 25, GHTG = ?, GATG = ?, GHSC = ?, "
                                  "GASC = ?, GSTA = ?"_q,
                                  game.week, game.home, game.away, (*game.phase)[0], (*game.phase)[1],
                                  (*game.phase)[2]),
                      tdb::DbResult::Ok);
        }
    }
    ASSERT_EQ(franchise::Season().Start(), tdb::DbResult::Ok);
    Spawn("team", "teamstats");
    (void)Call("team", "Initialize");
    // Game n stands in row n + 1, below the titles, and column 2 holds the result.
    for (size_t n = 0; n < games.size(); ++n)
        EXPECT_EQ(Call("team", "RetrieveCellData", {static_cast<int32_t>(n) + 1, 2}), games[n].shown) << n;
    (void)franchise::Season().Shutdown();
}

TEST_F(TeamStatsPageTest, TotalsShowTheRecordAndTheTeamsSeasonFigures)
{
    ASSERT_EQ(tdb::DbExec("update TEAM set TSWI = 5, TSLO = 3, TSTI = 1 where TGID = ?"_q, user_), tdb::DbResult::Ok);
    // The three touchdown figures add up to 4 + 9 + 1 = 14, the total expected in row 12.
    ASSERT_EQ(tdb::DbExec("update TSSE set ts1d = 140, tsrt = 4, tsPt = 9, tsdd = 1 where TGID = ?"_q, user_),
              tdb::DbResult::Ok);
    Spawn("team", "teamstats");
    (void)Call("team", "Initialize");
    EXPECT_EQ(Call("team", "RetrieveNumRows"), "17");
    EXPECT_EQ(Call("team", "RetrieveCellData", {0, 3}), Ui("BS00"));
    (void)Call("team", "ToggleChangedRight", {1});
    EXPECT_EQ(Call("team", "RetrieveToggleValue", {1}), Ui("TE02"));
    ASSERT_EQ(Call("team", "RetrieveNumRows"), "16");
    // On the totals page row 0 carries the team's record, wins first, then losses and ties. The
    // rows under it have a label in column 0 and the figure in column 1.
    EXPECT_EQ(Call("team", "RetrieveCellData", {0, 0}), "5 - 3 - 1");
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 0}), Ui("TR42"));
    EXPECT_EQ(Call("team", "RetrieveCellData", {1, 1}), "140");
    EXPECT_EQ(Call("team", "RetrieveCellData", {12, 1}), "14") << "every touchdown";
    // The totals are a fixed list, so sorting by its figures is refused.
    EXPECT_EQ(Call("team", "SortByColumn", {1, 0}), "false");
    (void)Call("team", "ToggleChangedRight", {0});
    // Checks just that the toggle leaves the user's team; one step left must then undo it exactly.
    EXPECT_NE(Upper(Call("team", "RetrieveToggleValue", {0})), Name(user_));
    (void)Call("team", "ToggleChangedLeft", {0});
    EXPECT_EQ(Upper(Call("team", "RetrieveToggleValue", {0})), Name(user_));
}

// The user's team moves to another city and plays on: the page opens on it, and the team toggle passes each of the
// league's teams once, the moved one among them.
TEST_F(TeamStatsPageTest, AUsersTeamThatHasMovedCityKeepsItsPage)
{
    ASSERT_EQ(tdb::DbExec("update TEAM set TTYP = ? where TGID = ?"_q, franchise::kRelocatedTeamType, user_),
              tdb::DbResult::Ok);
    Spawn("team", "teamstats");
    (void)Call("team", "Initialize");
    EXPECT_EQ(Upper(Call("team", "RetrieveToggleValue", {0})), Name(user_));
    // A set drops repeated names, so its size equals the number of teams only if no step landed on
    // a team already passed.
    std::set<std::string> passed;
    // There are as many steps as teams: the first leaves the user's team and the last comes back
    // to it, so its name is collected too.
    for (size_t step = 0; step < teams_.size(); ++step) {
        (void)Call("team", "ToggleChangedRight", {0});
        passed.insert(Upper(Call("team", "RetrieveToggleValue", {0})));
    }
    EXPECT_EQ(passed.size(), teams_.size());
    EXPECT_EQ(Upper(Call("team", "RetrieveToggleValue", {0})), Name(user_)) << "round the league and back";
}

}  // namespace

namespace {

/// Takes the exported file instead of the file manager.
struct KeptReport final : franchise::ShellHooks {
    // Copies the bytes, so the text can be examined after the export has ended. A second save
    // would replace the first. The 0 returned stands for success, matching the "0" expected from
    // ExportTable.
    int32_t SaveReportFile(uint32_t, std::string_view, std::string_view, std::span<const char> bytes) override
    {
        text.assign(bytes.begin(), bytes.end());
        ++saves;
        return 0;
    }
    // The path follows the number of saves, so after the first it is "Stats/statreport1.csv".
    std::string LastReportPath() override { return "Stats/statreport" + std::to_string(saves) + ".csv"; }
    std::string text;
    int32_t saves = 0;
};

TEST_F(TeamPagesTest, ARankingsPageIsExportedAsItsGridShowsIt)
{
    KeptReport kept;
    // Remembered so that the shell bound before can be put back after the exports.
    franchise::ShellHooks* previous = franchise::BoundHooks().shell;
    franchise::BoundHooks().shell = &kept;
    // The report writers must be running for an export to work; once they are shut down below, the
    // same call answers -1.
    franchise::ReportSinksInit(4);
    ASSERT_EQ(franchise::SettingsWriteInt(franchise::kGameOptions, "OSRM"_cc, 0), tdb::DbResult::Ok);
    Spawn("rank", "teamrankings");
    (void)Call("rank", "Initialize");
    (void)Call("rank", "ToggleChangedRight", {1});  // scoring
    EXPECT_EQ(Call("rank", "GetExportedPath"), "") << "nothing exported yet";
    EXPECT_EQ(Call("rank", "ExportTable"), "0");
    EXPECT_EQ(Call("rank", "GetExportedPath"), "Stats/statreport1.csv") << "the note says where the file went";
    franchise::ReportSinksShutdown();
    EXPECT_EQ(Call("rank", "ExportTable"), "-1") << "no report can be made without its writer";
    // The shell would still answer with the path of the first export, since saves stays at 1. The
    // empty answer shows that the page forgets its path when an export fails.
    EXPECT_EQ(Call("rank", "GetExportedPath"), "") << "a failed export names no file";
    franchise::BoundHooks().shell = previous;

    std::vector<std::string> lines;
    size_t from = 0;
    // Splits the text at CRLF. For "a\r\n\r\nb\r\n" the ends are found at 1, 3 and 6; the blank
    // line at 3 is skipped and the lines are "a" and "b". Text after the last CRLF would not be
    // collected.
    for (size_t end = kept.text.find("\r\n"); end != std::string::npos; end = kept.text.find("\r\n", from)) {
        if (end > from)
            lines.push_back(kept.text.substr(from, end - from));
        // Steps over both characters of the line end.
        from = end + 2;
    }
    ASSERT_EQ(lines.size(), teams_.size() + 1) << kept.text;
    // Seven characters cover the opening quote, a title of four letters, the closing quote and the
    // comma.
    EXPECT_EQ(lines[0].substr(0, 7), "\"" + Ui("TR33") + "\",");
    EXPECT_EQ(lines[1].substr(0, 4), "\"1\",") << "the best first, ranked";
    // Nine commas part ten fields, the same number of columns the scoring page reports to the
    // grid.
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 9) << "ten columns of scoring";
}

}  // namespace
