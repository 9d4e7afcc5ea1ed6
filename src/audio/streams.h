// Voice-level streams: a slot is a ring of chunk entries, one data pointer per channel, that the streamed decoders
// consume and that reports progress back to its owner through events delivered after each mix block. A stream's
// voices play at priority 101, above every sound. Chunks join with no sample lost or repeated.
#pragma once

#include "audio/banks.h"
#include "audio/voices.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace audio {

inline constexpr uint32_t kSndStreamSlotOverhead = 156;
inline constexpr uint32_t kSndStreamEntryBytes = 32;
inline constexpr uint32_t kSndChunkContinues = 0x80000000u;

/// One chunk: frames (bit 31 marks a chunk that continues a header's data) and a data range per channel.
struct SndStreamChunk {
    uint32_t frames = 0;
    std::array<std::span<const uint8_t>, kSndMaxChannels> channels{};
};

enum class SndStreamEventKind : uint8_t { FramesConsumed = 0, ChunkDone = 1 };
using SndChunkDoneCallback = void (*)(int slot, const uint8_t* firstPointer, void* user);
using SndConsumedCallback = void (*)(int slot, uint32_t frames, void* user);

/// Opens a slot whose ring holds (bytes - 156) / 32 entries; the slot or kSndNoFreeVoice.
[[nodiscard]] int SndStreamOpenSlot(SndChunkDoneCallback chunkDone, SndConsumedCallback consumed, void* user,
                                    uint32_t bytes, int channels);
/// Queues a chunk; its chunk id, or kSndQueueFull when a channel holds E - 1 entries.
[[nodiscard]] int SndLibStreamQueue(int slot, const SndStreamChunk& chunk);
[[nodiscard]] int SndStreamFreeEntries(int slot);
[[nodiscard]] int64_t SndStreamQueuedFrames(int slot);
[[nodiscard]] int64_t SndStreamPlayedFrames(int slot);
/// For decoders: the channel's next data range, or none when nothing is queued.
[[nodiscard]] std::optional<std::span<const uint8_t>> SndStreamNextChunk(int slot, int channel, uint32_t& frames,
                                                                         bool& continues);
void SndStreamReportConsumed(int slot, int channel, uint32_t frames);
[[nodiscard]] int SndLibStreamStop(int slot);
[[nodiscard]] int SndStreamCloseSlot(int slot);
/// Starts the slot's voices from a parsed header; the handle or kSndNoFreeVoice.
[[nodiscard]] int32_t SndStreamStart(int slot, const SndStreamDetails& details, const SndStreamFormat& format,
                                     const SndPlayParams& params);
/// Delivers the events collected during a mix block.
void SndStreamDispatchEvents();
void SndStreamsInit(int slots);
void SndStreamsFree();

}  // namespace audio
