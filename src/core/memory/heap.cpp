/*
 * Carves numbered heaps out of larger ranges and hands out blocks by address. An allocation
 * resolves its id through Find, asks that heap's arena for an offset and adds the heap's base;
 * freeing, resizing and size queries go the other way, from address through OwnerOf to heap and
 * offset. A heap's own range may be a block of another heap, so creating and destroying heaps
 * calls back into allocating and freeing, under a lock that its holder can take again.
 */
#include "core/memory/heap.h"

#include "core/memory/heap_table.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace core {
namespace {

constexpr size_t kLongestHeapName = 7;
constexpr uint32_t kSmallestHeap = 256;

/// Default until the thread has chosen, which means the first heap.
thread_local MemHeapId threadDefault = MemHeapId::Default;

/// Its address tells the threads apart for the heap lock.
thread_local const char threadTag = 0;

bool OverlapsAHeap(const void* memory, size_t size)
{
    // The negated offset is the distance from memory up to the heap, or huge when memory lies
    // above it. For a heap at 0x2000, a range at 0x1F00 of 0x200 bytes gives 0x100, less than
    // 0x200, so it overlaps.
    return std::ranges::any_of(Heaps().heaps,
                               [&](const Heap& heap) { return heap.Holds(memory) || -heap.OffsetOf(memory) < size; });
}

void* ObtainMemory(const MemHeapDesc& desc)
{
    if (const auto* parent = std::get_if<MemHeapId>(&desc.memory))
        return MemAllocInHeap(*parent, desc.size);
    if (void* const* given = std::get_if<void*>(&desc.memory))
        return reinterpret_cast<uintptr_t>(*given) % Arena::kGranule || OverlapsAHeap(*given, desc.size) ? nullptr
                                                                                                         : *given;
    return std::malloc(desc.size);
}

void ReturnMemory(const decltype(MemHeapDesc::memory)& source, void* memory)
{
    // A range that the caller supplied matches neither case and stays with the caller.
    if (std::holds_alternative<MemHeapId>(source))
        MemFree(memory);
    else if (std::holds_alternative<SystemMemory>(source))
        std::free(memory);
}

/// Runs an operation on a heap's arena under the lock, or gives a zero result when there is no such heap.
template <typename Operation>
auto WithArena(MemHeapId id, Operation operation)
{
    const std::lock_guard guard(Heaps().lock);
    Heap* heap = Heaps().Find(id);
    // The zero result is a value-initialised one; for an operation that returns void it is simply
    // nothing, so saving or restoring an absent heap does nothing.
    return heap ? operation(*heap->arena) : decltype(operation(*heap->arena))();
}

}  // namespace

void HeapLock::lock()
{
    constexpr uint32_t kSpinsBeforeYielding = 64;
    // Relaxed order is enough: only this thread stores its own tag, so a match proves that it
    // already holds the lock.
    if (owner_.load(std::memory_order_relaxed) == &threadTag) {
        ++depth_;
        return;
    }
    // The inner loop only reads, and the exchange is tried again once the lock looks free.
    while (held_.exchange(true, std::memory_order_acquire))
        for (uint32_t spins = 0; held_.load(std::memory_order_relaxed); ++spins)
            if (spins >= kSpinsBeforeYielding)
                std::this_thread::yield();
    owner_.store(&threadTag, std::memory_order_relaxed);
    depth_ = 1;
}

void HeapLock::unlock()
{
    if (--depth_ > 0)
        return;
    // The owner is cleared while the lock is still held; done after the release, it could wipe out
    // the tag of the next holder.
    owner_.store(nullptr, std::memory_order_relaxed);
    held_.store(false, std::memory_order_release);
}

HeapTable& Heaps()
{
    // Never destroyed: other static objects may still free their blocks as the program ends.
    static HeapTable* const table = new HeapTable;
    return *table;
}

Heap* HeapTable::Find(MemHeapId id)
{
    // The result points into the vector, so it is good only until a heap is added or erased.
    if (id == MemHeapId::All)
        id = MemHeapId::Main;
    else if (id == MemHeapId::Default)
        id = threadDefault == MemHeapId::Default ? firstHeap : threadDefault;
    for (Heap& heap : heaps)
        if (heap.id == id)
            return &heap;
    return nullptr;
}

