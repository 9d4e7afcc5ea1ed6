// What the host's window system tells the game: keys, mouse buttons and movement, the wheel, focus, and a request to
// close, as small records in the host-neutral terms the game uses (virtual-key numbers, client pixels). Also the
// process-wide quit request that SIGINT and SIGTERM raise, so that a terminal can always end the game even though
// its window ignores the close box. Main thread only, except the signal flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class WindowMessage : uint8_t {
    KeyDown,
    KeyUp,
    MouseMove,
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    RightDoubleClick,
    Wheel,
    Activated,
    Deactivated,
    FocusGained,
    FocusLost,
    CloseBox,
    Resized,  ///< the client area has its new size, in x and y
};

/// Virtual-key numbers of the keys the game names.
enum VirtualKey : uint32_t {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyShift = 16,
    kKeyControl = 17,
    kKeyAlt = 18,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKeyDigit0 = 48,
    kKeyLetterA = 65,
    kKeyNumpad0 = 96,
    kKeyF1 = 112,
};

/// One wheel notch, in the units the wheel delta counts in.
inline constexpr int32_t kWheelNotch = 120;

struct WindowEvent {
    WindowMessage message = WindowMessage::KeyDown;
    uint32_t key = 0;    ///< virtual-key number, for key messages
    char character = 0;  ///< what the key types with the modifiers held, 0 for none
    int32_t x = 0;       ///< client pixels, for mouse messages; the client area's width after a resize
    int32_t y = 0;       ///< and its height
    int32_t wheel = 0;   ///< notches times kWheelNotch, up positive
    bool control = false;
    bool shift = false;
    bool alt = false;
};

/// Keeps the host's window system up while it lives, so that input arrives even with no window shown.
class WindowSystem {
public:
    WindowSystem();
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

private:
    bool started_ = false;
};

/// The next message of the game window, if one waits; never blocks.
[[nodiscard]] std::optional<WindowEvent> PollWindowEvent();
/// Sleeps until a message arrives or the time is up; true when one waits.
bool WaitForWindowEvent(uint32_t milliseconds);
/// Adds a message as though the window had sent it (tests, and text pasted from the clipboard).
void PostWindowEvent(const WindowEvent& event);

/// Makes SIGINT and SIGTERM ask the game to quit.
void InstallQuitSignals();
[[nodiscard]] bool QuitSignalled();

/// Whether the game's window covers the screen now, as the host shows it; false with no window.
[[nodiscard]] bool WindowShowsFullScreen();

/// Puts the mouse pointer at the middle of the game's window; nothing with no window.
void CentreCursorInWindow();

/// The text on the clipboard, if any.
[[nodiscard]] std::optional<std::string> ClipboardText();

/// Shows a message and waits for it to be closed; false when no message box could be shown.
enum class MessageKind : uint8_t { Error, Warning };
bool ShowMessageBox(MessageKind kind, const char* caption, const char* text);
/// A question with the answers Yes and No; nothing when it could not be asked.
[[nodiscard]] std::optional<bool> AskYesNo(const char* caption, const char* text);

}  // namespace platform
