// The frame's cluster batch drawn by the OpenGL device: two posed copies of the compiled figure in one run, parts
// that the dynamic buffers cannot hold, the rules that split runs and choose pixel shaders, and the neutral state
// that every batch leaves behind.
#include "../gl_fixture.h"
#include "../hidden_app.h"
#include "../pipeline_fixture.h"

#include "content/common/job.h"
#include "content/model/model.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/models/cluster_batch.h"
#include "render/models/mesh_drawing.h"
#include "render/models/render_context.h"
#include "render/textures/textures.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// The side given to the hidden window; the pixel helpers go by the back buffer's own width and
// height, which the scene takes back from the app.
constexpr uint32_t kSide = 128;
constexpr uint32_t kBackground = 0xFF203040;
// Drops the top byte, so a pixel counts as background on its colour alone: 0xFF203040 and
// 0x00203040 both compare as 0x203040.
constexpr uint32_t kColourBits = 0xFFFFFF;
// The room tests depend on this number, so it has to follow the figure's source file if the body
// gains or loses vertices.
constexpr uint32_t kFigureVertices = 8;  // the body cluster of the compiled figure

void State(gfx::RenderState state, uint32_t value)
{
    SetRenderStateCached(static_cast<uint32_t>(state), value);
}

/// A pose that halves the figure and moves it sideways.
std::array<core::Mat4, 2> PoseAt(float x)
{
    // Row 3 holds the offset, so x becomes 0.5x plus the offset. Both bones get the same matrix,
    // which keeps the figure rigid whichever bone a vertex picks. With an offset of -1 the
    // figure's middle goes to -1, and the projection's 0.5 brings it to -0.5, the middle of the
    // left half.
    core::Mat4 m = core::Mat4Identity();
    m[0][0] = 0.5f;
    m[1][1] = 0.5f;
    m[3][0] = x;
    return {m, m};
}

/// The figure drawn twice through the batch, with vertex rings of the given room; the pixels read back.
struct BatchScene {
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    // Whether the record list was empty once the drawing had ended.
    bool emptied = false;
    // Depth compare, cull mode, depth write and the first state of texture stage 1, in the order
    // the expected array lists them.
    std::array<uint32_t, 4> neutral{};
};

// Batch flushes the records together; OneByOne draws each record by itself and serves as the
// reference picture.
enum class DrawRoad { Batch, OneByOne };

