// Mesh drawing on the recording device: what the geometry cache copies and draws, the morph pass and the pose
// build, each against values worked out here.
#include "../layer_fixture.h"
#include "../pipeline_fixture.h"

#include "content/model/model.h"
#include "core/math/matrix_library.h"
#include "pending/render.h"
#include "render/models/mesh_drawing.h"
#include "support/source_tree.h"

#include "content/common/job.h"
#include "render/models/render_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// Draws small compiled models through vertex and index rings and compares the recorded draw calls,
// copied bytes and computed vertices with values worked out by hand. A model is compiled, resolved
// and filled into a context; drawing a cluster then places its vertices and indices in the rings
// through the geometry cache and issues one indexed draw. Morphing writes changed vertices to an
// arena and hangs them on the context, and poses are built in a double buffer. Cache, morph
// binding and current model are shared state that has to be set up before use and released after
// it.
constexpr uint32_t kVertexRingBytes = 8192;
constexpr uint32_t kIndexRingBytes = 1024;

std::vector<std::byte> Compile(const std::string& text)
{
    return content::CompileModelText(text, "test.model").image;
}

std::vector<std::byte> Figure()
{
    const auto file = test::SourceTree() / "content/models/figure.model";
    return content::CompileModelText(content::ReadText(file), file).image;
}

class MeshTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        const BufferRingDesc vertices{0, kVertexRingBytes, kRingTypeVertex << kRingTypeShift, 0, kSkinnedVertexBytes};
        const BufferRingDesc indices{1, kIndexRingBytes, kRingTypeIndex << kRingTypeShift, 0, 2};
        // The list of rings ends with a null pointer; the two before it are what the call reports
        // as created.
        std::array<const BufferRingDesc*, 3> list{&vertices, &indices, nullptr};
        ASSERT_EQ(DynamicBuffersCreate(list), 2u);
        GeomCacheInit();
        SharedBatchInit();
        UsePipeline(kSkinnedVertexBytes);
    }
    void UsePipeline(uint32_t vertexSize)
    {
        // The old pipeline is destroyed before the next is built; assigning alone would construct
        // the new one while the old was still alive.
        pipeline.reset();
        const BufferRingDesc vertices{0, kVertexRingBytes, kRingTypeVertex << kRingTypeShift, 0, vertexSize};
        const BufferRingDesc indices{1, kIndexRingBytes, kRingTypeIndex << kRingTypeShift, 0, 2};
        pipeline = std::make_unique<test::TestPipeline>("test", vertices, indices, 0, nullptr);
        // Clears what the setup itself sent, so Draws shows only the calls of the test.
        device().ClearCalls();
    }
    void TearDown() override
    {
        pipeline.reset();
        // Test contexts are locals that have ended by now, so the current model is dropped before
        // the cache and the registry close.
        ContextSetModel(nullptr);
        GeomCacheShutdown();
        FreeChunkRegistry();
        LayerTest::TearDown();
    }
    std::vector<std::string> Draws() const
    {
        std::vector<std::string> draws;
        for (const std::string& call : app->recording->calls)
            if (call.starts_with("Draw"))
                draws.push_back(call);
        return draws;
    }

    std::unique_ptr<test::TestPipeline> pipeline;
};

