// The bank table: every animation bank in memory, in one array of slots in three ranges: bank slots, fixed slots
// with a buffer of their own, and dynamic slots that receive the sub-banks of containers and banks loaded into
// caller buffers. It loads banks from a resource file, at once or in the background, and answers the animation
// system's central question: which bank entries (sources) make up animation id N of set S. That answer is kept per
// set in an entry cache, and handed to the layers and handlers as the shared blend list.
#pragma once

#include "anim/bank_image.h"

#include "core/last_error.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace anim {

/// Resource ids of slots that hold no resource item.
inline constexpr int32_t kSlotEmpty = -1;
inline constexpr int32_t kSlotCopied = -2;
inline constexpr int32_t kSlotRegistered = -3;
/// The set key of a container, which is never found as a bank.
inline constexpr uint16_t kContainerKey = 0x8000;
/// What the searches return for no slot.
inline constexpr uint32_t kNoSlot = 0xFFFFFF;
inline constexpr uint16_t kNoDynamicSlot = 0xFFFF;
inline constexpr uint32_t kMaxSources = 32;

enum class SlotState : uint8_t { Free = 0, Ready = 1, Loading = 2 };

struct FixedSlotDesc {
    uint32_t bufferBytes = 0;
};

struct BankTableConfig {
    core::ResFileT* file = nullptr;
    uint16_t bankSlots = 0;
    uint16_t fixedSlots = 0;
    uint16_t dynamicSlots = 0;
    uint32_t loadPriority = 0;
    std::vector<FixedSlotDesc> fixed;  ///< one per fixed slot
    /// The heap that the banks' key-frame caches take their frames from.
    core::MemHeapId heap = core::MemHeapId::Main;
};

/// A key-frame record of a packed container: 252 bytes whose 15 offsets (every 16 bytes from byte 24) name data in
/// the container.
inline constexpr uint32_t kKeyFrameRecordBytes = 252;
inline constexpr uint32_t kKeyFrameRecordPointers = 15;
inline constexpr uint32_t kKeyFrameRecordPointersAt = 24;
inline constexpr uint32_t kKeyFrameRecordPointerStride = 16;

/// As many records as the caller asks for, taken in turn from the container's key-frame area by the unpacker.
struct KeyFrameRecordList {
    uint32_t count = 0;
    std::span<const std::byte> records;  ///< count records, in the container slot's bytes
    std::vector<std::array<uint32_t, kKeyFrameRecordPointers>> pointers;  ///< each record's offsets, checked; 0 none
};

/// What a caller wants of a packed container beside its sub-banks: groups of key-frame record lists, filled by the
/// unpacker. It must outlive a background load that is given it.
struct ContainerDesc {
    std::vector<std::vector<KeyFrameRecordList>> groups;
};
/// The filled lists of one descriptor, copied into another of the same shape.
void AnimContainerCopyPointers(ContainerDesc& destination, const ContainerDesc& source);

struct AnimBankSlot {
    int32_t resourceId = kSlotEmpty;
    uint32_t size = 0;
    std::unique_ptr<AnimBank> bank;
    std::vector<std::byte> container;  ///< a container's bytes, whose sub-banks went to dynamic slots
    SlotState state = SlotState::Free;
    uint16_t setKey = 0xFFFF;
    int16_t parent = -1;
    AnimFrameCache* cache = nullptr;
    bool resetOnLoad = false;
    uint32_t bufferBytes = 0;  ///< a fixed slot's buffer: no larger item fits
};

/// Unpacks a container in the slot into dynamic slots; false refuses it.
using ContainerUnpacker = bool (*)(uint32_t slot, std::span<const std::byte> image, ContainerDesc* desc);
bool AnimUnpackContainerPlain(uint32_t slot, std::span<const std::byte> image, ContainerDesc* desc);
bool AnimUnpackContainerDirectory(uint32_t slot, std::span<const std::byte> image, ContainerDesc* desc);

/// Called with every bank before its slot lets it go; the game keeps per-bank data of the renderer there.
using AnimBankReleaseHook = void (*)(AnimBank& bank);

core::ErrorCode AnimBankTableInit(const BankTableConfig& config);
/// Waits for every background load, then releases every slot from the last to the first.
void AnimBankTableShutdown();
void AnimBankSetUnpacker(ContainerUnpacker unpacker);
void AnimBankSetReleaseHook(AnimBankReleaseHook hook);
/// While on, a wait for a loading slot waits for the resource library to go idle; while off it yields.
void AnimBankPumpOn();
void AnimBankPumpOff();
[[nodiscard]] core::ResFileT* AnimBankResContext();
void AnimBankSetResContext(core::ResFileT* file);
[[nodiscard]] core::MemHeapId AnimBankHeap();
void AnimBankSetHeap(core::MemHeapId heap);

