#include "render/lighting/scene_light_sets.h"

#include "render/device/device_layer.h"
#include "render/lighting/scene_lights.h"
#include "render/models/render_context.h"

#include <algorithm>

namespace render {
namespace {

namespace gfx = platform::gfx;

constexpr LightVector kStraightUp{0, 0, 1};

constexpr RoomLightSet Room(LightRgb sky, LightRgb ground, LightRgb fill, LightVector fillWay, FogLightObject fog,
                            LightRgb sun, LightVector sunWay, LightRgb glint)
{
    return {{sky, ground}, {fill, fillWay}, fog, {sun, sunWay, glint}};
}

constexpr FogLightObject kClear{};
// The hall's spotlights stand in a faint haze.
constexpr FogLightObject kHallHaze{20.0f, 90.0f, 0.02f};

// The rooms stand on their z axis: a light that shines down has a negative z. The office's four sets of a grade
// are its day, its evening, a spare that repeats the day, and the lamps alone (a stadium with a roof shows no sky
// through the window). Sets 13 and 14 belong to no room and hold the plain lamp light.
constexpr std::array<RoomLightSet, kRoomLightSetCount> kRoomSets = {{
    // 0-3: the bare office of the first day
    Room({0.36f, 0.36f, 0.37f}, {0.1f, 0.09f, 0.08f}, {0.15f, 0.15f, 0.16f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.8f, 0.8f, 0.78f}, {0.3f, -0.5f, -0.8f}, {0.4f, 0.4f, 0.4f}),
    Room({0.3f, 0.28f, 0.3f}, {0.08f, 0.06f, 0.05f}, {0.12f, 0.1f, 0.14f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.78f, 0.62f, 0.46f}, {0.7f, -0.3f, -0.6f}, {0.45f, 0.35f, 0.25f}),
    Room({0.36f, 0.36f, 0.37f}, {0.1f, 0.09f, 0.08f}, {0.15f, 0.15f, 0.16f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.8f, 0.8f, 0.78f}, {0.3f, -0.5f, -0.8f}, {0.4f, 0.4f, 0.4f}),
    Room({0.32f, 0.3f, 0.27f}, {0.08f, 0.07f, 0.06f}, {0.1f, 0.1f, 0.1f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.74f, 0.68f, 0.56f}, {0.0f, -0.2f, -1.0f}, {0.35f, 0.32f, 0.28f}),
    // 4-7: the head skivor's office
    Room({0.38f, 0.37f, 0.36f}, {0.11f, 0.09f, 0.07f}, {0.16f, 0.16f, 0.18f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.82f, 0.8f, 0.76f}, {0.3f, -0.5f, -0.8f}, {0.45f, 0.45f, 0.42f}),
    Room({0.3f, 0.27f, 0.28f}, {0.09f, 0.06f, 0.05f}, {0.13f, 0.1f, 0.15f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.8f, 0.6f, 0.42f}, {0.7f, -0.3f, -0.6f}, {0.5f, 0.36f, 0.24f}),
    Room({0.38f, 0.37f, 0.36f}, {0.11f, 0.09f, 0.07f}, {0.16f, 0.16f, 0.18f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.82f, 0.8f, 0.76f}, {0.3f, -0.5f, -0.8f}, {0.45f, 0.45f, 0.42f}),
    Room({0.34f, 0.31f, 0.27f}, {0.09f, 0.08f, 0.06f}, {0.11f, 0.1f, 0.1f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.76f, 0.69f, 0.56f}, {0.0f, -0.2f, -1.0f}, {0.38f, 0.34f, 0.28f}),
    // 8-11: the corner office of a winner
    Room({0.4f, 0.38f, 0.36f}, {0.12f, 0.1f, 0.08f}, {0.17f, 0.17f, 0.19f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.86f, 0.82f, 0.76f}, {0.3f, -0.5f, -0.8f}, {0.5f, 0.48f, 0.44f}),
    Room({0.32f, 0.28f, 0.28f}, {0.1f, 0.07f, 0.05f}, {0.14f, 0.11f, 0.16f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.84f, 0.62f, 0.42f}, {0.7f, -0.3f, -0.6f}, {0.55f, 0.4f, 0.26f}),
    Room({0.4f, 0.38f, 0.36f}, {0.12f, 0.1f, 0.08f}, {0.17f, 0.17f, 0.19f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.86f, 0.82f, 0.76f}, {0.3f, -0.5f, -0.8f}, {0.5f, 0.48f, 0.44f}),
    Room({0.36f, 0.32f, 0.28f}, {0.1f, 0.08f, 0.06f}, {0.12f, 0.11f, 0.1f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.8f, 0.72f, 0.58f}, {0.0f, -0.2f, -1.0f}, {0.42f, 0.38f, 0.3f}),
    // 12: the corridor, evenly lit from the ceiling
    Room({0.4f, 0.4f, 0.42f}, {0.08f, 0.08f, 0.09f}, {0.2f, 0.2f, 0.22f}, {0.5f, 0.5f, -0.7f}, kClear,
         {0.7f, 0.7f, 0.72f}, {0.0f, 0.0f, -1.0f}, {0.3f, 0.3f, 0.32f}),
    // 13-14: spares
    Room({0.35f, 0.33f, 0.3f}, {0.08f, 0.07f, 0.06f}, {0.12f, 0.12f, 0.12f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.75f, 0.7f, 0.6f}, {0.0f, -0.2f, -1.0f}, {0.35f, 0.33f, 0.3f}),
    Room({0.35f, 0.33f, 0.3f}, {0.08f, 0.07f, 0.06f}, {0.12f, 0.12f, 0.12f}, {-0.6f, 0.4f, -0.7f}, kClear,
         {0.75f, 0.7f, 0.6f}, {0.0f, -0.2f, -1.0f}, {0.35f, 0.33f, 0.3f}),
    // 15: the trophy hall, dark around its spotlit cases
    Room({0.18f, 0.17f, 0.2f}, {0.05f, 0.04f, 0.04f}, {0.1f, 0.09f, 0.12f}, {-0.4f, 0.6f, -0.7f}, kHallHaze,
         {0.9f, 0.84f, 0.7f}, {0.1f, 0.2f, -1.0f}, {0.7f, 0.65f, 0.55f}),
    // 16-18: the meeting room by day, under a grey sky, and late
    Room({0.4f, 0.4f, 0.41f}, {0.1f, 0.1f, 0.09f}, {0.18f, 0.18f, 0.2f}, {-0.5f, 0.5f, -0.7f}, kClear,
         {0.84f, 0.82f, 0.78f}, {0.4f, -0.4f, -0.8f}, {0.45f, 0.45f, 0.42f}),
    Room({0.44f, 0.45f, 0.47f}, {0.1f, 0.1f, 0.11f}, {0.2f, 0.2f, 0.22f}, {-0.5f, 0.5f, -0.7f}, kClear,
         {0.6f, 0.62f, 0.66f}, {0.2f, -0.3f, -0.9f}, {0.25f, 0.25f, 0.27f}),
    Room({0.3f, 0.27f, 0.28f}, {0.09f, 0.06f, 0.05f}, {0.14f, 0.11f, 0.16f}, {-0.5f, 0.5f, -0.7f}, kClear,
         {0.8f, 0.6f, 0.44f}, {0.7f, -0.3f, -0.6f}, {0.5f, 0.36f, 0.25f}),
    // 19: the war room, cool under its strip lights and screens
    Room({0.3f, 0.33f, 0.38f}, {0.06f, 0.07f, 0.09f}, {0.16f, 0.2f, 0.26f}, {0.6f, -0.4f, -0.7f}, kClear,
         {0.72f, 0.76f, 0.82f}, {0.0f, 0.1f, -1.0f}, {0.4f, 0.42f, 0.46f}),
}};

// The built-in sets' further value as the data gives it: the lamps and the late afternoon carry shorter.
constexpr float kClearReach = 128.0f;
constexpr float kWetReach = 48.0f;
constexpr std::array<float, kLightPresetCount> kPresetReach = {kClearReach, 100.0f,      kClearReach, kClearReach,
                                                               kClearReach, kClearReach, 100.0f};
// The sets whose reach follows the weather.
constexpr std::array<int32_t, 3> kWeatherReachSets = {6, 1, 2};
constexpr int32_t kLampPreset = 6;
constexpr int32_t kMiddayPreset = 0;

constexpr OfficeLightModeRecord kBrightRecord{1.0f, 0x404040, 1};
constexpr OfficeLightModeRecord kDimRecord{0.85f, 0x282830, 1};

// Which device lights the light objects take.
constexpr uint32_t kSunLight = 0;
constexpr uint32_t kDirectionalLight = 1;
constexpr uint32_t kGroundLight = 2;

struct SceneLightState {
    SceneLightObjects objects;
    std::optional<DayLightSet> set;
    std::array<float, kLightPresetCount> reach = kPresetReach;
};
SceneLightState& State()
{
    static SceneLightState state;
    return state;
}

gfx::ColorValue Colour(const LightRgb& rgb)
{
    return {rgb[0], rgb[1], rgb[2], 1};
}

gfx::Vector3 Vector(const LightVector& v)
{
    return {v[0], v[1], v[2]};
}

uint8_t Channel(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

gfx::Light Directional(const LightRgb& colour, const LightVector& direction)
{
    gfx::Light light;
    light.type = gfx::LightType::Directional;
    light.diffuse = Colour(colour);
    light.direction = Vector(direction);
    return light;
}

// A built-in set's first light gives the sun, its second the directional light; its keys give the sky and the fog.
void TakeDaySet(const DayLightSet& set, float reach)
{
    constexpr size_t kDiffuseGroup = 1;
    constexpr size_t kSpecularGroup = 2;
    constexpr size_t kBounceGroup = 3;
    SceneLightObjects& objects = State().objects;
    const DayLightEntry& sun = set.lights[0];
    const DayLightEntry& fill = set.lights[1];
    const auto& sky = set.keys[0].colour;
    objects.ambient = {{sky[0], sky[1], sky[2]}, sun.groups[kBounceGroup].colour};
    objects.directional = {fill.groups[kDiffuseGroup].colour,
                           {fill.direction[0], fill.direction[1], fill.direction[2]}};
    objects.sun = {sun.groups[kDiffuseGroup].colour,
                   {sun.direction[0], sun.direction[1], sun.direction[2]},
                   sun.groups[kSpecularGroup].colour};
    // The sets keep no fog of their own for a room; the scene stays clear until a weather sets it.
    objects.fog = {};
    objects.sunReach = reach;
}

}  // namespace

SceneLightObjects& SceneLights()
{
    return State().objects;
}

const RoomLightSet* RoomLightSetData(int32_t number)
{
    if (number < 0 || number >= kRoomLightSetCount)
        return nullptr;
    return &kRoomSets[static_cast<size_t>(number)];
}

bool SceneLightsTakeRoomSet(int32_t number)
{
    const RoomLightSet* set = RoomLightSetData(number);
    if (set == nullptr)
        return false;
    SceneLightObjects& objects = State().objects;
    objects.ambient = set->ambient;
    objects.directional = set->directional;
    objects.fog = set->fog;
    objects.sun = set->sun;
    return true;
}

const DayLightSet* SceneLightSet()
{
    const std::optional<DayLightSet>& set = State().set;
    return set ? &*set : nullptr;
}

float LightSetReach(int32_t preset)
{
    if (preset < 0 || preset >= kLightPresetCount)
        return kClearReach;
    return State().reach[static_cast<size_t>(preset)];
}

const OfficeLightModeRecord& OfficeLightModeFor(int32_t preset)
{
    return preset == kMiddayPreset || preset == kLampPreset ? kBrightRecord : kDimRecord;
}

void OfficeLightsChoose(int32_t preset)
{
    SceneLightState& state = State();
    const DayLightSet* chosen = LightSetPreset(preset);
    if (chosen == nullptr) {
        state.set.reset();
        return;
    }
    state.set = *chosen;
    SceneLightModeSet(static_cast<SceneLightMode>(preset));
    const OfficeLightModeRecord& record = OfficeLightModeFor(preset);
    SetSceneLightLevel(record.level);
    SetShadowColor(record.shadowColour);
    SetLightMapShading(record.lightMapShading);
    // A game day's weather exists only in a match: there, rain shortens the reach of the lamps and the late light.
    const std::optional<SkyWeather> weather = SkyGameWeather();
    const bool wet = weather.has_value() && weather->currentPrecipitation > kOvercast;
    for (int32_t set : kWeatherReachSets)
        state.reach[static_cast<size_t>(set)] = wet ? kWetReach : kClearReach;
    TakeDaySet(*state.set, LightSetReach(preset));
}

DeviceLighting BuildDeviceLighting(const SceneLightObjects& objects)
{
    DeviceLighting out;
    gfx::Light& sun = out.lights[kSunLight];
    sun = Directional(objects.sun.colour, objects.sun.direction);
    sun.specular = Colour(objects.sun.glint);
    sun.range = objects.sunReach;
    out.lights[kDirectionalLight] = Directional(objects.directional.colour, objects.directional.direction);
    out.lights[kGroundLight] = Directional(objects.ambient.ground, kStraightUp);
    const LightRgb& sky = objects.ambient.sky;
    out.ambient = 0xFF000000u | uint32_t{Channel(sky[0])} << 16 | uint32_t{Channel(sky[1])} << 8 | Channel(sky[2]);
    return out;
}

void SceneLightsRefresh()
{
    const SceneLightObjects& objects = State().objects;
    const DeviceLighting lighting = BuildDeviceLighting(objects);
    for (uint32_t light = 0; light < lighting.lights.size(); ++light) {
        (void)DevSetLight(light, lighting.lights[light]);
        (void)DevLightEnable(light, true);
        StoreSceneLight(light, lighting.lights[light]);
    }
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::Lighting), 1);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::Ambient), lighting.ambient);
    FogSetRange(objects.fog.start, objects.fog.end);
    FogSetDensity(objects.fog.density);
}

void SceneLightsDraw(ViewT*)
{
    SceneLightsRefresh();
}

}  // namespace render
