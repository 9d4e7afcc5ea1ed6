// The stadium light map's sizes, its mask and blur, and the main-memory map's lookups.
#include "../gl_fixture.h"
#include "../hidden_app.h"
#include "../layer_fixture.h"

#include "core/math/matrix_stack.h"
#include "pending/render.h"
#include "render/device/app_framework.h"
#include "render/device/surface_capture.h"
#include "render/lighting/light_map.h"
#include "render/pipelines/shader_registry.h"
#include "render/scene/game_objects.h"
#include "render/scene/views.h"
#include "render/screen/primitive_batcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace render;

// Checks the stadium's light map from its parts up to a whole build. Size, mask, blur and ground
// lookup are first tested on small arrays filled by hand; the build then runs without any
// geometry, and last on a GL device where a black quad stands for the stadium. Mask alpha means
// shadow, while LightMapValue gives light, so the two run in opposite directions. The map is
// module state, which is why each test that makes or builds one ends with LightMapFree.
uint32_t Alpha(uint32_t texel)
{
    return texel >> 24;
}

TEST(LightMapTest, TheMapIsAtMostAsLargeAsTheBackBuffer)
{
    const struct {
        // The smallest of the three numbers wins: a request of 512 on 640 x 480 gives 480, while
        // 256 on 1024 x 768 stays 256.
        uint32_t requested, width, height, main;
    } cases[] = {{512, 800, 600, 512}, {512, 640, 480, 480}, {256, 1024, 768, 256}};
    for (const auto& c : cases) {
        EXPECT_EQ(LightMapSize(c.requested, c.width, c.height), c.main);
        EXPECT_EQ(LightMapSize(c.requested, c.width, c.height) / 2, c.main / 2);
    }
}

TEST(LightMapTest, TheMaskTakesItsAlphaFromBlueAndTheBlurWeighsTheNeighbourhood)
{
    std::vector<uint32_t> texels(8 * 8, 0xFFFFFFFF);
    texels[4 * 8 + 4] = 0xFF000000;  // one black texel on white
    // Copied before the first call because LightMapMask changes the texels in place.
    std::vector<uint32_t> plain = texels;
    LightMapMask(texels, true);
    EXPECT_EQ(texels[0], 0u) << "white is lit";
    EXPECT_EQ(texels[4 * 8 + 4], 0xFF000000u) << "black is full shadow, in black";
    // With false the blue byte becomes the alpha as it is, so white gives 255; with true it is
    // turned over, and white gave 255 - 255 = 0 above.
    LightMapMask(plain, false);
    EXPECT_EQ(Alpha(plain[0]), 255u);

    // Only texel (4, 4) has any alpha, so each result shows a single weight out of 66: 2550 / 66 =
    // 38 at the centre, 1530 / 66 = 23 beside it and 1020 / 66 = 15 on the diagonal, in whole
    // numbers. Three passes give the same as one, as the comparison below requires.
    LightMapBlur(texels, 8, 3);
    EXPECT_EQ(Alpha(texels[4 * 8 + 4]), 255u * 10 / 66);
    EXPECT_EQ(Alpha(texels[4 * 8 + 5]), 255u * 6 / 66);
    EXPECT_EQ(Alpha(texels[5 * 8 + 5]), 255u * 4 / 66);
    EXPECT_EQ(Alpha(texels[2 * 8 + 2]), 0u) << "outside the kernel's reach";
    std::vector<uint32_t> once = texels;
    LightMapBlur(once, 8, 1);
    // Both copies start from the same texels; if the second pass read the first one's output, the
    // alpha would spread further and the two would differ.
    std::vector<uint32_t> twice = texels;
    LightMapBlur(twice, 8, 2);
    EXPECT_EQ(once, twice) << "every pass reads the unblurred source";
}

TEST(LightMapTest, TheMainMemoryMapIsReadByGroundPoint)
{
    EXPECT_EQ(LightMapValue(0, 0), kFullLight) << "no map: full light";
    // The alpha is shadow and the lookup gives 255 minus it, so 100, 30 and 200 below read back as
    // 155, 225 and 55.
    std::vector<uint32_t> mask(kCpuMapSide * kCpuMapSide, 0);
    mask[0] = 100u << 24;
    mask[kCpuMapSide * kCpuMapSide - 1] = 30u << 24;
    // The ground from -200 to 200 spans the map, with y running against the rows: y = 200 is row
    // 0. The point (0, 0) thus lands in row 512, column 512.
    mask[512 * kCpuMapSide + 512] = 200u << 24;
    LightMapKeepCpuMap(mask);
    EXPECT_EQ(LightMapValue(-200, 200), 155) << "row 0, column 0";
    EXPECT_EQ(LightMapValue(200, -200), 225) << "row 1023, column 1023";
    EXPECT_EQ(LightMapValue(-500, 900), 155) << "held to the map's edge";
    EXPECT_EQ(LightMapValue(0, 0), 55) << "the field's centre";
    LightMapSetProjection();
    EXPECT_EQ(LightMapValueAt({0, 0, 40}), 55) << "the identity scene matrix does not move a raised point";
    // The map stays with the module after the test, and the first check above relies on there
    // being none.
    LightMapFree();
    EXPECT_EQ(LightMapValue(-200, 200), kFullLight);
}

class LightMapBuildTest : public test::LayerTest {};

