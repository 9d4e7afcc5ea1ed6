// The engine's memory hooks and object pools. Every block of the engine goes through here, to the heap manager's
// database heap when it runs, else to the C allocator.
#include "tdb/memory.h"

#include "core/memory/heap.h"
#include "tdb/internal/storage.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace tdb {

namespace {

// Two flag bits that name the ends of a heap. DbMemAllocTemp swaps one for the other, and the
// remaining bits pass to the heap manager untouched.
constexpr uint32_t kLowEnd = 2;
constexpr uint32_t kHighEnd = 4;
constexpr uint16_t kSmallestFirstCount = 5;
constexpr uint16_t kDefaultFirstCount = 10;
constexpr size_t kPoolBlockHeader = 8;
constexpr size_t kPoolAlignment = 4;

// Settings shared by every allocation. A change counts for later calls only: blocks already handed
// out stay where they are, because freeing asks the block itself where it came from.
struct MemoryState {
    int32_t heapOverride = 0;
    uint32_t flags = 0;
    DbNoticeCallback notice = nullptr;
};
MemoryState gMemory;

core::MemHeapId EngineHeap()
{
    // 0 means no override, so a heap whose id is 0 can't be chosen this way.
    return gMemory.heapOverride != 0 ? core::MemHeapId{gMemory.heapOverride} : core::MemHeapId::Db;
}

uint8_t* Allocate(size_t size, uint32_t flags)
{
    // malloc(0) may return null, which callers would take for a lack of memory, so an empty
    // request still gets one byte.
    if (size == 0)
        size = 1;
    const core::MemHeapId heap = EngineHeap();
    // The heap is looked up on each call, so blocks from malloc and from the heap manager can be
    // alive together. An override that names no existing heap also ends at malloc, where the flags
    // have no effect.
    if (core::MemFindHeap(heap))
        return static_cast<uint8_t*>(core::MemAllocInHeap(heap, size, core::MemFlags{flags}));
    return static_cast<uint8_t*>(std::malloc(size));
}

}  // namespace

int32_t DbSetAllocHeap(int32_t heap)
{
    // Returning the old value lets a caller switch heaps for a while and then put the setting
    // back.
    const int32_t previous = gMemory.heapOverride;
    gMemory.heapOverride = heap;
    return previous;
}

uint32_t DbSetAllocFlags(uint32_t flags)
{
    const uint32_t previous = gMemory.flags;
    gMemory.flags = flags;
    return previous;
}

void DbSetNoticeCallback(DbNoticeCallback callback)
{
    if (callback != nullptr)
        gMemory.notice = callback;
}

void DbSendNotice(DbNoticeCode code, FourCc database, FourCc table)
{
    if (gMemory.notice != nullptr)
        gMemory.notice({code, database, table});
}

uint8_t* DbMemAlloc(size_t size)
{
    return Allocate(size, gMemory.flags);
}

uint8_t* DbMemAllocTemp(size_t size)
{
    // Short-lived buffers come from the other end of the heap.
    uint32_t flags = gMemory.flags;
    // Exactly one end bit is set afterwards: 0 and 2 become 4, while 4 and 6 become 2.
    flags = (flags & kHighEnd) != 0 ? (flags & ~kHighEnd) | kLowEnd : (flags & ~kLowEnd) | kHighEnd;
    return Allocate(size, flags);
}

uint8_t* DbMemRealloc(uint8_t* block, size_t oldSize, size_t newSize)
{
    if (block == nullptr)
        return DbMemAlloc(newSize);
    // A size above 0 marks a block of the heap manager; anything else is treated as the C
    // allocator's. Such a block always moves, even to shrink, and its new place follows the heap
    // and flags set now.
    if (core::MemBlockSize(block) > 0) {
        uint8_t* grown = DbMemAlloc(newSize);
        // The old block is still valid and still the caller's after a failure, so the result must
        // not overwrite the only pointer to it.
        if (grown == nullptr)
            return nullptr;
        // Going from 100 bytes to 60 copies 60; going from 60 to 100 copies 60 and leaves the last
        // 40 unset. `oldSize` must therefore not exceed the block's real size.
        std::memcpy(grown, block, std::min(oldSize, newSize));
        core::MemFree(block);
        return grown;
    }
    return static_cast<uint8_t*>(std::realloc(block, newSize == 0 ? 1 : newSize));
}

void DbMemFree(void* block)
{
    if (block == nullptr)
        return;
    if (core::MemBlockSize(block) > 0)
        core::MemFree(block);
    else
        std::free(block);
}

// ---------------------------------------------------------------------------------------------------------------------
// Object pools

