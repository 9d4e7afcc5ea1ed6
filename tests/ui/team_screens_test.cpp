// The team screens of the office computer on the compiled movies and the starter franchise, driven by the keys a
// user presses. The roster shows the team as the database holds it, with the selected player's card beside it, and
// the keys change the team, the positions and the sort; the salary cap shows the team's figures and contracts as the
// tables give them. The player providers and the cap readout under them are checked on their own where a screen
// cannot show a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/display_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/calendar.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "kiv/builtins/listeners.h"
#include "kiv/runtime/extension.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/input/ui_input.h"
#include "ui/roster/roster_columns.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/roster/roster_selectors.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/script/mode_objects.h"
#include "ui/trade/trade_flow.h"
#include "ui/widgets/computer/trust_display.h"
#include "ui/widgets/roster/roster_natives.h"
#include "ui/widgets/roster/salary_cap_readout.h"

namespace {

using namespace tdb::literals;

constexpr int32_t kRosterScreen = 29;
constexpr int32_t kSalaryCapScreen = 25;
constexpr int32_t kInjuryReportScreen = 31;
constexpr int32_t kStaffScreen = 30;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kFrameLimit = 30;
constexpr int32_t kShownRows = 13;
constexpr int32_t kShownContractRows = 10;  ///< the salary cap's list is shorter under its cap figures
constexpr int32_t kCellsPerRow = 8;
constexpr int32_t kCapCellsPerRow = 9;  ///< the salary cap's rows have the overall rating as well
constexpr int32_t kUserTeamIndex = 5;

// The menus' actions as the keyboard gives them.
constexpr int32_t kBack = 0;
constexpr int32_t kUp = 2;
constexpr int32_t kDown = 3;
constexpr int32_t kRight = 5;
constexpr int32_t kNextFilter = 9;
constexpr int32_t kSort = 12;
constexpr int32_t kNextPage = 1;
constexpr int32_t kAccept = 7;

struct Row {
    int32_t number = 0;
    std::string name;
    std::string position;
    int32_t age = 0;
};

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string CardCall(const char* native, std::initializer_list<int32_t> arguments);

class TeamScreensTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::PosSchemesLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::OverallWeightsLoad(), tdb::DbResult::Ok);
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        // The user runs a team: one of its skivors is his.
        const int32_t team = franchise::LeagueTeamIdAt(kUserTeamIndex);
        int32_t skivor = 0;
        ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, team), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
        ASSERT_EQ(franchise::FranUserTeamId(), team);
        ui::RosterStateReset();
        manager_ = ui::GetScreenLevelManager();
        ASSERT_NE(manager_, nullptr);
    }
    void TearDown() override
    {
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        franchise::FranUserSkivorReset();
        franchise::PosSchemesReset();
        franchise::LeagueStructureFree();
        FranchiseTest::TearDown();
    }
    /// The team's players by jersey number, read from the table: "F. LAST", position and age.
    static std::map<int32_t, Row> TeamRows(int32_t team)
    {
        std::map<int32_t, Row> rows;
        int32_t number = 0;
        int32_t position = 0;
        int32_t age = 0;
        std::string first;
        std::string last;
        tdb::DbScan scan("select PJEN into ?, PPOS into ?, PAGE into ?, PFNA into ?, PLNA into ? from PLAY where "
                         "TGID = ?"_q,
                         &number, &position, &age, &first, &last, team);
        while (scan.Next())
            rows[number] = {number, Upper(first.substr(0, 1) + ". " + last),
                            std::string(franchise::PosAbbrev(static_cast<franchise::Position>(position))), age};
        EXPECT_EQ(scan.Result(), tdb::DbResult::Ok);
        return rows;
    }
    static std::string Shown(const std::string& name)
    {
        std::array<char, 512> buffer{};
        kiv::KivGetVariableText(("_root.OVERLAY_2." + name).c_str(), buffer);
        return buffer.data();
    }
    static std::string Cell(int32_t row, int32_t column)
    {
        return Shown("cells.c" + std::to_string(row * kCellsPerRow + column) + ".t");
    }
    static std::string CapCell(int32_t row, int32_t column)
    {
        return Shown("cells.c" + std::to_string(row * kCapCellsPerRow + column) + ".t");
    }
    static void Press(int32_t action)
    {
        constexpr int32_t kSettleFrames = 3;
        ui::ForwardInputToUi(0, action, 1.0f);
        ui::ForwardInputToUi(0, action, 0.0f);
        for (int32_t frame = 0; frame < kSettleFrames; ++frame)
            ui::GameUiFrame();
    }
    void OpenRoster() { Open(kRosterScreen); }
    void Open(int32_t screen)
    {
        ASSERT_TRUE(
            manager_->RequestScreen(screen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        for (int32_t frame = 0; frame < kFrameLimit && Shown("_currentframe") != "1"; ++frame)
            ui::GameUiFrame();
        ASSERT_EQ(Shown("_currentframe"), "1") << "the movie of screen " << screen << " starts";
    }
    /// Every row of the list, read as the cursor walks down it.
    static std::map<int32_t, Row> WalkRows(int32_t count)
    {
        std::map<int32_t, Row> rows;
        for (int32_t step = 0; step <= count; ++step) {
            for (int32_t row = 0; row < kShownRows; ++row)
                if (!Cell(row, 0).empty())
                    rows[std::stoi(Cell(row, 0))] = {std::stoi(Cell(row, 0)), Cell(row, 1), Cell(row, 2),
                                                     std::stoi(Cell(row, 3))};
            Press(kDown);
        }
        return rows;
    }
    ui::ScreenLevelManager* manager_ = nullptr;
};

TEST_F(TeamScreensTest, TheListIsTheTeamAsTheDatabaseHoldsItAndTheCardIsTheSelectedPlayer)
{
    const int32_t team = franchise::FranUserTeamId();
    const std::map<int32_t, Row> expected = TeamRows(team);
    ASSERT_GT(expected.size(), 40u);
    OpenRoster();
    EXPECT_EQ(Shown("rowsText"), "PLAYER 1 OF " + std::to_string(expected.size()));
    EXPECT_EQ(Shown("cells.h4.t"), "OVR v") << "best first by overall";

    // The card follows the cursor: the second player's name, number and this season's salary.
    Press(kDown);
    const int32_t player = ui::RosterPlayerAt(1);
    std::string first;
    std::string last;
    int32_t number = 0;
    int32_t salary = 0;
    ASSERT_EQ(tdb::DbExec("select PFNA into ?, PLNA into ?, PJEN into ? from PLAY where PGID = ?"_q, &first, &last,
                          &number, player),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select PSA0 into ? from PLAY where PGID = ?"_q, &salary, player), tdb::DbResult::Ok);
    const std::string full = Upper(first + " " + last);
    EXPECT_EQ(Shown("cardNameText"), full.size() <= 16 ? full : Upper(first.substr(0, 1) + "." + last));
    EXPECT_EQ(Shown("cardText1").find("#" + std::to_string(number) + " "), 0u) << Shown("cardText1");
    EXPECT_NE(Shown("cardText2").find(Upper(franchise::LookupUiText("GA28"))), std::string::npos);
    EXPECT_FALSE(Shown("cardAttributeText0").empty());

    const std::map<int32_t, Row> shown = WalkRows(static_cast<int32_t>(expected.size()));
    ASSERT_EQ(shown.size(), expected.size());
    for (const auto& [jersey, row] : expected) {
        ASSERT_TRUE(shown.contains(jersey)) << jersey;
        EXPECT_EQ(shown.at(jersey).name.substr(0, row.name.size()), row.name) << jersey;
        EXPECT_EQ(shown.at(jersey).position, row.position) << jersey;
        EXPECT_EQ(shown.at(jersey).age, row.age) << jersey;
    }
}

TEST_F(TeamScreensTest, APlayerWithSeasonsLeftOnHisDealReadsAsUnderContract)
{
    // Neither tagged nor holding out, and with more than this season to run: the plain status of a signed player.
    const int32_t team = franchise::FranUserTeamId();
    ASSERT_EQ(tdb::DbExec("update PLAY set PCYL = 3, PCON = 4, PFHO = 0 where TGID = ?"_q, team), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from PFTA"_q), tdb::DbResult::Ok);
    OpenRoster();
    EXPECT_EQ(Shown("cardText3"), "CONTRACT: UNDER CONTRACT");
}

// A rating as a list shows it: exact ("72") or the scouts' range ("67-96"), whose top orders the list.
int32_t TopOfShownRating(const std::string& shown)
{
    const size_t dash = shown.find('-');
    return std::stoi(dash == std::string::npos ? shown : shown.substr(dash + 1));
}

TEST_F(TeamScreensTest, KeysChangeTheTeamThePositionsAndTheSortAndLeadBack)
{
    OpenRoster();
    const std::string userTeam = Shown("toggleText0");
    Press(kRight);
    EXPECT_NE(Shown("toggleText0"), userTeam) << "another team";
    const int32_t other = ui::RosterCurrentTeamId();
    ASSERT_NE(other, franchise::FranUserTeamId());
    EXPECT_EQ(ui::RosterPlayerCount(), static_cast<int32_t>(TeamRows(other).size()));

    // Another team's players show the range the user's scouts give, and run from the best top of that range down:
    // by the overall rating first, and after H by the next rating, whose column appears.
    const auto expectBestFirst = [&](int32_t column) {
        int32_t previous = std::numeric_limits<int32_t>::max();
        std::set<int32_t> tops;
        for (int32_t row = 0; row < kShownRows && !Cell(row, 0).empty(); ++row) {
            const int32_t top = TopOfShownRating(Cell(row, column));
            EXPECT_LE(top, previous) << "row " << row << " shows " << Cell(row, column);
            previous = top;
            tops.insert(top);
        }
        return tops.size();
    };
    EXPECT_EQ(Shown("cells.h4.t"), "OVR v");
    EXPECT_GT(expectBestFirst(4), 1u) << "the rows show different ratings";

    // The first position row after "all players": only players of that position are listed.
    const std::string all = Shown("toggleText1");
    Press(kNextFilter);
    EXPECT_NE(Shown("toggleText1"), all);
    const std::string position = Cell(0, 2);
    ASSERT_FALSE(position.empty());
    for (int32_t row = 0; row < kShownRows && !Cell(row, 0).empty(); ++row)
        EXPECT_EQ(Cell(row, 2), position) << row;

    Press(kSort);
    const std::string heading = Shown("cells.h5.t");
    EXPECT_NE(heading.find(" v"), std::string::npos) << heading;
    EXPECT_EQ(Shown("cells.h4.t"), "OVR");
    (void)expectBestFirst(5);
    Press(kBack);  // leaves for the screen before, of which this test has none
}

// Filling a place of a trade proposal lists the other team's players, and the user still knows them only as far as
// his scouts do: the shown ratings are the ranges by whose tops the list runs, and the card does not take them for
// the user's own.
TEST_F(TeamScreensTest, ATradePlaceListsTheOtherTeamAsTheScoutsSeeIt)
{
    const int32_t user = franchise::FranUserTeamId();
    const int32_t other = franchise::LeagueTeamIdAt(kUserTeamIndex + 1);
    ui::TradeFlowReset();
    (void)ui::TradeProposalBegin();
    ui::TradeProposalSetOtherTeam(other);
    ui::TradeProposalSelectSlot(ui::kTradeEntriesPerSide);
    ui::RosterSetExitState(static_cast<int32_t>(ui::LeaveState::FromTrade));
    OpenRoster();
    ASSERT_EQ(ui::RosterPlayerCount(), static_cast<int32_t>(TeamRows(other).size())) << "the other team is listed";

    int32_t previous = std::numeric_limits<int32_t>::max();
    int32_t ranges = 0;
    for (int32_t row = 0; row < kShownRows && !Cell(row, 0).empty(); ++row) {
        const std::string shown = Cell(row, 4);
        const size_t dash = shown.find('-');
        ranges += dash == std::string::npos ? 0 : 1;
        const int32_t top = TopOfShownRating(shown);
        EXPECT_LE(top, previous) << "row " << row << " shows " << shown;
        previous = top;
    }
    EXPECT_GT(ranges, 0) << "the scouts give ranges";

    const auto ownFlag = [](int32_t player) {
        const std::string data = CardCall("RetrievePlayerData", {player});
        size_t at = 0;
        for (int32_t item = 0; item < 8; ++item)
            at = data.find(',', at) + 1;
        return data.substr(at, data.find(',', at) - at);
    };
    EXPECT_EQ(ownFlag(ui::RosterPlayerAt(0)), "false") << "another team's player";
    int32_t mine = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &mine, user), tdb::DbResult::Ok);
    EXPECT_EQ(ownFlag(mine), "true") << "one of the user's own";
    ui::RosterSetExitState(static_cast<int32_t>(ui::LeaveState::None));
    ui::TradeFlowReset();
}

// A player of whom the scouts have nothing left to learn (scouting grade 0, on which the roster's action tells the
// user that they know everything already) reads as he is, in the list and on his card, even where the rating he is
// stored with still spans a range; a player the scouts are still unsure of shows their range.
TEST_F(TeamScreensTest, APlayerTheScoutsKnowThroughAndThroughReadsWithoutARange)
{
    const int32_t other = franchise::LeagueTeamIdAt(kUserTeamIndex + 1);
    constexpr int32_t kSpread = 6;
    ASSERT_EQ(
        tdb::DbExec("update PLAY set PORR = ?, POLX = ?, PLXB = ? where TGID = ?"_q, kSpread, kSpread, kSpread, other),
        tdb::DbResult::Ok);
    const auto rangesShown = [&](int32_t grade) {
        EXPECT_EQ(tdb::DbExec("update PLAY set SCRG = ? where TGID = ?"_q, grade, other), tdb::DbResult::Ok);
        franchise::PlayRow::RatingViewReset();
        ui::RosterStateReset();
        OpenRoster();
        constexpr int32_t kMostTeams = 40;
        for (int32_t step = 0; step < kMostTeams && ui::RosterCurrentTeamId() != other; ++step)
            Press(kRight);
        EXPECT_EQ(ui::RosterCurrentTeamId(), other);
        int32_t ranges = 0;
        for (int32_t row = 0; row < kShownRows && !Cell(row, 0).empty(); ++row)
            ranges += Cell(row, 4).find('-') == std::string::npos ? 0 : 1;
        for (const char* card : {"cardAttributeText0", "cardAttributeText1", "cardAttributeText2"})
            ranges += Shown(card).find('-') == std::string::npos ? 0 : 1;
        EXPECT_TRUE(manager_->CloseLevel(kScreenLevel, nullptr));
        return ranges;
    };
    EXPECT_EQ(rangesShown(0), 0) << "the scouts know everything about them";
    EXPECT_GT(rangesShown(10), 0) << "the scouts are still unsure";
}

TEST_F(TeamScreensTest, ProvidersReadThePlayerAndNoPlayerReadsAsUnknown)
{
    (void)ui::RosterSwitchMode(static_cast<int32_t>(ui::RosterMode::Development));
    const int32_t count = ui::RosterPlayerCount();
    ASSERT_GT(count, 1);
    const int32_t player = ui::RosterPlayerAt(0);
    ASSERT_EQ(tdb::DbExec("update PLAY set PHGT = 74, PWGT = 55 where PGID = ?"_q, player), tdb::DbResult::Ok);
    EXPECT_EQ(ui::RosterPlayerHeight(player).text, "6'2");
    EXPECT_EQ(ui::RosterPlayerWeight(player), 215);

    const franchise::PlayerId none = franchise::kNoPlayer;
    EXPECT_EQ(ui::RosterPlayerNames(none).last, "127");
    EXPECT_EQ(ui::RosterPlayerPosition(none).code, 31);
    EXPECT_EQ(ui::RosterPlayerNumber(none), 127);
    EXPECT_EQ(ui::RosterPlayerHeight(none).inches, 127);
    EXPECT_EQ(ui::RosterPlayerAge(none), 127);
    EXPECT_EQ(ui::DepthColourCode(none), -1);
    EXPECT_EQ(ui::RosterPlayerAt(count), none);

    // Stepping wraps at both ends; an index past the list is refused.
    ui::RosterSetCurrentIndex(count - 1);
    ui::RosterNextPlayer();
    EXPECT_EQ(ui::RosterCurrentIndex(), 0);
    EXPECT_EQ(ui::RosterSelectedPlayer(), ui::RosterPlayerAt(0)) << "the statistics page opens on the current row";
    ui::RosterPreviousPlayer();
    EXPECT_EQ(ui::RosterCurrentIndex(), count - 1);
    ui::RosterSetCurrentIndex(count);
    EXPECT_EQ(ui::RosterCurrentIndex(), count - 1);
    EXPECT_EQ(ui::RosterSelectedPlayer(), ui::RosterPlayerAt(count - 1)) << "a refused index keeps the choice";

    // The list's colour codes run from the highest down, and each code's last row is where the next begins.
    for (int32_t code = 0; code <= 3; ++code) {
        const int32_t end = ui::RosterCategoryEnd(code);
        if (end < 0)
            continue;
        EXPECT_EQ(ui::DepthColourCode(ui::RosterPlayerAt(end)), code);
        if (end + 1 < count) {
            EXPECT_NE(ui::DepthColourCode(ui::RosterPlayerAt(end + 1)), code);
        }
    }
    ui::RosterLeave();
    ui::RosterState().list.clear();
    EXPECT_EQ(ui::RosterCategoryEnd(2), -1) << "no rows";
    ui::RosterNextPlayer();  // an empty list has no next player, and no modulo by its count
}

TEST(RosterBands, RatingBand3)
{
    const struct {
        int32_t value;
        int32_t band;
    } cases[] = {{90, 0}, {86, 0}, {85, 1}, {80, 1}, {71, 1}, {70, 2}, {50, 2}, {1, 2}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::RatingBand3(c.value), c.band) << c.value;
}

TEST_F(TeamScreensTest, TheSalaryCapShowsTheTeamsFiguresAndContractsAsTheTablesGiveThem)
{
    const int32_t team = franchise::FranUserTeamId();
    int32_t unit = 0;
    int32_t payroll = 0;
    int32_t dead = 0;
    ASSERT_EQ(tdb::DbExec("select SAMU into ? from SLRI"_q, &unit), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update TEAM set TCP0 = 120 where TGID = ?"_q, team), tdb::DbResult::Ok);
    // One contract runs out with this season.
    franchise::PlayerId expiring = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &expiring, team), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update PLAY set PCYL = 0 where PGID = ?"_q, expiring), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select TMSA into ?, TCP0 into ? from TEAM where TGID = ?"_q, &payroll, &dead, team),
              tdb::DbResult::Ok);
    Open(kSalaryCapScreen);
    const std::string figures = Shown("capText0");
    EXPECT_NE(figures.find("PAYROLL " + franchise::FormatDollars(int64_t{payroll - dead} * unit)), std::string::npos)
        << figures;
    EXPECT_NE(figures.find("DEAD MONEY " + franchise::FormatDollars(int64_t{dead} * unit)), std::string::npos)
        << figures;
    EXPECT_NE(Shown("capText1").find("CAP ROOM "), std::string::npos);

    // Each row's rating, salary and years are that player's own, this season's, by his jersey number.
    struct Contract {
        std::string overall;
        std::string salary;
        std::string years;
    };
    std::map<int32_t, Contract> contracts;
    franchise::PlayerId player = 0;
    int32_t number = 0;
    int32_t length = 0;
    int32_t left = 0;
    std::array<int32_t, 7> salaries{};
    tdb::DbScan scan("select PGID into ?, PJEN into ?, PCON into ?, PCYL into ?, PSA0 into ?, PSA1 into ?, PSA2 into "
                     "?, PSA3 into ?, PSA4 into ?, PSA5 into ?, PSA6 into ? from PLAY where TGID = ?"_q,
                     &player, &number, &length, &left, &salaries[0], &salaries[1], &salaries[2], &salaries[3],
                     &salaries[4], &salaries[5], &salaries[6], team);
    while (scan.Next()) {
        const int32_t season = length - left;
        const bool running = season >= 0 && season < 7;
        const int32_t years = running ? left : 0;
        // The overall rating as the roster's rating columns give it, for the position it is shown at. A contract with
        // no year left pays nothing this season, which reads as none.
        contracts[number] = {std::to_string(ui::AttributeValue(player, 0)),
                             left == 0 ? std::string("--")
                                       : franchise::FormatMoney(running ? salaries[static_cast<size_t>(season)] : 0),
                             std::to_string(years) + (years == 1 ? " YR" : " YRS")};
    }
    ASSERT_EQ(scan.Result(), tdb::DbResult::Ok);
    int32_t checked = 0;
    bool sawExpiring = false;
    // Down to the list's end, where the contract that pays nothing this season stands.
    for (int32_t step = 0; step < 60; ++step) {
        for (int32_t row = 0; row < kShownContractRows && !CapCell(row, 0).empty(); ++row) {
            const auto& expected = contracts.at(std::stoi(CapCell(row, 0)));
            sawExpiring = sawExpiring || CapCell(row, 5) == "--";
            EXPECT_EQ(CapCell(row, 4), expected.overall) << CapCell(row, 1);
            EXPECT_EQ(CapCell(row, 5), expected.salary.substr(0, 8)) << CapCell(row, 1);
            EXPECT_EQ(CapCell(row, 7), expected.years) << CapCell(row, 1);
            ++checked;
        }
        Press(kDown);
    }
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(sawExpiring);
    EXPECT_EQ(Shown("cells.h5.t"), "SALARY v") << "the list runs by salary, highest first";
    EXPECT_EQ(Shown("cells.h4.t"), "OVR");
    Press(kBack);
}

