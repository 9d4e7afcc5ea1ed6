// File-backed streams: music and long ambiences read in chunks through the core streaming ring. A stream takes
// header chunks ("SCHl"), data chunks ("SCDl") and the end chunk ("SCEl") from its reader on the main thread's
// update, queues the data into a voice-level stream slot, and gives each chunk back to the reader once every channel
// has played it. A header with the format already playing continues without a gap; a new format waits until the old
// data has played out and then restarts the voice.
#pragma once

#include "audio/streams.h"
#include "core/resource/resource_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace audio {

inline constexpr int kSndMaxFileStreams = 16;
inline constexpr uint32_t kSndFileStreamEntries = 45;
inline constexpr float kSndDefaultDirection = -1000000.0f;

enum class SndFileStreamState : uint8_t { Idle = 0, Playing = 1, WaitingToRestart = 2 };
enum class SndChunkStatus : uint8_t { NotStarted = 0, Queued = 1, Playing = 2, Unknown = 3 };

/// Creates a stream whose reader lives in `memory`; the stream's number, or kSndNoFreeVoice when no stream is free
/// or the memory is too small for a reader.
[[nodiscard]] int SndFileStreamCreate(const SndPlayParams& params, std::span<std::byte> memory);
/// Queues an item of a resource file; the request id, or -1 when the reader refuses.
[[nodiscard]] int64_t SndFileStreamRead(int stream, core::ResFileT* file, uint32_t item, uint32_t offset);
/// Queues a stream held in memory, which stays the caller's until the stream is reset or destroyed.
[[nodiscard]] int64_t SndFileStreamReadMemory(int stream, std::span<const std::byte> data);
[[nodiscard]] int SndFileStreamReset(int stream);
[[nodiscard]] int SndFileStreamDestroy(int stream);
/// What a request is doing: not started, queued, playing, or unknown (state 3) for an id that is not queued.
[[nodiscard]] SndChunkStatus SndFileStreamStatus(int stream, int64_t request);
[[nodiscard]] SndFileStreamState SndFileStreamGetState(int stream);
/// Channel -1 sets every channel; volume 0..1.
[[nodiscard]] int SndFileStreamSetVolume(int stream, int channel, float volume);
/// The volume of one channel, 0 by default.
[[nodiscard]] float SndFileStreamGetVolume(int stream, int channel = 0);
/// Fades every channel to volume 0..127 over `ms` milliseconds, stepped by the callback period.
[[nodiscard]] int SndFileStreamFade(int stream, uint32_t ms, int volume);
/// Channel -1 sets every channel; kSndDefaultDirection restores the layout's placement.
[[nodiscard]] int SndFileStreamSetDirection(int stream, int channel, float degrees, bool absolute);
/// The voice handle of the stream's current format, or -1.
[[nodiscard]] int32_t SndFileStreamHandle(int stream);
/// Runs one update pass at once (it also runs from `SndUpdate`).
void SndFileStreamUpdate();

}  // namespace audio
