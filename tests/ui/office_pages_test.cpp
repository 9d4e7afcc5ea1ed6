// The office computer's trade and roster-menu pages on the compiled movies and the starter franchise: what they show
// comes from the proposal and the menu controller, and their keys act through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>
#include <string>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "kiv/runtime/extension.h"
#include "office/tasks/game_prep.h"
#include "office/tasks/todo_tree.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/input/ui_input.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/script/mode_objects.h"
#include "ui/trade/trade_flow.h"
#include "ui/widgets/framework/widget_natives.h"
#include "ui/widgets/office/office_hud_refresh.h"

namespace {

using namespace tdb::literals;

constexpr int32_t kTradeScreen = 37;
constexpr int32_t kRosterScreen = 29;
constexpr int32_t kOfficeRosterScreen = 23;
constexpr int32_t kInjuryReportScreen = 31;
constexpr int32_t kTutorialsScreen = 56;
constexpr int32_t kWeeklyCalendarScreen = 27;
constexpr int32_t kMonthlyCalendarScreen = 28;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kFrameLimit = 30;
constexpr int32_t kUserTeamIndex = 5;
constexpr int32_t kOtherTeamIndex = 9;
constexpr int32_t kFirstOtherSlot = 3;
constexpr uint8_t kYes = 1;

// The menus' actions as the keyboard gives them.
constexpr int32_t kBack = 0;
constexpr int32_t kToday = 1;
constexpr int32_t kUp = 2;
constexpr int32_t kDown = 3;
constexpr int32_t kRight = 5;
constexpr int32_t kBackspace = 6;
constexpr int32_t kAccept = 7;
constexpr int32_t kPreviousMonth = 8;
constexpr int32_t kNextMonth = 9;

class OfficePagesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        const int32_t team = franchise::LeagueTeamIdAt(kUserTeamIndex);
        int32_t skivor = 0;
        ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, team), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
        ASSERT_EQ(franchise::FranUserTeamId(), team);
        ui::RosterStateReset();
        ui::TradeFlowReset();
        manager_ = ui::GetScreenLevelManager();
        ASSERT_NE(manager_, nullptr);
    }
    void TearDown() override
    {
        ui::StopGameUi();
        ui::TradeFlowReset();
        (void)franchise::UnloadUiTextTable();
        franchise::FranUserSkivorReset();
        franchise::LeagueStructureFree();
        FranchiseTest::TearDown();
    }
    static std::string Shown(const std::string& name)
    {
        std::array<char, 512> buffer{};
        kiv::KivGetVariableText(("_root.OVERLAY_2." + name).c_str(), buffer);
        return buffer.data();
    }
    static void Settle()
    {
        constexpr int32_t kSettleFrames = 3;
        for (int32_t frame = 0; frame < kSettleFrames; ++frame)
            ui::GameUiFrame();
    }
    static void Press(int32_t action)
    {
        ui::ForwardInputToUi(0, action, 1.0f);
        ui::ForwardInputToUi(0, action, 0.0f);
        Settle();
    }
    void Open(int32_t screen)
    {
        ASSERT_TRUE(
            manager_->RequestScreen(screen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        for (int32_t frame = 0; frame < kFrameLimit && Shown("_currentframe") != "1"; ++frame)
            ui::GameUiFrame();
        ASSERT_EQ(Shown("_currentframe"), "1") << "the movie of screen " << screen << " starts";
    }
    static int32_t Jersey(int32_t player)
    {
        int32_t jersey = 0;
        EXPECT_EQ(tdb::DbExec("select PJEN into ? from PLAY where PGID = ?"_q, &jersey, player), tdb::DbResult::Ok);
        return jersey;
    }
    /// A player in his place on the trade screen: short name, position and jersey.
    static std::string SlotText(int32_t player)
    {
        std::string first;
        std::string last;
        EXPECT_EQ(tdb::DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, player),
                  tdb::DbResult::Ok);
        EXPECT_FALSE(last.empty());
        return Upper(first.substr(0, 1) + ". " + last) + ", " +
               std::string(franchise::PlayRow{}.PositionAbbrev(player)) + "  -  NO. " + TwoDigits(Jersey(player));
    }
    static int32_t FirstPlayer(int32_t team)
    {
        int32_t player = 0;
        EXPECT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, team), tdb::DbResult::Ok);
        return player;
    }
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    static std::string TwoDigits(int32_t number) { return (number < 10 ? "0" : "") + std::to_string(number); }
    ui::ScreenLevelManager* manager_ = nullptr;
};

