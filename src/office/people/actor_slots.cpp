/*
 * Keeps a table of scripted scenes and the counted rows of scene files that they come from. The
 * first user fixes the data file and picks the table: a block of the match state when one can be
 * registered, otherwise module memory. Starting a scene turns its row and scene number into an
 * item number, asks the animation bank for that item and fills the lowest free slot; release
 * undoes this in order and empties the record. A pooled start also places the animation buffer in
 * a fixed arena, whose records tie each place to its slot. Rows must therefore be loaded before
 * scenes start or the arena is measured.
 */
#include "office/people/actor_slots.h"

#include "office/people/actor_scenes.h"
#include "office/people/match_members.h"

#include "anim/bank_table.h"
#include "core/byte_view.h"
#include "core/crc32.h"
#include "core/four_cc.h"
#include "core/math/angle.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/crew/scene_events.h"
#include "match/assign/crew/scene_selection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace office {
namespace {

constexpr const std::array<ActorRowNumbers, kActorRowCount>& kRowNumbers = kActorRows;

// Marks a free slot. It equals the default scene of ActorRequest, so a freshly constructed Slot is
// already free and clearing a record is the same as freeing it.
constexpr int32_t kNoScene = -1;
constexpr uint32_t kSceneHeaderBytes = 4;
constexpr uint32_t kSceneOffsetBytes = 4;
constexpr uint32_t kSceneRecordBytes = 20;
constexpr uint32_t kEntryBytes = 32;
constexpr uint32_t kEffectBytes = 20;
constexpr uint32_t kPlacementBytes = 20;
/// Effect descriptors of kind 0 place scene objects (type 7 marks the scene's origin); of kind 2, particle effects.
constexpr int32_t kObjectKind = 0;
constexpr int32_t kParticleKind = 2;
constexpr int32_t kOriginType = 7;
constexpr int32_t kLastObjectType = 8;
constexpr int32_t kLastParticleType = 5;

/// A loaded row: its scene file's item and, for each scene, its animation item number.
struct LoadedRow {
    // The row counts as loaded exactly while this is above zero. It is raised only after the
    // scenes have been decoded, so a refused file never leaves a row that looks loaded.
    uint8_t uses = 0;
    std::vector<ActorSceneInfo> scenes;
};

using Slot = ActorSlotRecord;
// The table is saved, restored and compared as raw bytes, which is valid only while a slot is
// trivially copyable. A string or vector in the record would break that.
static_assert(std::is_trivially_copyable_v<Slot> && sizeof(ActorRequest) % alignof(ActorMember*) == 0 &&
              sizeof(Slot) % alignof(ActorMember*) == 0);

struct ActorState {
    int32_t users = 0;
    core::ResFileT* dataFile = nullptr;
    AnimBankServices bank;
    ActorSlotHooks hooks;
    std::array<LoadedRow, kActorRowCount> rows;
    /// The rows that ActorScenePreload holds.
    std::array<bool, kActorRowCount> preloaded{};
    /// Where no state group takes the slots ('anms'), they live here.
    std::array<Slot, kActorSlotCapacity> ownSlots;
    /// The slots that the 'anms' block holds, once there is one; null while its group is detached.
    Slot* blockSlots = nullptr;
    // Stays true while the block's group is detached, so that Slots() then gives null instead of
    // quietly switching to ownSlots.
    bool inBlock = false;
    /// The slots that the block was made for: 16 in a match, 32 otherwise.
    uint8_t blockSlotCount = 0;
};

ActorState state;

// A record is free (null start), placed but not yet owned (slot is kNoActorSlotIndex), or owned by
// a slot. The middle state lasts only from ActorPoolAlloc until its caller assigns the slot or
// drops the place.
struct PoolRecord {
    uint32_t size = 0;
    std::byte* start = nullptr;  ///< null for a free record
    uint8_t slot = kNoActorSlotIndex;
};

struct ActorPool {
    std::unique_ptr<std::byte[]> base;
    // Counts owned places only. ActorPoolAlloc does not raise it; ActorSlotStartPooled does, once
    // the slot has started.
    uint32_t count = 0;
    uint32_t largest = 0;
    // ActorPoolAlloc sorts these in place, so an index into them means nothing after the next
    // allocation. Look a record up by its start address or its slot.
    std::array<PoolRecord, kActorSlotCapacity> records;
    bool ready = false;
};

ActorPool pool;

/// The match's preloaded rows whose scenes the replay plays from the arena.
constexpr std::array<uint8_t, 4> kPooledRows = {3, 4, 6, 1};

using namespace core::literals;
constexpr core::FourCc kSlotBlockTag = "anms"_cc;

/// The slot table, or null while its block's group is detached.
Slot* Slots()
{
    return state.inBlock ? state.blockSlots : state.ownSlots.data();
}

/// The slots that the table holds.
uint8_t TableSlotCount()
{
    return state.inBlock ? state.blockSlotCount : kActorSlotCapacity;
}

size_t BlockBytes()
{
    // Follows the count that the block was registered with, not the present ActorSlotCount(),
    // which can change while the block lives. With 8-byte pointers a Slot takes 480 bytes, so 16
    // slots make 7680.
    return size_t{state.blockSlotCount} * sizeof(Slot);
}

/// Two tables differ when any slot does; a replay that compares the match's state must see every scene. The
/// checksum, which one seed must give in every run, takes each member by the person he stands for (a match's person
/// by his entity handle, anybody else as present) rather than by where he lies in memory.
uint32_t CompareOrChecksumSlots(const void* data, const void* other)
{
    // With a second table the result is 1 for different and 0 for equal; with none it is the
    // checksum. The comparison takes member pointers as they are, since both tables belong to the
    // same run.
    if (other != nullptr)
        return std::memcmp(data, other, BlockBytes()) != 0 ? 1u : 0u;
    uint32_t crc = 0;
    const auto* slots = static_cast<const Slot*>(data);
    for (uint8_t i = 0; i < state.blockSlotCount; ++i) {
        // Works on a copy, because the member pointers are nulled below before the bytes are
        // summed and the live table must keep them.
        Slot slot = slots[i];
        std::array<uint32_t, kActorMembers> members{};
        for (size_t m = 0; m < kActorMembers; ++m) {
            if (slot.request.members[m] != nullptr) {
                const uint32_t handle = MatchMemberHandle(slot.request.members[m]);
                // A person without a handle becomes 1, so that he still differs from an empty
                // place, which stays 0.
                members[m] = handle != 0 ? handle : 1u;
            }
            slot.request.members[m] = nullptr;
        }
        crc = core::Crc32(std::as_bytes(std::span{&slot, 1}), crc);
        crc = core::Crc32(std::as_bytes(std::span{members}), crc);
    }
    return crc;
}

/// The compact record is the whole table, and a restore brings all of it back: a slot that was kept but not
/// restored would hold a scene of a later moment beside the restored ones.
constexpr core::StateBlockSaveCallbacks kSlotSaveCallbacks = {
    .save = [](const void* data, std::byte* record) { std::memcpy(record, data, BlockBytes()); },
    .recordSize = [] { return BlockBytes(); },
    .restore = [](void* data, const std::byte* record) { std::memcpy(data, record, BlockBytes()); },
};

/// Puts the slot table into the match's state as 'anms' when a state group is attached; otherwise the slots stay
/// in the module's own memory. A block that its group still holds from an earlier user is taken again.
void TakeSlotTable()
{
    // A block that is still attached is kept with its old slot count, even if ActorSlotCount()
    // would now give another. Callers that search the table therefore take the smaller of the two
    // counts.
    if (state.inBlock && state.blockSlots != nullptr)
        return;
    // Falls back to ownSlots first, so that a refused registration leaves a usable table.
    state.inBlock = false;
    const uint8_t count = ActorSlotCount();
    core::StateBlock* block =
        core::RegisterStateBlock(core::kMatchGroup, &state.blockSlots, size_t{count} * sizeof(Slot),
                                 core::StateBlockKind::Ordinary, kSlotBlockTag);
    if (block == nullptr)
        return;
    // The callbacks size their work through BlockBytes(), so the count has to be in place before
    // they are attached.
    state.blockSlotCount = count;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = CompareOrChecksumSlots});
    core::StateBlockSetSaveCallbacks(*block, kSlotSaveCallbacks);
    core::CommitStateBlock(*block);
    state.inBlock = true;
}

