/*
 * Turns textures stored in interleaved-bit order into plain row order. SwizzleMasks3 deals the
 * bits of a texel index out to x, y and z, and UnswizzleBox uses those masks to step through the
 * source while it writes the destination front to back. The masks of one texture share no bit, so
 * the three partial offsets can simply be ORed into one index.
 */
#include "render/textures/morton_swizzle.h"

#include <bit>
#include <cstring>

namespace render {
namespace {

template <class Texel>
void Copy(const uint8_t* source, uint8_t* dest, size_t from, size_t to)
{
    std::memcpy(dest + to * sizeof(Texel), source + from * sizeof(Texel), sizeof(Texel));
}

}  // namespace

SwizzleMasksBox SwizzleMasks3(uint32_t width, uint32_t height, uint32_t depth)
{
    SwizzleMasksBox m{width, height, depth, 0, 0, 0};
    uint32_t bit = 1;
    for (uint32_t e = 1; bit != 0; e <<= 1) {
        bool took = false;
        // Each round offers one bit to x, then y, then z, as long as that size still needs it. For
        // 8 by 2 the bits go x, y, x, x, giving masks 0b1101 and 0b0010; a size of 0 or 1 gets
        // none.
        for (auto [size, mask] : {std::pair{width, &m.x}, {height, &m.y}, {depth, &m.z}}) {
            if (e < size) {
                *mask |= bit;
                bit <<= 1;
                took = true;
            }
        }
        if (!took)
            break;
    }
    return m;
}

SwizzleMasks2 SwizzleMasks(uint32_t width, uint32_t height)
{
    SwizzleMasksBox m = SwizzleMasks3(width, height, 0);
    return {m.x, m.y};
}

uint32_t SwizzleDeposit(uint32_t value, uint32_t mask)
{
    uint32_t result = 0;
    // Value 5 with mask 0b1101 gives 0b1001: its bits 1, 0, 1 land on mask bits 0, 2 and 3. Value
    // bits beyond those of the mask are dropped.
    for (uint32_t bit = 1; bit != 0 && value != 0; bit <<= 1) {
        if (mask & bit) {
            if (value & 1)
                result |= bit;
            value >>= 1;
        }
    }
    return result;
}

bool UnswizzleBox(std::span<const uint8_t> source, uint32_t width, uint32_t height, uint32_t depth,
                  std::span<uint8_t> dest, uint32_t bytesPerPixel)
{
    depth = depth == 0 ? 1 : depth;
    bool powers = std::has_single_bit(width) && std::has_single_bit(height) && std::has_single_bit(depth);
    bool pixel = bytesPerPixel == 1 || bytesPerPixel == 2 || bytesPerPixel == 4;
    size_t bytes = size_t{width} * height * depth * bytesPerPixel;
    if (!powers || !pixel || source.size() < bytes || dest.size() < bytes)
        return false;
    SwizzleMasksBox m = SwizzleMasks3(width, height, depth);
    size_t out = 0;
    uint32_t z = 0;
    for (uint32_t slice = 0; slice < depth; ++slice) {
        uint32_t y = 0;
        for (uint32_t row = 0; row < height; ++row) {
            uint32_t x = 0;
            for (uint32_t column = 0; column < width; ++column) {
                size_t from = x | y | z;
                if (bytesPerPixel == 4)
                    Copy<uint32_t>(source.data(), dest.data(), from, out);
                else if (bytesPerPixel == 2)
                    Copy<uint16_t>(source.data(), dest.data(), from, out);
                else
                    dest[out] = source[from];
                ++out;
                // The next x: an increment carried only through the bits of its mask.
                x = (x - m.x) & m.x;
            }
            // With mask 0b1010, y goes 0, 2, 8, 10 and then back to 0, ready for the next slice.
            y = (y - m.y) & m.y;
        }
        z = (z - m.z) & m.z;
    }
    return true;
}

}  // namespace render
