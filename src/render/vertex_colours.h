// Tinting of vertex colours: every vertex colour of a block multiplied by a colour of four floats, as scene code does
// to whole pieces (stadium parts, crowd cards, signage). Vertex colours are stored blue, green, red, alpha in memory.
// While a hook is installed it does the multiply instead, so a caller that keeps its colours elsewhere can take over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace render {

/// Red, green, blue, alpha; 1 keeps a channel.
struct TintColour {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

/// Vertex kinds that carry a colour: the 32-byte vertex (position, colour, one coordinate pair) and the 36-byte one
/// (position, normal, colour, one coordinate pair).
inline constexpr uint32_t kColouredVertexKind = 0x242;
inline constexpr uint32_t kLitColouredVertexKind = 0x152;

using VertexColourHook = void (*)(std::span<std::byte> destination, std::span<const std::byte> source, size_t count,
                                  size_t stride, const TintColour& colour);

/// Null restores the built-in multiply.
void SetVertexColourHook(VertexColourHook hook);

/// The colour words at the start of the spans, `stride` bytes apart: each channel times its component, kept within
/// 0..255 and truncated. Source and destination may be the same bytes. False, with nothing written, when the spans
/// do not hold `count` colours.
[[nodiscard]] bool VertexColourMultiply(std::span<const std::byte> source, size_t count,
                                        std::span<std::byte> destination, size_t stride, const TintColour& colour);

/// Tints a block of `count` vertices of a coloured kind in place; false for another kind or a block too short.
[[nodiscard]] bool TintVertexBlock(std::span<std::byte> vertices, uint32_t kind, size_t count,
                                   const TintColour& colour);

}  // namespace render