/// The game's banks read an item into memory of their own; a buffer offered is left unused.
uint32_t GameBankRequest(uint32_t item, std::byte*, uint32_t)
{
    const uint32_t slot = anim::AnimBankLoadDynamicAsync(static_cast<int32_t>(item), nullptr, false);
    return slot == anim::kNoDynamicSlot ? kNoAnimBank : slot;
}

void GameBankRelease(uint32_t bank)
{
    anim::AnimBankRelease(bank);
}

bool GameBankInUse(uint32_t item)
{
    return anim::AnimBankFindById(static_cast<int32_t>(item)) != anim::kNoSlot;
}

bool GameBankReady(uint32_t bank)
{
    return anim::AnimBankState(bank) == anim::SlotState::Ready;
}

// Each service falls back on its own, so a caller may replace just one of them and keep the game's
// other three.
AnimBankServices Bank()
{
    return {state.bank.request ? state.bank.request : GameBankRequest,
            state.bank.release ? state.bank.release : GameBankRelease,
            state.bank.inUse ? state.bank.inUse : GameBankInUse, state.bank.ready ? state.bank.ready : GameBankReady};
}

/// A member's prop as the scene plays it: a code that no prop answers to is cleared, and the member holds nothing.
uint32_t KnownProp(uint32_t code)
{
    using namespace core::literals;
    // 'NONE' is in the list, so it passes through as its own nonzero code and is not turned into
    // 0. Code that tests for a prop must treat the two values separately.
    constexpr std::array<core::FourCc, 9> kKnown = {"BALL"_cc, "HELM"_cc, "BUCK"_cc, "DRYE"_cc, "TPHY"_cc,
                                                    "SCRN"_cc, "CLIP"_cc, "COIN"_cc, "NONE"_cc};
    return std::ranges::any_of(kKnown, [&](core::FourCc known) { return static_cast<uint32_t>(known) == code; }) ? code
                                                                                                                 : 0;
}

