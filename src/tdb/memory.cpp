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

constexpr uint32_t kLowEnd = 2;
constexpr uint32_t kHighEnd = 4;
constexpr uint16_t kSmallestFirstCount = 5;
constexpr uint16_t kDefaultFirstCount = 10;
constexpr size_t kPoolBlockHeader = 8;
constexpr size_t kPoolAlignment = 4;

struct MemoryState {
    int32_t heapOverride = 0;
    uint32_t flags = 0;
    DbNoticeCallback notice = nullptr;
};
MemoryState gMemory;

core::MemHeapId EngineHeap()
{
    return gMemory.heapOverride != 0 ? core::MemHeapId{gMemory.heapOverride} : core::MemHeapId::Db;
}

uint8_t* Allocate(size_t size, uint32_t flags)
{
    if (size == 0)
        size = 1;
    const core::MemHeapId heap = EngineHeap();
    if (core::MemFindHeap(heap))
        return static_cast<uint8_t*>(core::MemAllocInHeap(heap, size, core::MemFlags{flags}));
    return static_cast<uint8_t*>(std::malloc(size));
}

}  // namespace

int32_t DbSetAllocHeap(int32_t heap)
{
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
    flags = (flags & kHighEnd) != 0 ? (flags & ~kHighEnd) | kLowEnd : (flags & ~kLowEnd) | kHighEnd;
    return Allocate(size, flags);
}

uint8_t* DbMemRealloc(uint8_t* block, size_t oldSize, size_t newSize)
{
    if (block == nullptr)
        return DbMemAlloc(newSize);
    if (core::MemBlockSize(block) > 0) {
        uint8_t* grown = DbMemAlloc(newSize);
        if (grown == nullptr)
            return nullptr;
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
    elementSize_ = (std::max(elementSize, sizeof(void*)) + kPoolAlignment - 1) / kPoolAlignment * kPoolAlignment;
    elementSize_ =
        (elementSize_ + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    first_ = first < kSmallestFirstCount ? kDefaultFirstCount : first;
    growth_ = growth;
    auto* block = reinterpret_cast<Block*>(DbMemAlloc(alignof(std::max_align_t) + size_t{first_} * elementSize_));
    if (block == nullptr)
        return DbResult::OutOfMemory;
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
        DbSendNotice(DbNoticeCode::Done);
        if (block == nullptr)
            return DbResult::OutOfMemory;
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

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000U) != 0 ? (value << 1) ^ kCrcPolynomial : value << 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t DbCrc(std::span<const uint8_t> bytes, uint32_t running)
{
    for (const uint8_t byte : bytes)
        running = (running << 8) ^ kCrcTable[(running >> 24) ^ byte];
    return running;
}

}  // namespace tdb
