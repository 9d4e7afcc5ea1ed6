// The heap manager: numbered heaps, each one range of memory that is obtained once and carved into blocks.
// A heap holds no address of its own, only offsets, so a copy of its bytes is a snapshot of all that is in it.
// Any thread may allocate and free, and each has its own default heap. Heaps are made and destroyed while no other
// thread uses them.
#pragma once

#include "core/last_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <variant>

namespace core {

/// The named heaps have powers of two; heaps made at run time take the numbers between.
enum class MemHeapId : int32_t {
    All = -1,  ///< every heap, where an operation says so; elsewhere Main
    Default = 0,
    Main = 1,
    Db = 2,
    State = 4,
    Fmv = 8,
    Debug = 16,
    Sound = 32,
    ExtraDb = 64,
    KivPool = 128,
    WrylPer = 256,
    WrylTmp = 512,
};

/// Where a block goes, and an alignment above the usual 16. LowEnd wins over HighEnd, and the largest alignment wins.
enum class MemFlags : uint32_t {
    BestFit = 0,
    LowEnd = 2,
    HighEnd = 4,
    Align32 = 0x20,
    Align64 = 0x40,
    Align128 = 0x80,
    Align256 = 0x100,
};

constexpr MemFlags operator|(MemFlags a, MemFlags b)
{
    return MemFlags{static_cast<uint32_t>(a) | static_cast<uint32_t>(b)};
}

struct SystemMemory {};

struct MemHeapDesc {
    std::string_view name;  ///< 7 characters are kept
    MemHeapId id = MemHeapId::Main;
    std::variant<SystemMemory, MemHeapId, void*> memory;  ///< the system's, a block of that heap, or the caller's
    uint32_t size = 0;
    uint16_t minimumAlignment = 16;
};

struct MemHeapStats {
    uint32_t usedBlocks = 0;
    uint32_t peakUsedBlocks = 0;
    uint32_t freeBlocks = 0;
    uint32_t peakFreeBlocks = 0;
    uint32_t usedBytes = 0;  ///< whole blocks, and the heap's own bookkeeping
    uint32_t peakUsedBytes = 0;
    uint32_t freeBytes = 0;
    uint32_t allocations = 0;
    uint32_t frees = 0;
    uint32_t releaseBytes = 0;  ///< what blocks with debug records would take without them
    uint32_t peakReleaseBytes = 0;
};

/// Starts the library with its first heap, which is every thread's default until it chooses another.
[[nodiscard]] ErrorCode MemInit(const MemHeapDesc& firstHeap);

/// Destroys every heap.
void MemShutdown();

[[nodiscard]] ErrorCode MemHeapCreate(const MemHeapDesc& desc);

/// Heaps that lie inside it go with it. Takes All.
void MemHeapDestroy(MemHeapId heap);

/// Null when nothing fits. The byte at `alignmentOffset`, a multiple of 4, is the one that is aligned.
[[nodiscard]] void* MemAllocInHeap(MemHeapId heap, size_t size, MemFlags flags = {}, uint32_t alignmentOffset = 0);
[[nodiscard]] void* MemAlloc(size_t size, MemFlags flags = {}, uint32_t alignmentOffset = 0);

/// Frees a block of any heap. Anything that is not a block in use is ignored.
void MemFree(void* block);

/// Resizes in place, or else moves the block to the default heap. On failure: null, and the block is as it was.
[[nodiscard]] void* MemRealloc(void* block, size_t size, MemFlags flags = {}, uint32_t alignmentOffset = 0);

/// At least what was asked for; 0 for anything that is not a block in use.
[[nodiscard]] size_t MemBlockSize(const void* block);

[[nodiscard]] bool MemFindHeap(MemHeapId heap);

/// These three give zeros for a heap that does not exist.
[[nodiscard]] size_t MemLargestFree(MemHeapId heap);
[[nodiscard]] MemHeapStats MemStats(MemHeapId heap);
[[nodiscard]] std::byte* MemHeapBase(MemHeapId heap);

/// Default changes nothing. After an id that names no heap, allocations from the default heap fail.
void MemSetDefaultHeap(MemHeapId heap);

/// Main when there is none.
[[nodiscard]] MemHeapId MemGetDefaultHeapId();

[[nodiscard]] MemHeapId MemNextFreeHeapId();

/// Copy the first bytes of a heap out and back: all of them, for a snapshot of its blocks and its bookkeeping.
void MemHeapSave(MemHeapId heap, std::span<std::byte> snapshot);
void MemHeapRestore(MemHeapId heap, std::span<const std::byte> snapshot);

/// Repeats the pattern over the destination.
void MemFillPattern(std::span<std::byte> destination, std::span<const std::byte> pattern);

/// Makes an object in a heap; null when it does not fit.
template <typename T, typename... Arguments>
[[nodiscard]] T* MemNewInHeap(MemHeapId heap, Arguments&&... arguments)
{
    static_assert(alignof(T) <= 16);
    void* block = MemAllocInHeap(heap, sizeof(T));
    return block ? new (block) T(std::forward<Arguments>(arguments)...) : nullptr;
}

template <typename T, typename... Arguments>
[[nodiscard]] T* MemNew(Arguments&&... arguments)
{
    return MemNewInHeap<T>(MemHeapId::Default, std::forward<Arguments>(arguments)...);
}

/// Makes an array of value-initialised plain records; null when it does not fit.
template <typename T>
[[nodiscard]] T* MemNewArrayInHeap(MemHeapId heap, size_t count, MemFlags flags = {})
{
    static_assert(alignof(T) <= 16 && std::is_trivially_destructible_v<T>);
    auto* items =
        count > SIZE_MAX / sizeof(T) ? nullptr : static_cast<T*>(MemAllocInHeap(heap, count * sizeof(T), flags));
    if (items)
        std::uninitialized_value_construct_n(items, count);
    return items;
}

template <typename T>
void MemDelete(T* object)
{
    if (object)
        std::destroy_at(object);
    MemFree(object);
}

struct MemDeleter {
    template <typename T>
    void operator()(T* object) const
    {
        MemDelete(object);
    }
};

/// Owns an object, or as MemPtr<T[]> an array, in one of the heaps.
template <typename T>
using MemPtr = std::unique_ptr<T, MemDeleter>;

/// Makes a heap the thread's default for a scope.
class ScopedDefaultHeap {
public:
    explicit ScopedDefaultHeap(MemHeapId heap) : previous_(MemGetDefaultHeapId()) { MemSetDefaultHeap(heap); }
    ~ScopedDefaultHeap() { MemSetDefaultHeap(previous_); }
    ScopedDefaultHeap(const ScopedDefaultHeap&) = delete;
    ScopedDefaultHeap& operator=(const ScopedDefaultHeap&) = delete;

private:
    MemHeapId previous_;
};

}  // namespace core