// Starts the whole renderer, draws, reads back and stops it again, so one test can call this
// several times with different room. The room counts vertices, not bytes. Checks in here are
// EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a function that
// returns a scene.
BatchScene DrawTwoFigures(uint32_t vertexRoom, DrawRoad road = DrawRoad::Batch)
{
    BatchScene scene;
    test::MakeGlDevice(1, 1);
    test::HiddenApp app{kSide, kSide};
    EXPECT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DynamicBuffersEnable();
    DeviceLayerInit();
    const uint32_t vertexBytes = vertexRoom * sizeof(LitVertex);
    constexpr uint32_t kIndexBytes = 16 * 1024;
    const BufferRingDesc vertices{0, vertexBytes, kRingTypeVertex << kRingTypeShift | kRingSharedBatch, kLitVertexFvf,
                                  sizeof(LitVertex)};
    const BufferRingDesc indices{1, kIndexBytes, kRingTypeIndex << kRingTypeShift, 0, 2};
    // The list ends at the null pointer, so two rings are created and the count below is 2.
    std::array<const BufferRingDesc*, 3> list{&vertices, &indices, nullptr};
    EXPECT_EQ(DynamicBuffersCreate(list), 2u);
    EXPECT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
    SharedBatchInit();
    ContextInit();
    TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
    ModelDirectoryInit(kModelDirectoryCapacity);
    MaterialPoolInit(kMaterialPoolRecords);
    MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);
    {
        // This inner scope ends the image, the pipeline and the instance before the pools and
        // registries they were built over are freed below.
        const auto file = test::SourceTree() / "content/models/figure.model";
        ModelImage image(content::CompileModelText(content::ReadText(file), file).image);
        EXPECT_EQ(ResolveModelImage(image), ModelResult::Ok);
        test::TestPipeline pipeline("FFcluster", vertices, indices, kLitVertexFvf, SkinnedStreamOut);
        StockPassesInit();
        ModelInstance instance;
        InstanceInit(instance);
        // The model comes first: the material list is then set up from instance.parts.
        InstanceSetModel(instance, &image);
        MaterialList materials;
        MaterialListInitFromMatl(materials, instance.parts->materials);
        MaterialListBuild(materials, *instance.parts->materials);
        instance.materials = &materials;

        const std::array<core::Mat4, 2> left = PoseAt(-1.0f);
        const std::array<core::Mat4, 2> right = PoseAt(1.0f);
        // The records keep plain pointers to these two inputs, so both must live until the drawing
        // is over.
        const SkinningInput leftInput{left, 0xFFFFFFFF};
        const SkinningInput rightInput{right, 0xFFFFFFFF};
        // Starts from an empty list, so the two records added next are the only ones drawn.
        ClusterBatchReset();
        for (const SkinningInput* input : {&leftInput, &rightInput}) {
            // Both records share parts, material and instance and differ only in their pose, which
            // gives the batch no reason to split them except lack of room.
            ClusterRecord* record =
                ClusterAdd(nullptr, instance.parts, &materials, 0, MaterialListAt(materials, 0), &instance, {});
            EXPECT_NE(record, nullptr);
            if (record != nullptr)
                record->pose = input;
        }

        // Zero in m[2][2] drops the vertex depth and m[3][2] puts 0.5 in its place, so the near
        // and far planes cut nothing off.
        gfx::Matrix4 projection;
        projection.m[0][0] = 0.5f;
        projection.m[1][1] = 0.5f;
        projection.m[2][2] = 0;
        projection.m[3][2] = 0.5f;
        // The transforms go through the registers that the shaders mirror, as the scene sets them.
        SetVertexShaderConstMatrix(kRegProjection, projection);
        VSConstantsCommit(kRegProjection, 4);
        VSConstantIdentity(kRegView);
        VSConstantsCommit(kRegView, 4);
        VSConstantIdentity(kRegWorld);
        VSConstantsCommit(kRegWorld, 4);
        // Culling and depth compare start at values other than the neutral ones (the compare is 8
        // here and 2 is expected later), so the check on the neutral state notices a batch that
        // leaves them alone.
        State(gfx::RenderState::Lighting, 0);
        State(gfx::RenderState::ZEnable, 0);
        State(gfx::RenderState::CullMode, static_cast<uint32_t>(gfx::Cull::None));
        State(gfx::RenderState::ZFunc, 8);
        SetClearColor(kBackground);
        EXPECT_EQ(DeviceClear(), gfx::Result::Ok);
        EXPECT_EQ(DeviceBeginScene(true), gfx::Result::Ok);
        if (road == DrawRoad::Batch) {
            ClusterBatchFlush();
        } else {
            // Does by hand what a single draw needs: the pose travels as an integer in the
            // context's user value, and the material list is set beside it. The reset waits until
            // after the loop, since the loop walks the very list it empties.
            for (const ClusterRecord& record : ClusterBatchRecords()) {
                ContextSetUserValue(reinterpret_cast<uintptr_t>(record.pose));
                ContextSetMaterialList(record.materials);
                EXPECT_EQ(DrawClusterWith(*record.parts, record.subMesh), gfx::Result::Ok);
            }
            ClusterBatchReset();
        }
        EXPECT_EQ(DeviceEndScene(), gfx::Result::Ok);
        scene.emptied = ClusterBatchRecords().empty();
        // Read straight after the scene ends, before the clean-up below touches the texture stage.
        scene.neutral = {RenderStateShadow(23), RenderStateShadow(22), RenderStateShadow(14),
                         TextureStageStateShadow(1, 1)};
        scene.pixels = test::ReadBack(*app.device);
        scene.width = app.backBuffer.width;
        scene.height = app.backBuffer.height;

        // The context still holds the address of a local pose and of the local material list; both
        // are cleared before those objects go.
        ContextSetUserValue(0);
        ContextSetMaterialList(nullptr);
        ContextSetModel(nullptr);
        MaterialListFree(materials);
        // Stage 0 is unbound first, so the default texture's slot is not released while the device
        // still has it set.
        SetTextureCached(0, nullptr);
        TextureReleaseSlot(*DefaultTexture());
        StockPassesFree();
    }
    // Slot classes go before the material pool, and the device layer stops last, after the
    // buffers.
    MaterialSlotClassesFree();
    MaterialPoolFree();
    TextureSystemShutdown();
    ModelDirectoryFree();
    FreeChunkRegistry();
    SharedBatchDisable();
    DynamicBuffersShutdown();
    DeviceLayerShutdown();
    return scene;
}

