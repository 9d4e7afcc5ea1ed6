/*
 * Ties the office's pause menu to the pause machine through callbacks and a few shared cells. A
 * press goes to PauseRequest or PauseEnd; the machine's later ticks then call the enter and owner
 * callbacks, and at the end the leave report and the leave callback. The phase cell that enter and
 * leave write decides what the next press means.
 */
#include "ui/input/pause_profiles.h"

#include "audio/front/cues.h"
#include "ui/input/pause_state.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/shell_hooks.h"

namespace ui {
namespace {

constexpr uint8_t kPhaseReady = 1;
constexpr uint8_t kPhasePaused = 3;
constexpr int32_t kMenuMusicSlot = 4;
constexpr int32_t kStartAction = 0;
constexpr int32_t kBackAction = 6;
constexpr float kFullPress = 1.0f;

bool FrontEndPoll(int32_t& value)
{
    FrontEndPauseCells& cells = FrontEndPause();
    const bool pending = cells.pendingRequest;
    // Reading uses up the request, so one request gives one true answer. The requester is handed
    // out even when the answer is false.
    cells.pendingRequest = false;
    value = cells.requester;
    return pending;
}

bool FrontEndMayResume()
{
    FrontEndPauseCells& cells = FrontEndPause();
    const bool pending = cells.pendingRequest;
    cells.pendingRequest = false;
    return pending;
}

void FrontEndEnter(int32_t)
{
    (void)audio::SndStreamStop(audio::SndGetStream(kMenuMusicSlot));
    FrontEndPause().phase = kPhasePaused;
}

void FrontEndUpdate() {}

void FrontEndLeave()
{
    FrontEndPause().phase = kPhaseReady;
}

/// The user's pause has begun: the pause menu comes up over the room.
void OfficeOwnerChanged(int32_t)
{
    PauseMenuOpen();
}

/// The user's pause has ended: the layout from before the pause comes back.
void OfficeLeaveReport(int32_t)
{
    PauseMenuClose();
}

}  // namespace

void PauseInstallOfficeProfile()
{
    FrontEndPauseCells& cells = FrontEndPause();
    // The cells are set before the profile goes in, so its first poll finds no old request.
    cells.phase = kPhaseReady;
    cells.pendingRequest = false;
    cells.requester = kNoController;
    PauseSetProfile({.poll = FrontEndPoll,
                     .mayResume = FrontEndMayResume,
                     .enter = FrontEndEnter,
                     .update = FrontEndUpdate,
                     .leave = FrontEndLeave,
                     .ownerChanged = OfficeOwnerChanged,
                     .leaveReport = OfficeLeaveReport});
}

void OfficePausePress(int32_t controller, int32_t action, float value)
{
    if (value != kFullPress || !ScreenLevelsIdle() || Shell().InSkivorCreation())
        return;
    // The phase turns to paused only when a tick runs the enter callback, not when the request is
    // accepted.
    const uint8_t phase = FrontEndPause().phase;
    if (action == kStartAction && phase == kPhaseReady)
        (void)PauseRequest(kUserController, controller);  // refused unless the pause is ready for it
    else if ((action == kStartAction || action == kBackAction) && phase == kPhasePaused)
        (void)PauseEnd();
}

}  // namespace ui
