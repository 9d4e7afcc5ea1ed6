// The league pages' grid on the real runtime and the starter franchise: the page chosen by kind, the natives'
// conventions (capitals, missing arguments, sort info), and the standings against the teams table as a test sets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "match/setup/match_teams.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "tdb/rows.h"
#include "ui/league/box_score.h"
#include "ui/roster/roster_providers.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/script/game_ui.h"
#include "ui/widgets/sheets/game_summary_page.h"

namespace {

using namespace tdb::literals;
using namespace core::literals;

// Each test runs the real script runtime against the starter franchise. A page is made with Spawn
// under a name, and every later Call passes that name to reach it; the tests change the tables
// directly and read the result back as cell text.
class SpreadsheetTest : public test::FranchiseTest {
protected:
    // The franchise data comes first, then the runtime, then the front-end texts that Ui looks up.
    // A fatal failure here makes the test body be skipped, while TearDown still runs.
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the runtime stops while the texts and the database behind its
        // pages are still there.
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        // Some sheets load the league's structure; it is module state and must not reach the next test.
        franchise::LeagueStructureFree();
        FranchiseTest::TearDown();
    }
    // Returns the native's answer as text, whatever its type: "7", "true" or "2,1". The
    // expectation covers only that the native was reached; wrong or missing arguments are answered
    // with "undefined", which the tests compare like any other answer.
    static std::string Call(const char* native, std::vector<kiv::KivValue*> arguments)
    {
        std::array<char, 2048> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "SkvUISkivorSpreadsheetController_GS", arguments));
        return answer.data();
    }
    // The page's name goes first and the numbers follow as integers. Nothing is filled in for
    // numbers left out, which is how the tests reach the natives' handling of missing arguments.
    static std::string Call(const char* sheet, const char* native, std::vector<int32_t> numbers = {})
    {
        std::vector<kiv::KivValue*> arguments{kiv::KivNewString(sheet)};
        for (const int32_t n : numbers)
            arguments.push_back(kiv::KivNewInteger(n));
        return Call(native, arguments);
    }
    // The first argument becomes the name by which Call finds the page, the last one is the kind
    // that decides which page is built. A kind that matches none still lets this call succeed; the
    // page's natives then answer "undefined".
    static void Spawn(const char* path, const char* kind)
    {
        std::array<char, 256> answer{};
        const std::vector<kiv::KivValue*> arguments{kiv::KivNewString(path), kiv::KivNewString("SkvUI"),
                                                    kiv::KivNewString("SkivorSpreadsheetController"),
                                                    kiv::KivNewString(kind)};
        EXPECT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", arguments));
    }
    // Ties and points against are the same for every team, so a test's standings differ only in
    // wins, losses and points scored. A fatal failure returns from this helper alone, and the test
    // goes on.
    static void SetRecord(int32_t team, int32_t wins, int32_t losses, int32_t scored)
    {
        ASSERT_EQ(tdb::DbExec("update TEAM set TSWI = ?, TSLO = ?, TSTI = 0, TSPF = ?, TSPA = 100 where TGID = ?"_q,
                              wins, losses, scored, team),
                  tdb::DbResult::Ok);
    }
    static std::string DisplayName(int32_t team)
    {
        std::string name;
        EXPECT_EQ(tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team), tdb::DbResult::Ok);
        return name;
    }
    // The standings show names in capitals, the draft page's toggle shows them as stored, hence
    // this one beside DisplayName. The cast keeps a byte above 127 from reaching toupper as a
    // negative number.
    static std::string Name(int32_t team)
    {
        std::string name = DisplayName(team);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    }
    static int32_t LeagueTeams() { return static_cast<int32_t>(TeamIds().size()); }
    static std::string Ui(const char* id) { return franchise::LookupUiText(id); }
    // Counts only type 0, in the table's own order. A team given the relocated type drops out of
    // later calls, so a test that moves a team must take the ids before it does so.
    static std::vector<int32_t> TeamIds()
    {
        std::vector<int32_t> ids;
        int32_t id = 0;
        tdb::DbScan teams("select TGID into ? from TEAM where TTYP = 0"_q, &id);
        while (teams.Next())
            ids.push_back(id);
        EXPECT_EQ(teams.Result(), tdb::DbResult::Ok);
        return ids;
    }
};

TEST_F(SpreadsheetTest, StandingsFollowTheTeamsTableAndSortByTheChosenColumn)
{
    const std::vector<int32_t> ids = TeamIds();
    ASSERT_GT(ids.size(), 12u);
    // Every team gets the same weak record first, so the three set afterwards are surely the best,
    // the second and the worst whatever the starter data holds.
    for (const int32_t team : ids)
        SetRecord(team, 1, 5, 200);
    const int32_t best = ids[7];
    const int32_t second = ids[3];
    const int32_t worst = ids[12];
    // The points are beyond what the page will show as a number: this row reads N/A where the 310
    // of the second team is printed as it is.
    SetRecord(best, 9, 0, 4080);
    SetRecord(second, 8, 2, 310);
    SetRecord(worst, 0, 9, 150);
    Spawn("standings", "teamstandings");
    // Before Initialize the page has no sort. Afterwards the answer is three fields: sorted or
    // not, the column, and the direction, where 1 puts the largest first and 0 the smallest.
    EXPECT_EQ(Call("standings", "GetSortInfo"), "false");
    (void)Call("standings", "Initialize");
    EXPECT_EQ(Call("standings", "GetSortInfo"), "true,2,1") << "wins, most first";
    // Row 0 is the header, so the count is one more than the teams, and the first team stands in
    // row 1.
    EXPECT_EQ(Call("standings", "RetrieveNumRows"), std::to_string(LeagueTeams() + 1));
    EXPECT_EQ(Call("standings", "RetrieveNumColumns"), "7");
    EXPECT_EQ(Call("standings", "RetrieveCellData", {0, 2}), "W");
    EXPECT_EQ(Call("standings", "RetrieveCellData", {1, 0}), Name(best)) << "names come in capitals";
    EXPECT_EQ(Call("standings", "RetrieveCellData", {1, 5}), "N/A") << "unknown points";
    EXPECT_EQ(Call("standings", "RetrieveCellData", {2, 0}), Name(second));
    EXPECT_EQ(Call("standings", "RetrieveCellData", {2, 5}), "310");

    // A newly chosen column starts in its own direction: wins began with the most, losses begin
    // with the fewest. The best team has none and so stays in row 1.
    EXPECT_EQ(Call("standings", "SortByColumn", {3, 0}), "true");
    EXPECT_EQ(Call("standings", "GetSortInfo"), "true,3,0") << "losses, fewest first";
    EXPECT_EQ(Call("standings", "RetrieveCellData", {1, 0}), Name(best));
    // The arguments are the same as before, so the flip comes from the page's memory of the sorted
    // column and not from the second number. Nine losses now lead.
    EXPECT_EQ(Call("standings", "SortByColumn", {3, 0}), "true");
    EXPECT_EQ(Call("standings", "GetSortInfo"), "true,3,1") << "the same column again flips the order";
    EXPECT_EQ(Call("standings", "RetrieveCellData", {1, 0}), Name(worst));
    // Seven columns are numbered 0 to 6, so 7 is refused and the current sort is left as it was.
    EXPECT_EQ(Call("standings", "SortByColumn", {7, 0}), "false");
    EXPECT_EQ(Call("standings", "GetSortInfo"), "true,3,1");
    EXPECT_EQ(Call("standings", "SortByColumn", {2}), "undefined") << "the second argument must be there";
}