/// A scene file's scenes; none when its count, an offset or a count within a scene reaches past its end.
std::optional<std::vector<ActorSceneInfo>> DecodeSceneFile(std::span<const std::byte> file)
{
    const core::ByteView view = core::ByteView::ReadOnly(file);
    if (!view.Holds(0, kSceneHeaderBytes))
        return std::nullopt;
    const uint32_t count = view.U32(0);
    // The product is taken in 64 bits. In 32 bits a count of 0x40000001 times 4 would wrap to 4
    // and pass the check with almost no offsets present.
    if (!view.Holds(kSceneHeaderBytes, uint64_t{count} * kSceneOffsetBytes))
        return std::nullopt;
    std::vector<ActorSceneInfo> scenes;
    // Reserving comes after the check, so the count is already bounded by the file: at most a
    // quarter of its size in bytes.
    scenes.reserve(count);
    for (uint32_t scene = 0; scene < count; ++scene) {
        const uint32_t offset = view.U32(kSceneHeaderBytes + uint64_t{scene} * kSceneOffsetBytes);
        if (!view.Holds(offset, kSceneRecordBytes))
            return std::nullopt;
        ActorSceneInfo info{
            .animation = view.U16(offset), .members = view.U16(offset + 2), .flags = view.U32(offset + 4)};
        const uint16_t effects = view.U16(offset + 8);
        const uint32_t effectsAt = view.U32(offset + 12);
        if (!view.Holds(effectsAt, uint64_t{effects} * kEffectBytes))
            return std::nullopt;
        for (uint32_t e = 0; e < effects; ++e) {
            const uint64_t at = effectsAt + uint64_t{e} * kEffectBytes;
            const uint32_t placementAt = view.U32(at + 16);
            // The placement is reached through a second offset, at byte 16 of the descriptor, so
            // it needs a range check of its own. One bad placement refuses the whole file,
            // including scenes already decoded.
            if (!view.Holds(placementAt, kPlacementBytes))
                return std::nullopt;
            info.effects.push_back({.enabled = view.U16(at + 2) != 0,
                                    .first = std::bit_cast<float>(view.U32(at + 4)),
                                    .second = std::bit_cast<float>(view.U32(at + 12)),
                                    .kind = static_cast<int32_t>(view.U32(placementAt)),
                                    .type = static_cast<int32_t>(view.U32(placementAt + 4)),
                                    .angles = {static_cast<int32_t>(view.U32(placementAt + 8)),
                                               static_cast<int32_t>(view.U32(placementAt + 12)),
                                               static_cast<int32_t>(view.U32(placementAt + 16))}});
        }
        const uint32_t entriesAt = view.U32(offset + 16);
        if (!view.Holds(entriesAt, uint64_t{info.members} * kEntryBytes))
            return std::nullopt;
        for (uint32_t m = 0; m < info.members; ++m) {
            const uint64_t at = entriesAt + uint64_t{m} * kEntryBytes;
            // The stored floats at 16, 20 and 24 are y, z and x. They are read in the order 24,
            // 16, 20 so that the offset comes out as x, y, z.
            info.entries.push_back(
                {.role = view.U32(at),
                 .animation = view.U16(at + 4),
                 .startEnabled = view.Bytes()[at + 6] != std::byte{0},
                 .oppositeSide = view.Bytes()[at + 7] != std::byte{0},
                 .prop = KnownProp(view.U32(at + 8)),
                 .facing = std::bit_cast<float>(view.U32(at + 12)),
                 .offset = {std::bit_cast<float>(view.U32(at + 24)), std::bit_cast<float>(view.U32(at + 16)),
                            std::bit_cast<float>(view.U32(at + 20))},
                 .model = view.U16(at + 28)});
        }
        scenes.push_back(std::move(info));
    }
    return scenes;
}