TEST_F(OfficePagesTest, TheTradeScreenShowsBothSidesOfTheProposalAndItsKeysWorkOnThePlaces)
{
    const int32_t user = ui::TradeProposalBegin();
    const int32_t other = franchise::LeagueTeamIdAt(kOtherTeamIndex);
    ui::TradeProposalSetOtherTeam(other);
    const int32_t given = FirstPlayer(user);
    const int32_t taken = FirstPlayer(other);
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(given));
    ASSERT_TRUE(ui::TradeProposalAddOtherPlayer(taken));
    Open(kTradeScreen);

    EXPECT_EQ(Shown("userTeamText"), "YOU GIVE:  " + Upper(ui::TradeTeamNickname17(user)));
    EXPECT_EQ(Shown("otherTeamText"), "YOU GET:  " + Upper(ui::TradeTeamNickname17(other)));
    EXPECT_EQ(Shown("slotText0"), SlotText(given));
    EXPECT_EQ(Shown("slotText3"), SlotText(taken));
    EXPECT_EQ(Shown("slotText1"), "-  EMPTY  -");
    EXPECT_EQ(Shown("slotText5"), "-  EMPTY  -");

    // Down to the second place, which is empty: clearing it says so and asks nothing.
    Press(kDown);
    Press(kBackspace);
    EXPECT_EQ(Shown("statusText"), "THIS PLACE IS EMPTY ALREADY.");
    EXPECT_FALSE(ui::GenPopBusy());

    // Across to the other side's first place: clearing a filled place asks first, and yes removes the player.
    Press(kUp);
    Press(kRight);
    Press(kBackspace);
    ASSERT_TRUE(ui::GenPopBusy());
    for (int32_t frame = 0; frame < kFrameLimit; ++frame)
        ui::GameUiFrame();
    ui::GenPopAnswer(kYes);
    Settle();
    EXPECT_EQ(ui::TradeProposalEntry(kFirstOtherSlot), ui::kTradeEmptyEntry);
    EXPECT_EQ(Shown("slotText3"), "-  EMPTY  -") << "the flow's notice redraws the screen";
    EXPECT_EQ(Shown("slotText0"), SlotText(given));

    // Enter on a place goes to the roster to choose the player for it.
    Press(kAccept);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kRosterScreen; ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), kRosterScreen);
    // The roster's Enter hands the player under its cursor to the place and comes back to the trade.
    constexpr int32_t kListBuildFrames = 90;
    for (int32_t frame = 0; frame < kListBuildFrames; ++frame)
        ui::GameUiFrame();
    Press(kAccept);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kTradeScreen; ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), kTradeScreen);
    const int32_t placed = ui::TradeProposalEntry(kFirstOtherSlot);
    ASSERT_NE(placed, ui::kTradeEmptyEntry);
    int32_t placedTeam = 0;
    ASSERT_EQ(tdb::DbExec("select TGID into ? from PLAY where PGID = ?"_q, &placedTeam, placed), tdb::DbResult::Ok);
    EXPECT_EQ(placedTeam, other) << "the other side's place takes one of the other team's players";
    const std::string expected = SlotText(placed);
    for (int32_t frame = 0; frame < kFrameLimit && Shown("slotText3") != expected; ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(Shown("slotText3"), expected);
}

TEST_F(OfficePagesTest, TheRosterMenuReadsItsButtonsInEnglishAndOpensThePageChosen)
{
    Open(kOfficeRosterScreen);
    constexpr std::array<const char*, 9> kIds{"ORPR", "ORCR", "ORC2", "ORDC", "ORIR", "RB00", "PC03", "CD07", "GN06"};
    for (size_t i = 0; i < kIds.size(); ++i) {
        const std::string label = Shown("label" + std::to_string(i));
        EXPECT_EQ(label, Upper(franchise::LookupUiText(kIds[i])));
        EXPECT_NE(label, kIds[i]) << "button " << i << " has an English text";
    }
    constexpr int32_t kInjuryReportButton = 4;
    for (int32_t step = 0; step < kInjuryReportButton; ++step)
        Press(kDown);
    Press(kAccept);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kInjuryReportScreen;
         ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), kInjuryReportScreen);
}