// Teams level on the sorted column stand in the order the tie-breaks gave them: the league's, a conference's or a
// division's rank, whichever the group shown is ranked by.
TEST_F(SpreadsheetTest, StandingsLevelOnTheSortedColumnFollowTheGroupsRanks)
{
    const std::vector<int32_t> ids = TeamIds();
    // With 4 wins and 4 losses everywhere, the sorted column cannot separate the teams and only
    // the ranks written below can.
    for (const int32_t team : ids)
        SetRecord(team, 4, 4, 200);
    int32_t first = 0;
    int32_t second = 0;
    // The query fills one variable, so it yields the first row of its order: the lowest id of
    // division 0 here, the highest in the next query.
    ASSERT_EQ(tdb::DbExec("select TGID into ? from TEAM where TTYP = 0 and DGID = 0 order by TGID asc"_q, &first),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select TGID into ? from TEAM where TTYP = 0 and DGID = 0 order by TGID desc"_q, &second),
              tdb::DbResult::Ok);
    // The division's last team by id won the tie-breaks, in the division and in the league; the first lost them.
    int32_t rank = 0;
    for (const int32_t team : ids) {
        // The ranks run from 0 without gaps or repeats: the division's highest id gets 0, its
        // lowest gets the last rank, and ++rank is evaluated only for the others, who get 1, 2, 3
        // and so on in table order. The winner having the highest id means that an order by id
        // would fail the test.
        const int32_t at = team == second ? 0 : team == first ? static_cast<int32_t>(ids.size()) - 1 : ++rank;
        // The division rank needs only a clear winner, so 0 stands against 3 for all the rest.
        ASSERT_EQ(tdb::DbExec("update TEAM set tsns = ?, TSDS = ? where TGID = ?"_q, at, team == second ? 0 : 3, team),
                  tdb::DbResult::Ok);
    }
    Spawn("standings", "teamstandings");
    (void)Call("standings", "Initialize");
    EXPECT_EQ(Call("standings", "RetrieveCellData", {1, 0}), Name(second)) << "the league's first";
    // The last row's index equals the number of teams, since the header takes row 0.
    EXPECT_EQ(Call("standings", "RetrieveCellData", {LeagueTeams(), 0}), Name(first)) << "the league's last";
    for (int32_t group = 0; group < 3; ++group)
        (void)Call("standings", "ToggleChangedRight", {0});
    // Three steps right from the whole league pass the two conferences and arrive at the first
    // division, number 0, whose teams were looked up above.
    ASSERT_EQ(Call("standings", "RetrieveToggleValue", {0}), Ui("TR19"));
    EXPECT_EQ(Call("standings", "RetrieveCellData", {1, 0}), Name(second)) << "the division's first";
}

TEST_F(SpreadsheetTest, TheStandingsGroupsCycleThroughConferencesAndDivisions)
{
    Spawn("standings", "teamstandings");
    (void)Call("standings", "Initialize");
    EXPECT_EQ(Call("standings", "RetrieveToggleValue", {0}), "ALL TEAMS");
    (void)Call("standings", "ToggleChangedLeft", {0});
    EXPECT_EQ(Call("standings", "RetrieveToggleValue", {0}), "LAKEMARQUE WEST")
        << "left of the league is the last division";
    int32_t west = 0;
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from TEAM where TTYP = 0 and DGID = 7"_q, &west), tdb::DbResult::Ok);
    // The expected count comes from the table, with one added for the header, so the check holds
    // for any size of division.
    EXPECT_EQ(Call("standings", "RetrieveNumRows"), std::to_string(west + 1));
    (void)Call("standings", "ToggleChangedRight", {0});
    (void)Call("standings", "ToggleChangedRight", {0});
    // The first of the two steps wraps from the last division back to the whole league, the second
    // reaches the first conference.
    EXPECT_EQ(Call("standings", "RetrieveToggleValue", {0}), "DRAVERN");
    int32_t conference = 0;
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from TEAM where TTYP = 0 and CGID = 0"_q, &conference),
              tdb::DbResult::Ok);
    EXPECT_EQ(Call("standings", "RetrieveNumRows"), std::to_string(conference + 1));
    // The native needs to be told which toggle is meant and does not fall back on the first.
    EXPECT_EQ(Call("standings", "RetrieveToggleValue"), "undefined");
    EXPECT_EQ(Call("standings", "SetRowColumnIndex"), "0,0");
}

// A team that has moved to another city is marked as such in its type; it plays on in the league, so it stands in
// the table, counts in its division and holds its picks on the draft page.
TEST_F(SpreadsheetTest, ATeamThatHasMovedCityStandsInTheTableAndHoldsItsPicks)
{
    // The structure is loaded while all the teams still have type 0, before one of them is moved
    // below.
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    const std::vector<int32_t> ids = TeamIds();
    ASSERT_GT(ids.size(), 5u);
    for (const int32_t team : ids)
        SetRecord(team, 1, 5, 200);
    // The ids were read before the move, so their count still includes this team. Asking TeamIds
    // again after the update would give one fewer, and the row counts below would not match.
    const int32_t moved = ids[5];
    SetRecord(moved, 9, 0, 300);
    ASSERT_EQ(tdb::DbExec("update TEAM set TTYP = ? where TGID = ?"_q, franchise::kRelocatedTeamType, moved),
              tdb::DbResult::Ok);
    Spawn("standings", "teamstandings");
    (void)Call("standings", "Initialize");
    EXPECT_EQ(Call("standings", "RetrieveNumRows"), std::to_string(ids.size() + 1));
    EXPECT_EQ(Call("standings", "RetrieveCellData", {1, 0}), Name(moved)) << "the most wins lead";
    int32_t division = 0;
    ASSERT_EQ(tdb::DbExec("select DGID into ? from TEAM where TGID = ?"_q, &division, moved), tdb::DbResult::Ok);
    int32_t inDivision = 0;
    // Both types must be counted here: type 0 alone would miss the moved team and come out one
    // short of the page.
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from TEAM where (TTYP = 0 or TTYP = 5) and DGID = ?"_q, &inDivision,
                          division),
              tdb::DbResult::Ok);
    // The toggle runs league, two conferences, then the divisions by number, so division d lies 3
    // + d steps to the right. For division 2 that is five steps.
    for (int32_t step = 0; step < 3 + division; ++step)
        (void)Call("standings", "ToggleChangedRight", {0});
    EXPECT_EQ(Call("standings", "RetrieveNumRows"), std::to_string(inDivision + 1));
    EXPECT_EQ(Call("standings", "RetrieveCellData", {1, 0}), Name(moved));

    // The table is emptied so that the one pick inserted next accounts for the whole list: header
    // and pick make the 2 rows expected at the end.
    ASSERT_EQ(tdb::DbExec("delete from DRPK"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("insert into DRPK set DPNM = 0, DPID = ?, DPOD = ?"_q, moved, moved), tdb::DbResult::Ok);
    Spawn("draft", "draft");
    (void)Call("draft", "Initialize");
    // Six steps, not five: the first goes from all teams to ids[0], so the sixth shows ids[5], the
    // moved team.
    for (int32_t step = 0; step <= 5; ++step)
        (void)Call("draft", "ToggleChangedRight", {0});
    EXPECT_EQ(Call("draft", "RetrieveToggleValue", {0}), DisplayName(moved))
        << "the moved team keeps its place among the draft's teams";
    EXPECT_EQ(Call("draft", "RetrieveNumRows"), "2");
}

