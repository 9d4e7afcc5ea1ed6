// Text fields of the movies, laid out and drawn by the host. The runtime hands over a field's description; the
// layout breaks the text into at most 32 stored lines (at spaces, after hyphens that do not join two digits, at line
// ends), reports the measured size back, and keeps the lines until the runtime drops the layout. Movie text is
// UTF-8 of at most two-byte sequences; the game's own texts are Latin-1, and the conversions between them live here.
// Every loop of the breaker advances through the text, whatever the font's widths or the box's size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kiv/runtime/host_functions.h"

namespace ui {

/// The widths a layout measures with.
class UiFontMetrics {
public:
    virtual ~UiFontMetrics() = default;
    [[nodiscard]] virtual float Advance(uint8_t character) const = 0;
    [[nodiscard]] virtual float LineHeight() const = 0;
    [[nodiscard]] virtual float TextWidth(std::string_view text) const = 0;
};

/// How a field's box behaves: a fixed box, or one that grows to its text.
inline constexpr uint32_t kFixedBox = 3;
inline constexpr size_t kMaxLayoutLines = 32;
/// The width given to fields that never wrap.
inline constexpr float kNoWrapWidth = 100000.0f;

struct UiTextLayout {
    uint16_t font = 0;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    uint32_t align = 0;
    uint32_t sizing = 0;
    bool multiline = false;
    std::array<float, 4> colour{};  ///< red, green, blue, alpha in 0..1
    std::array<std::string, kMaxLayoutLines> lines;
    size_t lineCount = 0;
};

/// One line broken off the text at `cursor`, which moves past it; its width and its text (Latin-1).
struct BrokenLine {
    std::string text;
    float width = 0;
};
[[nodiscard]] BrokenLine BreakLine(std::string_view text, size_t& cursor, float availableWidth,
                                   const UiFontMetrics& font);

/// Lays the field out and writes the measured size back into the request.
void LayOutText(kiv::KivTextLayoutRequest& request, const UiFontMetrics& font, uint16_t fontIndex,
                UiTextLayout& layout);

/// Latin-1 to UTF-8; empty when no byte needs converting (the text may be used as it stands).
[[nodiscard]] std::string Latin1ToUtf8(std::string_view text);
[[nodiscard]] std::string Latin1ToUtf8Copy(std::string_view text);
/// Each two-byte sequence becomes one byte; a lead byte cut off at the end is dropped.
[[nodiscard]] std::string Utf8ToLatin1(std::string_view text);
/// The next character of UTF-8 text as one byte, moving the cursor past it.
[[nodiscard]] uint8_t Utf8NextChar(std::string_view text, size_t& cursor);

}  // namespace ui