// The game plans and the play designer have a line on the computer only while a task asks for them. Their screens
// are not built: a line that is opened says so, and Enter leads back to the computer.
TEST_F(OfficePagesTest, TheComputerListsTheGamePlansAndThePlayDesignerWhileATaskAsksForThemAndTheyAreNotAvailable)
{
    constexpr int32_t kComputerScreen = 17;
    constexpr int32_t kGamePlanScreen = 39;
    constexpr int32_t kPlayDesignerScreen = 61;
    constexpr int32_t kMostLines = 14;
    constexpr int32_t kComputerTree = 1;
    constexpr int32_t kGamePlanNode = 13;
    constexpr int32_t kPlayDesignerNode = 18;
    constexpr int32_t kDesignerItems = 3;
    const auto lines = [] {
        std::vector<std::string> read;
        for (int32_t line = 0; line < kMostLines; ++line) {
            const std::string label = Shown("label" + std::to_string(line));
            if (label.empty() || label == "undefined")
                break;
            read.push_back(label);
        }
        return read;
    };
    const auto onScreen = [this](int32_t screen) {
        for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != screen; ++frame)
            ui::GameUiFrame();
        Settle();
        return manager_->ScreenIdOfLevel(kScreenLevel) == screen;
    };
    const std::string offence = "* " + Upper(franchise::LookupUiText("TS02"));
    const std::string defence = "* " + Upper(franchise::LookupUiText("TS03"));
    const std::string designer = "* " + Upper(franchise::LookupUiText("CD11"));

    office::OfficeTodoCreate();
    franchise::SetInteractionMask(franchise::kUsualObjects);
    // The office's natives tell the menu which program was opened last.
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    Open(kComputerScreen);
    const std::vector<std::string> usual = lines();
    ASSERT_GT(usual.size(), 2u);
    for (const std::string& line : {offence, defence, designer})
        EXPECT_EQ(std::ranges::count(usual, line), 0) << line << ": no task asks for it";

    // A game-plan meeting and the play designer's task leave their work on the computer.
    ASSERT_TRUE(office::OfficeTodo()->Add(kComputerTree, kGamePlanNode, 1));
    ASSERT_TRUE(office::OfficeTodo()->Add(kComputerTree, kPlayDesignerNode, kDesignerItems));
    ASSERT_TRUE(manager_->CloseLevel(kScreenLevel, nullptr));
    Settle();
    Open(kComputerScreen);
    const std::vector<std::string> asked = lines();
    ASSERT_EQ(asked.size(), usual.size() + 3);
    EXPECT_EQ(asked[asked.size() - 2], "SAVE / LOAD") << "the computer's own lines stay last";
    struct Case {
        std::string line;
        int32_t screen;
    };
    for (const Case& c : {Case{offence, kGamePlanScreen}, Case{designer, kPlayDesignerScreen}}) {
        const auto at = std::ranges::find(asked, c.line);
        ASSERT_NE(at, asked.end()) << c.line;
        // The menu comes back on the program last opened from it, so the way to a line starts at its cursor.
        const auto target = static_cast<int32_t>(at - asked.begin());
        for (int32_t line = std::atoi(Shown("selected").c_str()); line != target; line += line < target ? 1 : -1)
            Press(line < target ? kDown : kUp);
        Press(kAccept);
        ASSERT_TRUE(onScreen(c.screen)) << c.line;
        EXPECT_EQ(Shown("noticeText"), "NOT AVAILABLE YET") << c.line;
        Press(kAccept);
        EXPECT_TRUE(onScreen(kComputerScreen)) << c.line << ": Enter leads back to the computer";
        EXPECT_EQ(lines(), asked);
        EXPECT_EQ(Shown("selected"), std::to_string(target)) << c.line << ": the menu is back on its line";
    }
    ui::ForgetGameModeObject();
    office::OfficeTodoDestroy();
}

TEST_F(OfficePagesTest, TheHelpOpensAGroupShowsItsTopicsAndStepsBackOutOfThem)
{
    Open(kTutorialsScreen);
    EXPECT_EQ(Shown("headingText"), "HELP");
    const std::string firstGroup = Shown("rowText0");
    ASSERT_FALSE(firstGroup.empty());
    const std::string secondGroup = Shown("rowText1");
    Press(kAccept);
    EXPECT_EQ(Shown("headingText"), "HELP  -  " + firstGroup);
    EXPECT_NE(Shown("rowText0"), firstGroup) << "the group's topics take the place of the groups";
    // The topic under the cursor is shown as the cursor moves, and Enter opens it.
    Press(kDown);
    Press(kAccept);
    for (int32_t frame = 0; frame < kFrameLimit && Shown("bodyText").empty(); ++frame)
        ui::GameUiFrame();
    EXPECT_FALSE(Shown("titleText").empty());
    EXPECT_FALSE(Shown("bodyText").empty());
    EXPECT_EQ(Shown("hintText"), "UP/DOWN ANOTHER TOPIC   ESC CLOSE THE TOPIC");
    Press(kBack);
    EXPECT_EQ(Shown("headingText"), "HELP  -  " + firstGroup) << "closing the topic keeps the group";
    Press(kBack);
    EXPECT_EQ(Shown("headingText"), "HELP");
    EXPECT_EQ(Shown("rowText0"), firstGroup);
    EXPECT_EQ(Shown("rowText1"), secondGroup);
}

/// A text id left where its text should be: four capitals or digits.
bool LooksLikeBareId(const std::string& text)
{
    constexpr size_t kIdLength = 4;
    return text.size() == kIdLength && std::ranges::all_of(text, [](char c) {
               return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
           });
}

