// The league pages' screen on the compiled movie and the starter franchise, driven by the keys a user presses: the
// standings it shows equal a count of the schedule's results made here, and the pages, sorting, scrolling and the
// way back answer the keys.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "franchise/records/league/standings.h"
#include "franchise/records/league/team_records.h"
#include "franchise/season/weeks.h"
#include "kiv/runtime/extension.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/input/ui_input.h"
#include "ui/roster/roster_providers.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/screens/screen_state.h"
#include "ui/script/game_ui.h"

namespace {

using namespace tdb::literals;

constexpr int32_t kLeagueScreen = 22;
constexpr int32_t kPlayerStatsScreen = 24;
constexpr int32_t kScreenLevel = 2;
// Bounds each wait for a screen, so that one that never comes fails the test instead of hanging
// it.
constexpr int32_t kFrameLimit = 30;
constexpr int32_t kRegularWeekType = 25;
// Weeks count from 0 in the query below, so these are weeks 0, 1 and 2.
constexpr int32_t kPlayedWeeks = 3;
// The rows in view at once; a league of 32 teams therefore scrolls by at most 19.
constexpr int32_t kShownRows = 13;
// The distance between the cell numbers of two rows, not the number of columns a page uses.
constexpr int32_t kCellsPerRow = 16;

// The menus' actions as the keyboard gives them.
constexpr int32_t kBack = 0;
constexpr int32_t kNextPage = 1;
constexpr int32_t kDown = 3;
constexpr int32_t kLeft = 4;
constexpr int32_t kRight = 5;
constexpr int32_t kSecondPrevious = 8;
constexpr int32_t kSort = 12;
constexpr int32_t kPointerButton = 23;
// Unlike the keys, the wheel carries a signed number of steps as its value.
constexpr int32_t kWheel = 34;

// One team's season. The schedule count and the screen's cells are both put in this form, so they
// can be compared field by field.
struct Record {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    int32_t scored = 0;
    int32_t allowed = 0;
};

// Drives the real movie through input and frames and reads back the text in its fields, so a test
// sees what a user would see.
class LeagueScreenTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        // Asked for only after the interface has started, and checked here because
        // OpenLeagueScreen uses it without a test.
        manager_ = ui::GetScreenLevelManager();
        ASSERT_NE(manager_, nullptr);
    }
    void TearDown() override
    {
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
    /// Plays the first weeks of the regular season with scores of its own and records them as the season does.
    static void PlayWeeks()
    {
        // A season under way: no game of the year played yet, no team with a record.
        ASSERT_EQ(tdb::DbExec("update TEAM set TSWI = 0, TSLO = 0, TSTI = 0, TSPF = 0, TSPA = 0 where TTYP = 0"_q),
                  tdb::DbResult::Ok);
        // Status 1 marks a game as not played: CountSchedule takes only 2 to 4, so results left in
        // the franchise cannot enter the count.
        ASSERT_EQ(tdb::DbExec("update SCHD set GSTA = 1, GHSC = 0, GASC = 0 where SEWT = ?"_q, kRegularWeekType),
                  tdb::DbResult::Ok);
        struct Game {
            int32_t week, number, home, away;
        };
        // The games are gathered before any is written, because the loop below updates the same
        // table that the scan reads.
        std::vector<Game> games;
        Game game{};
        tdb::DbScan schedule("select SEWN into ?, SGNM into ?, GHTG into ?, GATG into ? from SCHD where SEWT = ? and "
                             "SEWN < ?"_q,
                             &game.week, &game.number, &game.home, &game.away, kRegularWeekType, kPlayedWeeks);
        while (schedule.Next())
            games.push_back(game);
        // Next returns false at the end and on an error alike; the result tells a complete list
        // from a broken one.
        ASSERT_EQ(schedule.Result(), tdb::DbResult::Ok);
        ASSERT_GT(games.size(), 30u);
        for (size_t i = 0; i < games.size(); ++i) {
            const auto n = static_cast<int32_t>(i);
            // Scores are multiples of 3 up to 30. Game 1 gives 21 to 15 for the home team and game
            // 2 gives 9 to 30 for the visitors. The two are equal whenever n is a multiple of 11,
            // so the first game and every eleventh after it end 0 to 0.
            const int32_t home = 3 * ((n * 7) % 11);
            const int32_t away = 3 * ((n * 5) % 11);  // now and then a tie
            const auto status = home > away   ? franchise::GameStatus::HomeWon
                                : away > home ? franchise::GameStatus::AwayWon
                                              : franchise::GameStatus::Tied;
            // Each result is stored twice: here in the teams' records and below in the schedule.
            // The two must agree, since the tests compare the screen with a count of the schedule.
            ASSERT_EQ(franchise::TeamSeasonRecordUpdate(status, games[i].home, games[i].away, home, away),
                      tdb::DbResult::Ok);
            ASSERT_EQ(tdb::DbExec("update SCHD set GSTA = ?, GHSC = ?, GASC = ? where SEWT = ? and SEWN = ? and "
                                  "SGNM = ?"_q,
                                  static_cast<int32_t>(status), home, away, kRegularWeekType, games[i].week,
                                  games[i].number),
                      tdb::DbResult::Ok);
        }
        // Runs once, after all the games are in the records.
        ASSERT_EQ(franchise::StandingsUpdate(), tdb::DbResult::Ok);
    }
    /// Every team's record, counted from the schedule's results alone, by the team's name in capitals.
    static std::map<std::string, Record> CountSchedule()
    {
        // Counted by team id first, as the schedule knows the teams only by id; the names are
        // looked up once at the end.
        std::map<int32_t, Record> byTeam;
        int32_t home = 0;
        int32_t away = 0;
        int32_t homeScore = 0;
        int32_t awayScore = 0;
        tdb::DbScan results("select GHTG into ?, GATG into ?, GHSC into ?, GASC into ? from SCHD where SEWT = ? and "
                            "GSTA >= 2 and GSTA <= 4"_q,
                            &home, &away, &homeScore, &awayScore, kRegularWeekType);
        while (results.Next()) {
            // Both references stay valid although the second lookup may add an entry: a map does
            // not move its elements.
            Record& h = byTeam[home];
            Record& a = byTeam[away];
            // Each comparison adds 1 or 0, so exactly one of wins, losses and ties grows for each
            // side.
            h.wins += homeScore > awayScore;
            h.losses += homeScore < awayScore;
            h.ties += homeScore == awayScore;
            a.wins += awayScore > homeScore;
            a.losses += awayScore < homeScore;
            a.ties += homeScore == awayScore;
            h.scored += homeScore;
            h.allowed += awayScore;
            a.scored += awayScore;
            a.allowed += homeScore;
        }
        EXPECT_EQ(results.Result(), tdb::DbResult::Ok);
        std::map<std::string, Record> byName;
        for (const auto& [team, record] : byTeam) {
            std::string name;
            EXPECT_EQ(tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team), tdb::DbResult::Ok);
            // The movie shows names in capitals, and the test finds its rows by that text.
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            byName[name] = record;
        }
        return byName;
    }
    // Reads a variable of the movie by its path below the overlay. Text longer than the buffer
    // cannot come back whole.
    static std::string Shown(const std::string& name)
    {
        std::array<char, 256> buffer{};
        kiv::KivGetVariableText(("_root.OVERLAY_2." + name).c_str(), buffer);
        return buffer.data();
    }
    static std::string Cell(int32_t row, int32_t column)
    {
        // The cells are numbered straight through the grid: row 1, column 2 is 1 x 16 + 2, so
        // cells.c18.t.
        return Shown("cells.c" + std::to_string(row * kCellsPerRow + column) + ".t");
    }
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    // Sends the key down and up in the same tick, then runs three frames so that the movie can
    // answer before a test reads it.
    static void Press(int32_t action)
    {
        constexpr int32_t kSettleFrames = 3;
        ui::ForwardInputToUi(0, action, 1.0f);
        ui::ForwardInputToUi(0, action, 0.0f);
        for (int32_t frame = 0; frame < kSettleFrames; ++frame)
            ui::GameUiFrame();
    }
    void OpenLeagueScreen(int32_t screen = kLeagueScreen)
    {
        // The request only starts the change of screen; the movie appears while frames run, so the
        // loop waits for its first frame. As with any helper, a failed ASSERT returns from here
        // and not from the test.
        ASSERT_TRUE(
            manager_->RequestScreen(screen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        for (int32_t frame = 0; frame < kFrameLimit && Shown("_currentframe") != "1"; ++frame)
            ui::GameUiFrame();
        ASSERT_EQ(Shown("_currentframe"), "1") << "the league screen's movie starts";
    }
    /// A click of the pointer at a point of the stage, held down for a frame.
    static void Click(int32_t x, int32_t y)
    {
        // Two frames pass between press and release, so the movie sees the button held, and three
        // more let it react.
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 1.0f, x, y);
        for (int32_t frame = 0; frame < 2; ++frame)
            ui::GameUiFrame();
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 0.0f, x, y);
        for (int32_t frame = 0; frame < 3; ++frame)
            ui::GameUiFrame();
    }
    /// A click whose press and release come in the same tick, as a quick tap or a touchpad's gives them.
    static void QuickClick(int32_t x, int32_t y)
    {
        // No frame runs between press and release here; the click counts only if the input keeps
        // both events until the next frame.
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 1.0f, x, y);
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 0.0f, x, y);
        for (int32_t frame = 0; frame < 3; ++frame)
            ui::GameUiFrame();
    }
    /// Where the grid's columns start, as the movie laid them out.
    static std::vector<int32_t> Lefts()
    {
        std::vector<int32_t> lefts;
        const std::string laid = Shown("lefts");
        for (size_t from = 0; from < laid.size();) {
            // After the last number find gives npos, which min brings down to the length; from
            // then passes the end and the loop stops. "10,60" gives 10 and 60, and an empty text
            // gives an empty list.
            const size_t comma = std::min(laid.find(',', from), laid.size());
            lefts.push_back(std::stoi(laid.substr(from, comma - from)));
            from = comma + 1;
        }
        return lefts;
    }
    static void Wheel(float steps)
    {
        // A negative number scrolls towards the end of the list. No release follows, as the wheel
        // has no held state.
        ui::ForwardInputToUi(0, kWheel, steps);
        for (int32_t frame = 0; frame < 3; ++frame)
            ui::GameUiFrame();
    }
    // Borrowed from the interface; the fixture never frees it.
    ui::ScreenLevelManager* manager_ = nullptr;
};