DbResult DbPool::Create(size_t elementSize, uint16_t first, uint16_t growth)
{
    Destroy();
    // A free element stores the free list's link in its own first bytes, so it can't be smaller
    // than a pointer. With a maximum alignment of 16, a size of 10 becomes 12 here and 16 in the
    // next step.
    elementSize_ = (std::max(elementSize, sizeof(void*)) + kPoolAlignment - 1) / kPoolAlignment * kPoolAlignment;
    elementSize_ =
        (elementSize_ + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    // A first count of 4 becomes 10, while 5 stays 5. `growth` is taken as given, and 0 fixes the
    // pool at its first block.
    first_ = first < kSmallestFirstCount ? kDefaultFirstCount : first;
    growth_ = growth;
    auto* block = reinterpret_cast<Block*>(DbMemAlloc(alignof(std::max_align_t) + size_t{first_} * elementSize_));
    if (block == nullptr)
        return DbResult::OutOfMemory;
    // Elements start one full alignment unit into the block, so the link to the next block must
    // fit in that space.
    static_assert(kPoolBlockHeader <= alignof(std::max_align_t));
    block->next = nullptr;
    newest_ = block;
    unused_ = reinterpret_cast<uint8_t*>(block) + alignof(std::max_align_t);
    left_ = first_;
    return DbResult::Ok;
}

DbResult DbPool::Alloc(void*& element)
{
    element = nullptr;
    // Returned elements are reused first, the latest one first. The link is read out of the
    // element before the caller overwrites it.
    if (freeList_ != nullptr) {
        element = freeList_;
        std::memcpy(&freeList_, element, sizeof freeList_);
        return DbResult::Ok;
    }
    if (newest_ == nullptr)
        return DbResult::OutOfMemory;
    if (left_ == 0) {
        if (growth_ == 0)
            return DbResult::OutOfMemory;
        DbSendNotice(DbNoticeCode::EngineBlock);
        auto* block = reinterpret_cast<Block*>(DbMemAlloc(alignof(std::max_align_t) + size_t{growth_} * elementSize_));
        // Sent before the null check, so the listener gets its closing notice even when the
        // allocation failed.
        DbSendNotice(DbNoticeCode::Done);
        if (block == nullptr)
            return DbResult::OutOfMemory;
        // The previous block is fully handed out by now, so moving `unused_` to the new one loses
        // no elements. The chain is kept for Destroy.
        block->next = newest_;
        newest_ = block;
        unused_ = reinterpret_cast<uint8_t*>(block) + alignof(std::max_align_t);
        left_ = growth_;
    }
    element = unused_;
    unused_ += elementSize_;
    --left_;
    return DbResult::Ok;
}

// The element must come from this pool and not be in the free list already. Its first bytes are
// overwritten at once, and its memory goes back to the heap only with Destroy.
void DbPool::Free(void* element)
{
    if (element == nullptr)
        return;
    std::memcpy(element, &freeList_, sizeof freeList_);
    freeList_ = element;
}

void DbPool::Destroy()
{
    while (newest_ != nullptr) {
        // The link lives inside the block, so it is read before the block is freed.
        Block* next = newest_->next;
        DbMemFree(newest_);
        newest_ = next;
    }
    freeList_ = nullptr;
    unused_ = nullptr;
    left_ = 0;
}

// ---------------------------------------------------------------------------------------------------------------------
// Checksums

namespace {

constexpr uint32_t kCrcPolynomial = 0x04C11DB7;

/// The tables of the eight-bytes-at-a-time method: table 0 takes one byte, and table k the byte k places before the
/// end of an eight-byte piece, so that a piece costs eight lookups and no shift through the running value between.
constexpr size_t kCrcSlices = 8;
using CrcTables = std::array<std::array<uint32_t, 256>, kCrcSlices>;

constexpr CrcTables MakeCrcTables()
{
    CrcTables tables{};
    for (uint32_t i = 0; i < tables[0].size(); ++i) {
        uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000U) != 0 ? (value << 1) ^ kCrcPolynomial : value << 1;
        tables[0][i] = value;
    }
    // Each table advances the one before by a further zero byte. For byte 1, table 0 holds
    // 0x04C11DB7, and table 1 holds 0xC11DB700 ^ t[0][4], which is 0xD219C1DC.
    for (size_t k = 1; k < kCrcSlices; ++k)
        for (size_t i = 0; i < tables[k].size(); ++i)
            tables[k][i] = (tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 24];
    return tables;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

}  // namespace

// Nothing is inverted at the start or end, so data can be summed in pieces by passing each result
// on as `running`. Empty input returns `running` unchanged.
uint32_t DbCrc(std::span<const uint8_t> bytes, uint32_t running)
{
    const auto& t = kCrcTables;
    const uint8_t* at = bytes.data();
    size_t left = bytes.size();
    for (; left >= kCrcSlices; left -= kCrcSlices, at += kCrcSlices) {
        // The running value is 32 bits wide, so it mixes only with the first four bytes, taken
        // highest first; the last four index their tables directly.
        const uint32_t word = running ^ (uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3]);
        running = t[7][word >> 24] ^ t[6][(word >> 16) & 0xFF] ^ t[5][(word >> 8) & 0xFF] ^ t[4][word & 0xFF] ^
                  t[3][at[4]] ^ t[2][at[5]] ^ t[1][at[6]] ^ t[0][at[7]];
    }
    // Takes what is left after the eight-byte pieces: 11 bytes make one piece and three single
    // steps.
    for (; left > 0; --left, ++at)
        running = (running << 8) ^ t[0][(running >> 24) ^ *at];
    return running;
}

}  // namespace tdb
