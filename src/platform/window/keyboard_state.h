// The state of the keyboard and the mouse as the game polls it once a frame: keys by their PC key codes (the
// codes the key table of the input devices is written in), mouse movement since the last poll, and buttons.
#pragma once

#include <cstdint>

namespace platform {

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

/// A key that went down and up again between two polls still reads as down at the next poll, so that a quick tap
/// is never missed. The window's key messages mark it; the poll ends with LatchKeysPolled.
void LatchKeyPress(int hostScanCode);
void LatchKeysPolled();

/// Holds a key down, or lets it go, as though it were pressed (tests, and keys that arrive as window messages only).
void SetInjectedKey(uint8_t pcKeyCode, bool down);
void ClearInjectedKeys();

}  // namespace platform
