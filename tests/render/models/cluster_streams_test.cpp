// The cluster stream-outs against vertices moved by hand: bones picked per vertex, colours by light level and
// light map, the light-mode gate, the bump frame and the shadow stream's colour.
#include "../pipeline_fixture.h"

#include "core/math/matrix_library.h"
#include "render/lighting/scene_lights.h"
#include "render/models/cluster_streams.h"
#include "render/models/mesh_drawing.h"
#include "render/models/model_image.h"
#include "render/pipelines/stock_pipelines.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using namespace render;

// Bone 0 moves by (10, 0, 0); bone 1 turns a quarter about Z (x goes to y) and lifts by 5.
constexpr vektal::VekT kShift = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1}};
// Row 0 says where x goes and row 3 is the offset, so the point (1, 0, 0) becomes (0, 1, 5), while
// a direction takes the turn without the 5.
constexpr vektal::VekT kTurn = {{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1}};
const std::array<vektal::VekT, 2> kBones = {kShift, kTurn};
// Byte 0 of each pair picks the bone; byte 1 is a second set the bone-set offset selects.
const std::array<uint8_t, 6> kBoneBytes = {0, 1, 0, 1, 1, 0};

// boneRef is a place in the bone bytes, not a bone number: with the pairs above, 0, 2 and 4 give
// bones 0, 0 and 1. Tangent and binormal stand last, so a shorter stride simply cuts them off.
struct SourceVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint32_t boneRef;
    uint32_t spare;
    float tangent[3];
    float binormal[3];
};
static_assert(sizeof(SourceVertex) == kBumpClusterVertexBytes);

// Copies the first stride bytes of each vertex, so one set of vertices feeds both layouts. The
// stride must not be larger than SourceVertex, or the copy would read past it.
std::vector<std::byte> Pack(const std::vector<SourceVertex>& vertices, uint32_t stride)
{
    std::vector<std::byte> bytes(vertices.size() * stride);
    for (size_t i = 0; i < vertices.size(); ++i)
        std::memcpy(bytes.data() + i * stride, &vertices[i], stride);
    return bytes;
}

class ClusterStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Loaded once for the whole suite, from the data0 folder beside the test program; an empty
        // optional means success. The path comes from /proc, so this runs on Linux.
        ASSERT_EQ(
            core::LoadMatrixLibrary(core::MatrixBuild::Release,
                                    (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data0").string()),
            std::nullopt);
    }
    void SetUp() override
    {
        pipeline_.emplace("clusters", BufferRingDesc{0, 1 << 16, kRingTypeVertex << kRingTypeShift, kLitVertexFvf, 60},
                          BufferRingDesc{1, 1024, kRingTypeIndex << kRingTypeShift, 0, 2}, kLitVertexFvf, nullptr);
        ShadersApply();
        // A known filler, so that a test can tell bytes the stream wrote from bytes it left alone.
        out_.fill(std::byte{0xAB});
        // The stream functions write through this pointer, which puts their output where Lit and
        // Bump read it.
        pipeline_->object->streamDestination = out_.data();
        // These settings are global and shape the expected colour: 0.5 of 255 cuts down to 0x7F
        // per channel, and the alpha 0x40 goes on top, giving 0x407F7F7F.
        SetLightMode(LightMode::FixedFunction);
        SetSceneLightLevel(0.5f);
        SetGlobalAlpha(0x40);
        SetLightMapShading(0);
        ClearClusterMatrixLoads();
    }
    void TearDown() override
    {
        // The pipeline goes first, as it still points at out_. The light level and alpha then
        // return to full for whatever runs next.
        pipeline_.reset();
        SetSceneLightLevel(1.0f);
        SetGlobalAlpha(0xFF);  // the scene's own, opaque
    }
    const LitVertex& Lit(size_t i) const { return reinterpret_cast<const LitVertex*>(out_.data())[i]; }
    const BumpVertex& Bump(size_t i) const { return reinterpret_cast<const BumpVertex*>(out_.data())[i]; }

    std::optional<test::TestPipeline> pipeline_;
    // Room for 64 vertices of 60 bytes.
    alignas(16) std::array<std::byte, 64 * 60> out_{};
    ClusterBoneSet bones_{kBones, kBoneBytes, 0};
};

