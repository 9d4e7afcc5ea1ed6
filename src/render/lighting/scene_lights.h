// Scene lights and the per-frame shader constants. Scenes are lit either by the device's fixed-function lights and
// material or by constants that the programs of the shader pack read, as the light mode says. Four scene lights
// each keep one saved copy; light sets prepared by the game are applied whole; the scene-wide light level, global
// alpha and shadow colour feed the vertex streams; and the "colormul" tint darkens the stadium and the field by
// the day's weather.
#pragma once

#include "core/math/matrix.h"
#include "platform/graphics/device.h"

#include <array>
#include <cstdint>

namespace render {

constexpr uint32_t kSceneLights = 4;
constexpr uint32_t kLightSetLights = 3;

struct LightColour {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

/// A light set prepared with the scene: the ambient colour and up to three lights, each with its colour and
/// direction.
struct LightSet {
    int32_t count = 0;
    LightColour ambient;
    struct Entry {
        LightColour colour;
        platform::gfx::Vector3 direction;
    };
    std::array<Entry, kLightSetLights> lights{};
};

/// The weather of the game day that the tint reads: its kind and the factor that follows it.
struct DaylightWeather {
    int32_t kind = 0;
    float factor = 0;
};

void ResetSceneLights();
/// With position the vector is also the light's position, and the direction is its negation made unit length.
void SetLightDirection(uint32_t light, platform::gfx::Vector3 vector, bool withPosition);
/// The second colour's fourth component is the material power; null keeps it.
void SetLightSpecular(uint32_t light, LightColour colour, const LightColour* second);
/// Each channel is cut to at most 1.
void SetLightDiffuse(uint32_t light, LightColour colour);
void SetAmbient(LightColour colour);
/// The flag before.
bool EnableLight(uint32_t light, bool on);
void PushLight(uint32_t light);
void PopLight(uint32_t light);
void ApplyLight(uint32_t light, bool enable);
/// Keeps a light that the device was given directly as the scene's own, switched on, so that what sends the scene's
/// lights again (the characters' batch) sends the same one.
void StoreSceneLight(uint32_t light, const platform::gfx::Light& value);
/// The light takes the registers of slot 0.
void SetPrimaryLight(uint32_t light);
void SetSpecularStates(bool on);
void SetLightingStates(bool on);
void ApplyLightSet(const LightSet& set);
/// The level (1.0 until set) by which the streams and the stock-lit fill colour their vertices.
void SetSceneLightLevel(float level);
[[nodiscard]] float GetSceneLightLevel();
/// The alpha (255 until set) that the streams and the stock-lit fill put into every vertex colour, kept in the top
/// byte of the word; while vertex programs light the streams it is also the fourth component of vertex constant 19,
/// as alpha / 255.
void SetGlobalAlpha(uint8_t alpha);
[[nodiscard]] uint32_t GetGlobalAlpha();
void SetLightMapShading(uint8_t on);
[[nodiscard]] uint8_t GetLightMapShading();
void SetShadowColor(uint32_t colour);
[[nodiscard]] uint32_t GetShadowColor();
/// The level as a grey ARGB word with no alpha.
[[nodiscard]] uint32_t GreyColor(float level);
/// The light's current state, for the device and for tests.
[[nodiscard]] const platform::gfx::Light& SceneLight(uint32_t light);
[[nodiscard]] const platform::gfx::Material& SceneMaterial();

/// The per-frame constants from the matrix slots and the scene's matrix; the view's colour when a view colour
/// is given.
void SetFrameShaderConstants(const core::Mat4& sceneMatrix, const LightColour* viewColour);
/// The tint of an object kind on a day, or false for a kind the table does not hold.
bool DaylightTintColour(int32_t objectKind, const DaylightWeather& weather, LightColour& colour);
/// Selects "colormul" with the tint for a kind the table holds; other kinds change nothing.
bool ApplyDaylightTint(int32_t objectKind, const DaylightWeather& weather);

}  // namespace render
