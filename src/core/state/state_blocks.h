// State blocks keep all the changing state of a match in one heap, the arena, so that a copy of its bytes saves the
// match and copying them back restores it. A module registers a block, and reaches it through its own pointer, the
// owner, which is null whenever the block's group is detached. Blocks hold plain records only. Main thread only.
#pragma once

#include "core/containers/collection.h"
#include "core/four_cc.h"
#include "core/memory/heap.h"

#include <cstddef>
#include <cstdint>

namespace core {

/// The group of the match, and of the menus when no match runs.
inline constexpr int32_t kMatchGroup = 0;

/// Blocks are fixed up and freed from the highest kind down; within a kind, the newest first.
enum class StateBlockKind : int32_t { Ordinary, Players, Referees, BallBoys, ChainGang, Balls = 8, Props };

/// Any of these may be absent.
struct StateBlockCallbacks {
    void (*init)(void* data) = nullptr;
    void (*free)(void* data) = nullptr;
    void (*fixUp)(void* data) = nullptr;  ///< after the live arena was overwritten
    /// With another block: non-zero when they differ. With null: a checksum.
    uint32_t (*compareOrChecksum)(const void* data, const void* other) = nullptr;
};

/// A block's compact record. These are kept for the block's users; the registry never calls them.
struct StateBlockSaveCallbacks {
    void (*save)(const void* data, std::byte* record) = nullptr;
    size_t (*recordSize)() = nullptr;
    void (*restore)(void* data, const std::byte* record) = nullptr;
};

struct StateBlock {
    void* owner;  ///< the address of the owner's pointer
    size_t size;
    StateBlockKind kind;
    FourCc tag;
    StateBlockCallbacks callbacks;
    StateBlockSaveCallbacks saveCallbacks;
    void* data;
};

enum class StateBlockGroupState { Open, Detached, Live };

/// A clone is a second group over the same arena, with its own snapshot. Of one id, at most one is not detached.
struct StateBlockGroup {
    int32_t id;
    StateBlockGroupState state;
    size_t arenaSize;
    MemHeapId heap;
    CollT<StateBlock>* blocks;
    std::byte* snapshot;
};

[[nodiscard]] bool CreateStateBlockRegistry(size_t groupCapacity);
void DestroyStateBlockRegistry();

/// Makes the arena and a detached group over it. Null when either can't be had.
[[nodiscard]] StateBlockGroup* CreateStateBlockGroup(int32_t id, size_t blockCapacity, const MemHeapDesc& arena);

/// Frees every block, and the arena.
void DestroyStateBlockGroup(StateBlockGroup& group);

/// Lets blocks be registered before the group's first activation.
void OpenStateBlockGroup(StateBlockGroup& group);

/// Clears every owner.
void DetachStateBlockGroup(StateBlockGroup& group);

/// Stores the snapshot, if the group has one, and detaches.
void SaveStateBlockGroup(StateBlockGroup& group);

/// Brings back the snapshot, if the group has one, attaches every owner and runs the fix-ups.
void RestoreStateBlockGroup(StateBlockGroup& group);

/// Restores a group in place of the attached one of its id, which it returns. That one is not saved.
StateBlockGroup* ActivateStateBlockGroup(StateBlockGroup& group);

/// The new snapshot holds the arena as it is now.
[[nodiscard]] bool AllocStateBlockSnapshot(StateBlockGroup& group, MemHeapId heap);
void FreeStateBlockSnapshot(StateBlockGroup& group);
void StoreStateBlockSnapshot(StateBlockGroup& group);

/// A detached clone with its snapshot in that heap; null when there is no room.
[[nodiscard]] StateBlockGroup* CloneStateBlockGroup(MemHeapId heap, const StateBlockGroup& source);
void DestroyStateBlockClone(StateBlockGroup& clone);

/// Between groups over one arena. A group's state is its snapshot while it is detached, and the arena otherwise.
void CopyStateBlockGroup(StateBlockGroup& destination, const StateBlockGroup& source);

/// Adds a zeroed block to the attached group of that id; null when there is none, or no room.
/// Until the block is committed or abandoned the arena is the default heap, so what it allocates is saved with it.
[[nodiscard]] StateBlock* RegisterStateBlock(int32_t groupId, void* owner, size_t size, StateBlockKind kind,
                                             FourCc tag);

template <typename T>
[[nodiscard]] StateBlock* RegisterStateBlock(int32_t groupId, T*& owner, FourCc tag,
                                             StateBlockKind kind = StateBlockKind::Ordinary)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return RegisterStateBlock(groupId, &owner, sizeof(T), kind, tag);
}

void StateBlockSetCallbacks(StateBlock& block, const StateBlockCallbacks& callbacks);
void StateBlockSetSaveCallbacks(StateBlock& block, const StateBlockSaveCallbacks& callbacks);
[[nodiscard]] void* StateBlockData(const StateBlock& block);

/// Runs the block's init, attaches its owner, and makes Main the default heap again.
void CommitStateBlock(StateBlock& block);

/// In place of the commit, when the block's own allocations failed.
void AbandonStateBlock(StateBlock& block);

}  // namespace core
