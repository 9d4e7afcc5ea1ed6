// The season's screens as the running game binds them: it reads which first-time help was seen, its questions and
// help pages come up as generic popups whose close reaches the season, and its screen requests land on the screen
// manager's levels.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "render/screen/screen_transitions.h"
#include "ui/input/busy_counter.h"
#include "ui/office/task_screens.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"

namespace {

using franchise::OrientationScreen;
using franchise::ScreenLevel;
using franchise::TaskType;
using ui::LevelState;

// Bounds each wait, so a level that never reaches its state fails the test instead of hanging it.
constexpr int32_t kFrameLimit = 20;
constexpr auto kMain = static_cast<int32_t>(ScreenLevel::Main);
constexpr auto kTop = static_cast<int32_t>(ScreenLevel::Top);

// Kept at file scope because a plain function carries no state of its own; a test that uses it has
// to reset it first.
int32_t farewellsDone = 0;
void CountFarewell()
{
    ++farewellsDone;
}

// Runs the real menus on a small heap, so that calls made through the season's hooks can be
// checked against the screen manager, the popup and the help topics behind them.
class SeasonScreens : public testing::Test {
protected:
    void SetUp() override
    {
        constexpr uint32_t kHeapBytes = 4 << 20;
        // The heap comes first, then the resources, then the menus that use both; TearDown goes
        // the other way.
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
        ASSERT_TRUE(ui::StartGameUi()) << "the content build writes the root movie";
        manager_ = ui::GetScreenLevelManager();
        ASSERT_NE(manager_, nullptr);
        // Which help was seen is kept outside the fixture, so without this reset a topic shown by
        // one test would stay hidden in the next.
        ui::FirstHelpSeenReset();
    }
    void TearDown() override
    {
        ui::StopGameUi();
        EXPECT_EQ(franchise::BoundHooks().screens, nullptr) << "the menus take their hooks with them";
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    // Runs frames until the level reaches the state. The state is read before each frame, so one
    // already reached costs no frame, and once more after the last frame.
    bool FramesUntil(int32_t level, LevelState state)
    {
        for (int32_t frame = 0; frame < kFrameLimit; ++frame) {
            if (manager_->StateOf(level) == state)
                return true;
            ui::GameUiFrame();
        }
        return manager_->StateOf(level) == state;
    }
    /// Waits for the popup, checks its texts, answers it and waits for it to go.
    void AnswerPopup(std::string_view title, std::string_view body, uint8_t answer = 0)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later checks still run.
        ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown)) << title;
        EXPECT_TRUE(manager_->IsScreenOnLevel(ui::kGenericPopupScreen, ui::kPopupLevel));
        // The texts are read before the answer, since answering may already bring up the next
        // page.
        EXPECT_EQ(ui::GenPopCurrent().title, title);
        EXPECT_EQ(ui::GenPopCurrent().body, body);
        ui::GenPopAnswer(answer);
        // The level has to leave Shown at the answer itself. Otherwise a second call for the next
        // page would find the old popup still up and take it for the new one.
        EXPECT_NE(manager_->StateOf(ui::kPopupLevel), LevelState::Shown) << title;
        ui::GameUiFrame();
    }
    ui::ScreenLevelManager* manager_ = nullptr;
};

