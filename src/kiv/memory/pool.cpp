/*
 * Serves small blocks by carving them from large host allocations and recycles them through one
 * free list per rounded size; bigger requests go straight to the host and are kept on a linked
 * list. Allocate tries the free list first and carves only when it is empty, while Free puts a
 * small block back on its list. Blocks of the tracked manager are preceded by a size and a live
 * mark, which lets the collector walk them in memory order. Pools return to the host only when
 * their manager is destroyed.
 */
#include "kiv/memory/pool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kiv {

namespace {

/// Header of a block in a manager with live marks.
struct BlockHeader {
    // In a pool this is the distance from the end of the header to the next header; for an outside
    // block it is the size that was asked for.
    uint32_t size;
    uint32_t live;
};
static_assert(sizeof(BlockHeader) == kPoolGranule);

// Works by integer division: 20 to a multiple of 8 is 27 / 8 * 8 = 24. Zero stays zero, which is
// why RoundedSize also applies a minimum.
constexpr uint32_t RoundUp(size_t n, uint32_t to)
{
    return static_cast<uint32_t>((n + to - 1) / to * to);
}

constexpr uint32_t kPoolHeaderBytes = RoundUp(sizeof(VARNA_MemPool), kPoolGranule);
constexpr uint32_t kOutsideHeaderBytes = RoundUp(sizeof(VARNA_PoolManager::_OutsideAllocationT), kPoolGranule);

// Meaningful only for blocks of a manager that writes headers; otherwise the bytes before the
// block are not a BlockHeader.
BlockHeader* HeaderOf(const void* block)
{
    return reinterpret_cast<BlockHeader*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(block))) - 1;
}

void ForwardSizedFree(void*, size_t);

/// A sized free through the host, or its plain free when it installed no sized one.
void FreeToHost(const KivUserFunctions& host, void* block, size_t size)
{
    if (host.memFreeSized)
        host.memFreeSized(block, size);
    else
        host.memFree(block);
}

struct PoolState {
    KivUserFunctions host;
    VARNA_PoolManager* general = nullptr;
    VARNA_PoolManager* tracked = nullptr;
};
PoolState state;

void ForwardSizedFree(void* block, size_t)
{
    state.host.memFree(block);
}

/// The largest collectable object the object pool serves from pools; larger ones become outside allocations.
constexpr uint32_t kTrackedMaxSmallSize = 512;
constexpr uint32_t kGeneralMaxSmallSize = 256;

}  // namespace

void VARNA_MemPool::SetupPool(VARNA_MemPool* next, uint32_t size)
{
    next_ = next;
    total_ = size - kPoolHeaderBytes;
    remaining_ = total_;
}

// Hands out the next bytes from the front of the unused part. The caller checks CanFitBytes first,
// because the unsigned remaining_ would wrap on a request that is too large.
uint8_t* VARNA_MemPool::ConsumeBytes(uint32_t n)
{
    uint8_t* at = GetFirstItem() + (total_ - remaining_);
    remaining_ -= n;
    return at;
}

uint8_t* VARNA_MemPool::GetFirstItem() const
{
    return reinterpret_cast<uint8_t*>(const_cast<VARNA_MemPool*>(this)) + kPoolHeaderBytes;
}

// Compares with the carved part only, so an address in the unused tail does not count as inside.
bool VARNA_MemPool::PtrIsInThisPool(const void* p) const
{
    const auto* byte = static_cast<const uint8_t*>(p);
    return byte >= GetFirstItem() && byte < GetFirstItem() + GetBytesUsed();
}

