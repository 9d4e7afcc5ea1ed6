/*
 * Turns SDL events into WindowEvent records and hands them out one at a time. PollWindowEvent
 * empties the posted queue first, then translates SDL events until one means something to the
 * game. WaitForWindowEvent has to take an event from SDL in order to wait, so it posts the
 * translated record for the next poll to find. Translating a key press also feeds the press
 * counter in keyboard_state. Quit signals take a separate path: the handler sets a flag that
 * callers must ask for.
 */
#include "platform/window/window_events.h"

#include "platform/window/keyboard_state.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <deque>

namespace platform {
namespace {

struct KeyName {
    SDL_Keycode host;
    uint32_t key;
};

// Keys whose virtual-key number is not their character's.
constexpr KeyName kKeys[] = {
    {SDLK_BACKSPACE, kKeyBackspace},
    {SDLK_TAB, kKeyTab},
    {SDLK_RETURN, kKeyEnter},
    {SDLK_KP_ENTER, kKeyEnter},
    {SDLK_ESCAPE, kKeyEscape},
    {SDLK_SPACE, kKeySpace},
    {SDLK_LEFT, kKeyLeft},
    {SDLK_UP, kKeyUp},
    {SDLK_RIGHT, kKeyRight},
    {SDLK_DOWN, kKeyDown},
    {SDLK_INSERT, kKeyInsert},
    {SDLK_DELETE, kKeyDelete},
    {SDLK_LSHIFT, kKeyShift},
    {SDLK_RSHIFT, kKeyShift},
    {SDLK_LCTRL, kKeyControl},
    {SDLK_RCTRL, kKeyControl},
    {SDLK_LALT, kKeyAlt},
    {SDLK_RALT, kKeyAlt},
    {SDLK_PAGEUP, kKeyPageUp},
    {SDLK_PAGEDOWN, kKeyPageDown},
    {SDLK_END, kKeyEnd},
    {SDLK_HOME, kKeyHome},
    {SDLK_COMMA, 188},
    {SDLK_PERIOD, 190},
    {SDLK_MINUS, 189},
    {SDLK_EQUALS, 187},
    {SDLK_LEFTBRACKET, 219},
    {SDLK_RIGHTBRACKET, 221},
    {SDLK_SEMICOLON, 186},
    {SDLK_SLASH, 191},
    {SDLK_QUOTE, 222},
    {SDLK_BACKSLASH, 220},
    {SDLK_BACKQUOTE, 192},
};

// Listed digit by digit because SDL numbers the keypad 1 to 9 and then 0, so an offset from
// SDLK_KP_0 would not give the digit.
constexpr SDL_Keycode kNumpad[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                   SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
constexpr int kFunctionKeys = 12;

// Letters, digits and function keys run consecutively in both numberings, so an offset is enough:
// SDLK_c is 2 past SDLK_a and gives 65 + 2 = 67. The rest are looked up in the tables, and 0 means
// no virtual key.
uint32_t VirtualKeyOf(SDL_Keycode code)
{
    if (code >= SDLK_a && code <= SDLK_z)
        return kKeyLetterA + static_cast<uint32_t>(code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9)
        return kKeyDigit0 + static_cast<uint32_t>(code - SDLK_0);
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return kKeyF1 + static_cast<uint32_t>(code - SDLK_F1);
    for (uint32_t digit = 0; digit < std::size(kNumpad); ++digit) {
        if (kNumpad[digit] == code)
            return kKeyNumpad0 + digit;
    }
    for (const KeyName& name : kKeys) {
        if (name.host == code)
            return name.key;
    }
    return 0;
}

// Indexed by the digit on the key, as on a US keyboard: shift with 7 gives '&'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

char CharacterOf(SDL_Keycode code, bool shift)
{
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<char>((shift ? 'A' : 'a') + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return shift ? kShiftedDigits[code - SDLK_0] : static_cast<char>('0' + (code - SDLK_0));
    // SDL's codes for these keys are their ASCII values, such as 13 for return. The control
    // characters among them must be let through here, as the next test starts at the space.
    if (code == SDLK_SPACE || code == SDLK_RETURN || code == SDLK_BACKSPACE || code == SDLK_TAB || code == SDLK_ESCAPE)
        return static_cast<char>(code);
    // SDL gives keys without a character, such as the arrows, codes far above this range, so they
    // end up at 0.
    if (code > 0 && code < 0x7F && code >= ' ')
        return static_cast<char>(code);
    return 0;
}

// Gives nothing for an event the game has no message for. It counts key presses as it goes, so
// each SDL event must be translated only once.
std::optional<WindowEvent> Translate(const SDL_Event& host)
{
    WindowEvent event;
    // The modifiers are those held at the time of translation, and are filled in for every kind of
    // message, mouse and window ones included.
    const SDL_Keymod mods = SDL_GetModState();
    event.control = (mods & KMOD_CTRL) != 0;
    event.shift = (mods & KMOD_SHIFT) != 0;
    event.alt = (mods & KMOD_ALT) != 0;
    switch (host.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.message = host.type == SDL_KEYDOWN ? WindowMessage::KeyDown : WindowMessage::KeyUp;
        // Counted before the test that may drop the key, so a key with no virtual key and no
        // character still counts.
        if (host.type == SDL_KEYDOWN && host.key.repeat == 0)
            CountKeyPress(host.key.keysym.scancode);
        event.key = VirtualKeyOf(host.key.keysym.sym);
        event.character = CharacterOf(host.key.keysym.sym, event.shift);
        // One of the two is enough: an arrow has a key number but no character, while a '#' key
        // has a character but no number in the tables.
        if (event.key == 0 && event.character == 0)
            return std::nullopt;
        return event;
    case SDL_MOUSEMOTION:
        event.message = WindowMessage::MouseMove;
        event.x = host.motion.x;
        event.y = host.motion.y;
        return event;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = host.type == SDL_MOUSEBUTTONDOWN;
        // The double click takes the place of the second press's down message, and the release
        // still comes as an up message. A third quick click is a plain down again.
        const bool twice = down && host.button.clicks == 2;
        event.x = host.button.x;
        event.y = host.button.y;
        if (host.button.button == SDL_BUTTON_LEFT)
            event.message = twice  ? WindowMessage::LeftDoubleClick
                            : down ? WindowMessage::LeftDown
                                   : WindowMessage::LeftUp;
        else if (host.button.button == SDL_BUTTON_RIGHT)
            event.message = twice  ? WindowMessage::RightDoubleClick
                            : down ? WindowMessage::RightDown
                                   : WindowMessage::RightUp;
        else
            return std::nullopt;
        return event;
    }
    case SDL_MOUSEWHEEL:
        event.message = WindowMessage::Wheel;
        // Two notches down arrive as y = -2 and become -240.
        event.wheel = host.wheel.y * kWheelNotch;
        // The position is asked for separately, so it is where the pointer is at translation.
        SDL_GetMouseState(&event.x, &event.y);
        return event;
    case SDL_WINDOWEVENT:
        switch (host.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.message = WindowMessage::FocusGained;
            return event;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.message = WindowMessage::FocusLost;
            return event;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            event.message = WindowMessage::Activated;
            return event;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            event.message = WindowMessage::Deactivated;
            return event;
        case SDL_WINDOWEVENT_CLOSE:
            event.message = WindowMessage::CloseBox;
            return event;
        case SDL_WINDOWEVENT_RESIZED:
            event.message = WindowMessage::Resized;
            event.x = host.window.data1;
            event.y = host.window.data2;
            return event;
        default:
            return std::nullopt;
        }
    // SDL can also send this after the close request of its last window, so one click on the close
    // box may give two CloseBox messages.
    case SDL_QUIT:
        event.message = WindowMessage::CloseBox;
        return event;
    default:
        return std::nullopt;
    }
}

struct WindowEvents {
    std::deque<WindowEvent> posted;
};
WindowEvents events;

std::atomic<bool> quitSignalled = false;

// Only stores a flag, because very little else may be done inside a signal handler.
void OnQuitSignal(int /*signal*/)
{
    quitSignalled = true;
}

bool VideoUp()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

WindowSystem::WindowSystem() : started_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

WindowSystem::~WindowSystem()
{
    // SDL counts the starts of a subsystem, so only a start that succeeded may be matched by a
    // quit.
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<WindowEvent> PollWindowEvent()
{
    // Posted messages come before SDL's and are served even when video is down.
    if (!events.posted.empty()) {
        const WindowEvent event = events.posted.front();
        events.posted.pop_front();
        return event;
    }
    if (!VideoUp())
        return std::nullopt;
    SDL_Event host;
    // Events without a translation are skipped here, so an empty result means that SDL's queue has
    // run dry.
    while (SDL_PollEvent(&host) != 0) {
        if (std::optional<WindowEvent> event = Translate(host))
            return event;
    }
    return std::nullopt;
}

bool WaitForWindowEvent(uint32_t milliseconds)
{
    if (!events.posted.empty())
        return true;
    // Sleeping the whole time keeps a caller's loop from spinning when there is no window system
    // to wait on.
    if (!VideoUp()) {
        SDL_Delay(milliseconds);
        return false;
    }
    SDL_Event host;
    if (SDL_WaitEventTimeout(&host, static_cast<int>(milliseconds)) == 0)
        return false;
    // An event without a translation ends the wait early with false, so false does not prove that
    // the time is up.
    if (std::optional<WindowEvent> event = Translate(host))
        events.posted.push_back(*event);
    return !events.posted.empty();
}

void PostWindowEvent(const WindowEvent& event)
{
    events.posted.push_back(event);
}

void InstallQuitSignals()
{
    // Installing again forgets a signal that came earlier.
    quitSignalled = false;
    // Zeroed flags leave out SA_RESTART, so a blocking system call may return early with EINTR
    // when a signal comes.
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled()
{
    return quitSignalled;
}

bool WindowShowsFullScreen()
{
    // The window is found through the current OpenGL context; without one there is none.
    SDL_Window* shown = VideoUp() ? SDL_GL_GetCurrentWindow() : nullptr;
    // SDL's desktop full-screen flag contains this bit too, so both kinds of full screen pass the
    // test.
    return shown != nullptr && (SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN) != 0;
}

void CentreCursorInWindow()
{
    SDL_Window* shown = VideoUp() ? SDL_GL_GetCurrentWindow() : nullptr;
    if (shown == nullptr)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(shown, &width, &height);
    // SDL reports the warp as ordinary movement, so a MouseMove can follow.
    SDL_WarpMouseInWindow(shown, width / 2, height / 2);
}

std::optional<std::string> ClipboardText()
{
    // SDL counts empty text as no text, so an empty clipboard gives nothing rather than an empty
    // string.
    if (!VideoUp() || SDL_HasClipboardText() == SDL_FALSE)
        return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return std::nullopt;
    std::string copy = text;
    // SDL allocated the text, so it must be released with SDL_free, after the copy is made.
    SDL_free(text);
    return copy;
}

bool ShowMessageBox(MessageKind kind, const char* caption, const char* text)
{
    const Uint32 flags = kind == MessageKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    return SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) == 0;
}

std::optional<bool> AskYesNo(const char* caption, const char* text)
{
    constexpr int kYes = 1;
    constexpr int kNo = 0;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, nullptr, caption, text, 2, buttons, nullptr};
    int answer = kNo;
    if (SDL_ShowMessageBox(&box, &answer) != 0)
        return std::nullopt;
    // Closing the box without choosing a button gives -1 in SDL, which reads as No.
    return answer == kYes;
}

}  // namespace platform
