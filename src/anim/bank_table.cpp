/*
 * Keeps animation banks in one flat array of slots, split into a run of bank slots, a run of fixed
 * slots and a run of dynamic slots. A load picks a slot, reads or copies the bytes and installs
 * them: an image is decoded into a bank, while a container goes to the unpacker, which enters its
 * sub-banks into dynamic slots. Background loads do the same from a completion that holds the
 * table's lock. Lookups by set and animation id scan the slots in index order and remember results
 * in per-set entry caches. The table must be initialised before loads, and the entry caches are
 * created and sized by calls of their own.
 */
#include "anim/bank_table.h"

#include "core/byte_view.h"
#include "core/resource/resource_loading.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace anim {
namespace {

// Format 0 containers: a sub-bank count, then records of key, spare bytes, size and image.
constexpr uint32_t kPlainCountAt = 12;
constexpr uint32_t kPlainRecordsAt = 16;
constexpr uint32_t kPlainRecordHeader = 8;
// Directory containers: flags, a group count, then per group two sub-records of key, tag, size and offset.
constexpr uint32_t kDirectoryGroupsAt = 12;
constexpr uint32_t kDirectoryRecordsAt = 16;
constexpr uint32_t kDirectoryRecordBytes = 16;
constexpr uint32_t kDirectoryTagAt = 4;
constexpr uint32_t kDirectorySizeAt = 8;
constexpr uint32_t kDirectoryOffsetAt = 12;
constexpr uint32_t kFirstSubTag = 0x4246434D;   // "MCFB" read as a little-endian word
constexpr uint32_t kSecondSubTag = 0x4246464D;  // "MFFB"

// One set's remembered lookups, as pairs of slot and row. Normal ids index the first list directly
// and extended ids index the second by their masked value. A reset marks the cache dirty, yet
// lookups go on working, since pairs are refilled on demand; the flag only tells the rebuild which
// sets to fill ahead of time.
struct EntryCache {
    bool dirty = false;
    std::vector<AnimSourcePair> normal;
    std::vector<AnimSourcePair> extended;
};

struct {
    std::mutex lock;  // background completions fill slots from the loader's thread
    bool made = false;
    BankTableConfig config;
    std::vector<AnimBankSlot> slots;
    ContainerUnpacker unpacker = AnimUnpackContainerPlain;
    AnimBankReleaseHook releaseHook = nullptr;
    bool pump = false;
    std::vector<EntryCache> caches;
    /// Counts every change of the banks that the slots hold (the loader's thread installs some); an absence noted in
    /// a cache holds only while the count stands.
    std::atomic<uint32_t> layout{0};
    /// The era of the count (its bits above those a pair holds) in which the caches' absences were noted.
    uint32_t absentEra = 0;
} state;

// Fifteen bits, because the mark is stored in a pair's signed 16-bit row and has to stay
// non-negative. A count of 40000 splits into era 1 and mark 7232 (40000 - 32768).
constexpr uint32_t kLayoutPairBits = 15;
constexpr uint32_t kLayoutPairMask = (1u << kLayoutPairBits) - 1;

// Must run whenever a slot gains or loses a bank, or an absence noted earlier would hide an
// animation that has since arrived. Relaxed order makes the increment atomic and nothing more; it
// does not publish the slot's contents to another thread.
void LayoutChanged()
{
    state.layout.fetch_add(1, std::memory_order_relaxed);
}

uint32_t FixedBase()
{
    return state.config.bankSlots;
}

// With 8 bank slots and 4 fixed slots, slots 0 to 7 are bank slots, 8 to 11 are fixed and the
// dynamic run starts at 12.
uint32_t DynamicBase()
{
    return static_cast<uint32_t>(state.config.bankSlots) + state.config.fixedSlots;
}

AnimBankSlot* SlotAt(uint32_t slot)
{
    return slot < state.slots.size() ? &state.slots[slot] : nullptr;
}

bool IsLoading(uint32_t slot)
{
    std::lock_guard guard(state.lock);
    return state.slots[slot].state == SlotState::Loading;
}

// Polls, taking the lock anew for each look so that a completion can get it in between. The slot
// must exist, and the caller must not hold the lock, which is not recursive.
void WaitFor(uint32_t slot)
{
    while (IsLoading(slot)) {
        if (state.pump)
            core::ResWaitIdle(core::ResWaitMode::Wait);
        else
            std::this_thread::yield();
    }
}

/// Decodes an image into the slot as a bank, or hands a container to the unpacker.
bool Install(uint32_t slot, std::vector<std::byte> image, AnimFrameCache* cache, ContainerDesc* desc)
{
    // Counted before anything can fail, so a refused image also makes noted absences stale. That
    // costs a fresh scan and never a wrong answer.
    LayoutChanged();
    AnimBankSlot& target = state.slots[slot];
    target.size = static_cast<uint32_t>(image.size());
    target.cache = cache;
    if (desc) {
        // The bytes move into the slot before they are unpacked, because the record lists an
        // unpacker fills point into them and must stay good after the load.
        target.container = std::move(image);
        target.setKey = kContainerKey;
        target.parent = -1;
        // Ready comes before unpacking: a container lying in the dynamic run would otherwise still
        // look free and could be picked for one of its own sub-banks.
        target.state = SlotState::Ready;
        return state.unpacker(slot, target.container, desc);
    }
    std::unique_ptr<AnimBank> bank = AnimBankDecode(image);
    if (!bank)
        return false;
    // The slot's cache decides this flag, whatever the stored image says, so that a bank is marked
    // cached only when there is a cache to read through.
    if (cache)
        bank->flags |= kBankCached;
    else
        bank->flags &= static_cast<uint16_t>(~kBankCached);
    target.setKey = bank->setKey;
    target.bank = std::move(bank);
    target.state = SlotState::Ready;
    // Comes last, so the bank already sits in its slot when the relocation hook runs and the set's
    // lookup cache is reset. A bank that keeps the lookup cache skips the reset; noted absences
    // still go stale through the layout count.
    AnimBankRelocate(*target.bank);
    return true;
}

// Returns the slot to its default state but keeps its buffer size, which is set once at table
// initialisation and limits later loads too. Pointers into the slot's bank or container bytes end
// here.
void Clear(AnimBankSlot& slot)
{
    LayoutChanged();
    const uint32_t buffer = slot.bufferBytes;
    slot = AnimBankSlot{};
    slot.bufferBytes = buffer;
}

// A limit of 0 means no limit. No file, a negative id, an empty or oversized item and a failed
// read all give nullopt, which the loaders report as AnimBankNotFound.
std::optional<std::vector<std::byte>> ReadItem(int32_t resourceId, uint32_t limit)
{
    core::ResFileT* file = state.config.file;
    if (!file || resourceId < 0)
        return std::nullopt;
    const uint32_t size = core::ResGetItemSize(file, static_cast<uint32_t>(resourceId));
    if (size == 0 || (limit != 0 && size > limit))
        return std::nullopt;
    std::vector<std::byte> bytes(size);
    if (core::ResReadItem(file, static_cast<uint32_t>(resourceId), bytes) != core::ErrorCode::Ok)
        return std::nullopt;
    return bytes;
}

uint32_t FirstFreeBankSlot()
{
    for (uint32_t i = 0; i < state.config.bankSlots; ++i)
        if (state.slots[i].state == SlotState::Free)
            return i;
    return kNoSlot;
}

// The release comes first so that the given code is the one left as the last error. A container
// refused half-way is already Ready under the container key, so the release also clears the
// sub-banks entered before the failure.
core::ErrorCode Failed(uint32_t slot, core::ErrorCode code)
{
    AnimBankRelease(slot);
    return core::SetLastErrorCode(code);
}

// Expects a free slot. Missing bytes are reported before the slot is touched; once there are
// bytes, the resource id is written ahead of the install, because sub-banks copy it from their
// container's slot.
core::ErrorCode LoadInto(uint32_t slot, int32_t resourceId, std::optional<std::vector<std::byte>> bytes,
                         AnimFrameCache* cache, ContainerDesc* desc)
{
    if (!bytes)
        return core::SetLastErrorCode(core::ErrorCode::AnimBankNotFound);
    state.slots[slot].resourceId = resourceId;
    if (!Install(slot, std::move(*bytes), cache, desc))
        return Failed(slot, core::ErrorCode::AnimBankDamaged);
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

/// Starts a background load into the slot, which is loading until the completion installs the image.
core::ErrorCode LoadAsyncInto(uint32_t slot, int32_t resourceId, AnimFrameCache* cache, ContainerDesc* desc,
                              bool resetOnLoad = true)
{
    // Ok from here means only that the load was started. A read that fails or an image that is
    // refused later shows as the slot going back to Free.
    core::ResFileT* file = state.config.file;
    const uint32_t size = file && resourceId >= 0 ? core::ResGetItemSize(file, static_cast<uint32_t>(resourceId)) : 0;
    const uint32_t limit = state.slots[slot].bufferBytes;
    if (size == 0 || (limit != 0 && size > limit))
        return core::SetLastErrorCode(core::ErrorCode::AnimBankNotFound);
    AnimBankSlot& target = state.slots[slot];
    // Set before the request is made, so that searches for a free slot pass this one by and waits
    // see it as busy.
    target.state = SlotState::Loading;
    target.resourceId = resourceId;
    target.resetOnLoad = resetOnLoad;
    // The slot's container vector serves as the read buffer, so it gets its full size now and must
    // not be resized or moved until the completion has run.
    target.container.assign(size, std::byte{0});
    auto complete = [slot, cache, desc](core::ResFileT*, uint32_t, std::byte*, core::ErrorCode status) {
        // The lock is held through the whole install, including the unpacker and the relocation
        // hook. Neither may call something that takes it again, such as AnimBankState, or
        // AnimBankRelease on an occupied slot, or the thread would block on itself.
        std::lock_guard guard(state.lock);
        AnimBankSlot& loaded = state.slots[slot];
        std::vector<std::byte> image = std::move(loaded.container);
        loaded.container.clear();
        // An item that was already resident counts as loaded; any other status than Ok empties the
        // slot.
        if (status != core::ErrorCode::Ok && status != core::ErrorCode::ResAlreadyResident) {
            Clear(loaded);
            return;
        }
        if (!Install(slot, std::move(image), cache, desc))
            Clear(loaded);
    };
    core::ResLoadItemAsyncCopy(file, static_cast<uint32_t>(resourceId), target.container, state.config.loadPriority,
                               complete);
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

EntryCache* CacheOf(uint16_t set)
{
    return set < state.caches.size() ? &state.caches[set] : nullptr;
}

// A container's slot never matches, since it holds no bank, and neither does a slot that is still
// loading.
bool HoldsSet(const AnimBankSlot& slot, uint16_t set)
{
    return slot.state == SlotState::Ready && slot.bank && slot.setKey == set;
}

}  // namespace

core::ErrorCode AnimBankTableInit(const BankTableConfig& config)
{
    state.config = config;
    // Makes the list as long as the fixed run, so that the loop below finds an entry for each
    // fixed slot even when the caller described fewer.
    state.config.fixed.resize(config.fixedSlots);
    state.slots.clear();
    // Sized once here: slot pointers and indexes stay good until the next initialisation or
    // shutdown.
    state.slots.resize(static_cast<size_t>(config.bankSlots) + config.fixedSlots + config.dynamicSlots);
    for (uint32_t i = 0; i < config.fixedSlots; ++i)
        state.slots[FixedBase() + i].bufferBytes = state.config.fixed[i].bufferBytes;
    state.made = true;
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

void AnimBankTableShutdown()
{
    if (!state.made)
        return;
    // Pending completions write into slots by index, so they have to finish before the slots go.
    core::ResWaitIdle(core::ResWaitMode::Wait);
    // Counts down from the last slot, so sub-banks are reached before containers of the lower
    // runs. Released on their own they pass through the release hook; cleared along with their
    // container they would not.
    for (uint32_t i = static_cast<uint32_t>(state.slots.size()); i-- > 0;)
        AnimBankRelease(i);
    state.slots.clear();
    state.config = {};
    state.made = false;
}

void AnimBankSetUnpacker(ContainerUnpacker unpacker)
{
    state.unpacker = unpacker;
}

void AnimBankSetReleaseHook(AnimBankReleaseHook hook)
{
    state.releaseHook = hook;
}

void AnimBankPumpOn()
{
    state.pump = true;
}

void AnimBankPumpOff()
{
    state.pump = false;
}

core::ResFileT* AnimBankResContext()
{
    return state.config.file;
}

void AnimBankSetResContext(core::ResFileT* file)
{
    state.config.file = file;
}

core::MemHeapId AnimBankHeap()
{
    return state.config.heap;
}

void AnimBankSetHeap(core::MemHeapId heap)
{
    state.config.heap = heap;
}

core::ErrorCode AnimBankLoad(int32_t resourceId, AnimFrameCache* cache)
{
    return AnimBankLoadWithDesc(resourceId, cache, nullptr);
}

// A descriptor marks the item as a container, null as a single bank. The slot is found before the
// item is read, so a full table costs no read.
core::ErrorCode AnimBankLoadWithDesc(int32_t resourceId, AnimFrameCache* cache, ContainerDesc* desc)
{
    const uint32_t slot = FirstFreeBankSlot();
    if (slot == kNoSlot)
        return core::SetLastErrorCode(core::ErrorCode::AnimNoBankSlot);
    return LoadInto(slot, resourceId, ReadItem(resourceId, 0), cache, desc);
}

// Copies the image, so the caller's bytes need not outlive the call. The kSlotRegistered mark in
// place of a resource id makes the release skip the release hook.
core::ErrorCode AnimBankRegister(std::span<const std::byte> image, AnimFrameCache* cache)
{
    const uint32_t slot = FirstFreeBankSlot();
    if (slot == kNoSlot)
        return core::SetLastErrorCode(core::ErrorCode::AnimNoBankSlot);
    return LoadInto(slot, kSlotRegistered, std::vector<std::byte>(image.begin(), image.end()), cache, nullptr);
}

core::ErrorCode AnimBankLoadAsync(int32_t resourceId, AnimFrameCache* cache)
{
    const uint32_t slot = FirstFreeBankSlot();
    if (slot == kNoSlot)
        return core::SetLastErrorCode(core::ErrorCode::AnimNoBankSlot);
    return LoadAsyncInto(slot, resourceId, cache, nullptr);
}

namespace {
/// The fixed slot ready for a new load, or kNoSlot when it holds the resource already or does not exist.
uint32_t PrepareFixed(uint32_t fixedIndex, int32_t resourceId)
{
    if (fixedIndex >= state.config.fixedSlots)
        return kNoSlot;
    const uint32_t slot = FixedBase() + fixedIndex;
    // Waits before comparing, because a slot has its resource id from the start of a load. Asking
    // for id 7 while 7 is loading waits and then finds nothing to do; if that load failed, the
    // slot is Free and is handed out for a new try.
    WaitFor(slot);
    if (state.slots[slot].state == SlotState::Ready && state.slots[slot].resourceId == resourceId)
        return kNoSlot;
    AnimBankRelease(slot);
    return slot;
}
}  // namespace

core::ErrorCode AnimBankLoadFixed(uint32_t fixedIndex, int32_t resourceId, ContainerDesc* desc)
{
    const uint32_t slot = PrepareFixed(fixedIndex, resourceId);
    if (slot == kNoSlot)
        return core::SetLastErrorCode(core::ErrorCode::Ok);
    return LoadInto(slot, resourceId, ReadItem(resourceId, state.slots[slot].bufferBytes), nullptr, desc);
}

core::ErrorCode AnimBankLoadFixedAsync(uint32_t fixedIndex, int32_t resourceId, ContainerDesc* desc)
{
    const uint32_t slot = PrepareFixed(fixedIndex, resourceId);
    if (slot == kNoSlot)
        return core::SetLastErrorCode(core::ErrorCode::Ok);
    return LoadAsyncInto(slot, resourceId, nullptr, desc);
}

// The source must not point into what the slot holds now, because the old content is released
// before the new bytes are copied.
core::ErrorCode AnimBankCopyFixed(uint32_t fixedIndex, std::span<const std::byte> source, ContainerDesc* desc)
{
    // Copies all carry the same mark, so a second copy looks to PrepareFixed like a resource
    // already present and returns kNoSlot. The index check tells that case from a slot that does
    // not exist.
    const uint32_t slot = PrepareFixed(fixedIndex, kSlotCopied);
    if (slot == kNoSlot && fixedIndex >= state.config.fixedSlots)
        return core::SetLastErrorCode(core::ErrorCode::AnimNoBankSlot);
    const uint32_t target = FixedBase() + fixedIndex;
    if (slot == kNoSlot)
        AnimBankRelease(target);  // a copy always replaces what the slot holds
    // The old content is gone by now, so a source that is too large leaves the slot empty.
    const uint32_t limit = state.slots[target].bufferBytes;
    if (limit != 0 && source.size() > limit)
        return core::SetLastErrorCode(core::ErrorCode::AnimBankDamaged);
    return LoadInto(target, kSlotCopied, std::vector<std::byte>(source.begin(), source.end()), nullptr, desc);
}

// A container takes a dynamic slot itself and one more for each sub-bank: with three sub-banks it
// needs four free slots, or the load fails.
uint32_t AnimBankLoadDynamic(int32_t resourceId, ContainerDesc* desc)
{
    const uint16_t slot = AnimBankFindFreeDynamic();
    if (slot == kNoDynamicSlot)
        return kNoDynamicSlot;
    if (LoadInto(slot, resourceId, ReadItem(resourceId, 0), nullptr, desc) != core::ErrorCode::Ok)
        return kNoDynamicSlot;
    return slot;
}

// With resetOnLoad false, the directory unpacker marks the sub-banks so that relocating them
// leaves the set's lookup cache as it is.
uint32_t AnimBankLoadDynamicAsync(int32_t resourceId, ContainerDesc* desc, bool resetOnLoad)
{
    const uint16_t slot = AnimBankFindFreeDynamic();
    if (slot == kNoDynamicSlot || LoadAsyncInto(slot, resourceId, nullptr, desc, resetOnLoad) != core::ErrorCode::Ok)
        return kNoDynamicSlot;
    return slot;
}

// The bank belongs to the caller and enters no slot, so lookups by set do not find it and the
// layout count does not change.
std::unique_ptr<AnimBank> AnimBankLoadSync(int32_t resourceId, bool hasCache)
{
    std::optional<std::vector<std::byte>> bytes = ReadItem(resourceId, 0);
    if (!bytes) {
        core::SetLastErrorCode(core::ErrorCode::AnimBankNotFound);
        return nullptr;
    }
    std::unique_ptr<AnimBank> bank = AnimBankDecode(*bytes);
    // The decoder has already left AnimBankDamaged as the last error.
    if (!bank)
        return nullptr;
    if (hasCache)
        bank->flags |= kBankCached;
    AnimBankRelocate(*bank);
    return bank;
}

void AnimBankRelease(uint32_t slot)
{
    AnimBankSlot* target = SlotAt(slot);
    if (!target || target->state == SlotState::Free)
        return;
    WaitFor(slot);
    if (target->state == SlotState::Free)
        return;  // the load failed
    // Runs while the bank is still whole. Containers have no bank of their own and so bring no
    // call.
    if (state.releaseHook && target->bank && target->resourceId != kSlotRegistered)
        state.releaseHook(*target->bank);
    if (target->setKey == kContainerKey) {
        // Sub-banks are entered only into the dynamic run, so no other slots need searching. They
        // are cleared directly, without the release hook.
        for (uint32_t i = DynamicBase(); i < state.slots.size(); ++i) {
            if (state.slots[i].parent == static_cast<int16_t>(slot)) {
                // Read before the clear wipes it. The reset follows the clear, so that no
                // remembered pair is left pointing at the emptied slot.
                const uint16_t set = state.slots[i].setKey;
                Clear(state.slots[i]);
                AnimEntryCacheReset(set);
            }
        }
    }
    const uint16_t set = target->setKey;
    Clear(*target);
    AnimEntryCacheReset(set);
}

void AnimBankReleaseFixed(uint32_t fixedIndex)
{
    if (fixedIndex < state.config.fixedSlots)
        AnimBankRelease(FixedBase() + fixedIndex);
}

// Frees one slot per call, the first Ready one with that id. Sub-banks share their container's id,
// but a container in the bank or fixed run has the lower index and is met first, taking them with
// it.
core::ErrorCode AnimBankUnload(int32_t resourceId)
{
    for (uint32_t i = 0; i < state.slots.size(); ++i) {
        AnimBankSlot& slot = state.slots[i];
        if (slot.state == SlotState::Ready && slot.resourceId == resourceId) {
            // Cached references are put back while the bank they belong to still exists; after the
            // release there would be nothing to restore them in.
            if (slot.cache)
                AnimFrameCacheRestoreSlot(*slot.cache, static_cast<uint8_t>(i));
            AnimBankRelease(i);
            return core::SetLastErrorCode(core::ErrorCode::Ok);
        }
    }
    return core::SetLastErrorCode(core::ErrorCode::AnimBankNotFound);
}

// The slot's pointer and the bank's flag change together, since the flag makes key-frame reads go
// through the cache.
void AnimBankSetCache(uint32_t slot, AnimFrameCache* cache)
{
    if (AnimBankSlot* target = SlotAt(slot)) {
        target->cache = cache;
        if (target->bank) {
            if (cache)
                target->bank->flags |= kBankCached;
            else
                target->bank->flags &= static_cast<uint16_t>(~kBankCached);
        }
    }
}

void AnimBankDetachCache(const AnimFrameCache* cache)
{
    for (uint32_t i = 0; i < state.slots.size(); ++i)
        if (state.slots[i].cache == cache)
            AnimBankSetCache(i, nullptr);
}

bool AnimBankRenameAnim(uint32_t fixedIndex, uint16_t oldId, uint16_t newId)
{
    AnimBank* bank = fixedIndex < state.config.fixedSlots ? AnimBankAt(FixedBase() + fixedIndex) : nullptr;
    if (!bank)
        return false;
    const int32_t row = AnimBankRowOf(*bank, oldId);
    if (row < 0)
        return false;
    bank->rows[static_cast<size_t>(row)].id = newId;
    return true;
}

// Null also for a container, which is Ready but holds no bank. The pointer is good until the slot
// is released.
AnimBank* AnimBankAt(uint32_t slot)
{
    AnimBankSlot* target = SlotAt(slot);
    return target && target->state == SlotState::Ready ? target->bank.get() : nullptr;
}

AnimFrameCache* AnimBankCacheOf(uint32_t slot)
{
    AnimBankSlot* target = SlotAt(slot);
    return target ? target->cache : nullptr;
}

SlotState AnimBankState(uint32_t slot)
{
    if (!SlotAt(slot))
        return SlotState::Free;
    std::lock_guard guard(state.lock);
    return state.slots[slot].state;
}

SlotState AnimBankFixedState(uint32_t fixedIndex)
{
    return fixedIndex < state.config.fixedSlots ? AnimBankState(FixedBase() + fixedIndex) : SlotState::Free;
}

SlotState AnimBankStateById(int32_t resourceId)
{
    const uint32_t slot = AnimBankFindById(resourceId);
    return slot == kNoSlot ? SlotState::Free : AnimBankState(slot);
}

// Searches the bank-slot run only, so items in fixed or dynamic slots are not found. Loading slots
// do count, which lets AnimBankStateById report a load in progress.
uint32_t AnimBankFindById(int32_t resourceId)
{
    for (uint32_t i = 0; i < state.config.bankSlots; ++i)
        if (state.slots[i].state != SlotState::Free && state.slots[i].resourceId == resourceId)
            return i;
    return kNoSlot;
}

uint32_t AnimBankFind(uint16_t set, uint16_t bankNumber)
{
    for (uint32_t i = 0; i < state.slots.size(); ++i)
        if (HoldsSet(state.slots[i], set) && state.slots[i].bank->bankNumber == bankNumber)
            return i;
    return kNoSlot;
}

// The parent tells apart sub-banks with the same set and number that came from different
// containers.
uint32_t AnimBankFindSub(uint32_t parent, uint16_t set, uint16_t bankNumber)
{
    for (uint32_t i = DynamicBase(); i < state.slots.size(); ++i) {
        const AnimBankSlot& slot = state.slots[i];
        if (HoldsSet(slot, set) && slot.parent == static_cast<int16_t>(parent) && slot.bank->bankNumber == bankNumber)
            return i;
    }
    return kNoSlot;
}

uint16_t AnimBankFindFreeDynamic()
{
    for (uint32_t i = DynamicBase(); i < state.slots.size(); ++i)
        if (state.slots[i].state == SlotState::Free)
            return static_cast<uint16_t>(i);
    return kNoDynamicSlot;
}

uint32_t AnimBankSlotCount()
{
    return static_cast<uint32_t>(state.slots.size());
}

// The first match in slot order, then row order, wins. The id is returned with its candidate bit:
// a row with id 0x4005 gives 0x4005, not 5.
int32_t AnimSetDefaultAnim(uint16_t set)
{
    for (const AnimBankSlot& slot : state.slots) {
        if (!HoldsSet(slot, set) || (slot.bank->flags & kBankRowTables) == 0)
            continue;
        for (const BankRow& row : slot.bank->rows)
            if ((row.id & kDefaultAnimCandidate) != 0)
                return row.id;
    }
    return -1;
}

// Container unpacking.

namespace {
/// Points each of the descriptor's lists at the next records of the key-frame area, checking their offsets.
bool FillRecordLists(std::span<const std::byte> image, uint32_t areaBytes, ContainerDesc& desc)
{
    const core::ByteView view = core::ByteView::ReadOnly(image);
    // The record area starts behind the 4-byte length. The lists' counts are input, set by the
    // caller of the load, and the records are dealt out to them in order. Sums are 64-bit, so a
    // huge count fails the end check instead of wrapping past it.
    uint64_t at = 4;
    const uint64_t end = 4ull + areaBytes;
    for (std::vector<KeyFrameRecordList>& group : desc.groups) {
        for (KeyFrameRecordList& list : group) {
            const uint64_t bytes = static_cast<uint64_t>(list.count) * kKeyFrameRecordBytes;
            if (at + bytes > end)
                return false;
            // A view into the container's bytes, not a copy: it ends when the container's slot is
            // cleared.
            list.records = image.subspan(at, bytes);
            list.pointers.assign(list.count, {});
            for (uint32_t r = 0; r < list.count; ++r) {
                for (uint32_t p = 0; p < kKeyFrameRecordPointers; ++p) {
                    const uint32_t offset = view.U32(at + r * kKeyFrameRecordBytes + kKeyFrameRecordPointersAt +
                                                     p * kKeyFrameRecordPointerStride);
                    // Offsets count from the image's first byte, so one equal to the image size
                    // already lies outside.
                    if (offset >= image.size())
                        return false;
                    list.pointers[r][p] = offset;
                }
            }
            at += bytes;
        }
    }
    return true;
}

/// keepLookup, when given, sets or clears the sub-bank's keep-lookup flag; a plain container leaves the image's own.
bool EnterSubBank(uint32_t container, std::span<const std::byte> image, uint16_t setKey, uint16_t extraFlags,
                  std::optional<bool> keepLookup)
{
    const uint16_t slot = AnimBankFindFreeDynamic();
    if (slot == kNoDynamicSlot || image.size() < kBankHeaderBytes)
        return false;
    // The key and flags are patched in a copy, which the decoder then reads as the bank's own,
    // while the container's bytes stay as loaded. Stored flags 0x0001 with kBankCfSub become
    // 0x0901, and 0x2901 when the lookup is kept. The size check above guarantees that both fields
    // exist.
    std::vector<std::byte> bytes(image.begin(), image.end());
    core::ByteView view(bytes);
    view.SetU16(0, setKey);
    auto flags = static_cast<uint16_t>(view.U16(6) | kBankFromContainer | extraFlags);
    if (keepLookup)
        flags = *keepLookup ? static_cast<uint16_t>(flags | kBankKeepLookup)
                            : static_cast<uint16_t>(flags & ~kBankKeepLookup);
    view.SetU16(6, flags);
    state.slots[slot].resourceId = state.slots[container].resourceId;
    state.slots[slot].parent = static_cast<int16_t>(container);
    // No descriptor, so a sub-bank is always decoded as a bank and never unpacked as a container;
    // no cache, so it starts uncached.
    if (!Install(slot, std::move(bytes), nullptr, nullptr)) {
        // Wipes the id and parent written above, so that the slot is truly free again.
        Clear(state.slots[slot]);
        return false;
    }
    state.slots[slot].parent = static_cast<int16_t>(container);
    return true;
}
}  // namespace

bool AnimUnpackContainerPlain(uint32_t slot, std::span<const std::byte> image, ContainerDesc*)
{
    const core::ByteView view = core::ByteView::ReadOnly(image);
    const uint32_t count = view.U32(kPlainCountAt);
    uint64_t at = kPlainRecordsAt;
    // Records follow each other without padding: one at 16 with size 100 has its image at 24 to
    // 123, and the next record starts at 124. A failure part-way leaves the earlier sub-banks in
    // their slots.
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t key = view.U16(at);
        const uint32_t size = view.U32(at + 4);
        if (view.Failed() || !view.Holds(at + kPlainRecordHeader, size))
            return false;
        if (!EnterSubBank(slot, image.subspan(at + kPlainRecordHeader, size), key, 0, std::nullopt))
            return false;
        at += kPlainRecordHeader + size;
    }
    return !view.Failed();
}

bool AnimUnpackContainerDirectory(uint32_t slot, std::span<const std::byte> image, ContainerDesc* desc)
{
    const core::ByteView whole = core::ByteView::ReadOnly(image);
    // Packed containers put their key-frame records first, behind a length.
    const bool packed = AnimBankFormat() == BankFormat::Packed;
    // In a packed container with length 96, the records fill bytes 4 to 99 and the directory
    // starts at 100, so its group count is at 112 and its first record at 116.
    const uint64_t directory = packed ? static_cast<uint64_t>(whole.U32(0)) + 4 : 0;
    if (whole.Failed() || directory >= image.size())
        return false;
    if (packed && desc && !FillRecordLists(image, static_cast<uint32_t>(directory - 4), *desc))
        return false;
    const core::ByteView view = whole.From(directory);
    const uint32_t groups = view.U32(kDirectoryGroupsAt);
    const bool keepLookup = !state.slots[slot].resetOnLoad;
    for (uint32_t g = 0; g < groups; ++g) {
        for (uint32_t half = 0; half < 2; ++half) {
            // Each group takes 32 bytes, two records side by side: group 1 has its first half at
            // 48 and its second at 64, counted from the directory's start.
            const uint64_t at = kDirectoryRecordsAt + (2ull * g + half) * kDirectoryRecordBytes;
            const uint16_t key = view.U16(at);
            const uint32_t tag = view.U32(at + kDirectoryTagAt);
            const uint32_t size = view.U32(at + kDirectorySizeAt);
            const uint32_t offset = view.U32(at + kDirectoryOffsetAt);
            // Checked against the whole image: sub-bank offsets count from the image's first byte
            // even when the directory lies further in.
            if (view.Failed() || !whole.Holds(offset, size))
                return false;
            if (size == 0)
                continue;
            // The tag only adds a flag, and only in its own half; a sub-bank with any other tag is
            // entered all the same.
            uint16_t extra = 0;
            if (half == 0 && tag == kFirstSubTag)
                extra = kBankCfSub;
            if (half == 1 && tag == kSecondSubTag)
                extra = kBankFfSub;
            if (!EnterSubBank(slot, image.subspan(offset, size), key, extra, keepLookup))
                return false;
        }
    }
    return true;
}

// Copies as many groups and lists as both sides have. The copied record views still point into the
// source container's bytes and last no longer than they do.
void AnimContainerCopyPointers(ContainerDesc& destination, const ContainerDesc& source)
{
    for (size_t g = 0; g < destination.groups.size() && g < source.groups.size(); ++g)
        for (size_t l = 0; l < destination.groups[g].size() && l < source.groups[g].size(); ++l)
            destination.groups[g][l] = source.groups[g][l];
}

// Lookup.

uint32_t AnimCollectSources(std::span<AnimSourcePair> out, uint16_t animId, uint16_t set)
{
    const size_t max = std::min<size_t>(out.size(), kMaxSources);
    // Read once, before the scan. A change made while scanning then leaves the absence noted under
    // the older count, so it is not believed next time.
    const uint32_t layout = state.layout.load(std::memory_order_relaxed);
    // A pair keeps only the low bits of the layout: once they come round again, every absence noted before is
    // taken back, lest an old one pass for new.
    if ((layout >> kLayoutPairBits) != state.absentEra) {
        // Counts 5 and 32773 both give mark 5; without this reset an absence noted at the first
        // would be believed at the second.
        AnimEntryCacheResetAll();
        state.absentEra = layout >> kLayoutPairBits;
    }
    const auto layoutMark = static_cast<int16_t>(layout & kLayoutPairMask);
    AnimSourcePair* cached = AnimEntryCacheLookup(set, animId);
    if (cached && cached->slot == kPairAbsent && cached->row == layoutMark)
        return 0;
    // A remembered find is not checked against the layout count, so whatever empties a slot must
    // reset the entry cache of its set. An ambiguous pair has row -1, fails this test and goes on
    // to the full scan.
    if (cached && cached->slot >= 0 && cached->row >= 0) {
        if (max == 0)
            return 0;
        out[0] = *cached;
        return 1;
    }
    uint32_t found = 0;
    // Results come in slot order, which callers depend on: AnimEntryExtra takes the last one and
    // AnimSourceIndex reports positions in it.
    for (uint32_t i = 0; i < state.slots.size() && found < max; ++i) {
        if (!HoldsSet(state.slots[i], set))
            continue;
        const int32_t row = AnimBankRowOf(*state.slots[i].bank, animId);
        if (row >= 0)
            out[found++] = {static_cast<int16_t>(i), static_cast<int16_t>(row)};
    }
    if (cached) {
        // Found in no bank at all, not merely beyond the room asked for.
        const bool absent = found == 0 && max > 0;
        *cached = found == 1 ? out[0] : absent ? AnimSourcePair{kPairAbsent, layoutMark} : AnimSourcePair{};
    }
    return found;
}

// Joins the sources of every row found, slot by slot, and stops when the list is full. The bank
// needs no null check, because collected pairs name only slots that hold one.
void AnimResolveEntry(uint16_t set, uint16_t animId, BlendSourceList& out)
{
    out.count = 0;
    std::array<AnimSourcePair, kMaxSources> sources;
    const uint32_t count = AnimCollectSources(sources, animId, set);
    for (uint32_t i = 0; i < count; ++i) {
        const AnimBank* bank = AnimBankAt(static_cast<uint32_t>(sources[i].slot));
        for (const BankSource& source : bank->rows[static_cast<size_t>(sources[i].row)].sources) {
            if (out.count == BlendSourceList::kCapacity)
                return;
            out.entries[out.count++] = {static_cast<uint16_t>(sources[i].slot), source.entry, source.data};
        }
    }
}

void AnimTransitionGatherInto(uint16_t set, uint16_t animId, TransitionList& out)
{
    out.count = 0;
    out.animId = animId;
    // Set even when nothing is found, so that an empty result can be told from a list not gathered
    // yet.
    out.gathered = true;
    std::array<AnimSourcePair, kMaxSources> sources;
    const uint32_t count = AnimCollectSources(sources, animId, set);
    for (uint32_t i = 0; i < count && out.count < TransitionList::kCapacity; ++i) {
        const AnimBank* bank = AnimBankAt(static_cast<uint32_t>(sources[i].slot));
        const BankRow& row = bank->rows[static_cast<size_t>(sources[i].row)];
        // Stores a pointer to the row's own transitions, so the list must not be used after that
        // bank is released.
        if (!row.transitions.empty())
            out.entries[out.count++] = {static_cast<uint16_t>(sources[i].slot), bank->bankNumber, &row.transitions};
    }
}

// The position among the sources the animation has in the slot's set: with finds in slots 2, 5 and
// 9, slot 5 gives 1. A slot whose bank lacks the animation gives -1.
int32_t AnimSourceIndex(uint16_t animId, uint32_t slot)
{
    const AnimBankSlot* target = SlotAt(slot);
    if (!target || !target->bank)
        return -1;
    std::array<AnimSourcePair, kMaxSources> sources;
    const uint32_t count = AnimCollectSources(sources, animId, target->setKey);
    for (uint32_t i = 0; i < count; ++i)
        if (static_cast<uint32_t>(sources[i].slot) == slot)
            return static_cast<int32_t>(i);
    return -1;
}

std::span<const std::byte> AnimEntryExtra(uint16_t set, uint16_t animId)
{
    std::array<AnimSourcePair, kMaxSources> sources;
    const uint32_t count = AnimCollectSources(sources, animId, set);
    if (count == 0)
        return {};
    // The highest slot wins, even when its row has no extra data and a lower one does.
    const AnimSourcePair last = sources[count - 1];
    return AnimBankRowExtra(*AnimBankAt(static_cast<uint32_t>(last.slot)), static_cast<uint32_t>(last.row));
}

core::ErrorCode AnimEntryCacheInit(uint32_t setCount)
{
    // Creates the sets' caches without any pairs. Until AnimEntryCacheSize gives a set its room,
    // its lookups return null and each search scans the slots.
    state.caches.assign(setCount, {});
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

core::ErrorCode AnimEntryCacheSize(uint16_t set, uint16_t normalCount, uint16_t extendedCount)
{
    EntryCache* cache = CacheOf(set);
    if (!cache)
        return core::SetLastErrorCode(core::ErrorCode::AnimNoMemory);
    cache->normal.assign(normalCount, {});
    cache->extended.assign(extendedCount, {});
    AnimEntryCacheReset(set);
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

// A set number without a cache is ignored, so callers may pass whatever key a slot held.
void AnimEntryCacheReset(uint16_t set)
{
    if (EntryCache* cache = CacheOf(set)) {
        std::fill(cache->normal.begin(), cache->normal.end(), AnimSourcePair{});
        std::fill(cache->extended.begin(), cache->extended.end(), AnimSourcePair{});
        cache->dirty = true;
    }
}

void AnimEntryCacheResetAll()
{
    for (uint32_t set = 0; set < state.caches.size(); ++set)
        AnimEntryCacheReset(static_cast<uint16_t>(set));
}

void AnimEntryCacheRebuildDirty()
{
    for (uint32_t set = 0; set < state.caches.size(); ++set) {
        if (state.caches[set].dirty) {
            AnimEntryCacheRebuild(static_cast<uint16_t>(set));
            // Cleared after the rebuild, which begins with a reset and so sets the flag again.
            state.caches[set].dirty = false;
        }
    }
}

// Fills the set's pairs in one pass over its banks. The first find of an id is stored and the
// second turns the pair ambiguous; a third leaves it so, which needs kPairAmbiguous to differ from
// -1. Two rows with the same id in one bank count as two finds. Ids found nowhere stay unfilled
// until a lookup notes them absent.
void AnimEntryCacheRebuild(uint16_t set)
{
    AnimEntryCacheReset(set);
    for (uint32_t i = 0; i < state.slots.size(); ++i) {
        if (!HoldsSet(state.slots[i], set))
            continue;
        const AnimBank& bank = *state.slots[i].bank;
        for (uint32_t row = 0; row < bank.rows.size(); ++row) {
            AnimSourcePair* pair = AnimEntryCacheLookup(set, bank.rows[row].id);
            if (!pair)
                continue;
            if (pair->slot == -1)
                *pair = {static_cast<int16_t>(i), static_cast<int16_t>(row)};
            else
                *pair = {kPairAmbiguous, -1};
        }
    }
}

// Null when the set has no cache or the id lies beyond its room; AnimCollectSources then scans
// without remembering. The pointer is good until the set's cache is resized, cleared or freed.
AnimSourcePair* AnimEntryCacheLookup(uint16_t set, uint16_t animId)
{
    EntryCache* cache = CacheOf(set);
    if (!cache)
        return nullptr;
    std::vector<AnimSourcePair>& pairs = animId < kExtendedIdFirst ? cache->normal : cache->extended;
    const uint16_t index = animId < kExtendedIdFirst ? animId : static_cast<uint16_t>(animId & kExtendedIdMask);
    return index < pairs.size() ? &pairs[index] : nullptr;
}

// Drops the set's pairs and their room, unlike a reset. Animations are still found afterwards, by
// a scan each time, until the cache is sized again.
void AnimEntryCacheClear(uint16_t set)
{
    if (EntryCache* cache = CacheOf(set)) {
        cache->normal.clear();
        cache->extended.clear();
    }
}

void AnimEntryCacheFree()
{
    state.caches.clear();
}

bool AnimEntryCacheDirty(uint16_t set)
{
    const EntryCache* cache = CacheOf(set);
    return cache && cache->dirty;
}

}  // namespace anim
