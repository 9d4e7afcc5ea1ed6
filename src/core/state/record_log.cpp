#include "core/state/record_log.h"

#include "core/state/state_blocks.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

/// The filler slots and the records follow it in the same block.
struct RecordLog {
    std::span<RecordFiller> Fillers() { return {reinterpret_cast<RecordFiller*>(this + 1), desc.fillerSlots}; }
    std::span<std::byte> Records()
    {
        return {reinterpret_cast<std::byte*>(Fillers().data() + desc.fillerSlots), desc.capacity * desc.recordSize};
    }

    RecordLogDesc desc;
    size_t count;
};

struct Registry {
    RecordLog** logs = nullptr;
    size_t capacity = 0;
    size_t made = 0;
} registry;

size_t BlockSize(const RecordLogDesc& desc)
{
    return sizeof(RecordLog) + desc.fillerSlots * sizeof(RecordFiller) + desc.capacity * desc.recordSize;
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
    if (logs)
        registry = {logs, mostLogs};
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
    return RecordLogId{registry.made++};
}

std::optional<RecordLogId> RecordLogCreateInBlock(const RecordLogDesc& desc)
{
    if (registry.made == registry.capacity)
        return std::nullopt;
    StateBlock* block = RegisterStateBlock(kMatchGroup, &registry.logs[registry.made], BlockSize(desc),
                                           StateBlockKind::Ordinary, "evmo"_cc);
    if (!block)
        return std::nullopt;
    new (StateBlockData(*block)) RecordLog{desc, 0};
    CommitStateBlock(*block);
    return RecordLogId{registry.made++};
}

void RecordLogDestroy(RecordLogId id)
{
    if (Find(id))
        MemFree(std::exchange(registry.logs[static_cast<size_t>(id)], nullptr));
}

std::span<std::byte> RecordLogAt(RecordLogId id, size_t index)
{
    RecordLog* log = Find(id);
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
    for (const RecordFiller filler : log.Fillers())
        if (filler)
            filler(record);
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
    RecordLog* log = Find(id);
    const std::span<RecordFiller> slots = log ? log->Fillers() : std::span<RecordFiller>{};
    const auto free = std::ranges::find(slots, nullptr);
    if (free == slots.end())
        return std::nullopt;
    *free = filler;
    return free - slots.begin();
}

}  // namespace core
