// The game UI's life: the host, the root movie and the script objects through which the movies reach the game.
// Start-up loads the root movie on "_level0" and steps it until it calls `GameGlobal.LoadComplete`; a root movie
// that never does is given up after a bounded wait, and start-up reports the failure instead of spinning.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/movie/ui_host.h"

namespace ui {

inline constexpr const char* kRootMovie = "skivorui\\skivor\\main";
/// The step of the UI each main-loop tick, in milliseconds.
inline constexpr uint32_t kUiFrameMilliseconds = 33;

/// The runtime's memory sizes of the game UI: the office's movies need more than the front end's or a match's.
[[nodiscard]] std::array<uint32_t, 4> MainUiMemorySizes();
/// Brings the game UI up with the group's memory sizes; false (with nothing left running) when the runtime or the root
/// movie fails.
[[nodiscard]] bool StartGameUi(const UiHostDelegate& delegate = {});
/// Why the last start failed, naming the data file that could not be read where one is to blame; empty after a
/// start that succeeded.
[[nodiscard]] std::string GameUiStartFailure();
void StopGameUi();
/// Starts the root movie again on the running host, with fresh screens; false when it did not finish loading or
/// no host runs.
[[nodiscard]] bool ReloadGameUi();
/// One main-loop tick of the menus: the movies' frame, then the screen manager's.
void GameUiFrame();
[[nodiscard]] bool GameUiLoadComplete();

/// The menus' sound as the running mode and office room choose it: the bank slot of its context and its patch there.
struct UiSoundChoice {
    int32_t context = 0;
    int32_t sound = 0;
};
[[nodiscard]] UiSoundChoice ChooseUiSound(int32_t sound);

/// Whether every quick-access fly-out of the HUDs is closed; a HUD sets it as its fly-out opens and closes.
void UiSetQaiClosed(bool closed);
[[nodiscard]] bool UiQaiClosed();

}  // namespace ui