bool RowKnown(uint8_t row)
{
    return row < kActorRowCount;
}

// Overwrites the records without stopping members or giving banks back, so it suits only a table
// whose contents no longer count. Scenes that are running must go through ActorSlotRelease.
void FreeAllSlots()
{
    if (Slot* slots = Slots())
        std::fill_n(slots, TableSlotCount(), Slot{});
}

}  // namespace

// The services are looked up at each call, and a slot's bank is released through whichever set is
// current then. Change them only while no slot holds a bank from the earlier set.
void ActorSlotsSetBank(const AnimBankServices& bank)
{
    state.bank = bank;
}

AnimBankServices ActorSlotsBank()
{
    return Bank();
}

void ActorSlotsSetHooks(const ActorSlotHooks& hooks)
{
    state.hooks = hooks;
}

const ActorSlotHooks& ActorSlotsHooks()
{
    return state.hooks;
}

ActorRequest ActorRequestInit()
{
    return ActorRequest{};
}

bool ActorSlotsInit(core::ResFileT* dataFile, bool preload, std::string* fault)
{
    // Only the first user sets the file and clears the table. A later user's dataFile is ignored,
    // and the scenes already running go on.
    if (state.users++ == 0) {
        state.dataFile = dataFile;
        // The table is chosen before it is cleared, because FreeAllSlots works on whatever Slots()
        // points to at that moment.
        TakeSlotTable();
        FreeAllSlots();
    }
    if (!preload)
        return true;
    // A match's scenes are chosen from the event table and taken from the preloaded rows; a new match begins with
    // no scene behind it.
    std::string error;
    // Reads from the kept file, which may not be the one passed in this call. A failure here does
    // not stop the two steps below; it only decides the result.
    const bool loaded = match::SceneEventLoad(state.dataFile, error);
    ActorScenePreload();
    match::SceneHistoryReset();
    if (!loaded && fault != nullptr)
        *fault = error;
    return loaded;
}

void ActorSlotsShutdown(bool unload)
{
    // The zero test keeps an unmatched shutdown from taking the count below zero. A user who is
    // not the last returns here, so his `unload` has no effect.
    if (state.users == 0 || --state.users > 0)
        return;
    // Runs over the whole table, not just ActorSlotCount(). Scenes started in slots 16 to 31
    // outside a match are thus still released if a match is running by now.
    for (uint8_t slot = 0; slot < TableSlotCount(); ++slot)
        ActorSlotRelease(slot);
    if (unload) {
        match::SceneEventRelease();
        ActorSceneUnload();
    }
    // Cleared last, because ActorResourceRelease gives the scene file's item back only while the
    // data file is known.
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
        // The scenes are decoded into vectors of their own, while the item itself stays held until
        // the row's last use is released.
        const std::optional<std::vector<ActorSceneInfo>> scenes =
            DecodeSceneFile({data, core::ResGetItemSize(state.dataFile, item)});
        // Gives the item back before refusing, so that a failed load leaves neither an item held
        // nor a use counted.
        if (!scenes) {
            (void)core::ResReleaseItem(state.dataFile, item);
            return false;
        }
        loaded.scenes = *scenes;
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
    // Destroys the decoded scenes, so every ActorSceneInfo pointer taken from this row ends with
    // its last use.
    loaded = {};
}

