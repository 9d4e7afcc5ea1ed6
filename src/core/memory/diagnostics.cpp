/*
 * Keeps the heaps' group names, checks their blocks and writes reports about them. The Mem
 * functions take the heap table's lock, find one heap or go through the whole table, and read
 * blocks through Arena; text goes to the configured output. The lock is taken again while held, as
 * MemCheck calls MemCheckSentinelAll and that calls MemHeapBreakdown, so it has to be recursive.
 * RecordAllocation copies the group name on top of the heap's stack into the block's debug record,
 * where MemBlockGroupName and the block list find it.
 */
#include "core/memory/diagnostics.h"

#include "core/memory/heap_table.h"
#include "core/system.h"
#include "core/text/format.h"

#include <algorithm>

namespace core {
namespace {

constexpr size_t kLongestGroupName = 15;
constexpr char kSentinel = '*';
constexpr uint32_t kKilobyte = 1024;
constexpr uint32_t kLargestSmallBlock = 32767;

template <typename Visit>
void ForEachHeap(MemHeapId id, Visit visit)
{
    HeapTable& table = Heaps();
    const std::lock_guard guard(table.lock);
    if (id == MemHeapId::All)
        std::ranges::for_each(table.heaps, visit);
    else if (Heap* heap = table.Find(id))
        visit(*heap);
}

void Output(std::string_view line)
{
    if (Heaps().config.output)
        Heaps().config.output(line);
}

std::optional<std::string> FreeNodeFault(Arena& arena, uint32_t block)
{
    const FreeNode& node = arena.Node(block);
    if (node.size < Arena::kGranule || node.size != arena.DataSize(block))
        return StrFormat("MemCheckSentinelAll: free block %08x has bad size", block);
    // A link of 0 passes, as it means none. Range and multiple are tested, not whether the link
    // leads to a free block.
    for (const auto& [name, link] : {std::pair{"pParent", node.pParent}, {"pLess", node.pLess}, {"pMore", node.pMore}})
        if (link >= arena.Size() || link % Arena::kFooterSize != 0)
            return StrFormat("MemCheckSentinelAll: free block %08x has bad %s", block, name);
    return std::nullopt;
}

std::optional<std::string> FirstFault(const Heap& heap)
{
    Arena& arena = *heap.arena;
    // The order of the tests matters: the prefix leads to the header and the header to the footer,
    // so each is tested before it is followed. As a footer below its block is refused, the walk
    // moves forward with every block. The empty tail's footer equals its block, which passes.
    for (uint32_t start = 0; start < arena.Size();) {
        const uint32_t prefix = arena.At<uint16_t>(start);
        const uint32_t block = start + prefix;
        if (prefix < Arena::kHeaderSize || prefix > Arena::kLongestPrefix || prefix % Arena::kFooterSize != 0 ||
            block >= arena.Size() || arena.Header(block).prefixLength != prefix)
            return StrFormat("MemCheckSentinelAll: block %08x has invalid size (%d)", block, prefix);
        const uint32_t footer = arena.Header(block).footer;
        if (footer < block || footer >= arena.Size() || footer % Arena::kFooterSize != 0 ||
            arena.At<uint32_t>(footer) != block)
            return StrFormat("MemCheckSentinelAll: block %08x has sentinel mismatch", block);
        if (arena.Header(block).owner != heap.id)
            return StrFormat("MemCheckSentinelAll: block %08x has bad heap ref", block);
        if (auto fault = arena.IsFree(block) ? FreeNodeFault(arena, block) : std::nullopt)
            return fault;
        start = arena.End(block);
    }
    return std::nullopt;
}

void OutputSummary(const Heap& heap)
{
    const MemHeapStats& stats = heap.arena->Stats();
    // Rounds up, while free bytes are rounded down below: 1500 bytes print as 2K when used but as
    // 1K when free.
    const auto kilobytes = [](uint32_t bytes) { return (bytes + kKilobyte - 1) / kKilobyte; };
    Output(StrFormat("heap %d-%s (address/size=%08x/%08x)", heap.id, heap.name,
                     reinterpret_cast<uintptr_t>(heap.memory.data()), heap.memory.size()));
    Output(StrFormat("  blocks used/free=%d(%dpk)/%d(%dpk)", stats.usedBlocks, stats.peakUsedBlocks, stats.freeBlocks,
                     stats.peakFreeBlocks));
    Output(StrFormat("  bytes used/free/peak=%dK/%dK/%dK", kilobytes(stats.usedBytes), stats.freeBytes / kKilobyte,
                     kilobytes(stats.peakUsedBytes)));
    Output(StrFormat("  release used/free/peak=%dK/%s/%dK", kilobytes(stats.releaseBytes), "???",
                     kilobytes(stats.peakReleaseBytes)));
}

void OutputBlocks(const Heap& heap, uint32_t leastSize)
{
    // Indexed by BlockKind, so the order must match the enum's.
    constexpr const char* kKindNames[] = {"FREE", "USED", "HEAD", "TAIL"};
    Output(
        "-header- --data--, --size--, kind, hid, aud, timestamp, -relsiz-, -----group-----, ----module-----, -caller-");
    Arena& arena = *heap.arena;
    for (uint32_t block = Arena::kHeadBlock;; block = arena.Next(block)) {
        const BlockKind kind = arena.Header(block).kind;
        std::string line = StrFormat("%08x:%08x, %8d, %4s, %3d,", arena.Start(block), block, arena.DataSize(block),
                                     kKindNames[static_cast<size_t>(kind)], heap.id);
        // Only used blocks carry a record. The head's prefix is too short for one, and Record
        // would point into its header and the arena itself.
        if (const DebugRecord* record = kind == BlockKind::Used ? arena.Record(block) : nullptr)
            line += StrFormat("  %c, %9d, %8d, %15s, %15s, %s ", record->auditMark ? 'Y' : 'N', record->timeStamp,
                              record->releaseSize, record->group.data(), record->module.data(), record->caller.data());
        if (arena.DataSize(block) >= leastSize)
            Output(line);
        if (kind == BlockKind::Tail)
            return;
    }
}

void OutputFreeList(const Heap& heap)
{
    Arena& arena = *heap.arena;
    std::vector<std::string> lines;
    for (uint32_t block = arena.NextFree(0, 0); block; block = arena.NextFree(arena.DataSize(block), block))
        lines.push_back(StrFormat("%08x:%08x, %06x, LIST, %8d,  %s, *", arena.Start(block), block,
                                  arena.DataSize(block), heap.id, heap.name));
    // NextFree goes from smallest to largest and the list is printed the other way round, so the
    // lines are gathered first.
    std::for_each(lines.rbegin(), lines.rend(), Output);
}

}  // namespace

void MemSetGroupName(MemHeapId id, std::string_view name)
{
    ForEachHeap(id, [&](Heap& heap) { heap.groups[heap.groupIndex] = name.substr(0, kLongestGroupName); });
}

void MemPushGroup(MemHeapId id)
{
    ForEachHeap(id, [](Heap& heap) {
        if (heap.groupIndex + 1 < heap.groups.size()) {
            // The new level starts with the name below it, so a push alone doesn't change what
            // later allocations are recorded under.
            heap.groups[heap.groupIndex + 1] = heap.groups[heap.groupIndex];
            ++heap.groupIndex;
        }
    });
}

void MemPopGroup(MemHeapId id)
{
    // Subtracts 0 at the bottom, so the first name stays in place.
    ForEachHeap(id, [](Heap& heap) { heap.groupIndex -= heap.groupIndex > 0; });
}

ScopedMemGroup::ScopedMemGroup(MemHeapId heap, std::string_view name) : heap_(heap)
{
    // The push has to come first: the name is then set on the new top, and the enclosing one
    // returns with the pop.
    MemPushGroup(heap);
    MemSetGroupName(heap, name);
}

std::optional<std::string> MemBlockGroupName(const void* block)
{
    const std::lock_guard guard(Heaps().lock);
    const Heap* heap = Heaps().OwnerOf(block);
    const DebugRecord* record = heap ? heap->arena->Record(static_cast<uint32_t>(heap->OffsetOf(block))) : nullptr;
    if (!record)
        return std::nullopt;
    return record->group.data();
}

void MemConfigure(MemConfig config)
{
    const std::lock_guard guard(Heaps().lock);
    // Only the output survives being left unset. The flags are replaced together, so a caller has
    // to pass those it wants to keep.
    if (!config.output)
        config.output = Heaps().config.output;
    Heaps().config = std::move(config);
}

void MemCheck(MemHeapId heap)
{
    const std::lock_guard guard(Heaps().lock);
    if (Heaps().config.checks)
        MemCheckSentinelAll(heap);
}

std::optional<std::string> MemCheckSentinelAll(MemHeapId id)
{
    const std::lock_guard guard(Heaps().lock);
    const Heap* heap = Heaps().Find(id);
    std::optional<std::string> fault = heap ? FirstFault(*heap) : std::nullopt;
    // The fault is returned either way; this setting decides only on the report.
    if (fault && Heaps().config.breakdownOnError) {
        // No list of blocks: it would run into the damage.
        Output("MemHeapBreakdown: " + *fault);
        MemHeapBreakdown(id, BreakdownDetail::Summary);
    }
    return fault;
}

void MemHeapBreakdown(MemHeapId id, BreakdownDetail detail)
{
    ForEachHeap(id, [&](const Heap& heap) {
        OutputSummary(heap);
        if (detail == BreakdownDetail::Everything || detail == BreakdownDetail::LargeBlocks)
            OutputBlocks(heap, detail == BreakdownDetail::LargeBlocks ? kLargestSmallBlock + 1 : 0);
        if (detail == BreakdownDetail::Everything || detail == BreakdownDetail::FreeList)
            OutputFreeList(heap);
        Output({});
    });
}

void RecordAllocation(Heap& heap, uint32_t block)
{
    // The heap must have debug records, or Record is null. The reserved field is left alone,
    // because its first two bytes are the block's start, where WriteBlock put the prefix length
    // that Next reads.
    DebugRecord& record = *heap.arena->Record(block);
    record.sentinel.fill(kSentinel);
    // The allocation calls name no source file and no line, so the caller text is that of an empty name at line 0,
    // and the module name stays empty.
    StrCopyN(record.caller, StrFormat("%s (%d)", "", 0));
    StrCopyN(record.group, heap.groups[heap.groupIndex]);
    record.timeStamp = SysTicks60();
    // Counts the block without its record and padding. The figure is stored so that RecordFree
    // takes off the same amount.
    record.releaseSize = Arena::kHeaderSize + heap.arena->DataSize(block) + Arena::kFooterSize;

    MemHeapStats& stats = heap.arena->Stats();
    stats.releaseBytes += record.releaseSize;
    stats.peakReleaseBytes = std::max(stats.peakReleaseBytes, stats.releaseBytes);
}

// Has to run before Arena::Free, which may merge the block into a free neighbour and poison the
// prefix that holds the record.
void RecordFree(Heap& heap, uint32_t block)
{
    DebugRecord& record = *heap.arena->Record(block);
    record.sentinel.fill(kSentinel);
    // Only the first character is replaced, so a group named Render reads as *ender afterwards.
    record.caller[0] = record.module[0] = record.group[0] = kSentinel;
    heap.arena->Stats().releaseBytes -= record.releaseSize;
}

void ReportFailedAllocation(const Heap& heap, size_t size)
{
    if (!Heaps().config.breakdownOnError)
        return;
    Output(StrFormat("memory.lib: pAlloc %d bytes failed: free list follows:", size));
    MemHeapBreakdown(heap.id, BreakdownDetail::FreeList);
}

}  // namespace core
