/*
 * Runs a small state machine for each of two sides, with the current and previous types in a
 * registered state block and the handlers in a table beside it. SideControlStart must succeed
 * before a type can be set or updated; without the block those calls do nothing. Setting a type
 * runs its handlers at once, while SideControlUpdate runs the current types' handlers once per
 * call.
 */
#include "match/control/side_control.h"

#include "match/flow/state/match_state.h"

#include "core/four_cc.h"
#include "core/state/state_blocks.h"

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kSideControlTag = "chps"_cc;

// The rows do not depend on the block: they can be set before the start and remain after the stop.
struct SideControlModule {
    SideControlSlots* block = nullptr;
    std::array<SideControlRow, kSideControlTypeCount> rows{};
};
SideControlModule control;

uint32_t SlotsSum(const SideControlSlots& s)
{
    // Covers the whole block; a field added to the slots must be added here to count in the
    // checksum.
    FieldChecksum c;
    return c.Add(s.previousType).Add(s.type).Add(s.flags).Value();
}

const SideControlRow* RowOf(SideControlType type)
{
    // None is 255 and falls outside 0 to 9, so it has no row and runs no handler.
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kSideControlTypeCount ? &control.rows[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void SetSideControlRow(SideControlType type, const SideControlRow& row)
{
    const auto index = static_cast<int32_t>(type);
    if (index >= 0 && index < kSideControlTypeCount)
        control.rows[static_cast<size_t>(index)] = row;
}

core::StateBlock* SideControlStart()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, control.block, kSideControlTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<SideControlSlots, SlotsSum>});
    core::CommitStateBlock(*block);
    control.block->previousType = {SideControlType::None, SideControlType::None};
    control.block->type = {SideControlType::None, SideControlType::None};
    control.block->flags = {0, 0};
    return block;
}

void SideControlStop()
{
    control.block = nullptr;
}

void SetSideControlType(int32_t side, SideControlType type)
{
    if (control.block == nullptr || (side != 0 && side != 1))
        return;
    const auto index = static_cast<size_t>(side);
    // The exit handler still reads the old type as current, the enter handler the new one; setting
    // the same type again runs both.
    if (const SideControlRow* old = RowOf(control.block->type[index]); old != nullptr && old->exit != nullptr)
        old->exit(side);
    control.block->previousType[index] = control.block->type[index];
    control.block->type[index] = type;
    if (const SideControlRow* now = RowOf(type); now != nullptr && now->enter != nullptr)
        now->enter(side);
}

SideControlType CurrentSideControlType(int32_t side)
{
    if (control.block == nullptr || (side != 0 && side != 1))
        return SideControlType::None;
    return control.block->type[static_cast<size_t>(side)];
}

void SideControlUpdate()
{
    if (control.block == nullptr)
        return;
    // The type is read when the side's turn comes, so a change that side 0's update makes to side
    // 1 takes effect in this pass.
    for (int32_t side = 0; side < 2; ++side)
        if (const SideControlRow* row = RowOf(control.block->type[static_cast<size_t>(side)]);
            row != nullptr && row->update != nullptr)
            row->update(side);
}

void ClearAutoPlayCall(int32_t side)
{
    if (control.block != nullptr && (side == 0 || side == 1))
        control.block->flags[static_cast<size_t>(side)] &= ~static_cast<uint32_t>(SideControlFlag::AutoPlayCallDone);
}

void ArmQuickReturn(int32_t side)
{
    if (control.block != nullptr && (side == 0 || side == 1))
        control.block->flags[static_cast<size_t>(side)] |= static_cast<uint32_t>(SideControlFlag::QuickReturnArmed);
}

void DisarmQuickReturn(int32_t side)
{
    if (control.block != nullptr && (side == 0 || side == 1))
        control.block->flags[static_cast<size_t>(side)] &= ~static_cast<uint32_t>(SideControlFlag::QuickReturnArmed);
}

}  // namespace match