// A click on a heading orders the contracts by that column, whichever order stood before; the bonus order is by the
// whole contract's bonus, and says so.
TEST_F(TeamScreensTest, ACapHeadingClickedOrdersTheContractsByItsColumn)
{
    constexpr int32_t kPointerButton = 23;
    constexpr int32_t kHeadingY = 222;
    const auto click = [](int32_t x) {
        for (const float value : {1.0F, 0.0F}) {
            ui::ForwardPointerAndInputToUi(0, kPointerButton, value, x, kHeadingY);
            for (int32_t frame = 0; frame < 3; ++frame)
                ui::GameUiFrame();
        }
    };
    const int32_t team = franchise::FranUserTeamId();
    std::map<int32_t, int32_t> bonusByNumber;
    int32_t number = 0;
    std::array<int32_t, 7> bonus{};
    tdb::DbScan scan("select PJEN into ?, PSB0 into ?, PSB1 into ?, PSB2 into ?, PSB3 into ?, PSB4 into ?, PSB5 into "
                     "?, PSB6 into ? from PLAY where TGID = ?"_q,
                     &number, &bonus[0], &bonus[1], &bonus[2], &bonus[3], &bonus[4], &bonus[5], &bonus[6], team);
    while (scan.Next())
        bonusByNumber[number] = std::accumulate(bonus.begin(), bonus.end(), 0);
    ASSERT_EQ(scan.Result(), tdb::DbResult::Ok);

    Open(kSalaryCapScreen);
    ASSERT_EQ(Shown("cells.h5.t"), "SALARY v");
    click(654);
    EXPECT_EQ(Shown("cells.h8.t"), "STATUS v") << "not the order after the salary's";
    click(486);
    EXPECT_EQ(Shown("cells.h6.t"), "BONUS v");
    EXPECT_NE(Shown("toggleText2").find("BONUS, ALL YEARS"), std::string::npos) << Shown("toggleText2");
    int32_t last = INT32_MAX;
    for (int32_t row = 0; row < kShownContractRows && !CapCell(row, 0).empty(); ++row) {
        const int32_t total = bonusByNumber.at(std::stoi(CapCell(row, 0)));
        EXPECT_LE(total, last) << "row " << row << ", " << CapCell(row, 1);
        last = total;
    }
    click(100);
    EXPECT_EQ(Shown("cells.h6.t"), "BONUS v") << "the name has no order, and its heading leaves the order alone";
    Press(kBack);
}