TEST_F(SeasonScreens, TheSeasonReadsTheFirstTimeHelpThatATasksTopicShowedOnce)
{
    ASSERT_NE(franchise::BoundHooks().screens, nullptr) << "the menus bind the season's screens";
    franchise::ScreenHooks& screens = franchise::Screens();
    EXPECT_FALSE(screens.FirstTimeHelpSeen(TaskType::GameOver));
    ui::FirstHelpShowTopic(static_cast<int32_t>(TaskType::GameOver));
    // The popup counts as up from the request on, before any frame has brought its level to Shown.
    EXPECT_TRUE(screens.PopupIsUp());
    AnswerPopup(franchise::LookupUiText("25HP"), franchise::LookupUiText("26HP"));
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));
    EXPECT_TRUE(screens.FirstTimeHelpSeen(TaskType::GameOver));
    EXPECT_FALSE(screens.PopupIsUp());
    ui::FirstHelpShowTopic(static_cast<int32_t>(TaskType::GameOver));
    EXPECT_FALSE(screens.PopupIsUp()) << "a topic's help is shown once";
    // A topic without help shows no empty popup; a drill without contact shares its contact drill's help.
    ui::FirstHelpShowTopic(static_cast<int32_t>(TaskType::SeasonEndScreen));
    EXPECT_FALSE(screens.PopupIsUp());
    // The help is shown for one drill but noted under the other, which is why the check below asks
    // about LinemenContact.
    ui::FirstHelpShowTopic(static_cast<int32_t>(TaskType::LinemenNoContact));
    AnswerPopup(franchise::LookupUiText("00HP"), franchise::LookupUiText("01HP"));
    EXPECT_TRUE(screens.FirstTimeHelpSeen(TaskType::LinemenContact));
}

TEST_F(SeasonScreens, PopupsTellTheSeasonWhenTheyCloseAndHelpSetsShowTheirPagesInTurn)
{
    franchise::ScreenHooks& screens = franchise::Screens();
    // The callbacks hold this local by reference, so both popups have to be answered before the
    // test ends.
    int32_t closed = 0;
    screens.ShowPopup(franchise::PopupKind::Confirm, "DRAFT", "TRY AGAIN", [&closed] { ++closed; });
    // AnswerPopup waits as well, but the kind and the buttons have to be read while the popup is
    // still up.
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    EXPECT_EQ(ui::GenPopCurrent().kind, ui::GenPopKind::OneButton);
    EXPECT_EQ(ui::GenPopCurrent().buttons, franchise::LookupUiText("GN05"));
    EXPECT_EQ(closed, 0);
    AnswerPopup("DRAFT", "TRY AGAIN");
    EXPECT_EQ(closed, 1);

    screens.ShowPopup(franchise::PopupKind::NoYes, "END", "DONE?", [&closed] { ++closed; });
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    // The labels form one string parted by a bar. The callback runs for answer 1 just as for
    // answer 0 and is not told which it was.
    EXPECT_EQ(ui::GenPopCurrent().buttons, franchise::LookupUiText("GN04") + "|" + franchise::LookupUiText("GN03"));
    AnswerPopup("END", "DONE?", 1);
    EXPECT_EQ(closed, 2);

    // The keys are read in pairs of title and body, so four keys make two pages.
    screens.ShowHelp({"HP52", "HP53", "HP54", "HP55"});
    AnswerPopup(franchise::LookupUiText("HP52"), franchise::LookupUiText("HP53"));
    AnswerPopup(franchise::LookupUiText("HP54"), franchise::LookupUiText("HP55"));
    EXPECT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));
    EXPECT_FALSE(screens.PopupIsUp()) << "two pages, no third";
}

TEST_F(SeasonScreens, RequestsKeepsAndClosesReachTheLevels)
{
    franchise::ScreenHooks& screens = franchise::Screens();
    EXPECT_TRUE(screens.LevelsIdle());
    screens.Request(franchise::ScreenId::Simulation, ScreenLevel::Top);
    EXPECT_FALSE(screens.LevelsIdle()) << "the level is on its way in";
    ASSERT_TRUE(FramesUntil(static_cast<int32_t>(ScreenLevel::Top), LevelState::Shown));
    EXPECT_TRUE(screens.LevelShown(ScreenLevel::Top));
    EXPECT_TRUE(manager_->IsScreenOnLevel(static_cast<int32_t>(franchise::ScreenId::Simulation),
                                          static_cast<int32_t>(ScreenLevel::Top)));
    // Keep and Release only set and clear a mark on the level; neither is expected to need a
    // frame.
    screens.Keep(ScreenLevel::Top);
    EXPECT_TRUE(manager_->Kept(static_cast<int32_t>(ScreenLevel::Top)));
    screens.Release(ScreenLevel::Top);
    EXPECT_FALSE(manager_->Kept(static_cast<int32_t>(ScreenLevel::Top)));

    screens.Request(franchise::ScreenId::SimProgress, ScreenLevel::Main, 1);
    ASSERT_TRUE(FramesUntil(static_cast<int32_t>(ScreenLevel::Main), LevelState::Shown));
    // Other is the answer for a screen that the orientation does not look for, and below for an
    // empty level too, so it does not prove that a screen is there.
    EXPECT_EQ(screens.MainScreen(), franchise::OrientationScreen::Other);
    screens.Close(ScreenLevel::Top);
    screens.Close(ScreenLevel::Main);
    EXPECT_TRUE(FramesUntil(static_cast<int32_t>(ScreenLevel::Top), LevelState::Empty));
    EXPECT_TRUE(FramesUntil(static_cast<int32_t>(ScreenLevel::Main), LevelState::Empty));
    EXPECT_FALSE(screens.LevelShown(ScreenLevel::Main));
    EXPECT_EQ(screens.MainScreen(), franchise::OrientationScreen::Other);
}

