// The on-screen keyboard: one request, filled by whoever wants a text typed, shown as screen 68 on level 4. The
// movie sends the typed text back through GameGlobal, which hands it to the request's callback.
#pragma once

#include <string>
#include <vector>

#include "ui/screens/overlay_bridge.h"

namespace ui {

inline constexpr int32_t kKeyboardScreen = 68;

struct KeyboardRequest {
    uint8_t kind = 0;
    uint8_t first = 0;
    uint8_t second = 0;
    std::string title;
    std::string text;
    std::vector<std::string> choices;
    TypedTextCallback typedText = nullptr;
};

/// Fills the request and asks for the keyboard screen on level 4; false without a screen manager.
bool RequestKeyboard(KeyboardRequest request);
/// The keyboard screen's Enter: hands the request to the popup manager.
void ShowKeyboardRequest();
/// Whether the keyboard screen is up on its level, and so takes the characters that the user types.
[[nodiscard]] bool KeyboardPopupUp();

}  // namespace ui
