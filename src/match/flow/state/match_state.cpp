/*
 * Creates the match's state-block group, checksums its blocks and keeps one snapshot of it.
 * MatchStateCreate comes first: without a group the snapshot calls do nothing and the checksum
 * walk visits no block. The checksums all go through MatchStateForEachBlock, which takes a block's
 * own callback or sums its raw bytes. MatchStateDestroy ends the group and brings back the one set
 * aside at creation.
 */
#include "match/flow/state/match_state.h"

#include "core/containers/collection.h"
#include "core/crc32.h"
#include "core/memory/heap.h"
#include "core/state/state_blocks.h"

#include <cstring>
#include <span>

namespace match {
namespace {

/// The match's arena has a heap of its own, so that a career's state group stays whole beside it.
constexpr auto kMatchArenaHeap = static_cast<core::MemHeapId>(1024);
constexpr uint16_t kArenaAlignment = 16;

struct MatchStateModule {
    core::StateBlockGroup* group = nullptr;
    /// The group of the same id that was attached before the match, given back at its end.
    core::StateBlockGroup* previous = nullptr;
};
MatchStateModule state;

uint32_t BlockChecksum(const core::StateBlock& block)
{
    // A null second image asks the callback for a checksum instead of a comparison, as
    // ChecksumCallback does.
    if (block.callbacks.compareOrChecksum != nullptr)
        return block.callbacks.compareOrChecksum(block.data, nullptr);
    return core::Crc32(std::span(static_cast<const std::byte*>(block.data), block.size));
}

core::StateBlockGroup* AttachedMatchGroup()
{
    return state.group;
}

}  // namespace

FieldChecksum& FieldChecksum::AddBytes(const void* data, size_t size)
{
    // The running value seeds the next CRC, so the order of the Add calls is part of the result.
    value_ = core::Crc32(std::span(static_cast<const std::byte*>(data), size), value_);
    return *this;
}

core::StateBlockGroup* MatchStateCreate()
{
    // A second call hands back the live group, with the blocks already registered in it.
    if (state.group != nullptr)
        return state.group;
    core::StateBlockGroup* group = core::CreateStateBlockGroup(
        core::kMatchGroup, kMatchStateBlocks,
        {"MATCH", kMatchArenaHeap, core::SystemMemory{}, static_cast<uint32_t>(kMatchArenaBytes), kArenaAlignment});
    if (group == nullptr)
        return nullptr;
    // A career's group of the same id steps aside for the match; its arena stays as it is.
    state.previous = core::ActivateStateBlockGroup(*group);
    core::OpenStateBlockGroup(*group);
    state.group = group;
    return group;
}

void MatchStateDestroy()
{
    if (state.group == nullptr)
        return;
    core::FreeStateBlockSnapshot(*state.group);
    core::DestroyStateBlockGroup(*state.group);
    state.group = nullptr;
    if (state.previous != nullptr)
        core::RestoreStateBlockGroup(*std::exchange(state.previous, nullptr));
}

core::StateBlockGroup* MatchStateGroup()
{
    return state.group;
}

void MatchStateForEachBlock(const std::function<void(core::FourCc tag, uint32_t checksum)>& visit)
{
    const core::StateBlockGroup* group = AttachedMatchGroup();
    if (group == nullptr)
        return;
    core::CollForEach(*group->blocks, [&](const core::StateBlock& block) {
        visit(block.tag, BlockChecksum(block));
        return true;
    });
}

// Without a group nothing is folded in and the sum stays 0.
uint32_t MatchStateChecksum()
{
    FieldChecksum sum;
    MatchStateForEachBlock([&](core::FourCc tag, uint32_t checksum) { sum.Add(tag).Add(checksum); });
    return sum.Value();
}

// The first block with the tag wins, and checksum is left untouched when none matches. The walk
// doesn't stop early, so each call sums every block.
bool MatchBlockChecksum(core::FourCc tag, uint32_t& checksum)
{
    bool found = false;
    MatchStateForEachBlock([&](core::FourCc blockTag, uint32_t value) {
        if (blockTag == tag && !found) {
            checksum = value;
            found = true;
        }
    });
    return found;
}

bool MatchSnapshotTake()
{
    if (state.group == nullptr)
        return false;
    // Only the first take allocates and can fail; later ones store into the snapshot already
    // there.
    if (state.group->snapshot == nullptr)
        return core::AllocStateBlockSnapshot(*state.group, core::MemHeapId::Main);
    core::StoreStateBlockSnapshot(*state.group);
    return true;
}

void MatchSnapshotRestore()
{
    if (state.group != nullptr && state.group->snapshot != nullptr)
        core::RestoreStateBlockGroup(*state.group);
}

}  // namespace match
