// The sounds of an instant replay. While the replay recorder records, the cue player hands every cue it starts (and
// every volume change of a cue) to the capture buffer, at most six a recorded frame; the recorder's "Sounds" channel
// writes them into its bit stream and, on replay, reads them back, and they play again through 48 replay voices whose
// playback rate follows the replay's speed.
//
// Always: a frame's channel record has the same size whatever its count: a 3-bit count, then six records of an 8-bit
// cue, a position of three 8-bit components, an 8-bit volume and a 2-bit kind.
#pragma once

#include "core/containers/bit_stream.h"
#include "core/math/vector.h"

#include <array>
#include <cstdint>
#include <optional>

namespace audio {

inline constexpr int32_t kReplaySoundsPerFrame = 6;
inline constexpr int32_t kReplayVoiceCount = 48;
inline constexpr int32_t kReplayFreeVoice = -1;
/// The playback rate of a voice that plays at its own speed.
inline constexpr int32_t kReplayNormalRate = 4096;
/// The replay speed of real time.
inline constexpr int32_t kReplayRealTimeSpeed = 60;

enum class ReplaySoundKind : uint16_t { Positioned = 0, NoPosition = 1, VolumeChange = 2 };

struct ReplaySoundRecord {
    int32_t cue = 0;
    core::Vec3T position{};
    ReplaySoundKind kind = ReplaySoundKind::Positioned;
    uint8_t volume = 0;
};

/// The replay module's start: every voice free, the buffer cleared.
void ReplaySoundStart();
void ReplaySoundStop();
[[nodiscard]] bool ReplaySoundRunning();
/// A cue the cue player started; horn and whistle cues are left out.
void ReplayRecordCue(int32_t cue, const core::Vec3T* position, int32_t volume);
/// A cue's volume change.
void ReplayRecordVolume(int32_t cue, int32_t volume);
/// What the cue player hands on for the replay: a cue it started (kind 0) or a cue's volume change (kind 2); the
/// shell binds it as the cue player's replay hook.
void ReplayRecordFromCuePlayer(int32_t cue, const core::Vec3T* position, int32_t volume, int32_t kind);
[[nodiscard]] int32_t ReplayCapturedCount();
[[nodiscard]] const std::array<ReplaySoundRecord, kReplaySoundsPerFrame>& ReplayCaptured();

/// The channel's writer for one recorded frame; nothing when `store` is false. Clears the buffer.
void ReplaySoundWrite(core::BitStreamT& stream, bool store);
/// The channel's reader for one replayed frame: plays the frame's records once per frame change.
void ReplaySoundRead(core::BitStreamT& stream, int32_t frame);
/// Registers the "Sounds" channel with the replay recorder.
void ReplaySoundRegister();

void ReplayVoicesStopAll();
/// The first free voice slot; none while all are taken or the recorder holds its voices.
[[nodiscard]] std::optional<int32_t> ReplayVoiceFreeSlot();
/// The frame callback of the match set: frees ended voices and sets the others' rate from the replay speed.
void ReplayVoicesStep(float timeStep);
[[nodiscard]] const std::array<int32_t, kReplayVoiceCount>& ReplayVoices();
/// The playback rate that the last step gave the replay voices (4096 = their own speed).
[[nodiscard]] int32_t ReplayVoiceRate();

}  // namespace audio
