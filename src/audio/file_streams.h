// File-backed streams: music and long ambiences read in chunks through the core streaming ring. A stream takes
// header chunks ("SCHl"), data chunks ("SCDl") and the end chunk ("SCEl") from its reader on the main thread's
// update, queues the data into a voice-level stream slot, and gives each chunk back to the reader once every channel
// has played it. A header with the format already playing continues without a gap; a new format waits until the old
// data has played out and then restarts the voice.
#pragma once

#include "audio/mixer.h"
#include "audio/streams.h"
#include "core/resource/resource_file.h"
#include "core/stream/stream_ring.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace audio {

inline constexpr int kSndMaxFileStreams = 16;
inline constexpr uint32_t kSndFileStreamEntries = 45;
inline constexpr float kSndDefaultDirection = -1000000.0f;
/// A request id holds its stream's number in its low bits.
inline constexpr int kSndRequestStreamBits = 8;
inline constexpr int64_t kSndRequestStreamMask = (int64_t{1} << kSndRequestStreamBits) - 1;

enum class SndFileStreamState : uint8_t { Idle = 0, Playing = 1, WaitingToRestart = 2 };
enum class SndChunkStatus : uint8_t { NotStarted = 0, Queued = 1, Playing = 2, Unknown = 3 };

/// Creates a stream whose reader lives in `memory`; the stream's number, or kSndNoFreeVoice when no stream is free
/// or the memory is too small for a reader.
[[nodiscard]] int SndFileStreamCreate(const SndPlayParams& params, std::span<std::byte> memory);
/// Creates a stream that plays what a reader of another's carries (a movie's sound track, routed to one channel of
/// the movie's ring). The reader stays its owner's: a reset or the destroy leaves it and its other channels as they
/// are. The stream's number, kSndBadHandle for no reader, or kSndNoFreeVoice when no stream is free.
[[nodiscard]] int SndFileStreamCreateOnReader(const SndPlayParams& params, core::StreamChannelT* reader);
/// Takes what the stream's reader already carries, or will, as one request, with its pre-buffer time: the request id,
/// or kSndBadHandle for a stream that is not on another's reader.
[[nodiscard]] int64_t SndFileStreamTakeReader(int stream, int32_t prebufferMs);
/// Queues an item of a resource file; the request id, or -1 when the reader refuses. With a pre-buffer time the
/// request's data waits, before it starts, until the reader holds that many milliseconds of it (or has read all it
/// will, or filled its ring); a negative time holds it until `SndFileStreamSetPrebuffer` changes it.
[[nodiscard]] int64_t SndFileStreamRead(int stream, core::ResFileT* file, uint32_t item, uint32_t offset,
                                        int32_t prebufferMs = 0);
/// Queues a stream held in memory, which stays the caller's until the stream is reset or destroyed.
[[nodiscard]] int64_t SndFileStreamReadMemory(int stream, std::span<const std::byte> data, int32_t prebufferMs = 0);
/// Changes a queued request's pre-buffer time; kSndBadHandle for a request the stream does not hold.
[[nodiscard]] int SndFileStreamSetPrebuffer(int stream, int64_t request, int32_t prebufferMs);
[[nodiscard]] int SndFileStreamReset(int stream);
[[nodiscard]] int SndFileStreamDestroy(int stream);
/// What a request is doing: not started, queued, playing, or unknown (state 3) for an id that is not queued.
[[nodiscard]] SndChunkStatus SndFileStreamStatus(int stream, int64_t request);
/// A request's times in milliseconds at its header's rate: how much of it has played (as far as the decoders have
/// reported what they consumed), how much of what has been read is still to play, and its length so far.
struct SndChunkTimes {
    uint32_t positionMs = 0;
    uint32_t remainingMs = 0;
    uint32_t lengthMs = 0;
    bool lengthKnown = false;  ///< the whole request has been read, so its length is final
};
/// The status as above, with the request's times (all 0 for an unknown request or before its header).
[[nodiscard]] SndChunkStatus SndFileStreamStatus(int stream, int64_t request, SndChunkTimes& times);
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

/// A stage that the stream inserts into each of its channel voices' chains when a voice starts, at its priority.
using SndNodeFactory = std::unique_ptr<SndNode> (*)(void* user);
struct SndStreamCustomNode {
    SndNodeFactory make = nullptr;  ///< none: no custom stage
    void* user = nullptr;
    uint16_t priority = 0;
};
/// The two mixer parameters of a stream's voices.
enum class SndStreamMixer : uint8_t { LowPass = 0, HighPass = 1 };

// Setters of the stream's voices: each takes effect on the voices playing now and on every voice the stream starts
// later; kSndBadHandle for a stream not in use.
/// Level 0..127 into the effect sends.
[[nodiscard]] int SndFileStreamSetSendLevel(int stream, int level);
/// Gain 0..1 of one of the kSndMaxSends sends.
[[nodiscard]] int SndFileStreamSetSendGain(int stream, int send, float gain);
/// Level 0..127 of the direct path.
[[nodiscard]] int SndFileStreamSetDryLevel(int stream, int level);
/// 4.12 fixed point, at most 0x4000.
[[nodiscard]] int SndFileStreamSetPitch(int stream, uint16_t multiplier);
/// 4.12 fixed point, 2048..8192.
[[nodiscard]] int SndFileStreamSetSpeed(int stream, uint16_t speed);
[[nodiscard]] int SndFileStreamSetMixer(int stream, SndStreamMixer which, uint16_t value);
/// Sets the custom stage, inserting it at once into the voices playing now. A custom stage never takes the priority
/// of one of the chain's own stages (SndNodePriority), which removing it would take out: kSndBadHandle.
[[nodiscard]] int SndFileStreamSetCustomNode(int stream, const SndStreamCustomNode& node);
/// Takes the stage of that priority out of the playing voices, and forgets it when it is the stream's own.
[[nodiscard]] int SndFileStreamRemoveCustomNode(int stream, uint16_t priority);

}  // namespace audio
