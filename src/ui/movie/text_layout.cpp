/*
 * Turns text into stored lines for a text field and converts between Latin-1 and two-byte UTF-8.
 * LayOutText shrinks the request's box by an inset, then calls BreakLine until the text is used
 * up, sharing one cursor that moves forward through it. BreakLine decodes with Utf8NextChar, so
 * stored lines hold one byte per character, the form in which the font measures them. The measured
 * size and the adjusted box go back into the same request. Nothing is kept between calls.
 */
#include "ui/movie/text_layout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr uint8_t kTopBit = 0x80;
constexpr uint8_t kLeadMark = 0xC0;
constexpr uint8_t kContinuationBits = 0x3F;
/// Drawn as a space, but never a break point.
constexpr uint8_t kHardSpace = 0xB3;
constexpr float kBoxInset = 4.0f;
constexpr float kColourScale = 255.0f;

bool LineEnd(char c)
{
    return c == '\n' || c == '\r';
}

/// Whether a hyphen after this character joins it to what follows (so "3-4" stays together).
bool JoinsDigits(uint8_t before)
{
    return before >= '1' && before <= '8';
}

}  // namespace

// The cursor must be inside the text, since the first byte is read unchecked. The shift drops the
// lead's marker bits when cut to a byte: C3 A9 gives C0 | 29 = E9.
uint8_t Utf8NextChar(std::string_view text, size_t& cursor)
{
    const uint8_t lead = static_cast<uint8_t>(text[cursor++]);
    if (!(lead & kTopBit))
        return lead;
    if (cursor >= text.size())
        return 0;  // a sequence cut off at the end of the text
    const uint8_t second = static_cast<uint8_t>(text[cursor++]);
    return static_cast<uint8_t>((lead << 6) | (second & kContinuationBits));
}

// Adds characters until their advances reach the width, then goes back to the last break point if
// there is one. With advances of 10 and a width of 50, "abc def" reaches 50 at "d", is cut to
// "abc", and the cursor ends on "d". A width of zero or less takes no characters, so the caller
// must watch for a cursor that stands still.
BrokenLine BreakLine(std::string_view text, size_t& cursor, float availableWidth, const UiFontMetrics& font)
{
    BrokenLine line;
    const size_t start = cursor;
    if (availableWidth > 0) {
        std::string decoded;
        size_t breakAt = std::string::npos;  ///< characters of `decoded` kept when cutting at the break point
        size_t breakCursor = 0;
        float width = 0;
        uint8_t previous = 0;
        while (cursor < text.size() && !LineEnd(text[cursor])) {
            const size_t before = cursor;
            const uint8_t c = Utf8NextChar(text, cursor);
            if (c == ' ') {
                breakAt = decoded.size();
                // The cursor goes back to the space itself; the loop at the end then skips it, so
                // the next line does not start with it.
                breakCursor = before;
            }
            decoded.push_back(static_cast<char>(c));
            if (c == '-' && !JoinsDigits(previous)) {
                breakAt = decoded.size();
                breakCursor = cursor;
            }
            previous = c;
            width += font.Advance(c == kHardSpace ? ' ' : c);
            if (width >= availableWidth) {
                // A break at 0 comes from a leading space; going back to it would keep nothing and
                // leave no text on the line, so the line is cut after the current character
                // instead.
                if (breakAt != std::string::npos && breakAt > 0) {
                    decoded.resize(breakAt);
                    cursor = breakCursor;
                }
                break;
            }
        }
        line.text = std::move(decoded);
    }
    if (!line.text.empty()) {
        // The hard space stays in the returned text; a copy with plain spaces is measured.
        std::string shown = line.text;
        std::replace(shown.begin(), shown.end(), static_cast<char>(kHardSpace), ' ');
        line.width = font.TextWidth(shown);
    } else if (cursor < text.size() && LineEnd(text[cursor]) && cursor == start) {
        ++cursor;  // an empty line passes its own terminator
    }
    if (cursor < text.size() && LineEnd(text[cursor]))
        ++cursor;
    while (cursor < text.size() && text[cursor] == ' ')
        ++cursor;
    return line;
}