TEST_F(LeagueScreenTest, TheStandingsOnScreenEqualACountOfTheSchedule)
{
    PlayWeeks();
    // Counted before the screen opens, from the table alone, so the expected figures owe nothing
    // to the standings code.
    const std::map<std::string, Record> counted = CountSchedule();
    OpenLeagueScreen();
    EXPECT_EQ(Shown("headingText"), "LEAGUE  -  SCHEDULE");
    Press(kNextPage);
    ASSERT_EQ(Shown("headingText"), "LEAGUE  -  STANDINGS");
    const std::string rows = Shown("rowsText");
    // The row total on the page must equal the number of teams in the schedule's results.
    ASSERT_NE(rows.find(" OF " + std::to_string(counted.size())), std::string::npos) << rows;

    // The cursor walks down every row; the rows in view scroll with it.
    std::map<std::string, Record> onScreen;
    // One pass more than there are teams, so the last rows are read after the cursor has reached
    // the end. Rows seen more than once just write the same entry again.
    for (size_t step = 0; step <= counted.size(); ++step) {
        for (int32_t row = 0; row < kShownRows; ++row) {
            const std::string name = Cell(row, 0);
            // An empty cell is skipped because stoi throws on text without a number. Columns 2 to
            // 6 hold wins, losses, ties, points scored and points allowed, in the order of
            // Record's fields.
            if (!name.empty())
                onScreen[name] = {std::stoi(Cell(row, 2)), std::stoi(Cell(row, 3)), std::stoi(Cell(row, 4)),
                                  std::stoi(Cell(row, 5)), std::stoi(Cell(row, 6))};
        }
        Press(kDown);
    }
    EXPECT_EQ(Shown("rowsText"), "ROWS 20-32 OF 32");
    // With equal sizes and each counted name found below, the screen can hold no team that the
    // schedule lacks.
    ASSERT_EQ(onScreen.size(), counted.size());
    for (const auto& [name, record] : counted) {
        // Checked before the lookup, because operator[] would quietly add an empty record for a
        // missing name.
        ASSERT_TRUE(onScreen.contains(name)) << name;
        const Record& shown = onScreen[name];
        EXPECT_EQ(shown.wins, record.wins) << name;
        EXPECT_EQ(shown.losses, record.losses) << name;
        EXPECT_EQ(shown.ties, record.ties) << name;
        EXPECT_EQ(shown.scored, record.scored) << name;
        EXPECT_EQ(shown.allowed, record.allowed) << name;
    }
}

