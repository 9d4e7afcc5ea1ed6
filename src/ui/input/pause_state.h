// The pause machine that both halves of the game share. It decides when a pause may begin, runs the callbacks that
// show and hide the pause screen, lets a second controller take the pause menu over, and ends the pause. While the
// lock counter is above 0 no pause may begin (a cut scene, a screen change, a save). What a pause means is a profile
// of callbacks that the match or the front end installs; every callback may be absent.
// Main thread only. States 3 and 6 exist only while the enter or the leave callbacks run.
#pragma once

#include <array>
#include <cstdint>

namespace ui {

enum class PauseState : uint8_t {
    Off = 0,
    Ready = 1,
    Requested = 2,
    Entering = 3,
    Shown = 4,
    Resuming = 5,
    Leaving = 6
};

inline constexpr int32_t kNoController = -1;
/// The user's own controller in the front end, and the one whose leave is reported.
inline constexpr int32_t kUserController = 0;
/// The controller whose ownership lets a request begin even while screens are still loading.
inline constexpr int32_t kSecondController = 1;

/// Fills the request value and answers whether a pause is asked for.
using PausePollFn = bool (*)(int32_t& value);
using PauseMayResumeFn = bool (*)();
using PauseEnterFn = void (*)(int32_t value);
using PauseUpdateFn = void (*)();
using PauseLeaveFn = void (*)();
using PauseControllerFn = void (*)(int32_t controller);
using PauseListenerFn = void (*)(int32_t shown);

struct PauseProfile {
    PausePollFn poll = nullptr;
    PauseMayResumeFn mayResume = nullptr;
    PauseEnterFn enter = nullptr;
    PauseUpdateFn update = nullptr;
    PauseLeaveFn leave = nullptr;
    PauseControllerFn ownerChanged = nullptr;
    PauseControllerFn leaveReport = nullptr;
};

/// Cells that the front-end profile's callbacks keep.
struct FrontEndPauseCells {
    uint8_t phase = 0;
    bool pendingRequest = false;
    int32_t requester = kNoController;
};

/// Cells that the match profile's callbacks keep, and the small state that the pause menu and the HUD read.
struct MatchPauseCells {
    uint8_t pendingPress = 0;
    int32_t pressRequester = kNoController;
    int32_t phase = 0;
    PauseListenerFn listener = nullptr;
    int32_t value = 0;
    uint8_t clearedFlag = 0;
    int32_t clearedCounter = 0;
    uint8_t setFlag = 0;
};

/// The match profile's phase while its pause and pause camera are up.
inline constexpr int32_t kMatchPausePhaseShown = 3;

/// Clears the whole profile and makes the machine ready (owners and requester none, lock counter 1); returns -1.
int32_t PauseInitReady();
/// The same, with pausing off.
int32_t PauseInitOff();
void PauseSetPollCallbacks(PausePollFn poll, PauseMayResumeFn mayResume);
void PauseSetCallbacks(PauseEnterFn enter, PauseUpdateFn update, PauseLeaveFn leave, PauseControllerFn ownerChanged,
                       PauseControllerFn leaveReport);
/// Writes the whole profile at once, as a profile installer does.
void PauseSetProfile(const PauseProfile& profile);

/// Accepted only when ready, and never in an online match while the peer link is up; the controller becomes owner,
/// previous owner and requester.
[[nodiscard]] bool PauseRequest(int32_t controller, int32_t value);
/// What a form of `PauseEnd` does besides asking the shown pause to end.
enum class PauseEndForm : uint8_t { KeepMatchValue, ClearMatchValue };
/// Asks a shown pause (any pause in an online match) to end; false when it was not shown.
bool PauseEnd(PauseEndForm form = PauseEndForm::KeepMatchValue);
/// Hands a shown pause menu to another controller; false when not shown or already its owner.
[[nodiscard]] bool PauseChangeOwner(int32_t controller);

/// Forbids pausing once more (not while pausing is off); returns the state.
PauseState PauseLockAdd();
/// Lifts one lock, never below 0; returns the counter after it (0 while pausing is off).
int32_t PauseLockRelease();
enum class PauseLockAction : uint8_t { Add, Release };
/// Both lock operations behind one entry: the state after an add, the counter after a release.
int32_t PauseLock(PauseLockAction action);
[[nodiscard]] bool PauseIsUnlocked();
[[nodiscard]] int32_t PauseLockCount();
[[nodiscard]] PauseState GetPauseState();
/// A pause is under way: requested, entering, shown, resuming or leaving.
[[nodiscard]] bool PauseIsActive();
[[nodiscard]] bool PauseIsRequested();
[[nodiscard]] bool PauseIsResuming();
[[nodiscard]] int32_t PauseGetRequestValue();
[[nodiscard]] int32_t PauseCurrentOwner();
[[nodiscard]] int32_t PauseRequester();
/// A pause press that the other machine of an online match told us of: recorded with its value for the match
/// profile's poll. Returns the game-mode type, or -1 while no peer link exists; outside an online match nothing is
/// recorded.
int32_t PauseNetRequest(int32_t controller, int32_t value);

/// One frame of the machine, run by the match's and the office's frame updates.
void PauseTick();

/// Whether a controller may act: while either side has a human, a controller with no side only if it is the user's.
[[nodiscard]] bool ControllerMayAct(int32_t controller);
[[nodiscard]] bool PauseCameraActive();
[[nodiscard]] uint8_t PausePendingPress();
/// The match profile's listener, told 1 as its pause begins and 0 as it ends.
void SetPauseListener(PauseListenerFn listener);
void ClearPauseListener();
[[nodiscard]] int32_t PauseMatchValue();
void PauseSetMatchValue(int32_t value);
/// The first of the two flag bytes is cleared together with its counter; the second is only ever set.
void PauseClearFlagAndCounter();
void PauseSetFlag();
[[nodiscard]] FrontEndPauseCells& FrontEndPause();
[[nodiscard]] MatchPauseCells& MatchPause();

/// A record of four 32-bit words, as the pause menu's lists sort them.
using Record16 = std::array<int32_t, 4>;
/// Sort comparison by the fourth word: -1 when a's is smaller, else 0.
[[nodiscard]] int32_t CompareByKeyDescending(const Record16& a, const Record16& b);
void SwapRecords16(Record16& a, Record16& b);

}  // namespace ui
