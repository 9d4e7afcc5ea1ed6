// The UI's busy counter: a nesting count of long operations (writing the franchise reports, say) that the screens
// raise and lower around their work. While it is above zero the options that must not change under such work are
// refused. It keeps neither the text nor the two numbers that a raise hands over, so its busy text is always empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

/// A raise counts one more long operation (never past the counter's top), a lower one fewer (never below zero).
enum class BusyChange { Lower, Raise };
/// The text and the numbers are what the caller describes its work with; the counter does not keep them.
void SetBusy(BusyChange change, std::string_view text = {}, uint8_t a = 0, uint8_t b = 0);
[[nodiscard]] bool IsBusyActive();

/// What a busy text read gives: the text and its two numbers.
struct BusyText {
    std::string text;
    uint8_t a = 0;
    uint8_t b = 0;
};
/// Empty text and zeros: nothing keeps them.
[[nodiscard]] BusyText GetBusyText();

}  // namespace ui
