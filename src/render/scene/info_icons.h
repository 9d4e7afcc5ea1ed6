// Info icons: small symbols that float over people's heads, in the office and in a match. Each of a fixed number of
// slots holds at most one icon, a game object of the scene's list that fades in, holds, and fades out, spinning
// while it does, and that can have up to four further icons queued behind it, each shown in turn for its own hold
// time. There are ten kinds of icon, each drawn with its own model from the scene's data file; only the kinds that
// the scene uses are loaded, and an icon of a kind without a model is kept but not drawn.
//
// The icons live from InfoIconsCreate to InfoIconsDestroy; the slots' icons follow the position of the object they
// are given, which must outlive them. Main thread only.
#pragma once

#include "core/last_error.h"
#include "core/math/vector.h"
#include "render/scene/game_objects.h"

#include <array>
#include <cstdint>
#include <span>

namespace core {
struct ResFileT;
}

namespace render {

inline constexpr uint32_t kInfoIconKinds = 10;
/// The kinds' models are items 235 to 244 of the scene's data file, one per kind.
inline constexpr uint32_t kInfoIconFirstItem = 235;
inline constexpr uint32_t kInfoIconQueueLength = 4;
/// Time units of a fade in and of a fade out.
inline constexpr float kInfoIconFadeLength = 60.0f;

/// The scene that the icons are made for decides how many slots there are and which kinds are loaded.
enum class InfoIconScene : uint8_t { Office, Match, PracticeDrill, Elsewhere };
/// The slots of each scene; Elsewhere keeps the count of the scene before.
inline constexpr uint32_t kInfoIconsOffice = 16;
inline constexpr uint32_t kInfoIconsMatch = 11;
inline constexpr uint32_t kInfoIconsDrill = 22;

enum class InfoIconPhase : uint8_t { FadeIn = 0, Hold = 1, FadeOut = 2 };

/// What the icon shows over: an offset from the followed object's position (from the origin when it follows none),
/// the icon's size, and the values its maker keeps with it, carried over when the icon gives way to the next.
struct InfoIconDisplay {
    core::Vec3T offset{};
    const GameObj* follow = nullptr;
    std::array<uint32_t, 5> makerValues{};
};

struct InfoIconQueueEntry {
    uint8_t kind = 0;
    float hold = 0;  ///< time units; 0 holds until the icon is hidden
};

struct InfoIcon {
    GameObj header;
    InfoIconDisplay display;
    uint8_t kind = 0;
    InfoIconPhase phase = InfoIconPhase::FadeIn;
    float progress = 0;              ///< 0 .. 1 through the phase
    std::array<uint32_t, 2> spin{};  ///< binary angles, 2^24 to the turn; the first turns forward, the second back
    float scale = 1.0f;
    uint8_t queued = 0;
    std::array<InfoIconQueueEntry, kInfoIconQueueLength> queue{};
    uint8_t slot = 0;
};

/// How an icon looks at a point of its phase: its alpha, how fast it spins (degrees a frame) and how far below its
/// place it hangs (before its scale).
struct InfoIconLook {
    float alpha = 1;
    float spinDegrees = 0;
    float drop = 0;
};
[[nodiscard]] InfoIconLook InfoIconLookAt(InfoIconPhase phase, float progress);

/// The number of slots for the scene; Elsewhere answers the count of the last scene asked about.
[[nodiscard]] uint32_t InfoIconCountFor(InfoIconScene scene);
/// Whether the scene loads the model of that kind.
[[nodiscard]] bool InfoIconKindLoaded(InfoIconScene scene, uint32_t kind);

/// Makes the slots for the scene, registers the icons' object type with its draw in the list's first stage, and
/// loads the scene's kinds from the file (a kind whose item is missing or is no model has none). The registration's
/// failure is returned, and then nothing is made.
[[nodiscard]] core::ErrorCode InfoIconsCreate(core::ResFileT* file, GameObjList* list, InfoIconScene scene);
/// Clears every icon and lets the type, the slots and the models go; nothing when none were made.
void InfoIconsDestroy();
[[nodiscard]] bool InfoIconsMade();
[[nodiscard]] uint32_t InfoIconSlots();
[[nodiscard]] bool InfoIconHasModel(uint32_t kind);

/// Takes every icon out of the list at once; the slots are empty after.
void InfoIconsClearAll();
/// Puts a new icon of the kind in the slot, fading in: it takes over the display and the queue of the icon it
/// replaces, which goes. Null for a slot or kind out of range, or when the pool or the list is full.
InfoIcon* InfoIconReplace(uint32_t slot, uint32_t kind);
[[nodiscard]] InfoIcon* InfoIconAt(uint32_t slot);
/// Queue entries: removing moves the later ones down, inserting opens a free entry at the index (moving the later
/// ones up). Out-of-range indices, a full queue on insert and an empty one on remove change nothing.
void InfoIconQueueRemove(InfoIcon& icon, uint32_t index);
bool InfoIconQueueInsert(InfoIcon& icon, uint32_t index, InfoIconQueueEntry entry);
/// Empties the slot icon's queue and fades it out from as bright as it is now.
void InfoIconHide(uint32_t slot);
/// Moves every icon on by the time units elapsed: its phase, the next of its queue, or away at the end.
void InfoIconsStep(float elapsed);

}  // namespace render
