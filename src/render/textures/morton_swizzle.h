// The Morton (Z-order) texel layout of console textures, and its undoing: texels of power-of-two textures stored
// with the bits of x, y (and z) interleaved from the lowest up, the larger dimension taking the high bits once the
// smaller ones are used up.
#pragma once

#include <cstdint>
#include <span>

namespace render {

struct SwizzleMasks2 {
    uint32_t x = 0;
    uint32_t y = 0;
};
struct SwizzleMasksBox {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
};

/// For power-of-two sizes; 0 or 1 for a dimension that is absent.
[[nodiscard]] SwizzleMasks2 SwizzleMasks(uint32_t width, uint32_t height);
[[nodiscard]] SwizzleMasksBox SwizzleMasks3(uint32_t width, uint32_t height, uint32_t depth);
/// The bits of value, lowest first, placed into the set bits of mask.
[[nodiscard]] uint32_t SwizzleDeposit(uint32_t value, uint32_t mask);
/// Writes the whole texture in row order, slice after slice. False for a size that is not a power of two, a pixel
/// of other than 1, 2 or 4 bytes, or spans too short for the texture.
bool UnswizzleBox(std::span<const uint8_t> source, uint32_t width, uint32_t height, uint32_t depth,
                  std::span<uint8_t> dest, uint32_t bytesPerPixel);

}  // namespace render
