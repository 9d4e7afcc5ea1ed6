/*
 * Runs the pause as a state machine with one file-wide state, stepped by PauseTick. PauseRequest
 * moves Ready to Requested; the next tick either drops the request or passes through Entering to
 * Shown. PauseEnd, or the profile's mayResume, starts Resuming, which passes through Leaving back
 * to Ready once the screens are idle. The installed profile's callbacks do the visible work, and
 * the locks hold back both the start of a pause and the resume by callback.
 */
#include "ui/input/pause_state.h"

#include "franchise/data/game_state.h"
#include "match/people/staff_roster.h"
#include "pending/match.h"
#include "pending/match_steps.h"
#include "pending/online.h"
#include "ui/screens/screen_manager.h"

#include <utility>

namespace ui {
namespace {

constexpr int32_t kLockAfterInit = 1;
constexpr int32_t kInitResult = -1;
constexpr int32_t kNoPeerLink = -1;

struct PauseMachine {
    PauseState state = PauseState::Off;
    int32_t locks = 0;
    int32_t owner = kNoController;
    int32_t previousOwner = kNoController;
    // Can differ from the owner after a change of owner; TickShown uses the difference to tell
    // whether the user's pause has yet been announced.
    int32_t requester = kNoController;
    int32_t requestValue = 0;
    PauseProfile profile;
    FrontEndPauseCells frontEnd;
    MatchPauseCells match;
};
PauseMachine machine;

int32_t Init(PauseState state)
{
    // Wipes everything, callbacks and both sets of cells included, so a profile has to be
    // installed after an init. The one lock set here keeps a ready machine from polling until it
    // is released.
    machine = PauseMachine{};
    machine.state = state;
    machine.locks = kLockAfterInit;
    return kInitResult;
}

bool OnlineLinked()
{
    return franchise::IsOnlineMatchMode() && pending::OnlinePeerLinkUp();
}

/// Screens that are still loading or leaving hold a pause back: it would open over a half-built layout.
bool ScreensIdle()
{
    const ScreenLevelManager* manager = GetScreenLevelManager();
    // With no screen manager there is nothing to wait for, which counts as idle.
    return manager == nullptr || manager->LevelsIdle();
}

void TickReady()
{
    if (machine.locks != 0 || machine.owner == kSecondController || machine.profile.poll == nullptr)
        return;
    int32_t value = 0;
    if (machine.profile.poll(value))
        (void)PauseRequest(kUserController, value);  // refused unless the pause is ready for it
}

void TickRequested()
{
    // A request that meets a lock or busy screens is dropped, not kept: the state falls back to
    // Ready and the pause must be asked for again. The second controller's request skips the
    // screen check but not the lock.
    if (machine.locks != 0 || (machine.owner != kSecondController && !ScreensIdle())) {
        machine.state = PauseState::Ready;
        return;
    }
    // While this state stands, a callback that calls PauseRequest is refused, since that needs
    // Ready.
    machine.state = PauseState::Entering;
    if (machine.profile.enter)
        machine.profile.enter(machine.requestValue);
    if (machine.owner == kUserController && machine.profile.ownerChanged)
        machine.profile.ownerChanged(kUserController);
    machine.state = PauseState::Shown;
}

void TickResuming()
{
    // Staying in Resuming makes the next PauseTick try again, until the screens are idle.
    if (!ScreensIdle()) {
        machine.state = PauseState::Resuming;
        return;
    }
    machine.state = PauseState::Leaving;
    // The report comes before leave, the mirror of the start, where enter comes before
    // ownerChanged. The owner is cleared only afterwards, as this test needs it.
    if (machine.owner == kUserController && machine.profile.leaveReport)
        machine.profile.leaveReport(kUserController);
    if (machine.profile.leave)
        machine.profile.leave();
    machine.owner = kNoController;
    machine.previousOwner = kNoController;
    machine.requester = kNoController;
    machine.state = PauseState::Ready;
}

void TickShown()
{
    // PauseChangeOwner only records the change; it is acted on here, at the next tick. Say the
    // second controller paused and the user takes over: the requester is still the second
    // controller, so ownerChanged is called with it and the requester becomes the user. Later
    // swaps back and forth in the same pause then make no further call.
    if (machine.owner != machine.previousOwner) {
        if (machine.owner == kUserController && machine.requester != kUserController) {
            if (machine.profile.ownerChanged)
                machine.profile.ownerChanged(machine.requester);
            machine.requester = kUserController;
        }
        machine.previousOwner = machine.owner;
    }
    if (machine.profile.update)
        machine.profile.update();
    // mayResume stands last because asking it can use up a pending request, as the office's
    // callback does. Under a lock, or with another owner, the request stays pending.
    if (machine.locks == 0 && machine.owner == kUserController && machine.profile.mayResume &&
        machine.profile.mayResume())
        TickResuming();
}

}  // namespace

int32_t PauseInitReady()
{
    return Init(PauseState::Ready);
}

int32_t PauseInitOff()
{
    return Init(PauseState::Off);
}

void PauseSetPollCallbacks(PausePollFn poll, PauseMayResumeFn mayResume)
{
    machine.profile.poll = poll;
    machine.profile.mayResume = mayResume;
}

void PauseSetCallbacks(PauseEnterFn enter, PauseUpdateFn update, PauseLeaveFn leave, PauseControllerFn ownerChanged,
                       PauseControllerFn leaveReport)
{
    machine.profile.enter = enter;
    machine.profile.update = update;
    machine.profile.leave = leave;
    machine.profile.ownerChanged = ownerChanged;
    machine.profile.leaveReport = leaveReport;
}

void PauseSetProfile(const PauseProfile& profile)
{
    machine.profile = profile;
}

bool PauseRequest(int32_t controller, int32_t value)
{
    // Locks and screens are not checked here but at the next tick, so true means accepted, not
    // that the pause will show.
    if (machine.state != PauseState::Ready || OnlineLinked())
        return false;
    machine.owner = controller;
    // Equal to the owner, so the first shown tick sees no change of owner.
    machine.previousOwner = controller;
    machine.requester = controller;
    machine.requestValue = value;
    machine.state = PauseState::Requested;
    return true;
}

bool PauseEnd(PauseEndForm form)
{
    // Cleared before the state check, so the value goes to 0 even when the call returns false.
    if (form == PauseEndForm::ClearMatchValue)
        machine.match.value = 0;
    if (machine.state != PauseState::Shown && !franchise::IsOnlineMatchMode())
        return false;
    machine.state = PauseState::Resuming;
    return true;
}

bool PauseChangeOwner(int32_t controller)
{
    if (machine.state != PauseState::Shown || controller == machine.owner)
        return false;
    machine.previousOwner = std::exchange(machine.owner, controller);
    return true;
}

PauseState PauseLockAdd()
{
    // Nothing is counted while the machine is off. The result is the state, not the count.
    if (machine.state != PauseState::Off)
        ++machine.locks;
    return machine.state;
}

int32_t PauseLockRelease()
{
    if (machine.state == PauseState::Off)
        return 0;
    // Stops at zero, so an extra release cannot leave a negative count that a later lock would
    // only bring back to zero.
    if (machine.locks > 0)
        --machine.locks;
    return machine.locks;
}

// The result depends on the action: a release gives the locks that remain, an add gives the state
// as a number.
int32_t PauseLock(PauseLockAction action)
{
    if (action == PauseLockAction::Release)
        return PauseLockRelease();
    return static_cast<int32_t>(PauseLockAdd());
}

bool PauseIsUnlocked()
{
    return machine.locks == 0;
}

int32_t PauseLockCount()
{
    return machine.locks;
}

PauseState GetPauseState()
{
    return machine.state;
}

bool PauseIsActive()
{
    // Relies on the order of the enum's values: a state placed between these two counts as active.
    return machine.state >= PauseState::Requested && machine.state <= PauseState::Leaving;
}

bool PauseIsRequested()
{
    return machine.state == PauseState::Requested;
}

bool PauseIsResuming()
{
    return machine.state == PauseState::Resuming;
}

int32_t PauseGetRequestValue()
{
    return machine.requestValue;
}

int32_t PauseCurrentOwner()
{
    return machine.owner;
}

int32_t PauseRequester()
{
    return machine.requester;
}

int32_t PauseNetRequest(int32_t controller, int32_t value)
{
    const auto mode = static_cast<int32_t>(franchise::GetGameModeType());
    if (!franchise::IsOnlineMatchMode())
        return mode;
    if (!pending::OnlinePeerLinkUp())
        return kNoPeerLink;
    const int32_t localSide = pending::MatchLocalSide();
    machine.match.pendingPress = 1;
    // With local side 0, a press by controller 0 is kept as 0, while any other controller is
    // replaced by the controller of side 1 - 0 = 1.
    machine.match.pressRequester = controller == localSide ? controller : match::PctlSideController(1 - localSide);
    machine.requestValue = value;
    return mode;
}

void PauseTick()
{
    switch (machine.state) {
    case PauseState::Ready:
        TickReady();
        break;
    case PauseState::Requested:
        TickRequested();
        break;
    case PauseState::Shown:
        TickShown();
        break;
    case PauseState::Resuming:
        TickResuming();
        break;
    case PauseState::Off:
    case PauseState::Entering:
    // Entering and Leaving are set and left again within one tick, so an ordinary tick does not
    // meet them.
    case PauseState::Leaving:
        break;
    }
}

bool ControllerMayAct(int32_t controller)
{
    constexpr int32_t kHome = 0;
    constexpr int32_t kAway = 1;
    // With no controller on either side there is nobody to give preference to, so any controller
    // may act.
    if (!match::SideHasController(kHome) && !match::SideHasController(kAway))
        return true;
    return pending::MatchControllerSide(controller) >= 0 || controller == kUserController;
}

bool PauseCameraActive()
{
    return machine.match.phase == kMatchPausePhaseShown;
}

uint8_t PausePendingPress()
{
    return machine.match.pendingPress;
}

void SetPauseListener(PauseListenerFn listener)
{
    // There is room for one listener; a new one replaces the last.
    machine.match.listener = listener;
}

void ClearPauseListener()
{
    machine.match.listener = nullptr;
}

int32_t PauseMatchValue()
{
    return machine.match.value;
}

void PauseSetMatchValue(int32_t value)
{
    machine.match.value = value;
}

void PauseClearFlagAndCounter()
{
    machine.match.clearedFlag = 0;
    machine.match.clearedCounter = 0;
}

void PauseSetFlag()
{
    machine.match.setFlag = 1;
}

FrontEndPauseCells& FrontEndPause()
{
    // Hands out the live cells, so writes through the reference take effect at once, and an init
    // resets them in place.
    return machine.frontEnd;
}

MatchPauseCells& MatchPause()
{
    return machine.match;
}

int32_t CompareByKeyDescending(const Record16& a, const Record16& b)
{
    constexpr size_t kKeyWord = 3;
    return a[kKeyWord] < b[kKeyWord] ? -1 : 0;
}

void SwapRecords16(Record16& a, Record16& b)
{
    std::swap(a, b);
}

}  // namespace ui