TEST(CapReadout, ShortMoney)
{
    const struct {
        int32_t amount;
        std::string_view text;
    } cases[] = {{250, "$2.50M"}, {205, "$2.05M"}, {100, "$1.00M"}, {99, "$990K"}, {50, "$500K"}, {0, "$0"}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::CapShortMoney(c.amount), c.text) << c.amount;
}

TEST_F(TeamScreensTest, TheProjectedCapGrowsByEachComingSeason)
{
    const int32_t now = ui::ProjectedCap(0);
    ASSERT_GT(now, 0);
    const int32_t season = franchise::CalCalendarYear() - 2005;
    int32_t rows = 0;
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from SAYR where SEYR = ?"_q, &rows, season), tdb::DbResult::Ok);
    if (rows == 0)
        ASSERT_EQ(tdb::DbExec("insert into SAYR set SEYR = ?, SCAJ = ?"_q, season, 5.0F), tdb::DbResult::Ok);
    else
        ASSERT_EQ(tdb::DbExec("update SAYR set SCAJ = ? where SEYR = ?"_q, 5.0F, season), tdb::DbResult::Ok);
    // trunc(((5 + 100) x cap + 50) x 0.01)
    EXPECT_EQ(ui::ProjectedCap(1), static_cast<int32_t>((105.0F * static_cast<float>(now) + 50.0F) * 0.01F));
    EXPECT_EQ(ui::CapListReadout(franchise::FranUserTeamId(), 2)[5], "N/A") << "no room told past next season";
}

