// The streaming ring: feeds chunked streams (movies, streamed sound) from resource items or memory into one circular
// buffer, and hands each chunk to the channel its id is routed to. Requests are queued; the current one is read in
// pieces by the file system's workers while there is room, more urgently once the buffered bytes fall below a
// low-water mark. Consumers take their channel's chunks in order and release them, which makes room again.
// A ring lives entirely in memory that its creator supplies, tagged so that handles can be checked. Every call takes
// the ring's lock; reads complete on a worker under the same lock.
// A chunk is a u32 id and a u32 length that counts its 8-byte header, in the low 24 bits. A chunk whose length is
// shorter than its header, has high bits set, or could never fit the ring ends its request.
#pragma once

#include "core/resource/resource_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace core {

/// A consumer's handle: one channel of a ring. Any channel of a ring serves for the ring's own calls.
struct StreamChannelT;

inline constexpr uint32_t kStreamSmallestRing = 6144;
inline constexpr uint32_t kStreamNormalPriority = 150;
inline constexpr uint32_t kStreamUrgentPriority = 50;
inline constexpr int32_t kStreamDiscard = -1;  ///< route targets that drop a chunk
inline constexpr int32_t kStreamDiscardToo = -2;

enum class StreamState : uint8_t { Idle = 0, Reading = 1, Stalled = 2 };

/// The bytes of bookkeeping that come before the data ring.
[[nodiscard]] size_t StreamRingOverhead(uint32_t requestSlots, uint32_t routes, uint32_t channels);

/// Lays a ring out in the caller's memory (aligned as a pointer is); channel 1, or null for counts out of range
/// (2 to 256 slots, 1 to 16 routes, 1 to that many channels) or less than kStreamSmallestRing bytes of data ring.
[[nodiscard]] StreamChannelT* StreamRingCreate(uint32_t requestSlots, uint32_t routes, uint32_t channels,
                                               std::span<std::byte> memory);

/// Flushes, waits for the read in flight, and leaves the memory the caller's again.
void StreamRingDestroy(StreamChannelT* handle);

/// Channel n, from 1.
[[nodiscard]] StreamChannelT* StreamChannel(StreamChannelT* handle, uint32_t n);

/// Chunks go to the first route whose (id & mask) == value. Only while idle; the last route keeps mask and value
/// 0, but its channel may change. False when refused.
bool StreamRouteSet(StreamChannelT* handle, uint32_t route, uint32_t mask, uint32_t value, int32_t channel);

void StreamSetLowWater(StreamChannelT* handle, uint32_t bytes);

struct StreamFile {
    ResFileT* file = nullptr;
    uint32_t item = 0;
};

/// A request id, or 0 when no slot is free or the item can't be streamed. Reading begins `firstPosition` bytes
/// into the item; a chunk with the end id ends the stream.
uint32_t StreamQueueFile(StreamChannelT* handle, StreamFile file, uint32_t firstPosition, uint32_t endId);

/// Memory stays the caller's until its chunks are released. An empty span is refused; a span is read up to and
/// with the chunk whose id is the end id.
uint32_t StreamQueueMemory(StreamChannelT* handle, std::span<const std::byte> memory, uint32_t endId);

/// Cancels every request and drops every chunk not yet taken.
void StreamFlush(StreamChannelT* handle);

/// The channel's next chunk, header included, or null; its length word loses the channel bits.
[[nodiscard]] std::byte* StreamChannelNext(StreamChannelT* handle);
void StreamChunkRelease(StreamChannelT* handle, std::byte* chunk);

[[nodiscard]] uint32_t StreamChannelQueued(StreamChannelT* handle);
[[nodiscard]] StreamState StreamRingState(StreamChannelT* handle);

/// The ring is idle and the channel empty.
[[nodiscard]] bool StreamChannelDone(StreamChannelT* handle);
[[nodiscard]] uint32_t StreamRingSize(StreamChannelT* handle);

}  // namespace core