TEST_F(SpreadsheetTest, KindsAreMatchedOverTheirStatedLength)
{
    Spawn("exact", "boxscoresmore");  // the exact kind compares its end as well
    Spawn("awards", "awardsx");
    // This kind is compared only over the length of its known name, so the extra letters do no
    // harm and the page is built.
    Spawn("prefix", "teamstandingsplus");
    // No page was built for this kind, and the natives answer for an unknown page as they do for
    // bad arguments.
    EXPECT_EQ(Call("exact", "RetrieveNumColumns"), "undefined");
    EXPECT_EQ(Call("awards", "RetrieveNumColumns"), "undefined");
    (void)Call("prefix", "Initialize");
    EXPECT_EQ(Call("prefix", "RetrieveNumColumns"), "7");
}

TEST_F(SpreadsheetTest, DraftPicksShowWhoHoldsThemAndFilterByTeam)
{
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    const std::vector<int32_t> ids = TeamIds();
    const int32_t teams = static_cast<int32_t>(ids.size());
    ASSERT_EQ(tdb::DbExec("delete from DRPK"_q), tdb::DbResult::Ok);
    // Pick numbers count from 0 across all rounds. Pick 0 is round 1, pick 1; number teams + 2
    // divides into one full round and a remainder of 2, so it reads round 2, pick 3. The middle
    // pick is held by one team and was earned by another.
    const struct {
        int32_t number, team, original;
    } picks[] = {{0, ids[0], ids[0]}, {1, ids[1], ids[2]}, {teams + 2, ids[0], ids[0]}};
    for (const auto& pick : picks)
        ASSERT_EQ(
            tdb::DbExec("insert into DRPK set DPNM = ?, DPID = ?, DPOD = ?"_q, pick.number, pick.team, pick.original),
            tdb::DbResult::Ok);
    Spawn("draft", "draft");
    (void)Call("draft", "Initialize");
    EXPECT_EQ(Call("draft", "GetNoDataMessage"), Ui("NDOR"));
    // The header and three picks.
    ASSERT_EQ(Call("draft", "RetrieveNumRows"), "4");
    EXPECT_EQ(Call("draft", "RetrieveCellData", {1, 0}), "RD 1  PK 1");
    EXPECT_EQ(Call("draft", "RetrieveCellData", {3, 0}), "RD 2  PK 3");
    // The holder's abbreviation comes first, the original owner's in brackets. The text is built
    // from the same lookups that the table was filled from, so no team name is fixed in the test.
    EXPECT_EQ(Call("draft", "RetrieveCellData", {2, 1}),
              franchise::CopyTeamAbbrev(ids[1]) + " (" + franchise::CopyTeamAbbrev(ids[2]) + ")")
        << "a traded pick names the team that earned it";
    EXPECT_EQ(Call("draft", "RetrieveCellData", {1, 2}), Ui("BS52")) << "no player is drafted outside the draft";

    (void)Call("draft", "ToggleChangedRight", {0});
    EXPECT_EQ(Call("draft", "RetrieveToggleValue", {0}), DisplayName(ids[0])) << "the chosen team by its name";
    // The first team holds picks 0 and teams + 2; with the header that is three rows.
    EXPECT_EQ(Call("draft", "RetrieveNumRows"), "3") << "the first team's two picks";
    (void)Call("draft", "ToggleChangedLeft", {0});
    EXPECT_EQ(Call("draft", "RetrieveToggleValue", {0}), Ui("RO05"));
    (void)Call("draft", "ToggleChangedLeft", {0});
    // Left of the entry for all teams the toggle wraps to the last team. It holds nothing, so only
    // the header is left.
    EXPECT_EQ(Call("draft", "RetrieveToggleValue", {0}), DisplayName(ids.back()));
    EXPECT_EQ(Call("draft", "RetrieveNumRows"), "1") << "the last team holds no pick";
}