TEST_F(TeamScreensTest, TheInjuryReportPutsTheHurtFirstWithTheirInjury)
{
    const int32_t team = franchise::FranUserTeamId();
    // Two hurt players: every row of the report tells its own player's injury, not only the first.
    const std::array<franchise::Injury, 2> injuries{{
        {12, franchise::kInjuryWeeks + 3 * franchise::kInjuryUnitsPerWeek},
        {5, franchise::kInjuryWeeks + 6 * franchise::kInjuryUnitsPerWeek},
    }};
    std::map<std::string, franchise::Injury> hurt;  // jersey number as shown -> injury
    int32_t player = 0;
    int32_t number = 0;
    tdb::DbScan roster("select PGID into ?, PJEN into ? from PLAY where TGID = ?"_q, &player, &number, team);
    for (const franchise::Injury& injury : injuries) {
        ASSERT_TRUE(roster.Next());
        hurt[std::to_string(number)] = injury;
        ASSERT_EQ(tdb::DbExec("insert into INJY set PGID = ?, TGID = ?, INJT = ?, INJL = ?, INIR = 0"_q, player, team,
                              injury.type, injury.length),
                  tdb::DbResult::Ok);
    }
    Open(kInjuryReportScreen);
    EXPECT_EQ(ui::RosterPlayerCount(), 2) << "the hurt players are the report";
    for (int32_t row = 0; row < 2; ++row) {
        ASSERT_TRUE(hurt.contains(Cell(row, 0))) << row;
        const franchise::Injury& injury = hurt[Cell(row, 0)];
        EXPECT_EQ(Cell(row, 4), Upper(franchise::InjTypeName(injury.type))) << row;
        EXPECT_EQ(Cell(row, 5), Upper(franchise::InjStatusText(injury)))
            << "how long he is out, in a column of its own";
    }
    EXPECT_TRUE(Cell(2, 0).empty());
    EXPECT_TRUE(Shown("toggleText1").empty()) << "the report offers the team alone";
    // The list across the screen tells each row's injury the same way.
    constexpr int32_t kInjuryList = 89;
    constexpr int32_t kListCellsPerRow = 16;
    constexpr int32_t kListInjury = 5;
    constexpr int32_t kListLength = 6;
    Press(kNextPage);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kInjuryList; ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), kInjuryList);
    for (int32_t frame = 0; frame < kFrameLimit && Shown("_currentframe") != "1"; ++frame)
        ui::GameUiFrame();
    const auto listCell = [](int32_t row, int32_t column) {
        return Shown("cells.c" + std::to_string(row * kListCellsPerRow + column) + ".t");
    };
    for (int32_t row = 0; row < 2; ++row) {
        ASSERT_TRUE(hurt.contains(listCell(row, 0))) << row;
        const franchise::Injury& injury = hurt[listCell(row, 0)];
        EXPECT_EQ(listCell(row, kListInjury), Upper(franchise::InjTypeName(injury.type))) << row;
        EXPECT_EQ(listCell(row, kListLength), Upper(franchise::InjStatusText(injury))) << row;
    }
    Press(kBack);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kInjuryReportScreen;
         ++frame)
        ui::GameUiFrame();
    Press(kBack);
}

