// The compiled test figure drawn by the OpenGL device through its materials: skinned on the processor, morphed, lit
// by one directional light that shades its two panels apart, and found where the projection worked out here puts it.
#include "../gl_fixture.h"
#include "../hidden_app.h"
#include "../pipeline_fixture.h"

#include "content/common/job.h"
#include "content/model/model.h"
#include "pending/render.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/models/materials.h"
#include "render/models/mesh_drawing.h"
#include "render/models/render_context.h"
#include "render/textures/textures.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// The projection maps two world units to half the target, so at this size one world unit covers 64
// pixels.
constexpr uint32_t kSide = 256;
constexpr uint32_t kRingBytes = 64 * 1024;
constexpr uint32_t kBackground = 0xFF203040;
constexpr uint32_t kColourBits = 0xFFFFFF;  // the back buffer keeps no alpha

void State(gfx::RenderState state, uint32_t value)
{
    SetRenderStateCached(static_cast<uint32_t>(state), value);
}

// The order matters here: the device and its buffer rings come first, then the pools, then the
// model, and the draw finds its model, pose and materials through state set beforehand. The
// teardown at the end clears the pointers to locals before it frees what they lead to.
TEST(ModelDrawTest, ASkinnedMorphedLitFigureDrawsWhereTheProjectionSays)
{
    test::MakeGlDevice(1, 1);
    test::HiddenApp app{kSide, kSide};
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DynamicBuffersEnable();
    DeviceLayerInit();
    const BufferRingDesc vertices{0, kRingBytes, kRingTypeVertex << kRingTypeShift, kLitVertexFvf, sizeof(LitVertex)};
    const BufferRingDesc indices{1, kRingBytes, kRingTypeIndex << kRingTypeShift, 0, 2};
    // The null pointer ends the list, so the call is expected to count the two rings ahead of it.
    std::array<const BufferRingDesc*, 3> list{&vertices, &indices, nullptr};
    ASSERT_EQ(DynamicBuffersCreate(list), 2u);
    ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
    SharedBatchInit();
    ContextInit();
    TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
    ModelDirectoryInit(kModelDirectoryCapacity);
    MaterialPoolInit(kMaterialPoolRecords);
    MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);

    const auto file = test::SourceTree() / "content/models/figure.model";
    ModelImage image(content::CompileModelText(content::ReadText(file), file).image);
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    ModelContext context;
    ModelContextFill(context, image);

    // The lean target at full weight moves the upper panel 0.25 right; the arm bone moves it 0.2 more.
    Arena arena;
    ArenaInit(arena, 4096, 16);
    MorphInit(&arena);
    MorphBindWrite(context);
    // Weights are fixed point with 4096 as one, so the target counts in full.
    const int16_t weights[] = {4096, 4096};
    MorphSetWeights(weights);
    ASSERT_TRUE(MorphCluster(0));
    core::Mat4 arm = core::Mat4Identity();
    // Row 3 holds the translation, as vectors are rows here. The matrix is entry 1 of the pose,
    // the arm's place in the skeleton, while the root at entry 0 stays put.
    arm[3][0] = 0.2f;
    const core::Mat4 pose[] = {core::Mat4Identity(), arm};
    // Red 255, green 128 and blue 64 all differ, so swapped channels would fail the colour checks.
    // The context is given only this object's address, which must stay valid until the draw is
    // over.
    SkinningInput skinning{pose, 0xFFFF8040};
    ContextSetUserValue(reinterpret_cast<uintptr_t>(&skinning));

    // The shift binds tighter than the or, so the shared batch flag is added to the type bits
    // after they are in place.
    const BufferRingDesc batchVertices{0, kRingBytes, kRingTypeVertex << kRingTypeShift | kRingSharedBatch,
                                       kLitVertexFvf, sizeof(LitVertex)};
    test::TestPipeline pipeline("skinned", batchVertices, indices, kLitVertexFvf, SkinnedStreamOut);
    StockPassesInit();
    // The panel's texture is in no loaded set, so the material draws the white default texture under the light.
    MaterialList materials;
    MaterialListInitFromMatl(materials, context.materials);
    MaterialListBuild(materials, *context.materials);
    ContextSetMaterialList(&materials);

    // Half size on the screen, depth 0.5, w 1.
    gfx::Matrix4 projection;
    projection.m[0][0] = 0.5f;
    projection.m[1][1] = 0.5f;
    // A zero here and 0.5 in the translation row drop the vertex's own z, so the leaning panel
    // keeps the same depth all over.
    projection.m[2][2] = 0;
    projection.m[3][2] = 0.5f;
    DevSetTransform(gfx::TransformSlot::Projection, projection);
    DevSetTransform(gfx::TransformSlot::View, gfx::Matrix4{});
    DevSetTransform(gfx::TransformSlot::World, gfx::Matrix4{});
    // This is the way the light travels. Its length is one (0.36 + 0.64), so a dot product with a
    // unit normal is the cosine itself.
    const std::array<float, 3> towardsScreen{0, -0.6f, 0.8f};
    gfx::Light light;
    light.type = gfx::LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    light.direction = {towardsScreen[0], towardsScreen[1], towardsScreen[2]};
    ASSERT_EQ(DevSetLight(0, light), gfx::Result::Ok);
    ASSERT_EQ(DevLightEnable(0, true), gfx::Result::Ok);
    State(gfx::RenderState::Lighting, 1);
    // Without ambient light the directional light is the only source, which the expected colours
    // below rely on.
    State(gfx::RenderState::Ambient, 0);
    State(gfx::RenderState::ZEnable, 0);
    State(gfx::RenderState::CullMode, static_cast<uint32_t>(gfx::Cull::None));

    SetClearColor(kBackground);
    ASSERT_EQ(DeviceClear(), gfx::Result::Ok);
    ASSERT_EQ(DeviceBeginScene(true), gfx::Result::Ok);
    ASSERT_EQ(DrawClusterWith(context, 0), gfx::Result::Ok) << app.device->LastError();
    ASSERT_EQ(DeviceEndScene(), gfx::Result::Ok);
    EXPECT_EQ(ContextMaterial(), MaterialListAt(materials, 0)) << "the cluster's material was applied";
    const std::vector<uint32_t> pixels = test::ReadBack(*app.device);
    const uint32_t width = app.backBuffer.width;
    const uint32_t height = app.backBuffer.height;
    ASSERT_EQ(pixels.size(), size_t{width} * height);
    EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / "model_figure.bmp", pixels, width, height));

    // A world point's pixel: x/2 and y/2 on the screen, y up.
    auto at = [&](float x, float y) {
        // On a 256 by 256 target the point (0.75, 0.5) gives column (0.375 + 1) * 0.5 * 256 = 176
        // and row (1 - 0.25) * 0.5 * 256 = 96.
        const auto column = static_cast<uint32_t>((x * 0.5f + 1) * 0.5f * width);
        const auto row = static_cast<uint32_t>((1 - y * 0.5f) * 0.5f * height);
        return pixels[row * width + column] & kColourBits;
    };
    // Each panel takes the vertex colour times the cosine between its normal and the way back to the light.
    const auto lambert = [&](const std::array<float, 3>& normal) {
        // The products are subtracted because the light vector points away from the light. The
        // lower panel gets 0.8, the upper one 0.36 + 0.64 = 1.
        float cosine = 0;
        for (size_t i = 0; i < normal.size(); ++i)
            cosine -= normal[i] * towardsScreen[i];
        // A panel turned away from the light gets no light rather than a negative amount.
        return std::max(cosine, 0.0f);
    };
    const test::Rgba vertexColour = test::FromArgb(skinning.diffuse);
    struct Panel {
        const char* name;
        float x, y;
        std::array<float, 3> normal;
    };
    const std::array<Panel, 2> panels{{{"lower, facing the screen", 0.0f, -0.5f, {0, 0, -1}},
                                       {"upper, leaning up to the light", 0.75f, 0.5f, {0, 0.6f, -0.8f}}}};
    for (const Panel& panel : panels) {
        const float share = lambert(panel.normal);
        const test::Rgba lit = test::FromArgb(at(panel.x, panel.y));
        // The lower panel should show about 204, 102 and 51, the upper one the full 255, 128 and
        // 64. The tolerance of 3 absorbs rounding in the normals and the colour.
        EXPECT_NEAR(lit.r, vertexColour.r * share, 3) << panel.name;
        EXPECT_NEAR(lit.g, vertexColour.g * share, 3) << panel.name;
        EXPECT_NEAR(lit.b, vertexColour.b * share, 3) << panel.name;
    }
    // The expected reds are 255 and 204, a gap of 51, so a margin of 40 leaves room for rounding
    // yet fails if both panels are shaded alike.
    EXPECT_GT(test::FromArgb(at(0.75f, 0.5f)).r, test::FromArgb(at(0.0f, -0.5f)).r + 40) << "visibly shaded apart";
    EXPECT_EQ(at(-0.375f, 0.5f), kBackground & kColourBits)
        << "where the upper panel was before the morph and the bone moved it";
    EXPECT_EQ(at(0.0f, 1.3f), kBackground & kColourBits);
    EXPECT_EQ(at(-1.5f, -0.5f), kBackground & kColourBits);

    // The user value and the material list point at locals of this test, so both are cleared
    // before those go away.
    ContextSetUserValue(0);
    MorphUnbind();
    ContextSetMaterialList(nullptr);
    MaterialListFree(materials);
    // Stage 0 lets go of its texture before the default texture's slot is released on the next
    // line.
    SetTextureCached(0, nullptr);
    TextureReleaseSlot(*DefaultTexture());
    MaterialSlotClassesFree();
    MaterialPoolFree();
    StockPassesFree();
    TextureSystemShutdown();
    ModelDirectoryFree();
    FreeChunkRegistry();
    DynamicBuffersShutdown();
    DeviceLayerShutdown();
}

}  // namespace
