// Streaming buffer pools: a few fixed-size buffers per pool into which resource items (the textures and models of
// faces, for instance) are loaded in the background, one request at a time per pool, each filled buffer handed to
// the pool's owner through a callback. A client holds a buffer while it uses it; unheld buffers serve the next
// request. All pools share one lock; callbacks and resource calls run outside it. An item larger than its pool's
// buffers, or a load that fails, fills nothing and calls nobody.
#pragma once

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace anim {

/// Called when a buffer has been filled: the pool, the buffer and the value the request carried.
using StreamCallback = void (*)(int32_t pool, std::span<std::byte> buffer, uint32_t client);

/// Buffer state bits.
enum StreamBufferBit : uint8_t { kBufferFilled = 0x01, kBufferLoading = 0x02, kBufferHeld = 0x04 };

/// Gives a pool buffer back where it came from: its pool's heap, or the system's memory when that heap was not up.
struct StreamBufferFree {
    bool fromHeap = false;
    void operator()(std::byte* bytes) const;
};
using StreamBufferBytes = std::unique_ptr<std::byte[], StreamBufferFree>;

/// A buffer a detached pool leaves to its client.
struct DetachedBuffer {
    uint32_t index = 0;
    StreamBufferBytes bytes;
};

void StreamPoolsStart(uint32_t poolCount);
/// Waits until no load is outstanding, then frees every pool.
void StreamPoolsShutdown();
/// The pool's index, or -1 when no pool is free or its buffers cannot all be had (then none is kept). The buffers
/// come from the heap while it is up, else from the system's memory.
[[nodiscard]] int32_t StreamPoolAlloc(core::MemHeapId heap, uint32_t bufferCount, uint32_t bufferBytes,
                                      uint32_t loadValue, StreamCallback callback);
/// Queues a load of the item; nothing when the queue (twice the buffers) is full or shutdown has begun.
void StreamPoolRequest(int32_t pool, core::ResFileT* file, uint32_t item, uint32_t client);
/// Loads at once into a buffer that is neither loading nor held; nothing when there is none.
void StreamPoolLoadNow(int32_t pool, core::ResFileT* file, uint32_t item, uint32_t client);
/// The first request for the item: a load in flight finishes without its callback, a queued one goes.
void StreamPoolCancel(int32_t pool, core::ResFileT* file, uint32_t item);
void StreamPoolCancelAll(int32_t pool);
void StreamPoolHold(int32_t pool, uint32_t buffer);
[[nodiscard]] bool StreamPoolIsHeld(int32_t pool, uint32_t buffer);
/// Lets the buffer serve the next request.
void StreamPoolRelease(int32_t pool, uint32_t buffer);
void StreamPoolReleaseAll(int32_t pool);
[[nodiscard]] uint8_t StreamPoolBufferState(int32_t pool, uint32_t buffer);
[[nodiscard]] uint32_t StreamPoolQueued(int32_t pool);
[[nodiscard]] uint32_t StreamPoolsOutstanding();
/// Waits for the pool's loads (cancelling queued ones that no buffer can take), then frees it.
void StreamPoolDestroy(int32_t pool);
/// Waits in the same way without cancelling, frees the pool, and hands its held buffers to the client.
[[nodiscard]] std::vector<DetachedBuffer> StreamPoolDetach(int32_t pool);

}  // namespace anim
