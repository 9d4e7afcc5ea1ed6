// The game's application object: the window and graphics device of the framework, with the game's own handling of
// window messages. Keyboard and mouse messages go into a small queue that each interface step hands to the screens;
// the window's close box is ignored on purpose (the game is left through its menus, or by a signal); the display
// mode follows the stored settings. Main thread only.
#pragma once

#include "platform/window/window_events.h"
#include "render/device/app_framework.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace shell {

/// The events of the interface queue.
enum class UiEvent : int32_t {
    Ignore = -1,
    LeftUp = 22,
    LeftDown = 23,
    LeftDoubleClick = 24,
    RightUp = 28,
    RightDown = 29,
    RightDoubleClick = 30,
    MouseMoved = 31,
    KeyDown = 32,
    KeyUp = 33,
    Wheel = 34,
};

struct UiInput {
    UiEvent type = UiEvent::Ignore;
    uint32_t key = 0;
    char character = 0;
    float x = 0;
    float y = 0;
    int32_t wheel = 0;
    bool control = false;
    bool shift = false;
    bool alt = false;
};

inline constexpr size_t kUiQueueLength = 15;

class GameApp final : public render::D3DApp {
public:
    GameApp();
    uint32_t RestoreDeviceResources() override;
    uint32_t ReleaseDeviceResources() override;
    bool inactive = false;
};

/// The one application object.
[[nodiscard]] GameApp& TheGameApp();

/// The window's activations during an online game; the online game's set-up starts the count again.
void ResetWindowActivations();
[[nodiscard]] int32_t WindowActivations();

/// Handles one window message as the game's window procedure does.
void HandleWindowEvent(const platform::WindowEvent& event);
/// Takes keyboard and mouse messages into the queue; false for any other message.
bool QueueWindowInput(const platform::WindowEvent& event);
/// Queues text as key presses, emptying the queue into the screens when it is full.
void QueueText(std::string_view text);
/// Handles every waiting window message; without acceptInput, keyboard and mouse messages are dropped.
void PumpMessages(bool acceptInput);
/// Hands the queued events to the screens; true when any was handled.
bool DispatchUiInput();
[[nodiscard]] std::span<const UiInput> QueuedUiInput();
void EnableUiInput(bool keyboard, bool mouse);
/// Where the pointer lies on the menus' stage, which is drawn stretched over the client area.
struct StagePoint {
    float x = 0;
    float y = 0;
};
[[nodiscard]] StagePoint PointerOnStage();
[[nodiscard]] uint32_t UiInputFrames();

/// Windowed: the window has not been deactivated; full screen: the device is not lost.
[[nodiscard]] bool IsAppActive();

enum class DisplayVsync : bool { Stored, ForcedOff };
/// Applies the display settings stored in the options; false when the default mode was taken instead.
bool ApplyDisplaySettings(DisplayVsync vsync);
/// What "LLSysOpt" applies at start: 1024 by 768 at the stored depth and window mode.
void ApplyDefaultDisplayMode();
/// Stores the resolution of that entry of the display-mode table and applies it; false for an index outside the
/// table, a store that fails, or a mode that had to give way to the default.
bool SetDisplayModeByIndex(int32_t index);
bool ChangeDisplayMode(uint32_t width, uint32_t height, uint32_t depth, uint32_t refresh, bool vsync, bool windowed);
void ToggleFullScreen();
/// Per front-end step: Ctrl+V pastes the clipboard's text into the screens.
void PasteClipboardIfRequested();

/// Clears the running flag and closes the window and device.
void CloseApplicationWindow();

}  // namespace shell