TEST_F(SeasonScreens, ATaskThatBeginsIsIntroducedByItsFirstTimeHelpOnlyTheFirstTime)
{
    franchise::ScreenHooks& screens = franchise::Screens();
    // The task's start goes through the same first-time help as a direct request, so it leaves the
    // same mark as seen, and that mark keeps the second start quiet.
    screens.ShowTaskScreen(TaskType::OwnerMeeting);
    EXPECT_TRUE(screens.PopupIsUp());
    AnswerPopup(franchise::LookupUiText("HP54"), franchise::LookupUiText("HP55"));
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));
    EXPECT_TRUE(screens.FirstTimeHelpSeen(TaskType::OwnerMeeting));
    screens.ShowTaskScreen(TaskType::OwnerMeeting);
    EXPECT_FALSE(screens.PopupIsUp()) << "the next meeting begins without it";
    screens.ShowTaskScreen(TaskType::SeasonEndScreen);
    EXPECT_FALSE(screens.PopupIsUp()) << "a task without help begins without a popup";
}

TEST_F(SeasonScreens, TheCareersFarewellIsWaitedForUntilItsPopupHasGone)
{
    farewellsDone = 0;
    EXPECT_TRUE(ui::TaskScreenReady(TaskType::OwnerMeeting)) << "only the career's end has a screen to wait for";
    // Nothing has been shown yet, so not ready here means that the farewell is still to come.
    EXPECT_FALSE(ui::TaskScreenReady(TaskType::GameOver));
    // Asking to be told also brings the farewell up when it has not been seen; no other call in
    // this part shows it.
    ui::TaskScreenOnDone(TaskType::GameOver, CountFarewell);
    EXPECT_TRUE(franchise::Screens().FirstTimeHelpSeen(TaskType::GameOver)) << "seen as soon as it is up";
    // Seen and ready are different things: the help is marked when it comes up, but the task is
    // ready only once the popup has gone.
    EXPECT_FALSE(ui::TaskScreenReady(TaskType::GameOver));
    // A frame that passes with the popup still unanswered must not count as its end.
    ui::GameUiFrame();
    EXPECT_EQ(farewellsDone, 0);
    AnswerPopup(franchise::LookupUiText("25HP"), franchise::LookupUiText("26HP"));
    EXPECT_EQ(farewellsDone, 1);
    EXPECT_TRUE(ui::TaskScreenReady(TaskType::GameOver));
    // The popup has gone already, so the function is called inside this call, without a frame.
    ui::TaskScreenOnDone(TaskType::GameOver, CountFarewell);
    EXPECT_EQ(farewellsDone, 2) << "a farewell that is through tells at once";
    EXPECT_FALSE(ui::OfficeFirstVisitHelp(TaskType::GameOver)) << "and does not come again";

    // A farewell whose popup is cleared away unanswered is through all the same, or the hall would wait for good.
    ui::FirstHelpSeenReset();
    // This time the farewell is brought up by the visit itself, and the call after it only adds
    // the function to be told.
    ASSERT_TRUE(ui::OfficeFirstVisitHelp(TaskType::GameOver));
    ui::TaskScreenOnDone(TaskType::GameOver, CountFarewell);
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    franchise::Screens().CloseAll();
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));
    // The level is already empty here; one more frame gives the menus the chance to notice that
    // the popup went without an answer.
    ui::GameUiFrame();
    EXPECT_EQ(farewellsDone, 3);
    EXPECT_TRUE(ui::TaskScreenReady(TaskType::GameOver));
}