/// Into the first free bank slot; AnimNoBankSlot when none is free, AnimBankDamaged for an image that does not hold
/// together (the slot stays free).
core::ErrorCode AnimBankLoad(int32_t resourceId, AnimFrameCache* cache);
core::ErrorCode AnimBankLoadWithDesc(int32_t resourceId, AnimFrameCache* cache, ContainerDesc* desc);
/// A caller's image, which the table copies.
core::ErrorCode AnimBankRegister(std::span<const std::byte> image, AnimFrameCache* cache);
/// The slot is loading until the resource library completes the load.
core::ErrorCode AnimBankLoadAsync(int32_t resourceId, AnimFrameCache* cache);
/// Nothing when the fixed slot holds that resource already; an item larger than the slot's buffer is refused.
core::ErrorCode AnimBankLoadFixed(uint32_t fixedIndex, int32_t resourceId, ContainerDesc* desc);
core::ErrorCode AnimBankLoadFixedAsync(uint32_t fixedIndex, int32_t resourceId, ContainerDesc* desc);
core::ErrorCode AnimBankCopyFixed(uint32_t fixedIndex, std::span<const std::byte> source, ContainerDesc* desc);
/// The slot index, or kNoDynamicSlot.
uint32_t AnimBankLoadDynamic(int32_t resourceId, ContainerDesc* desc);
/// The background form: the slot index in the low 16 bits (kNoDynamicSlot when none is free).
uint32_t AnimBankLoadDynamicAsync(int32_t resourceId, ContainerDesc* desc, bool resetOnLoad);
/// A bank read and decoded at once but kept out of the table; null when the item is missing or damaged.
[[nodiscard]] std::unique_ptr<AnimBank> AnimBankLoadSync(int32_t resourceId, bool hasCache);
void AnimBankRelease(uint32_t slot);
void AnimBankReleaseFixed(uint32_t fixedIndex);
/// AnimBankNotFound when no ready slot holds that resource.
core::ErrorCode AnimBankUnload(int32_t resourceId);
void AnimBankSetCache(uint32_t slot, AnimFrameCache* cache);
void AnimBankDetachCache(const AnimFrameCache* cache);
/// True when the fixed slot's first row of the old id took the new one.
bool AnimBankRenameAnim(uint32_t fixedIndex, uint16_t oldId, uint16_t newId);

/// Null for a slot out of range, a free slot or a container.
[[nodiscard]] AnimBank* AnimBankAt(uint32_t slot);
[[nodiscard]] AnimFrameCache* AnimBankCacheOf(uint32_t slot);
[[nodiscard]] SlotState AnimBankState(uint32_t slot);
[[nodiscard]] SlotState AnimBankFixedState(uint32_t fixedIndex);
[[nodiscard]] SlotState AnimBankStateById(int32_t resourceId);
[[nodiscard]] uint32_t AnimBankFindById(int32_t resourceId);
/// The ready slot of that set and bank number, or kNoSlot.
[[nodiscard]] uint32_t AnimBankFind(uint16_t set, uint16_t bankNumber);
[[nodiscard]] uint32_t AnimBankFindSub(uint32_t parent, uint16_t set, uint16_t bankNumber);
[[nodiscard]] uint16_t AnimBankFindFreeDynamic();
[[nodiscard]] uint32_t AnimBankSlotCount();
/// The first id marked as a default candidate in a ready bank of the set that has row tables; -1 for none.
[[nodiscard]] int32_t AnimSetDefaultAnim(uint16_t set);

// Lookup.

struct AnimSourcePair {
    int16_t slot = -1;
    int16_t row = -1;
};
inline constexpr int16_t kPairAmbiguous = -2;
/// A pair looked up and found in no bank; its row holds the bank layout it was found absent in (see
/// AnimCollectSources), so that it stands only until a slot takes or gives up a bank.
inline constexpr int16_t kPairAbsent = -3;
inline constexpr uint16_t kExtendedIdFirst = 8192;
inline constexpr uint16_t kExtendedIdMask = 0x1FFF;

/// The shared blend list that the handlers pick their sources from.
struct BlendSourceList {
    struct Entry {
        uint16_t slot = 0;
        uint16_t entry = 0;
        uint32_t value = 0;  ///< the offset of the source's data in its bank
    };
    static constexpr uint16_t kCapacity = 380;
    uint16_t count = 0;
    std::array<Entry, kCapacity> entries{};
};

/// The shared list of transition tables gathered for one animation.
struct TransitionList {
    struct Entry {
        uint16_t slot = 0;
        uint16_t bankNumber = 0;
        const std::vector<TransitionRow>* table = nullptr;
    };
    static constexpr uint16_t kCapacity = 8;
    uint16_t count = 0;
    uint16_t animId = 0xFFFF;
    bool gathered = false;
    std::array<Entry, kCapacity> entries{};
};

/// Up to max sources (at most kMaxSources). An id found in no bank is remembered as absent until the slots change,
/// for handlers that play no clip of their own ask for their id's sources every frame.
uint32_t AnimCollectSources(std::span<AnimSourcePair> out, uint16_t animId, uint16_t set);
void AnimResolveEntry(uint16_t set, uint16_t animId, BlendSourceList& out);
void AnimTransitionGatherInto(uint16_t set, uint16_t animId, TransitionList& out);
/// The slot's place among the sources of (its set, the id); -1 when absent.
[[nodiscard]] int32_t AnimSourceIndex(uint16_t animId, uint32_t slot);
/// The extra data of the last source's row.
[[nodiscard]] std::span<const std::byte> AnimEntryExtra(uint16_t set, uint16_t animId);

core::ErrorCode AnimEntryCacheInit(uint32_t setCount);
core::ErrorCode AnimEntryCacheSize(uint16_t set, uint16_t normalCount, uint16_t extendedCount);
/// Every pair not looked up, and the set marked dirty.
void AnimEntryCacheReset(uint16_t set);
void AnimEntryCacheResetAll();
void AnimEntryCacheRebuildDirty();
void AnimEntryCacheRebuild(uint16_t set);
/// Null for a set or id the cache has no room for.
[[nodiscard]] AnimSourcePair* AnimEntryCacheLookup(uint16_t set, uint16_t animId);
void AnimEntryCacheClear(uint16_t set);
void AnimEntryCacheFree();
[[nodiscard]] bool AnimEntryCacheDirty(uint16_t set);

}  // namespace anim
