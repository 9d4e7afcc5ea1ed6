// The state of the keyboard and the mouse as the game polls it once a frame: keys by their PC key codes (the
// codes the key table of the input devices is written in), mouse movement since the last poll, and buttons.
#pragma once

#include <cstdint>

namespace platform {

/// Whether the key is held now (or held by SetInjectedKey).
[[nodiscard]] bool HostKeyDown(uint8_t pcKeyCode);

struct HostMouse {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t wheel = 0;
    bool buttons[3] = {};
};
/// Movement since the previous call.
[[nodiscard]] HostMouse PollHostMouse();
/// Whether the host has a keyboard and a mouse to read: true once the window system is up.
[[nodiscard]] bool HostInputAvailable();

/// A key that went down and up again between two polls must still read as down at the next poll, so that a quick
/// tap is never missed. The window's key messages count each press of a key (not its repeats); a reader that keeps
/// the count it saw last knows whether the key was pressed since, whatever else has read the keyboard meanwhile.
void CountKeyPress(int hostScanCode);
[[nodiscard]] uint32_t HostKeyPresses(uint8_t pcKeyCode);

/// Holds a key down, or lets it go, as though it were pressed (tests, and keys that arrive as window messages only).
void SetInjectedKey(uint8_t pcKeyCode, bool down);
void ClearInjectedKeys();

}  // namespace platform
