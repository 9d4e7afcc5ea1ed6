/*
 * Draws capitals into a span of 32-bit pixels by turning each set bit of a small bitmap letter
 * into a filled square. DrawNamePlate paints the ground, picks a scale with BlockLettersScaleToFit
 * and calls DrawBlockLetters twice. That looks up each character and hands its set bits to Fill,
 * which does the clipping. Both drawing calls check the pixel count first, and Fill relies on that
 * check.
 */
#include "core/image/block_letters.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace core {
namespace {

// A 5 by 7 capital letter, one row of five bits a line, the leftmost bit highest.
struct Glyph {
    char letter;
    std::array<uint8_t, 7> rows;
};
constexpr uint32_t kGlyphWidth = 5;
constexpr uint32_t kGlyphHeight = 7;
// clang-format off
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
};
// clang-format on

/// A plate's name keeps this much of the picture's width free on each side.
constexpr uint32_t kPlateMargin = 4;
constexpr uint32_t kPlateLargestScale = 3;

const Glyph* GlyphOf(char letter)
{
    // toupper is undefined for most negative values, which a plain char above 0x7F can be, hence
    // the cast to unsigned char first.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const auto* found = std::ranges::find(kGlyphs, upper, &Glyph::letter);
    return found == std::end(kGlyphs) ? nullptr : found;
}

// The right and bottom edges are left out, so neighbouring squares meet without overlapping.
// Coordinates are signed because a square may start left of or above the picture: from x = -2 to
// 1, only column 0 is filled.
void Fill(PixelCanvas canvas, int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t colour)
{
    const int64_t width = canvas.width;
    const int64_t height = canvas.height;
    for (int64_t y = std::max<int64_t>(top, 0); y < std::min(bottom, height); ++y)
        for (int64_t x = std::max<int64_t>(left, 0); x < std::min(right, width); ++x)
            canvas.pixels[static_cast<size_t>(y * width + x)] = colour;
}

}  // namespace

uint32_t BlockLettersWidth(std::string_view text, uint32_t scale)
{
    // Two letters at scale 3 take 2 * 6 * 3 - 3 = 33 pixels. Empty text is handled apart, as 0 -
    // scale would wrap round.
    return text.empty() ? 0 : static_cast<uint32_t>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

uint32_t BlockLettersScaleToFit(std::string_view text, uint32_t width, uint32_t most)
{
    uint32_t scale = most;
    // Stops at 1 even if the line is still too wide; Fill then cuts off the ends.
    while (scale > 1 && BlockLettersWidth(text, scale) > width)
        --scale;
    return scale;
}

void DrawBlockLetters(PixelCanvas canvas, std::string_view text, int64_t cx, int64_t cy, uint32_t scale,
                      uint32_t colour)
{
    // The product is taken in size_t, so that large sides do not wrap in 32 bits and pass the
    // check.
    if (canvas.pixels.size() < size_t{canvas.width} * canvas.height)
        return;
    const int64_t left = cx - static_cast<int64_t>(BlockLettersWidth(text, scale)) / 2;
    const int64_t top = cy - static_cast<int64_t>(kGlyphHeight * scale) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = GlyphOf(text[i]);
        if (glyph == nullptr)
            continue;
        const int64_t x0 = left + static_cast<int64_t>(i * (kGlyphWidth + 1) * scale);
        // Column 0 is bit 4 and column 4 is bit 0, so a row of 0x11 sets the two outer squares.
        for (uint32_t row = 0; row < kGlyphHeight; ++row)
            for (uint32_t column = 0; column < kGlyphWidth; ++column)
                if ((glyph->rows[row] >> (kGlyphWidth - 1 - column)) & 1)
                    Fill(canvas, x0 + column * scale, top + row * scale, x0 + (column + 1) * scale,
                         top + (row + 1) * scale, colour);
    }
}

void DrawNamePlate(PixelCanvas canvas, std::string_view name, const NamePlateColours& colours)
{
    if (canvas.pixels.size() < size_t{canvas.width} * canvas.height)
        return;
    std::fill_n(canvas.pixels.begin(), size_t{canvas.width} * canvas.height, colours.ground);
    // At a width of 8 or less the subtraction would wrap or leave nothing, so the room becomes 1.
    // A picture 64 wide has room for 56: ABC takes 51 at scale 3, while ABCD would take 69 and
    // drops to scale 2.
    const uint32_t room = canvas.width > 2 * kPlateMargin ? canvas.width - 2 * kPlateMargin : 1;
    const uint32_t scale = BlockLettersScaleToFit(name, room, kPlateLargestScale);
    const int64_t cx = canvas.width / 2;
    const int64_t cy = canvas.height / 2;
    // The shadow goes first, so that the ink covers it where they overlap.
    DrawBlockLetters(canvas, name, cx + 1, cy + 1, scale, colours.shadow);
    DrawBlockLetters(canvas, name, cx, cy, scale, colours.ink);
}

}  // namespace core