Heap* HeapTable::OwnerOf(const void* block)
{
    // Newest first, so the innermost heap that holds the address decides alone. An address inside
    // a nested heap is never looked up in its parent, and the parent's block cannot be freed while
    // the nested heap is in the table.
    for (auto heap = heaps.rbegin(); heap != heaps.rend(); ++heap)
        if (heap->Holds(block))
            return heap->arena->IsUsedBlock(heap->OffsetOf(block)) ? &*heap : nullptr;
    return nullptr;
}

ErrorCode MemInit(const MemHeapDesc& firstHeap)
{
    const std::lock_guard guard(Heaps().lock);
    // MemHeapCreate sets this only for an empty table; here it is set even when heaps exist
    // already.
    Heaps().firstHeap = firstHeap.id;
    return MemHeapCreate(firstHeap);
}

void MemShutdown()
{
    MemHeapDestroy(MemHeapId::All);
    // This resets the choice of the calling thread only.
    threadDefault = MemHeapId::Default;
}

ErrorCode MemHeapCreate(const MemHeapDesc& desc)
{
    HeapTable& table = Heaps();
    const std::lock_guard guard(table.lock);
    // Ids of 0 and below are refused because Find gives Default and All a meaning of their own.
    if (desc.id <= MemHeapId::Default || table.Find(desc.id))
        return ErrorCode::HeapIdInUse;
    void* obtained = desc.size < kSmallestHeap || desc.size > INT32_MAX ? nullptr : ObtainMemory(desc);
    if (!obtained)
        return ErrorCode::HeapBadMemory;

    const std::span memory(static_cast<std::byte*>(obtained), desc.size);
    // The debug settings are read from the configuration now, when the heap is made.
    Arena* arena = Arena::Create(memory, desc, table.config.debugRecords, table.config.fillFreed);
    if (!arena) {
        // No table entry refers to the range yet, so it goes straight back to its source.
        ReturnMemory(desc.memory, obtained);
        return ErrorCode::HeapTooSmall;
    }
    if (table.heaps.empty())
        table.firstHeap = desc.id;
    table.heaps.push_back({desc.id, std::string(desc.name.substr(0, kLongestHeapName)), memory, desc.memory, arena,
                           table.config.tracking});
    return ErrorCode::Ok;
}

void MemHeapDestroy(MemHeapId id)
{
    HeapTable& table = Heaps();
    const std::lock_guard guard(table.lock);
    const Heap* named = table.Find(id);
    if (id != MemHeapId::All && !named)
        return;
    const auto first = id == MemHeapId::All ? 0 : static_cast<size_t>(named - table.heaps.data());
    // Backwards, so that a nested heap returns its block while its parent still exists. With Main,
    // Db and Fmv in that order and Fmv inside Main, destroying Main removes Fmv, passes over Db
    // and removes Main last. The named entry stays valid throughout, since only entries behind it
    // are erased before it.
    for (size_t i = table.heaps.size(); i-- > first;) {
        // A copy, because the entry is erased before its memory is given back.
        const Heap heap = table.heaps[i];
        if (id != MemHeapId::All && !named->Holds(heap.memory.data()))
            continue;
        // The entry must go first: while it is in the table, OwnerOf would pick this heap for its
        // own base address, and MemFree would ignore the block that the parent should get back.
        table.heaps.erase(table.heaps.begin() + static_cast<ptrdiff_t>(i));
        heap.arena->ScrubForDestruction();
        ReturnMemory(heap.source, heap.memory.data());
    }
}

void* MemAllocInHeap(MemHeapId id, size_t size, MemFlags flags, uint32_t alignmentOffset)
{
    HeapTable& table = Heaps();
    const std::lock_guard guard(table.lock);
    Heap* heap = table.Find(id);
    // The size is compared before it is narrowed to 32 bits; otherwise 0x100000010 would pass as a
    // request for 16 bytes.
    if (!heap || size > heap->memory.size() || alignmentOffset % Arena::kFooterSize != 0)
        return nullptr;
    if (heap->tracking)
        MemCheck(heap->id);
    // Offset 0 means failure, so no block ever starts at the heap's base.
    const uint32_t block = heap->arena->Allocate(static_cast<uint32_t>(size), flags, alignmentOffset);
    if (!block) {
        ReportFailedAllocation(*heap, size);
        return nullptr;
    }
    if (heap->arena->Record(block))
        RecordAllocation(*heap, block);
    return heap->memory.data() + block;
}

void* MemAlloc(size_t size, MemFlags flags, uint32_t alignmentOffset)
{
    return MemAllocInHeap(MemHeapId::Default, size, flags, alignmentOffset);
}

