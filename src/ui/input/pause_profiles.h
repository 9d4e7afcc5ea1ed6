// The office's pause: the profile that says what a pause means there (the pause menu over the room, with the room's
// own input held back), and the presses that ask for a pause or end it. The machine that runs a pause is the pause
// state's; this file only fills in its callbacks and feeds it presses. Main thread only.
#pragma once

#include <cstdint>

namespace ui {

/// The office's profile: the front-end callbacks, with the pause menu opened when the user's pause begins and
/// closed when it ends. The profile's phase is 1 (ready) afterwards.
void PauseInstallOfficeProfile();

/// A press in the office: Start asks for a pause while none is shown; Start or Back ends the shown one. Only a full
/// press counts, only while every screen level is idle and never while the head skivor is being made.
void OfficePausePress(int32_t controller, int32_t action, float value);

}  // namespace ui