TEST_F(SeasonScreens, ClosingAllLeavesTheKeptLevels)
{
    franchise::ScreenHooks& screens = franchise::Screens();
    screens.Request(franchise::ScreenId::Simulation, ScreenLevel::Top);
    // The keep is set while the level is still on its way in, and it has to hold once the screen
    // is up.
    screens.Keep(ScreenLevel::Top);
    screens.Request(franchise::ScreenId::SimProgress, ScreenLevel::Main, 1);
    // Both levels must be fully shown first, so that the close is tested on screens that are up
    // and not on requests still waiting.
    ASSERT_TRUE(FramesUntil(kMain, LevelState::Shown));
    ASSERT_TRUE(FramesUntil(kTop, LevelState::Shown));
    screens.CloseAll();
    EXPECT_TRUE(FramesUntil(kMain, LevelState::Empty));
    EXPECT_EQ(manager_->StateOf(kTop), LevelState::Shown);
    EXPECT_TRUE(manager_->Kept(kTop)) << "a keep outlasts the close";
}

TEST_F(SeasonScreens, TheOrientationTellsItsTargetScreensApart)
{
    constexpr struct {
        int32_t screen;
        OrientationScreen seen;
    } kCases[] = {
        {41, OrientationScreen::Office},       {17, OrientationScreen::FirstTarget},
        {60, OrientationScreen::SecondTarget}, {28, OrientationScreen::ThirdTarget},
        {29, OrientationScreen::Other},
    };
    // Each row puts its screen over the one before on the same level, with no close between, so
    // the answer has to follow the screen that is there now.
    for (const auto& row : kCases) {
        ASSERT_TRUE(ui::ScreenRequestSubmit(row.screen, kMain, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        ASSERT_TRUE(FramesUntil(kMain, LevelState::Shown)) << row.screen;
        EXPECT_EQ(franchise::Screens().MainScreen(), row.seen) << row.screen;
    }
}

TEST_F(SeasonScreens, LeavingAMeetingFadesTheRoomIn)
{
    franchise::Screens().FadeOutOfMeeting();
    EXPECT_EQ(render::ScreenTransitionType(), render::TransitionType::FadeInFromColour);
    // The transition is held outside the fixture, so it is released here and does not run on into
    // the next test.
    render::ScreenTransitionRelease();
}

}  // namespace

// Stands outside the unnamed namespace, whose names stay visible to the end of the same source
// file, so the fixture can still be used.
TEST_F(SeasonScreens, TheSeasonsBusyWorkNestsOnTheUiBusyCounterAndNeverGoesBelowZero)
{
    franchise::ScreenHooks& screens = franchise::Screens();
    EXPECT_FALSE(screens.UiBusyActive());
    // If this took the counter to -1, the next raise would only bring it back to 0, and work would
    // run without the busy sign.
    screens.UiBusyLower();
    EXPECT_FALSE(ui::IsBusyActive()) << "a lower with nothing raised leaves the counter at zero";
    // Two raises need two lowers: the counter goes 2, 1, 0, and it stays active at 1.
    screens.UiBusyRaise("Writing Franchise Reports");
    screens.UiBusyRaise("Writing Franchise Reports");
    EXPECT_TRUE(ui::IsBusyActive());
    EXPECT_EQ(screens.UiBusyText(), "") << "the counter keeps no text";
    screens.UiBusyLower();
    EXPECT_TRUE(screens.UiBusyActive()) << "one of the two is still running";
    screens.UiBusyLower();
    EXPECT_FALSE(screens.UiBusyActive());
}
