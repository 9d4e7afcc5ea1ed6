/*
 * Looks up heap descriptions in a fixed table, scales their budgets, and creates the heaps needed
 * at program start. The size chooser falls back to Main whenever ExtraDb lacks room.
 */
#include "core/memory/named_heaps.h"

#include <algorithm>

namespace core {
namespace {

using enum MemHeapId;

constexpr MemHeapDesc kNamedHeaps[] = {
    {"MAIN", Main, SystemMemory{}, 0x7000000, 32},
    {"DB", Db, SystemMemory{}, 0xF00000, 16},
    {"STATE", State, SystemMemory{}, 0xA6000, 16},
    {"FMV", Fmv, Main, 0x23C800, 128},
    {"DEBUG", Debug, Default, 0, 16},
    {"SOUND", Sound, SystemMemory{}, 0x5800, 16},
    {"EXTRADB", ExtraDb, Db, 0, 128},
    {"KIVPOOL", KivPool, Main, 0x180000, 16},
    {"WRYLPER", WrylPer, Main, 0x4B000, 128},
    {"WRYLTMP", WrylTmp, Main, 0x3A98000, 128},
};

}  // namespace

std::optional<MemHeapDesc> NamedHeap(MemHeapId heap)
{
    const auto* found = std::ranges::find(kNamedHeaps, heap, &MemHeapDesc::id);
    if (found == std::end(kNamedHeaps))
        return std::nullopt;
    MemHeapDesc desc = *found;
    // Main's 0x7000000 becomes 0x1C000000, which still fits in 32 bits.
    desc.size *= kHeapBudgetScale;
    return desc;
}

std::string_view HeapName(MemHeapId heap)
{
    return NamedHeap(heap).value_or(MemHeapDesc{}).name;
}

ErrorCode StartProgramHeaps()
{
    ErrorCode result = MemInit(*NamedHeap(Main));
    // An entry with a budget of 0, as Debug has, is skipped, and after the first failure no
    // further heap is made.
    for (const MemHeapId heap : {Db, Sound, Debug})
        if (const MemHeapDesc desc = *NamedHeap(heap); result == ErrorCode::Ok && desc.size != 0)
            result = MemHeapCreate(desc);
    MemSetDefaultHeap(Main);
    return result;
}

MemHeapId ChooseHeapForSize(size_t size)
{
    constexpr size_t kSpareBytes = 128;
    // A request of 1000 bytes needs a free block of 1128. A missing ExtraDb reports 0 and so
    // loses.
    return MemLargestFree(ExtraDb) >= size + kSpareBytes ? ExtraDb : Main;
}

void* AllocPreferExtra(size_t size)
{
    return MemAllocInHeap(ChooseHeapForSize(size), size);
}

}  // namespace core