VARNA_PoolManager* VARNA_PoolManager::Create(const KivUserFunctions& host, const VarnaPoolOptions& options)
{
    void* memory = host.memAlloc(sizeof(VARNA_PoolManager));
    if (!memory)
        return nullptr;
    auto* manager = new (memory) VARNA_PoolManager(host, options);
    VarnaPoolOptions& own = manager->options_;
    // A free block stores its list link in its own first pointer, and a back link in the second
    // when the lists are doubly linked, so it must have room for one or two granules.
    own.minimumSize =
        RoundUp(std::max<uint32_t>(own.minimumSize, own.doublyLinked ? 2 * kPoolGranule : kPoolGranule), kPoolGranule);
    own.maxSmallSize = RoundUp(own.maxSmallSize, kPoolGranule);
    // One slot per multiple of the granule, plus one so that the largest small size has an index
    // too: 512 / 8 + 1 gives 65 slots.
    const size_t tableBytes = (own.maxSmallSize / kPoolGranule + 1) * sizeof(void*);
    manager->freeLists_ = static_cast<void**>(host.memAlloc(tableBytes));
    // Raises a small request so that the first pool can hold at least one block of the largest
    // small size with its header.
    const uint32_t firstPool = std::max(own.firstPoolSize, kPoolHeaderBytes + own.maxSmallSize + kPoolGranule);
    void* pool = host.memAlloc(firstPool);
    // Both allocations are tested together, so whichever one succeeded is given back before the
    // manager's own memory.
    if (!manager->freeLists_ || !pool) {
        if (pool)
            host.memFree(pool);
        if (manager->freeLists_)
            host.memFree(manager->freeLists_);
        host.memFree(memory);
        return nullptr;
    }
    std::memset(manager->freeLists_, 0, tableBytes);
    manager->pools_ = static_cast<VARNA_MemPool*>(pool);
    manager->pools_->SetupPool(nullptr, firstPool);
    return manager;
}

void VARNA_PoolManager::Destroy(VARNA_PoolManager* manager)
{
    if (!manager)
        return;
    const KivUserFunctions& host = manager->host_;
    // maxSmallSize was already rounded in Create, so this gives the same byte count the table was
    // allocated with.
    FreeToHost(host, manager->freeLists_, (manager->options_.maxSmallSize / kPoolGranule + 1) * sizeof(void*));
    for (VARNA_MemPool* pool = manager->pools_; pool;) {
        // The link lies inside the memory about to be freed, so it is read first. Blocks still in
        // use go with their pool, and no destructor runs for them.
        VARNA_MemPool* next = pool->GetNextPool();
        host.memFree(pool);
        pool = next;
    }
    for (_OutsideAllocationT* outside = manager->outside_; outside;) {
        _OutsideAllocationT* next = outside->next;
        host.memFree(outside);
        outside = next;
    }
    manager->~VARNA_PoolManager();
    FreeToHost(host, manager, sizeof(VARNA_PoolManager));
}

uint32_t VARNA_PoolManager::RoundedSize(size_t size) const
{
    return std::max(RoundUp(size, kPoolGranule), options_.minimumSize);
}

uint32_t VARNA_PoolManager::HeaderBytes() const
{
    return options_.headers == KivBlockHeaders::SizeAndLiveMark ? sizeof(BlockHeader) : 0;
}

void* VARNA_PoolManager::GetReturnedPointer(_OutsideAllocationT* header)
{
    return reinterpret_cast<uint8_t*>(header) + kOutsideHeaderBytes;
}

VARNA_PoolManager::_OutsideAllocationT* VARNA_PoolManager::GetStructPointerFromReturnedPointer(void* p)
{
    return reinterpret_cast<_OutsideAllocationT*>(static_cast<uint8_t*>(p) - kOutsideHeaderBytes);
}

// The layout is link header, then the optional block header, then the block. The size is not
// rounded, so Free can rebuild the same total from the caller's size.
void* VARNA_PoolManager::AllocateOutside(size_t size)
{
    const size_t headers = kOutsideHeaderBytes + HeaderBytes();
    auto* header = static_cast<_OutsideAllocationT*>(host_.memAlloc(size + headers));
    if (!header)
        return nullptr;
    header->next = outside_;
    header->previous = nullptr;
    if (outside_)
        outside_->previous = header;
    outside_ = header;
    uint8_t* block = static_cast<uint8_t*>(GetReturnedPointer(header)) + HeaderBytes();
    if (HeaderBytes() != 0)
        *HeaderOf(block) = {static_cast<uint32_t>(size), 1};
    return block;
}

// Takes the first pool with enough room, starting from the newest. A new pool goes to the front of
// the list and is enlarged beyond the configured size when a single block needs more.
void* VARNA_PoolManager::Carve(uint32_t rounded)
{
    const uint32_t bytes = rounded + HeaderBytes();
    VARNA_MemPool* pool = pools_;
    while (pool && !pool->CanFitBytes(bytes))
        pool = pool->GetNextPool();
    if (!pool) {
        const uint32_t size = std::max(options_.laterPoolSize, kPoolHeaderBytes + bytes);
        void* memory = host_.memAlloc(size);
        if (!memory)
            return nullptr;
        pool = static_cast<VARNA_MemPool*>(memory);
        pool->SetupPool(pools_, size);
        pools_ = pool;
    }
    return pool->ConsumeBytes(bytes) + HeaderBytes();
}