TEST_F(OfficePagesTest, EveryGroupAndTopicOfTheHelpHasItsTitleAndBodyInEnglish)
{
    ASSERT_TRUE(ui::HelpBrowserReset());
    const int32_t groups = ui::HelpBrowserChildCount();
    ASSERT_GT(groups, 0);
    std::array<char, ui::kHelpBodyBytes> body{};
    for (int32_t group = 0; group < groups; ++group) {
        const std::string name = ui::HelpChildText(group, ui::kHelpTitleBytes);
        EXPECT_FALSE(name.empty() || LooksLikeBareId(name)) << "group " << group << ": " << name;
        ui::HelpSelectChild(group);
        const int32_t topics = ui::HelpBrowserChildCount();
        EXPECT_GT(topics, 0) << name;
        for (int32_t topic = 0; topic < topics; ++topic) {
            const std::string title = ui::HelpChildText(topic, ui::kHelpTitleBytes);
            ui::HelpShowChild(topic);
            ui::TutorialBodyText(body);
            EXPECT_FALSE(title.empty() || LooksLikeBareId(title)) << name << ", topic " << topic << ": " << title;
            EXPECT_FALSE(LooksLikeBareId(body.data()) || std::string(body.data()).size() < 8)
                << name << ", topic " << topic << " (" << title << "): " << body.data();
        }
        ASSERT_TRUE(ui::HelpBrowserBack());
    }
}

TEST_F(OfficePagesTest, TheMonthCalendarTurnsItsMonthsAndOpensTheWeekOfTheDayChosen)
{
    constexpr std::array<const char*, 12> kMonths{"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                  "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                  "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
    // A day some four months into the league year, so that the months either side of it lie in the year too.
    constexpr int32_t kSlotsPerDay = 48;
    constexpr int32_t kDaysIn = 120;
    ui::CalendarSelectionState().remembered =
        static_cast<uint16_t>(franchise::Season().CurrentSlot() + kDaysIn * kSlotsPerDay);
    Open(kMonthlyCalendarScreen);
    const std::string shown = Shown("monthText");
    const auto month = std::ranges::find_if(kMonths, [&](const char* name) { return shown.starts_with(name); });
    ASSERT_NE(month, kMonths.end()) << shown;
    const size_t index = static_cast<size_t>(month - kMonths.begin());
    const int32_t year = std::stoi(shown.substr(shown.rfind(' ') + 1));
    // The grid starts on the Sunday on or before the first: the first row holds day 1.
    bool firstInFirstRow = false;
    for (int32_t column = 0; column < 7; ++column)
        firstInFirstRow = firstInFirstRow || Shown("cells.c" + std::to_string(column) + ".t") == "1";
    EXPECT_TRUE(firstInFirstRow);

    Press(kNextMonth);
    const size_t next = (index + 1) % kMonths.size();
    EXPECT_EQ(Shown("monthText"), std::string(kMonths[next]) + " " + std::to_string(next == 0 ? year + 1 : year));
    Press(kPreviousMonth);
    EXPECT_EQ(Shown("monthText"), shown);
    Press(kAccept);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kWeeklyCalendarScreen;
         ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), kWeeklyCalendarScreen);
    for (int32_t frame = 0; frame < kFrameLimit && (Shown("monthText").empty() || Shown("monthText") == "undefined");
         ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(Shown("monthText"), shown) << "the week shown is the one of the day chosen, months from today";
    // T goes back to today's week, the one that the week's calendar opens on.
    Press(kToday);
    const std::string today = Shown("monthText");
    EXPECT_NE(today, shown);

    // Escape on the month leads back to the week.
    Open(kMonthlyCalendarScreen);
    Press(kBack);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kWeeklyCalendarScreen;
         ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), kWeeklyCalendarScreen);
    for (int32_t frame = 0; frame < kFrameLimit && (Shown("monthText").empty() || Shown("monthText") == "undefined");
         ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(Shown("monthText"), today);
}

// The week of New Year's Day begins in December: the weekly calendar names it for the new year's January.
TEST_F(OfficePagesTest, AJanuaryDayInAWeekThatBeganInDecemberIsShownInTheNewYear)
{
    const int32_t newYear = franchise::CalCalendarYear() + 1;
    const franchise::Slot firstOfJanuary = franchise::CalDateToSlot(newYear, 1, 1);
    ASSERT_NE(franchise::CalWeekdayOfSlot(firstOfJanuary), franchise::Weekday::Sunday) << "its week begins in December";
    ui::CalendarSelectionState().remembered = static_cast<uint16_t>(firstOfJanuary);
    Open(kMonthlyCalendarScreen);
    const std::string january = "JANUARY " + std::to_string(newYear);
    ASSERT_EQ(Shown("monthText"), january);
    Press(kAccept);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kWeeklyCalendarScreen;
         ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), kWeeklyCalendarScreen);
    for (int32_t frame = 0; frame < kFrameLimit && (Shown("monthText").empty() || Shown("monthText") == "undefined");
         ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(Shown("monthText"), january);
}