TEST_F(MeshTest, AClusterIsCopiedOnceAndAgainOnlyWhenMarkedDirty)
{
    ModelImage image(Figure());
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    ModelContext context;
    ModelContextFill(context, image);
    // The figure's first buffer has eight vertices, and each copy adds this many bytes to the
    // running total.
    const uint64_t vertexBytes = 8 * kSkinnedVertexBytes;

    ASSERT_EQ(DrawClusterWith(context, 0), gfx::Result::Ok);
    ASSERT_EQ(DrawClusterWith(context, 0), gfx::Result::Ok);
    EXPECT_EQ(GeomCacheBytesCopied(), vertexBytes) << "the second draw reuses the placed vertices";
    // The mark is set on the source of the vertices, not on a cluster, and costs one more copy at
    // the next draw.
    GeomCacheMarkDirty(image.geom->buffers[0].source);
    ASSERT_EQ(DrawClusterWith(context, 0), gfx::Result::Ok);
    EXPECT_EQ(GeomCacheBytesCopied(), 2 * vertexBytes);
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    // The recorded numbers are primitive type, base vertex, vertex count, first index and triangle
    // count.
    EXPECT_EQ(draws[0], "DrawIndexedPrimitive 4 0 8 0 4") << "12 indices, 4 triangles, from the ring's start";
    EXPECT_EQ(draws[2], draws[0]) << "a dirty source is copied into the same place";

    // The same bytes loaded again are another source: they get a place of their own and are never taken for the
    // first image's vertices, even if they came to lie at the same address.
    ModelImage again(Figure());
    ASSERT_EQ(ResolveModelImage(again), ModelResult::Ok);
    ModelContext second;
    ModelContextFill(second, again);
    ASSERT_EQ(DrawClusterWith(second, 0), gfx::Result::Ok);
    EXPECT_EQ(GeomCacheBytesCopied(), 3 * vertexBytes);
    // The second image lies behind the first: base vertex 8 after its 8 vertices, first index 12
    // after its 12 indices.
    EXPECT_EQ(Draws().back(), "DrawIndexedPrimitive 4 8 8 12 4");
}

TEST_F(MeshTest, ASourceOfAnotherSizeGetsANewPlaceAndFullRingsStartAgain)
{
    std::vector<std::byte> small(2 * kSkinnedVertexBytes), large(4 * kSkinnedVertexBytes);
    const uint16_t indices[3] = {0, 1, 1};
    const auto indexBytes = std::as_bytes(std::span(indices));
    GeomCacheSetRings(0, 1);
    GeomCacheBegin(gfx::Primitive::TriangleList, kSkinnedVertexBytes);
    ASSERT_TRUE(GeomCacheUse(42, small, indexBytes));
    // The same source number with another size cannot reuse its place. Its entry is replaced, so
    // the count stays 1, but both copies count as bytes.
    ASSERT_TRUE(GeomCacheUse(42, large, indexBytes));
    EXPECT_EQ(GeomCacheEntries(), 1u);
    EXPECT_EQ(GeomCacheBytesCopied(), small.size() + large.size());
    ASSERT_EQ(GeomCacheDraw(4, 1), gfx::Result::Ok);
    // Base vertex 2 and first index 3 skip the two vertices and three indices of the first copy.
    EXPECT_EQ(Draws().back(), "DrawIndexedPrimitive 4 2 4 3 1") << "placed after the small copy";

    // Exactly the ring's length is already too much, so the largest piece that can be placed is
    // shorter than the ring.
    std::vector<std::byte> huge(kVertexRingBytes);
    EXPECT_FALSE(GeomCacheUse(43, huge, indexBytes)) << "more than a ring holds is refused, not written";
    // Two vertices short of the ring, this piece fits only an empty one. The six vertices placed
    // so far force the cache to start again, which also drops the entry of source 42.
    std::vector<std::byte> most(kVertexRingBytes - 2 * kSkinnedVertexBytes);
    ASSERT_TRUE(GeomCacheUse(44, most, indexBytes));
    ASSERT_EQ(GeomCacheDraw(1, 1), gfx::Result::Ok);
    EXPECT_EQ(Draws().back(), "DrawIndexedPrimitive 4 0 1 0 1") << "a full ring starts the cache again at 0";
    EXPECT_EQ(GeomCacheEntries(), 1u);
    const uint64_t copied = GeomCacheBytesCopied();
    ASSERT_TRUE(GeomCacheUse(44, most, indexBytes));
    EXPECT_EQ(GeomCacheBytesCopied(), copied + most.size())
        << "a piece that would reach the ring's end starts the cache again, even one already placed";
    GeomCacheEnd();
}

