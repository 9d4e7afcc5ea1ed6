#include "franchise/data/work_section.h"

#include "core/memory/diagnostics.h"
#include "tdb/memory.h"

#include <vector>

namespace franchise {
namespace {

/// What a begin found, so that its end can put it back.
struct SavedEngine {
    int32_t heap;
    uint32_t flags;
    bool groupPushed;
};

struct WorkSectionState {
    core::MemHeapId mainPool = core::MemHeapId::Main;
    core::MemHeapId topPool = core::MemHeapId::Db;
    // A stack, so that a section opened inside another one hands back what the outer one set.
    std::vector<SavedEngine> saved;
};

WorkSectionState state;

}  // namespace

void DbSetPools(core::MemHeapId main, core::MemHeapId top)
{
    state.mainPool = main;
    state.topPool = top;
}

core::MemHeapId DbHeapMain()
{
    return state.mainPool;
}

core::MemHeapId DbHeapTop()
{
    return state.topPool;
}

void* DbAlloc(size_t size, DbPool pool)
{
    if (pool == DbPool::Top)
        return core::MemAllocInHeap(state.topPool, size, core::MemFlags::HighEnd);
    return core::MemAllocInHeap(state.mainPool, size, core::MemFlags::BestFit);
}

void DbFree(void* block)
{
    core::MemFree(block);
}

void DbSectionBegin(std::string_view name, core::MemHeapId heap, core::MemFlags flags)
{
    const bool named = !name.empty();
    if (named)
        core::MemPushGroup(core::MemHeapId::All);
    const int32_t oldHeap = tdb::DbSetAllocHeap(static_cast<int32_t>(heap));
    const uint32_t oldFlags = tdb::DbSetAllocFlags(static_cast<uint32_t>(flags));
    state.saved.push_back({oldHeap, oldFlags, named});
}

void DbSectionEnd()
{
    if (state.saved.empty())
        return;
    const SavedEngine saved = state.saved.back();
    state.saved.pop_back();
    // The settings being replaced are this section's own, so nothing needs them back.
    static_cast<void>(tdb::DbSetAllocHeap(saved.heap));
    static_cast<void>(tdb::DbSetAllocFlags(saved.flags));
    if (saved.groupPushed)
        core::MemPopGroup(core::MemHeapId::All);
}

}  // namespace franchise