/// Pixels that are not the background, in the left and the right half of the picture.
std::array<uint32_t, 2> DrawnPixels(const BatchScene& scene)
{
    // Index 0 counts columns below half the width, index 1 the rest: at 128 wide, column 63 is
    // left and column 64 is right.
    std::array<uint32_t, 2> drawn{};
    for (uint32_t row = 0; row < scene.height; ++row) {
        for (uint32_t column = 0; column < scene.width; ++column) {
            if ((scene.pixels[row * scene.width + column] & kColourBits) != (kBackground & kColourBits))
                ++drawn[column < scene.width / 2 ? 0 : 1];
        }
    }
    return drawn;
}

/// Where anything was drawn; the batch lights what it draws, so its colours are its own.
std::vector<bool> Coverage(const BatchScene& scene)
{
    // One flag per pixel, so comparing two results with == checks the size as well as every
    // position.
    std::vector<bool> covered(scene.pixels.size());
    for (size_t i = 0; i < covered.size(); ++i)
        covered[i] = (scene.pixels[i] & kColourBits) != (kBackground & kColourBits);
    return covered;
}

TEST(ClusterBatchTest, TwoPosedFiguresDrawInOneBatchAsTheyDrawAlone)
{
    const BatchScene batch = DrawTwoFigures(64);
    const BatchScene alone = DrawTwoFigures(64, DrawRoad::OneByOne);
    // Stops the test before the picture is written or walked by width and height; size_t widens
    // the product before it is compared.
    ASSERT_EQ(batch.pixels.size(), size_t{batch.width} * batch.height);
    EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / "cluster_batch_two_figures.bmp", batch.pixels, batch.width,
                              batch.height));
    const std::array<uint32_t, 2> drawn = DrawnPixels(batch);
    EXPECT_GT(drawn[0], 0u) << "the left figure";
    EXPECT_GT(drawn[1], 0u) << "the right figure";
    EXPECT_TRUE(Coverage(batch) == Coverage(alone));
    EXPECT_TRUE(
        test::SaveBmp(test::PictureFolder() / "cluster_batch_alone.bmp", alone.pixels, alone.width, alone.height));
    EXPECT_TRUE(batch.emptied);
    // less, counter-clockwise culling, depth writes on, stage 1 disabled
    EXPECT_EQ(batch.neutral, (std::array<uint32_t, 4>{2, 3, 1, 1}));
}

TEST(ClusterBatchTest, PartsThatWouldFillTheBuffersAreLeftOut)
{
    // Room for one figure but not for two: two runs, both drawn.
    const BatchScene split = DrawTwoFigures(kFigureVertices + 1);
    // With room for 9, one figure of 8 fits, but two need 16, so the batch has to draw a first run
    // before it takes the second figure. The reference has room for 64.
    EXPECT_TRUE(Coverage(split) == Coverage(DrawTwoFigures(64, DrawRoad::OneByOne)));
    // A figure whose vertices would reach the room exactly is skipped.
    const BatchScene none = DrawTwoFigures(kFigureVertices);
    // With room for 8, the 8 vertices reach the limit itself, and that already counts as too many.
    // The records are still dropped from the list.
    EXPECT_EQ(DrawnPixels(none), (std::array<uint32_t, 2>{0, 0}));
    EXPECT_TRUE(none.emptied);
}

