// The screen flows: which buttons the save prompt offers, the draft question whose "no" never drafts, the player
// lists' drill-down, the office views' switches, and the pause menu and system popup on the screen manager.
#include <gtest/gtest.h>

#include <string>

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/staff/draft/draft.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/roster/roster_actions.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/screens/screen_state.h"
#include "ui/widgets/framework/widget_natives.h"

namespace {

using namespace tdb::literals;

TEST(SaveChoice, EachPromptTypeOffersItsButtons)
{
    using namespace ui;
    struct Case {
        const char* what;
        int32_t type;
        uint32_t mask;
        bool autoSave;
        bool overwrite;
        uint32_t shown;
    };
    const Case cases[] = {
        {"saving with auto-save off never offers it", 1, kSaveYes | kSaveNo | kSaveAuto, false, false,
         kSaveYes | kSaveNo},
        {"auto-save on and a save to overwrite: yes, overwrite and auto in place of no", 1,
         kSaveYes | kSaveNo | kSaveCancel, true, true, kSaveYes | kSaveOverwrite | kSaveAuto | kSaveCancel},
        {"auto-save on with nothing to overwrite", 1, kSaveYes | kSaveOverwrite | kSaveNo, true, false,
         kSaveYes | kSaveNo},
        {"leaving never offers overwrite or auto, always yes and no", 2, kSaveOverwrite | kSaveAuto | kSaveCancel, true,
         true, kSaveYes | kSaveNo | kSaveCancel},
        {"the other kind of leaving alike", 3, 0, false, false, kSaveYes | kSaveNo},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveChoiceButtons(c.type, c.mask, c.autoSave, c.overwrite), c.shown) << c.what;
}

class Flows : public testing::Test {
protected:
    void SetUp() override
    {
        ui::CreateScreenManager();
        manager_ = ui::GetScreenLevelManager();
    }
    void TearDown() override
    {
        ui::DestroyScreenManager();
        // A screen that these tests bring up takes the player list out of the match, and the manager goes without
        // letting the screen leave; the list is put back as a new run finds it.
        ui::RosterSetFatigueShown(true);
    }
    ui::ScreenLevelManager* manager_ = nullptr;
};

TEST_F(Flows, APlayerListDrillsAlongItsRowAndNoFurther)
{
    constexpr int32_t kDepthChart = 2;
    ui::PlayerListNavigation& list = ui::PlayerListState();
    list = {};
    list.mode = kDepthChart;
    list.rowCount = 0;
    EXPECT_FALSE(ui::PlayerListDrillDown(true)) << "an empty list goes nowhere";
    EXPECT_TRUE(ui::GenPopBusy()) << "and says so";
    ui::GenPopCancelRequest();
    list.rowCount = 5;
    EXPECT_FALSE(ui::PlayerListDrillDown(false)) << "nothing before the first screen";
    EXPECT_TRUE(ui::PlayerListDrillDown(true));
    EXPECT_EQ(manager_->PendingScreen(2) ? manager_->PendingScreen(2) : manager_->LevelScreen(2),
              ui::ScreenTableEntry(81));
    EXPECT_TRUE(ui::PlayerListDrillDown(true));
    EXPECT_EQ(list.position, 2);
    EXPECT_FALSE(ui::PlayerListDrillDown(true)) << "nothing past the third screen";
    EXPECT_EQ(manager_->StackDepth(), 2) << "each step saved the layout";
    EXPECT_TRUE(ui::PlayerListDrillDown(false));
    EXPECT_EQ(list.position, 1);
    EXPECT_EQ(manager_->StackDepth(), 1);
}

TEST_F(Flows, TheSystemPopupComesOnceAndClosesOnlyForItsReason)
{
    ui::SystemPopupRequest(3);
    EXPECT_TRUE(ui::SystemPopupShown());
    EXPECT_EQ(manager_->StackDepth(), 1);
    ui::SystemPopupRequest(4);
    EXPECT_EQ(manager_->StackDepth(), 1) << "a second request while one is up does nothing";
    ui::SystemPopupClose(4);
    EXPECT_TRUE(ui::SystemPopupShown());
    ui::SystemPopupClose(3);
    EXPECT_FALSE(ui::SystemPopupShown());
    EXPECT_EQ(manager_->StackDepth(), 0);
}

TEST_F(Flows, ThePauseMenuWithAFullStackStillOpensWithoutSaving)
{
    for (int32_t i = 0; i < ui::kStackCapacity; ++i)
        ASSERT_TRUE(manager_->PushLayout());
    ui::PauseMenuOpen();
    EXPECT_EQ(manager_->StackDepth(), ui::kStackCapacity);
    EXPECT_TRUE(manager_->Kept(1));
    EXPECT_TRUE(manager_->Kept(3));
    const bool menu =
        manager_->PendingScreen(2) == ui::ScreenTableEntry(53) || manager_->LevelScreen(2) == ui::ScreenTableEntry(53);
    EXPECT_TRUE(menu) << "the pause menu is asked for on the screen level";
    ui::PauseMenuClose();
    EXPECT_FALSE(manager_->Kept(1));
    EXPECT_EQ(manager_->StackDepth(), ui::kStackCapacity - 1);
}

// The pause puts its menu where the room's screens were and gives them back as it closes: a talk that was up, or
// still on its way up, is among them, so that its question can still be answered once the pause is over.
TEST_F(Flows, ATalkUpOrOnItsWayUpComesBackWhenThePauseCloses)
{
    constexpr int32_t kTalkScreen = 59;
    constexpr int32_t kPauseMenu = 53;
    const auto onLevel = [&](int32_t screen) {
        const ui::ScreenState* wanted = ui::ScreenTableEntry(screen);
        return manager_->PendingScreen(2) == wanted || manager_->LevelScreen(2) == wanted;
    };
    for (const bool settled : {false, true}) {
        ASSERT_TRUE(manager_->RequestScreen(kTalkScreen, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        if (settled)
            for (int32_t step = 0; step < 8; ++step)
                manager_->Tick(false);
        ui::PauseMenuOpen();
        EXPECT_TRUE(onLevel(kPauseMenu)) << "settled " << settled;
        ui::PauseMenuClose();
        EXPECT_TRUE(onLevel(kTalkScreen)) << "settled " << settled;
        EXPECT_EQ(manager_->StackDepth(), 0);
    }
}

// The settings pages of the pause menu save the pause's screens beneath them; the pause may end from a page (its
// back is the pause's own back), and the room must then come back whole, not the pause's screens without a pause.
TEST_F(Flows, ThePauseClosedFromItsSettingsPagesGivesTheRoomBack)
{
    constexpr int32_t kRoom = 59;
    constexpr int32_t kHud = 118;
    constexpr int32_t kSettingsPages[] = {7, 10};
    const auto shows = [&](int32_t level, int32_t screen) {
        const ui::ScreenState* wanted = ui::ScreenTableEntry(screen);
        return manager_->PendingScreen(level) == wanted ||
               (!manager_->PendingScreen(level) && manager_->LevelScreen(level) == wanted);
    };
    // The movie's part: each screen on its way up answers ready, each on its way out answers unloaded.
    const auto settle = [&](int32_t ticks) {
        for (int32_t step = 0; step < ticks; ++step) {
            for (int32_t level = 1; level <= ui::kLevelCount; ++level) {
                if (manager_->StateOf(level) == ui::LevelState::Entering)
                    manager_->MovieReady(level);
                else if (manager_->StateOf(level) == ui::LevelState::Leaving)
                    manager_->MovieUnloaded(level);
            }
            manager_->Tick(false);
        }
    };
    for (const int32_t page : kSettingsPages) {
        for (const int32_t ticks : {0, 8}) {
            ASSERT_TRUE(manager_->RequestScreen(kRoom, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
            ASSERT_TRUE(manager_->RequestScreen(kHud, 3, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
            settle(8);
            ui::PauseMenuOpen();
            settle(ticks);
            ASSERT_TRUE(ui::ScreenPushAndRequest(page, 2, ui::RequestMode::CloseOthers, nullptr));
            settle(ticks);
            ui::PauseMenuClose();
            settle(8);
            const std::string what = "page " + std::to_string(page) + " after " + std::to_string(ticks) + " ticks";
            EXPECT_EQ(manager_->StackDepth(), 0) << what;
            EXPECT_TRUE(shows(2, kRoom)) << what;
            EXPECT_TRUE(shows(3, kHud)) << what;
            const ui::LevelState background = manager_->StateOf(1);
            EXPECT_TRUE(!manager_->PendingScreen(1) && background != ui::LevelState::Entering &&
                        background != ui::LevelState::Ready && background != ui::LevelState::Shown)
                << what << ": the pause's background leaves with it";
            EXPECT_FALSE(manager_->Kept(1) || manager_->Kept(3)) << what;
        }
    }
}

TEST_F(Flows, OfficeSwitchesWaitWhileAnInteractionStartsAndOnlyTheLastIsCarriedOut)
{
    ui::OfficeViewsClear();
    EXPECT_EQ(ui::OfficeObjectDefaultScreen(4), 26);
    EXPECT_EQ(ui::OfficeObjectDefaultScreen(7), 0);
    EXPECT_FALSE(ui::OfficeSwitchView(1, 52)) << "without office rooms no object takes the focus";
    ui::OfficeViewsSetReady();
    EXPECT_TRUE(ui::OfficeSwitchView(1, 52));
    EXPECT_TRUE(ui::OfficeSwitchView(4, 26));
    EXPECT_TRUE(ui::OfficeViewDeferredPending());
    EXPECT_FALSE(ui::OfficeSwitchView(7, 1)) << "no such view";
    ui::OfficeViewsReset();
    EXPECT_FALSE(ui::OfficeViewDeferredPending()) << "the deferred switch was carried out at the reset";
    EXPECT_TRUE(ui::OfficeViewsNotReady());
    EXPECT_EQ(ui::OfficeSetObjectScreen(3, 59), 3);
    EXPECT_EQ(ui::OfficeCurrentView(), (ui::OfficeViewRequest{3, ui::ViewMode::WhenReached, 59}));
    ui::OfficeViewsClear();
}

TEST_F(Flows, ADelayedRefreshWaitsItsSixtyTicksAndARefreshMeanwhileStartsThemAgain)
{
    ui::PlayerListArmRefresh();
    for (int32_t tick = 0; tick < 30; ++tick)
        ui::PlayerListRefreshTick();
    EXPECT_EQ(ui::PlayerListRefreshCountdown(), 30);
    ui::PlayerListRefresh();
    EXPECT_EQ(ui::PlayerListRefreshCountdown(), 60) << "a refresh while armed only re-arms";
    EXPECT_FALSE(ui::PlayerListDrillDownIfIdle()) << "no drilling while a refresh waits";
    for (int32_t tick = 0; tick < 59; ++tick)
        ui::PlayerListRefreshTick();
    EXPECT_EQ(ui::PlayerListRefreshCountdown(), 1);
    ui::PlayerListRefreshTick();
    EXPECT_EQ(ui::PlayerListRefreshCountdown(), 0) << "the sixtieth tick rebuilds";
}

// A pick on draft day refreshes whichever screen of the shown list's chain is up: the draft list under the notebook
// as much as the notebook, the roster's list across the screen as much as the roster.
TEST_F(Flows, TheScreensOfTheListsChainAreTheListsOwn)
{
    constexpr int32_t kRosterMode = 3;
    constexpr int32_t kDraftNotebookMode = 9;
    struct Case {
        int32_t mode;
        int32_t screen;
        bool shows;
    };
    const Case cases[] = {
        {kDraftNotebookMode, 94, true},  {kDraftNotebookMode, 111, true},
        {kDraftNotebookMode, 29, false}, {kRosterMode, 29, true},
        {kRosterMode, 82, true},         {kRosterMode, 111, false},
        {kDraftNotebookMode, 0, false},  {ui::kNoPlayerListMode, 94, false},
    };
    ui::PlayerListNavigation& list = ui::PlayerListState();
    for (const Case& c : cases) {
        list.mode = c.mode;
        EXPECT_EQ(ui::PlayerListOnScreen(c.screen), c.shows) << "mode " << c.mode << ", screen " << c.screen;
    }
    list = {};
}

// The list screens are what counts a delayed rebuild down, frame by frame, whichever of them is up; other screens
// leave it alone.
TEST_F(Flows, EachListScreenCountsADelayedRebuildDown)
{
    for (const int32_t screen : {25, 29, 82, 94, 101, 111}) {
        ui::PlayerListArmRefresh();
        ui::ScreenState* state = ui::ScreenTableEntry(screen);
        ASSERT_NE(state, nullptr) << screen;
        state->Update();
        EXPECT_EQ(ui::PlayerListRefreshCountdown(), 59) << "screen " << screen;
    }
    ui::PlayerListArmRefresh();
    constexpr int32_t kComputerMenu = 17;
    ui::ScreenTableEntry(kComputerMenu)->Update();
    EXPECT_EQ(ui::PlayerListRefreshCountdown(), 60);
    for (int32_t tick = 0; tick < 60; ++tick)
        ui::PlayerListRefreshTick();
    EXPECT_EQ(ui::PlayerListRefreshCountdown(), 0);
}

TEST_F(Flows, APlayerPickedForATradeProposalGoesBackToTheProposal)
{
    ui::PlayerListNavigation& list = ui::PlayerListState();
    list = {};
    list.mode = 10;
    ui::RosterSetExitState(static_cast<int32_t>(ui::LeaveState::FromTrade));
    ui::PlayerListItemAction(1234);
    EXPECT_EQ(list.mode, ui::kNoPlayerListMode) << "the list is let go";
    EXPECT_EQ(ui::RosterExitState(), static_cast<int32_t>(ui::LeaveState::Left)) << "the pick is made";
    const bool proposal =
        manager_->PendingScreen(2) == ui::ScreenTableEntry(37) || manager_->LevelScreen(2) == ui::ScreenTableEntry(37);
    EXPECT_TRUE(proposal);
}

TEST_F(Flows, ARosterRowWithoutATaskThatActsOnItSaysSo)
{
    constexpr int32_t kRosterMode = 3;
    ui::PlayerListNavigation& list = ui::PlayerListState();
    list = {};
    list.mode = kRosterMode;
    EXPECT_EQ(ui::RosterOfficeTaskKind(), ui::RosterTaskKind::None) << "no office task runs";
    ui::PlayerListItemAction(77);
    EXPECT_TRUE(ui::GenPopBusy());
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("RO65"));
    EXPECT_EQ(ui::GenPopCurrent().callback, nullptr) << "a notice, not a question";
    ui::GenPopCancelRequest();
}

TEST_F(Flows, AMoveOnAListThatCannotChangeIsRefusedAndOnlyTwoBooksAreChosen)
{
    ui::PlayerListState() = {};
    ui::PlayerListState().mode = 2;
    ui::RosterStateReset();  // no team is shown, so the chart is none of the user's
    EXPECT_FALSE(ui::DepthChartMove(0, 55));
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("DP10"));
    ui::GenPopCancelRequest();
    ui::PlayerListSelectBook(1);
    EXPECT_EQ(ui::PlayerListFormation().side, 1);
    EXPECT_EQ(ui::PlayerListFormation().formation, 0) << "a book opens on its first formation";
    EXPECT_EQ(ui::PlayerListFormation().set, 0);
    ui::PlayerListSelectBook(2);
    EXPECT_EQ(ui::PlayerListFormation().side, 1) << "a third side is no book: the open one stays";
}

TEST_F(Flows, AnOnlineMessageWithButtonsAsksThroughItsListener)
{
    struct Listener final : ui::GenPopResultListener {
        void OnPopupResult(uint8_t) override {}
    } listener;
    ui::OnlineMessagePopup("Title", "Lost the link", "Retry|Quit", &listener);
    EXPECT_EQ(ui::GenPopCurrent().buttons, "Retry|Quit");
    EXPECT_EQ(ui::GenPopCurrent().listener, &listener);
    EXPECT_EQ(ui::GenPopCurrent().kind, ui::GenPopKind::YesNo);
    // No movie answers here, so the popup never finishes loading; a manager that goes gives it up all the same,
    // and the popup leaves with it rather than staying up with a listener that is gone.
    ui::DestroyScreenManager();
    EXPECT_FALSE(ui::GenPopBusy());
}

class DraftQuestion : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The draft's clock draws its delays from the scene's stream.
        constexpr uint32_t kArenaSize = 64 << 10;
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
        // The starter's draft class, with its draft started and the first pick's owner on the clock: the user leads
        // that team.
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::PosSchemesLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::DepthTablesOpen(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::YearsFitLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::DraftModuleOpen(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::DraftStart(), tdb::DbResult::Ok);
        bool finished = false;
        ASSERT_EQ(franchise::DraftAdvancePick(finished), tdb::DbResult::Ok);
        int32_t onClock = franchise::kNoTeam;
        ASSERT_EQ(tdb::DbExec("select TGID into ? from DRIN"_q, &onClock), tdb::DbResult::Ok);
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(onClock));
        ASSERT_EQ(tdb::DbExec("select PGID into ? from DRPL where DRTM = ?"_q, &prospect_, franchise::kNoTeam),
                  tdb::DbResult::Ok);
    }
    void TearDown() override
    {
        franchise::FranUserSkivorReset();
        franchise::DraftModuleClose();
        franchise::TeamEvalTrackingClose();
        franchise::YearsFitFree();
        franchise::DepthTablesClose();
        franchise::PosSchemesReset();
        franchise::LeagueStructureFree();
        if (group_) {
            core::DestroyStateBlockGroup(*group_);
            group_ = nullptr;
        }
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    /// The team that has drafted the prospect; the pool's own while nobody has.
    int32_t DraftedBy()
    {
        int32_t team = -1;
        EXPECT_EQ(tdb::DbExec("select DRTM into ? from DRPL where PGID = ?"_q, &team, prospect_), tdb::DbResult::Ok);
        return team;
    }
    int32_t prospect_ = 0;
    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(DraftQuestion, YesComesFirstAndOnlyYesDrafts)
{
    ui::DraftPickAsk(prospect_);
    const ui::GenPopRequest& asked = ui::GenPopCurrent();
    ASSERT_EQ(asked.state, ui::GenPopState::Requested);
    EXPECT_EQ(asked.buttons, franchise::LookupUiText("GN03") + "|" + franchise::LookupUiText("GN04"));
    ASSERT_NE(asked.callback, nullptr);
    const ui::GenPopResultCallback answer = asked.callback;
    ui::GenPopCancelRequest();
    answer(1);
    EXPECT_EQ(DraftedBy(), franchise::kNoTeam) << "no";
    answer(0);
    EXPECT_EQ(DraftedBy(), franchise::kNoTeam) << "an answer counts once: the question was spent by the first";
    ui::DraftPickAsk(prospect_);
    const ui::GenPopResultCallback again = ui::GenPopCurrent().callback;
    ui::GenPopCancelRequest();
    again(0);
    EXPECT_EQ(DraftedBy(), franchise::FranUserTeamId()) << "yes drafts him for the user's team";
}

}  // namespace

namespace {

class CalendarMarkers : public test::FranchiseTest {};

TEST_F(CalendarMarkers, TheWeekViewCarriesIntoTheNextYearAndShowsNothingOutsideTheSeason)
{
    ui::CalendarCaptureBounds();
    const ui::CalendarBounds& bounds = ui::CalendarBoundsState();
    ASSERT_GT(bounds.baseYear, 0);
    ASSERT_LT(bounds.firstShownDay, 366);
    // The 30th of December three days on is the 2nd of January of the next year.
    EXPECT_EQ(ui::CalendarDayMarker(bounds.baseYear, 12, 30, 3), ui::CalendarDayMarker(bounds.baseYear + 1, 1, 2, 0));
    // The first day of the base year lies before the season's first shown day.
    if (bounds.firstShownDay > 1) {
        EXPECT_EQ(ui::CalendarDayMarker(bounds.baseYear, 1, 1, 0), -1);
    }
    EXPECT_EQ(ui::CalendarDayMarker(bounds.baseYear + 1, 12, 31, 0), -1) << "past the last shown day";
}

}  // namespace