TEST_F(MeshTest, MorphWeightsAddTheirShareOfEachTargetsDeltas)
{
    // Cluster 0 is the base and the next two clusters are its targets. A delta line gives the
    // position change, the index of the vertex it applies to, and the normal change.
    const std::string text = "model m\n"
                             "buffer base plain\n"
                             "v 1 2 3  0 0 1  0 0\n"
                             "v 0 0 0  0 0 1  0 0\n"
                             "buffer up delta\n"
                             "d 0.5 0 0  0  0 0 0\n"
                             "buffer side delta\n"
                             "d 0.25 0.125 0  0  0.5 0 0\n"
                             "d 0.25 0 0  7  0 0 0\n"  // a vertex the base lacks: ignored
                             "cluster base targets=2 morph=1\n"
                             "i 0 1 1\n"
                             "cluster up morph=1\n"
                             "cluster side morph=1\n";
    ModelImage image(Compile(text));
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    ModelContext context;
    ModelContextFill(context, image);
    Arena arena;
    ArenaInit(arena, 1024, 16);
    MorphInit(&arena);
    MorphBindWrite(context);
    // Weights are indexed by cluster, base first, and 4096 stands for one whole, so 2048 is a
    // half.
    const int16_t weights[] = {4096, 0, 2048};
    MorphSetWeights(weights);
    ASSERT_TRUE(MorphCluster(0));
    ASSERT_TRUE(context.overrides);
    const std::span<const std::byte> morphed = (*context.overrides)[0].vertices;
    ASSERT_EQ(morphed.size(), 2 * kPlainVertexBytes);
    float first[6];
    std::memcpy(first, morphed.data(), sizeof first);
    EXPECT_FLOAT_EQ(first[0], 1.125f) << "half of the second target's 0.25; the first target has weight 0";
    // 2 + 0.5 x 0.125 = 2.0625, by the same rule as x.
    EXPECT_FLOAT_EQ(first[1], 2.0625f);
    EXPECT_FLOAT_EQ(first[3], 0.25f) << "the normal takes half of 0.5";
    // One morph of this base takes 80 bytes, which is why the arena of 40 further down is too
    // small.
    EXPECT_EQ(ArenaRoom(arena), 1024u - 80u);

    // The limit counts the base along with its targets. The base has the largest weight, 4096, and
    // takes the single place, so x returns to 1.
    MorphSetMaxTargets(1);
    ASSERT_TRUE(MorphCluster(0));
    std::memcpy(first, (*context.overrides)[0].vertices.data(), sizeof first);
    EXPECT_FLOAT_EQ(first[0], 1.0f) << "kept to one entry, the weaker target goes";

    ArenaReset(arena);
    ArenaInit(arena, 40, 16);
    MorphSetMaxTargets(0);
    EXPECT_FALSE(MorphCluster(0)) << "no room in the arena: the base draws unmorphed";
    MorphInit(nullptr);
    MorphBindWrite(context);
    // The weights are given again after each bind, here and for the empty model below.
    MorphSetWeights(weights);
    EXPECT_FALSE(MorphCluster(0)) << "without an arena nothing is morphed";
    MorphUnbind();

    // The base buffer has no vertex lines while its target does have a delta, so the refusal comes
    // from the base alone.
    ModelImage empty(Compile("model e\nbuffer base plain\nbuffer d delta\nd 1 0 0  0  0 0 0\n"
                             "cluster base targets=1 morph=1\ncluster d morph=1\n"));
    ASSERT_EQ(ResolveModelImage(empty), ModelResult::Ok);
    ModelContext emptyContext;
    ModelContextFill(emptyContext, empty);
    ArenaInit(arena, 1024, 16);
    MorphInit(&arena);
    MorphBindWrite(emptyContext);
    MorphSetWeights(weights);
    EXPECT_FALSE(MorphCluster(0)) << "a base without vertices has nothing to morph";
    MorphUnbind();
}

