/*
 * Drives the pause state machine one PauseTick at a time and checks the state it lands in against
 * the callbacks it made on the way. The callbacks append a line to one shared list, so a test can
 * compare both which were called and in what order. Initialisation leaves a lock on the machine,
 * so a test that wants a pause to open must release it first. A pause then runs from Ready through
 * Requested, Shown and Resuming back to Ready, opened by the poll or by a direct request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/input/pause_state.h"
#include "ui/screens/screen_manager.h"

namespace {

using ui::PauseState;

/// What the profile's callbacks were told, in order.
std::vector<std::string> calls;
// The answers a test gives the machine's two questions. They outlive a single test, so SetUp puts
// both back to false.
bool pollAnswer = false;
bool resumeAnswer = false;

bool Poll(int32_t& value)
{
    calls.push_back("poll");
    // The value is handed over whatever the answer is; when the poll says yes it comes back in the
    // log as "enter 42".
    value = 42;
    return pollAnswer;
}
bool MayResume()
{
    // Leaves no line in the log, so the expected lists say nothing about when it is asked.
    return resumeAnswer;
}
void Enter(int32_t value)
{
    calls.push_back("enter " + std::to_string(value));
}
void Update()
{
    calls.push_back("update");
}
void Leave()
{
    calls.push_back("leave");
}
void OwnerChanged(int32_t controller)
{
    calls.push_back("owner " + std::to_string(controller));
}
void LeaveReport(int32_t controller)
{
    calls.push_back("report " + std::to_string(controller));
}

class Pause : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        pollAnswer = false;
        resumeAnswer = false;
        EXPECT_EQ(ui::PauseInitReady(), -1);
        ui::PauseSetPollCallbacks(Poll, MayResume);
        ui::PauseSetCallbacks(Enter, Update, Leave, OwnerChanged, LeaveReport);
    }
    void TearDown() override
    {
        // Runs after every test, although only the loading test creates a screen manager.
        ui::DestroyScreenManager();
        (void)ui::PauseInitOff();
    }
};

TEST_F(Pause, PollOpensThePauseOnlyOnceUnlockedAndAMayResumeClosesIt)
{
    EXPECT_EQ(ui::PauseLockCount(), 1) << "an initialisation leaves one lock";
    pollAnswer = true;
    ui::PauseTick();
    EXPECT_TRUE(calls.empty()) << "the poll is not even asked while locked";
    EXPECT_EQ(ui::PauseLockRelease(), 0);

    const struct {
        bool resume;
        PauseState after;
        // The exact log of this one tick, as the list is cleared before each frame. In the last
        // frame a yes to resuming still gets its update, then the report and the leave, and the
        // machine is Ready again within the same tick.
        std::vector<std::string> calls;
    } frames[] = {
        {false, PauseState::Requested, {"poll"}},
        {false, PauseState::Shown, {"enter 42", "owner 0"}},
        {false, PauseState::Shown, {"update"}},
        {true, PauseState::Ready, {"update", "report 0", "leave"}},
    };
    for (const auto& frame : frames) {
        calls.clear();
        resumeAnswer = frame.resume;
        ui::PauseTick();
        EXPECT_EQ(ui::GetPauseState(), frame.after);
        EXPECT_EQ(calls, frame.calls);
    }
    EXPECT_EQ(ui::PauseCurrentOwner(), ui::kNoController);
    EXPECT_EQ(ui::PauseRequester(), ui::kNoController);
}

TEST_F(Pause, OperationsAnswerOnlyInTheirStates)
{
    (void)ui::PauseLockRelease();
    EXPECT_FALSE(ui::PauseEnd()) << "nothing shown to end";
    EXPECT_FALSE(ui::PauseChangeOwner(1));
    EXPECT_TRUE(ui::PauseRequest(2, 7));
    EXPECT_FALSE(ui::PauseRequest(3, 8)) << "a second request while one waits";
    EXPECT_TRUE(ui::PauseIsRequested());
    EXPECT_TRUE(ui::PauseIsActive());
    EXPECT_EQ(ui::PauseGetRequestValue(), 7);
    ui::PauseTick();
    // No "poll" stands in the log either: the request had already moved the machine on from Ready.
    EXPECT_EQ(calls, std::vector<std::string>{"enter 7"}) << "owner 2 is not the user: no owner change told";

    // The user takes the menu over from controller 2: the requester hears of it once.
    EXPECT_TRUE(ui::PauseChangeOwner(0));
    EXPECT_FALSE(ui::PauseChangeOwner(0)) << "already the owner";
    calls.clear();
    ui::PauseTick();
    // The callback gets the controller that lost the menu, 2, and not the new owner, and it comes
    // before the frame's update.
    EXPECT_EQ(calls, (std::vector<std::string>{"owner 2", "update"}));
    EXPECT_EQ(ui::PauseRequester(), 0);
    calls.clear();
    ui::PauseTick();
    EXPECT_EQ(calls, std::vector<std::string>{"update"});

    EXPECT_TRUE(ui::PauseEnd());
    EXPECT_TRUE(ui::PauseIsResuming());
    ui::PauseTick();
    EXPECT_EQ(ui::GetPauseState(), PauseState::Ready);
}

TEST_F(Pause, ARequestWhileAScreenLoadsIsDroppedUnlessTheSecondControllerOwnsIt)
{
    (void)ui::PauseLockRelease();
    ui::CreateScreenManager();
    ui::GetScreenLevelManager()->SetLevelState(ui::LevelState::Entering, 2);
    // Each pass starts the machine afresh and releases the lock that this leaves. The second pass
    // ends with the pause shown, which the steps after the loop rely on.
    for (const auto& [controller, after] : {std::pair{0, PauseState::Ready}, {1, PauseState::Shown}}) {
        (void)ui::PauseInitReady();
        (void)ui::PauseLockRelease();
        ASSERT_TRUE(ui::PauseRequest(controller, 0));
        ui::PauseTick();
        EXPECT_EQ(ui::GetPauseState(), after) << "controller " << controller;
    }
    // A shown pause asked to end waits for the loading screen before it leaves.
    EXPECT_TRUE(ui::PauseEnd());
    ui::PauseTick();
    EXPECT_EQ(ui::GetPauseState(), PauseState::Resuming);
    ui::GetScreenLevelManager()->SetLevelState(ui::LevelState::Empty, 2);
    ui::PauseTick();
    EXPECT_EQ(ui::GetPauseState(), PauseState::Ready);
}

TEST_F(Pause, LocksStopAtZeroAndDoNothingWhilePausingIsOff)
{
    // The two actions answer differently: an add gives the machine's state, a release the number
    // of locks left. From the one initial lock the count goes 2, 1, 0 and stays at 0.
    EXPECT_EQ(ui::PauseLock(ui::PauseLockAction::Add), static_cast<int32_t>(PauseState::Ready));
    EXPECT_EQ(ui::PauseLockCount(), 2);
    EXPECT_EQ(ui::PauseLock(ui::PauseLockAction::Release), 1);
    EXPECT_EQ(ui::PauseLockRelease(), 0);
    EXPECT_EQ(ui::PauseLockRelease(), 0) << "more releases than adds stop at 0";
    EXPECT_TRUE(ui::PauseIsUnlocked());

    (void)ui::PauseInitOff();
    EXPECT_EQ(ui::PauseLockAdd(), PauseState::Off);
    EXPECT_EQ(ui::PauseLockRelease(), 0);
    // The count was 0 before pausing was turned off, so this lock does not come from the releases
    // above.
    EXPECT_EQ(ui::PauseLockCount(), 1) << "the off machine keeps its lock";
    EXPECT_FALSE(ui::PauseRequest(0, 0));
    ui::PauseTick();
    EXPECT_TRUE(calls.empty());
}

TEST_F(Pause, RecordsCompareByTheirFourthWordAndSwapWhole)
{
    ui::Record16 a{1, 2, 3, 4};
    ui::Record16 b{5, 6, 7, 9};
    // The answer has two values only: -1 when the first record's fourth word is the smaller, 4
    // against 9, and 0 when it is larger or equal.
    EXPECT_EQ(ui::CompareByKeyDescending(a, b), -1);
    EXPECT_EQ(ui::CompareByKeyDescending(b, a), 0);
    EXPECT_EQ(ui::CompareByKeyDescending(a, a), 0);
    ui::SwapRecords16(a, b);
    EXPECT_EQ(a, (ui::Record16{5, 6, 7, 9}));
    EXPECT_EQ(b, (ui::Record16{1, 2, 3, 4}));
}

}  // namespace
