// The renderer's named vertex formats, each with its pair of dynamic vertex and index rings, and the ring lists
// handed to the device layer: the hardware-shader road uses all six formats, the fixed-function road the first
// three. The rings are made again after every device reset.
#pragma once

#include "render/device/device_layer.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace render {

constexpr uint32_t kVertexFormatNameLength = 64;
constexpr uint32_t kMaxVertexFormats = 15;

struct VertexFormat {
    std::array<char, kVertexFormatNameLength> name{};
    BufferRingDesc vertexRing;
    BufferRingDesc indexRing;
};

/// Ignores case; null for a name no slot holds.
const VertexFormat* FindVertexFormat(std::string_view name);
/// The new record, or null when the registry is full; at most 64 characters of the name are kept.
const VertexFormat* AddVertexFormat(std::string_view name, const BufferRingDesc& vertexRing,
                                    const BufferRingDesc& indexRing);
/// Hands the rings for the device's capabilities to the device layer, watches device resets for them and fills
/// the registry with the six built-in formats.
void RegisterVertexFormats();
void FreeVertexFormats();
/// Rings go with a lost device and come back with a restored one.
void VertexRingsOnReset(bool lost);
/// The rings for the device's capabilities, in the order of the formats.
[[nodiscard]] std::span<const BufferRingDesc* const> VertexRingList();
[[nodiscard]] uint32_t VertexFormatCount();

}  // namespace render