TEST_F(TeamScreensTest, TheBreakdownCountsEachPositionAgainstWhatARosterNeeds)
{
    constexpr int32_t kBreakdownScreen = 90;
    const int32_t team = franchise::FranUserTeamId();
    const int32_t need = franchise::PosRosterNeed(franchise::RosterPosition::QB);
    ASSERT_GE(need, 2);
    // All but one of the quarterbacks a roster needs stay under contract; the others' deals have run out.
    std::vector<std::pair<int32_t, int32_t>> quarterbacks;  // player, jersey
    int32_t player = 0;
    int32_t number = 0;
    tdb::DbScan scan("select PGID into ?, PJEN into ? from PLAY where TGID = ? and PPOS = ?"_q, &player, &number, team,
                     static_cast<int32_t>(franchise::Position::QB));
    while (scan.Next())
        quarterbacks.emplace_back(player, number);
    ASSERT_EQ(scan.Result(), tdb::DbResult::Ok);
    const size_t kept = static_cast<size_t>(need - 1);
    ASSERT_GE(quarterbacks.size(), kept);
    for (size_t i = kept; i < quarterbacks.size(); ++i)
        ASSERT_EQ(tdb::DbExec("update PLAY set PCYL = 0 where PGID = ?"_q, quarterbacks[i].first), tdb::DbResult::Ok);
    int32_t underContract = 0;
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from PLAY where TGID = ? and PCYL > 0"_q, &underContract, team),
              tdb::DbResult::Ok);

    Open(kBreakdownScreen);
    EXPECT_EQ(Shown("cells.t1.t"), std::to_string(underContract)) << "every player under contract, first";
    EXPECT_EQ(Shown("cells.t2.t"), "-") << "the whole roster has no need of its own";
    EXPECT_EQ(Shown("cells.s4.t"), std::to_string(kept)) << "the quarterbacks' count is marked short";
    EXPECT_EQ(Shown("cells.t5.t"), std::to_string(need));

    Press(kDown);
    EXPECT_EQ(Shown("chosenText"),
              Shown("cells.t3.t") + ": " + std::to_string(kept) + (kept == 1 ? " PLAYER" : " PLAYERS"));
    EXPECT_EQ(Shown("verdictText"), "A ROSTER NEEDS " + std::to_string(need) + ": 1 SHORT");
    // The list holds those quarterbacks, by their own numbers: a row is a player, never his place in the list.
    std::set<std::string> listed;
    for (int32_t row = 0; row < static_cast<int32_t>(kept) + 1; ++row)
        if (!Cell(row, 0).empty())
            listed.insert(Cell(row, 0));
    std::set<std::string> expected;
    for (size_t i = 0; i < kept; ++i)
        expected.insert(std::to_string(quarterbacks[i].second));
    EXPECT_EQ(listed, expected);
    Press(kBack);
}

TEST_F(TeamScreensTest, EachPagesListViewShowsItsPlayersAndLeadsBackToThePage)
{
    constexpr int32_t kListCellsPerRow = 16;
    const int32_t team = franchise::FranUserTeamId();
    int32_t hurt = 0;
    int32_t hurtNumber = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ?, PJEN into ? from PLAY where TGID = ?"_q, &hurt, &hurtNumber, team),
              tdb::DbResult::Ok);
    const franchise::Injury injury{12, franchise::kInjuryWeeks + 3 * franchise::kInjuryUnitsPerWeek};
    ASSERT_EQ(tdb::DbExec("insert into INJY set PGID = ?, TGID = ?, INJT = ?, INJL = ?, INIR = 0"_q, hurt, team,
                          injury.type, injury.length),
              tdb::DbResult::Ok);
    struct Case {
        int32_t page;
        int32_t list;
        int32_t column;  ///< a heading that only the list has
        std::string heading;
    };
    const Case cases[] = {{kRosterScreen, 82, 4, "OVR v"},  // the order's column is marked as on the page
                          {kInjuryReportScreen, 89, 5, "INJURY"},
                          {kSalaryCapScreen, 101, 5, std::to_string(franchise::CalCalendarYear())}};
    for (const Case& c : cases) {
        ui::RosterStateReset();
        Open(c.page);
        const std::string firstOnPage = Cell(0, 0);
        const int32_t rows = ui::RosterPlayerCount();
        ASSERT_GT(rows, 0) << c.page;
        Press(kNextPage);
        for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != c.list; ++frame)
            ui::GameUiFrame();
        ASSERT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), c.list) << "T opens the list of page " << c.page;
        for (int32_t frame = 0; frame < kFrameLimit && Shown("_currentframe") != "1"; ++frame)
            ui::GameUiFrame();
        EXPECT_EQ(Shown("cells.c0.t"), firstOnPage) << "the same players in the same order, list " << c.list;
        EXPECT_EQ(Shown("cells.h" + std::to_string(c.column) + ".t"), c.heading) << c.list;
        EXPECT_EQ(Shown("rowsText"), "PLAYER 1 OF " + std::to_string(rows)) << c.list;
        if (c.list == 89) {
            EXPECT_EQ(Shown("cells.c" + std::to_string(5) + ".t"), Upper(franchise::InjTypeName(injury.type)));
            EXPECT_EQ(Shown("cells.c" + std::to_string(6) + ".t"), Upper(franchise::InjStatusText(injury)));
        }
        if (c.list == 101) {
            const int32_t player = ui::RosterPlayerAt(0);
            int32_t left = 0;
            ASSERT_EQ(tdb::DbExec("select PCYL into ? from PLAY where PGID = ?"_q, &left, player), tdb::DbResult::Ok);
            for (int32_t year = 0; year < 7; ++year)
                EXPECT_EQ(Shown("cells.c" + std::to_string(5 + year) + ".t") == "-", year >= left)
                    << "year " << year << " of a deal with " << left << " left";
        }
        EXPECT_TRUE(Shown("cells.c" + std::to_string(kListCellsPerRow) + ".t").empty() == (rows < 2)) << c.list;
        Press(kBack);
        for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != c.page; ++frame)
            ui::GameUiFrame();
        EXPECT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), c.page) << "back to the page, the roster still open";
        manager_->CloseAll(false);
        for (int32_t frame = 0; frame < kFrameLimit; ++frame)
            ui::GameUiFrame();
    }
}

TEST_F(TeamScreensTest, TheStaffScreenListsTheTrustOfStaffAgentsAndGeneralManagers)
{
    const int32_t team = franchise::FranUserTeamId();
    int32_t staff = 0;
    int32_t post = 0;
    int32_t user = 0;
    tdb::DbScan skivors("select COPS into ?, CFUC into ? from SKVR where TGID = ?"_q, &post, &user, team);
    while (skivors.Next())
        staff += post != 12 && user == 0 ? 1 : 0;
    ASSERT_EQ(skivors.Result(), tdb::DbResult::Ok);
    ASSERT_GT(staff, 0);
    Open(kStaffScreen);
    EXPECT_EQ(Shown("headingText"), "TRUST  -  YOUR STAFF");
    EXPECT_EQ(Shown("rowsText"), "ROW 1 OF " + std::to_string(staff));
    // Most trust first.
    int32_t previous = 100;
    for (int32_t row = 0; row < 16 && !Shown("cells.c" + std::to_string(row * 4) + ".t").empty(); ++row) {
        const int32_t trust = std::stoi(Shown("cells.c" + std::to_string(row * 4 + 2) + ".t"));
        EXPECT_LE(trust, previous);
        previous = trust;
    }
    Press(kNextPage);
    EXPECT_EQ(Shown("headingText"), "TRUST  -  AGENTS");
    int32_t agents = 0;
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from AGNT"_q, &agents), tdb::DbResult::Ok);
    EXPECT_EQ(Shown("rowsText"), "ROW 1 OF " + std::to_string(agents));
    Press(kNextPage);
    EXPECT_EQ(Shown("headingText"), "TRUST  -  GENERAL MANAGERS");
    // Each general manager stands beside the team he runs.
    std::set<std::string> managers;  // "NAME|TEAM"
    std::string name;
    int32_t managed = 0;
    tdb::DbScan gms("select CLNA into ?, TGID into ? from SKVR where COPS = 12 and TGID != ?"_q, &name, &managed, team);
    while (gms.Next()) {
        std::string teamName;
        // A name kept as "R.CARBAJO" shows with a space after the initial.
        std::string spaced = Upper(name);
        if (spaced.size() > 2 && spaced[1] == '.' && spaced[2] != ' ')
            spaced.insert(2, " ");
        if (tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &teamName, managed) == tdb::DbResult::Ok)
            managers.insert(spaced + "|" + Upper(teamName));
    }
    ASSERT_EQ(gms.Result(), tdb::DbResult::Ok);
    ASSERT_FALSE(Shown("cells.c0.t").empty());
    for (int32_t row = 0; row < 16 && !Shown("cells.c" + std::to_string(row * 4) + ".t").empty(); ++row) {
        const std::string shown = Shown("cells.c" + std::to_string(row * 4) + ".t") + "|" +
                                  Shown("cells.c" + std::to_string(row * 4 + 1) + ".t");
        EXPECT_EQ(managers.count(shown), 1u) << shown;
    }
    EXPECT_EQ(Shown("cells.h1.t"), "TEAM");
    Press(kBack);
}

