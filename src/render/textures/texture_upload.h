// Texture upload: turns a texture record (with its palette record, when palettized) into the pixels of a device
// texture. It undoes the console texel layout, pads sides that are not powers of two, picks the upload format from
// the device and the graphics settings (palettized, 16-bit, 32-bit or block-compressed), shrinks what the device
// cannot hold by dropping top levels or resampling, converts every level and builds missing ones when asked.
// Conversion and resampling are the image converter's; this decides which happen, and in which order.
#pragma once

#include "platform/graphics/device.h"
#include "render/textures/textures.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace render {

/// Upload format codes, as the device layer takes them.
enum UploadCode : uint16_t {
    kUploadPalette8 = 9,
    kUploadRgb565 = 16,
    kUploadArgb8888 = 32,
    kUploadArgb1555 = 144,
    kUploadArgb4444 = 272,
};

/// How much alpha a source carries.
enum class AlphaKind : uint8_t { Opaque = 0, OneBit = 1, Full = 2 };

/// Every level of a texture in its upload format, largest first.
struct UploadPixels {
    std::vector<uint8_t> bytes;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 0;
    uint16_t code = 0;
};

/// Fitting to the device's limits may be skipped (for compositing).
enum class UploadFit : uint8_t { Off, On };

/// The device texture (one reference the caller's) with its upload code; null when the record cannot be converted
/// or the device texture not made. Sets the record's conversion code.
[[nodiscard]] platform::gfx::Texture* TextureCreateDevice(TextureRecord& record, uint16_t& format,
                                                          const ClutRecord* clut);
/// Nothing for an unknown type, a palettized type without its palette, or a conversion that fails. A requested
/// code of 0 lets the device and the settings choose.
[[nodiscard]] std::optional<UploadPixels> TextureConvertForUpload(TextureRecord& record, const ClutRecord* clut,
                                                                  uint16_t requested, UploadFit fit);
/// The clut's device palette: only 32-bit palette formats and the console format get one; the slot stays unset
/// when it cannot be made.
void ClutCreate(ClutRecord& clut);
/// B over A by B's alpha, every level, in 32 bits; nothing when either cannot be converted or their sizes differ.
[[nodiscard]] std::optional<UploadPixels> TextureCompose(TextureRecord& a, ClutRecord* clutA, TextureRecord& b,
                                                         ClutRecord* clutB);
/// Holds every texture to 256 x 256 with an aspect of at most 8.
void TextureSetReducedMode(bool on);

/// Texels of a chain of that many levels (0: down to 1 x 1).
[[nodiscard]] size_t ChainPixelCount(uint32_t width, uint32_t height, uint32_t levels);
[[nodiscard]] uint32_t FullChainLevels(uint32_t width, uint32_t height);
[[nodiscard]] uint32_t NextPowerOfTwo(uint32_t n);
[[nodiscard]] bool IsPowerOfTwoSize(const TextureRecord& record);
[[nodiscard]] bool IsPalettizedType(uint32_t type);
[[nodiscard]] AlphaKind SourceAlphaKind(const TextureRecord& record, const ClutRecord* clut);

}  // namespace render
