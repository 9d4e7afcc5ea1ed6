// An item pool: plain records handed out from one block of a heap, with no allocation after it is made.
// A fresh pool hands out its last item first; after that, the one given back last.
#pragma once

#include "core/memory/heap.h"

#include <cstdint>
#include <numeric>

namespace core {

template <typename T>
struct PoolT {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 16);

    uint32_t capacity;
    uint32_t freeCount;
    uint16_t* freeStack;
    T* items;
};

inline constexpr size_t kLargestPool = 0x10000;

/// Every item is free again.
template <typename T>
void PoolReset(PoolT<T>& pool)
{
    pool.freeCount = pool.capacity;
    std::iota(pool.freeStack, pool.freeStack + pool.capacity, uint16_t{0});
}

/// The header, the items and the stack of free numbers.
template <typename T>
constexpr size_t PoolSizeNeeded(size_t capacity)
{
    return (sizeof(PoolT<T>) + alignof(T) + capacity * sizeof(T)) + (capacity + 1) * sizeof(uint16_t);
}

/// Lays a pool out in PoolSizeNeeded bytes of the caller's, aligned as a pointer is.
template <typename T>
PoolT<T>* PoolCreate(void* memory, size_t capacity)
{
    auto* pool = new (memory) PoolT<T>{static_cast<uint32_t>(capacity)};
    void* next = pool + 1;
    size_t room = PoolSizeNeeded<T>(capacity) - sizeof(*pool);
    pool->items = static_cast<T*>(std::align(alignof(T), 0, next, room));
    next = pool->items + capacity;
    pool->freeStack = static_cast<uint16_t*>(std::align(alignof(uint16_t), 0, next, room));
    PoolReset(*pool);
    return pool;
}

/// Null when the heap has no room.
template <typename T>
[[nodiscard]] PoolT<T>* PoolCreate(MemHeapId heap, size_t capacity)
{
    void* memory = capacity > kLargestPool ? nullptr : MemAllocInHeap(heap, PoolSizeNeeded<T>(capacity));
    return memory ? PoolCreate<T>(memory, capacity) : nullptr;
}

/// For a pool that was made in a heap.
template <typename T>
void PoolDestroy(PoolT<T>* pool)
{
    MemFree(pool);
}

/// A value-initialised item; null, with the last error set, when none is free.
template <typename T>
[[nodiscard]] T* PoolTake(PoolT<T>& pool)
{
    if (pool.freeCount == 0) {
        SetLastErrorCode(ErrorCode::PoolEmpty);
        return nullptr;
    }
    return new (pool.items + pool.freeStack[--pool.freeCount]) T();
}

template <typename T>
void PoolGive(PoolT<T>& pool, T* item)
{
    pool.freeStack[pool.freeCount++] = static_cast<uint16_t>(item - pool.items);
}

struct PoolCounts {
    size_t free;
    size_t taken;
    size_t capacity;
};

template <typename T>
[[nodiscard]] PoolCounts PoolInfo(const PoolT<T>& pool)
{
    return {pool.freeCount, pool.capacity - pool.freeCount, pool.capacity};
}

}  // namespace core