// Opened for the position skivors, the staff screen starts on their roster as the database holds it, an open post in
// its place, with the chosen one's skills beside it; Enter opens what can be done with him, and a release outside the
// staff's task is refused with a notice and changes nothing. The trust lists are the next pages.
TEST_F(TeamScreensTest, ThePositionSkivorRosterListsThePostsAndRefusesAReleaseOutsideTheStaffTask)
{
    using franchise::StaffPost;
    const int32_t team = franchise::FranUserTeamId();
    // The tight ends' skivor has left: his post is open.
    ASSERT_EQ(tdb::DbExec("update SKVR set TGID = ? where TGID = ? and COPS = ?"_q, franchise::kFreeAgentTeam, team,
                          static_cast<int32_t>(StaffPost::TightEnds)),
              tdb::DbResult::Ok);
    std::vector<std::pair<std::string, std::string>> expected;  // post and name, in post order
    size_t openRow = 0;
    for (auto post = static_cast<int32_t>(StaffPost::Quarterbacks);
         post <= static_cast<int32_t>(StaffPost::DefensiveBacks); ++post) {
        std::string first;
        std::string last;
        const std::string abbreviation(franchise::StaffPostAbbreviation(static_cast<StaffPost>(post)));
        if (tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where TGID = ? and COPS = ?"_q, &first, &last, team,
                        post) == tdb::DbResult::Ok) {
            expected.emplace_back(abbreviation, Upper(first.substr(0, 11) + " " + last.substr(0, 14)));
        } else {
            openRow = expected.size();
            expected.emplace_back(abbreviation, "- OPEN POST -");
        }
    }
    ASSERT_EQ(expected.size(), 8u);
    ASSERT_EQ(expected[openRow].first, "TE");
    // The computer's button for the position skivors names the roster, and the office's game-mode object answers the
    // screen's questions.
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    ui::SkivorRosterSetList(1);
    Open(kStaffScreen);
    EXPECT_EQ(Shown("headingText"), "POSITION SKIVOR ROSTER");
    const auto rosterCell = [](size_t row, int32_t column) {
        return Shown("cells.r" + std::to_string(static_cast<int32_t>(row) * 5 + column) + ".t");
    };
    for (size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(rosterCell(row, 0), expected[row].first) << "row " << row;
        EXPECT_EQ(rosterCell(row, 1), expected[row].second) << "row " << row;
    }
    EXPECT_TRUE(rosterCell(expected.size(), 0).empty());
    // On the open post Enter opens no menu, and the side says how the post is filled.
    for (size_t row = 0; row < openRow; ++row)
        Press(kDown);
    Press(kAccept);
    EXPECT_EQ(Shown("noteText").find("NOBODY HOLDS THIS POST"), 0u) << Shown("noteText");
    for (size_t row = 0; row < openRow; ++row)
        Press(kUp);
    EXPECT_EQ(Shown("noteText").find("MOTIVATION"), 0u) << Shown("noteText");
    EXPECT_EQ(Shown("rowsText").find("PAY $"), 0u) << Shown("rowsText");

    const int32_t chosen = franchise::FranSkivorByTeamRole(team, StaffPost::Quarterbacks).value_or(-1);
    Press(kAccept);
    EXPECT_NE(Shown("noteText").find("> PROMOTE"), std::string::npos) << Shown("noteText");
    Press(kDown);
    Press(kDown);
    EXPECT_NE(Shown("noteText").find("> RELEASE"), std::string::npos) << Shown("noteText");
    Press(kAccept);
    EXPECT_TRUE(ui::GenPopBusy()) << "the release is refused in a notice";
    EXPECT_EQ(tdb::DbValueOr(-1, "select TGID from SKVR where CCID = ?"_q, chosen), team) << "he stays on the staff";
    // The popup's movie comes up on its own level before it takes keys.
    const auto popupUp = [] {
        std::array<char, 128> text{};
        kiv::KivGetVariableText("_root.OVERLAY_4.mGenpopWindow.selected", text);
        return std::string(text.data()) != "undefined";
    };
    for (int32_t frame = 0; frame < kFrameLimit && !popupUp(); ++frame)
        ui::GameUiFrame();
    Press(kAccept);
    for (int32_t frame = 0; frame < kFrameLimit && ui::GenPopBusy(); ++frame)
        ui::GameUiFrame();
    ASSERT_FALSE(ui::GenPopBusy()) << "OK closes the notice";

    Press(kNextPage);
    EXPECT_EQ(Shown("headingText"), "TRUST  -  YOUR STAFF");
    EXPECT_TRUE(rosterCell(0, 1).empty()) << "the roster's cells stand empty under the trust list";
    EXPECT_FALSE(Shown("cells.c0.t").empty());
    ui::SkivorRosterSetList(0);
    ui::ForgetGameModeObject();
}

/// A native of the player card, whose instance key it does not read; an array answers as its items joined by commas.
std::string CardCall(const char* native, std::initializer_list<int32_t> arguments)
{
    std::vector<kiv::KivValue*> values{kiv::KivNewString("card")};
    for (const int32_t argument : arguments)
        values.push_back(kiv::KivNewInteger(argument));
    std::array<char, 512> answer{};
    EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "SkvUISkivorRosterPlayerModule_GS", values)) << native;
    return answer.data();
}