void* VARNA_PoolManager::Allocate(size_t size)
{
    const uint32_t r = RoundedSize(size);
    void* block = nullptr;
    if (r > options_.maxSmallSize) {
        block = AllocateOutside(size);
    } else if (void*& head = freeLists_[r / kPoolGranule]) {
        block = head;
        head = *static_cast<void**>(block);
        --freeCount_;
        // The new head has no predecessor any more, so its back link to the block being handed out
        // is cleared.
        if (options_.doublyLinked && head)
            static_cast<void**>(head)[1] = nullptr;
    } else {
        block = Carve(r);
    }
    if (!block)
        return nullptr;
    ++liveCount_;
    // Reused blocks need their live mark set again. A pooled block records the rounded size
    // because ScanFrom steps by it.
    if (HeaderBytes() != 0)
        *HeaderOf(block) = {r > options_.maxSmallSize ? static_cast<uint32_t>(size) : r, 1};
    return block;
}

// `size` must fall in the same rounded size as at allocation, since it alone picks the free list
// or the outside path. In the tracked manager 20 rounds to 24 and uses slot 3. Answers true when
// the block was kept for reuse, false for null or a block returned to the host.
bool VARNA_PoolManager::Free(void* block, size_t size)
{
    if (!block)
        return false;
    const uint32_t r = RoundedSize(size);
    --liveCount_;
    if (r <= options_.maxSmallSize) {
        void*& head = freeLists_[r / kPoolGranule];
        *static_cast<void**>(block) = head;
        if (options_.doublyLinked) {
            if (head)
                static_cast<void**>(head)[1] = block;
            static_cast<void**>(block)[1] = nullptr;
        }
        head = block;
        ++freeCount_;
        // The size stays in the header of a free block, so that a scan can step over it to the
        // next one.
        if (HeaderBytes() != 0)
            *HeaderOf(block) = {r, 0};
        return true;
    }
    // Steps back over the block header, if there is one, and then the link header, to reach the
    // address the host gave out.
    _OutsideAllocationT* header = GetStructPointerFromReturnedPointer(static_cast<uint8_t*>(block) - HeaderBytes());
    if (header->next)
        header->next->previous = header->previous;
    if (header->previous)
        header->previous->next = header->next;
    if (outside_ == header)
        outside_ = header->next;
    FreeToHost(host_, header, size + kOutsideHeaderBytes + HeaderBytes());
    return false;
}

// False for sizes served outside the pools, and it says nothing about uncarved room that could
// still satisfy the request.
bool VARNA_PoolManager::HasFreeBlockBySize(size_t size) const
{
    const uint32_t r = RoundedSize(size);
    return r <= options_.maxSmallSize && freeLists_[r / kPoolGranule] != nullptr;
}

void VARNA_PoolManager::SetLive(void* block, bool live)
{
    HeaderOf(block)->live = live ? 1 : 0;
}

bool VARNA_PoolManager::IsLive(const void* block)
{
    return HeaderOf(block)->live != 0;
}

void* VARNA_PoolManager::FirstOutside() const
{
    return outside_ ? static_cast<uint8_t*>(GetReturnedPointer(outside_)) + HeaderBytes() : nullptr;
}

// Steps from header to header up to the end of the carved bytes, then goes on with the next pool,
// and finally with the outside blocks. `at` must point at a header or at the end of the carved
// part. Outside blocks need no test of the mark here, because Free unlinks them.
void* VARNA_PoolManager::ScanFrom(const VARNA_MemPool* pool, const uint8_t* at) const
{
    for (; pool; pool = pool->GetNextPool(), at = pool ? pool->GetFirstItem() : nullptr) {
        const uint8_t* used = pool->GetFirstItem() + pool->GetBytesUsed();
        while (at < used) {
            const auto* header = reinterpret_cast<const BlockHeader*>(at);
            uint8_t* block = const_cast<uint8_t*>(at) + sizeof(BlockHeader);
            if (header->live != 0)
                return block;
            at = block + header->size;
        }
    }
    return FirstOutside();
}

void* VARNA_PoolManager::FirstLiveBlock() const
{
    if (HeaderBytes() == 0)
        return nullptr;
    return pools_ ? ScanFrom(pools_, pools_->GetFirstItem()) : FirstOutside();
}