TEST(ClusterBatchTest, RunsSplitOnKeyStatesNamesTexturesAndTheFourthWord)
{
    MaterialEntry shirt{"shirt", "OnePass", {}};
    MaterialEntry shirtCaps{"SHIRT", "OnePass", {}};
    MaterialEntry pants{"pants", "OnePass", {}};
    std::array<TextureRecord, 2> textures{};
    std::array<MaterialSlot, 1> slotA{{{&textures[0], nullptr, -1, {}}}};
    std::array<MaterialSlot, 1> slotB{{{&textures[1], nullptr, -1, {}}}};
    Material a;
    a.source = &shirt;
    a.slotCount = 1;
    a.slots = slotA.data();
    // A copy keeps the slot pointer and the count, so each variant differs from a in just the one
    // field set after it.
    Material sameName = a;
    sameName.source = &shirtCaps;
    Material otherTexture = a;
    otherTexture.slots = slotB.data();
    Material otherName = a;
    otherName.source = &pants;
    Material bare;
    bare.source = &shirt;
    const RenderStateSet states;

    // Sets nothing but the material, so that two records made here differ only by what the test
    // changes.
    const auto record = [](const Material* material) {
        ClusterRecord r;
        r.material = material;
        return r;
    };
    const ClusterRecord base = record(&a);
    EXPECT_FALSE(ClusterRecordsDiffer(base, base));
    EXPECT_FALSE(ClusterRecordsDiffer(base, record(&sameName)));  // names compare without case
    EXPECT_TRUE(ClusterRecordsDiffer(base, record(&otherTexture)));
    EXPECT_TRUE(ClusterRecordsDiffer(base, record(&otherName)));
    EXPECT_TRUE(ClusterRecordsDiffer(base, record(&bare)));  // another layer count
    ClusterRecord keyed = record(&a);
    keyed.sortKey = 1;
    EXPECT_TRUE(ClusterRecordsDiffer(base, keyed));
    ClusterRecord stated = record(&a);
    stated.states = &states;
    EXPECT_TRUE(ClusterRecordsDiffer(base, stated));
    // The word at kClusterRunWord splits a run, while the word after it may differ within one.
    ClusterRecord fourth = record(&a);
    fourth.look.block[kClusterRunWord] = std::bit_cast<uint32_t>(0.5f);
    EXPECT_TRUE(ClusterRecordsDiffer(base, fourth));
    ClusterRecord fifth = record(&a);
    fifth.look.block[kClusterRunWord + 1] = 7;
    EXPECT_FALSE(ClusterRecordsDiffer(base, fifth));
}

TEST(ClusterBatchTest, PassesChooseTheirPixelShaders)
{
    MaterialEntry twoPass{"shirt", "TwoPass", {}};
    MaterialEntry multiPass{"helmet", "MultiPass", {}};
    MaterialEntry onePass{"face", "OnePass", {}};
    // Its address is all that matters here: a texture in the second slot, or none.
    TextureRecord texture{};
    std::array<MaterialSlot, 2> withSecond{{{nullptr, nullptr, -1, {}}, {&texture, nullptr, -1, {}}}};
    std::array<MaterialSlot, 2> withoutSecond{};
    Material overlay;
    overlay.source = &twoPass;
    overlay.slotCount = 2;
    overlay.slots = withSecond.data();
    // Still two slots, but the second has no texture, which is what moves the choice away from the
    // overlay shader.
    Material plainTwo = overlay;
    plainTwo.slots = withoutSecond.data();
    Material bump;
    bump.source = &multiPass;
    Material own;
    own.source = &onePass;

    struct Case {
        const Material* material;
        bool shaderPath;
        std::string_view shader;
    };
    // A filled second slot gives overlay on either path. Without it, a TwoPass material takes spec
    // on the shader path and fixedfunction off it. MultiPass takes bump, and OnePass takes the
    // shader named by the record's own look.
    const Case cases[] = {
        {&overlay, false, "overlay"},        {&overlay, true, "overlay"}, {&plainTwo, true, "spec"},
        {&plainTwo, false, "fixedfunction"}, {&bump, false, "bump"},      {&own, true, "lux"},
    };
    for (const Case& c : cases) {
        ClusterRecord r;
        r.material = c.material;
        r.look.pixelShader = "lux";
        EXPECT_EQ(std::string_view(ClusterPixelShader(r, c.shaderPath)), c.shader) << c.material->source->name;
    }
}

}  // namespace
