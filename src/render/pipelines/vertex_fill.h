// Two small passes over vertex data: the processor fill of the stock-lit pipelines, which transforms 32-byte
// source vertices by the top of the matrix stack into the renderer's 36-byte lit vertex with one flat colour, and
// the tint that multiplies the colour stored in every vertex of a block by four factors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace render {

constexpr uint32_t kStockLitSourceBytes = 32;
constexpr uint32_t kStockLitSourceCoordOffset = 16;
constexpr uint32_t kStockLitSourceNormalOffset = 24;
constexpr float kStockLitNormalOne = 16384.0f;

/// The brightness of what is drawn next, which is the scene's light level (render/lighting/scene_lights.h), and whether
/// the part being drawn is shaded by its position; the cluster batch sets both for every part it draws.
void SetVertexFillBrightness(float brightness, bool positionalShade);
[[nodiscard]] bool VertexFillShade();

/// The fill's colour: the alpha byte of the word (the scene's global alpha) over a grey of brightness x 255, where a
/// grey outside 0..255 (negative ones included) becomes 255.
[[nodiscard]] uint32_t StockLitColour(float brightness, uint32_t alphaWord);

/// Writes vertexCount lit vertices at the current vertex-shader object's destination from the 32-byte sources:
/// points and unit normals by the top of the matrix stack, the colour of the scene's light level and global alpha,
/// the coordinates bit for bit. Always 0.
uint32_t StockLitVertexFill(uint16_t vertexCount, const void* source);
/// The stream-out of "VSStocklit" and "FFStocklit" (entry: the GeomVertexBuffer): fills while the light mode is
/// the fixed-function or the vertex-constant one, and otherwise writes nothing.
uint32_t StockLitFillGate(const void* entry, const void* source, const void* bones);

/// Each colour channel of count vertices (stride bytes apart, the colour at colourOffset as blue, green, red,
/// alpha) becomes channel / 255 x factor, held to 0..1 and scaled back by 255, truncated. In place is allowed.
void VertexColorMultiply(const std::byte* source, uint32_t count, std::byte* destination, uint32_t stride,
                         uint32_t colourOffset, const std::array<float, 4>& rgba);

}  // namespace render
