// Services the game asks of its host at start and at the end that this host has no use for: a helper that blocks
// the system keys while the game runs full screen, the accessibility hot keys that are turned off meanwhile, and the
// registration of the game's automation interface. On this host the window system keeps such keys to itself and
// nothing automates the game, so each call succeeds with nothing to do; the entry still makes them in their order.
#pragma once

namespace platform {

void StartKeyBlocker();
/// Tells the blocker whether the window is now windowed (keys pass) or full screen (keys are held).
void SendKeyBlocker(bool windowed);
void StopKeyBlocker();
void SaveAccessibilityKeys();
void RestoreAccessibilityKeys();
void RegisterAutomationInterface();

}  // namespace platform
