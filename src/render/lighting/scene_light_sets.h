// The light that the scene is drawn in now. A scene takes a light set: one of the built-in sets chosen by the light
// module (the office's lamps at its start), or one of the office's numbered room sets as a room is entered. Either
// is copied into the scene's four light objects (ambient, directional, fog and sun), and a refresh hands those to
// the device: the sun and the directional light as the first two device lights, the ground's bounce from below as
// the third, the sky's colour as the ambient light, the fog's range and density to the fog settings. The lights'
// draw callback refreshes them on every view it is added to. Main thread only.
#pragma once

#include "platform/graphics/device.h"
#include "render/lighting/sky_lights.h"
#include "render/scene/views.h"

#include <array>
#include <cstdint>
#include <optional>

namespace render {

using LightRgb = std::array<float, 3>;
using LightVector = std::array<float, 3>;

/// The sky's light over everything, and the colour that the ground throws back up.
struct AmbientLightObject {
    LightRgb sky{};
    LightRgb ground{};
};
struct DirectionalLightObject {
    LightRgb colour{};
    LightVector direction{};  ///< the way the light travels
};
/// Fog begins at `start` and is whole at `end`; an end not beyond the start leaves the scene clear.
struct FogLightObject {
    float start = 0;
    float end = 0;
    float density = 0;
};
struct SunLightObject {
    LightRgb colour{};
    LightVector direction{};
    LightRgb glint{};  ///< its highlights on shiny surfaces
};

enum class SceneLightKind : int32_t { Ambient = 0, Directional = 1, Fog = 2, Sun = 3 };

/// The scene's light objects, one of each kind, and how far the sun's light carries.
struct SceneLightObjects {
    AmbientLightObject ambient;
    DirectionalLightObject directional;
    FogLightObject fog;
    SunLightObject sun;
    float sunReach = 0;
};
[[nodiscard]] SceneLightObjects& SceneLights();

/// One of the office rooms' light sets: six ambient values, six directional, three of fog and nine of the sun.
struct RoomLightSet {
    AmbientLightObject ambient;
    DirectionalLightObject directional;
    FogLightObject fog;
    SunLightObject sun;
};
inline constexpr int32_t kRoomLightSetCount = 20;
/// The room light set of that number; none outside 0 to kRoomLightSetCount - 1.
[[nodiscard]] const RoomLightSet* RoomLightSetData(int32_t number);
/// Copies the room set into the scene's light objects; false, with nothing changed, for a number it lacks.
bool SceneLightsTakeRoomSet(int32_t number);

/// The built-in set that lights the scene now; none before a choice, or after a number past the last preset.
[[nodiscard]] const DayLightSet* SceneLightSet();
/// The further value kept with each built-in set: how far its sun carries.
[[nodiscard]] float LightSetReach(int32_t preset);

/// What the light-mode choice applies: the scene's light level, the shadows' colour (RGB) and the light-map shading.
struct OfficeLightModeRecord {
    float level = 1;
    uint32_t shadowColour = 0;
    uint8_t lightMapShading = 0;
};
/// The record for a preset: one for the open midday and the lamps (0 and 6), another for the others.
[[nodiscard]] const OfficeLightModeRecord& OfficeLightModeFor(int32_t preset);

/// The office's choice of light: preset n (0 to 6) becomes the scene's set and the light mode, its light-mode
/// record is applied and its light objects are filled from it. The reach of sets 6, 1 and 2 becomes the wet one
/// while a game day's weather (a match) lets more than a trace fall, else the clear one. A number above 6 leaves
/// the scene without a set.
void OfficeLightsChoose(int32_t preset);

/// The three device lights (sun, directional, ground bounce) and the packed ambient colour of the light objects.
struct DeviceLighting {
    std::array<platform::gfx::Light, 3> lights{};
    uint32_t ambient = 0;
};
[[nodiscard]] DeviceLighting BuildDeviceLighting(const SceneLightObjects& objects);
/// Hands the light objects to the device and the fog settings; the lighting state goes on.
void SceneLightsRefresh();
/// The lights' draw callback of a view's first stage.
void SceneLightsDraw(ViewT* view);

}  // namespace render