// The league year ends in February, and the days after its last one are outside the year whatever their month: the
// month's page still shows February's own days alone, and its first day, which the first week holds, opens its week.
TEST_F(OfficePagesTest, TheLeagueYearsLastMonthShowsOnlyItsOwnDaysAndOpensTheWeekOfItsFirst)
{
    constexpr int32_t kCells = 42;
    ASSERT_EQ(franchise::Season().Start(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), tdb::DbResult::Ok);
    ui::CalendarCaptureBounds();
    const ui::CalendarBounds& bounds = ui::CalendarBoundsState();
    const franchise::MonthDay last = franchise::CalDayOfYearToMonthDay(bounds.lastShownDay);
    const int32_t year = bounds.baseYear + 1;
    ASSERT_EQ(last.month, 2) << "the league year ends in February";
    ui::CalendarSelectionState().remembered = franchise::CalDateToSlot(year, last.month, 1);
    Open(kMonthlyCalendarScreen);
    ASSERT_EQ(Shown("monthText"), "FEBRUARY " + std::to_string(year));

    std::vector<int32_t> days;
    for (int32_t cell = 0; cell < kCells; ++cell) {
        const std::string name = "cells.c" + std::to_string(cell);
        const std::string text = Shown(name + ".t");
        if (Shown(name + "._visible") != "false" && !text.empty() && text != "undefined")
            days.push_back(std::stoi(text));
    }
    std::vector<int32_t> february(static_cast<size_t>(franchise::CalMonthLength(last.month)));
    std::iota(february.begin(), february.end(), 1);
    EXPECT_EQ(days, february) << "no day of March is on February's page";

    // The cursor stands on the first, a day of the league year, so Enter opens the week that holds it.
    Press(kAccept);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kWeeklyCalendarScreen;
         ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), kWeeklyCalendarScreen);
    EXPECT_EQ(franchise::CalSlotToDateTime(ui::CalendarSelectionState().remembered, bounds.baseYear).day, 1);
}

// A click on a day opens that day's week, on every row of the grid: a month whose first falls late in the week runs
// over six rows, and the sixth row's days are as much the month's as the others'.
TEST_F(OfficePagesTest, AClickOnADayOfTheMonthOpensItsWeekOnEveryRow)
{
    constexpr int32_t kPointerButton = 23;
    // The grid as the month's page lays it out: its left and top edges and the size of a day's cell.
    constexpr int32_t kLeft = 16;
    constexpr int32_t kTop = 122;
    constexpr int32_t kCellWidth = 117;
    constexpr int32_t kCellHeight = 48;
    constexpr int32_t kFiveRows = 5 * 7;
    ui::CalendarCaptureBounds();
    const ui::CalendarBounds& bounds = ui::CalendarBoundsState();
    const int32_t year = bounds.baseYear;
    // The latest month of the league year's first calendar year that spans six rows.
    int32_t month = 12;
    const auto lead = [&](int32_t m) { return static_cast<int32_t>(franchise::CalWeekdayOfDate(year, m, 1)); };
    while (month > 0 && (lead(month) + franchise::CalMonthLength(month) <= kFiveRows ||
                         franchise::CalDayOfYear(month, 1) < bounds.firstShownDay))
        --month;
    ASSERT_GT(month, 0) << "no month of " << year << " in the league year spans six rows";
    const int32_t length = franchise::CalMonthLength(month);
    // A day of the first row, one of the middle, and the sixth row's first and last.
    for (const int32_t day : {1, 15, kFiveRows - lead(month) + 1, length}) {
        SCOPED_TRACE("day " + std::to_string(day) + " of month " + std::to_string(month));
        const int32_t cell = lead(month) + day - 1;
        ui::CalendarSelectionState().remembered = franchise::CalDateToSlot(year, month, 1);
        Open(kMonthlyCalendarScreen);
        ASSERT_TRUE(Shown("monthText").ends_with(" " + std::to_string(year))) << Shown("monthText");
        // The middle of the day's cell, with the press and the release a frame apart.
        const int32_t x = kLeft + (cell % 7) * kCellWidth + kCellWidth / 2;
        const int32_t y = kTop + (cell / 7) * kCellHeight + kCellHeight / 2;
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 1.0f, x, y);
        ui::GameUiFrame();
        ui::ForwardPointerAndInputToUi(0, kPointerButton, 0.0f, x, y);
        for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) != kWeeklyCalendarScreen;
             ++frame)
            ui::GameUiFrame();
        ASSERT_EQ(manager_->ScreenIdOfLevel(kScreenLevel), kWeeklyCalendarScreen);
        const franchise::DateTime chosen = franchise::CalSlotToDateTime(ui::CalendarSelectionState().remembered, year);
        EXPECT_EQ(chosen.month * 100 + chosen.day, month * 100 + day);
    }
}

