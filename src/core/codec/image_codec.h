// The intra-coded image format of codec IPU1: an 8-byte header, then 16 x 16 macroblocks coded column by column with
// the intra macroblock syntax of MPEG-2 video and MPEG-1's escapes, padding to 16 bytes, and an optional alpha plane.
//
//   0  "GM"
//   2  width and height in macroblocks, a byte each
//   4  little-endian word: bits 0-19 the total size in bytes, 20-21 the alpha format, 22-26 the quantiser scale code,
//      27-31 flags (27: an alpha plane follows)
//
// The codec compresses 32-bit 0xAARRGGBB pixels; its decompression side reports the image size only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace core {

inline constexpr uint32_t kIpuMacroblockSize = 16;
inline constexpr uint32_t kIpuHeaderSize = 8;
inline constexpr int32_t kIpuFinestQuantiser = 1;
inline constexpr int32_t kIpuCoarsestQuantiser = 31;

struct IpuHeader {
    uint32_t width = 0;  ///< pixels, whole macroblocks
    uint32_t height = 0;
    uint32_t totalSize = 0;
    uint32_t alphaFormat = 0;
    uint32_t quantiser = 0;
    bool hasAlpha = false;
};

/// The header at offset 8 (behind a prefix of 8 bytes) or else at offset 0; nothing when neither has the mark.
[[nodiscard]] std::optional<IpuHeader> IpuReadHeader(std::span<const uint8_t> data);

}  // namespace core