// A prospect whom nobody has taken carries his projection in the numbers of the picks made: in DRPL the projected
// pick (teams x projected round + place, both from 1), in PLAY the projected round and place. The page names for a
// pick the player drafted there, during the draft and after it, never a prospect who was merely expected there.
TEST_F(SpreadsheetTest, APickNamesThePlayerDraftedThereNotAProspectProjectedThere)
{
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    const std::vector<int32_t> ids = TeamIds();
    const int32_t teams = static_cast<int32_t>(ids.size());
    const int32_t pick = teams + 2;  // round 2, place 3
    ASSERT_EQ(tdb::DbExec("delete from DRPK"_q), tdb::DbResult::Ok);
    // Every pick up to and including the one under test exists, so pick number n stands in row n +
    // 1, below the header.
    for (int32_t number = 0; number <= pick; ++number)
        ASSERT_EQ(tdb::DbExec("insert into DRPK set DPNM = ?, DPID = ?, DPOD = ?"_q, number, ids[number % teams],
                              ids[number % teams]),
                  tdb::DbResult::Ok);
    std::vector<int32_t> players;
    int32_t player = 0;
    tdb::DbScan some("select PGID into ? from PLAY order by PGID"_q, &player);
    // The ids come in ascending order, so the two undrafted prospects always precede the drafted
    // player.
    while (some.Next() && players.size() < 3)
        players.push_back(player);
    ASSERT_EQ(players.size(), 3u);
    // Listed first, so that a read by number alone would find them before the pick.
    const int32_t expectedThere = players[0];   // projected in round 1, place 2: pick teams + 2 in DRPL
    const int32_t projectedThere = players[1];  // projected in round 2, place 3: the pick's round and place in PLAY
    const int32_t drafted = players[2];
    // Nobody else may count as a first-year player, or the starter data's own rookies could match
    // the round and place used below.
    ASSERT_EQ(tdb::DbExec("update PLAY set PYRP = 1 where PYRP = 0"_q), tdb::DbResult::Ok);
    // Each of the first two rows is a false match. One has the pick's own number in DRPL, since
    // teams x 1 + 2 equals teams + 2; the other has the pick's round 2 and place 3 in PLAY. Both
    // have no team, and only the third has the team that made the pick.
    const struct {
        int32_t player, round, place, pickNumber, team;
    } prospects[] = {{expectedThere, 1, 2, teams + 2, franchise::kNoTeam},
                     {projectedThere, 2, 3, 2 * teams + 3, franchise::kNoTeam},
                     {drafted, 2, 3, pick, ids[pick % teams]}};
    ASSERT_EQ(tdb::DbExec("delete from DRPL"_q), tdb::DbResult::Ok);
    for (const auto& p : prospects) {
        ASSERT_EQ(
            tdb::DbExec("update PLAY set PYRP = 0, PDRO = ?, PDPI = ? where PGID = ?"_q, p.round, p.place, p.player),
            tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("insert into DRPL set PGID = ?, DRTM = ?, DPNM = ?"_q, p.player, p.team, p.pickNumber),
                  tdb::DbResult::Ok);
    }
    std::string first;
    std::string last;
    int32_t position = 0;
    ASSERT_EQ(tdb::DbExec("select PFNA into ?, PLNA into ?, PPOS into ? from PLAY where PGID = ?"_q, &first, &last,
                          &position, drafted),
              tdb::DbResult::Ok);
    // The cell's form is position, comma, initial, full stop and last name, all in capitals. It is
    // built from the drafted player's own row.
    std::string named = std::string(franchise::PosAbbrev({franchise::PosScheme::Player, position})) + ", " +
                        first.substr(0, 1) + ". " + last;
    std::ranges::transform(named, named.begin(), [](unsigned char c) { return std::toupper(c); });

    franchise::SeasonManager& season = franchise::Season();
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    // The page asks the season what is going on, so the task is set to draft day before it is
    // initialised.
    ASSERT_EQ(season.ReplaceCurrentTask(franchise::TaskType::DraftDay), tdb::DbResult::Ok);
    (void)tdb::DbExec("delete from DRIN"_q);
    // The draft stands at the pick after the one under test, so that one counts as already made.
    ASSERT_EQ(tdb::DbExec("insert into DRIN set DRST = 1, DPNM = ?, TGID = ?"_q, pick + 1, ids[(pick + 1) % teams]),
              tdb::DbResult::Ok);
    Spawn("draft", "draft");
    (void)Call("draft", "Initialize");
    EXPECT_EQ(Call("draft", "RetrieveCellData", {pick + 1, 0}), "RD 2  PK 3");
    EXPECT_EQ(Call("draft", "RetrieveCellData", {pick + 1, 2}), named) << "during the draft";
    // Row pick holds pick number pick - 1, one earlier. It has passed too, but no player in DRPL
    // was taken there, so the cell has the text for nobody.
    EXPECT_EQ(Call("draft", "RetrieveCellData", {pick, 2}), Ui("BS52")) << "the pick before was made by nobody";

    // The second half leaves draft day, so the page can no longer go by the running draft and has
    // to tell from the calendar that it is over.
    ASSERT_EQ(season.ReplaceCurrentTask(franchise::TaskType::OpenTime), tdb::DbResult::Ok);
    // Static, because the clock source is a lambda without captures, which can read a static
    // variable but not an ordinary local one.
    static franchise::Slot now;
    // One slot past the draft's end is the earliest moment after it. The assertion below confirms
    // that the calendar agrees before the page is asked.
    now = static_cast<franchise::Slot>(franchise::CalEventSlot(franchise::Milestone::DraftEnd) + 1);
    franchise::CalSetClockSource([] { return now; });
    ASSERT_TRUE(franchise::CalNowInEventRange(franchise::Milestone::DraftEnd, franchise::Milestone::TrainingCampStart));
    (void)Call("draft", "Initialize");
    EXPECT_EQ(Call("draft", "RetrieveCellData", {pick + 1, 2}), named) << "after the draft";
    // The clock source and the season are module state, so both are put back before another test
    // runs.
    franchise::CalSetClockSource(nullptr);
    (void)season.Shutdown();
    season.Reset();
}

TEST_F(SpreadsheetTest, PlayerSeasonsSortByWholeValuesAndKeepTheCareerLast)
{
    int32_t player = 0;
    // The position matters: the page chooses its opening category by it, and the rushing columns
    // checked below are the ones a running back opens on.
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where PPOS = 1"_q, &player), tdb::DbResult::Ok);
    // The player's own season and career rows go first, so the rows inserted below are the only
    // ones the page can list for him.
    for (const char* table : {"PSOF", "PCOF"})
        ASSERT_EQ(tdb::DbDelete(tdb::DbTableList(*core::ParseFourCc(table)), tdb::DbCol("PGID"_cc) == player),
                  tdb::DbResult::Ok);
    // Yards per carry come to 5.0, 400.0 and 3.0. The middle season is extreme on purpose: its
    // average is far above the others and goes past a 16-bit value when held in hundredths.
    const struct {
        int32_t season, yards, carries;
    } seasons[] = {{1, 500, 100}, {2, 400, 1}, {3, 900, 300}};
    for (const auto& season : seasons)
        ASSERT_EQ(tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, suya = ?, suat = ?"_q, player, season.season,
                              season.yards, season.carries),
                  tdb::DbResult::Ok);
    // The career row is the sum of the three seasons: 500 + 400 + 900 yards and 100 + 1 + 300
    // carries. 1800 over 401 is 4.488, shown rounded as 4.5.
    ASSERT_EQ(tdb::DbExec("insert into PCOF set PGID = ?, cuya = 1800, cuat = 401"_q, player), tdb::DbResult::Ok);
    // The page takes its player from this shared state, not from an argument, so it is set before
    // Initialize.
    ui::PlayerListState().statsPlayer = player;
    Spawn("player", "playerstatsz");
    (void)Call("player", "Initialize");
    EXPECT_EQ(Call("player", "RetrieveToggleValue", {0}), Ui("PST2")) << "a running back opens on rushing";
    // The header, three seasons and the career line.
    ASSERT_EQ(Call("player", "RetrieveNumRows"), "5");
    // Seasons are stored as numbers and shown as years: 1 reads 2006, 2 reads 2007 and 3 reads
    // 2008.
    EXPECT_EQ(Call("player", "RetrieveCellData", {1, 0}), "2006");
    EXPECT_EQ(Call("player", "RetrieveCellData", {4, 0}), Ui("PU06"));
    EXPECT_EQ(Call("player", "RetrieveCellData", {4, 4}), "4.5") << "career yards per carry, 1800 over 401";
    EXPECT_EQ(Call("player", "RetrieveCellData", {2, 4}), "400.0");

    // The averages sort as 40000, 500 and 300 hundredths, so the years read 2007, 2006, 2008. As a
    // signed 16-bit number 40000 would be -25536 and would fall to the end. The career line takes
    // no part and stays in row 4.
    EXPECT_EQ(Call("player", "SortByColumn", {4, 0}), "true");
    EXPECT_EQ(Call("player", "RetrieveCellData", {1, 0}), "2007")
        << "40000 hundredths of a yard is the largest, not a negative half-word";
    EXPECT_EQ(Call("player", "RetrieveCellData", {2, 0}), "2006");
    EXPECT_EQ(Call("player", "RetrieveCellData", {3, 0}), "2008");
    EXPECT_EQ(Call("player", "RetrieveCellData", {4, 0}), Ui("PU06"));
    EXPECT_EQ(Call("player", "SortByColumn", {4, 0}), "true");
    // Flipped, the lowest average leads: 3.0, from 2008.
    EXPECT_EQ(Call("player", "RetrieveCellData", {1, 0}), "2008");
    // The year column cannot be sorted by, and 7 is not a sortable column either; both are
    // refused.
    EXPECT_EQ(Call("player", "SortByColumn", {0, 0}), "false");
    EXPECT_EQ(Call("player", "SortByColumn", {7, 0}), "false");

    // Another category's rows come in season order and carry no sort mark of the old one.
    (void)Call("player", "ToggleChangedRight", {0});
    // The sort made on rushing is dropped with the change of category. Going back does not bring
    // it back either, so the seasons stand in their own order again.
    EXPECT_EQ(Call("player", "GetSortInfo"), "false");
    (void)Call("player", "ToggleChangedLeft", {0});
    EXPECT_EQ(Call("player", "GetSortInfo"), "false");
    EXPECT_EQ(Call("player", "RetrieveCellData", {1, 0}), "2006");
}

