#include "platform/window/host_services.h"

#include <SDL.h>

namespace platform {
namespace {

struct KeyBlocker {
    bool started = false;
    std::string_view last;
};
KeyBlocker blocker;

/// Grabs the keyboard for the game's window, or lets it go; a host with no window has nothing to grab.
void Grab(bool held)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_SetWindowKeyboardGrab(window, held ? SDL_TRUE : SDL_FALSE);
}

void Send(std::string_view message)
{
    blocker.last = message;
    Grab(message == kEnableKeyBlocker);
}

}  // namespace

void StartKeyBlocker()
{
    blocker = KeyBlocker{.started = true};
}

void SendKeyBlocker(bool windowed)
{
    if (blocker.started)
        Send(windowed ? kDisableKeyBlocker : kEnableKeyBlocker);
}

void StopKeyBlocker()
{
    if (!blocker.started)
        return;
    Send(kExitKeyBlocker);
    blocker.started = false;
}

std::string_view LastKeyBlockerMessage()
{
    return blocker.last;
}

// Nothing on this host changes the accessibility hot keys or automates the game: these succeed with nothing to do.
void SaveAccessibilityKeys() {}

void RestoreAccessibilityKeys() {}

void RegisterAutomationInterface() {}

}  // namespace platform
