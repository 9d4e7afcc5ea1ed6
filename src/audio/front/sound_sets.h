// Sound sets: everything the audio director loads for one part of the game (the menus, the online lobby, the
// office, a match). A set's descriptor names its resource file, the cue table, the list of items to load (banks,
// event data, sound modules, songs) and the callbacks run every frame. Loading a set fills a table of 32 bank slots
// that the cues play from; banks needed now and then go through a queue that starts one background load at a time,
// when heap 1 has room. One set is loaded at a time, and the director owns it with its slots, songs and streams.
#pragma once

#include "audio/front/front_end.h"

#include <array>
#include <cstdint>
#include <span>

namespace audio {

struct SndCue;

inline constexpr uint16_t kSndSetBankSlots = 32;
inline constexpr uint8_t kSndSetSongSlots = 1;
inline constexpr uint32_t kSndEventRuntimeBytes = 0x30000;
inline constexpr int kSndLoadQueueSize = 8;
inline constexpr int32_t kSndNoLoadInProgress = 0x7FFFFFFF;
/// Flush passes of `SndSetUnload`, each a wait and a sound tick.
inline constexpr int kSndUnloadFlushPasses = 20;
inline constexpr uint32_t kSndUnloadFlushMs = 25;

enum class SndLoadKind : uint32_t { Bank = 0, Song = 1, EventData = 2, Module = 3, End = 4 };
enum SndLoadFlag : uint32_t { kSndFromNestedFile = 0x01, kSndLoadInBackground = 0x02 };

/// One item of a set's load list; the list ends with an entry of kind End.
struct SndLoadEntry {
    uint32_t slot = 0;  ///< bank or song slot, or a module's secondary item
    uint32_t item = 0;
    SndLoadKind kind = SndLoadKind::End;
    int32_t extra = 0;  ///< the user value of a bank or module, or the argument of event data
    uint32_t flags = 0;
};

using SndFrameCallback = void (*)(int32_t timeStep);

/// A set's static descriptor; its file is filled at run time with the opened sound data file.
struct SndSetDesc {
    core::ResFileT* file = nullptr;
    uint16_t bankSlots = kSndSetBankSlots;
    uint8_t songSlots = kSndSetSongSlots;
    uint8_t eventRuntime = 0;
    std::span<SndCue> cues;
    std::span<SndLoadEntry> loadList;
    std::span<const SndFrameCallback> frameCallbacks;
};

using SndBankRequestCallback = void (*)(SndBankSlot* bank);

/// Loads a set: slot tables, load queue, the event runtime when asked, then every item of its list.
void SndSetLoad(SndSetDesc& descriptor);
/// Lets the mixer settle, stops everything and drops the set, its queue and its tables.
void SndSetUnload();
[[nodiscard]] bool SndSetLoaded();
/// Loads the bank of a slot at once with the user value of the slot's load-list entry.
void SndSetBankLoadNow(uint32_t slot, core::ResFileT* file, uint32_t item);
/// 1 when the bank is already there (the callback runs at once) or the request was queued; 0 when refused.
[[nodiscard]] int SndSetBankRequest(uint32_t slot, core::ResFileT* file, uint32_t item,
                                    SndBankRequestCallback callback);
void SndSetBankFree(uint32_t slot);
[[nodiscard]] int SndSetBankReady(uint32_t slot);
/// The bank of a slot, or null.
[[nodiscard]] SndBankSlot* SndSetBank(uint32_t slot);
void SndSetSongLoad(uint32_t slot, core::ResFileT* file);
[[nodiscard]] SndSong* SndSetSong(uint32_t slot);
[[nodiscard]] core::ResFileT* SndSetFile();
/// The loaded set's cue table (empty without a set).
[[nodiscard]] std::span<SndCue> SndSetCues();
/// Runs the frame callbacks of the loaded set.
void SndSetRunFrameCallbacks(int32_t timeStep);
/// One step of the background-load queue; part of the director frame.
void SndSetQueueStep();
/// Requests queued and not yet started, for tests.
[[nodiscard]] int SndSetQueuedRequests();

}  // namespace audio
