// The cue player, the sound categories and the director frame. Game code asks for sounds by cue number: a cue names
// a patch of a bank in one of the loaded set's slots, a base volume and a category. The category decides the final
// volume (a user level and an optional distance attenuation) and, for a sound placed on the field, its pan and
// elevation around the category's listener. A cue still sounding re-triggers only after a random short gap (random
// stream 1, so that sound never disturbs the game's draws). The director frame runs once a frame: the set's frame
// callbacks, the background-load queue, 16 delayed-cue slots and the front end's tick.
//
// Always: with no set loaded every play call answers kSndNothingPlayed (or -1 for `SndPlayBankPatch`); levels are
// 0..127 at the interfaces and categories are set as 0..99.
#pragma once

#include "audio/front/front_end.h"
#include "core/math/vector.h"

#include <array>
#include <cstdint>
#include <span>

namespace audio {

inline constexpr int kSndCueCount = 168;
inline constexpr int kSndCategoryCount = 14;
inline constexpr int kSndDelayedCueSlots = 16;
inline constexpr int kSndReplayVoiceSlots = 48;
inline constexpr int32_t kSndNothingPlayed = 0x7FFFFFFF;
inline constexpr int kSndAudioSettingCount = 9;
/// A category without a stream of its own.
inline SndStream* const kSndNoCategoryStream = reinterpret_cast<SndStream*>(~uintptr_t{0});

/// One row of the cue table; the last start and voice are kept across sets.
struct SndCue {
    int32_t cue = 0;
    int32_t bankSlot = 0;
    int32_t patch = 0;
    uint8_t volume = 127;
    uint8_t category = 0;
    uint32_t lastStart = 0;
    int32_t lastVoice = kSndNothingPlayed;
};

/// Distance attenuation of a category.
struct SndAttenuation {
    float maximumDistance = 0;  ///< at or beyond it the sound is silent
    float fullVolumeDistance = 0;
    float factorWithoutPosition = 1;
    float factorWithPosition = 1;
};

struct SndCategory {
    SndStream* stream = nullptr;  ///< null, a stream, or kSndNoCategoryStream
    SndAttenuation* attenuation = nullptr;
    void (*step)(SndAttenuation& attenuation) = nullptr;
    core::Vec3T listener;
    uint32_t listenerHeading = 0;  ///< a 24-bit binary angle of the ground plane
    uint8_t level = 0;             ///< 0..255, the user setting x 2.55
};

/// Where a placed sound sounds from: its volume, pan and elevation after its category.
struct SndPlacement {
    int volume = 0;
    bool positioned = false;
    uint16_t azimuth = 0;
    int16_t elevation = 0;
};

/// What the director needs of the game, bound by the shell; without a binding the defaults below hold.
struct SndDirectorHooks {
    bool (*matchWorldIdle)() = nullptr;    ///< a match whose world is idle
    bool (*inMatch)() = nullptr;           ///< a match is running (replay records, stream volumes)
    int32_t (*playPhase)() = nullptr;      ///< the current play phase; 3 while a play runs
    bool (*onlineMatch)() = nullptr;       ///< every bank loads at once in an online match
    bool (*mainFrontEndRuns)() = nullptr;  ///< the main menus are up
    int32_t (*gameSetting)(int32_t setting) = nullptr;
    void (*mediaVolume)(int32_t type, int32_t value) = nullptr;  ///< the media player's volume follows master and music
    void (*replayRecord)(int32_t cue, const core::Vec3T* position, int32_t volume, int32_t kind) = nullptr;
};
void SndSetDirectorHooks(const SndDirectorHooks& hooks);
[[nodiscard]] const SndDirectorHooks& SndGetDirectorHooks();

inline constexpr int32_t kSndPlayPhaseRunning = 3;

// Cues.
/// The voice; kSndNothingPlayed when nothing started; -1 in a match whose world is idle.
[[nodiscard]] int32_t SndPlayCue(int32_t cue, const core::Vec3T* position, int volume);
[[nodiscard]] int32_t SndPlayCueDefault(int32_t cue, const core::Vec3T* position);
/// Volume = base x scale / 128.
[[nodiscard]] int32_t SndPlayCueScaled(int32_t cue, const core::Vec3T* position, int scale);
/// The pan given directly; the volume after the category without position.
[[nodiscard]] int32_t SndPlayCueAtPan(int32_t cue, int volume, uint16_t pan);
/// Any patch of a slot through the category rules; the voice or -1.
[[nodiscard]] int32_t SndPlayBankPatch(uint32_t slot, uint32_t patch, int category, const core::Vec3T* position,
                                       int volume);
void SndCueStop(int32_t cue);
void SndCueSetVolumeMirrored(int32_t cue, int ticks, int volume);
[[nodiscard]] bool SndCueIsPlaying(int32_t cue);
/// The row of a cue of the loaded set, or null.
[[nodiscard]] SndCue* SndCueRow(int32_t cue);

// Categories.
[[nodiscard]] SndCategory& SndGetCategory(int category);
/// Copies the static initial records into the categories (listeners, attenuations, no streams).
void SndCategoriesInit(std::span<const SndCategory> initial);
/// volume x attenuation factor x level / 255, truncated; 0 in category 4 becomes 1.
[[nodiscard]] int SndCategoryVolume(int category, int volume);
/// Places a sound of a category: attenuation, level, pan and elevation.
[[nodiscard]] SndPlacement SndPlaceByCategory(int category, int volume, const core::Vec3T* position);
void SndCategorySetLevel(int category, int value);
void SndCategoryFade(int category, int ticks, int volume);
[[nodiscard]] bool SndCategoryStreamBusy(int category);
[[nodiscard]] SndStream* SndGetStream(int category);
void SndSetCategoryStream(int category, SndStream* stream);
void SndStopCategoryStreamOf(int which);
/// The first frame callback of the match set.
void SndCategoryStep(int32_t timeStep);

// Delayed cues and the frame.
/// Takes the first free slot, with a copy of the place; false when all 16 are taken.
bool SndDelayCue(int32_t cue, const core::Vec3T* position, int32_t frames);
void SndClearDelayedCues();
void SndDirectorFrame(int32_t timeStep);

// Settings.
/// Types 0..8; values of 100 and above count as 99.
void SndApplyAudioSetting(int type, int value);
void SndApplyAudioSettings();
/// The audio mode of setting type 0.
[[nodiscard]] int SndAudioMode();
[[nodiscard]] uint8_t SndHoldFlag();
void SndClearHoldFlag();

}  // namespace audio
