// Which part of the game runs, and the requests that move from one part to another: the flags that the front end,
// the office and the match world keep while they run, the transitions between them (each acts once, then clears its
// shell's flag), the front-end shell's start and stop, and the small services of the match's frame path. Main
// thread only.
#pragma once

namespace ui {
class UiHost;
}

namespace shell {

[[nodiscard]] bool IsFrontEndIdle();
[[nodiscard]] bool IsFrontEndRunning();
/// 0 sets the flag, anything else clears it; the new value comes back.
bool SetFrontEndRunning(int flag);
void SetOfficeRunning(bool running);
[[nodiscard]] bool IsOfficeRunning();
/// The UI that the office runs with: kept as the office begins and let go as it ends. While it is kept, the office
/// asks it, and no other, for its screens; an office kept without a UI has none, and none once the UI is taken down
/// under it.
void KeepOfficeUi(ui::UiHost* host);
[[nodiscard]] ui::UiHost* OfficeUi();
[[nodiscard]] bool IsMatchWorldIdle();
[[nodiscard]] bool InSkivorCreation();

void LeaveOfficeToFrontEnd();
void LeaveOfficeToMatch();
void LeaveFrontEndToOnline();
void LeaveFrontEndToMatch();
enum class OfficeEntry : bool { Office, SkivorCreation };
void LeaveFrontEndToOffice(OfficeEntry entry);
/// From the title: on to the career's automatic load, with the menu music started again.
void ReturnToFrontEndCareer();

/// The MainFE module's start and stop; the start returns the running flag.
bool FrontEndShellStart();
/// The UI host that the front end's start remembers, and that the match forgets as it stops; none until then.
[[nodiscard]] ui::UiHost* RememberedUiHost();
void ForgetRememberedUiHost();
void FrontEndShellStop();

/// The front end's pending flag: raised (value 0) by the front end's start, cleared otherwise; returns it.
bool FrontEndPendingSet(int32_t value);
/// A screen level of the front end has closed: while the flag is raised it is cleared and the menu music resumes.
void FrontEndLevelClosed();

void MusicResumeFlagSet(bool value);
[[nodiscard]] bool MusicResumeFlagGet();

void SetSimSpeedFactorDefault();
void SetSimSpeedFactor(float factor);
[[nodiscard]] float SimSpeedFactor();
/// A menu over the match and its close; the play call hears of the first to open and the last to close.
void MatchOverlayEnter();
void MatchOverlayLeave();
[[nodiscard]] int MatchOverlayDepth();
/// The on-field world has finished its set-up, and its teardown: the play phase and the side controls go back.
void MatchWorldReady();
void MatchWorldStop();
[[nodiscard]] bool IsPracticeDrillActive();
/// Once per in-game frame: false while the frame waits for the other player of an online match.
[[nodiscard]] bool OnlineMatchFrameCheck();
/// Every 20th call, unless a play is running, sets the scene's presentation back to its first level.
void MatchPresentationTick();

// The office environment: the room the office shows, the one before, and one asked for.
inline constexpr int kOfficeEnvNoRequest = 7;
bool OfficeEnvSwitch(int environment);
int OfficeEnvSetCurrent(int environment);
void OfficeEnvRequest(int environment);
[[nodiscard]] int OfficeEnvRequested();
bool OfficeEnvSwitchToRequested();
[[nodiscard]] int OfficeEnvCurrent();
[[nodiscard]] int OfficeEnvPrevious();

}  // namespace shell