TEST_F(LightMapBuildTest, WithoutStadiumGeometryNoMapIsMadeAndTheTargetIsRestored)
{
    ViewT view;
    LightMapBuild(&view, 512, 0, 1);
    EXPECT_EQ(LightMapStrength(), 0) << "strength 0 does nothing";
    // The strength is kept even though no map comes of this build, so it cannot serve as a sign
    // that one exists; LightMapHasMain tells that.
    LightMapBuild(&view, 512, 128, 1);
    EXPECT_EQ(LightMapStrength(), 128);
    EXPECT_FALSE(LightMapHasMain());
    EXPECT_EQ(LightMapHalfTexture(), nullptr);
    EXPECT_FALSE(LightMapBuilding());
    EXPECT_GE(device().Count("SetRenderTarget"), 1u);
    LightMapFree();
}

// The stadium's geometry: black over the left half of the picture from above.
int32_t DrawLeftHalfBlack(GameObj*, int32_t)
{
    PrimBatchBegin(platform::gfx::Primitive::TriangleList, BatchModulate::On, BatchTexture::Off);
    // Untextured, so its alpha comes from its colour; half way into the depth range, as the pass keeps only what
    // lies beyond its cleared depth.
    SetTextureStageStateCached(0, static_cast<uint32_t>(platform::gfx::StageState::AlphaArg1),
                               static_cast<uint32_t>(platform::gfx::TextureArg::Diffuse));
    // With identity matrices these are clip coordinates: x from -1 to 0 is the left half, y from
    // -1 to 1 the full height.
    PrimQuad({-1, -1, 0.5f}, {0, -1, 0.5f}, {0, 1, 0.5f}, {-1, 1, 0.5f}, 0xFF000000);
    PrimBatchEnd();
    return 0;
}

TEST(LightMapDrawTest, TheStadiumDrawnFromAboveShadowsTheMapsWhereItLies)
{
    test::MakeGlDevice(1, 1);
    test::HiddenApp app{256, 256};
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DynamicBuffersEnable();
    DeviceLayerInit();
    RenderRegistryInit(kRegistryPool, kRegistryTables);
    VertexShaderSystemInit(kRegistryPool);
    PrimBatchInit();
    ASSERT_EQ(GameObjInit(kGameObjTypeCount), core::ErrorCode::Ok);
    ASSERT_EQ(GameObjTypeRegister(kObjStaticStadium, sizeof(GameObj), 1, nullptr, nullptr), core::ErrorCode::Ok);
    GameObjList* scene = GameObjListMake(8, 0, nullptr, nullptr, 1, 0, kNoFixedStep);
    GameObjListSetHandler(scene, kObjStaticStadium, 0, DrawLeftHalfBlack);
    ASSERT_NE(GameObjListCreate(scene, kObjStaticStadium, 0, nullptr), nullptr);
    ViewT view;
    ViewAttachList(&view, scene, 0);
    // Keeps the quad's vertex colour as given, without a lighting calculation on it.
    SetRenderStateCached(static_cast<uint32_t>(platform::gfx::RenderState::Lighting), 0);
    for (size_t slot = 0; slot < core::kMatSlotCount; ++slot)
        core::MatSlotSet(slot, core::Mat4Identity());  // the view from above, as the view module leaves it

    LightMapBuild(&view, 128, 200, 1);
    ASSERT_TRUE(LightMapHasMain());
    ASSERT_NE(LightMapHalfTexture(), nullptr);
    int32_t pitch = 0;
    auto* bits = static_cast<uint8_t*>(LockTextureLevel(LightMapMainTexture(), 0, &pitch));
    ASSERT_NE(bits, nullptr);
    const auto texel = [&](uint32_t x, uint32_t y) { return reinterpret_cast<uint32_t*>(bits + y * pitch)[x]; };
    // On a map 128 wide the quad's edge is at column 64. Columns 20 and 100 lie well away from it,
    // so the blur does not reach them.
    EXPECT_EQ(Alpha(texel(20, 64)), 255u) << "under the stadium: full shadow";
    EXPECT_EQ(Alpha(texel(100, 64)), 0u) << "open ground";
    UnlockTextureLevel(LightMapMainTexture(), 0);
    // Ground x = -150 is 50 / 400 = 1/8 of the way across, inside the black half, and x = 150 is
    // 7/8. The result is close to 0 although the build's strength is 200, so the lookup is not
    // weakened by the strength.
    EXPECT_LT(LightMapValue(-150, 0), 10) << "the main-memory map agrees";
    EXPECT_EQ(LightMapValue(150, 0), kFullLight);
    EXPECT_EQ(ViewGetList(&view), scene) << "the view has its own list back";
    EXPECT_EQ(GameObjListCount(scene, GameObjCount::Used), 1u);

    // A reset of the device (a change of the display mode) is not refused for the maps' targets: they go before it,
    // the map in main memory stays, and the next build draws them again.
    DeviceNotifyInvalidate();
    EXPECT_EQ(DeviceResetWithRetry(app.presentation), platform::gfx::Result::Ok);
    DeviceNotifyRestore();
    EXPECT_FALSE(LightMapHasMain());
    EXPECT_EQ(LightMapHalfTexture(), nullptr);
    EXPECT_LT(LightMapValue(-150, 0), 10);
    LightMapBuild(&view, 128, 200, 1);
    EXPECT_TRUE(LightMapHasMain());
    EXPECT_NE(LightMapHalfTexture(), nullptr);

    // The maps go while the device layer is still up, and the scene list before the object system
    // it was made from.
    LightMapFree();
    GameObjListDestroy(scene);
    (void)GameObjShutdown();
    PrimBatchShutdown();
    RenderRegistryFree();
    DynamicBuffersShutdown();
    DeviceLayerShutdown();
}

}  // namespace
