// Services the game asks of its host at start and at the end: the key blocker, which holds the system's own keys
// (switching programs, the system menu) inside the game while it runs full screen, the accessibility hot keys that
// are turned off meanwhile, and the registration of the game's automation interface. The blocker is the window's
// keyboard grab, told by three messages; the accessibility keys and automation have nothing to do on this host.
#pragma once

#include <string_view>

namespace platform {

inline constexpr std::string_view kEnableKeyBlocker = "ENABLE_KEY_BLOCKER";
inline constexpr std::string_view kDisableKeyBlocker = "DISABLE_KEY_BLOCKER";
inline constexpr std::string_view kExitKeyBlocker = "EXIT_KEY_BLOCKER";

void StartKeyBlocker();
/// Tells the blocker whether the window is now windowed (keys pass) or full screen (keys are held); nothing is
/// sent while the blocker is not running.
void SendKeyBlocker(bool windowed);
void StopKeyBlocker();
/// The last message the blocker was sent; empty when none was.
[[nodiscard]] std::string_view LastKeyBlockerMessage();
void SaveAccessibilityKeys();
void RestoreAccessibilityKeys();
void RegisterAutomationInterface();

}  // namespace platform