TEST_F(SpreadsheetTest, AwardsNameEachWinnerWithTheTeamHeLedOrPlayedFor)
{
    const int32_t season = franchise::CalSeasonIndex();
    int32_t player = 0;
    int32_t team = 0;
    std::string first;
    std::string last;
    ASSERT_EQ(tdb::DbExec("select PGID into ?, TGID into ?, PFNA into ?, PLNA into ? from PLAY where TGID < 1009"_q,
                          &player, &team, &first, &last),
              tdb::DbResult::Ok);
    // Other awards in the starter data would add rows, so both tables are emptied before the four
    // below go in.
    ASSERT_EQ(tdb::DbExec("delete from AYPL"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from AWPL"_q), tdb::DbResult::Ok);
    // Three of the four are shown. Type 0 comes before type 1, and within type 1 group 1 comes
    // before group 0, so the rows are {0, 3}, {1, 1}, {1, 0}. They are inserted in another order,
    // so the page must do the sorting.
    const struct {
        int32_t type, group;
    } awards[] = {{13, 3}, {1, 0}, {1, 1}, {0, 3}};
    // They are dated one season back. The current season has no awards, and the page then falls
    // back on the last one.
    for (const auto& award : awards)
        ASSERT_EQ(tdb::DbExec("insert into AYPL set SEYR = ?, PGID = ?, PAat = ?, CGID = ?"_q, season - 1, player,
                              award.type, award.group),
                  tdb::DbResult::Ok);
    Spawn("awards", "awards");
    (void)Call("awards", "Initialize");
    EXPECT_EQ(Call("awards", "RetrieveToggleValue", {0}), Ui("CN01"));
    (void)Call("awards", "ToggleChangedRight", {0});
    EXPECT_EQ(Call("awards", "RetrieveToggleValue", {0}), Ui("NC13"));
    ASSERT_EQ(Call("awards", "RetrieveNumRows"), "4") << "last season's, as this one has none; type 13 is not shown";
    EXPECT_EQ(Call("awards", "RetrieveCellData", {1, 0}), Ui("TR10") + " " + Ui("TC16"));
    EXPECT_EQ(Call("awards", "RetrieveCellData", {2, 0}), Ui("WN07") + " " + Ui("TC17")) << "the larger group first";
    EXPECT_EQ(Call("awards", "RetrieveCellData", {3, 0}), Ui("WN08") + " " + Ui("TC17"));
    std::string winner = first + " " + last + " (" + franchise::CopyTeamAbbrev(team) + ")";
    for (char& c : winner)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The cell keeps 31 characters. For a shorter text substr returns the whole, so one
    // expectation serves for names of any length.
    EXPECT_EQ(Call("awards", "RetrieveCellData", {1, 1}), winner.substr(0, 31));
}

TEST_F(SpreadsheetTest, ASkivorAwardNamesTheTeamThatTheHistoryHasHimLeadThatSeason)
{
    const int32_t season = franchise::CalSeasonIndex();
    int32_t skivor = 0;
    int32_t team = 0;
    std::string first;
    std::string last;
    ASSERT_EQ(tdb::DbExec("select CCID into ?, TGID into ?, CRFN into ?, CRLN into ? from SKVR where TGID < 32"_q,
                          &skivor, &team, &first, &last),
              tdb::DbResult::Ok);
    // A team other than his present one, so that the history's answer cannot be confused with the
    // team in his own row.
    const int32_t otherTeam = team == 0 ? 1 : 0;
    std::string name = first + " " + last;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The cut comes after the team is added, so with a long name part of the abbreviation may be
    // lost, here as on the page.
    const auto withTeam = [&](int32_t of) { return (name + " (" + franchise::CopyTeamAbbrev(of) + ")").substr(0, 31); };
    ASSERT_EQ(tdb::DbExec("delete from OWCA"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from OCIS where CCID = ?"_q, skivor), tdb::DbResult::Ok);
    Spawn("awards", "awards");
    // Initialize runs again each time, so the page reads the tables as the test has just changed
    // them. Two rows are the header and one award.
    const auto winnerShown = [&] {
        (void)Call("awards", "Initialize");
        EXPECT_EQ(Call("awards", "RetrieveNumRows"), "2");
        return Call("awards", "RetrieveCellData", {1, 1});
    };

    // Last season's award: the team of the post he held then, as the history keeps it.
    ASSERT_EQ(tdb::DbExec("insert into OWCA set SEYR = ?, CAWD = 0, CCID = ?"_q, season - 1, skivor),
              tdb::DbResult::Ok);
    ASSERT_EQ(
        tdb::DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = 0, SEYR = ?"_q, skivor, otherTeam, season - 1),
        tdb::DbResult::Ok);
    EXPECT_EQ(winnerShown(), withTeam(otherTeam));
    // His own row still names a team, but the page does not use it for a past season: with the
    // history gone, only the name is left.
    ASSERT_EQ(tdb::DbExec("delete from OCIS where CCID = ?"_q, skivor), tdb::DbResult::Ok);
    EXPECT_EQ(winnerShown(), name.substr(0, 31)) << "a past season the history does not hold";

    // This season's, given before the year's end writes the season to the history: the name alone until then.
    ASSERT_EQ(tdb::DbExec("insert into OWCA set SEYR = ?, CAWD = 0, CCID = ?"_q, season, skivor), tdb::DbResult::Ok);
    EXPECT_EQ(winnerShown(), name.substr(0, 31));
    ASSERT_EQ(tdb::DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = 0, SEYR = ?"_q, skivor, team, season),
              tdb::DbResult::Ok);
    // His present team appears only now that the history has a row for this season.
    EXPECT_EQ(winnerShown(), withTeam(team)) << "once the year's end has written it";
}

TEST_F(SpreadsheetTest, EveryAwardsNameFitsItsCellWhole)
{
    // A player award is named by its group's word and the award's own text; the cell keeps 31 characters.
    constexpr const char* kGroupWords[] = {"WN08", "WN07", "TR10"};
    constexpr const char* kPlayerAwards[] = {"TC16", "TC17", "TC18", "TC19", "TC20", "TC21", "TC22", "TC23",
                                             "TC24", "TC25", "TC26", "TC27", "TC28", "TC29", "TC30"};
    constexpr const char* kSkivorAwards[] = {"TC03", "TC12", "TC13", "TC15", "TC16", "TC09", "TC01", "TC07"};
    // All 45 pairs of group word and award are tried, with the space between them counted. A word
    // of 10 characters, for example, leaves 20 for the award's text. A pair that is too long is
    // named in the failure.
    for (const char* group : kGroupWords)
        for (const char* award : kPlayerAwards) {
            const std::string name = Ui(group) + " " + Ui(award);
            EXPECT_LE(name.size(), 31u) << name;
        }
    // These stand in the cell alone, without a group word, so each text has all 31 characters to
    // itself.
    for (const char* award : kSkivorAwards)
        EXPECT_LE(Ui(award).size(), 31u) << Ui(award);
}

TEST_F(SpreadsheetTest, TheGameSummaryShowsOneSidesPlayersOrBothTeamsFigures)
{
    // With no controller in the match and no team of the user's own, the home side is the one called the user's.
    const std::vector<int32_t> teams = TeamIds();
    ASSERT_GE(teams.size(), 2u);
    const int32_t home = teams[0];
    const int32_t user = teams[1];  // the away team: the other side
    // The table is emptied so that the match has just this one game to take its two teams from.
    // TeamDbLoad reads them, so it comes after the insert.
    ASSERT_EQ(tdb::DbDelete("GINF"_cc, {}), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("insert into GINF set GHTG = ?, GATG = ?"_q, home, user), tdb::DbResult::Ok);
    ASSERT_EQ(match::TeamDbLoad(), tdb::DbResult::Ok);
    const auto firstPlayer = [](int32_t team) {
        int32_t player = 0;
        EXPECT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, team), tdb::DbResult::Ok);
        return player;
    };
    const int32_t runner = firstPlayer(home);
    const int32_t rival = firstPlayer(user);
    // One player on each side with clearly different figures: 50 yards on 10 carries average 5.0,
    // 120 on 20 average 6.0. A page that showed the wrong side would fail on the name and on both
    // numbers.
    for (const auto& [player, yards, carries] : {std::tuple{runner, 50, 10}, {rival, 120, 20}}) {
        int32_t position = 0;
        ASSERT_EQ(tdb::DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, player), tdb::DbResult::Ok);
        // PLGA puts the player in the game and on a side, PGOF holds what he did in it. The page
        // needs both to list him under the right team.
        ASSERT_EQ(tdb::DbExec("insert into PLGA set PGID = ?, PPOS = ?, TGID = ?"_q, player, position,
                              player == runner ? home : user),
                  tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("insert into PGOF set PGID = ?, guya = ?, guat = ?"_q, player, yards, carries),
                  tdb::DbResult::Ok);
    }
    const auto label = [](int32_t player) {
        int32_t position = 0;
        EXPECT_EQ(tdb::DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, player), tdb::DbResult::Ok);
        std::string text = franchise::FormatPlayerShortName(player) + " " +
                           std::string(franchise::PosAbbrev({franchise::PosScheme::Player, position}));
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };

    struct Case {
        int32_t kind;
        int32_t player;
        const char* yards;
        const char* average;
    };
    // The same figures asked for from both sides: kind 1 lists the home team's players, kind 10
    // the away team's.
    for (const Case& c : {Case{1, runner, "50", "5.0"}, Case{10, rival, "120", "6.0"}}) {
        // The kind is shared state that the page picks up when it is made, so it is set before
        // Spawn. Each kind gets a page name of its own, so the second page does not meet the
        // first.
        ui::SetGameStatSummaryKind(c.kind);
        const std::string path = "summary" + std::to_string(c.kind);
        Spawn(path.c_str(), "gamestatsummary");
        (void)Call(path.c_str(), "Initialize");
        // Both players have figures, but only one side is listed: the header and one row.
        EXPECT_EQ(Call(path.c_str(), "RetrieveNumRows"), "2") << c.kind;
        EXPECT_EQ(Call(path.c_str(), "RetrieveNumColumns"), "9") << c.kind;
        EXPECT_EQ(Call(path.c_str(), "RetrieveCellData", {0, 1}), "YDS");
        EXPECT_EQ(Call(path.c_str(), "RetrieveCellData", {1, 0}), label(c.player)) << c.kind;
        EXPECT_EQ(Call(path.c_str(), "RetrieveCellData", {1, 1}), c.yards) << c.kind;
        EXPECT_EQ(Call(path.c_str(), "RetrieveCellData", {1, 4}), c.average) << c.kind;
    }

    // The special teams comparison works the punting average out of yards and punts; possession reads as a clock.
    ASSERT_EQ(tdb::DbDelete("TSGA"_cc, {}), tdb::DbResult::Ok);
    // The home side punts 10 times for 400 yards, an average of 40.0. The away side never punts,
    // and its average reads 0.0 instead of dividing by zero. Possession is in seconds: 1865 is
    // 31:05 and 1735 is 28:55, together an hour.
    for (const auto& [team, punted, punts, returned, held] :
         {std::tuple{home, 400, 10, 90, 1865}, {user, 0, 0, 30, 1735}})
        ASSERT_EQ(tdb::DbExec("insert into TSGA set TGID = ?, tsPd = ?, tspu = ?, tspr = ?, tspt = ?"_q, team, punted,
                              punts, returned, held),
                  tdb::DbResult::Ok);
    ui::SetGameStatSummaryKind(21);
    Spawn("special", "gamestatsummary");
    (void)Call("special", "Initialize");
    EXPECT_EQ(Call("special", "RetrieveNumColumns"), "5");
    // This kind compares the teams, so there is one row for each side below the header.
    ASSERT_EQ(Call("special", "RetrieveNumRows"), "3");
    EXPECT_EQ(Call("special", "RetrieveCellData", {1, 1}), "90");  // most return yards first
    EXPECT_EQ(Call("special", "RetrieveCellData", {1, 3}), "40.0");
    EXPECT_EQ(Call("special", "RetrieveCellData", {2, 3}), "0.0");
    ui::SetGameStatSummaryKind(18);
    Spawn("overall", "gamestatsummary");
    (void)Call("overall", "Initialize");
    EXPECT_EQ(Call("overall", "RetrieveNumColumns"), "11");
    // Which team stands first is not fixed here, so either side's time is accepted; only the clock
    // format and the two values matter.
    const std::string possession = Call("overall", "RetrieveCellData", {1, 9});
    EXPECT_TRUE(possession == "31:05" || possession == "28:55") << possession;
}