// Finds the pool holding the block and resumes just past it. A pooled block may already have been
// freed, as its header remains, but an outside block must still be linked because its `next` is
// read. Pools added during a walk go in front and are not visited by it.
void* VARNA_PoolManager::NextLiveBlock(const void* block) const
{
    if (HeaderBytes() == 0 || !block)
        return nullptr;
    for (const VARNA_MemPool* pool = pools_; pool; pool = pool->GetNextPool()) {
        if (pool->PtrIsInThisPool(block))
            return ScanFrom(pool, static_cast<const uint8_t*>(block) + HeaderOf(block)->size);
    }
    auto* header =
        GetStructPointerFromReturnedPointer(const_cast<uint8_t*>(static_cast<const uint8_t*>(block)) - HeaderBytes());
    return header->next ? static_cast<uint8_t*>(GetReturnedPointer(header->next)) + HeaderBytes() : nullptr;
}

// Counts everything carved so far, including headers and blocks now on free lists, but not outside
// blocks.
uint32_t VARNA_PoolManager::BytesInPools() const
{
    uint32_t bytes = 0;
    for (const VARNA_MemPool* pool = pools_; pool; pool = pool->GetNextPool())
        bytes += pool->GetBytesUsed();
    return bytes;
}

void* KivAllocator::Alloc(size_t size)
{
    return state.general ? state.general->Allocate(size) : nullptr;
}

// Does nothing once the pools are gone, as their destruction has already released the memory.
void KivAllocator::Free(void* block, size_t size)
{
    if (state.general)
        state.general->Free(block, size);
}

void* KivAllocator::AllocTracked(size_t size)
{
    return state.tracked ? state.tracked->Allocate(size) : nullptr;
}

void KivAllocator::FreeTracked(void* block, size_t size)
{
    if (state.tracked)
        state.tracked->Free(block, size);
}

VARNA_PoolManager* KivAllocator::General()
{
    return state.general;
}

VARNA_PoolManager* KivAllocator::Tracked()
{
    return state.tracked;
}

// Refuses when the host lacks an allocate or free function, or when pools already exist, so a
// second call cannot replace managers that are in use.
bool KivCreatePools(const KivUserFunctions& host, uint32_t objectFirstPool, uint32_t objectLaterPool,
                    uint32_t generalFirstPool, uint32_t generalLaterPool)
{
    if (!host.memAlloc || !host.memFree || state.general)
        return false;
    state.host = host;
    // Filled in so that users of KivHost() can call the sized free without testing it.
    if (!state.host.memFreeSized)
        state.host.memFreeSized = ForwardSizedFree;
    state.tracked = VARNA_PoolManager::Create(state.host, {.firstPoolSize = objectFirstPool,
                                                           .laterPoolSize = objectLaterPool,
                                                           .minimumSize = 2 * kPoolGranule,
                                                           .maxSmallSize = kTrackedMaxSmallSize,
                                                           .headers = KivBlockHeaders::SizeAndLiveMark});
    state.general = VARNA_PoolManager::Create(
        state.host,
        {.firstPoolSize = generalFirstPool, .laterPoolSize = generalLaterPool, .maxSmallSize = kGeneralMaxSmallSize});
    if (!state.tracked || !state.general) {
        // Either manager may be null here; Destroy accepts that, and the cleared pointers let
        // creation be tried again.
        KivFreePools();
        return false;
    }
    return true;
}

void KivFreePools()
{
    VARNA_PoolManager::Destroy(state.tracked);
    VARNA_PoolManager::Destroy(state.general);
    state.tracked = nullptr;
    state.general = nullptr;
}

// The functions stay set after KivFreePools, which clears only the managers.
const KivUserFunctions& KivHost()
{
    return state.host;
}

bool KivHasPools()
{
    return state.general != nullptr;
}

// Keeps the requested size in a granule before the returned block, for callers that cannot supply
// it when freeing. Asking for 10 bytes allocates 18 and stores 10.
void* KivAllocSized(size_t n)
{
    auto* block = static_cast<uint8_t*>(KivAllocator::Alloc(n + kPoolGranule));
    if (!block)
        return nullptr;
    *reinterpret_cast<uint64_t*>(block) = n;
    return block + kPoolGranule;
}

void KivFreeSized(void* p)
{
    if (!p)
        return;
    // Only pointers from KivAllocSized may come here, since the stored size is read from just
    // before them. Adding the granule again gives Free the size that was allocated.
    uint8_t* block = static_cast<uint8_t*>(p) - kPoolGranule;
    KivAllocator::Free(block, static_cast<size_t>(*reinterpret_cast<uint64_t*>(block)) + kPoolGranule);
}

}  // namespace kiv
