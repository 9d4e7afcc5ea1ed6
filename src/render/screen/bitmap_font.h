// Bitmap fonts: packed files of glyph metrics, an optional kerning table and one 4-bit glyph image. The library
// keeps the loaded fonts by id, looks glyphs and kerning pairs up, holds the text style (colours, style bits,
// shadow offset), lays text out into glyph quads (left, centred or right aligned, with kerning and a width limit),
// measures and word-wraps it, and draws it as textured quads through the batcher. The 4-bit pixels are coverage:
// three palettes turn them into alpha, one for plain fonts and an outline and an inline one for outline fonts, and
// each font instance gets one texture per palette.
//
// A font file is checked whole when it is loaded: every table, glyph and the image must lie inside it, and the
// glyphs must be sorted by code; a file that does not hold together is refused and nothing of it is used. Every
// operation sets the thread's last-error code.
#pragma once

#include "core/last_error.h"
#include "core/resource/resource_file.h"

#include "platform/graphics/device.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// The font file, as stored.
constexpr uint32_t kFontHeaderBytes = 32;
constexpr uint32_t kFontGlyphCountOffset = 10;
constexpr uint32_t kFontFlagsOffset = 12;
constexpr uint32_t kFontMetricBOffset = 18;
constexpr uint32_t kFontLineHeightOffset = 19;
constexpr uint32_t kFontGlyphTableOffset = 20;
constexpr uint32_t kFontKerningOffset = 24;
constexpr uint32_t kFontImageOffset = 28;
constexpr uint32_t kFontGlyphBytes = 12;
constexpr uint32_t kFontKerningPairBytes = 8;
constexpr uint32_t kFontImageHeaderBytes = 16;
constexpr uint32_t kFontImageWidthOffset = 4;
constexpr uint32_t kFontImageHeightOffset = 6;
constexpr uint32_t kFontImageDepthOffset = 13;
constexpr uint8_t kFontOutline = 0x4;

struct FontGlyph {
    uint16_t code = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    int16_t u = 0;
    int16_t v = 0;
    int8_t advance = 0;
    int8_t xOffset = 0;
    int8_t yOffset = 0;
};

struct KerningPair {
    uint16_t first = 0;
    uint16_t second = 0;
    int8_t adjustment = 0;
};

/// A loaded font's data, decoded from its checked file.
struct FontData {
    uint8_t flags = 0;
    uint8_t metricB = 0;
    uint8_t lineHeight = 0;
    std::vector<FontGlyph> glyphs;
    std::vector<KerningPair> kerning;
    bool hasKerning = false;
    bool kerningCompacted = false;
    uint16_t imageWidth = 0;
    uint16_t imageHeight = 0;
    uint8_t depthCode = 0;
    std::vector<uint8_t> pixels;  ///< one 4-bit index a byte, rows from the top
};

/// Decodes a font file; nothing when any part of it lies outside it or the glyphs are out of order.
[[nodiscard]] std::unique_ptr<FontData> DecodeFont(std::span<const std::byte> file);

// The text style.

enum FontStyleBit : uint32_t {
    kStyleDropShadow = 0x10,
    kStyleDepthTest = 0x20,
    kStyleOutlineDraw = 0x40,  ///< set while an outline font draws
};

struct Colour4 {
    float r = 1, g = 1, b = 1, a = 1;
};

struct TextStyle {
    uint32_t bits = 0;
    Colour4 main{1, 1, 1, 1};
    Colour4 second{0, 0, 0, 0.5f};
    float scaleX = 3.0f;
    float scaleY = 3.0f;
    float extra = 1.0f;
    float shadow[3] = {0, 0, 0};
};

// Layout flags.
enum FontLayoutFlag : uint32_t {
    kLayoutCentre = 0x1,
    kLayoutRight = 0x2,
    kLayoutNoKerning = 0x4,
};
constexpr size_t kFontTextLimit = 354;
constexpr uint16_t kFallbackGlyph = 181;
constexpr uint16_t kFontFirstCode = 32;