TEST_F(MeshTest, APoseBlendsEachBoneOntoItsParentAndCopiesForBone255)
{
    // The library is loaded from a data0 folder beside the running program, so the test does not
    // depend on the working directory.
    ASSERT_EQ(
        core::LoadMatrixLibrary(core::MatrixBuild::Release,
                                (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data0").string()),
        std::nullopt);
    core::Mat4 a = core::Mat4Identity();
    a[3][0] = 1;
    a[3][1] = 2;
    a[3][2] = 3;
    // A quarter turn about z. Its offset of 9 differs from that of a, so the result shows which
    // pose the translation came from.
    core::Mat4 b{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 9, 9, 9, 1}};
    const core::Mat4 poseA[] = {a, a};
    const core::Mat4 poseB[] = {b, b};
    // Each bone gives its index, its parent and its blend weight; a weight of 2048 takes half of
    // each pose.
    const PoseBone bones[] = {{0, 0, 0}, {0, 0, 2048}, {kPoseCopyParent, 1, 0}, {1, 1, kPoseKeep}};
    PoseBufferInit(16, 2);
    MatrixSpan span;
    ASSERT_TRUE(PoseSpanAlloc(span, 4));
    // Filled with 7s beforehand so that an output the build leaves alone can be recognised.
    span.matrices[3] = core::Mat4{{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}};
    PoseBuild(span, poseA, bones, poseB);

    // The rotation part is the plain average of a and b, as in (1 + 0) / 2 = 0.5, while the
    // translation 1, 2, 3 is that of a alone.
    const core::Mat4 blended{{0.5f, 0.5f, 0, 0, -0.5f, 0.5f, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(span.matrices[1].m[i], blended.m[i]) << i;
        EXPECT_FLOAT_EQ(span.matrices[2].m[i], blended.m[i]) << "bone 255 copies its parent, " << i;
        EXPECT_EQ(span.matrices[3].m[i], 7) << "weight 0xFFFF leaves the output";
    }
    MatrixSpan more;
    // Four matrices are taken, and 4 + 13 = 17 is one more than a half holds.
    EXPECT_FALSE(PoseSpanAlloc(more, 13)) << "a half holds 16";
    PoseBufferFlip();
    EXPECT_TRUE(PoseSpanAlloc(more, 16));
    EXPECT_NE(more.matrices, span.matrices) << "the other half";
    PoseBufferFree();
}

TEST_F(MeshTest, SwapChoicesDrawTheirListedClusters)
{
    // Each choice line for a group adds its next variant: variant 0 of group 0 shows cluster 0,
    // variant 1 shows clusters 1 and 2.
    const std::string text = "model m\n"
                             "buffer b plain\n"
                             "v 0 0 0  0 0 1  0 0\nv 1 0 0  0 0 1  0 0\nv 0 1 0  0 0 1  0 0\n"
                             "cluster b\ni 0 1 2\ncluster b\ni 0 2 1\ncluster b\ni 1 2 0\n"
                             "choice 0 0\nchoice 0 1 2\n";
    ModelImage image(Compile(text));
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    ModelContext context;
    ModelContextFill(context, image);
    // DrawSwapChoice takes no model; it draws from the current one, so this has to come first.
    ContextSetModel(&context);
    // SetUp made the pipeline for skinned vertices, but this model's buffer is plain and needs the
    // other vertex size.
    UsePipeline(kPlainVertexBytes);
    std::array<uint16_t, 4> out{};
    EXPECT_EQ(SwapChoiceClusters(context.swap, out, 0, 1), 2u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    ASSERT_EQ(DrawSwapChoice(0, 1), gfx::Result::Ok);
    EXPECT_EQ(Draws().size(), 2u);
    // Group 0 has only variants 0 and 1, and group 1 does not exist; both calls still return Ok.
    ASSERT_EQ(DrawSwapChoice(0, 2), gfx::Result::Ok);
    ASSERT_EQ(DrawSwapChoice(1, 0), gfx::Result::Ok);
    EXPECT_EQ(Draws().size(), 2u) << "a choice or group out of range draws nothing";
}

}  // namespace
