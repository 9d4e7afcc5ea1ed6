// Tints of vertex colours: the multiply's worked cases, the block kinds with their colour places, the hook that takes
// over, and blocks too short to hold their vertices. Then the helpers on a coloured model's parts: tints in place and
// into a private copy, block copies between models, reads, relighting by the shadow level, and drawing by facing.
#include "render/pipelines/vertex_colours.h"

#include "../layer_fixture.h"
#include "render/screen/primitive_batcher.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace render;

// Tints raw byte blocks first, then models whose parts are views of the tests' own vectors, so
// that a change made through a model can be read straight from the vector. Block and ColourOf
// write and read colours at a fixed place in each vertex, while PartOver wraps typed vertices as a
// part. The drawing tests add the primitive batcher to the layer fixture and check the device's
// recorded calls.
constexpr size_t kStride = 32;
// The colour follows a position of three floats, 3 x 4 = 12 bytes.
constexpr size_t kColourAt = 12;

// Every byte outside the colours is 0x5A, so a write that strays from the colour can be noticed.
// The colours go in through memcpy because a byte buffer holds no uint32_t objects to assign to.
std::vector<std::byte> Block(size_t count, uint32_t colour)
{
    std::vector<std::byte> bytes(count * kStride, std::byte{0x5A});
    for (size_t i = 0; i < count; ++i)
        std::memcpy(bytes.data() + i * kStride + kColourAt, &colour, sizeof colour);
    return bytes;
}

uint32_t ColourOf(const std::vector<std::byte>& bytes, size_t vertex)
{
    uint32_t colour = 0;
    std::memcpy(&colour, bytes.data() + vertex * kStride + kColourAt, sizeof colour);
    return colour;
}

TEST(VertexColours, ChannelsAreScaledTruncatedAndSaturated)
{
    struct Case {
        TintColour tint;
        uint32_t before;
        uint32_t after;  // alpha, red, green, blue from the top byte
    };
    // The tint lists red, green, blue, alpha, while the packed word has alpha on top. In the
    // fourth case red 64 x 0 = 0, green 160 x 0.25 = 40 (0x28), blue 16 x 1 = 16 (0x10) and alpha
    // 255 x 0.5 = 127 (0x7F), which pack to 0x7F002810.
    constexpr std::array<Case, 5> kCases{{
        {{1, 1, 1, 1}, 0x80FF7F03, 0x80FF7F03},
        {{0.5f, 1, 1, 1}, 0xFFFFFFFF, 0xFF7FFFFF},  // 255 x 0.5 = 127.5 becomes 127
        {{2, 1, 1, 1}, 0xFF90FFFF, 0xFFFFFFFF},     // above 1 saturates
        {{0, 0.25f, 1, 0.5f}, 0xFF40A010, 0x7F002810},
        {{-1, 1, 1, 1}, 0xFF40A010, 0xFF00A010},  // below 0 stays at 0
    }};
    for (const Case& c : kCases) {
        std::vector<std::byte> block = Block(3, c.before);
        ASSERT_TRUE(TintVertexBlock(block, kColouredVertexKind, 3, c.tint));
        for (size_t v = 0; v < 3; ++v)
            EXPECT_EQ(ColourOf(block, v), c.after) << std::hex << c.before;
        EXPECT_EQ(block[0], std::byte{0x5A}) << "the position is not touched";
    }
}

TEST(VertexColours, TheLitKindHasItsColourAfterTheNormal)
{
    std::vector<std::byte> block(2 * 36, std::byte{0});
    const uint32_t white = 0xFFFFFFFF;
    // Only the second vertex gets a colour, at 36 + 24 with six floats of position and normal
    // before it. A wrong stride or offset would therefore leave the white word as it is.
    std::memcpy(block.data() + 36 + 24, &white, sizeof white);
    ASSERT_TRUE(TintVertexBlock(block, kLitColouredVertexKind, 2, {0, 0, 0, 1}));
    uint32_t second = 0;
    std::memcpy(&second, block.data() + 36 + 24, sizeof second);
    EXPECT_EQ(second, 0xFF000000u);
    // A kind that the tint does not know is refused through the return value.
    EXPECT_FALSE(TintVertexBlock(block, 0x999, 2, {}));
}