constexpr int32_t kGamePrepScreen = 76;

// This week's goals beside their states, numbered, and the widget's goals gone with the page.
TEST_F(OfficePagesTest, TheGamePreparationListsThisWeeksGoalsWithTheirStates)
{
    constexpr uint32_t kCurrent = static_cast<uint32_t>(franchise::GoalSide::Current);
    constexpr uint32_t kHeadTrainerPost = 3;
    franchise::WeeklyGoalList list;
    franchise::WeeklyGoalsClear(list);
    ASSERT_TRUE(franchise::WeeklyGoalsAddStaff(list, kHeadTrainerPost));
    ASSERT_TRUE(franchise::WeeklyGoalsAddPlain(list, franchise::GoalKind::RunPlays));
    list.slots[kCurrent][0].progress = franchise::kGoalComplete;
    list.slots[kCurrent][0].achieved = 1;
    list.slots[kCurrent][1].progress = 40;
    ASSERT_EQ(franchise::WeeklyGoalsSave(list), tdb::DbResult::Ok);

    Open(kGamePrepScreen);
    ASSERT_TRUE(office::GamePrepDataExists());
    const auto lines = [](std::string text) {
        std::ranges::replace(text, '\r', '\n');
        return text;
    };
    EXPECT_EQ(lines(Shown("goalText")), "1.  " + Upper(franchise::WeeklyGoalText(list, 0, kCurrent)) + "\n2.  " +
                                            Upper(franchise::WeeklyGoalText(list, 1, kCurrent)));
    EXPECT_EQ(lines(Shown("stateText")), "DONE\n40%");
    EXPECT_EQ(Shown("periodText"), Upper(franchise::WeeklyGoalCategoryTitle()));
    EXPECT_EQ(Shown("hintText"), "ESC  BACK");

    Press(kBack);
    for (int32_t frame = 0; frame < kFrameLimit && manager_->ScreenIdOfLevel(kScreenLevel) == kGamePrepScreen; ++frame)
        ui::GameUiFrame();
    EXPECT_NE(manager_->ScreenIdOfLevel(kScreenLevel), kGamePrepScreen);
    EXPECT_FALSE(office::GamePrepDataExists()) << "the page's widget took the goals with it";
}

}  // namespace

namespace {

// The question once a part of the year has all its goals met names that part, the next one and the day it begins.
TEST_F(OfficePagesTest, ThePeriodQuestionNamesThePeriodsAndTheNextOnesFirstDay)
{
    using franchise::GoalCategory;
    struct Case {
        GoalCategory category;
        const char* current;
        const char* next;
    };
    constexpr std::array<Case, 3> kCases{{{GoalCategory::StaffWeek, "KV00", "KV01"},
                                          {GoalCategory::Resigning, "KV01", "KV02"},
                                          {GoalCategory::TrainingCamp, "KV04", "KV05"}}};
    for (const Case& c : kCases) {
        const std::string text = ui::OfficePeriodQuestionText(c.category);
        const std::string start =
            franchise::CalFormatSlot(franchise::WeeklyGoalEventSlot(franchise::WeeklyGoalCategoryEvent(c.category)),
                                     franchise::ClockStyle::AmPm)
                .date;
        EXPECT_EQ(text.find('<'), std::string::npos) << text;
        EXPECT_NE(text.find(franchise::LookupUiText(c.current)), std::string::npos) << text;
        EXPECT_NE(text.find(franchise::LookupUiText(c.next)), std::string::npos) << text;
        EXPECT_FALSE(start.empty());
        EXPECT_NE(text.find(Upper("begins on " + start)), std::string::npos) << text;
    }
}

}  // namespace

namespace {

// The office bar's foot shows the room's key hints over the office view only; a page in front keeps its own foot.
TEST_F(OfficePagesTest, TheOfficeBarsFootGivesWayToThePageInFront)
{
    constexpr int32_t kOfficeBarScreen = 15;
    constexpr int32_t kOfficeBarLevel = 3;
    constexpr int32_t kOfficeViewScreen = 41;
    constexpr int32_t kEmailScreen = 19;
    ASSERT_TRUE(manager_->RequestScreen(kOfficeBarScreen, kOfficeBarLevel, ui::RequestMode::Normal,
                                        ui::kOrdinaryRequest, nullptr));
    const auto footShown = [] {
        std::array<char, 16> buffer{};
        kiv::KivGetVariableText("_root.OVERLAY_3.foot._visible", buffer);
        return std::string(buffer.data());
    };
    Open(kOfficeViewScreen);
    Settle();
    EXPECT_EQ(footShown(), "true");
    Open(kEmailScreen);
    Settle();
    EXPECT_EQ(footShown(), "false") << "the mail's own hints are not covered";
}

}  // namespace

