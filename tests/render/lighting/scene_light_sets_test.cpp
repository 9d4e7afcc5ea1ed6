// The scene's choice of light: the office's built-in preset with its mode, light-mode record and weather-bound reach,
// the rooms' numbered sets, and what the device is handed from the light objects.
#include "render/lighting/scene_light_sets.h"

#include "render/lighting/scene_lights.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

std::optional<SkyWeather> gWeather;

class SceneLightSetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gWeather.reset();
        SkySetHooks({[] { return gWeather; }, nullptr});
    }
    void TearDown() override { SkySetHooks({}); }
};

TEST_F(SceneLightSetsTest, PresetBecomesTheSceneSetWithItsModeAndRecord)
{
    struct Case {
        int32_t preset;
        float level;
        uint32_t shadow;
    };
    // The open midday and the lamps share the bright record; the other presets take the dim one.
    for (const Case c :
         {Case{6, 1.0f, 0x404040}, Case{0, 1.0f, 0x404040}, Case{3, 0.85f, 0x282830}, Case{5, 0.85f, 0x282830}}) {
        SetSceneLightLevel(0.1f);
        OfficeLightsChoose(c.preset);
        ASSERT_NE(SceneLightSet(), nullptr) << c.preset;
        const DayLightSet& preset = *LightSetPreset(c.preset);
        EXPECT_EQ(SceneLightSet()->lights[0].groups[1].colour, preset.lights[0].groups[1].colour) << c.preset;
        EXPECT_EQ(static_cast<int32_t>(CurrentSceneLightMode()), c.preset);
        EXPECT_FLOAT_EQ(GetSceneLightLevel(), c.level) << c.preset;
        EXPECT_EQ(GetShadowColor(), c.shadow) << c.preset;
        // The light objects follow the preset: its first light is the sun.
        EXPECT_EQ(SceneLights().sun.colour, preset.lights[0].groups[1].colour) << c.preset;
    }
    OfficeLightsChoose(7);
    EXPECT_EQ(SceneLightSet(), nullptr);
}

TEST_F(SceneLightSetsTest, RainInAMatchShortensTheReachOfTheLampAndLateSets)
{
    OfficeLightsChoose(6);
    for (int32_t set : {6, 1, 2})
        EXPECT_FLOAT_EQ(LightSetReach(set), 128.0f) << "no weather outside a match: " << set;
    SkyWeather rain;
    rain.currentPrecipitation = 0.02f;
    gWeather = rain;
    OfficeLightsChoose(6);
    for (int32_t set : {6, 1, 2})
        EXPECT_FLOAT_EQ(LightSetReach(set), 48.0f) << set;
    EXPECT_FLOAT_EQ(LightSetReach(0), 128.0f);
    EXPECT_FLOAT_EQ(SceneLights().sunReach, 48.0f);
    EXPECT_FLOAT_EQ(BuildDeviceLighting(SceneLights()).lights[0].range, 48.0f);
    rain.currentPrecipitation = 0.01f;  // a trace is not rain
    gWeather = rain;
    OfficeLightsChoose(1);
    EXPECT_FLOAT_EQ(LightSetReach(1), 128.0f);
}

TEST_F(SceneLightSetsTest, RoomSetsFillTheLightObjectsAndTheDeviceLights)
{
    EXPECT_EQ(RoomLightSetData(-1), nullptr);
    EXPECT_EQ(RoomLightSetData(kRoomLightSetCount), nullptr);
    OfficeLightsChoose(6);
    const SceneLightObjects before = SceneLights();
    EXPECT_FALSE(SceneLightsTakeRoomSet(kRoomLightSetCount));
    EXPECT_EQ(SceneLights().sun.colour, before.sun.colour) << "a set it lacks changes nothing";

    ASSERT_TRUE(SceneLightsTakeRoomSet(15));
    const RoomLightSet& hall = *RoomLightSetData(15);
    EXPECT_EQ(SceneLights().sun.glint, hall.sun.glint);
    EXPECT_FLOAT_EQ(SceneLights().fog.end, hall.fog.end);
    const DeviceLighting device = BuildDeviceLighting(SceneLights());
    EXPECT_FLOAT_EQ(device.lights[0].diffuse.r, hall.sun.colour[0]);
    EXPECT_FLOAT_EQ(device.lights[0].specular.g, hall.sun.glint[1]);
    EXPECT_FLOAT_EQ(device.lights[1].direction.x, hall.directional.direction[0]);
    // The ground's bounce comes from below, and the sky is the ambient colour.
    EXPECT_FLOAT_EQ(device.lights[2].direction.z, 1.0f);
    EXPECT_FLOAT_EQ(device.lights[2].diffuse.b, hall.ambient.ground[2]);
    const auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f); };
    EXPECT_EQ(device.ambient, 0xFF000000u | byte(hall.ambient.sky[0]) << 16 | byte(hall.ambient.sky[1]) << 8 |
                                  byte(hall.ambient.sky[2]));
}

TEST_F(SceneLightSetsTest, EveryRoomIsLitFromAboveWithinTheDevicesRange)
{
    for (int32_t n = 0; n < kRoomLightSetCount; ++n) {
        const RoomLightSet& set = *RoomLightSetData(n);
        EXPECT_LT(set.sun.direction[2], 0.0f) << n;
        EXPECT_LT(set.directional.direction[2], 0.0f) << n;
        for (float channel : set.sun.colour) {
            EXPECT_GT(channel, 0.0f) << n;
            EXPECT_LE(channel, 1.0f) << n;
        }
        EXPECT_TRUE(set.fog.end == 0 || set.fog.end > set.fog.start) << n;
    }
}

}  // namespace
