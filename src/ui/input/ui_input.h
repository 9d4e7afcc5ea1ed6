// The pads' actions on their way to the menu movies. An input context that lets the menus have the input passes
// each controller action here; this decides whether it reaches the movie at all (auto-repeat, one key a controller a
// tick, one exclusive controller, the input gate, levels busy loading) and turns it into the runtime's key codes,
// stick reports, pointer buttons and wheel steps. The gate closes while a popup is on its way and opens when a
// screen reports ready, so that no input lands on a screen that is half there. A key that finds its controller's
// key of the tick already given waits for the next tick rather than being lost: an arrow's release and the Return
// that follows it often come in one tick, and the Return must still act, after the arrow.
#pragma once

#include <cstdint>

namespace ui {

inline constexpr int32_t kUiControllerCount = 19;
inline constexpr int32_t kRepeatSlotCount = 145;

/// The runtime key code of a game-UI action, or `kNoUiKey`.
inline constexpr int32_t kNoUiKey = 503;
[[nodiscard]] int32_t TranslateUiAction(int32_t action, float value);

/// The pad handler of the menus' input contexts.
void ForwardInputToUi(int32_t controller, int32_t action, float value);
/// The same, after telling the runtime where the pointer is.
void ForwardPointerAndInputToUi(int32_t controller, int32_t action, float value, int32_t x, int32_t y);
/// Whether the action passes the repeat filter now (and moves its held time on).
[[nodiscard]] bool RepeatAllows(int32_t action, int32_t controller, float value);

/// Run once a tick before the screen manager's tick.
void ClearUiInputBusy();
/// Gives each controller's oldest waiting key to the movie, once the busy marks are cleared; a key that the gate,
/// the exclusive controller or busy levels would refuse now is dropped, as it would be if it came now.
void ForwardWaitingUiInput();
/// Whether keys wait for a later tick.
[[nodiscard]] bool UiInputWaiting();
/// Opening also resets the repeat table, so a key held through a screen change does not repeat on the new one.
void SetUiInputGate(bool open);
[[nodiscard]] bool IsUiInputGateOpen();
void SetUiKeyRepeat(bool on);
void ResetUiKeyRepeat();
void SetExclusiveUiController(int32_t controller);
/// Lifts the restriction; the controller it held.
int32_t ClearExclusiveUiController();
[[nodiscard]] bool HasExclusiveUiController();
[[nodiscard]] int32_t ExclusiveUiController();
/// The controller whose action last reached the movie.
[[nodiscard]] int32_t UiControllerId();
/// Locks or frees the root movie's own input locker.
void SetUiInputLock(bool lock);

}  // namespace ui