struct GlyphQuad {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int16_t u = 0;
    int16_t v = 0;
};

/// One of the three coverage palettes: 16 entries of red, green, blue, alpha.
struct FontPalette {
    std::string name;
    std::array<std::array<uint8_t, 4>, 16> entries{};
};
/// The palettes' alpha ramps, as a font's pixels are read: plain coverage, the outline ramp, the inline ramp.
[[nodiscard]] FontPalette MainClut();
[[nodiscard]] FontPalette OutlineClut();
[[nodiscard]] FontPalette InlineClut();

/// A texture of a font's image through one palette.
struct FontTexture {
    platform::gfx::Texture* texture = nullptr;
    const FontPalette* palette = nullptr;
};

/// What a caller draws with: the font's data and its textures, which it owns.
struct FontInstance {
    uint32_t id = 0;
    FontData* font = nullptr;  ///< the library's; its kerning table is compacted on first use
    FontTexture main, outline, inner;
    float inverseWidth = 0;  ///< of the texture width rounded up to a power of two
    float inverseHeight = 0;
    ~FontInstance();
};

struct FontConfig {
    uint32_t capacity = 16;
};

core::ErrorCode LLFontInit(const FontConfig& config);
core::ErrorCode FontShutdown();
[[nodiscard]] bool FontLibraryStarted();
/// Loads the item of the resource file as the font of that item number.
core::ErrorCode FontLoad(core::ResFileT* file, uint32_t item);
/// A font held by the caller, under the caller's id; the bytes are copied.
core::ErrorCode FontLoadMemory(uint32_t id, std::span<const std::byte> bytes);
core::ErrorCode LLFontUnload(uint32_t id);
[[nodiscard]] bool LLFontIsLoaded(uint32_t id);
/// Null with FontNotFound when the id is not loaded.
[[nodiscard]] std::unique_ptr<FontInstance> LLFontCreate(uint32_t id);
/// The instance's three textures, from its image through the three palettes; false when one cannot be made.
bool LLFontPrepareTextures(FontInstance& instance);
void LLFontReleaseTextures(FontInstance& instance);

/// The glyph, or none: the direct slot code - 32 first, then a binary search.
[[nodiscard]] const FontGlyph* FontFindGlyph(const FontData& font, uint16_t code);
/// 0 without a table or a pair; the first lookup drops the pairs of adjustment 0.
[[nodiscard]] int32_t FontKerning(FontData& font, uint16_t first, uint16_t second);

void FontResetStyle();
/// 0 sets the main colour, 1 the second; any other selector fails with FontBadColour and changes nothing.
core::ErrorCode FontSetColours(uint32_t selector, float r, float g, float b, float a);
void FontStyleSet(uint32_t bits);
void FontStyleClear(uint32_t bits);
void FontSetShadowOffset(float x, float y, float z);
[[nodiscard]] const TextStyle& FontStyle();

/// Quads for the text, lines split at line feeds and at the width when it is positive; the count.
uint32_t LLFontLayout(FontInstance& instance, std::string_view text, uint32_t flags, int32_t maxWidth,
                      std::vector<GlyphQuad>& quads);
[[nodiscard]] int32_t LLFontMeasure(FontInstance& instance, std::string_view text, uint32_t flags);
[[nodiscard]] int32_t LLFontAdvance(FontInstance& instance, uint16_t character);
[[nodiscard]] int32_t LLFontLineHeight(const FontInstance& instance);
[[nodiscard]] int32_t LLFontMetricB(const FontInstance& instance);

struct WrapResult {
    uint32_t lines = 0;
    int32_t widest = 0;
    int32_t height = 0;
};
/// Turns the last space before each crossing of the width into a line feed, in place.
WrapResult LLFontWrap(FontInstance& instance, std::string& text, uint32_t flags, int32_t maxWidth);

/// Draws at the position, in the world units of the current transforms (pixels under a screen projection).
core::ErrorCode LLFontDraw(FontInstance& instance, std::string_view text, uint32_t flags, int32_t maxWidth, float x,
                           float y, float z);

}  // namespace render
