// The sky dome's choice of model and the scene's light sets. A light set is the palette of lights that a time of day
// and a weather give a scene; the light module eases the current set toward the next one across the day. The seven
// built-in sets stay fixed; a blended set is the caller's. The light mode (1 day, 2 dusk, 3 night or heavy weather)
// is read by the material hooks and the office.
#pragma once

#include "core/math/angle.h"
#include "core/math/vector.h"
#include "core/resource/resource_file.h"
#include "render/scene/game_objects.h"

#include <array>
#include <cstdint>
#include <optional>

namespace render {

/// What the sky and the light blend read of the game day's weather.
struct SkyWeather {
    int32_t dayPhase = 0;            ///< 2 to 5 through the day
    float phaseProgress = 0;         ///< 0 to 1 through the phase
    float dayPrecipitation = 0;      ///< the day's precipitation intensity; above kOvercast the sky is grey
    float currentPrecipitation = 0;  ///< the amount falling now
    float fogStart = 0;
    float fogEnd = 0;
    uint32_t fogColour = 0;
};
inline constexpr float kOvercast = 0.01f;

enum class SkyKind : int32_t { Open, Bowl, Roofed };

/// The item of the stadium data file that holds the sky dome for that kind of stadium in this weather.
[[nodiscard]] int32_t SkyItemForWeather(SkyKind kind, const SkyWeather& weather);

inline constexpr size_t kLightGroups = 4;
inline constexpr size_t kLightEntries = 8;
inline constexpr size_t kLightHeaderRoom = 8;

/// One coloured part of a light, matched between sets by its word.
struct DayLightGroup {
    uint32_t word = 0;
    std::array<float, 3> colour{};
    float reach = 0;  ///< how far the part carries
};
struct DayLightEntry {
    std::array<DayLightGroup, kLightGroups> groups{};
    std::array<float, 4> direction{};  ///< x, y, z and strength
};
/// A time-keyed colour of the set (ambient and fog through the day).
struct DayLightKey {
    std::array<float, 4> at{};
    std::array<float, 4> colour{};
};
struct DayLightSet {
    uint32_t keyCount = 0;
    std::array<DayLightKey, kLightHeaderRoom> keys{};
    std::array<DayLightEntry, kLightEntries> lights{};
};
inline constexpr int32_t kLightPresetCount = 7;

/// The built-in set of that number; null for any other number.
[[nodiscard]] const DayLightSet* LightSetPreset(int32_t number);

/// Moves the destination, a copy of the source unless it is the source, toward the target by the fraction (cut to
/// 0..1): colours of groups whose words match, and every key toward the target's key of its number or its last.
/// `weather` is the game day's, when one exists; it sets the reach of the far light.
void LightSetBlend(DayLightSet& destination, const DayLightSet& source, const DayLightSet& target, float fraction,
                   const std::optional<SkyWeather>& weather);

/// The match's modes follow the day; a scene lit by a built-in set chosen by number takes that number, so the
/// office under its lamps is in mode 6.
enum class SceneLightMode : int32_t { Day = 1, Dusk = 2, Night = 3, Indoors = 6 };
[[nodiscard]] SceneLightMode CurrentSceneLightMode();
/// Night whenever the weather is heavy; otherwise by the day phase.
void SceneLightModeUpdate(int32_t dayPhase, bool heavyWeather);
void SceneLightModeSet(SceneLightMode mode);

/// A light that follows the camera.
struct LightRecord {
    core::Vec3T direction{0, 0, 1};
};
/// The active camera's forward direction, with y turned over; the record is kept when no camera is active.
void LightDirectionUpdate(LightRecord& light, const std::optional<std::array<core::Angle, 3>>& cameraRotation);

// --- the sky object ---

/// The sky's model must fit this buffer.
inline constexpr uint32_t kSkyModelBytes = 107972;
inline constexpr std::string_view kSkyTextureSet = "SkyObj";

/// What the sky reads of the game beside the database: the game day's weather (none outside a match) and the
/// stadium data file that holds the domes. The shell binds them; unbound, there is no weather and no file, so no sky
/// is made.
struct SkyHooks {
    std::optional<SkyWeather> (*weather)() = nullptr;
    core::ResFileT* (*stadiumFile)() = nullptr;
};
void SkySetHooks(const SkyHooks& hooks);
/// The game day's weather through the bound hook; none outside a match, or unbound.
[[nodiscard]] std::optional<SkyWeather> SkyGameWeather();

/// The sky kind of the match's stadium: the game row's stadium, then that stadium's kind; Open when either read fails
/// or the kind is none of the three.
[[nodiscard]] SkyKind SkyKindOfMatchStadium();

/// Makes the one sky in the list, drawn first of all; the sky that exists already, or none when its dome cannot
/// be read (missing, larger than its buffer, or damaged).
GameObj* SkyCreate(GameObjList* list);
/// Takes the sky out of the list and frees its dome and textures.
void SkyDestroy(GameObjList* list);
/// The list's first-stage handler of the sky: draws the dome while it is visible. Always 0.
int32_t SkyDraw(GameObj* object, int32_t time);
void SkySetVisible(bool on);
[[nodiscard]] GameObj* SkyObject();
/// The dome's item, or -1 without a sky.
[[nodiscard]] int32_t SkyItem();
/// The scene's fog from the game day's weather; nothing without one.
void SkyFogUpdate();

}  // namespace render