// The schedule tests start with no games at all, so a page lists only what AddGame and the tests'
// own inserts put in. The calendar (CZPT), the year's copy (SCCO) and the schedule of the phase in
// play (SCHD) are separate tables, and several tests depend on their disagreeing.
class ScheduleSheetTest : public SpreadsheetTest {
protected:
    void SetUp() override
    {
        SpreadsheetTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("delete from CZPT"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("delete from SCCO"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("delete from SCHD"_q), tdb::DbResult::Ok);
        // The season stands in the first preseason week, week type 0 and week 0, unless a test
        // moves it on.
        ASSERT_EQ(tdb::DbExec("update SEAI set SEWT = 0, SEWN = 0"_q), tdb::DbResult::Ok);
        const std::vector<int32_t> ids = TeamIds();
        user_ = franchise::FranUserTeamId();
        // The page falls back on the league's first team when the user runs none, so user_ has to
        // follow the same rule or the tests would look at another team's games.
        if (std::find(ids.begin(), ids.end(), user_) == ids.end())
            user_ = franchise::LeagueTeamIdAt(0);  // the page's choice when the user runs no team
        for (const int32_t id : ids)
            if (id != user_)
                others_.push_back(id);
        // The tests use up to three opponents by index, so fewer would read past the end.
        ASSERT_GE(others_.size(), 3u);
    }
    void TearDown() override
    {
        (void)franchise::Season().Shutdown();
        // A test may leave a message open; it is withdrawn before the runtime that shows it is
        // stopped.
        ui::GenPopCancelRequest();
        SpreadsheetTest::TearDown();
    }
    // Adds one game to the calendar and to the year's copy, but not to SCHD; a test that needs it
    // there inserts it itself. In these tests status 1 is still to be played, 2 a win for the
    // visitors, 3 for the hosts, 4 a tie, and 5 a play-off game without teams.
    void AddGame(int32_t id, int32_t slot, int32_t week, int32_t number, int32_t weekType, int32_t home, int32_t away,
                 int32_t homeScore, int32_t awayScore, int32_t status)
    {
        // The week takes the low byte, the game number the second and the week type the bits from
        // 16 up, so week and number must stay below 256. Week 17, number 1, type 50 gives 17 + 256
        // + 3276800 = 3277073.
        const uint32_t packed =
            static_cast<uint32_t>(week) | static_cast<uint32_t>(number) << 8 | static_cast<uint32_t>(weekType) << 16;
        ASSERT_EQ(tdb::DbExec("insert into CZPT set CZPA = ?, CZPB = 1, CZPC = ?, CZPD = 12, CZPE = ?, CZPF = ?, "
                              "CZPG = ?"_q,
                              id, slot, home, away, packed),
                  tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("insert into SCCO set SEWN = ?, SGNM = ?, SEWT = ?, GHTG = ?, GATG = ?, GHSC = ?, "
                              "GASC = ?, GSTA = ?"_q,
                              week, number, weekType, home, away, homeScore, awayScore, status),
                  tdb::DbResult::Ok);
    }
    // Called once a test has put all its rows in and set the current week.
    void Start() { ASSERT_EQ(franchise::Season().Start(), tdb::DbResult::Ok); }
    int32_t user_ = 0;
    // All the league's teams but user_, in table order.
    std::vector<int32_t> others_;
};

TEST_F(ScheduleSheetTest, ResultsReadFromTheChosenTeamsSideOnlyInItsOwnGames)
{
    // One game of each sort: the user's team wins away, two others play to a result, two others
    // have not played. All are in the same week, so the week view lists all three and the user's
    // own view only the first.
    AddGame(1, 100, 0, 0, 0, others_[0], user_, 17, 24, 2);  // a road win
    AddGame(2, 110, 0, 1, 0, others_[1], others_[2], 10, 3, 3);
    AddGame(3, 120, 0, 2, 0, others_[2], others_[0], 0, 0, 1);
    Start();
    Spawn("schedule", "kglschedule");
    (void)Call("schedule", "Initialize");
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {0}), Ui("NS02")) << "a preseason week shows the preseason";
    EXPECT_EQ(Call("schedule", "RetrieveNumRows"), "2") << "only the user's own game";
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {1, 1}), "W  17 - 24") << "the home score comes first";
    // Column 3 holds the visitors, here the user's team. The score keeps the home side first, so a
    // road win reads with the smaller number in front.
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {1, 3}), Name(user_));

    (void)Call("schedule", "ToggleChangedLeft", {0});
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {0}), "WEEK VIEW");
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {1}), "PRESEASON - 1");
    // The week view drops the filter by team: the header and all three games.
    ASSERT_EQ(Call("schedule", "RetrieveNumRows"), "4");
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {1, 1}), "W  17 - 24");
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {2, 1}), "10 - 3") << "the user's team did not play";
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {3, 1}), "  --  ") << "not played yet";

    (void)Call("schedule", "ToggleChangedLeft", {1});
    // Left of the first preseason week the toggle wraps to the last regular one, where no game was
    // added.
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {1}), "REGULAR - 17");
    EXPECT_EQ(Call("schedule", "RetrieveNumRows"), "1");
    for (int step = 0; step < 5; ++step)
        (void)Call("schedule", "ToggleChangedRight", {1});
    // Five steps right: back to preseason 1, then 2, 3 and 4, then the first regular week. One
    // step left from there returns to preseason 4, so the two phases join without a gap.
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {1}), "REGULAR - 1");
    (void)Call("schedule", "ToggleChangedLeft", {1});
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {1}), "PRESEASON - 4");
}