// Every choice above the grid shows whole on its one line: the week view's week, whose title and value together are
// the longest of all, would break before its number and lose it; it shows the value alone.
TEST_F(LeagueScreenTest, TheWeekViewsWeekShowsWholeOnItsLine)
{
    OpenLeagueScreen();
    // Tries each step left until the view comes up, and gives up after four.
    for (int32_t step = 0; step < 4 && Shown("toggleText0") != "VIEW: WEEK VIEW"; ++step)
        Press(kLeft);
    ASSERT_EQ(Shown("toggleText0"), "VIEW: WEEK VIEW");
    // A text field's maxscroll is 1 when all its lines fit in its height; a value broken onto a
    // second line would raise it.
    EXPECT_EQ(Shown("toggleBox0.maxscroll"), "1");
    // One week from the preseason and one from the regular season, each with a number at its end
    // that a line break would push out of sight.
    for (const std::string week : {"PRESEASON - 4", "REGULAR - 17"}) {
        // The number of presses is bounded, so a week that the toggle never offers ends in the
        // failure below.
        for (int32_t step = 0; step < 21 && Shown("toggleText1").find(week) == std::string::npos; ++step)
            Press(kSecondPrevious);
        ASSERT_NE(Shown("toggleText1").find(week), std::string::npos) << Shown("toggleText1");
        EXPECT_EQ(Shown("toggleBox1.maxscroll"), "1") << Shown("toggleText1") << " takes more than its line";
    }
    // A choice that fits keeps its title.
    Press(kRight);
    // Position 0 means that the title opens the text.
    EXPECT_EQ(Shown("toggleText0").find("VIEW: "), 0u) << Shown("toggleText0");
}