void LayOutText(kiv::KivTextLayoutRequest& request, const UiFontMetrics& font, uint16_t fontIndex, UiTextLayout& layout)
{
    layout = UiTextLayout{};
    layout.font = fontIndex;
    layout.left = request.xmin;
    layout.top = request.ymin;
    layout.right = request.xmax - kBoxInset;
    layout.bottom = request.ymax - kBoxInset;
    layout.align = request.align;
    layout.sizing = request.autoSize;
    layout.multiline = request.multiline;
    const uint32_t argb = request.textColour;
    layout.colour = {
        static_cast<float>((argb >> 16) & 0xFF) / kColourScale, static_cast<float>((argb >> 8) & 0xFF) / kColourScale,
        static_cast<float>(argb & 0xFF) / kColourScale, static_cast<float>((argb >> 24) & 0xFF) / kColourScale};

    const bool fixed = layout.sizing == kFixedBox;
    // A single-line field that grows is measured unwrapped; a fixed one breaks at its own width.
    const float available = !layout.multiline && !fixed ? kNoWrapWidth : layout.right - layout.left;
    const float lineHeight = font.LineHeight();
    size_t slots = kMaxLayoutLines;
    if (!layout.multiline) {
        slots = 1;
    } else if (fixed && lineHeight > 0) {
        const auto boxHeight = static_cast<uint16_t>(std::max(0.0f, request.ymax - request.ymin));
        // A box 50 high with lines of 12 gets 4 slots; even a very low box gets one.
        slots = std::clamp<size_t>(static_cast<size_t>(boxHeight / lineHeight), 1, kMaxLayoutLines);
    }
    const std::string_view text = request.text ? request.text : "";
    // Scroll counts from 1: with 3 the counter starts at -2, so two lines are broken and measured
    // but not stored, and the third lands in slot 0.
    int32_t counter = 1 - request.scroll;
    int32_t broken = 0;
    float widest = 0;
    size_t cursor = 0;
    while (cursor < text.size()) {
        const size_t before = cursor;
        BrokenLine line = BreakLine(text, cursor, available, font);
        if (counter >= 0 && static_cast<size_t>(counter) < slots)
            layout.lines[counter] = std::move(line.text);
        widest = std::max(widest, line.width);
        ++broken;
        ++counter;
        // A box too narrow for any character takes none: the rest of the text cannot be laid out.
        if (cursor == before)
            break;
    }
    // Lines beyond the last slot still raise the counter, hence the clamp: ten lines at scroll 3
    // end at 8, and four slots give 4.
    layout.lineCount = static_cast<size_t>(std::clamp<int32_t>(counter, 0, static_cast<int32_t>(slots)));
    if (!fixed) {
        if (layout.multiline)
            layout.bottom = layout.top + lineHeight * static_cast<float>(layout.lineCount);
        else
            layout.right = layout.left + widest;
    }
    // Counts the whole text, including lines scrolled away or past the last slot.
    request.lineCount = broken;
    request.measuredWidth = widest;
    request.textWidth = widest;
    request.textHeight = lineHeight * static_cast<float>(counter);
    request.xmax = layout.right + kBoxInset;
    request.ymax = layout.bottom + kBoxInset;
}

std::string Latin1ToUtf8(std::string_view text)
{
    if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) & kTopBit; }))
        return {};
    std::string out;
    for (char c : text) {
        const auto b = static_cast<uint8_t>(c);
        if (b & kTopBit) {
            // The top two bits go into the lead byte and the low six into the second: E9 becomes
            // C3 A9.
            out.push_back(static_cast<char>(kLeadMark | (b >> 6)));
            out.push_back(static_cast<char>(kTopBit | (b & kContinuationBits)));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string Latin1ToUtf8Copy(std::string_view text)
{
    std::string converted = Latin1ToUtf8(text);
    return converted.empty() ? std::string(text) : converted;
}

std::string Utf8ToLatin1(std::string_view text)
{
    std::string out;
    size_t cursor = 0;
    while (cursor < text.size()) {
        const bool sequence = static_cast<uint8_t>(text[cursor]) & kTopBit;
        // Tested before decoding, because Utf8NextChar returns 0 for a cut sequence and a real
        // zero byte must be kept.
        const bool cut = sequence && cursor + 1 >= text.size();
        const uint8_t c = Utf8NextChar(text, cursor);
        if (!cut)
            out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace ui