// A game just played is final in the schedule of the phase in play, even where the year's copy still holds it as to
// be played: the page shows the result at once, and its box score the same score.
TEST_F(ScheduleSheetTest, AGamePlayedThisWeekShowsItsResultBeforeTheWeekCloses)
{
    constexpr int32_t kRegular = 25;
    // Both games stand as unplayed in the year's copy. The result of the first is written only to
    // SCHD below, so the page can show it only by reading that table.
    AddGame(1, 100, 0, 0, kRegular, user_, others_[0], 0, 0, 1);
    AddGame(2, 110, 1, 0, kRegular, others_[1], user_, 0, 0, 1);
    ASSERT_EQ(tdb::DbExec("insert into SCHD set SEWN = 0, SGNM = 0, SEWT = ?, GHTG = ?, GATG = ?, GHSC = 27, "
                          "GASC = 20, GSTA = 3"_q,
                          kRegular, user_, others_[0]),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("insert into SCHD set SEWN = 1, SGNM = 0, SEWT = ?, GHTG = ?, GATG = ?, GSTA = 1"_q, kRegular,
                          others_[1], user_),
              tdb::DbResult::Ok);
    // The season is moved to the first regular week, which makes SCHD the schedule of the phase in
    // play and the regular season the view the page opens on.
    ASSERT_EQ(tdb::DbExec("update SEAI set SEWT = ?, SEWN = 0"_q, kRegular), tdb::DbResult::Ok);
    Start();
    Spawn("schedule", "kglschedule");
    (void)Call("schedule", "Initialize");
    ASSERT_EQ(Call("schedule", "RetrieveNumRows"), "3");
    // The 0 - 0 and the status in the year's copy are passed over for the 27 - 20 in SCHD; the
    // user's team is at home, so it is a win.
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {1, 1}), "W  27 - 20");
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {2, 1}), "  --  ") << "the next week's game is to be played";
}