// The first two vertices use bone 0 and the third bone 1, so a stream must change matrix exactly
// once after its first load.
const std::vector<SourceVertex> kThree = {
    {{1, 2, 3}, {1, 0, 0}, {0.25f, 0.75f}, 0, 0, {0, 1, 0}, {0, 0, 1}},
    {{4, 5, 6}, {0, 1, 0}, {0.5f, 0.5f}, 2, 0, {1, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {1, 0, 0}, {1, 0}, 4, 0, {1, 0, 0}, {0, 1, 0}},
};

TEST_F(ClusterStreamTest, EachVertexMovesByItsBoneAndTakesTheSceneGrey)
{
    GeomVertexBuffer entry{0, 3, 1, 0};
    std::vector<std::byte> source = Pack(kThree, kClusterVertexBytes);
    ASSERT_EQ(ClusterStream(&entry, source.data(), &bones_), 3u);
    // Bone 0 adds 10 to x: 1 becomes 11 here, and 4 becomes 14 for vertex 1.
    EXPECT_FLOAT_EQ(Lit(0).x, 11);
    EXPECT_FLOAT_EQ(Lit(0).y, 2);
    EXPECT_FLOAT_EQ(Lit(0).nx, 1) << "directions do not move";
    EXPECT_FLOAT_EQ(Lit(0).u, 0.25f);
    EXPECT_FLOAT_EQ(Lit(0).v, 0.75f);
    EXPECT_FLOAT_EQ(Lit(1).x, 14);
    // Vertex 2 uses bone 1: (1, 0, 0) turns to (0, 1, 0) and lifts to z 5.
    EXPECT_NEAR(Lit(2).x, 0, 1e-6);
    EXPECT_FLOAT_EQ(Lit(2).y, 1);
    EXPECT_FLOAT_EQ(Lit(2).z, 5);
    EXPECT_NEAR(Lit(2).nx, 0, 1e-6);
    EXPECT_FLOAT_EQ(Lit(2).ny, 1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Lit(i).diffuse, 0x407F7F7Fu) << i;
    EXPECT_EQ(ClusterMatrixLoads(), 2u) << "the first two vertices share bone 0";
}

TEST_F(ClusterStreamTest, TheBoneSetOffsetPicksAnotherByteAndStrayBonesCountAsTheFirst)
{
    GeomVertexBuffer entry{0, 3, 1, 0};
    std::vector<std::byte> source = Pack(kThree, kClusterVertexBytes);
    bones_.byteOffset = 1;  // bytes 1, 3, 5: bones 1, 1, 0
    ASSERT_EQ(ClusterStream(&entry, source.data(), &bones_), 3u);
    // Vertex 0 now uses bone 1, so z is 3 + 5 = 8; vertex 2 uses bone 0, so x is 1 + 10 = 11.
    EXPECT_FLOAT_EQ(Lit(0).z, 8);
    EXPECT_FLOAT_EQ(Lit(2).x, 11);
    // Bone 200 is beyond the two bones, and the second vertex points beyond the single byte. Both
    // fall back to bone 0, so one matrix load serves them.
    const std::array<uint8_t, 1> stray = {200};
    ClusterBoneSet strayBones{kBones, stray, 0};
    std::vector<SourceVertex> far = {kThree[0], kThree[0]};
    far[1].boneRef = 0xFFFFFFFF;  // past the index bytes
    GeomVertexBuffer two{0, 2, 1, 0};
    source = Pack(far, kClusterVertexBytes);
    // Clears the count of the stream above, so that the 1 expected below belongs to this stream
    // alone.
    ClearClusterMatrixLoads();
    ASSERT_EQ(ClusterStream(&two, source.data(), &strayBones), 2u);
    EXPECT_FLOAT_EQ(Lit(0).x, 11);
    EXPECT_FLOAT_EQ(Lit(1).x, 11);
    EXPECT_EQ(ClusterMatrixLoads(), 1u);
}

TEST_F(ClusterStreamTest, LightMapShadingLiftsTheMapValueAndTheUnlitModeWritesNothing)
{
    GeomVertexBuffer entry{0, 3, 1, 0};
    std::vector<std::byte> source = Pack(kThree, kClusterVertexBytes);
    SetLightMapShading(1);  // with no map every point reads 255, and the lift is held at white
    ASSERT_EQ(ClusterStream(&entry, source.data(), &bones_), 3u);
    EXPECT_EQ(Lit(1).diffuse, 0x40FFFFFFu);
    EXPECT_EQ(ClusterVertexColour({0, 0, 0}), 0x40FFFFFFu);

    // The earlier stream wrote here, so the filler is laid again before checking that the gated
    // one writes nothing.
    out_.fill(std::byte{0xAB});
    SetLightMode(LightMode::Unlit);
    EXPECT_EQ(ClusterStream(&entry, source.data(), &bones_), 0u);
    EXPECT_EQ(out_[0], std::byte{0xAB});
    GeomVertexBuffer bumpEntry{0, 3, kBumpClusterLayout, 0};
    std::vector<std::byte> bumpSource = Pack(kThree, kBumpClusterVertexBytes);
    EXPECT_EQ(BumpClusterStream(&bumpEntry, bumpSource.data(), &bones_), 3u) << "the bump stream is not gated";
}

TEST_F(ClusterStreamTest, TheBumpStreamTurnsTangentAndBinormalWithTheBone)
{
    GeomVertexBuffer entry{0, 3, kBumpClusterLayout, 0};
    std::vector<std::byte> source = Pack(kThree, kBumpClusterVertexBytes);
    ASSERT_EQ(BumpClusterStream(&entry, source.data(), &bones_), 3u);
    // Vertex 0 uses bone 0, which only moves, so its tangent and binormal come through as they
    // were.
    EXPECT_FLOAT_EQ(Bump(0).ty, 1);
    EXPECT_FLOAT_EQ(Bump(0).bz, 1);
    // Bone 1 turns the tangent (1, 0, 0) to (0, 1, 0) and the binormal (0, 1, 0) to (-1, 0, 0).
    EXPECT_FLOAT_EQ(Bump(2).ty, 1);
    EXPECT_FLOAT_EQ(Bump(2).bx, -1);
    EXPECT_FLOAT_EQ(Bump(2).z, 5);
    EXPECT_FLOAT_EQ(Bump(2).v, 0);
    EXPECT_EQ(Bump(1).diffuse, 0x407F7F7Fu);
}

TEST_F(ClusterStreamTest, ElevenShadowVerticesAllTakeTheShadowColourWithNoAlpha)
{
    // Eleven is one staged group of eight and three left over, so both ways through the stream are
    // covered. Only x differs between the vertices, to show any that land in the wrong place.
    std::vector<SourceVertex> eleven(11, kThree[0]);
    for (size_t i = 0; i < eleven.size(); ++i)
        eleven[i].position[0] = static_cast<float>(i);
    eleven[10].boneRef = 4;
    GeomVertexBuffer entry{0, 11, 1, 0};
    std::vector<std::byte> source = Pack(eleven, kClusterVertexBytes);
    SetShadowColor(0xFF203040);
    // The mode that stops the plain cluster stream leaves this one running: all eleven vertices
    // are still written.
    SetLightMode(LightMode::Unlit);
    ASSERT_EQ(ShadowClusterStream(&entry, source.data(), &bones_), 11u);
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(Lit(i).diffuse, 0x00203040u) << i;
    EXPECT_FLOAT_EQ(Lit(7).x, 17) << "the last vertex of the staged group";
    EXPECT_FLOAT_EQ(Lit(9).x, 19);
    // Vertex 10 is the only one on bone 1, which turns its x of 10 into y.
    EXPECT_FLOAT_EQ(Lit(10).y, 10) << "turned by bone 1";
    EXPECT_EQ(out_[11 * sizeof(LitVertex)], std::byte{0xAB}) << "nothing past the count";
    // TearDown does not reset the shadow colour, so the test does it.
    SetShadowColor(0);
}

}  // namespace