TEST_F(TeamScreensTest, TheCardsContractYearsStatusFatigueAndNameFollowTheirRules)
{
    (void)ui::RosterSwitchMode(static_cast<int32_t>(ui::RosterMode::Development));
    ASSERT_GT(ui::RosterPlayerCount(), 0);
    ui::RosterSetCurrentIndex(0);
    const int32_t player = ui::RosterPlayerAt(0);
    std::array<char, 256> spawned{};
    const std::vector<kiv::KivValue*> spawn{kiv::KivNewString("card"), kiv::KivNewString("SkvUI"),
                                            kiv::KivNewString("SkivorRosterPlayerModule"), kiv::KivNewString("")};
    ASSERT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", spawned, "ScreenFactory", spawn));
    const auto contract = [player](int32_t length, int32_t left, int32_t yearsPro, int32_t holdout) {
        ASSERT_EQ(tdb::DbExec("update PLAY set PCON = ?, PCYL = ?, PYRP = ?, PFHO = ? where PGID = ?"_q, length, left,
                              yearsPro, holdout, player),
                  tdb::DbResult::Ok);
    };
    const auto name = [player](const char* first, const char* last) {
        ASSERT_EQ(tdb::DbExec("update PLAY set PFNA = ?, PLNA = ? where PGID = ?"_q, std::string(first),
                              std::string(last), player),
                  tdb::DbResult::Ok);
    };
    // Four seasons, two of them left: the offset counts from this season, contract season 2.
    contract(4, 2, 5, 0);
    ASSERT_EQ(tdb::DbExec("update PLAY set PSA2 = 300, PSA3 = 400, PSB2 = 30, PSB3 = 40 where PGID = ?"_q, player),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from PFTA"_q), tdb::DbResult::Ok);
    const auto money = [](int32_t units) { return franchise::FormatMoney(units); };
    struct Year {
        int32_t offset;
        std::string answer;
    };
    const Year years[] = {
        {0, money(300) + "," + money(30) + ",2 yrs"},
        {1, money(400) + "," + money(40) + ",1 yr"},
        {-3, "$0K,$0K,0 yrs"},  // before the first season of the contract
        {5, "$0K,$0K,0 yrs"},   // past the seventh
        {INT32_MAX, "$0K,$0K,0 yrs"},
        {INT32_MIN, "$0K,$0K,0 yrs"},
    };
    for (const Year& year : years)
        EXPECT_EQ(CardCall("GetSalaryData", {year.offset}), year.answer) << "offset " << year.offset;
    EXPECT_EQ(CardCall("GetRemainingContractLength", {1}), "1");
    EXPECT_EQ(CardCall("GetRemainingContractLength", {3}), "-1") << "an 8-bit value";
    EXPECT_EQ(CardCall("GetRemainingContractLength", {INT32_MIN}), "2") << "the 8 bits of 2 + 2^31";

    // The contract status: the first rule that holds, in order.
    const auto status = [](int32_t offset) { return CardCall("RetrieveContractStatus", {offset}); };
    const auto text = [](const char* id) { return franchise::LookupUiText(id, 32); };
    EXPECT_EQ(status(0), text("SC04"));
    EXPECT_EQ(status(INT32_MIN), text("SC04")) << "in 8 bits, 2 + 2^31 leaves seasons";
    EXPECT_EQ(status(2), text("SC14")) << "no season left at that offset";
    contract(4, 2, 0, 0);
    EXPECT_EQ(status(2), text("SC44")) << "a rookie";
    contract(3, 0, 3, 0);
    EXPECT_EQ(status(0), text("SC13")) << "a first contract run out";
    contract(3, 0, 3, 1);
    EXPECT_EQ(status(0), text("SC36")) << "holding out goes before it";
    ASSERT_EQ(tdb::DbExec("insert into PFTA set PGID = ?, TGID = ?"_q, player, franchise::FranUserTeamId()),
              tdb::DbResult::Ok);
    EXPECT_EQ(status(0), text("TS15")) << "a tag goes before everything";

    // Outside a match nobody is tired; no player reads 127, which counts as tired.
    EXPECT_EQ(CardCall("RetrieveIsFatigued", {player}), "false");
    EXPECT_EQ(CardCall("RetrieveIsFatigued", {-5}), "true");
    EXPECT_EQ(CardCall("RetrieveFatigue", {-1}), "127");
    EXPECT_EQ(CardCall("RetrieveIsFatigued", {}), "undefined") << "a player is needed";

    // The name: up to 16 characters as it stands, past that the initial, a point and the last name.
    name("Abcdefg", "Hijklmno");
    EXPECT_EQ(CardCall("RetrievePlayerData", {player}).substr(0, 17), "ABCDEFG HIJKLMNO,");
    name("Abcdefgh", "Hijklmno");
    EXPECT_EQ(CardCall("RetrievePlayerData", {player}).substr(0, 11), "A.HIJKLMNO,");
}

TEST_F(TeamScreensTest, TrustListsLeaveOutTheUserAndBlankTheTeamsFromOneWithoutAManager)
{
    const int32_t team = franchise::FranUserTeamId();
    std::vector<ui::TrustEntry> entries;
    ASSERT_EQ(ui::StaffTrust(franchise::kFreeAgentTeam + 1, entries), tdb::DbResult::Ok);
    EXPECT_TRUE(entries.empty()) << "no team, no staff";
    ASSERT_EQ(ui::StaffTrust(team, entries), tdb::DbResult::Ok);
    for (const ui::TrustEntry& entry : entries)
        EXPECT_NE(entry.post, "GM");

    ASSERT_EQ(ui::GeneralManagerTrust(team, entries), tdb::DbResult::Ok);
    ASSERT_FALSE(entries.empty());
    std::set<int32_t> teams;
    for (const ui::TrustEntry& entry : entries)
        teams.insert(entry.team);
    EXPECT_FALSE(teams.contains(team)) << "the user's own team has no place among the others";
    // Without the general manager of the third team listed, the walk ends before it; the count still covers every
    // other team, and the lines from the third on are blank.
    const size_t others = entries.size();
    const int32_t third = entries[2].team;
    ASSERT_EQ(tdb::DbExec("update SKVR set COPS = 13 where TGID = ? and COPS = 12"_q, third), tdb::DbResult::Ok);
    ASSERT_EQ(ui::GeneralManagerTrust(team, entries), tdb::DbResult::Ok);
    ASSERT_EQ(entries.size(), others);
    EXPECT_FALSE(entries[1].name.empty());
    for (size_t n = 2; n < entries.size(); ++n)
        EXPECT_TRUE(entries[n].name.empty() && entries[n].trust == 0 && entries[n].team == 0) << n;
}

TEST_F(TeamScreensTest, EnterOnAPlayerOutForTheSeasonPutsHimOnInjuredReserve)
{
    const int32_t team = franchise::FranUserTeamId();
    int32_t player = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, team), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("insert into INJY set PGID = ?, TGID = ?, INJT = 40, INJL = ?, INIR = 0"_q, player, team,
                          franchise::kInjurySeason),
              tdb::DbResult::Ok);
    Open(kInjuryReportScreen);
    ASSERT_EQ(ui::RosterPlayerAt(0), player);
    Press(kAccept);
    ASSERT_TRUE(ui::GenPopBusy()) << "the game asks first";
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("IR01"));
    // The popup's movie comes up on its own level before it takes keys.
    const auto pick = [] {
        std::array<char, 128> text{};
        kiv::KivGetVariableText("_root.OVERLAY_4.mGenpopWindow.selected", text);
        return std::string(text.data());
    };
    for (int32_t frame = 0; frame < kFrameLimit && pick() == "undefined"; ++frame)
        ui::GameUiFrame();
    Press(kRight);
    EXPECT_EQ(pick(), "1") << "the second button, YES";
    Press(kAccept);
    int32_t reserve = 0;
    ASSERT_EQ(tdb::DbExec("select INIR into ? from INJY where PGID = ?"_q, &reserve, player), tdb::DbResult::Ok);
    EXPECT_EQ(reserve, 1);
    EXPECT_FALSE(ui::GenPopBusy()) << "no notice of a failure follows";
    Press(kBack);
}

