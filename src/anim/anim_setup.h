// The animation set-up of the game: starts the animation system and everything it works with, in the order they
// need each other (the system in the packed bank format and its clock, the ramp kinds, the bank table, the handler
// table and the entry cache of every animation set, the key-frame caches), installs the game's callbacks and hooks,
// and stops them all in the reverse order. The people bank of "animdata.dat" and its handlers come with it.
#pragma once

#include "anim/bank_image.h"
#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/script.h"

#include "core/last_error.h"
#include "core/resource/resource_file.h"

#include <array>
#include <cstdint>

namespace anim {

inline constexpr uint32_t kAnimSetCount = 13;
inline constexpr uint32_t kRampKindCount = 4;

/// What the game hands the set-up: the data file, the slot counts and its callbacks and hooks (any may be null).
struct AnimSetupConfig {
    core::ResFileT* file = nullptr;
    uint16_t bankSlots = 32;
    uint16_t dynamicSlots = 64;
    AnimEventCallback events = nullptr;
    AnimEventCallback silentEvents = nullptr;
    AnimBankReleaseHook release = nullptr;
    AnimBankHook relocate = nullptr;
    AnimFrameDecodeHook decode = nullptr;
};

/// The key-frame caches the game keeps: one large for the players, two small.
enum class FrameCacheId : uint8_t { Players = 0, SmallA = 1, SmallB = 2 };

/// Starts everything; the first failure is returned, with what started before it stopped again.
[[nodiscard]] core::ErrorCode AnimSetupStart(const AnimSetupConfig& config);
/// Stops everything, in the reverse order; nothing when not started.
void AnimSetupStop();
[[nodiscard]] AnimFrameCache* AnimSetupFrameCache(FrameCacheId id);
/// Loads the people bank from the data file and gives the people set its handlers.
[[nodiscard]] core::ErrorCode AnimSetupLoadPeople();

/// The handlers of the people set: each clip, when queued, starts a track on its first source at full weight; a
/// looping clip whose layer falls due with no track starts again.
[[nodiscard]] const AnimHandlerSet& PeopleHandlers();

}  // namespace anim
