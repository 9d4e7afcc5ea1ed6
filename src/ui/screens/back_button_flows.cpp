/*
 * Splits UI input into back presses and the rest. Other events are forwarded to the UI as they
 * came, while a back press moves the screens and, in the preview path, is then handed to one
 * waiting receiver. Both setters write one shared record, and a registration serves a single
 * press.
 */
#include "ui/screens/screen_flows.h"

#include "ui/input/ui_input.h"
#include "ui/saves/save_load_state.h"
#include "ui/screens/screen_manager.h"
#include "ui/shell_hooks.h"

namespace ui {

namespace {

constexpr uint32_t kBackEvent = 6;
constexpr float kPressed = 1.0f;

struct BackState {
    BackReceiver receiver = nullptr;
    BackListener* listener = nullptr;
};
BackState back;

}  // namespace

void ScreenBackInput(int32_t port, uint32_t type, float value)
{
    if (type != kBackEvent) {
        ForwardInputToUi(port, static_cast<int32_t>(type), value);
        return;
    }
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (value == kPressed && manager && !GetSaveLoadState().Busy())
        (void)manager->PopScreens(RequestMode::CloseOthers);
}

void PreviewInput(int32_t port, uint32_t type, float value)
{
    if (!ScreenLevelsIdle())
        return;
    // A running match keeps its input even while a save or load is busy.
    if (GetSaveLoadState().Busy() && !Shell().IsInGameRunning())
        return;
    if (HasExclusiveUiController() && port != ExclusiveUiController())
        return;
    if (type != kBackEvent) {
        ForwardInputToUi(port, static_cast<int32_t>(type), value);
        return;
    }
    if (value != kPressed)
        return;
    (void)ScreenGoBack(RequestMode::CloseOthers);
    // The slot is emptied before the call, so a receiver can register again from inside it. When
    // both are set, the function goes first and the listener waits for the next press.
    if (BackReceiver receiver = back.receiver) {
        back.receiver = nullptr;
        receiver(port, type, value);
    } else if (BackListener* listener = back.listener) {
        back.listener = nullptr;
        listener->OnBack(port, type, value);
    }
}

void SetBackReceiver(BackReceiver receiver)
{
    back.receiver = receiver;
}

void SetBackListener(BackListener* listener)
{
    back.listener = listener;
}

}  // namespace ui
