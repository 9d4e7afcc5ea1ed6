/*
 * Streams resource items into the fixed buffers of numbered pools and hands each filled buffer to
 * the pool's callback. A request waits in the pool's queue until Service starts it; Complete ends
 * the load, runs the callback and calls Service for the next, so a pool has one queued load
 * running at a time. StreamPoolLoadNow goes round the queue and reads on the caller's thread. One
 * mutex guards the shared state and is let go around callbacks and reads. StreamPoolsStart comes
 * before any other use, and StreamPoolsShutdown waits for outstanding work.
 */
#include "anim/stream_pool.h"

#include "core/resource/resource_loading.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <thread>

namespace anim {
namespace {

// A request keeps kQueued while it is in flight, so a slot without kQueued is an empty one.
enum RequestBit : uint8_t { kQueued = 0x01, kInFlight = 0x02, kCancelled = 0x04 };
// kPoolInFlight stops Service from starting another load; kPoolSyncLoad does not, and only makes
// WaitIdle wait.
enum PoolBit : uint8_t { kPoolInUse = 0x01, kPoolInFlight = 0x02, kPoolSyncLoad = 0x04 };
constexpr uint32_t kQueuePerBuffer = 2;
constexpr uint32_t kNoBuffer = 0xFFFFFFFF;

struct Request {
    core::ResFileT* file = nullptr;
    uint32_t item = 0;
    uint32_t client = 0;
    uint32_t buffer = kNoBuffer;
    uint8_t state = 0;
};

// The queue keeps the length it was given at allocation: whatever removes a request adds an empty
// slot at the back, so the queued ones stay packed at the front in order of arrival.
struct Pool {
    uint8_t flags = 0;
    std::vector<uint8_t> states;
    std::vector<StreamBufferBytes> buffers;
    std::vector<Request> queue;  // the first request is the one that loads; later ones move up as it completes
    uint32_t bufferBytes = 0;
    uint32_t loadValue = 0;
    StreamCallback callback = nullptr;
};

struct {
    std::mutex lock;
    std::vector<Pool> pools;
    bool shuttingDown = false;
    uint32_t outstanding = 0;  // queued requests and running loads at once
} state;

/// A buffer of the heap while it is up, else of the system's memory; null when it cannot be had.
StreamBufferBytes TakeBuffer(core::MemHeapId heap, uint32_t bytes)
{
    // At least one byte is asked for, so a pool of zero-byte buffers still gets real pointers and
    // null means failure alone.
    const size_t size = std::max<size_t>(bytes, 1);
    // The flag stored in the deleter records where the bytes came from, so they go back to the
    // right place even if the heap's state has changed by then.
    if (core::MemFindHeap(heap))
        return StreamBufferBytes(static_cast<std::byte*>(core::MemAllocInHeap(heap, size)), {true});
    return StreamBufferBytes(new (std::nothrow) std::byte[size](), {false});
}

// Null for a negative, out-of-range or unused index. The caller must hold the lock, and the
// pointer is good only while it does. The range check also covers a late Service call after
// shutdown has emptied the table.
Pool* PoolAt(int32_t pool)
{
    if (pool < 0 || static_cast<size_t>(pool) >= state.pools.size())
        return nullptr;
    Pool& p = state.pools[static_cast<size_t>(pool)];
    return (p.flags & kPoolInUse) != 0 ? &p : nullptr;
}

// The lowest buffer neither loading nor held. A filled buffer counts as free, so its contents last
// only until the next load unless the client holds it.
uint32_t FreeBuffer(const Pool& pool)
{
    for (uint32_t i = 0; i < pool.states.size(); ++i)
        if ((pool.states[i] & (kBufferLoading | kBufferHeld)) == 0)
            return i;
    return kNoBuffer;
}

void Service(int32_t pool);

/// The first request leaves the queue; the rest move up.
Request TakeFirst(Pool& pool)
{
    const Request first = pool.queue.front();
    pool.queue.erase(pool.queue.begin());
    pool.queue.emplace_back();
    return first;
}

uint32_t QueuedCount(const Pool& pool)
{
    uint32_t n = 0;
    for (const Request& r : pool.queue)
        n += (r.state & kQueued) != 0 ? 1 : 0;
    return n;
}

// Ends the load at the front of the queue in two locked steps with the callback between them. The
// pool cannot be reset meanwhile, because kPoolInFlight stays set until the second step and
// WaitIdle waits for it; that is why the index is used without PoolAt.
void Complete(int32_t index, core::ErrorCode status)
{
    StreamCallback callback = nullptr;
    std::span<std::byte> filled;
    Request done;
    {
        std::lock_guard guard(state.lock);
        Pool& pool = state.pools[static_cast<size_t>(index)];
        done = TakeFirst(pool);
        const bool ok = status == core::ErrorCode::Ok || status == core::ErrorCode::ResAlreadyResident;
        // A cancelled or failed load gets neither the filled bit nor a callback, but its buffer
        // and count are still given back below.
        if ((done.state & kCancelled) == 0 && ok) {
            pool.states[done.buffer] |= kBufferFilled;
            callback = pool.callback;
            // The span covers the whole buffer, not just the item's size.
            filled = std::span(pool.buffers[done.buffer].get(), pool.bufferBytes);
        }
    }
    // The lock is free here, so the callback may hold the buffer or queue more requests. It must
    // not destroy or detach its own pool or shut the pools down: those wait for this load, which
    // ends only after the callback returns.
    if (callback)
        callback(index, filled, done.client);
    {
        std::lock_guard guard(state.lock);
        Pool& pool = state.pools[static_cast<size_t>(index)];
        pool.flags &= static_cast<uint8_t>(~kPoolInFlight);
        // Cleared only after the callback, so that no new load can take the buffer while the
        // client reads it. A hold set in the callback is a separate bit and outlasts this.
        pool.states[done.buffer] &= static_cast<uint8_t>(~kBufferLoading);
        --state.outstanding;
    }
    Service(index);
}

/// Starts the first queued request when the pool is idle and a buffer is free.
void Service(int32_t index)
{
    // What the load needs is copied out under the lock, since the queue may shift once it is
    // released.
    Request start;
    uint32_t loadValue = 0;
    std::byte* destination = nullptr;
    {
        std::lock_guard guard(state.lock);
        Pool* pool = PoolAt(index);
        if (!pool || (pool->flags & kPoolInFlight) != 0 || pool->queue.empty())
            return;
        Request& first = pool->queue.front();
        const uint32_t buffer = FreeBuffer(*pool);
        if ((first.state & kQueued) == 0 || (first.state & kInFlight) != 0 || buffer == kNoBuffer)
            return;
        const bool exists = first.file != nullptr && first.item < core::ResItemCount(first.file);
        if (!exists || core::ResGetItemSize(first.file, first.item) > pool->bufferBytes) {
            // An item that is not there could never start, and one too large can never fit: either is dropped, rather
            // than leaving the pool waiting for a completion that never comes or written past the buffer.
            TakeFirst(*pool);
            --state.outstanding;
        } else {
            pool->flags |= kPoolInFlight;
            first.state |= kInFlight;
            // Remembered in the request so that Complete knows which buffer to mark.
            first.buffer = buffer;
            // Marking the buffer under the same lock as the search reserves it against
            // StreamPoolLoadNow on another thread.
            pool->states[buffer] = static_cast<uint8_t>((pool->states[buffer] & ~kBufferFilled) | kBufferLoading);
            start = first;
            loadValue = pool->loadValue;
            destination = pool->buffers[buffer].get();
        }
    }
    // The destination is still null only when the request was dropped, as a pool's buffers are
    // never null. The next request is tried, and each such round shortens the queue by one.
    if (!destination) {
        Service(index);
        return;
    }
    // Started without the lock, because Complete takes it and a std::mutex cannot be locked twice
    // by one thread.
    const uint32_t size = core::ResGetItemSize(start.file, start.item);
    const std::byte* started = core::ResLoadItemAsyncCopy(
        start.file, start.item, std::span(destination, size), loadValue,
        [index](core::ResFileT*, uint32_t, std::byte*, core::ErrorCode status) { Complete(index, status); });
    // With no load record free the load never began and no completion will come: it is finished here as failed, so
    // that the pool goes on with its queue.
    if (started == nullptr && core::GetLastErrorCode() == core::ErrorCode::PoolEmpty)
        Complete(index, core::ErrorCode::PoolEmpty);
}

// Drops matching requests that still wait, and marks one in flight as cancelled. The latter keeps
// its place because Complete takes the first request as the one that ended, and its share of the
// outstanding count is settled there.
void CancelWhere(int32_t index, bool (*match)(const Request&, core::ResFileT*, uint32_t), core::ResFileT* file,
                 uint32_t item, bool firstOnly)
{
    std::lock_guard guard(state.lock);
    Pool* pool = PoolAt(index);
    if (!pool)
        return;
    for (size_t i = 0; i < pool->queue.size();) {
        Request& r = pool->queue[i];
        if ((r.state & kQueued) == 0 || !match(r, file, item)) {
            ++i;
            continue;
        }
        if ((r.state & kInFlight) != 0) {
            r.state |= kCancelled;
            ++i;
        } else {
            // The next request moves into slot i, so i is not advanced.
            pool->queue.erase(pool->queue.begin() + static_cast<std::ptrdiff_t>(i));
            pool->queue.emplace_back();
            --state.outstanding;
        }
        if (firstOnly)
            return;
    }
}

/// Spins until the pool has nothing in flight and nothing queued; with cancel, queued requests that no buffer can
/// take are dropped.
void WaitIdle(int32_t index, bool cancel)
{
    for (;;) {
        bool stuck = false;
        {
            std::lock_guard guard(state.lock);
            Pool* pool = PoolAt(index);
            if (!pool)
                return;
            const bool busy = (pool->flags & (kPoolInFlight | kPoolSyncLoad)) != 0;
            if (!busy && QueuedCount(*pool) == 0)
                return;
            // Stuck means that requests wait, nothing runs and no buffer is free, so no completion
            // can change that.
            stuck = !busy && FreeBuffer(*pool) == kNoBuffer;
        }
        if (stuck && cancel)
            StreamPoolCancelAll(index);
        else if (stuck)
            return;  // nothing can start until the client releases a buffer
        // Called without the lock, which Service takes itself; it starts a waiting request if a
        // buffer has become free.
        Service(index);
        std::this_thread::yield();
    }
}

}  // namespace

void StreamPoolsStart(uint32_t poolCount)
{
    std::lock_guard guard(state.lock);
    state.pools.clear();
    // The table keeps this size until shutdown, so pool numbers run from 0 to poolCount - 1 and a
    // pool does not move while a load refers to it by index.
    state.pools.resize(poolCount);
    state.shuttingDown = false;
    state.outstanding = 0;
}

void StreamPoolsShutdown()
{
    {
        std::lock_guard guard(state.lock);
        // Set before the wait, so that no new request or immediate load can raise the count again.
        // It stays set until the next StreamPoolsStart.
        state.shuttingDown = true;
    }
    for (;;) {
        {
            std::lock_guard guard(state.lock);
            if (state.outstanding == 0)
                break;
        }
        // Repeated each round; a load in flight is only marked cancelled and leaves the count when
        // it completes.
        for (int32_t i = 0; i < static_cast<int32_t>(state.pools.size()); ++i)
            StreamPoolCancelAll(i);  // queued loads that would never start are not waited for
        std::this_thread::yield();
    }
    std::lock_guard guard(state.lock);
    state.pools.clear();
}

void StreamBufferFree::operator()(std::byte* bytes) const
{
    if (fromHeap)
        core::MemFree(bytes);
    else
        delete[] bytes;
}

// Takes the first unused slot and returns its index, or -1 when no slot is left or a buffer cannot
// be had. With 3 buffers the queue has room for 6 requests.
int32_t StreamPoolAlloc(core::MemHeapId heap, uint32_t bufferCount, uint32_t bufferBytes, uint32_t loadValue,
                        StreamCallback callback)
{
    std::lock_guard guard(state.lock);
    for (size_t i = 0; i < state.pools.size(); ++i) {
        Pool& pool = state.pools[i];
        if ((pool.flags & kPoolInUse) != 0)
            continue;
        // Buffers are gathered in a local vector first, so a failure midway leaves the slot
        // unused.
        std::vector<StreamBufferBytes> buffers;
        for (uint32_t b = 0; b < bufferCount; ++b) {
            buffers.push_back(TakeBuffer(heap, bufferBytes));
            if (buffers.back() == nullptr)
                return -1;  // what was had goes back with the vector
        }
        pool = Pool{};
        pool.flags = kPoolInUse;
        pool.states.assign(bufferCount, 0);
        pool.buffers = std::move(buffers);
        pool.queue.resize(static_cast<size_t>(bufferCount) * kQueuePerBuffer);
        pool.bufferBytes = bufferBytes;
        pool.loadValue = loadValue;
        pool.callback = callback;
        return static_cast<int32_t>(i);
    }
    return -1;
}

// A request is ignored, with no callback, when the pool is not in use, its queue is full or the
// pools are shutting down.
void StreamPoolRequest(int32_t index, core::ResFileT* file, uint32_t item, uint32_t client)
{
    {
        std::lock_guard guard(state.lock);
        Pool* pool = PoolAt(index);
        if (!pool || state.shuttingDown)
            return;
        Request* empty = nullptr;
        // Requests are packed at the front, so the first empty slot is the end of the line and
        // order of arrival is kept.
        for (Request& r : pool->queue) {
            if ((r.state & kQueued) == 0) {
                empty = &r;
                break;
            }
        }
        if (!empty)
            return;
        *empty = {file, item, client, kNoBuffer, kQueued};
        // Counted under the lock that queues it, so shutdown never sees a queued request that is
        // not counted.
        ++state.outstanding;
    }
    Service(index);
}

// Reads on the calling thread and runs the callback before returning. It may overlap a queued load
// of the same pool, each with its own buffer. With no free buffer, or an item larger than a
// buffer, it returns without a callback.
void StreamPoolLoadNow(int32_t index, core::ResFileT* file, uint32_t item, uint32_t client)
{
    uint32_t buffer = kNoBuffer;
    std::span<std::byte> destination;
    StreamCallback callback = nullptr;
    {
        std::lock_guard guard(state.lock);
        Pool* pool = PoolAt(index);
        if (!pool || state.shuttingDown || core::ResGetItemSize(file, item) > pool->bufferBytes)
            return;
        buffer = FreeBuffer(*pool);
        if (buffer == kNoBuffer)
            return;
        pool->flags |= kPoolSyncLoad;
        pool->states[buffer] = static_cast<uint8_t>((pool->states[buffer] & ~kBufferFilled) | kBufferLoading);
        destination = std::span(pool->buffers[buffer].get(), core::ResGetItemSize(file, item));
        callback = pool->callback;
        ++state.outstanding;
    }
    // The read runs unlocked so that other pools can go on; the loading bit set above keeps the
    // buffer reserved, and kPoolSyncLoad keeps the pool from being destroyed.
    const bool read = core::ResReadItem(file, item, destination) == core::ErrorCode::Ok;
    if (read) {
        {
            std::lock_guard guard(state.lock);
            state.pools[static_cast<size_t>(index)].states[buffer] |= kBufferFilled;
        }
        if (callback)
            callback(index, std::span(destination.data(), state.pools[static_cast<size_t>(index)].bufferBytes), client);
    }
    // Reached after a failed read too, so the reservation and the count are always given back.
    std::lock_guard guard(state.lock);
    Pool& pool = state.pools[static_cast<size_t>(index)];
    pool.flags &= static_cast<uint8_t>(~kPoolSyncLoad);
    pool.states[buffer] &= static_cast<uint8_t>(~kBufferLoading);
    --state.outstanding;
}

// Affects only the first match in queue order; the same item queued twice needs a call for each.
void StreamPoolCancel(int32_t pool, core::ResFileT* file, uint32_t item)
{
    CancelWhere(
        pool, [](const Request& r, core::ResFileT* f, uint32_t i) { return r.file == f && r.item == i; }, file, item,
        true);
}

void StreamPoolCancelAll(int32_t pool)
{
    CancelWhere(
        pool, [](const Request&, core::ResFileT*, uint32_t) { return true; }, nullptr, 0, false);
}

// Holding sets a bit and does not count: several holds are undone by one release.
void StreamPoolHold(int32_t index, uint32_t buffer)
{
    std::lock_guard guard(state.lock);
    if (Pool* pool = PoolAt(index); pool && buffer < pool->states.size())
        pool->states[buffer] |= kBufferHeld;
}

bool StreamPoolIsHeld(int32_t index, uint32_t buffer)
{
    std::lock_guard guard(state.lock);
    const Pool* pool = PoolAt(index);
    return pool && buffer < pool->states.size() && (pool->states[buffer] & kBufferHeld) != 0;
}

void StreamPoolRelease(int32_t index, uint32_t buffer)
{
    {
        std::lock_guard guard(state.lock);
        if (Pool* pool = PoolAt(index); pool && buffer < pool->states.size())
            pool->states[buffer] &= static_cast<uint8_t>(~kBufferHeld);
    }
    // The released buffer may be what the first waiting request lacked, so the queue is tried at
    // once, after the lock is gone.
    Service(index);
}

void StreamPoolReleaseAll(int32_t index)
{
    {
        std::lock_guard guard(state.lock);
        if (Pool* pool = PoolAt(index))
            for (uint8_t& s : pool->states)
                s &= static_cast<uint8_t>(~kBufferHeld);
    }
    Service(index);
}

// An unknown pool or buffer gives 0, the same as a buffer that is neither loading, held nor
// filled.
uint8_t StreamPoolBufferState(int32_t index, uint32_t buffer)
{
    std::lock_guard guard(state.lock);
    const Pool* pool = PoolAt(index);
    return pool && buffer < pool->states.size() ? pool->states[buffer] : 0;
}

// Includes the request in flight, which keeps its queued bit until it completes.
uint32_t StreamPoolQueued(int32_t index)
{
    std::lock_guard guard(state.lock);
    const Pool* pool = PoolAt(index);
    return pool ? QueuedCount(*pool) : 0;
}

uint32_t StreamPoolsOutstanding()
{
    std::lock_guard guard(state.lock);
    return state.outstanding;
}

// Requests that a free buffer can take are still loaded, with their callbacks, before the pool
// goes; only those left with no buffer are cancelled. Held buffers are freed as well, so clients
// must be done with them.
void StreamPoolDestroy(int32_t index)
{
    WaitIdle(index, true);
    std::lock_guard guard(state.lock);
    if (Pool* pool = PoolAt(index))
        *pool = Pool{};
}

// Hands the held buffers to the caller with their old indices and frees the others with the pool.
// With buffers 0 and 2 of 3 held, the result lists 0 and 2, and buffer 1 is released.
std::vector<DetachedBuffer> StreamPoolDetach(int32_t index)
{
    WaitIdle(index, false);
    std::vector<DetachedBuffer> held;
    std::lock_guard guard(state.lock);
    Pool* pool = PoolAt(index);
    if (!pool)
        return held;
    // These requests will never reach Complete, so they leave the count here; otherwise shutdown
    // would wait for them forever.
    state.outstanding -= QueuedCount(*pool);  // requests that no buffer could take go with the pool
    for (uint32_t i = 0; i < pool->states.size(); ++i)
        if ((pool->states[i] & kBufferHeld) != 0)
            held.push_back({i, std::move(pool->buffers[i])});
    *pool = Pool{};
    return held;
}

}  // namespace anim
