/*
 * Runs two linked tables: rows, which hold the animation numbers decoded from scene files, and
 * slots, which each hold one scene and the animation bank it was given. Control goes from
 * ActorSlotsInit, which sets the data file, to ActorResourceLoad for a row, and then to
 * ActorSlotStart, which turns scene and row into an item number and requests a bank for it. Both
 * tables and the data file live in one shared state object. A slot keeps its own bank handle, so
 * releasing it does not need its row to be loaded still. A row's scene file goes back to the data
 * file only if the row is released before the last ActorSlotsShutdown.
 */
#include "office/actor_slots.h"

#include "anim/bank_table.h"
#include "core/byte_view.h"
#include "franchise/data/game_state.h"

#include <array>
#include <vector>

namespace office {
namespace {

/// The fixed numbers of a row: its scene file and companion items in the data file, the base of its scenes'
/// animation items, and the byte it gives to each member's scene command.
struct RowNumbers {
    uint32_t sceneItem;
    uint32_t companionItem;
    uint32_t animationBase;
    uint8_t officeFlag;
};

// The index is the row number, so the order must stay. Scene items step by two: row 5 has 42 + 2 *
// 5 = 52.
constexpr std::array<RowNumbers, kActorRowCount> kRowNumbers = {{
    {42, 43, 70, 0},   // match preload
    {44, 45, 79, 0},   // match preload
    {46, 47, 88, 0},   // on request
    {48, 49, 97, 0},   // match preload, scene kind 0
    {50, 51, 101, 0},  // match preload, scene kind 1
    {52, 53, 146, 0},  // match presentation scenes
    {54, 55, 152, 0},  // match preload
    {56, 57, 170, 0},  // on request
    {58, 59, 173, 1},  // office and menu 3D people
    {60, 61, 178, 0},  // office
    {62, 63, 185, 0},  // office
    {64, 65, 198, 0},  // office
    {66, 67, 234, 0},  // office
    {68, 69, 243, 1},  // office
}};

constexpr int32_t kNoScene = -1;
constexpr uint32_t kSceneHeaderBytes = 4;
constexpr uint32_t kSceneOffsetBytes = 4;
// The least that must be present at a scene's offset; only the first two bytes, the animation
// number, are read here.
constexpr uint32_t kSceneRecordBytes = 4;

/// A loaded row: its scene file's item and, for each scene, its animation item number.
struct LoadedRow {
    // Zero means not loaded; the animation list is filled only while this is above zero.
    uint8_t uses = 0;
    std::vector<uint16_t> sceneAnimations;
};

enum class SlotState : int32_t { Waiting = 0, Done = 10 };

struct Slot {
    // This field alone decides whether the slot is free; the others mean nothing while it is
    // kNoScene.
    int32_t scene = kNoScene;
    uint8_t row = kNoActorRow;
    uint32_t bank = 0;
    SlotState state = SlotState::Done;
};

struct ActorState {
    int32_t users = 0;
    core::ResFileT* dataFile = nullptr;
    AnimBankServices bank;
    std::array<LoadedRow, kActorRowCount> rows;
    std::array<Slot, kActorSlotCapacity> slots;
};

ActorState state;

uint32_t GameBankRequest(uint32_t item)
{
    const uint32_t slot = anim::AnimBankLoadDynamicAsync(static_cast<int32_t>(item), nullptr, false);
    // The bank table has its own failure value, turned into kNoAnimBank so that ActorSlotStart has
    // one value to test.
    return slot == anim::kNoDynamicSlot ? kNoAnimBank : slot;
}

void GameBankRelease(uint32_t bank)
{
    anim::AnimBankRelease(bank);
}

AnimBankServices Bank()
{
    // Each member falls back separately, and the choice is made at every call. A slot started
    // before ActorSlotsSetBank is therefore released through the functions set after it.
    return {state.bank.request ? state.bank.request : GameBankRequest,
            state.bank.release ? state.bank.release : GameBankRelease};
}

/// The animation item numbers of a scene file's scenes; none when its count or an offset reaches past its end.
std::optional<std::vector<uint16_t>> DecodeSceneFile(std::span<const std::byte> file)
{
    const core::ByteView view = core::ByteView::ReadOnly(file);
    if (!view.Holds(0, kSceneHeaderBytes))
        return std::nullopt;
    const uint32_t count = view.U32(0);
    // The product is taken in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits
    // and pass the test. A count of 0 is accepted and gives a row without scenes.
    if (!view.Holds(kSceneHeaderBytes, uint64_t{count} * kSceneOffsetBytes))
        return std::nullopt;
    std::vector<uint16_t> animations;
    animations.reserve(count);
    for (uint32_t scene = 0; scene < count; ++scene) {
        // With 2 scenes the offsets fill bytes 4 to 11, and scene 1 has its offset at 4 + 1 * 4 =
        // 8.
        const uint32_t offset = view.U32(kSceneHeaderBytes + uint64_t{scene} * kSceneOffsetBytes);
        if (!view.Holds(offset, kSceneRecordBytes))
            return std::nullopt;
        animations.push_back(view.U16(offset));
    }
    return animations;
}

bool RowKnown(uint8_t row)
{
    return row < kActorRowCount;
}

void FreeAllSlots()
{
    // Overwrites the slots without giving banks back, so no slot may hold one at this point.
    state.slots.fill(Slot{});
}

}  // namespace

void ActorSlotsSetBank(const AnimBankServices& bank)
{
    state.bank = bank;
}

void ActorSlotsInit(core::ResFileT* dataFile)
{
    // A later user is only counted, and the data file it passes is ignored.
    if (state.users++ > 0)
        return;
    state.dataFile = dataFile;
    FreeAllSlots();
}

void ActorSlotsShutdown()
{
    // The zero test comes first, so a surplus call cannot take the count below zero.
    if (state.users == 0 || --state.users > 0)
        return;
    // Goes through the full capacity and not ActorSlotCount, which is 16 in a match and would
    // leave banks held by slots 16 to 31.
    for (uint8_t slot = 0; slot < kActorSlotCapacity; ++slot)
        ActorSlotRelease(slot);
    state.dataFile = nullptr;
}

core::ResFileT* ActorSlotsDataFile()
{
    return state.dataFile;
}

bool ActorResourceLoad(uint8_t row)
{
    if (!RowKnown(row))
        return false;
    LoadedRow& loaded = state.rows[row];
    if (loaded.uses == 0) {
        if (state.dataFile == nullptr)
            return false;
        const uint32_t item = kRowNumbers[row].sceneItem;
        const std::byte* data = core::ResGetItem(state.dataFile, item, core::MemHeapId::Main);
        if (data == nullptr)
            return false;
        const std::optional<std::vector<uint16_t>> scenes =
            DecodeSceneFile({data, core::ResGetItemSize(state.dataFile, item)});
        // The item was already fetched, so a refused file is given back here. The use count is
        // still 0, and the next call tries again.
        if (!scenes) {
            (void)core::ResReleaseItem(state.dataFile, item);
            return false;
        }
        loaded.sceneAnimations = *scenes;
    }
    ++loaded.uses;
    return true;
}

void ActorResourceRelease(uint8_t row)
{
    if (!RowKnown(row) || state.rows[row].uses == 0)
        return;
    LoadedRow& loaded = state.rows[row];
    if (--loaded.uses > 0)
        return;
    if (state.dataFile != nullptr)
        (void)core::ResReleaseItem(state.dataFile, kRowNumbers[row].sceneItem);
    // Drops the decoded numbers too, so the next load reads the scene file again.
    loaded = {};
}

bool ActorResourceIsLoaded(uint8_t row)
{
    return RowKnown(row) && state.rows[row].uses > 0;
}

uint32_t ActorResourceItemCount(uint8_t row)
{
    return ActorResourceIsLoaded(row) ? static_cast<uint32_t>(state.rows[row].sceneAnimations.size()) : 0;
}

std::optional<uint32_t> ActorResourceItemId(uint32_t scene, uint8_t row)
{
    // A row that is unknown or not loaded counts 0 scenes, so this one test also guards both array
    // reads below.
    if (scene >= ActorResourceItemCount(row))
        return std::nullopt;
    // For example, a scene of row 8 with stored number 2 gives item 173 + 2 = 175.
    return state.rows[row].sceneAnimations[scene] + kRowNumbers[row].animationBase;
}

uint32_t ActorResourceBase(uint8_t row)
{
    return RowKnown(row) ? kRowNumbers[row].animationBase : 0;
}

uint8_t ActorResourceOfficeFlag(uint8_t row)
{
    return RowKnown(row) ? kRowNumbers[row].officeFlag : 0;
}

uint8_t ActorKindToRow(int32_t kind)
{
    constexpr uint8_t kFirstKindRow = 3;
    constexpr uint8_t kSecondKindRow = 4;
    switch (kind) {
    case 0:
        return kFirstKindRow;
    case 1:
        return kSecondKindRow;
    default:
        return kNoActorRow;
    }
}

uint8_t ActorSlotCount()
{
    return franchise::IsInGameRunning() ? kMatchActorSlots : kActorSlotCapacity;
}

uint8_t ActorSlotStart(uint32_t scene, uint8_t row)
{
    const std::optional<uint32_t> item = ActorResourceItemId(scene, row);
    if (!item)
        return kNoActorSlotIndex;
    for (uint8_t slot = 0; slot < ActorSlotCount(); ++slot) {
        if (state.slots[slot].scene != kNoScene)
            continue;
        // The bank is asked before the slot is written, so a refusal leaves the slot free.
        const uint32_t bank = Bank().request(*item);
        if (bank == kNoAnimBank)
            return kNoActorSlotIndex;
        // The added bit tells ActorSlotRelease that there is a bank to give back.
        state.slots[slot] = {static_cast<int32_t>(scene), row, bank | kStreamedBankBit, SlotState::Waiting};
        return slot;
    }
    return kNoActorSlotIndex;
}

bool ActorSlotInUse(uint8_t slot)
{
    // In a match, slots 16 to 31 count as not in use even if they hold a scene. kNoActorSlotIndex
    // fails the range test as well.
    return slot < ActorSlotCount() && state.slots[slot].scene != kNoScene;
}

std::optional<uint32_t> ActorSlotBank(uint8_t slot)
{
    if (!ActorSlotInUse(slot))
        return std::nullopt;
    return state.slots[slot].bank;
}

void ActorSlotRelease(uint8_t slot)
{
    // Checks against the full capacity, so slots above the match's 16 can still be released.
    if (slot >= kActorSlotCapacity || state.slots[slot].scene == kNoScene)
        return;
    Slot& released = state.slots[slot];
    // The bank knows its index without the added bit, so the bit is removed first.
    if ((released.bank & kStreamedBankBit) != 0)
        Bank().release(released.bank & ~kStreamedBankBit);
    released = {};
}

void ActorSlotsReleaseAll()
{
    if (state.users == 0)
        return;
    for (uint8_t slot = 0; slot < ActorSlotCount(); ++slot) {
        if (ActorSlotInUse(slot))
            ActorSlotRelease(slot);
    }
}

}  // namespace office