void MemFree(void* block)
{
    HeapTable& table = Heaps();
    const std::lock_guard guard(table.lock);
    Heap* heap = table.OwnerOf(block);
    if (!heap)
        return;
    if (heap->tracking)
        MemCheck(heap->id);
    const auto offset = static_cast<uint32_t>(heap->OffsetOf(block));
    // The free is recorded while the offset still names a block in use.
    if (heap->arena->Record(offset))
        RecordFree(*heap, offset);
    heap->arena->Free(offset);
}

void* MemRealloc(void* block, size_t size, MemFlags flags, uint32_t alignmentOffset)
{
    const std::lock_guard guard(Heaps().lock);
    Heap* heap = Heaps().OwnerOf(block);
    // A null block ends here too: unlike std::realloc, this does not allocate a new one.
    if (!heap)
        return nullptr;
    if (heap->tracking)
        MemCheck(heap->id);
    const auto offset = static_cast<uint32_t>(heap->OffsetOf(block));
    // A size beyond this heap skips the attempt but may still fit in the default heap. The flags
    // and the alignment offset matter only when the block moves.
    if (size <= heap->memory.size() && heap->arena->ResizeInPlace(offset, static_cast<uint32_t>(size)))
        return block;

    void* moved = MemAlloc(size, flags, alignmentOffset);
    if (moved) {
        std::memcpy(moved, block, heap->arena->DataSize(offset));
        MemFree(block);
    }
    return moved;
}

size_t MemBlockSize(const void* block)
{
    const std::lock_guard guard(Heaps().lock);
    Heap* heap = Heaps().OwnerOf(block);
    return heap ? heap->arena->DataSize(static_cast<uint32_t>(heap->OffsetOf(block))) : 0;
}

bool MemFindHeap(MemHeapId heap)
{
    // Ids resolve as in Find, so All asks about Main and Default about the thread's default heap.
    return MemHeapBase(heap) != nullptr;
}

size_t MemLargestFree(MemHeapId heap)
{
    return WithArena(heap, [](Arena& arena) { return arena.LargestFree(); });
}

MemHeapStats MemStats(MemHeapId heap)
{
    return WithArena(heap, [](Arena& arena) { return arena.Stats(); });
}

std::byte* MemHeapBase(MemHeapId heap)
{
    return WithArena(heap, [](Arena& arena) { return arena.Base(); });
}

void MemSetDefaultHeap(MemHeapId heap)
{
    if (heap != MemHeapId::Default)
        threadDefault = heap == MemHeapId::All ? MemHeapId::Main : heap;
}

MemHeapId MemGetDefaultHeapId()
{
    const std::lock_guard guard(Heaps().lock);
    const Heap* heap = Heaps().Find(MemHeapId::Default);
    return heap ? heap->id : MemHeapId::Main;
}

MemHeapId MemNextFreeHeapId()
{
    int32_t id = 1;
    // Powers of two are skipped, so the candidates run 3, 5, 6, 7, 9 and on. Nothing is reserved:
    // the same id comes back until a heap is made with it.
    while (std::has_single_bit(static_cast<uint32_t>(id)) || MemFindHeap(MemHeapId{id}))
        ++id;
    return MemHeapId{id};
}

void MemHeapSave(MemHeapId heap, std::span<std::byte> snapshot)
{
    WithArena(heap, [&](Arena& arena) {
        arena.LiftGuards();
        std::memcpy(snapshot.data(), arena.Base(), std::min<size_t>(snapshot.size(), arena.Size()));
        arena.GuardFreeBlocks();
    });
}

void MemHeapRestore(MemHeapId heap, std::span<const std::byte> snapshot)
{
    WithArena(heap, [&](Arena& arena) {
        // Guards are lifted for the blocks as they are now, and set again below from the
        // bookkeeping that the copy brought back.
        arena.LiftGuards();
        std::memcpy(arena.Base(), snapshot.data(), std::min<size_t>(snapshot.size(), arena.Size()));
        arena.GuardFreeBlocks();
    });
}

void MemFillPattern(std::span<std::byte> destination, std::span<const std::byte> pattern)
{
    // A pattern of 3 bytes puts its byte 1 at index 7. An empty pattern leaves the destination
    // alone, which also keeps the remainder from dividing by zero.
    for (size_t i = 0; i < destination.size() && !pattern.empty(); ++i)
        destination[i] = pattern[i % pattern.size()];
}

}  // namespace core