TEST(VertexColours, ShortBlocksAreRefusedWhole)
{
    std::vector<std::byte> block = Block(2, 0xFFFFFFFF);
    // Three vertices need 96 bytes and the block has 64. The check has to come before the first
    // write: the zero tint would otherwise have cleared vertex 0, which the next line finds still
    // white.
    EXPECT_FALSE(TintVertexBlock(block, kColouredVertexKind, 3, {0, 0, 0, 0}));
    EXPECT_EQ(ColourOf(block, 0), 0xFFFFFFFFu);
    const std::span<const std::byte> colours = std::span(block).subspan(kColourAt);
    // The destination has room for one 32-byte vertex, so a count of two is refused and a count of
    // one fits.
    std::vector<std::byte> destination(kStride);
    EXPECT_FALSE(VertexColourMultiply(colours, 2, destination, kStride, {}));
    EXPECT_TRUE(VertexColourMultiply(colours, 1, destination, kStride, {}));
}

// The hook is a lambda without captures, so it leaves its count in a variable at namespace scope.
size_t hookedCount = 0;

TEST(VertexColours, AnInstalledHookTakesOverTheMultiply)
{
    SetVertexColourHook([](std::span<std::byte>, std::span<const std::byte>, size_t count, size_t, const TintColour&) {
        hookedCount = count;
    });
    std::vector<std::byte> block = Block(2, 0xFFFFFFFF);
    ASSERT_TRUE(TintVertexBlock(block, kColouredVertexKind, 2, {0, 0, 0, 0}));
    EXPECT_EQ(hookedCount, 2u);
    // The hook writes nothing, so the colour survives a zero tint. This shows that the built-in
    // multiply does not run in addition to the hook.
    EXPECT_EQ(ColourOf(block, 1), 0xFFFFFFFFu);
    // The hook stays installed until it is replaced, and later tests in the process would go
    // through it too. Passing null brings the built-in multiply back.
    SetVertexColourHook(nullptr);
    ASSERT_TRUE(TintVertexBlock(block, kColouredVertexKind, 2, {0, 0, 0, 0}));
    EXPECT_EQ(ColourOf(block, 1), 0u);
}

// A 32-byte vertex of the coloured kind and a 36-byte one of the lit kind, written field by field.
struct Vertex32 {
    float x, y, z;
    uint32_t colour;
    float u, v, u2, v2;
};
struct Vertex36 {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};
// The parts hand these structs over as raw bytes, so padding or a changed member would move the
// colour away from offset 12 or 24.
static_assert(sizeof(Vertex32) == 32 && sizeof(Vertex36) == 36);

// The part is a view and owns nothing: the vector must outlive it and must not be resized while
// the part is in use. strncpy fills the rest of the name with zeros but adds no terminator to a
// name as long as the array, so names have to be shorter.
template <typename V>
ColouredPart PartOver(std::vector<V>& vertices, uint32_t kind, const char* name = "")
{
    ColouredPart part;
    part.vertices = std::as_writable_bytes(std::span(vertices));
    part.count = static_cast<uint32_t>(vertices.size());
    part.kind = kind;
    std::strncpy(part.textureName.data(), name, part.textureName.size());
    return part;
}

