// What the game flow asks of the menus: bring the interface up and down with the module that owns it, step it once
// an interface step, put screens on levels, close them, and hand it the input that the contexts give it. Each call
// does nothing while the menus are down, so the flow runs the same with no interface (a run that failed to load its
// root movie, or a test).
#pragma once

#include <cstdint>

namespace shell {

void MenusStart();
void MenusStop();
[[nodiscard]] bool MenusUp();
void MenusFrame();
/// Draws the screens into the frame that is open on the device.
void MenusDraw();
void MenusRequestScreen(int32_t level, int32_t screen);
/// Closes every level, letting go of the levels that were kept.
void MenusCloseAll();
void MenusKeepLevel(int32_t level);
/// True while a level is loading or unloading.
[[nodiscard]] bool MenusBusy();
/// Whether a panel or a widget of the menus lies under the pointer, so that a click there is theirs alone.
[[nodiscard]] bool MenusCoverPointer();
/// A number that changes whenever a level changes what it shows.
[[nodiscard]] uint32_t MenusLayoutStamp();
void MenusForwardInput(int32_t controller, uint32_t type, float value);
void MenusForwardPointer(int32_t controller, uint32_t type, float value, int32_t x, int32_t y);

}  // namespace shell
