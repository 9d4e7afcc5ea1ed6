// Texture images as the game's texture code reads them: a memory-image package whose textures are one level each,
// 32-bit pixels without a palette, every pixel a little-endian 0xAARRGGBB word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace content {

/// A picture to store, its pixels row by row from the top.
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

/// The package of the pictures, texture i holding picture i. Edges must fit 16 bits and pictures 65535 in number.
[[nodiscard]] std::vector<std::byte> TextureImage(std::span<const Picture> pictures);

}  // namespace content