/// The rows that a match loads before its first scene.
constexpr std::array<uint8_t, 5> kPreloadedRows = {3, 4, 0, 6, 1};

// A row already held is not counted twice, and one that failed stays unmarked and is tried again
// at the next call.
void ActorScenePreload()
{
    // A row that cannot be loaded leaves its scenes unplayable; the match plays the others. Only the rows taken are
    // given back, so that another user's count stays his.
    for (const uint8_t row : kPreloadedRows)
        if (!state.preloaded[row])
            state.preloaded[row] = ActorResourceLoad(row);
}

void ActorSceneUnload()
{
    for (const uint8_t row : kPreloadedRows)
        if (std::exchange(state.preloaded[row], false))
            ActorResourceRelease(row);
}

bool ActorResourceIsLoaded(uint8_t row)
{
    return RowKnown(row) && state.rows[row].uses > 0;
}

uint32_t ActorResourceItemCount(uint8_t row)
{
    return ActorResourceIsLoaded(row) ? static_cast<uint32_t>(state.rows[row].scenes.size()) : 0;
}

std::optional<uint32_t> ActorResourceItemId(uint32_t scene, uint8_t row)
{
    // An unknown or unloaded row has an item count of 0, so this one test refuses it for every
    // scene number, 0 included.
    if (scene >= ActorResourceItemCount(row))
        return std::nullopt;
    return state.rows[row].scenes[scene].animation + kRowNumbers[row].animationBase;
}

