// Environment cube maps on the recording device: when they exist, how often the cube is drawn, and that a lost
// device gets back the last picture without drawing again.
#include "../layer_fixture.h"

#include "pending/render.h"
#include "render/lighting/env_map.h"
#include "render/scene/game_objects.h"
#include "render/scene/views.h"

#include <gtest/gtest.h>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// Follows a known colour from the scene into the environment cubes and back after a device loss. A
// one-object scene has a handler that fills the current render target with this colour and counts
// its runs, so the texels show where the picture went and the counter shows how often it was
// drawn. The option query must be set before EnvMapStart, which decides from it whether the cubes
// exist.
constexpr uint32_t kPainted = 0xFF00FF00;
int32_t gFaceDraws = 0;

// The stadium paints the face it is drawn into, so that the picture can be followed through the copies.
int32_t PaintTarget(GameObj*, int32_t)
{
    // Counted before the surface is fetched, so a run counts even when there is no target or the
    // lock fails.
    ++gFaceDraws;
    gfx::Surface* surface = GetRenderTargetSurface();
    gfx::LockedRect locked;
    if (surface != nullptr && surface->Lock(locked, nullptr, 0) == gfx::Result::Ok) {
        const gfx::SurfaceDesc desc = surface->Desc();
        // Rows are stepped by the pitch in bytes, which may be larger than width x 4, so the
        // address is worked out on a byte pointer and cast afterwards.
        for (uint32_t y = 0; y < desc.height; ++y)
            for (uint32_t x = 0; x < desc.width; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch)[x] = kPainted;
        (void)surface->Unlock();
    }
    ReleaseIfAny(surface);
    return 0;
}

// Outlives a test and is not reset in SetUp, so both tests that call EnvMapStart set it first.
bool gOptionOn = false;
bool Option()
{
    return gOptionOn;
}

// Reads the first texel of the +X face at level 0. A failed lock gives 0, which equals neither
// kPainted nor the non-zero value the blurred cube is tested for, so it fails the test instead of
// passing unnoticed.
uint32_t FirstTexel(gfx::BaseTexture* texture)
{
    auto* cube = static_cast<gfx::CubeTexture*>(texture);
    gfx::Surface* face = cube->FaceSurface(gfx::CubeFace::PositiveX, 0);
    gfx::LockedRect locked;
    uint32_t texel = 0;
    if (face->Lock(locked, nullptr, gfx::kLockReadOnly) == gfx::Result::Ok) {
        texel = *static_cast<uint32_t*>(locked.bits);
        (void)face->Unlock();
    }
    face->Release();
    return texel;
}

class EnvMapTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        // Calls Start with its own preparation step instead of LayerTest::SetUp, so that this
        // device lists X8R8G8B8 among its texture formats.
        Start([](gfx::RecordingDevice& device) { device.textureFormats.insert(gfx::Format::X8R8G8B8); });
        gFaceDraws = 0;
        ASSERT_EQ(GameObjInit(kGameObjTypeCount), core::ErrorCode::Ok);
        ASSERT_EQ(GameObjTypeRegister(kObjStaticStadium, sizeof(GameObj), 1, nullptr, nullptr), core::ErrorCode::Ok);
        scene = GameObjListMake(8, 0, nullptr, nullptr, 1, 0, kNoFixedStep);
        GameObjListSetHandler(scene, kObjStaticStadium, 0, PaintTarget);
        ASSERT_NE(GameObjListCreate(scene, kObjStaticStadium, 0, nullptr), nullptr);
        ViewAttachList(&view, scene, 0);
        EnvMapSetOptionQuery(Option);
        EnvTexturesRegister();
    }
    void TearDown() override
    {
        // The cubes go while the device is still there, and the list goes before the object system
        // that holds its type; the device layer is last.
        EnvMapStop();
        EnvTexturesUnregister();
        GameObjListDestroy(scene);
        (void)GameObjShutdown();
        LayerTest::TearDown();
    }
    ViewT view;
    GameObjList* scene = nullptr;
};

TEST_F(EnvMapTest, WithTheOptionOffNoCubeExists)
{
    gOptionOn = false;
    EnvMapStart();
    EXPECT_FALSE(EnvMapStarted());
    EXPECT_EQ(EnvTexture("Cubemap"), nullptr);
    EnvMapRenderIfNeeded(&view);
    EXPECT_EQ(gFaceDraws, 0);
}

TEST_F(EnvMapTest, TheCubeIsDrawnOnceUntilInvalidatedAndSurvivesALostDevice)
{
    gOptionOn = true;
    EnvMapStart();
    ASSERT_TRUE(EnvMapStarted());
    ASSERT_NE(EnvTexture("Cubemap"), nullptr);
    ASSERT_NE(EnvTexture("BlurryCubemap"), nullptr);
    const uint32_t levels = static_cast<gfx::CubeTexture*>(EnvTexture("Cubemap"))->LevelCount();

    EnvMapRenderIfNeeded(&view);
    // The handler runs once for each face of each level: a cube of 3 levels would give 6 x 3 = 18
    // runs.
    EXPECT_EQ(gFaceDraws, static_cast<int32_t>(6 * levels)) << "every face at every level";
    EXPECT_TRUE(EnvMapRendered());
    EXPECT_FALSE(EnvMapRendering());
    EnvMapRenderIfNeeded(&view);
    EXPECT_EQ(gFaceDraws, static_cast<int32_t>(6 * levels)) << "drawn once";
    EXPECT_EQ(FirstTexel(EnvTexture("Cubemap")), kPainted);

    // The argument true stands for the loss, which drops the textures, and false for the return,
    // which makes and refills them. Pointers from EnvTexture must therefore be fetched anew
    // afterwards.
    EnvMapOnReset(true);
    EXPECT_EQ(EnvTexture("Cubemap"), nullptr);
    EnvMapOnReset(false);
    ASSERT_NE(EnvTexture("Cubemap"), nullptr);
    EXPECT_EQ(FirstTexel(EnvTexture("Cubemap")), kPainted) << "refilled from the copy";
    EXPECT_NE(FirstTexel(EnvTexture("BlurryCubemap")), 0u) << "the blurred cube comes back as well";
    EXPECT_EQ(gFaceDraws, static_cast<int32_t>(6 * levels)) << "without drawing again";
    EXPECT_TRUE(EnvMapRendered()) << "the copies refilled both cubes, so none is asked for again";

    EnvMapInvalidate();
    EnvMapRenderIfNeeded(&view);
    // The counter runs on from the first drawing: 6 x levels then and 6 x levels now.
    EXPECT_EQ(gFaceDraws, static_cast<int32_t>(12 * levels));
    EXPECT_EQ(GameObjListCount(scene, GameObjCount::Used), 1u) << "the view keeps its objects";
}

TEST_F(EnvMapTest, TheRenderCacheDrawsAfterTheSceneAndLeavesWithItsPool)
{
    RenderCacheStart(scene);
    // The stadium made in SetUp and the cache's own object.
    EXPECT_EQ(GameObjListCount(scene, GameObjCount::Used), 2u);
    GameObjListRunStage(scene, 1, 0);
    EXPECT_EQ(gFaceDraws, 1) << "the stadium of priority 2 runs, then the cache of 16";
    RenderCacheStop();
    EXPECT_EQ(GameObjListCount(scene, GameObjCount::Used), 1u);
    EXPECT_EQ(GameObjCreate(kObjRenderCache, 0, nullptr), nullptr) << "its type is gone";
}

}  // namespace