// The foot of each page names only the keys that do something there: the schedule opens a game and has no sort, the
// standings sort and open nothing.
TEST_F(LeagueScreenTest, EachPagesFootNamesOnlyTheKeysThatWorkThere)
{
    OpenLeagueScreen();
    // Looks for a piece of the foot's text as it stands at that moment, so the same check serves
    // both pages.
    const auto names = [](const std::string& key) { return Shown("hintText").find(key) != std::string::npos; };
    ASSERT_EQ(Shown("headingText"), "LEAGUE  -  SCHEDULE");
    EXPECT_TRUE(names("ENTER OPEN")) << Shown("hintText");
    EXPECT_FALSE(names("H SORT")) << Shown("hintText");
    Press(kNextPage);
    ASSERT_EQ(Shown("headingText"), "LEAGUE  -  STANDINGS");
    EXPECT_TRUE(names("H SORT")) << Shown("hintText");
    // Looks for the key alone, so ENTER under any other label would fail as well.
    EXPECT_FALSE(names("ENTER")) << Shown("hintText");
    EXPECT_TRUE(names("T NEXT PAGE")) << Shown("hintText");
}

TEST_F(LeagueScreenTest, KeysChangeTheGroupSortTheTableAndLeadBack)
{
    PlayWeeks();
    OpenLeagueScreen();
    Press(kNextPage);
    EXPECT_EQ(Shown("toggleText0").find(Upper(franchise::LookupUiText("NC19"))), 0u) << Shown("toggleText0");
    Press(kRight);
    EXPECT_NE(Shown("toggleText0").find(Upper(franchise::LookupUiText("WN08"))), std::string::npos) << "a conference";
    // The sorted heading carries the mark: " v" for highest first and " ^" for lowest first.
    EXPECT_NE(Shown("cells.h2.t").find(" v"), std::string::npos) << "sorted by wins, most first";
    // The sort key moves on to the next column instead of turning the current one round, and the
    // losses start with the fewest.
    Press(kSort);
    EXPECT_EQ(Shown("cells.h2.t").find(" v"), std::string::npos);
    EXPECT_NE(Shown("cells.h3.t").find(" ^"), std::string::npos) << "the next column, fewest losses first";
    Press(kDown);
    Press(kDown);
    EXPECT_NE(Shown("rowsText"), "");
    Press(kNextPage);
    EXPECT_EQ(Shown("headingText"), "LEAGUE  -  RANKINGS");
    EXPECT_EQ(Shown("cells.h0.t"), franchise::LookupUiText("TR33"));
    // Two pages on from the rankings; the page between them is passed without a check.
    Press(kNextPage);
    Press(kNextPage);
    EXPECT_EQ(Shown("headingText"), "LEAGUE  -  LEADERS");
    EXPECT_FALSE(Shown("emptyText").empty()) << "a page still to come says so";
    Press(kBack);
    constexpr int32_t kComputerScreen = 17;
    // Going back takes some frames, so the screen on this level is compared after each one until
    // the expected entry is there.
    for (int32_t frame = 0;
         frame < kFrameLimit && manager_->LevelScreen(kScreenLevel) != ui::ScreenTableEntry(kComputerScreen); ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(manager_->LevelScreen(kScreenLevel), ui::ScreenTableEntry(kComputerScreen))
        << "back to the office computer's menu";
}

TEST_F(LeagueScreenTest, TheMouseSortsByAHeadingScrollsWithTheWheelAndChangesThePage)
{
    PlayWeeks();
    OpenLeagueScreen();
    constexpr int32_t kRailLeft = 40;
    // The rail's entries start at 100 and are 30 high; the standings are the second, and 10 more
    // lands inside the entry.
    constexpr int32_t kStandingsRow = 100 + 30 + 10;
    constexpr int32_t kHeadingY = 147;
    Click(kRailLeft, kStandingsRow);
    ASSERT_EQ(Shown("headingText"), "LEAGUE  -  STANDINGS");
    // The column positions are read from the movie, as the clicks must follow the widths it chose
    // for this content.
    const std::vector<int32_t> lefts = Lefts();
    ASSERT_EQ(lefts.size(), 7u) << Shown("lefts");
    // Column 3 is the losses; 6 more than its left edge is inside the heading.
    Click(lefts[3] + 6, kHeadingY);
    EXPECT_NE(Shown("cells.h3.t").find(" ^"), std::string::npos) << "losses, fewest first";
    EXPECT_EQ(Shown("cells.h2.t").find(" v"), std::string::npos);
    Click(lefts[3] + 6, kHeadingY);
    EXPECT_NE(Shown("cells.h3.t").find(" v"), std::string::npos) << "the same heading again turns the order";
    // The quick click must turn the order once more. If it were lost the mark would stay " v", and
    // if it counted twice it would come back to " v".
    QuickClick(lefts[3] + 6, kHeadingY);
    EXPECT_NE(Shown("cells.h3.t").find(" ^"), std::string::npos) << "a press and release in one tick click too";
    Wheel(-1.0f);
    EXPECT_EQ(Shown("rowsText"), "ROWS 4-16 OF 32") << "the wheel's back step scrolls three rows down";
    // One step forward undoes one step back and ends exactly at the first row.
    Wheel(1.0f);
    EXPECT_EQ(Shown("rowsText"), "ROWS 1-13 OF 32");
}

TEST_F(LeagueScreenTest, TheColumnsStayPutWhileTheRowsScroll)
{
    PlayWeeks();
    // The longest name of the league, and the last by name: out of view until the rows scroll to the end.
    const std::string longest = "Zymurgy Riverhawks";
    int32_t team = 0;
    ASSERT_EQ(tdb::DbExec("select TGID into ? from TEAM where TTYP = 0"_q, &team), tdb::DbResult::Ok);
    // The name is changed before the screen opens, so the layout is made with it in the league.
    ASSERT_EQ(tdb::DbExec("update TEAM set TDNA = ? where TGID = ?"_q, longest, team), tdb::DbResult::Ok);
    OpenLeagueScreen();
    Press(kNextPage);
    ASSERT_EQ(Shown("headingText"), "LEAGUE  -  STANDINGS");
    constexpr int32_t kHeadingY = 147;
    // The order by name must be set first, because the standings open sorted by wins, where this
    // team could stand anywhere.
    Click(Lefts().at(0) + 6, kHeadingY);
    ASSERT_NE(Shown("cells.h0.t").find(" ^"), std::string::npos) << "by name, A first";
    const std::vector<int32_t> before = Lefts();
    // Eight steps of three rows ask for 24, more than the 19 there are, so the list must stop at
    // its end.
    for (int32_t step = 0; step < 8; ++step)
        Wheel(-1.0f);
    ASSERT_EQ(Shown("rowsText"), "ROWS 20-32 OF 32");
    EXPECT_EQ(Cell(kShownRows - 1, 0), Upper(longest));
    EXPECT_EQ(Lefts(), before) << Shown("lefts");
}

TEST_F(LeagueScreenTest, TheNewsSitesLinksLeadToThePagesTheyName)
{
    OpenLeagueScreen();
    constexpr int32_t kRailLeft = 40;
    // The eighth entry of the rail: 100 + 7 x 30 is its top edge, and 10 more is inside it.
    constexpr int32_t kNewsRow = 100 + 7 * 30 + 10;
    constexpr int32_t kLinkY = 147;
    constexpr int32_t kFirstLink = 204;
    constexpr int32_t kLinkSpacing = 156;
    // Link 2, for example, is clicked at 204 + 2 x 156 + 10 = 526.
    const auto link = [&](int32_t index) { Click(kFirstLink + index * kLinkSpacing + 10, kLinkY); };
    // Also used inside the loop, to return after a link has led away. A failed ASSERT leaves only
    // this lambda.
    const auto toNews = [&] {
        Click(kRailLeft, kNewsRow);
        ASSERT_EQ(Shown("headingText"), "LEAGUE  -  NEWS");
    };
    toNews();
    EXPECT_EQ(Shown("navText1"), Upper(franchise::LookupUiText("WN03")));
    EXPECT_EQ(Shown("navSepText1"), "|");
    // Link 0 comes last and leads to the news page itself, so it needs no way back.
    const struct {
        int32_t link;
        const char* page;
    } links[] = {{1, "AWARDS"}, {2, "STANDINGS"}, {3, "LEADERS"}, {0, "NEWS"}};
    for (const auto& [index, page] : links) {
        link(index);
        EXPECT_EQ(Shown("headingText"), std::string("LEAGUE  -  ") + page) << "link " << index;
        // The links stand only on the news page, so the next one can be clicked only after
        // returning there.
        if (Shown("headingText") != "LEAGUE  -  NEWS")
            toNews();
    }
    // The first entry of the rail, which leaves the news page by another way than its links.
    Click(kRailLeft, 100 + 10);
    EXPECT_EQ(Shown("navText1"), "") << "the links leave with the news page";
}

TEST_F(LeagueScreenTest, APlayersSeasonsShowOnHisStatisticsScreenAndSortByAKey)
{
    int32_t player = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where PPOS = 0"_q, &player), tdb::DbResult::Ok);
    // Both the season rows and the career row go, so that the page shows nothing but the figures
    // written below.
    ASSERT_EQ(tdb::DbExec("delete from PSOF where PGID = ?"_q, player), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from PCOF where PGID = ?"_q, player), tdb::DbResult::Ok);
    for (const auto& [season, yards] : {std::pair{1, 2100}, {2, 3300}, {3, 2800}})
        ASSERT_EQ(tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = 400, sacm = 250, saya = ?"_q, player,
                              season, yards),
                  tdb::DbResult::Ok);
    // The career row is the sum of the three seasons: 3 x 400 attempts, 3 x 250 completions and
    // 2100 + 3300 + 2800 yards.
    ASSERT_EQ(tdb::DbExec("insert into PCOF set PGID = ?, caat = 1200, cacm = 750, caya = 8200"_q, player),
              tdb::DbResult::Ok);
    // The page is that of the player whose statistics were asked for, not of the roster list's chosen player.
    int32_t other = 0;
    // A different PPOS guarantees a different player, so a page that followed the roster's choice
    // would show other rows.
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where PPOS = 3"_q, &other), tdb::DbResult::Ok);
    ui::RosterSelectPlayer(other);
    ui::PlayerListState().statsPlayer = player;
    OpenLeagueScreen(kPlayerStatsScreen);
    EXPECT_EQ(Shown("headingText"), "PLAYER STATISTICS");
    EXPECT_EQ(Shown("toggleText0"), Upper(franchise::LookupUiText("PST0") + ": " + franchise::LookupUiText("PST1")));
    EXPECT_EQ(Shown("rowsText"), "ROWS 1-4 OF 4") << "three seasons and the career";
    // Season index 1 is shown as the year 2006.
    EXPECT_EQ(Cell(0, 0), "2006");
    EXPECT_EQ(Cell(0, 2), "2100");
    Press(kSort);  // the passing yards, most first
    // The seasons now run 3300, 2800, 2100. The career's 8200 is the highest figure of all, so its
    // place in the last row shows that it is kept out of the sort.
    EXPECT_EQ(Cell(0, 2), "3300");
    EXPECT_EQ(Cell(3, 0), Upper(franchise::LookupUiText("PU06"))) << "the career stays last";
    Press(kBack);
}

}  // namespace
