// Texture images as the game's texture code reads them: a memory-image package whose textures are one level each,
// either 32-bit pixels (every pixel a little-endian 0xAARRGGBB word) or 8-bit indices into a palette of their own
// (entries as the same words), and optionally a block that names each texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace content {

/// A picture to store, row by row from the top: `pixels` for a full-colour one, or `indices` and `palette` (16 or
/// 256 entries) for an indexed one.
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
};

/// The package of the pictures, texture i holding picture i; with names (one for each picture), the names block.
/// Edges must fit 16 bits and pictures 65535 in number.
[[nodiscard]] std::vector<std::byte> TextureImage(std::span<const Picture> pictures,
                                                  std::span<const std::string> names = {});

}  // namespace content
