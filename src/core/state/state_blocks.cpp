/*
 * Keeps the groups of state blocks and moves a match's bytes between the arena and snapshots.
 * Registration allocates a block in the attached group's heap, makes that heap the default one,
 * and ends with a commit or an abandon, one block at a time. Restoring clears the owners,
 * overwrites the arena, attaches the owners again and then runs the fix-ups. Clones share one heap
 * and one block list, so a group's state tells whether the owners are its own. The list lies in
 * the arena too, and is restored with the data.
 */
#include "core/state/state_blocks.h"

#include <cstring>
#include <utility>

namespace core {
namespace {

using enum StateBlockGroupState;

struct {
    CollT<StateBlockGroup>* groups = nullptr;
    StateBlockGroup* registering = nullptr;  ///< between a block's registration and its commit
} registry;

void SetOwner(const StateBlock& block, void* data)
{
    // The owner is the address of some T*, so its bytes are copied rather than written through a
    // void**, which would break the aliasing rules.
    std::memcpy(block.owner, &data, sizeof data);
}

template <typename Visit>
void ForEachBlock(const StateBlockGroup& group, Visit visit)
{
    CollForEach(*group.blocks, [&](StateBlock& block) {
        visit(block);
        return true;
    });
}

StateBlockGroup* AttachedGroup(int32_t id)
{
    if (!registry.groups)
        return nullptr;
    // Clones carry the same id, so the state has to be checked as well.
    return CollSearch(*registry.groups,
                      [&](const StateBlockGroup& group) { return group.id == id && group.state != Detached ? 0 : -1; });
}

StateBlockGroup* AddGroup(const StateBlockGroup& record)
{
    StateBlockGroup* group = registry.groups ? CollNewItem(*registry.groups) : nullptr;
    if (!group)
        return nullptr;
    *group = record;
    return CollInsert(*registry.groups, group);
}

/// Overwrites the arena. Owners are cleared first, as the copy may lack a block that was registered after it was made.
void LoadArena(StateBlockGroup& group, const std::byte* copy)
{
    if (copy) {
        ForEachBlock(group, [](const StateBlock& block) { SetOwner(block, nullptr); });
        MemHeapRestore(group.heap, {copy, group.arenaSize});
    }
    // After a copy this walks the list as the copy had it, so a block registered later is gone and
    // its owner stays null.
    ForEachBlock(group, [](const StateBlock& block) { SetOwner(block, block.data); });
}

void RunFixUps(const StateBlockGroup& group)
{
    ForEachBlock(group, [](const StateBlock& block) {
        if (block.callbacks.fixUp)
            block.callbacks.fixUp(block.data);
    });
}

void EndRegistration()
{
    registry.registering = nullptr;
    MemSetDefaultHeap(MemHeapId::Main);
}

}  // namespace

bool CreateStateBlockRegistry(size_t groupCapacity)
{
    if (registry.groups)
        return false;
    registry.groups = CollCreate<StateBlockGroup>(MemHeapId::Main, CollKind::List, groupCapacity);
    return registry.groups != nullptr;
}

void DestroyStateBlockRegistry()
{
    CollDestroy(std::exchange(registry.groups, nullptr));
}

StateBlockGroup* CreateStateBlockGroup(int32_t id, size_t blockCapacity, const MemHeapDesc& arena)
{
    if (MemHeapCreate(arena) != ErrorCode::Ok)
        return nullptr;
    auto* blocks = CollCreate<StateBlock>(arena.id, CollKind::List, blockCapacity,
                                          [](const StateBlock& existing, const StateBlock& added) {
                                              // Positive when the added block's kind is higher:
                                              // Balls (8) against Players (1) gives 7.
                                              return static_cast<int>(added.kind) - static_cast<int>(existing.kind);
                                          });
    StateBlockGroup* group = blocks ? AddGroup({id, Detached, arena.size, arena.id, blocks, nullptr}) : nullptr;
    // The block list was made in this heap and goes with it.
    if (!group)
        MemHeapDestroy(arena.id);
    return group;
}

void DestroyStateBlockGroup(StateBlockGroup& group)
{
    MemSetDefaultHeap(group.heap);
    ForEachBlock(group, [](const StateBlock& block) {
        SetOwner(block, nullptr);
        if (block.callbacks.free)
            block.callbacks.free(block.data);
    });
    // Main comes back before the arena goes, so the default heap is never one that no longer
    // exists.
    MemSetDefaultHeap(MemHeapId::Main);
    MemHeapDestroy(group.heap);
    DestroyStateBlockClone(group);
}

void OpenStateBlockGroup(StateBlockGroup& group)
{
    group.state = Open;
}

void DetachStateBlockGroup(StateBlockGroup& group)
{
    // A group that is detached already is left alone: its block list may be shared with an
    // attached clone, whose owners must not be cleared.
    if (std::exchange(group.state, Detached) != Detached)
        ForEachBlock(group, [](const StateBlock& block) { SetOwner(block, nullptr); });
}

void SaveStateBlockGroup(StateBlockGroup& group)
{
    // The snapshot is taken from the arena whatever the group's state, so the group should be the
    // attached one.
    StoreStateBlockSnapshot(group);
    DetachStateBlockGroup(group);
}

void RestoreStateBlockGroup(StateBlockGroup& group)
{
    LoadArena(group, group.snapshot);
    group.state = Live;
    RunFixUps(group);
}

StateBlockGroup* ActivateStateBlockGroup(StateBlockGroup& group)
{
    StateBlockGroup* replaced = AttachedGroup(group.id);
    // Detached before the restore: both may share one block list, and clearing the owners
    // afterwards would null those just attached.
    if (replaced)
        DetachStateBlockGroup(*replaced);
    RestoreStateBlockGroup(group);
    return replaced;
}

bool AllocStateBlockSnapshot(StateBlockGroup& group, MemHeapId heap)
{
    FreeStateBlockSnapshot(group);
    group.snapshot = static_cast<std::byte*>(MemAllocInHeap(heap, group.arenaSize));
    StoreStateBlockSnapshot(group);
    return group.snapshot != nullptr;
}

void FreeStateBlockSnapshot(StateBlockGroup& group)
{
    MemFree(std::exchange(group.snapshot, nullptr));
}

void StoreStateBlockSnapshot(StateBlockGroup& group)
{
    if (group.snapshot)
        MemHeapSave(group.heap, {group.snapshot, group.arenaSize});
}

StateBlockGroup* CloneStateBlockGroup(MemHeapId heap, const StateBlockGroup& source)
{
    // The clone's snapshot will be a copy of the arena, not of the source's snapshot; for a
    // detached source the two can differ.
    StateBlockGroup* clone = AddGroup({source.id, Detached, source.arenaSize, source.heap, source.blocks, nullptr});
    if (clone && !AllocStateBlockSnapshot(*clone, heap))
        DestroyStateBlockClone(*std::exchange(clone, nullptr));
    return clone;
}

void DestroyStateBlockClone(StateBlockGroup& clone)
{
    FreeStateBlockSnapshot(clone);
    CollFreeItem(*registry.groups, &clone);
}

void CopyStateBlockGroup(StateBlockGroup& destination, const StateBlockGroup& source)
{
    // For an attached source the arena already holds the state, so there is nothing to load and
    // this is null.
    const std::byte* copy = source.state == Detached ? source.snapshot : nullptr;
    if (destination.state != Detached) {
        LoadArena(destination, copy);
        RunFixUps(destination);
    } else if (!destination.snapshot) {
        Panic("a detached state block group needs a snapshot to be copied into");
    } else if (copy) {
        std::memmove(destination.snapshot, copy, destination.arenaSize);
    } else {
        StoreStateBlockSnapshot(destination);
    }
}

StateBlock* RegisterStateBlock(int32_t groupId, void* owner, size_t size, StateBlockKind kind, FourCc tag)
{
    StateBlockGroup* group = AttachedGroup(groupId);
    void* data = group ? MemNewArrayInHeap<std::byte>(group->heap, size) : nullptr;
    StateBlock* block = data ? CollNewItem(*group->blocks) : nullptr;
    if (!block) {
        MemFree(data);
        return nullptr;
    }
    // Remembered so that an abandon can find the list to take the block from; there is room for
    // one registration at a time.
    registry.registering = group;
    MemSetDefaultHeap(group->heap);
    *block = {.owner = owner, .size = size, .kind = kind, .tag = tag, .data = data};
    return CollInsert(*group->blocks, block);
}

void StateBlockSetCallbacks(StateBlock& block, const StateBlockCallbacks& callbacks)
{
    block.callbacks = callbacks;
}

void StateBlockSetSaveCallbacks(StateBlock& block, const StateBlockSaveCallbacks& callbacks)
{
    block.saveCallbacks = callbacks;
}

void* StateBlockData(const StateBlock& block)
{
    return block.data;
}

void CommitStateBlock(StateBlock& block)
{
    // Init runs while the arena is still the default heap and before the owner is set, so the
    // module gets its pointer once the block is ready.
    if (block.callbacks.init)
        block.callbacks.init(block.data);
    SetOwner(block, block.data);
    EndRegistration();
}

void AbandonStateBlock(StateBlock& block)
{
    MemFree(block.data);
    CollFreeItem(*registry.registering->blocks, &block);
    EndRegistration();
}

}  // namespace core