bool ActorResourceItemInUse(uint32_t scene, uint8_t row)
{
    const std::optional<uint32_t> item = ActorResourceItemId(scene, row);
    return item && Bank().inUse(*item);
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

// Asked afresh at each call, so the answer changes when the match's modules start or stop. It
// limits the slots to be used, not the size of the table in place.
uint8_t ActorSlotCount()
{
    return franchise::IsInGameRunning() ? kMatchActorSlots : kActorSlotCapacity;
}

namespace {

uint8_t StartSlot(const ActorRequest& request, std::byte* buffer, uint32_t size)
{
    // The sign is tested before the casts below; a scene of -1 would otherwise become 4294967295.
    if (request.scene < 0 || request.row < 0 || request.row >= kActorRowCount)
        return kNoActorSlotIndex;
    const auto row = static_cast<uint8_t>(request.row);
    const std::optional<uint32_t> item = ActorResourceItemId(static_cast<uint32_t>(request.scene), row);
    Slot* slots = Slots();
    if (!item || slots == nullptr)
        return kNoActorSlotIndex;
    // Either count can be the smaller. Module memory offers 32 slots but a match uses 16 of them,
    // while a block made for 16 holds no more even when 32 are allowed.
    const uint8_t count = std::min(ActorSlotCount(), TableSlotCount());
    for (uint8_t slot = 0; slot < count; ++slot) {
        if (slots[slot].request.scene != kNoScene)
            continue;
        // Asked only once a free slot is found, so a full table never leaves a bank without an
        // owner. The slot is still untouched here, and a refusal needs no undoing.
        const uint32_t bank = Bank().request(*item, buffer, size);
        if (bank == kNoAnimBank)
            return kNoActorSlotIndex;
        Slot& taken = slots[slot];
        taken = Slot{};
        taken.request = request;
        // The top bit travels with the handle: bank 7 is kept as 0x80000007, and ActorSlotRelease
        // strips the bit before giving the bank back.
        taken.request.bank = bank | kStreamedBankBit;
        taken.memberPropFlags[0] = 0;
        taken.stage = ActorStage::Wait;
        return slot;
    }
    return kNoActorSlotIndex;
}

bool AnySlotFree()
{
    const Slot* slots = Slots();
    if (slots == nullptr)
        return false;
    // Uses the same limit as StartSlot, so that a yes here means that StartSlot would find a slot.
    const uint8_t count = std::min(ActorSlotCount(), TableSlotCount());
    return std::any_of(slots, slots + count, [](const Slot& slot) { return slot.request.scene == kNoScene; });
}

void WriteGuard(std::byte* at)
{
    std::memcpy(at, &kActorPoolGuard, sizeof kActorPoolGuard);
}

}  // namespace

uint8_t ActorSlotStart(const ActorRequest& request, std::byte* buffer, uint32_t size)
{
    return StartSlot(request, buffer, size);
}

// Load the rows first: one that is not loaded has no scenes and adds nothing to the largest size.
void ActorPoolInit()
{
    pool.records.fill(PoolRecord{});
    pool.base = std::make_unique<std::byte[]>(kActorPoolBytes);
    pool.count = 0;
    pool.ready = true;
    pool.largest = 0;
    for (const uint8_t row : kPooledRows) {
        for (uint32_t scene = 0; scene < ActorResourceItemCount(row); ++scene)
            pool.largest = std::max(pool.largest, ActorPoolItemSize(row, scene));
    }
}

void ActorPoolFreeAll()
{
    // Has to come before the records and the arena go. Releasing a pooled slot looks up its
    // record, and its bank was given a buffer inside the arena.
    ActorSlotsReleaseAll();
    pool.records.fill(PoolRecord{});
    pool.base.reset();
    pool.count = 0;
    pool.largest = 0;
    pool.ready = false;
}

bool ActorPoolReady()
{
    return pool.ready;
}

uint32_t ActorPoolLargestItem()
{
    return pool.largest;
}

uint32_t ActorPoolAllocationCount()
{
    return pool.count;
}

uint32_t ActorPoolItemSize(uint8_t row, uint32_t scene)
{
    constexpr uint32_t kWordMask = ~3u;
    constexpr uint32_t kFrameBytes = 16;
    const std::optional<uint32_t> item = ActorResourceItemId(scene, row);
    if (!item || state.dataFile == nullptr)
        return 0;
    // An item of 1003 bytes gives 1000 + 16 = 1016. The two guards take 8 of these and leave 1008,
    // so despite the rounding down at least 5 bytes remain beyond the item.
    return (core::ResGetItemSize(state.dataFile, *item) & kWordMask) + kFrameBytes;
}

std::byte* ActorPoolAlloc(uint32_t size)
{
    // A place must hold at least its two guards, 8 bytes. This also refuses the size 0 that
    // ActorPoolItemSize gives for an unknown scene.
    if (!pool.ready || size < 2 * sizeof kActorPoolGuard || size >= kActorPoolBytes)
        return nullptr;
    const size_t records = ActorSlotCount();
    if (pool.count >= records)
        return nullptr;
    // Places in use first, by rising address.
    std::sort(pool.records.begin(), pool.records.begin() + static_cast<ptrdiff_t>(records),
              [](const PoolRecord& a, const PoolRecord& b) {
                  if ((a.start == nullptr) != (b.start == nullptr))
                      return a.start != nullptr;
                  return a.start < b.start;
              });
    std::byte* const base = pool.base.get();
    std::byte* const end = base + kActorPoolBytes;
    const auto used = static_cast<size_t>(std::count_if(pool.records.begin(), pool.records.begin() + records,
                                                        [](const PoolRecord& r) { return r.start != nullptr; }));
    std::byte* place = nullptr;
    // In an empty arena of 204800 bytes, a place of 1000 goes to offset 0. A second of 2000 finds
    // no room before it and goes to the end, at 202800. A third of 3000 finds neither front nor
    // end free and takes the gap at offset 1000.
    if (used == 0) {
        place = base;
    } else if (static_cast<size_t>(pool.records[0].start - base) > size) {
        place = base;
    } else if (const PoolRecord& last = pool.records[used - 1];
               static_cast<size_t>(end - (last.start + last.size)) > size) {
        place = end - size;
    } else {
        for (size_t i = 0; i + 1 < used; ++i) {
            std::byte* const after = pool.records[i].start + pool.records[i].size;
            if (static_cast<size_t>(pool.records[i + 1].start - after) > size) {
                place = after;
                break;
            }
        }
    }
    if (place == nullptr)
        return nullptr;
    WriteGuard(place);
    WriteGuard(place + size - sizeof kActorPoolGuard);
    // After the sort the used records fill the front, so this index is the first free one. The
    // caller must now either set the slot and raise the count, or drop the place.
    pool.records[used] = {size, place, kNoActorSlotIndex};
    return place;
}

void ActorPoolFree(uint8_t slot)
{
    const auto record =
        std::ranges::find_if(pool.records, [&](const PoolRecord& r) { return r.start != nullptr && r.slot == slot; });
    if (record == pool.records.end())
        return;
    *record = {};
    if (pool.count > 0)
        --pool.count;
}

namespace {

/// Clears the record of a place that was not taken after all.
void DropPlace(const std::byte* place)
{
    // Leaves pool.count alone, since a place without an owner was never counted.
    const auto record = std::ranges::find(pool.records, place, &PoolRecord::start);
    if (record != pool.records.end())
        *record = {};
}

}  // namespace

bool ActorPoolHasRoom(std::optional<std::pair<uint32_t, uint8_t>> sceneAndRow)
{
    if (!pool.ready || pool.count >= ActorSlotCount())
        return false;
    const uint32_t size = sceneAndRow ? ActorPoolItemSize(sceneAndRow->second, sceneAndRow->first) : pool.largest;
    // Makes a real allocation and drops it again, so that the answer follows the same placement
    // rules as a start. It reorders the records and writes guards into the free place, but no
    // count changes.
    std::byte* const probe = ActorPoolAlloc(size);
    if (probe == nullptr)
        return false;
    DropPlace(probe);
    return AnySlotFree();
}

uint8_t ActorSlotStartPooled(const ActorRequest& request)
{
    if (!pool.ready || pool.count >= ActorSlotCount() || request.scene < 0 || request.row < 0 ||
        request.row >= kActorRowCount)
        return kNoActorSlotIndex;
    const uint32_t size = ActorPoolItemSize(static_cast<uint8_t>(request.row), static_cast<uint32_t>(request.scene));
    std::byte* const place = ActorPoolAlloc(size);
    if (place == nullptr)
        return kNoActorSlotIndex;
    ActorRequest pooled = request;
    // This flag is what makes ActorSlotRelease give the place back; without it the record would
    // outlive the slot.
    pooled.flags |= kActorPooled;
    // The bank sees only the bytes between the guards. For a place of 1016 the buffer starts 4
    // bytes in and is 1008 long.
    const uint8_t slot = StartSlot(pooled, place + sizeof kActorPoolGuard, size - 2 * sizeof kActorPoolGuard);
    if (slot == kNoActorSlotIndex) {
        DropPlace(place);
        return kNoActorSlotIndex;
    }
    // The slot number is known only now, so the record is found by its address. From here on
    // ActorPoolFree can find it by slot.
    std::ranges::find(pool.records, place, &PoolRecord::start)->slot = slot;
    ++pool.count;
    return slot;
}

bool ActorSlotInUse(uint8_t slot)
{
    const Slot* slots = Slots();
    return slots != nullptr && slot < std::min(ActorSlotCount(), TableSlotCount()) &&
           slots[slot].request.scene != kNoScene;
}

ActorSlotRecord* ActorSlotGet(uint8_t slot)
{
    // Points into the live table, not at a copy. After a release the same address reads as a free
    // slot and may later carry another scene.
    return ActorSlotInUse(slot) ? &Slots()[slot] : nullptr;
}

std::optional<uint32_t> ActorSlotBank(uint8_t slot)
{
    if (!ActorSlotInUse(slot))
        return std::nullopt;
    return Slots()[slot].request.bank;
}

// The order matters: the stage is set to Done and the members, props and objects are dealt with
// while the record still names them. Then the bank and the arena place are given back, and the
// record is wiped last.
void ActorSlotRelease(uint8_t slot)
{
    Slot* slots = Slots();
    if (slots == nullptr || slot >= TableSlotCount() || slots[slot].request.scene == kNoScene)
        return;
    Slot& released = slots[slot];
    released.stage = ActorStage::Done;
    ActorSlotStopMembers(released);
    ActorSlotEndMemberCommands(slot, released);
    ActorSlotReleaseProps(slot, released);
    ActorSlotReleaseObjects(slot, released);
    ActorSlotClearMemberFlags(released);
    if ((released.request.bank & kStreamedBankBit) != 0)
        Bank().release(released.request.bank & ~kStreamedBankBit);
    // Comes after the bank's release, because the bank was given a buffer inside this place.
    if ((released.request.flags & kActorPooled) != 0)
        ActorPoolFree(slot);
    // Sets the scene back to -1, which makes the slot available to StartSlot again.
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

const ActorSceneInfo* ActorResourceScene(uint32_t scene, uint8_t row)
{
    if (scene >= ActorResourceItemCount(row))
        return nullptr;
    // Borrowed from the row's vector, so it holds only while the row stays loaded.
    return &state.rows[row].scenes[scene];
}

bool ActorSlotCollectEffects(uint8_t slot)
{
    if (!ActorSlotInUse(slot))
        return false;
    Slot& owner = Slots()[slot];
    ActorSceneLists& lists = owner.lists;
    // Starts from empty lists, so that a repeated call gives the same result instead of adding to
    // the earlier one.
    lists = {};
    const ActorSceneInfo* scene =
        ActorResourceScene(static_cast<uint32_t>(owner.request.scene), static_cast<uint8_t>(owner.request.row));
    if (scene == nullptr)
        return false;
    // A list takes what it has room for; a scene that asks for more plays without the rest.
    for (size_t index = 0; index < scene->effects.size(); ++index) {
        const ActorEffectDescriptor& effect = scene->effects[index];
        if (!effect.enabled)
            continue;
        // Take enabled descriptors of kind 0 type 3, kind 0 type 7 and kind 2 type 5. The object
        // list gets index 0 with type 3, the origin mark is passed over, and the effect list gets
        // index 2 with type 5.
        if (effect.kind == kObjectKind && effect.type >= 0 && effect.type <= kLastObjectType &&
            effect.type != kOriginType && lists.objectCount < kActorSceneObjectRoom) {
            lists.objectDescriptors[lists.objectCount] = static_cast<uint8_t>(index);
            lists.objectTypes[lists.objectCount++] = static_cast<uint8_t>(effect.type);
        } else if (effect.kind == kParticleKind && effect.type >= 0 && effect.type <= kLastParticleType &&
                   lists.effectCount < kActorSceneEffectRoom) {
            lists.effectDescriptors[lists.effectCount] = static_cast<uint8_t>(index);
            lists.effectTypes[lists.effectCount++] = static_cast<uint8_t>(effect.type);
        }
    }
    return lists.objectCount > 0 || lists.effectCount > 0;
}

std::optional<ActorSceneLists> ActorSlotLists(uint8_t slot)
{
    if (!ActorSlotInUse(slot))
        return std::nullopt;
    return Slots()[slot].lists;
}

bool ActorSceneNeedsProps(const ActorSceneInfo& scene)
{
    using namespace core::literals;
    return std::ranges::any_of(scene.entries, [](const ActorSceneEntry& entry) {
        return entry.prop == static_cast<uint32_t>("HELM"_cc) || entry.prop == static_cast<uint32_t>("TPHY"_cc) ||
               entry.prop == static_cast<uint32_t>("DRYE"_cc) || entry.prop == static_cast<uint32_t>("BUCK"_cc);
    });
}

ActorSpot ActorMemberSpot(const ActorSceneInfo& scene, size_t member, const ActorOrigin& origin)
{
    // A member number beyond the scene's entries gets the lead's spot too, so the entry read below
    // is always in range.
    if (member == 0 || member >= scene.entries.size())
        return {origin.position, origin.angle};
    const ActorSceneEntry& entry = scene.entries[member];
    const core::SinCos turn = core::AngleSinCos(origin.angle);
    const auto& [x, y, z] = entry.offset;
    // A turn about the vertical axis, with z only added. At a quarter turn (cos 0, sin 1) and an
    // origin of (10, 20, 0), an offset of (2, 0, 1) lands at (10, 22, 1).
    const std::array<float, 3> position = {origin.position[0] + x * turn.cos - y * turn.sin,
                                           origin.position[1] + x * turn.sin + y * turn.cos, origin.position[2] + z};
    const auto facing = static_cast<core::Angle>(entry.facing * core::kAnglePerRadian);
    // The mask brings the sum back within one full turn.
    return {position, (origin.angle + facing) & core::kAngleMask};
}

}  // namespace office
