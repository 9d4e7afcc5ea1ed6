// The moving and still objects of the stadium scene that the match's "Statics" module looks after: up to 30 objects
// that fly over the stadium now and then (which are made with the scene's own draws, never the game's), and the
// still scene objects that register a kind each, whose per-kind update runs once a frame. The scene draws them; this
// module only decides when one is made, where, and which are marked changed.
#pragma once

#include "franchise/data/db.h"
#include "match/setup/match_teams.h"

#include <array>
#include <cstdint>

namespace match {

inline constexpr int32_t kSkyObjectSlots = 30;
/// One in this many empty slots makes a flying object, at most one a frame.
inline constexpr int32_t kSkyObjectChance = 150;
inline constexpr int32_t kNoSkyObject = -1;
inline constexpr size_t kStaticObjectCapacity = 64;

/// A still object of the stadium scene: its kind and its flag word (bit 0 held, bits 1 and 2 moved or lit, bit 3
/// changed this frame).
struct StaticSceneObject {
    int32_t kind = 0;
    uint32_t flags = 0;
};
inline constexpr uint32_t kStaticHeld = 1u << 0;
inline constexpr uint32_t kStaticMoved = 1u << 1;
inline constexpr uint32_t kStaticLit = 1u << 2;
inline constexpr uint32_t kStaticChanged = 1u << 3;
using StaticObjectUpdate = void (*)(StaticSceneObject& object);

/// One frame of the stadium scene: its pieces and particles, then, while the scene lets objects fly, the slots.
void SkyObjectsUpdate();
/// The handle held in a slot; kNoSkyObject when it is empty.
[[nodiscard]] int32_t SkyObjectInSlot(int32_t slot);
/// The kind's update, run for each of its objects by SceneObjectsTick; null leaves the kind without one.
void StaticObjectKindSet(int32_t kind, StaticObjectUpdate update);
/// A new still object of the kind; null when the table is full.
[[nodiscard]] StaticSceneObject* StaticObjectRegister(int32_t kind);
/// Runs the update of every registered still object, then marks it changed when it is not held and has moved or
/// been lit.
void SceneObjectsTick();
/// The module's stop: the scene's pieces let go of their stadium data, the slots and the still objects are emptied.
void StaticsRelease();

/// The module's start: the stadium set-up of the home team (GINF.GHTG) under the match's weather, with the items that
/// the stadium data file holds; it is kept for the match and starts the stadium's scene and the figures' uniforms.
/// Then the crowd level of the match is computed. The first failure of the reads is reported.
[[nodiscard]] franchise::DbResult StadiumStaticsSetup();
/// The set-up that the start kept; zeroed before a start and after a failed one.
[[nodiscard]] const StadiumSetup& MatchStadiumSetup();
/// The stadium set-up's view of the match's weather: fair ground, its temperature and precipitation, and the sky's
/// phase and progress as the lighting; a fair day with no weather record.
[[nodiscard]] StadiumWeather StadiumWeatherOfMatch();

}  // namespace match