TEST(ModelColours, TintsInPlaceBuildOnEachOtherWhilePrivateTintsStartFromTheModelsOwn)
{
    std::vector<Vertex32> flat{{0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0}, {1, 0, 0, 0xFF808080, 0, 0, 0, 0}};
    std::vector<Vertex36> lit{{0, 0, 0, 0, 0, 1, 0xFFFFFFFF, 0, 0}};
    ColouredModel model;
    model.parts = {PartOver(flat, kColouredVertexKind), PartOver(lit, kLitColouredVertexKind)};
    EXPECT_EQ(PartListVertexCount(model.parts), 3u);

    const TintColour halfRed{0.5f, 1, 1, 1};
    ASSERT_TRUE(TintModelPrivate(model, halfRed));
    ASSERT_TRUE(TintModelPrivate(model, halfRed));
    EXPECT_EQ(flat[0].colour, 0xFFFFFFFFu) << "the model keeps its own colours";
    Vertex32 copied{};
    // Once a private copy exists, PartVertices returns that copy and not the model's own block, so
    // the tinted colour is read from here while flat[0] stays white.
    std::memcpy(&copied, PartVertices(model, 0).data(), sizeof copied);
    EXPECT_EQ(copied.colour, 0xFF7FFFFFu) << "the second private tint does not build on the first";

    ASSERT_TRUE(TintModel(model, halfRed));
    ASSERT_TRUE(TintModel(model, halfRed));
    EXPECT_EQ(flat[0].colour, 0xFF3FFFFFu) << "255 x 0.5 = 127, then x 0.5 = 63";
    // Only red is halved, twice: 128 becomes 64, then 32 (0x20). Green and blue stay at 0x80.
    EXPECT_EQ(flat[1].colour, 0xFF208080u);
    EXPECT_EQ(lit[0].colour, 0xFF3FFFFFu) << "the lit kind's colour follows its normal";
    EXPECT_EQ(flat[1].x, 1.0f);

    std::vector<Vertex32> other(1);
    model.parts.push_back(PartOver(other, 0x102));
    // One part without colours is enough to make the result for the whole model false, even though
    // the other parts can be tinted.
    EXPECT_FALSE(TintModel(model, halfRed)) << "a kind without colours";
    EXPECT_FALSE(TintModelPart(model, 7, halfRed));
    EXPECT_TRUE(PartVertices(model, 7).empty());
}

TEST(ModelColours, BlocksCopyOnlyBetweenPartsOfOneKindFlagsAndLength)
{
    std::vector<Vertex32> helmetA{{1, 2, 3, 0xFF0000FF, 0.25f, 0.5f, 0, 0}};
    std::vector<Vertex32> helmetB{{9, 9, 9, 0, 0, 0, 0, 0}};
    std::vector<Vertex32> longer(2);
    std::vector<Vertex36> lit(1);
    ColouredModel from;
    from.parts = {PartOver(helmetA, kColouredVertexKind, "Team_HELMET_01")};
    ColouredModel to;
    // The helmet is the second part here and the first in the source, and the sleeve has another
    // length. The copy must therefore pair the parts by texture name and not by index.
    to.parts = {PartOver(longer, kColouredVertexKind, "sleeve"), PartOver(helmetB, kColouredVertexKind, "helmet")};

    EXPECT_EQ(FindPartByTexture(from, "helmet"), size_t{0}) << "names compare in lower case";
    EXPECT_EQ(FindPartByTexture(to, "cleat"), std::nullopt);
    ASSERT_TRUE(CopyPartGeometry(to, from, "HELMET"));
    EXPECT_EQ(helmetB[0].x, 1.0f);
    EXPECT_EQ(helmetB[0].colour, 0xFF0000FFu);

    ColouredPart shortOne = PartOver(helmetA, kColouredVertexKind);
    ColouredPart longOne = PartOver(longer, kColouredVertexKind);
    ColouredPart litOne = PartOver(lit, kLitColouredVertexKind);
    ColouredPart flagged = PartOver(helmetB, kColouredVertexKind);
    flagged.flags = 1;
    EXPECT_FALSE(CopyVertexBlock(longOne, shortOne)) << "another length";
    EXPECT_FALSE(CopyVertexBlock(litOne, shortOne)) << "another kind";
    EXPECT_FALSE(CopyVertexBlock(flagged, shortOne)) << "other flags";
    // 0x200 is bit 9, outside the compared bits, so the two kinds differ as numbers and the copy
    // still goes ahead.
    ColouredPart sameKindBits = PartOver(helmetB, kColouredVertexKind ^ 0x200);
    EXPECT_TRUE(CopyVertexBlock(sameKindBits, shortOne)) << "only bits 2-5 of the kinds are compared";
}

