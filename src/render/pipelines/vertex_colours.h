// Tinting of vertex colours: every vertex colour of a block multiplied by a colour of four floats, as scene code does
// to whole pieces (stadium parts, crowd cards, signage). Vertex colours are stored blue, green, red, alpha in memory.
// While a hook is installed it does the multiply instead, so a caller that keeps its colours elsewhere can take over.
//
// Beside the tint, small operations on a coloured model's parts: a private copy that tints leave the model's own
// colours under, copies of vertex blocks between models, reads of positions and coordinates, relighting by the
// stadium's shadow level, and a drawing of the triangles by the way they face.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

/// A texture name as models store it: 16 characters, not always terminated.
constexpr size_t kPartNameLength = 16;

/// One part of a coloured model: a block of vertices of one kind, the triangles over it (three indices each) and the
/// name of the texture it is drawn with. The vertices are the model's; a part only points at them.
struct ColouredPart {
    std::array<char, kPartNameLength> textureName{};
    std::span<std::byte> vertices;
    uint32_t count = 0;  ///< vertices in the block
    uint32_t kind = 0;   ///< the vertex format word
    uint32_t flags = 0;
    std::span<const uint16_t> triangles;
};

/// A model's parts, and the private copy of their vertices that private tints write into (empty until the first).
struct ColouredModel {
    std::vector<ColouredPart> parts;
    std::vector<std::vector<std::byte>> privateVertices;
};

/// Tints every part's vertices in place; false when a part is of a kind without colours or too short (the parts
/// before it are tinted).
[[nodiscard]] bool TintModel(ColouredModel& model, const TintColour& colour);
/// False for a part that is none of the model's, or one TintVertexBlock refuses.
[[nodiscard]] bool TintModelPart(ColouredModel& model, size_t part, const TintColour& colour);
/// Tints into the private copy from the model's own colours, so that tints do not build on each other and the
/// model keeps its own; the copy is made at the first call.
[[nodiscard]] bool TintModelPrivate(ColouredModel& model, const TintColour& colour);
/// The vertices a part is drawn with: the private copy's once there is one; empty for no such part.
[[nodiscard]] std::span<std::byte> PartVertices(ColouredModel& model, size_t part);
[[nodiscard]] uint64_t PartListVertexCount(std::span<const ColouredPart> parts);

/// Copies the source's vertices over the destination's when both are of one kind (as their format words' bits 2-5
/// tell), have the same flags and the same length; false, with nothing copied, otherwise.
[[nodiscard]] bool CopyVertexBlock(ColouredPart& destination, const ColouredPart& source);
/// The first part whose texture name holds the text, both in lower case; nothing when none does.
[[nodiscard]] std::optional<size_t> FindPartByTexture(const ColouredModel& model, std::string_view text);
/// Copies the geometry of the part whose texture name holds the text from the source model into the destination's
/// part of that name; false when either has no such part or the blocks differ.
[[nodiscard]] bool CopyPartGeometry(ColouredModel& destination, const ColouredModel& source, std::string_view text);

/// Vertex `index` of a part of the two coloured kinds; other kinds, and indices past the block, leave out as it is.
void ReadVertexPosition(const ColouredPart& part, uint32_t index, std::array<float, 3>& out);
void ReadVertexCoordinates(const ColouredPart& part, uint32_t index, std::array<float, 2>& out);

/// Each vertex becomes the grey (blue x ((shadow >> 1) | 0x80)) >> 8 at full alpha, so that the stadium's shadow
/// level darkens a piece evenly; false for a kind without colours.
bool RelightPart(ColouredPart& part, uint32_t shadow);
/// Every part, and only while stadium shadows are on.
void RelightModel(ColouredModel& model, uint32_t shadow, bool stadiumShadowsOn);

/// Draws the model's triangles through the batcher with the stock pipeline in two passes: first those facing away
/// from the view direction, then those facing along it (the face normal is (v0 - v1) x (v1 - v2)). A part without
/// coordinates is drawn untextured in opaque black, one with them textured in white; stage 0 is the caller's.
/// The count of triangles drawn in each pass.
std::array<uint32_t, 2> DrawModelByFacing(const ColouredModel& model, const std::array<float, 3>& viewDirection);

}  // namespace render
