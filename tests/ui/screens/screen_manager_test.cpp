// The screen manager's handshake, driven by hand in place of the movie: queued requests, closes while entering,
// batches, and the stack of saved layouts.
#include <gtest/gtest.h>

#include "ui/input/ui_input.h"
#include "ui/screens/screen_manager.h"

namespace {

using ui::LevelState;
using ui::RequestMode;

// Drives the screen manager with no movie running. A test asks for or closes a screen, plays the
// movie's part itself by calling MovieReady or MovieUnloaded, lets Tick carry the level on, and
// then reads the level's state. The fixture builds a fresh manager for its tests, and two shared
// counters record how often the ready and closed callbacks ran. The last two tests use no manager:
// they check key repeat and the translation of actions into key codes as plain calls, where the
// repeat state carries over from call to call.
constexpr int32_t kMainMenu = 2;
constexpr int32_t kSelectSkivor = 3;
constexpr int32_t kForeground = 110;
constexpr int32_t kBackground = 63;
constexpr int32_t kEmptyScreen = 5;
constexpr int32_t kReserved = 32;

// Kept outside the fixture because the callback lambdas capture nothing; SetUp zeroes both so that
// no count carries over from an earlier test.
int readyCalls = 0;
int closedCalls = 0;

class Manager : public testing::Test {
protected:
    void SetUp() override
    {
        readyCalls = 0;
        closedCalls = 0;
        ui::CreateScreenManager();
        m_ = ui::GetScreenLevelManager();
    }
    void TearDown() override { ui::DestroyScreenManager(); }
    // Takes a level all the way to Shown for tests that start from a settled screen. A failed
    // ASSERT here leaves this helper but not the test that called it.
    void Show(int32_t id, int32_t level)
    {
        ASSERT_TRUE(m_->RequestScreen(id, level, RequestMode::Normal, 0, nullptr));
        // The ready report has to come before the tick: a tick alone would leave a screen with a
        // movie in Entering.
        m_->MovieReady(level);
        m_->Tick(false);
        ASSERT_EQ(m_->StateOf(level), LevelState::Shown);
    }
    ui::ScreenLevelManager* m_ = nullptr;
};

TEST_F(Manager, ARequestForABusyLevelWaitsUntilTheOldScreenHasUnloaded)
{
    Show(kMainMenu, 2);
    ASSERT_TRUE(m_->RequestScreen(kSelectSkivor, 2, RequestMode::Normal, 0, [] { ++readyCalls; }));
    EXPECT_EQ(m_->StateOf(2), LevelState::Leaving);
    EXPECT_EQ(m_->PendingScreen(2), ui::ScreenTableEntry(kSelectSkivor));
    // The same screen again changes nothing; a second request replaces the pending one.
    ASSERT_TRUE(m_->RequestScreen(kMainMenu, 2, RequestMode::Normal, 0, nullptr));
    EXPECT_EQ(m_->PendingScreen(2), ui::ScreenTableEntry(kMainMenu));
    ASSERT_TRUE(m_->RequestScreen(kSelectSkivor, 2, RequestMode::Normal, 0, [] { ++readyCalls; }));
    m_->MovieUnloaded(2);
    m_->Tick(false);
    EXPECT_EQ(m_->StateOf(2), LevelState::Entering);
    EXPECT_EQ(m_->ScreenIdOfLevel(2), kSelectSkivor);
    m_->MovieReady(2);
    m_->Tick(false);
    EXPECT_EQ(m_->StateOf(2), LevelState::Shown);
    // The lambda was handed over twice, but the first copy belonged to the request that kMainMenu
    // replaced. A count of 2 would mean that a dropped request still ran its callback.
    EXPECT_EQ(readyCalls, 1);
}

// The close is accepted at once but waits: the level stays Entering until the movie reports ready.
// One tick then runs the ready callback and moves on to Leaving, and the closed callback follows
// after the unload.
TEST_F(Manager, AScreenClosedWhileEnteringStillGetsReadyThenLeaves)
{
    ASSERT_TRUE(m_->RequestScreen(kMainMenu, 2, RequestMode::Normal, 0, [] { ++readyCalls; }));
    EXPECT_TRUE(m_->CloseLevel(2, [] { ++closedCalls; }));
    EXPECT_EQ(m_->StateOf(2), LevelState::Entering);
    m_->MovieReady(2);
    m_->Tick(false);
    EXPECT_EQ(m_->StateOf(2), LevelState::Leaving);
    EXPECT_EQ(readyCalls, 1);
    m_->MovieUnloaded(2);
    m_->Tick(false);
    EXPECT_EQ(m_->StateOf(2), LevelState::Empty);
    EXPECT_EQ(closedCalls, 1);
}

TEST_F(Manager, ScreensThatLoadNothingNeverHoldALevel)
{
    for (int32_t id : {kEmptyScreen, kReserved}) {
        ASSERT_TRUE(m_->RequestScreen(id, 2, RequestMode::Normal, 0, nullptr));
        m_->Tick(false);
        EXPECT_EQ(m_->StateOf(2), LevelState::Shown) << id;
        EXPECT_TRUE(m_->LevelsIdle());
        (void)m_->CloseLevel(2, nullptr);
        // No MovieReady or MovieUnloaded is sent in this loop, so a tick alone must settle the
        // level both ways. The second id also relies on the first having left level 2 empty.
        m_->Tick(false);
        EXPECT_EQ(m_->StateOf(2), LevelState::Empty) << id;
    }
}

TEST_F(Manager, DeferredRequestsStartTogetherOnceEveryLevelIsSettled)
{
    ASSERT_TRUE(m_->RequestScreen(kMainMenu, 2, RequestMode::Normal, 0, nullptr));
    ASSERT_TRUE(m_->RequestScreen(kBackground, 1, RequestMode::Deferred, 0, nullptr));
    ASSERT_TRUE(m_->RequestScreen(kForeground, 3, RequestMode::Deferred, 0, nullptr));
    m_->Tick(false);
    EXPECT_EQ(m_->PendingScreen(1), ui::ScreenTableEntry(kBackground));
    EXPECT_EQ(m_->PendingScreen(3), ui::ScreenTableEntry(kForeground));
    EXPECT_EQ(m_->StateOf(1), LevelState::Empty) << "a parked request leaves an empty level empty";
    // Level 2 was the one still entering. Its ready report settles it, and the same tick starts
    // both parked requests.
    m_->MovieReady(2);
    m_->Tick(false);
    EXPECT_EQ(m_->StateOf(1), LevelState::Entering);
    EXPECT_EQ(m_->StateOf(3), LevelState::Entering);
    EXPECT_EQ(m_->Batch(), ui::BatchMode::None);
}

TEST_F(Manager, TheStackHoldsFourLayoutsAndPopBringsThemBack)
{
    Show(kMainMenu, 2);
    // Pushing the screen that is already up saves a layout without moving the level, so no unload
    // has to be played between the rounds.
    for (int push = 0; push < ui::kStackCapacity; ++push)
        EXPECT_TRUE(m_->PushAndRequestScreen(kMainMenu, 2, RequestMode::Normal, nullptr)) << push;
    // With the stack full the call is refused as a whole: no layout is saved and the new screen is
    // not requested either.
    EXPECT_FALSE(m_->PushAndRequestScreen(kSelectSkivor, 2, RequestMode::Normal, nullptr));
    EXPECT_EQ(m_->ScreenIdOfLevel(2), kMainMenu);
    ASSERT_TRUE(m_->RequestScreen(kSelectSkivor, 2, RequestMode::Normal, 0, nullptr));
    m_->MovieUnloaded(2);
    m_->Tick(false);
    m_->MovieReady(2);
    m_->Tick(false);
    EXPECT_TRUE(m_->PopScreens(RequestMode::CloseOthers));
    m_->MovieUnloaded(2);
    m_->Tick(false);
    EXPECT_EQ(m_->ScreenIdOfLevel(2), kMainMenu) << "the saved layout comes back";
    EXPECT_EQ(m_->StackDepth(), ui::kStackCapacity - 1);
    m_->CloseAll(true);
    EXPECT_FALSE(m_->PopScreens(RequestMode::Normal)) << "closing all empties the stack";
}

TEST(UiInput, HeldActionsRepeatAfter110Then80ThenEvery50)
{
    constexpr int32_t kRight = 5;
    ui::SetUiKeyRepeat(true);
    ui::ResetUiKeyRepeat();
    std::vector<int32_t> passedAt;
    // Each report of a held value of 1 adds 16 units of held time.
    for (int32_t held = 16; held <= 320; held += 16) {
        if (ui::RepeatAllows(kRight, 0, 1.0f))
            passedAt.push_back(held);
    }
    EXPECT_EQ(passedAt, (std::vector<int32_t>{16, 112, 192, 256, 304})) << "the press, then the repeats";
    EXPECT_TRUE(ui::RepeatAllows(kRight, 0, 0)) << "the release";
    EXPECT_FALSE(ui::RepeatAllows(kRight, 0, 0)) << "and only once";
    ui::SetUiKeyRepeat(false);
    int passed = 0;
    for (int32_t step = 0; step < 20; ++step)
        passed += ui::RepeatAllows(kRight, 0, 1.0f) ? 1 : 0;
    EXPECT_EQ(passed, 1) << "without repeat a held action is delivered once";
    EXPECT_TRUE(ui::RepeatAllows(kRight, 0, 0));
}

TEST(UiInput, ActionsBecomeKeyCodes)
{
    struct Case {
        int32_t action;
        float value;
        int32_t code;
    };
    // The value matters as much as the action: 16 gives 2 or 1 by its sign and nothing at 0.5,
    // while 134 already answers at 0.3, and 10 has a code at 0 but none at 1.
    const Case cases[] = {
        {0, 1, 301},
        {1, 1, 300},
        {2, 1, 14},
        {4, 1, 1},
        {10, 1, ui::kNoUiKey},
        {10, 0, 306},
        {16, 1, 2},
        {16, -1, 1},
        {16, 0.5f, ui::kNoUiKey},
        {17, -1, 15},
        {23, 1, 0},
        {32, 65, 126},
        {34, 1, 200},
        {49, 1, 1},
        {57, 1, ui::kNoUiKey},
        {134, 0.3f, 501},
        {136, 1, ui::kNoUiKey},
        {14, 1, ui::kNoUiKey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::TranslateUiAction(c.action, c.value), c.code) << c.action << " " << c.value;
}

}  // namespace