TEST(ModelColours, ReadsAndRelightingByTheShadowLevel)
{
    std::vector<Vertex32> flat{{1, 2, 3, 0xFF1020C8, 0.25f, 0.75f, 0, 0}};
    std::vector<Vertex36> lit{{4, 5, 6, 0, 0, 1, 0x80FFFFFF, 0.5f, 1}};
    ColouredPart a = PartOver(flat, kColouredVertexKind);
    ColouredPart b = PartOver(lit, kLitColouredVertexKind);
    std::array<float, 3> position{};
    std::array<float, 2> uv{};
    ReadVertexPosition(b, 0, position);
    ReadVertexCoordinates(b, 0, uv);
    EXPECT_EQ(position, (std::array<float, 3>{4, 5, 6}));
    EXPECT_EQ(uv, (std::array<float, 2>{0.5f, 1}));
    ReadVertexCoordinates(a, 0, uv);
    EXPECT_EQ(uv, (std::array<float, 2>{0.25f, 0.75f}));
    // The output still holds the lit vertex's 4, 5, 6, which differs from this part's 1, 2, 3, so
    // a read that wrongly went ahead would show.
    ReadVertexPosition(a, 1, position);
    EXPECT_EQ(position, (std::array<float, 3>{4, 5, 6})) << "an index past the block leaves the output";
    ColouredPart foreign = a;
    foreign.kind = 0x102;
    ReadVertexPosition(foreign, 0, position);
    EXPECT_EQ(position, (std::array<float, 3>{4, 5, 6})) << "another kind leaves the output";

    ColouredModel model;
    model.parts = {a, b};
    RelightModel(model, 100, false);
    EXPECT_EQ(flat[0].colour, 0xFF1020C8u) << "nothing while stadium shadows are off";
    // The level 100 is halved to 50, and the or with 128 makes the factor 178; it also keeps the
    // factor from falling below 128, about half brightness. Only the blue byte feeds the grey: the
    // red 0x10 and green 0x20 of the first vertex leave no trace in the result.
    RelightModel(model, 100, true);
    EXPECT_EQ(flat[0].colour, 0xFF8B8B8Bu) << "blue 200 x (50 | 128) >> 8 = 139";
    EXPECT_EQ(lit[0].colour, 0xFFB1B1B1u) << "blue 255 x 178 >> 8 = 177, alpha full";
}

// The batcher is started after the layer fixture and stopped before it, and the log is cleared
// once both are up, so that only calls made by the drawing are counted.
class ModelDrawing : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        PrimBatchInit();
        device().ClearCalls();
    }
    void TearDown() override
    {
        PrimBatchShutdown();
        LayerTest::TearDown();
    }
};

TEST_F(ModelDrawing, TrianglesFacingAwayDrawBeforeThoseFacingAlong)
{
    // Three triangles over one corner of a square, the second wound the other way, and one whose corner is past the
    // block. Seen along +z the first and third turn their normals along the view.
    std::vector<Vertex32> square{{0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0}, {1, 1, 0, 0, 1, 1, 0, 0}};
    // The corners 0, 1, 2 give the normal (1,0,0) x (1,1,0) = (0,0,1), which points along the
    // view. The order 0, 2, 1 flips it, 1, 2, 0 is only a rotation of the first, and index 9 lies
    // past the three vertices, so that triangle is left out.
    const std::vector<uint16_t> triangles{0, 1, 2, 0, 2, 1, 1, 2, 0, 0, 1, 9};
    std::vector<Vertex32> bare = square;
    ColouredModel model;
    model.parts = {PartOver(square, kColouredVertexKind), PartOver(bare, kColouredVertexKind & ~0xF00u)};
    model.parts[0].triangles = triangles;
    model.parts[1].kind = 0x42;  // position and colour, no coordinates: not one of the coloured kinds
    const std::array<uint32_t, 2> drawn = DrawModelByFacing(model, {0, 0, 1});
    // The first count is the pass facing away (one triangle), the second the pass facing along
    // (two).
    EXPECT_EQ(drawn, (std::array<uint32_t, 2>{1, 2}));
    EXPECT_EQ(device().Count("DrawPrimitiveUp 4 3 32"), 1u) << "both passes in order, in one batch";

    const std::array<uint32_t, 2> reversed = DrawModelByFacing(model, {0, 0, -1});
    EXPECT_EQ(reversed, (std::array<uint32_t, 2>{2, 1})) << "each triangle changes pass";
}

}  // namespace