// Once the regular season has taken the phase's schedule, the preseason's results are in the year's copy alone,
// beside regular-season games of the same week numbers, game numbers and hosts.
TEST_F(ScheduleSheetTest, ThePreseasonsResultsStayOnceTheRegularSeasonHasBegun)
{
    constexpr int32_t kRegular = 25;
    // This game and the next share week 0, number 0 and the host, and differ only in week type and
    // visitors. A lookup that left out the week type would give one the other's result.
    AddGame(1, 900, 0, 0, kRegular, user_, others_[1], 0, 0, 1);
    AddGame(2, 100, 0, 0, 0, user_, others_[0], 20, 20, 4);
    // Only the regular-season game is copied, so the tied preseason game is found nowhere but in
    // the year's copy.
    ASSERT_EQ(tdb::DbExec("insert into SCHD * select * from SCCO where SEWT = ?"_q, kRegular), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SEAI set SEWT = ?, SEWN = 0"_q, kRegular), tdb::DbResult::Ok);
    Start();
    Spawn("schedule", "kglschedule");
    (void)Call("schedule", "Initialize");
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {1, 1}), "  --  ");
    (void)Call("schedule", "ToggleChangedLeft", {0});
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {0}), Ui("NS02"));
    ASSERT_EQ(Call("schedule", "RetrieveNumRows"), "2");
    // The visitors tell the two games apart: others_[0] came in the preseason, others_[1] comes in
    // the regular season.
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {1, 3}), Name(others_[0]));
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {1, 1}), "T  20 - 20");
}

TEST_F(ScheduleSheetTest, PlayoffGamesWithoutTeamsShowTheirRoundAndTheTeamToggleRests)
{
    AddGame(1, 400, 17, 0, 50, others_[0], others_[1], 31, 30, 3);
    // Team 1023 on both sides stands for teams not yet known. The row is listed with the round's
    // name in place of a team and dashes for the score and the visitors.
    AddGame(2, 410, 17, 1, 50, 1023, 1023, 0, 0, 5);
    Start();
    Spawn("schedule", "kglschedule");
    (void)Call("schedule", "Initialize");
    (void)Call("schedule", "ToggleChangedRight", {0});
    (void)Call("schedule", "ToggleChangedRight", {0});
    // Two steps right from the preseason, past the regular season, lead to the play-offs.
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {0}), Ui("NS01"));
    ASSERT_EQ(Call("schedule", "RetrieveNumRows"), "3");
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {1, 1}), "31 - 30") << "no side is taken in the play-offs";
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {2, 2}), "WC PLAYOFF");
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {2, 1}), " -- ");
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {2, 3}), " -- ");
    // The second toggle has nothing to choose in this view, so a step must leave its text
    // unchanged.
    const std::string before = Call("schedule", "RetrieveToggleValue", {1});
    (void)Call("schedule", "ToggleChangedRight", {1});
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {1}), before);

    // The chosen game is cleared to week -1 first, so the last check can tell that the refused
    // selection has set no game.
    ui::BoxScoreSetGame(-1, -1, 1023, 1023, 0, 0);
    (void)Call("schedule", "SelectCell", {0, 1});
    EXPECT_EQ(ui::GenPopCurrent().body, Ui("SC11")) << "this week's box scores are of another week";
    EXPECT_EQ(ui::BoxScoreChosenGame().week, -1);
}

// The divisional round's hosts are named as the wild-card round is paired, in both schedules, while the calendar's
// games learn their teams only as their week begins. The round is listed all the same, by its name.
TEST_F(ScheduleSheetTest, APlayoffRoundWhoseHostIsNamedIsListedBeforeItsWeekBegins)
{
    constexpr int32_t kWildCard = 50;
    constexpr int32_t kDivisional = 75;
    constexpr int32_t kAwaitingBothTeams = 6;
    AddGame(1, 400, 17, 0, kWildCard, others_[0], others_[1], 0, 0, 1);
    // Week 18 and type 75 packed as in AddGame; the game number is 0, so its byte needs no term.
    // The value is 18 + 4915200 = 4915218.
    const uint32_t packed = 18U | uint32_t{kDivisional} << 16;
    // Written by hand, since AddGame would put the same teams in the calendar and in the year's
    // copy. Here the calendar knows neither team, while the schedules already have the host.
    ASSERT_EQ(tdb::DbExec("insert into CZPT set CZPA = 2, CZPB = 1, CZPC = 420, CZPD = 12, CZPE = 1023, CZPF = 1023, "
                          "CZPG = ?"_q,
                          packed),
              tdb::DbResult::Ok);
    // The same row goes into both schedules: the host is named, the visitors are still 1023, and
    // the status is one that no other test here uses.
    for (const core::FourCc table : {"SCHD"_cc, "SCCO"_cc})
        ASSERT_EQ(tdb::DbExec("insert into ? set SEWN = 18, SGNM = 0, SEWT = ?, GHTG = ?, GATG = 1023, GHSC = 0, "
                              "GASC = 0, GSTA = ?"_q,
                              table, kDivisional, others_[2], kAwaitingBothTeams),
                  tdb::DbResult::Ok);
    // The season stands in week 17, the wild-card round, so the divisional game of week 18 is
    // still ahead.
    ASSERT_EQ(tdb::DbExec("update SEAI set SEWT = ?, SEWN = 17"_q, kWildCard), tdb::DbResult::Ok);
    Start();
    Spawn("schedule", "kglschedule");
    (void)Call("schedule", "Initialize");
    EXPECT_EQ(Call("schedule", "RetrieveToggleValue", {0}), Ui("NS01"));
    ASSERT_EQ(Call("schedule", "RetrieveNumRows"), "3") << "the wild-card game and the divisional game";
    // The host is known, but the row still shows the round's name, as the calendar has no teams
    // for it yet.
    EXPECT_EQ(Call("schedule", "RetrieveCellData", {2, 2}), "DIV PLAYOFF");
}

}  // namespace
