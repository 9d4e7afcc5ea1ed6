// The heap manager's list of heaps and its configuration, under the one heap lock. Private to core/memory.
#pragma once

#include "core/memory/arena.h"
#include "core/memory/diagnostics.h"
#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace core {

struct Heap {
    [[nodiscard]] bool Holds(const void* address) const { return OffsetOf(address) < memory.size(); }
    [[nodiscard]] size_t OffsetOf(const void* address) const
    {
        return reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(memory.data());
    }

    MemHeapId id;
    std::string name;
    std::span<std::byte> memory;
    decltype(MemHeapDesc::memory) source;
    Arena* arena;
    bool tracking;
    std::array<std::string, 5> groups;
    size_t groupIndex;
};

/// The one lock of every heap. Its owner may take it again (a resize allocates and frees under it). Taking it when
/// nobody holds it costs one atomic exchange, and giving it back a plain store: every allocation and free pays for it,
/// and holds it for a short while only, so a thread that finds it held spins and then yields until it is free.
class HeapLock {
public:
    void lock();
    void unlock();

private:
    std::atomic<bool> held_ = false;
    std::atomic<const void*> owner_ = nullptr;  ///< only ever equal to a thread's own tag while that thread holds it
    uint32_t depth_ = 0;
};

struct HeapTable {
    /// Null when there is no such heap.
    [[nodiscard]] Heap* Find(MemHeapId id);

    /// The heap in which the address is a block in use; null when there is none.
    [[nodiscard]] Heap* OwnerOf(const void* block);

    HeapLock lock;
    std::vector<Heap> heaps;  ///< oldest first, so a heap comes before those inside it
    MemHeapId firstHeap = MemHeapId::Main;
    MemConfig config;
};

HeapTable& Heaps();

/// The diagnostic mode's share of each operation.
void RecordAllocation(Heap& heap, uint32_t block);
void RecordFree(Heap& heap, uint32_t block);
void ReportFailedAllocation(const Heap& heap, size_t size);

}  // namespace core
