// Block capitals drawn in code into pictures of 32-bit pixels: a 5 by 7 letter for each of A to Z, set in a line with
// a gap of one column between letters, each pixel of a letter a square of `scale` pixels. Pictures are 0xAARRGGBB
// words, row by row from the top; what falls outside a picture is left out, and a character without a letter (a
// blank, a digit, a point) leaves a gap as wide as a letter.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace core {

/// A picture to draw on: `pixels` holds width x height words.
struct PixelCanvas {
    std::span<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
};

/// The width in pixels of a line at a scale: each letter and the gap after it, the last gap left out.
[[nodiscard]] uint32_t BlockLettersWidth(std::string_view text, uint32_t scale);
/// The largest scale up to `most` at which the line fits the width, at least 1.
[[nodiscard]] uint32_t BlockLettersScaleToFit(std::string_view text, uint32_t width, uint32_t most);
/// The line centred on (cx, cy), in either case of the text.
void DrawBlockLetters(PixelCanvas canvas, std::string_view text, int64_t cx, int64_t cy, uint32_t scale,
                      uint32_t colour);

/// The colours of a name plate.
struct NamePlateColours {
    uint32_t ground = 0;
    uint32_t ink = 0;
    uint32_t shadow = 0;  ///< one pixel below and to the right of the ink
};
/// A name across the whole picture: the ground, then the name as large as fits with a margin, centred.
void DrawNamePlate(PixelCanvas canvas, std::string_view name, const NamePlateColours& colours);

}  // namespace core
