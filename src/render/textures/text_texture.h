// Names on jerseys and similar labels on models are drawn at run time into small indexed-colour textures. Their
// fonts are indexed images in which the glyphs sit side by side in bands of one row height; a glyph's columns are
// found by transparency. A text is measured, drawn centred (at half width when it would not fit) and given its
// smaller levels, each with a border of the font's border colour so that neighbours never bleed in.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class MemoryImage;
}

namespace render {

struct TextFontDescription {
    std::string characters;  ///< the font's characters in atlas order
    uint32_t rowHeight = 0;
    uint32_t spaceWidth = 0;
    uint32_t spacing = 0;
    uint8_t borderIndex = 0;
    int32_t alignment = 0;  ///< 1 starts at the left edge; anything else centres
};
constexpr int32_t kTextAlignLeft = 1;

/// An 8-bit indexed image, rows from the top.
struct IndexedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

struct TextGlyph {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t column = 0;  ///< of its first pixel in the atlas
    uint32_t row = 0;
};

struct TextFont {
    std::vector<TextGlyph> glyphs;
    uint32_t spaceWidth = 0;
    uint32_t spacing = 0;
    uint8_t borderIndex = 0;
    int32_t alignment = 0;
    std::array<uint8_t, 256> characterMap{};      ///< kNoTextGlyph for characters without a glyph
    std::vector<std::array<uint8_t, 4>> palette;  ///< 16 or 256 entries of red, green, blue, alpha
    const IndexedImage* atlas = nullptr;
};
constexpr uint8_t kNoTextGlyph = 255;
/// An index is opaque when its palette entry's alpha is above this.
constexpr uint8_t kOpaqueAlpha = 31;

struct TextTexture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 1;
    std::vector<uint8_t> image;  ///< every level after the one before
    bool rebuilt = false;        ///< the texture's record must be made again over the image
};

/// Scans the atlas for the description's glyphs (their top and bottom rows are set to the border index); the
/// palette gives 16 colours when it has fewer than 128 bytes of entries, else 256. The atlas must outlive the font.
void FontInit(TextFont& font, const TextFontDescription& description, std::span<const std::array<uint8_t, 4>> palette,
              IndexedImage& atlas);
/// Finds the texture of that name in a memory image (names compared ignoring case) and builds the font from its
/// 8-bit indexed picture, copied into the atlas, and its palette of 0xAARRGGBB words. False, with font and atlas
/// untouched, when no texture has the name or it is not an indexed picture with a whole palette.
[[nodiscard]] bool FontByName(TextFont& font, const TextFontDescription& description, const core::MemoryImage& image,
                              std::string_view name, IndexedImage& atlas);
/// The sum of max(glyph width, space width) + spacing; a character without a glyph adds the space width only.
[[nodiscard]] uint32_t TextWidth(std::string_view text, const TextFont& font);
/// Draws the text into level 0 and builds the smaller levels; gives the text's width.
uint32_t TextRender(const TextFont& font, TextTexture& texture, std::string_view text);
void TextTextureRelease(TextTexture& texture);

}  // namespace render