TEST_F(TeamScreensTest, DepthSlotsHoldTheTeamsDepthChartAndEmptyPlacesStayEmpty)
{
    const int32_t team = franchise::FranUserTeamId();
    ASSERT_EQ(ui::RosterLoadDepthSlots(team), tdb::DbResult::Ok);
    int32_t player = 0;
    int32_t slot = 0;
    int32_t place = 0;
    int32_t rows = 0;
    tdb::DbScan chart("select PGID into ?, PPOS into ?, ddep into ? from DCHT where TGID = ?"_q, &player, &slot, &place,
                      team);
    while (chart.Next()) {
        EXPECT_EQ(ui::DepthSlotPlayer(slot, place), player) << slot << "/" << place;
        ++rows;
    }
    ASSERT_EQ(chart.Result(), tdb::DbResult::Ok);
    ASSERT_GT(rows, 30);
    int32_t filled = 0;
    for (int32_t s = 0; s < ui::kDepthSlots; ++s)
        for (int32_t p = 0; p < ui::kDepthPlaces; ++p)
            filled += ui::DepthSlotPlayer(s, p) != franchise::kNoPlayer ? 1 : 0;
    EXPECT_EQ(filled, rows) << "a place no row names is empty";
    EXPECT_EQ(ui::DepthSlotPlayer(ui::kDepthSlots, 0), franchise::kNoPlayer);

    // The starting quarterback starts on offence at his slot, and on defence nowhere.
    const int32_t quarterback = ui::DepthSlotPlayer(0, 0);
    ASSERT_NE(quarterback, franchise::kNoPlayer);
    EXPECT_EQ(ui::DepthSlotOffensePosition(quarterback), 0);
    EXPECT_EQ(ui::DepthSlotDefensePosition(quarterback), 31);
    EXPECT_TRUE(ui::DepthSlotOnSide(quarterback, 3));
    EXPECT_FALSE(ui::DepthSlotOnSide(quarterback, 12));

    ASSERT_EQ(ui::RosterLoadDepthSlots(franchise::kFreeAgentTeam), tdb::DbResult::Ok);
    EXPECT_EQ(ui::DepthSlotPlayer(0, 0), franchise::kNoPlayer) << "a team without a chart has every place empty";
}

TEST_F(TeamScreensTest, ContractRowsAreGradedByTheSortShown)
{
    (void)ui::RosterSwitchMode(static_cast<int32_t>(ui::RosterMode::Contracts));
    ui::RosterScreenState& state = ui::RosterState();
    ASSERT_GE(state.salaryBands[0], 150) << "salaries never shrink from the first season's grades";
    ASSERT_GE(state.bonusBands[0], 50);
    ASSERT_GT(ui::RosterPlayerCount(), 2);
    const int32_t rich = ui::RosterPlayerAt(0);
    const int32_t poor = ui::RosterPlayerAt(1);
    for (const int32_t player : {rich, poor})
        ASSERT_EQ(tdb::DbExec("update PLAY set PSA0 = 0, PSA1 = 0, PSA2 = 0, PSA3 = 0, PSA4 = 0, PSA5 = 0, PSA6 = 0, "
                              "PSB0 = 0, PSB1 = 0, PSB2 = 0, PSB3 = 0, PSB4 = 0, PSB5 = 0, PSB6 = 0 where PGID = ?"_q,
                              player),
                  tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update PLAY set PCON = 3, PCYL = 3, PSA0 = ?, PAGE = 30, PYRP = 0, PFHO = 1 where "
                          "PGID = ?"_q,
                          state.salaryBands[0], rich),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update PLAY set PCON = 1, PCYL = 0, PAGE = 20, PYRP = 7, PFHO = 0 where PGID = ?"_q, poor),
              tdb::DbResult::Ok);
    const struct {
        int32_t sort;
        int32_t rich;
        int32_t poor;
    } cases[] = {
        {0, 2, 0},   // salary: at the top grade, and nothing paid
        {1, 0, 0},   // bonus: none paid
        {2, 2, 0},   // years left: 3, and none
        {4, 0, -1},  // age: 30, and 20
        {5, 3, 2},   // years pro: a rookie, and a veteran of seven
        {6, 2, 3},   // status: holding out, and not
    };
    for (const auto& c : cases) {
        state.sortKind = c.sort;
        state.sortDetail = 0;
        EXPECT_EQ(ui::RowGrade(rich), c.rich) << c.sort;
        EXPECT_EQ(ui::RowGrade(poor), c.poor) << c.sort;
    }
    state.sortKind = 9;
    EXPECT_EQ(ui::RowGrade(rich), 3) << "a sort without grades";
}

TEST_F(TeamScreensTest, RandomInputLeavesEveryTeamScreenWorkingAndUnlocked)
{
    // The actions a keyboard, a pad and a mouse give on a screen that stays up: moves, pages, choices, sorts, the
    // wheel, and accept, whose popups the storm's next keys answer.
    constexpr std::array<int32_t, 11> kActions{1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 34};
    constexpr int32_t kEvents = 800;
    constexpr int32_t kAnswerLimit = 8;
    static constexpr int32_t kRosterList = 82;
    static constexpr int32_t kInjuryList = 89;
    constexpr int32_t kBreakdown = 90;
    static constexpr int32_t kContractList = 101;
    constexpr int32_t kScreens[] = {kRosterScreen, kSalaryCapScreen, kInjuryReportScreen, kStaffScreen,
                                    kRosterList,   kInjuryList,      kBreakdown,          kContractList};
    // A list view shows the players of the page it opens from, as the user reaches it.
    const auto openScreen = [this](int32_t screen) {
        const std::map<int32_t, int32_t> pageOfList{
            {kRosterList, kRosterScreen}, {kInjuryList, kInjuryReportScreen}, {kContractList, kSalaryCapScreen}};
        if (!pageOfList.contains(screen)) {
            Open(screen);
            return;
        }
        Open(pageOfList.at(screen));
        Press(kNextPage);
        for (int32_t frame = 0; frame < kFrameLimit && Shown("_currentframe") != "1"; ++frame)
            ui::GameUiFrame();
    };
    std::mt19937 random(12);  // one seed, one storm
    for (const int32_t screen : kScreens) {
        const uint32_t listeners = kiv::KivKeyListeners().UseCount();
        openScreen(screen);
        for (int32_t event = 0; event < kEvents; ++event) {
            const int32_t action = kActions[random() % kActions.size()];
            const float value = action == 34 ? (random() % 2 == 0 ? 1.0F : -1.0F) : 1.0F;
            ui::ForwardInputToUi(0, action, value);
            ui::ForwardInputToUi(0, action, 0.0F);
            ui::GameUiFrame();
        }
        // The storm may end on a question; back answers it, and any that its answer asks in turn.
        for (int32_t answer = 0; answer < kAnswerLimit && ui::GenPopBusy(); ++answer) {
            for (int32_t frame = 0; frame < kFrameLimit && !ui::GenPopIsShowing(); ++frame)
                ui::GameUiFrame();
            Press(kBack);
        }
        ASSERT_FALSE(ui::GenPopBusy()) << screen << ": " << ui::GenPopCurrent().body;
        ui::GetScreenLevelManager()->CloseAll(false);
        for (int32_t frame = 0; frame < kFrameLimit; ++frame)
            ui::GameUiFrame();
        // Every screen and popup that went let go of its key listener: none is left holding a place in the list.
        EXPECT_EQ(kiv::KivKeyListeners().UseCount(), listeners) << "screen " << screen;
        // Opened afresh, the screen still moves its cursor: none of the storm's answers has locked it.
        ui::RosterStateReset();
        openScreen(screen);
        const std::string before = Shown("rowsText");
        Press(kDown);
        // Nobody is hurt, so the injury pages have no rows to move through; the breakdown moves through positions.
        if (screen != kInjuryReportScreen && screen != kInjuryList && screen != kBreakdown) {
            EXPECT_NE(Shown("rowsText"), before) << "screen " << screen;
        }
        ui::GetScreenLevelManager()->CloseAll(false);
        for (int32_t frame = 0; frame < kFrameLimit; ++frame)
            ui::GameUiFrame();
    }
}

}  // namespace
