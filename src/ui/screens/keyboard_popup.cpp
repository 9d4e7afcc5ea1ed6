/*
 * Keeps one request in a file-wide slot until the keyboard screen enters and passes it on; a later
 * request overwrites an earlier one.
 */
#include "ui/screens/keyboard_popup.h"

#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"

namespace ui {

namespace {

KeyboardRequest keyboard;

}  // namespace

bool RequestKeyboard(KeyboardRequest request)
{
    keyboard = std::move(request);
    return ScreenRequestSubmit(kKeyboardScreen, kPopupLevel, RequestMode::Normal, kPopupRequest, nullptr);
}

void ShowKeyboardRequest()
{
    // These views point into the stored request's strings, so the request must not change during
    // the call.
    std::vector<std::string_view> choices(keyboard.choices.begin(), keyboard.choices.end());
    GenerateKBPopup(
        {keyboard.kind, keyboard.first, keyboard.second, keyboard.title, keyboard.text, choices, keyboard.typedText});
}

bool KeyboardPopupUp()
{
    const ScreenLevelManager* levels = GetScreenLevelManager();
    return levels != nullptr && levels->IsScreenOnLevel(kKeyboardScreen, kPopupLevel);
}

}  // namespace ui
