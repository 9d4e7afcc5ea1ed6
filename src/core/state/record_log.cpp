/*
 * Keeps a table of logs by number, each a header with its records behind it in one allocation, in
 * the default heap or in a state block. Creating a log claims the next number and its row of
 * filler slots; a commit runs those fillers on the record at the count, then may move the count
 * on. Count and records are saved together, the table and the fillers are not. Every lookup goes
 * through the table's pointer, which is null while a block's group is detached, so the operations
 * then do nothing.
 */
#include "core/state/record_log.h"

#include "core/state/state_blocks.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace core {
namespace {

/// The records follow it in the same block. The fillers are code addresses, which differ from run to run, so they
/// live beside the registry and never in a block that a snapshot restores or a checksum reads.
struct RecordLog {
    std::span<std::byte> Records() { return {reinterpret_cast<std::byte*>(this + 1), desc.capacity * desc.recordSize}; }

    RecordLogDesc desc;
    size_t count;
};

struct Registry {
    // A plain array that is never resized, because a state block keeps the address of its log's
    // element as owner.
    RecordLog** logs = nullptr;
    size_t capacity = 0;
    size_t made = 0;
    std::vector<std::vector<RecordFiller>> fillers;
} registry;

size_t BlockSize(const RecordLogDesc& desc)
{
    return sizeof(RecordLog) + desc.capacity * desc.recordSize;
}

std::span<RecordFiller> FillersOf(RecordLogId id)
{
    const auto number = static_cast<size_t>(id);
    return number < registry.fillers.size() ? std::span<RecordFiller>(registry.fillers[number])
                                            : std::span<RecordFiller>{};
}

RecordLog* Find(RecordLogId id)
{
    const auto number = static_cast<size_t>(id);
    return number < registry.made ? registry.logs[number] : nullptr;
}

}  // namespace

bool RecordLogInit(size_t mostLogs)
{
    auto* logs = registry.logs ? nullptr : MemNewArrayInHeap<RecordLog*>(MemHeapId::Default, mostLogs);
    if (logs) {
        registry = {logs, mostLogs, 0, {}};
        registry.fillers.resize(mostLogs);
    }
    return logs != nullptr;
}

void RecordLogShutdown()
{
    MemFree(std::exchange(registry, {}).logs);
}

std::optional<RecordLogId> RecordLogCreate(const RecordLogDesc& desc)
{
    if (registry.made == registry.capacity)
        return std::nullopt;
    void* memory = MemNewArrayInHeap<std::byte>(MemHeapId::Default, BlockSize(desc));
    if (!memory)
        return std::nullopt;
    registry.logs[registry.made] = new (memory) RecordLog{desc, 0};
    registry.fillers[registry.made].assign(desc.fillerSlots, nullptr);
    return RecordLogId{registry.made++};
}

std::optional<RecordLogId> RecordLogCreateInBlock(const RecordLogDesc& desc)
{
    if (registry.made == registry.capacity)
        return std::nullopt;
    // The table's element is the owner, so the commit fills it in, and detaching or restoring the
    // match nulls it or sets it again.
    StateBlock* block = RegisterStateBlock(kMatchGroup, &registry.logs[registry.made], BlockSize(desc),
                                           StateBlockKind::Ordinary, "evmo"_cc);
    if (!block)
        return std::nullopt;
    new (StateBlockData(*block)) RecordLog{desc, 0};
    CommitStateBlock(*block);
    registry.fillers[registry.made].assign(desc.fillerSlots, nullptr);
    return RecordLogId{registry.made++};
}

void RecordLogDestroy(RecordLogId id)
{
    if (Find(id)) {
        // The number stays used: made is not lowered, and Find gives null for it from now on.
        MemFree(std::exchange(registry.logs[static_cast<size_t>(id)], nullptr));
        registry.fillers[static_cast<size_t>(id)].clear();
    }
}

std::span<std::byte> RecordLogAt(RecordLogId id, size_t index)
{
    RecordLog* log = Find(id);
    // With a capacity of 4, index 3 is the last record; at a count of 4 the current record is
    // empty, which is how a commit learns that the log is full.
    if (!log || index >= log->desc.capacity)
        return {};
    return log->Records().subspan(index * log->desc.recordSize, log->desc.recordSize);
}

std::span<std::byte> RecordLogCurrent(RecordLogId id)
{
    return RecordLogAt(id, RecordLogCount(id));
}

bool RecordLogCommit(RecordLogId id, RecordCommit commit)
{
    const std::span<std::byte> record = RecordLogCurrent(id);
    if (record.empty())
        return false;
    RecordLog& log = *Find(id);
    for (const RecordFiller filler : FillersOf(id))
        if (filler)
            filler(record);
    // Stay leaves the count alone, so the next commit works on the same record again.
    log.count += commit == RecordCommit::Advance;
    return true;
}

size_t RecordLogCount(RecordLogId id)
{
    const RecordLog* log = Find(id);
    return log ? log->count : 0;
}

void RecordLogClear(RecordLogId id)
{
    if (RecordLog* log = Find(id)) {
        std::ranges::fill(log->Records(), std::byte{});
        log->count = 0;
    }
}

std::optional<size_t> RecordLogAddFiller(RecordLogId id, RecordFiller filler)
{
    // A null entry marks a free slot. A detached log offers none, although its fillers are still
    // kept.
    const std::span<RecordFiller> slots = Find(id) ? FillersOf(id) : std::span<RecordFiller>{};
    const auto free = std::ranges::find(slots, nullptr);
    if (free == slots.end())
        return std::nullopt;
    *free = filler;
    return free - slots.begin();
}

}  // namespace core
