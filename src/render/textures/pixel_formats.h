// Pixel formats and image conversion without the graphics device: a format is a bit depth with four channel masks
// or a palette of the palette table. One routine copies a rectangle from one image to another converting each
// pixel; two wrappers resize while converting, by area or by point; a few operations flip, composite and tint.
// A conversion keeps its state in one place, so conversions run one at a time, on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace render {

enum PixelFormatFlag : int32_t {
    kFormatMasks = 0x1,
    kFormatPalettized = 0x2,
    kFormatColourKey = 0x4,
    kFormatPaletteRange = 0x8,
    kFormatPaletteAlpha = 0x10,
    kFormatIndicesAsIs = 0x20,  ///< palette indices are copied, not matched by colour
    kFormatLowNibbleFirst = 0x80,
};

struct PixelFormat {
    int32_t bits = 0;  ///< 4, 8, 16, 24 or 32
    int32_t flags = 0;
    int32_t colourKey = 0;  ///< a pixel value, or a palette index
    int32_t paletteFirst = 0;
    int32_t paletteCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    int32_t paletteId = -1;
};

/// The built-in formats: 32-bit RGBA with red in the lowest byte, 24-bit, and three 16-bit layouts.
extern const PixelFormat kFormatRgba32;
extern const PixelFormat kFormatRgb24;
extern const PixelFormat kFormatArgb1555;
extern const PixelFormat kFormatRgb565;
extern const PixelFormat kFormatArgb4444;
/// The device's 32-bit ARGB word (blue in the lowest byte), for images read from and written to the device.
extern const PixelFormat kFormatArgb32;
/// The device's 24-bit pixel: blue, green, red in memory.
extern const PixelFormat kFormatRgb24Device;

/// An image of the caller's.
struct ImageDesc {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    const PixelFormat* format = nullptr;
    void* pixels = nullptr;
};

/// Converts the top-left rectangle the two images share. False when an image lacks data or format, a palette is
/// missing, or the pair of depths has no conversion.
bool ConvertImage(const ImageDesc& source, const ImageDesc& dest);
/// Resized to the destination by area-weighted averaging.
bool ConvertImageBox(const ImageDesc& source, const ImageDesc& dest);
/// Resized to the destination by point sampling; 24-bit images are converted but not resized.
bool ConvertImagePoint(const ImageDesc& source, const ImageDesc& dest);
bool ConvertPaletteEntries(const uint8_t* indices, const PixelFormat& source, void* dest, const PixelFormat& destFormat,
                           int32_t count);
void FlipImageVertical(const ImageDesc& image);
/// Each channel of a 32-bit RGBA image over the background by its alpha; the alpha becomes 255.
void FlattenOverBackground(const ImageDesc& background, const ImageDesc& image);
/// The heap the library's temporary buffers come from; gives the one before.
int32_t SetImageHeap(int32_t heap);
/// Channel letters R, G, B, A each with a bit count, the first named highest; false for anything else.
bool ParsePixelFormat(PixelFormat& format, std::string_view text);
bool ConvertImageByFormatText(void* dest, const void* source, std::string_view sourceText, std::string_view destText,
                              int32_t width);
/// 0 for equal formats, kConversionRefused when a conversion would lose too much, else a relative cost.
uint32_t PixelFormatCost(const PixelFormat& source, const PixelFormat& dest);
constexpr uint32_t kConversionRefused = 0xFFFFFFFF;
/// Each RGBA channel times the colour's, over 255.
void TintImage(const ImageDesc& image, uint32_t argb);
void FlipImageRows(const ImageDesc& image);
void FlipImageColumns(const ImageDesc& image);
/// Every second pixel of every second row, for 8-, 16- and 32-bit images.
bool HalveImage(const ImageDesc& source, const ImageDesc& dest);
/// When set, palettized destinations are never taken as equal to their source.
void SetPalettizedDestinationsDiffer(bool on);

/// The conversion tables the renderer holds while it runs: a lookup table whose bytes all start as 0xFF, and a cache
/// of conversions. A second start keeps the tables it finds; a stop gives them back.
constexpr size_t kPixelConversionTableBytes = 4096;
constexpr size_t kPixelConversionCacheEntries = 1024;
void PixelConversionStart();
void PixelConversionStop();
/// Empty while the tables are not held.
[[nodiscard]] std::span<const uint8_t> PixelConversionTable();
[[nodiscard]] size_t PixelConversionCacheSize();

}  // namespace render