namespace {

// The phone's directory names its tabs, says why a closed one is closed, and on the agents' tab goes from the teams
// to the chosen team's players and back.
TEST_F(OfficePagesTest, ThePhoneDirectoryListsTheTeamsOfAnOpenTabAndTheirPlayers)
{
    constexpr int32_t kPhoneDirectoryScreen = 52;
    constexpr int32_t kLeft = 4;
    constexpr int32_t kEscape = 0;  // the back button
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    Open(kPhoneDirectoryScreen);
    Settle();
    EXPECT_EQ(Shown("tabText0"), "(" + Upper(franchise::LookupUiText("PD03")) + ")") << "closed outside its task";
    EXPECT_NE(Shown("closedText"), "");
    Press(kRight);
    Press(kAccept);
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("PD08")) << "the trades' tab says why it is closed";
    ui::GenPopCancelRequest();
    Press(kLeft);
    ui::ForgetGameModeObject();
    ui::StopGameUi();

    // In the re-signing task the user, as his own general manager, calls the agents.
    ASSERT_EQ(tdb::DbExec("update SKVR set CIGM = 1 where CFUC = 1"_q), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    ASSERT_EQ(franchise::Season().Start(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), tdb::DbResult::Ok);
    const franchise::TaskType before = franchise::Season().GetTaskType();
    ASSERT_EQ(franchise::Season().ReplaceCurrentTask(franchise::TaskType::ResignPlayers), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::Season().Dispatch(), tdb::DbResult::Ok);
    ASSERT_TRUE(ui::StartGameUi());
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    manager_ = ui::GetScreenLevelManager();
    Open(kPhoneDirectoryScreen);
    Settle();
    EXPECT_EQ(Shown("tabText0"), Upper(franchise::LookupUiText("PD03")));
    EXPECT_EQ(Shown("closedText"), "");
    // The free agents come first, then the teams in the league's order; the user's own team is called now.
    const franchise::TeamId user = franchise::FranUserTeamId();
    const int32_t place = tdb::DbValueOr(0, "select TORD from TEAM where TGID = ?"_q, user);
    ASSERT_GT(place, 0);
    for (int32_t row = 0; row < place; ++row)
        Press(kDown);
    const std::string shownTeam = Shown("counterText");
    EXPECT_EQ(shownTeam, std::to_string(place + 1) + " OF 33");
    // Every agent gets a name as wide as the league's names come, to show that his column holds it.
    ASSERT_EQ(tdb::DbExec("update AGNT set PAFN = ?, PALN = ?"_q, std::string("Wendell"), std::string("Wellweatherby")),
              tdb::DbResult::Ok);
    // And every player a name of fourteen letters with wide ones among them, as the league has.
    ASSERT_EQ(tdb::DbExec("update PLAY set PFNA = ?, PLNA = ?"_q, std::string("Duane"), std::string("Grimshaw")),
              tdb::DbResult::Ok);
    Press(kAccept);
    ASSERT_NE(ui::GenPopCurrent().state, ui::GenPopState::Requested) << ui::GenPopCurrent().body;
    const int32_t players = tdb::DbCount("select * from PLAY where TGID = ?"_q, user);
    ASSERT_GT(players, 0);
    EXPECT_EQ(Shown("counterText"), "1 OF " + std::to_string(players)) << "the chosen team's players";
    // A player's position, name, contract, agent and the agent's trust each stand in a column of their own, one
    // below the other.
    constexpr int32_t kColumns = 5;
    constexpr int32_t kRows = 12;
    constexpr double kPanelRight = 778.0;
    const auto cell = [](int32_t row, int32_t column, const char* what) {
        return Shown("cells.c" + std::to_string(row * kColumns + column) + "." + what);
    };
    EXPECT_EQ(Shown("line0"), "");
    EXPECT_TRUE(cell(0, kColumns - 2, "t").starts_with("AGENT ")) << cell(0, kColumns - 2, "t");
    EXPECT_TRUE(cell(0, kColumns - 1, "t").starts_with("TRUST ")) << cell(0, kColumns - 1, "t");
    EXPECT_EQ(cell(0, kColumns - 2, "t"), "AGENT W. WELLWEATHERBY") << "his initial apart from his name";
    EXPECT_EQ(cell(0, 1, "t"), "DUANE GRIMSHAW") << "a name of fourteen letters stands whole";
    for (int32_t column = 0; column < kColumns; ++column) {
        ASSERT_FALSE(cell(0, column, "t").empty()) << column;
        if (column > 0) {
            EXPECT_LT(std::stod(cell(0, column - 1, "_x")), std::stod(cell(0, column, "_x"))) << column;
        }
        for (int32_t row = 0; row < std::min(players, kRows); ++row) {
            EXPECT_EQ(cell(row, column, "_x"), cell(0, column, "_x")) << row << ", " << column;
            // Each text ends a space before the next column begins, and the last one inside the panel: drawn
            // letters run a little wider than their measure, and a name that only just ends before the next
            // column reads as one word with it.
            constexpr double kSpace = 10.0;
            const double end = std::stod(cell(row, column, "_x")) + std::stod(cell(row, column, "field.textWidth"));
            const double next = column + 1 < kColumns ? std::stod(cell(row, column + 1, "_x")) : kPanelRight;
            EXPECT_LE(end + (column + 1 < kColumns ? kSpace : 0.0), next)
                << cell(row, column, "t") << " runs into column " << column + 1;
        }
    }
    Press(kEscape);
    EXPECT_EQ(Shown("counterText"), "1 OF 33") << "back to the teams";
    // The free agents' names, the league's longest list of them, each read apart from the contract beside it.
    constexpr double kColumnGap = 8.0;
    Press(kAccept);
    const std::string agents = Shown("counterText");
    const int32_t freeAgents = std::stoi(agents.substr(agents.find(" OF ") + 4));
    ASSERT_GT(freeAgents, kRows);
    for (int32_t row = 0; row < freeAgents; ++row) {
        const int32_t shown = std::min(row, kRows - 1);
        const double end = std::stod(cell(shown, 1, "_x")) + std::stod(cell(shown, 1, "field.textWidth"));
        EXPECT_LT(end + kColumnGap, std::stod(cell(shown, 2, "_x")))
            << cell(shown, 1, "t") << " reads into its contract";
        Press(kDown);
    }
    Press(kEscape);
    EXPECT_EQ(cell(0, 1, "t"), "") << "a team is one line";
    EXPECT_NE(Shown("line0"), "");
    Press(kEscape);
    ui::ForgetGameModeObject();

    // In the staff task, with a post open, the staff hiring tab lists the skivors out of work with each one's post
    // and his strongest rating and its value, as the staff list gives them.
    const franchise::SkivorId released =
        tdb::DbValueOr(franchise::kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = ?"_q, user,
                       static_cast<int32_t>(franchise::StaffPost::Quarterbacks));
    ASSERT_EQ(franchise::SkivorFire(released), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::Season().ReplaceCurrentTask(franchise::TaskType::ManageStaff), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::Season().Dispatch(), tdb::DbResult::Ok);
    ASSERT_TRUE(franchise::Session().StaffHiringAvailable());
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    Open(kPhoneDirectoryScreen);
    Settle();
    // The staff task opens the directory on its tab.
    EXPECT_EQ(Shown("tabText2"), Upper(franchise::LookupUiText("PD51")));
    ASSERT_NE(Shown("counterText"), "") << Shown("closedText");
    EXPECT_EQ(Shown("line0"), "") << "a skivor's row is in columns";
    const std::string name = cell(0, 1, "t");
    ASSERT_FALSE(name.empty());
    // The skivors stand in the order of their rows, the one just let go where his row is, each with his post.
    std::vector<int32_t> posts;
    int32_t post = 0;
    tdb::DbScan free("select COPS into ? from SKVR where TGID = ? and COPS != 0 and CCYL = 0"_q, &post,
                     franchise::kFreeAgentTeam);
    while (free.Next())
        posts.push_back(post);
    ASSERT_EQ(free.Result(), tdb::DbResult::Ok);
    ASSERT_FALSE(std::ranges::is_sorted(posts)) << "the rows' order tells itself apart from the posts' order";
    EXPECT_FALSE(cell(0, 2, "t").empty()) << "his strongest rating, " << name;
    EXPECT_GT(std::stoi(cell(0, 3, "t")), 0) << "and its value, " << name;
    const std::string counter = Shown("counterText");
    ASSERT_EQ(std::stoi(counter.substr(counter.find(" OF ") + 4)), static_cast<int32_t>(posts.size()));
    for (size_t row = 0; row < posts.size(); ++row) {
        const std::string role(franchise::StaffPostAbbreviation(static_cast<franchise::StaffPost>(posts[row])));
        EXPECT_EQ(cell(std::min(static_cast<int32_t>(row), kRows - 1), 0, "t"), Upper(role)) << "row " << row + 1;
        Press(kDown);
    }
    ui::ForgetGameModeObject();
    // The calendar's own task again, so that no later page finds the signing task running.
    ASSERT_EQ(franchise::Season().ReplaceCurrentTask(before), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::Season().Dispatch(), tdb::DbResult::Ok);
    (void)franchise::Season().Shutdown();
}

}  // namespace
