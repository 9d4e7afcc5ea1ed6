/*
 * Multiplies the colour bytes of a vertex block by a tint, in place or from one span to another.
 * TintVertexBlock finds the stride and colour offset of the vertex kind and passes one span to
 * VertexColourMultiply as both source and destination. That checks both spans, then runs the
 * installed hook or the loop here. The hook is shared by all callers and kept without a lock.
 */
#include "render/vertex_colours.h"

#include <algorithm>
#include <array>

namespace render {

namespace {

constexpr size_t kColourBytes = 4;
constexpr float kChannelMax = 255.0f;

struct ColouredKind {
    uint32_t kind;
    size_t stride;
    size_t colourAt;
};

constexpr std::array<ColouredKind, 2> kColouredKinds{{
    {kColouredVertexKind, 32, 12},
    {kLitColouredVertexKind, 36, 24},
}};

struct VertexColourState {
    VertexColourHook hook = nullptr;
};

VertexColourState& State()
{
    static VertexColourState state;
    return state;
}

bool Holds(size_t size, size_t count, size_t stride)
{
    if (count == 0)
        return true;
    // The last colour needs its four bytes, not a whole stride: two colours at stride 32 fit in 36
    // bytes, as (36 - 4) / 32 = 1. The first test also keeps the divisor above zero.
    return stride >= kColourBytes && size >= kColourBytes && count - 1 <= (size - kColourBytes) / stride;
}

/// The product taken as channel x component (not channel / 255 x component x 255), so that a component of 1 gives
/// back exactly the channel it was given.
std::byte Scale(std::byte channel, float component)
{
    // Clamped before the cast, since converting an out-of-range float to an integer is undefined:
    // 200 x 1.5 gives 255, and 101 x 0.5 gives 50.
    const float scaled =
        std::clamp(static_cast<float>(std::to_integer<uint8_t>(channel)) * component, 0.0f, kChannelMax);
    return static_cast<std::byte>(static_cast<uint8_t>(scaled));
}

}  // namespace

void SetVertexColourHook(VertexColourHook hook)
{
    State().hook = hook;
}

bool VertexColourMultiply(std::span<const std::byte> source, size_t count, std::span<std::byte> destination,
                          size_t stride, const TintColour& colour)
{
    if (!Holds(source.size(), count, stride) || !Holds(destination.size(), count, stride))
        return false;
    if (State().hook != nullptr) {
        State().hook(destination, source, count, stride, colour);
        return true;
    }
    const std::array<float, kColourBytes> byByte{colour.b, colour.g, colour.r, colour.a};
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < kColourBytes; ++c)
            destination[i * stride + c] = Scale(source[i * stride + c], byByte[c]);
    return true;
}

bool TintVertexBlock(std::span<std::byte> vertices, uint32_t kind, size_t count, const TintColour& colour)
{
    const auto* row = std::ranges::find(kColouredKinds, kind, &ColouredKind::kind);
    if (row == kColouredKinds.end() || vertices.size() < count * row->stride)
        return false;
    // Returns before subspan, whose offset would lie past the end of an empty block.
    if (count == 0)
        return true;
    const std::span<std::byte> colours = vertices.subspan(row->colourAt);
    return VertexColourMultiply(colours, count, colours, row->stride, colour);
}

}  // namespace render
