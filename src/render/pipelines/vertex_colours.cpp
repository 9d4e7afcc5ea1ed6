/*
 * Tints, relights, copies and draws model parts held as raw vertex bytes. A part's kind is looked
 * up in one small table that gives its stride and the offsets of its colour and texture
 * coordinates; tinting, relighting, reading and drawing refuse or skip a kind that is not listed
 * there. The model tints go down to one multiply over strided colours, which an installed hook can
 * take over. Drawing sorts triangles by the sign of their facing against a view direction and
 * sends them through the primitive batcher in two passes.
 */
#include "render/pipelines/vertex_colours.h"

#include "platform/graphics/device.h"
#include "render/screen/primitive_batcher.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

namespace render {

namespace {

constexpr size_t kColourBytes = 4;
constexpr float kChannelMax = 255.0f;

// Byte layout of one vertex kind. The position is read from offset 0 for both kinds, so it has no
// field here.
struct ColouredKind {
    uint32_t kind;
    size_t stride;
    size_t colourAt;
    size_t coordinatesAt;
};

// The 32-byte vertex has its colour right after the three position floats, at 12. The 36-byte one
// carries 12 more bytes before it, which moves the colour to 24 and the coordinates to 28. A new
// kind needs a row here before the code below will touch it.
constexpr std::array<ColouredKind, 2> kColouredKinds{{
    {kColouredVertexKind, 32, 12, 16},
    {kLitColouredVertexKind, 36, 24, 28},
}};

/// Bits 2-5 of a format word: where the position's kind is told.
constexpr uint32_t kKindCompareMask = 0x3C;
constexpr uint32_t kTrianglePoints = 3;
constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kFullAlpha = 0xFF000000;
// Lowest brightness relighting can use: 128 of 256, about half.
constexpr uint32_t kShadowFloor = 0x80;
constexpr uint32_t kGreyShift = 8;
constexpr uint32_t kBlueMask = 0xFF;
constexpr uint32_t kGreenShift = 8;
constexpr uint32_t kRedShift = 16;
constexpr std::string_view kStockPipeline = "stock";

// Matches the whole format word, so a kind that differs in a single bit gives null. Callers must
// test for that before using an offset.
const ColouredKind* KindOf(uint32_t kind)
{
    const auto* row = std::ranges::find(kColouredKinds, kind, &ColouredKind::kind);
    return row == kColouredKinds.end() ? nullptr : row;
}

/// Where vertex `index` of the part begins, or null when the block does not hold it.
const std::byte* VertexAt(const ColouredPart& part, const ColouredKind& kind, uint32_t index)
{
    // The block must hold the entire vertex, whatever the count claims: with a stride of 32 and 64
    // bytes, index 1 is found and index 2 gives null even if the count is 3.
    if (index >= part.count || (size_t{index} + 1) * kind.stride > part.vertices.size())
        return nullptr;
    return part.vertices.data() + size_t{index} * kind.stride;
}

std::string Lowered(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The name ends at the first zero byte, or fills the array when there is none. The view points
// into the part and must not outlive it.
std::string_view NameOf(const ColouredPart& part)
{
    const auto end = std::ranges::find(part.textureName, '\0');
    return {part.textureName.data(), static_cast<size_t>(end - part.textureName.begin())};
}

using Vec3 = std::array<float, 3>;

Vec3 Minus(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

enum class Facing : uint8_t { Against, Along, EdgeOn };

// The sign comes from the winding. For (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1), so
// a view of (0,0,1) gives Along and (0,0,-1) gives Against. Swapping two corners flips the answer,
// and a triangle without area is EdgeOn.
Facing FacingOf(const Vec3& v0, const Vec3& v1, const Vec3& v2, const Vec3& view)
{
    const float along = Dot(Cross(Minus(v0, v1), Minus(v1, v2)), view);
    if (along < 0)
        return Facing::Against;
    return along > 0 ? Facing::Along : Facing::EdgeOn;
}

/// The part's triangles that face the one way; a triangle naming a vertex past the block is skipped.
uint32_t DrawPartFacing(const ColouredPart& part, const Vec3& view, Facing wanted)
{
    const ColouredKind* kind = KindOf(part.kind);
    if (kind == nullptr)
        return 0;
    const bool textured = (part.kind & platform::gfx::fvf::kTexCountMask) != 0;
    PrimBatchBegin(platform::gfx::Primitive::TriangleList, BatchModulate::On,
                   textured ? BatchTexture::On : BatchTexture::Off);
    uint32_t drawn = 0;
    // Indices left over after the last full three are ignored: seven indices make two triangles.
    for (size_t t = 0; t + kTrianglePoints <= part.triangles.size(); t += kTrianglePoints) {
        std::array<Vec3, kTrianglePoints> corner{};
        std::array<BatchUv, kTrianglePoints> uv{};
        bool inside = true;
        for (uint32_t c = 0; c < kTrianglePoints; ++c) {
            const std::byte* vertex = VertexAt(part, *kind, part.triangles[t + c]);
            inside = inside && vertex != nullptr;
            if (vertex == nullptr)
                break;
            // Copied out rather than read through a float pointer, because the byte block promises
            // no alignment.
            std::memcpy(corner[c].data(), vertex, sizeof(Vec3));
            std::memcpy(&uv[c], vertex + kind->coordinatesAt, sizeof(BatchUv));
        }
        // EdgeOn is never asked for by DrawModelByFacing, so edge-on triangles are drawn in
        // neither pass and counted in neither total.
        if (!inside || FacingOf(corner[0], corner[1], corner[2], view) != wanted)
            continue;
        const auto point = [&](uint32_t c) { return BatchPoint{corner[c][0], corner[c][1], corner[c][2]}; };
        // The vertices' own colours are not read here: textured triangles go out white and
        // untextured ones black, so tinting a part does not change this drawing.
        if (textured)
            PrimTriangleTextured(point(0), uv[0], point(1), uv[1], point(2), uv[2], kOpaqueWhite);
        else
            PrimTriangle(point(0), point(1), point(2), kOpaqueBlack);
        ++drawn;
    }
    return drawn;
}

struct VertexColourState {
    VertexColourHook hook = nullptr;
};

VertexColourState& State()
{
    static VertexColourState state;
    return state;
}

// The last colour needs only its own four bytes, not a full stride, since the span may begin in
// the middle of a vertex. With a stride of 32, two colours fit in 36 bytes: (36 - 4) / 32 = 1
// covers index 1. Dividing instead of multiplying keeps a huge count from overflowing.
bool Holds(size_t size, size_t count, size_t stride)
{
    if (count == 0)
        return true;
    return stride >= kColourBytes && size >= kColourBytes && count - 1 <= (size - kColourBytes) / stride;
}

/// The product taken as channel x component (not channel / 255 x component x 255), so that a component of 1 gives
/// back exactly the channel it was given.
std::byte Scale(std::byte channel, float component)
{
    // In the order the tint is defined: the channel as a share of full, times the component, kept to 0..1, then
    // back to a byte by truncation; the single-precision steps decide where a value falls.
    const float share =
        std::clamp(static_cast<float>(std::to_integer<uint8_t>(channel)) / kChannelMax * component, 0.0f, 1.0f);
    // Truncated, not rounded: channel 255 with component 0.5 gives 127.5 and so 127. Channel 200
    // with component 2 is clamped to a share of 1 and gives 255.
    return static_cast<std::byte>(static_cast<uint8_t>(share * kChannelMax));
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
    // The hook replaces the loop but runs after the size checks, so it only gets spans that hold
    // the whole count.
    if (State().hook != nullptr) {
        State().hook(destination, source, count, stride, colour);
        return true;
    }
    // Colours are ARGB words stored low byte first, so the bytes in memory run blue, green, red,
    // alpha.
    const std::array<float, kColourBytes> byByte{colour.b, colour.g, colour.r, colour.a};
    // Each byte is read before the same place is written, so source and destination may be the
    // same span, as TintVertexBlock passes them.
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < kColourBytes; ++c)
            destination[i * stride + c] = Scale(source[i * stride + c], byByte[c]);
    return true;
}

// Works in place, so repeated tints multiply: 0.5 applied twice leaves about a quarter.
bool TintVertexBlock(std::span<std::byte> vertices, uint32_t kind, size_t count, const TintColour& colour)
{
    const ColouredKind* row = KindOf(kind);
    if (row == nullptr || vertices.size() < count * row->stride)
        return false;
    // Must come before the subspan, whose offset would lie past the end of an empty block.
    if (count == 0)
        return true;
    const std::span<std::byte> colours = vertices.subspan(row->colourAt);
    return VertexColourMultiply(colours, count, colours, row->stride, colour);
}

bool TintModelPart(ColouredModel& model, size_t part, const TintColour& colour)
{
    if (part >= model.parts.size())
        return false;
    const ColouredPart& p = model.parts[part];
    return TintVertexBlock(p.vertices, p.kind, p.count, colour);
}

// Stops at the first part that is refused; the parts before it stay tinted.
bool TintModel(ColouredModel& model, const TintColour& colour)
{
    for (size_t part = 0; part < model.parts.size(); ++part)
        if (!TintModelPart(model, part, colour))
            return false;
    return true;
}

// Tints from the parts' own vertices into the private copies, so a new colour replaces the last
// one instead of multiplying with it, and the parts themselves stay unchanged.
bool TintModelPrivate(ColouredModel& model, const TintColour& colour)
{
    // Copies are made when their number differs from the parts'. Whole vertices are copied,
    // because the tint below writes only the colour bytes.
    if (model.privateVertices.size() != model.parts.size()) {
        model.privateVertices.clear();
        for (const ColouredPart& part : model.parts)
            model.privateVertices.emplace_back(part.vertices.begin(), part.vertices.end());
    }
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const ColouredPart& part = model.parts[i];
        const ColouredKind* kind = KindOf(part.kind);
        if (kind == nullptr || part.vertices.size() < size_t{part.count} * kind->stride)
            return false;
        if (part.count == 0)
            continue;
        const std::span<const std::byte> own = std::span<const std::byte>(part.vertices).subspan(kind->colourAt);
        const std::span<std::byte> copy = std::span(model.privateVertices[i]).subspan(kind->colourAt);
        if (!VertexColourMultiply(own, part.count, copy, kind->stride, colour))
            return false;
    }
    return true;
}

// Gives the private copy once there is one, otherwise the part's own bytes. The span is a view
// into the model, so it ends when those vectors are rebuilt.
std::span<std::byte> PartVertices(ColouredModel& model, size_t part)
{
    if (part >= model.parts.size())
        return {};
    if (part < model.privateVertices.size())
        return model.privateVertices[part];
    return model.parts[part].vertices;
}

// Summed in 64 bits, so a long list does not wrap at 32.
uint64_t PartListVertexCount(std::span<const ColouredPart> parts)
{
    uint64_t total = 0;
    for (const ColouredPart& part : parts)
        total += part.count;
    return total;
}

bool CopyVertexBlock(ColouredPart& destination, const ColouredPart& source)
{
    // Only the position bits of the two kinds are compared; the equal sizes required below are
    // what bounds the copy.
    const bool sameKind = (destination.kind & kKindCompareMask) == (source.kind & kKindCompareMask);
    if (!sameKind || destination.flags != source.flags || destination.count != source.count ||
        destination.vertices.size() != source.vertices.size())
        return false;
    std::memmove(destination.vertices.data(), source.vertices.data(), source.vertices.size());
    return true;
}

// Finds the text anywhere in a texture name, without regard to case, and the first such part wins.
// Empty text matches the first part.
std::optional<size_t> FindPartByTexture(const ColouredModel& model, std::string_view text)
{
    const std::string wanted = Lowered(text);
    for (size_t i = 0; i < model.parts.size(); ++i)
        if (Lowered(NameOf(model.parts[i])).find(wanted) != std::string::npos)
            return i;
    return std::nullopt;
}

// The part is looked up separately in each model, so its index may differ between them. Nothing is
// copied unless both are found and their blocks agree.
bool CopyPartGeometry(ColouredModel& destination, const ColouredModel& source, std::string_view text)
{
    const std::optional<size_t> to = FindPartByTexture(destination, text);
    const std::optional<size_t> from = FindPartByTexture(source, text);
    return to && from && CopyVertexBlock(destination.parts[*to], source.parts[*from]);
}

// Leaves out as it was when the kind is unknown or the vertex is not in the block, so callers
// should fill it beforehand.
void ReadVertexPosition(const ColouredPart& part, uint32_t index, std::array<float, 3>& out)
{
    const ColouredKind* kind = KindOf(part.kind);
    if (const std::byte* vertex = kind != nullptr ? VertexAt(part, *kind, index) : nullptr)
        std::memcpy(out.data(), vertex, sizeof out);
}

void ReadVertexCoordinates(const ColouredPart& part, uint32_t index, std::array<float, 2>& out)
{
    const ColouredKind* kind = KindOf(part.kind);
    if (const std::byte* vertex = kind != nullptr ? VertexAt(part, *kind, index) : nullptr)
        std::memcpy(out.data(), vertex + kind->coordinatesAt, sizeof out);
}

// Rewrites colours in place from their own blue byte, so a second call darkens the result of the
// first. A vertex past the block ends it with false, with the earlier ones already changed.
bool RelightPart(ColouredPart& part, uint32_t shadow)
{
    const ColouredKind* kind = KindOf(part.kind);
    if (kind == nullptr)
        return false;
    // Shadows of 0 to 255 give levels of 128 to 255: 0 gives 128, and 255 gives 127 | 128 = 255.
    const uint32_t level = (shadow >> 1) | kShadowFloor;
    for (uint32_t i = 0; i < part.count; ++i) {
        if (VertexAt(part, *kind, i) == nullptr)
            return false;
        std::byte* vertex = part.vertices.data() + size_t{i} * kind->stride;
        uint32_t colour = 0;
        std::memcpy(&colour, vertex + kind->colourAt, sizeof colour);
        // Blue alone stands for the brightness; red, green and the old alpha are dropped. Blue 255
        // at level 128 gives 32640 >> 8 = 127, and at level 255 gives 254.
        const uint32_t grey = ((colour & kBlueMask) * level) >> kGreyShift;
        colour = kFullAlpha | grey << kRedShift | grey << kGreenShift | grey;
        std::memcpy(vertex + kind->colourAt, &colour, sizeof colour);
    }
    return true;
}

void RelightModel(ColouredModel& model, uint32_t shadow, bool stadiumShadowsOn)
{
    if (!stadiumShadowsOn)
        return;
    // A part that cannot be relit does not stop the rest, unlike in TintModel.
    for (ColouredPart& part : model.parts)
        (void)RelightPart(part, shadow);
}

std::array<uint32_t, 2> DrawModelByFacing(const ColouredModel& model, const std::array<float, 3>& viewDirection)
{
    PrimBatchSetShader(kStockPipeline);
    std::array<uint32_t, 2> drawn{};
    // The pass is the outer loop, so triangles facing against the view go out for the whole model
    // before any that face along it. Their counts are kept in slots 0 and 1.
    for (const Facing pass : {Facing::Against, Facing::Along})
        for (const ColouredPart& part : model.parts)
            drawn[pass == Facing::Against ? 0 : 1] += DrawPartFacing(part, viewDirection, pass);
    // Ends the batch once, after both passes, though DrawPartFacing begins it anew for each part
    // it draws.
    PrimBatchEnd();
    return drawn;
}

}  // namespace render
