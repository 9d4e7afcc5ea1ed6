// Scene lights in both light modes over the recording device, and the daylight tint.
#include "../layer_fixture.h"

#include "render/lighting/scene_lights.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/stock_pipelines.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

// Sets scene lights by number and reads the result in two places: the stored light, and the calls
// recorded by the device. The light mode decides the route, either shader constants for two slots
// or SetLight for the fixed pipeline. The mode outlives a test, so TearDown puts the fixed one
// back, and SetUp resets the lights and clears the calls.
class SceneLightsTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        VertexShaderSystemInit(32);
        PixelShaderSystemInit(3, 32);
        ResetSceneLights();
        device().ClearCalls();
    }
    void TearDown() override
    {
        SetLightMode(LightMode::FixedFunction);
        LayerTest::TearDown();
    }
};

TEST_F(SceneLightsTest, DiffuseIsCutOnlyFromAboveAndEnableGivesTheFlagBefore)
{
    // The 2 is cut to 1 and the -1 stays, while the alpha given as 0 is stored as 1.
    SetLightDiffuse(1, {2, 0.5f, -1, 0});
    const platform::gfx::ColorValue& d = SceneLight(1).diffuse;
    EXPECT_EQ(d, (platform::gfx::ColorValue{1, 0.5f, -1, 1}));
    EXPECT_FALSE(EnableLight(1, true));
    EXPECT_TRUE(EnableLight(1, true));
    EXPECT_TRUE(EnableLight(1, false));
}

TEST_F(SceneLightsTest, InShaderModeOnlyTheFirstTwoSlotsHaveRegisters)
{
    SetLightMode(LightMode::VertexConstants);
    SetLightDirection(2, {1, 0, 0}, false);
    EXPECT_EQ(device().Count("SetVertexShaderConstants"), 0u);
    EXPECT_EQ(device().Count("SetPixelShaderConstants"), 0u);
    EXPECT_EQ(device().Count("SetLight"), 0u);
    // The vector (0, 0, 2) is stored as (0, 0, -1), turned round and brought to length one.
    SetLightDirection(0, {0, 0, 2}, true);
    EXPECT_EQ(device().Count("SetVertexShaderConstants 15 1"), 1u);
    EXPECT_EQ(device().Count("SetPixelShaderConstants 0 1"), 1u);
    EXPECT_EQ(SceneLight(0).direction, (platform::gfx::Vector3{0, 0, -1}));
    SetPrimaryLight(2);
    // Cleared after the change of primary light, so that the count covers only the direction set
    // next.
    device().ClearCalls();
    SetLightDirection(2, {1, 0, 0}, false);
    EXPECT_EQ(device().Count("SetVertexShaderConstants 15 1"), 1u) << "light 2 now owns slot 0";
}

TEST_F(SceneLightsTest, InFixedModeLightsGoToTheDeviceAndASavedCopyComesBack)
{
    SetLightDirection(3, {1, 0, 0}, false);
    EXPECT_EQ(device().Count("SetLight 3"), 1u);
    SetLightDiffuse(3, {0.25f, 0.25f, 0.25f, 1});
    PushLight(3);
    // Changes only the live light; the grey one saved by PushLight is what PopLight brings back.
    SetLightDiffuse(3, {1, 0, 0, 1});
    EXPECT_EQ(SceneLight(3).diffuse.g, 0.0f);
    PopLight(3);
    EXPECT_EQ(SceneLight(3).diffuse, (platform::gfx::ColorValue{0.25f, 0.25f, 0.25f, 1}));
    SetAmbient({1, 0.5f, 0, 1});
    // Packed as alpha, red, green, blue: 0.5 x 255 = 127.5 is cut to 0x7F, not rounded up.
    EXPECT_EQ(device().Count("SetRenderState 139 " + std::to_string(0xFFFF7F00u)), 1u);
}

TEST(DaylightTintTest, WeatherScalesTheTintBetweenItsColours)
{
    LightColour colour;
    ASSERT_TRUE(DaylightTintColour(24, {3, 0.2f}, colour));
    EXPECT_NEAR(colour.r, 0.19f, 1e-6);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
    ASSERT_TRUE(DaylightTintColour(15, {5, 0.0f}, colour));
    EXPECT_FLOAT_EQ(colour.g, 0.2f) << "clear weather takes the second colour";
    EXPECT_FALSE(DaylightTintColour(14, {3, 0.2f}, colour));
    // The grey is held at 1 before packing, which gives 0xFF in three channels, and the top byte
    // stays 0.
    EXPECT_EQ(GreyColor(1.5f), 0x00FFFFFFu);
}

}  // namespace
