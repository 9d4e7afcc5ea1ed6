/*
 * Turns a packed bank image into an AnimBank, answers lookups on it and hands out its key frames,
 * through a cache when the bank asks for one. Decoder copies rows, scripts, layouts and key
 * references out of the image and refuses it as a whole if a check fails. AnimBankKeyFrame picks a
 * reference and either returns the stored bytes or goes to ThroughCache, which unpacks the frame
 * into the least recently used entry. A KeyFrameRef holds the index of its entry, and the entry
 * holds the slot, key and row that lead back to the reference; Restore cuts that link before an
 * entry is reused.
 */
#include "anim/bank_image.h"

#include "anim/bank_table.h"

#include "core/byte_view.h"

#include <algorithm>
#include <bit>
#include <map>

namespace anim {
namespace {

// Header offsets.
constexpr uint32_t kSetKeyAt = 0;
constexpr uint32_t kBankNumberAt = 2;
constexpr uint32_t kKeyCountAt = 4;
constexpr uint32_t kFlagsAt = 6;
constexpr uint32_t kRowsAt = 8;
constexpr uint32_t kScriptsAt = 12;
constexpr uint32_t kKeyFramesAt = 16;
constexpr uint32_t kLayoutAt = 20;
// Holds the offset of the count, not the count itself, so RowTables reads through it.
constexpr uint32_t kRowTableCountAt = 24;
constexpr uint32_t kRowTablesAt = 28;
// A row: its id, its source list, extra data and transition table.
constexpr uint32_t kRowSourcesAt = 4;
constexpr uint32_t kRowExtraAt = 8;
constexpr uint32_t kRowTransitionsAt = 12;
// Lists begin with a count; a source list's is 16 bits with 2 spare bytes, a table's 32.
constexpr uint32_t kListHeaderBytes = 4;
constexpr uint32_t kLayoutHeaderBytes = 4;
// Bounds the search for a script's end, so a script without one cannot gather words from the rest
// of a large image.
constexpr uint32_t kMaxScriptWords = 0x10000;

// Shared by all banks and caches. AnimSetupStop clears both hooks.
struct {
    AnimBankHook relocateHook = nullptr;
    AnimFrameDecodeHook decodeHook = nullptr;
} state;

/// Reads the image; any read outside it marks the view failed, which refuses the bank at the end.
class Decoder {
public:
    // The view reads the bank's own copy of the image, so bank.bytes must not be resized while
    // decoding.
    Decoder(AnimBank& bank) : bank_(bank), view_(core::ByteView::ReadOnly(bank.bytes)) {}

    bool Run()
    {
        bank_.setKey = view_.U16(kSetKeyAt);
        bank_.bankNumber = view_.U16(kBankNumberAt);
        const uint16_t keyCount = view_.U16(kKeyCountAt);
        bank_.flags = view_.U16(kFlagsAt);
        // The fields above may have been read from an image too short for a header; this refuses
        // it before an offset is followed.
        if (!view_.Holds(0, kBankHeaderBytes))
            return false;
        if ((bank_.flags & kBankHasLayout) != 0)
            bank_.layout = Layout(view_.U32(kLayoutAt));
        Rows(view_.U32(kRowsAt));
        Scripts(view_.U32(kScriptsAt));
        if ((bank_.flags & kBankKeysPerRow) == 0)
            bank_.keyFrames = KeyArray(view_.U32(kKeyFramesAt), keyCount);
        // Comes after Rows, because RowTables compares its count with the number of rows decoded.
        if ((bank_.flags & kBankRowTables) != 0)
            RowTables(view_.U32(kRowTableCountAt), view_.U32(kRowTablesAt));
        // Two kinds of failure meet here: ok_ records broken rules, and the view records reads
        // outside the image.
        return ok_ && !view_.Failed();
    }

private:
    /// A count of records of that size at the offset, checked to lie inside.
    uint32_t Count(uint32_t offset, uint32_t countBytes, uint32_t recordBytes)
    {
        const uint32_t count = countBytes == 2 ? view_.U16(offset) : view_.U32(offset);
        // The size is worked out in 64 bits: 0x40000000 records of 4 bytes would wrap to 0 in 32
        // bits and pass.
        if (!view_.Holds(offset, kListHeaderBytes + static_cast<uint64_t>(count) * recordBytes))
            ok_ = false;
        // Gives 0 after any earlier failure too, so callers do not size a vector from a count that
        // was refused.
        return ok_ ? count : 0;
    }

    // Accepts 0 as "none" and otherwise checks only where the data starts, not how long it is.
    void Inside(uint32_t offset)
    {
        if (offset != 0 && offset >= view_.Size())
            ok_ = false;
    }

    // Decodes a layout once per offset, so rows that name the same offset share one object. The
    // bank owns it through a unique_ptr, which keeps the address steady while the list of layouts
    // grows.
    const ChannelLayout* Layout(uint32_t offset)
    {
        if (offset == 0)
            return nullptr;
        if (auto found = layouts_.find(offset); found != layouts_.end())
            return found->second;
        auto layout = std::make_unique<ChannelLayout>();
        const uint16_t channels = view_.U16(offset);
        const uint16_t values = view_.U16(offset + 2);
        // Four arrays of 16-bit values come first, then two bytes a channel. With 2 values and 3
        // channels the arrays take 16 bytes, so the channels start at offset + 20 and end at
        // offset + 26.
        uint32_t at = offset + kLayoutHeaderBytes;
        for (auto* array : {&layout->base, &layout->range, &layout->mirrorBase, &layout->mirrorRange}) {
            array->resize(values);
            for (auto& value : *array) {
                value = static_cast<int16_t>(view_.U16(at));
                at += 2;
            }
        }
        layout->channels.resize(channels);
        for (auto& channel : layout->channels) {
            channel.target = view_.U8(at++);
            channel.bits = view_.U8(at++);
            // A channel has at most 16 bits, and its target has to index the value arrays.
            if (channel.bits > 16 || channel.target >= values)
                ok_ = false;
        }
        const ChannelLayout* kept = layout.get();
        bank_.layouts.push_back(std::move(layout));
        layouts_[offset] = kept;
        return kept;
    }

    void Rows(uint32_t offset)
    {
        const uint32_t count = Count(offset, 4, kBankRowBytes);
        bank_.rows.resize(count);
        for (uint32_t i = 0; i < count && ok_; ++i) {
            const uint32_t at = offset + kListHeaderBytes + i * kBankRowBytes;
            BankRow& row = bank_.rows[i];
            row.id = view_.U16(at);
            row.extra = view_.U32(at + kRowExtraAt);
            Inside(row.extra);
            // The row keeps the extra data as an offset, while sources and transitions are copied
            // into vectors.
            Sources(row, view_.U32(at + kRowSourcesAt));
            Transitions(row, view_.U32(at + kRowTransitionsAt));
        }
    }

    void Sources(BankRow& row, uint32_t offset)
    {
        if (offset == 0)
            return;
        const uint32_t count = Count(offset, 2, kBankSourceBytes);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = offset + kListHeaderBytes + i * kBankSourceBytes;
            // The 2 bytes between the 16-bit entry and the 32-bit data offset are skipped.
            row.sources.push_back({view_.U16(at), view_.U32(at + 4)});
            Inside(row.sources.back().data);
        }
    }

    void Transitions(BankRow& row, uint32_t offset)
    {
        if (offset == 0)
            return;
        const uint32_t count = Count(offset, 4, kBankTransitionRowBytes);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = offset + kListHeaderBytes + i * kBankTransitionRowBytes;
            TransitionRow entry;
            // These three are signed, so a stored 0xFFFF reads as -1.
            entry.toBank = static_cast<int16_t>(view_.U16(at));
            entry.toEntry = static_cast<int16_t>(view_.U16(at + 2));
            entry.fromEntry = static_cast<int16_t>(view_.U16(at + 4));
            entry.firstWord = view_.U16(at + 6);
            entry.lastWord = view_.U16(at + 8);
            // The record is optional and lies elsewhere in the image; its first 4 bytes are not
            // read.
            if (const uint32_t record = view_.U32(at + 12); record != 0) {
                if (!view_.Holds(record, kBankTransitionRecordBytes))
                    ok_ = false;
                // The float is stored as its bit pattern, so it is reinterpreted and not converted
                // from an integer.
                entry.record = TransitionRecord{static_cast<TransitionKind>(view_.U16(record + 4)),
                                                view_.U16(record + 6), std::bit_cast<float>(view_.U32(record + 8)),
                                                view_.U16(record + 12), view_.U16(record + 14)};
            }
            row.transitions.push_back(entry);
        }
    }

    void Scripts(uint32_t offset)
    {
        const uint32_t count = Count(offset, 4, 4);
        bank_.scripts.resize(count);
        // The first script refused ends the loop and, through ok_, the whole bank.
        for (uint32_t i = 0; i < count && ok_; ++i)
            ok_ = Script(bank_.scripts[i], view_.U32(offset + kListHeaderBytes + 4 * i));
    }

    /// The words up to the first end or restart met in order; loops must open and close within two levels.
    bool Script(AnimScript& script, uint32_t offset)
    {
        // This check also keeps the subtraction below from wrapping when the script starts near
        // the end of the image.
        if (!view_.Holds(offset, kScriptHeaderBytes))
            return false;
        script.periodSixteenths = view_.U8(offset);
        script.trackFlags = view_.U8(offset + 2);
        const uint64_t available =
            std::min<uint64_t>((view_.Size() - offset - kScriptHeaderBytes) / 2, kMaxScriptWords);
        uint32_t depth = 0;
        for (uint32_t i = 0; i < available; ++i) {
            const uint16_t word = view_.U16(offset + kScriptHeaderBytes + 2 * i);
            // The closing word is stored as well; StartClip looks at the last word to tell a
            // looping clip from one that plays once.
            script.words.push_back(word);
            // An end is accepted inside an open loop, but a restart only with the loops closed.
            if (word == kWordEnd || word == kWordRestart)
                return depth == 0 || word == kWordEnd;
            if (word == kWordLoopBegin && ++depth > kMaxLoopDepth)
                return false;
            // A loop end with no loop open is refused; the wrapped depth is not used again.
            if (word == kWordLoopEnd && depth-- == 0)
                return false;
        }
        // The words ran out before an end or restart was met.
        return false;
    }

    std::vector<KeyFrameRef> KeyArray(uint32_t offset, uint32_t count)
    {
        std::vector<KeyFrameRef> keys;
        // With no keys the offset is not looked at, so it may hold anything.
        if (count == 0)
            return keys;
        if (!view_.Holds(offset, static_cast<uint64_t>(count) * 4)) {
            ok_ = false;
            return keys;
        }
        for (uint32_t i = 0; i < count; ++i) {
            keys.push_back({view_.U32(offset + 4 * i)});
            Inside(keys.back().offset);
        }
        return keys;
    }

    void RowTables(uint32_t countOffset, uint32_t tablesOffset)
    {
        const uint16_t count = view_.U16(countOffset);
        // There must be one table for each row, since both are indexed by the same row number.
        if (count != bank_.rows.size() ||
            !view_.Holds(tablesOffset, static_cast<uint64_t>(count) * kBankRowTableBytes)) {
            ok_ = false;
            return;
        }
        bank_.rowTables.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = tablesOffset + i * kBankRowTableBytes;
            RowTable& table = bank_.rowTables[i];
            // Without kBankKeysPerRow a table brings only its layout, and the keys come from the
            // bank's common array.
            if ((bank_.flags & kBankKeysPerRow) != 0 && view_.U32(at + 4) != 0)
                table.keys = KeyArray(view_.U32(at + 4), view_.U32(at));
            table.layout = Layout(view_.U32(at + 8));
        }
    }

    AnimBank& bank_;
    core::ByteView view_;
    bool ok_ = true;
    std::map<uint32_t, const ChannelLayout*> layouts_;
};

// Declared ahead because AnimBankKeyFrame calls it, while its definition needs the list helpers
// further down.
std::span<const std::byte> ThroughCache(AnimBank& bank, KeyFrameRef& ref, uint8_t trackFlags, uint8_t slot,
                                        uint16_t key, uint16_t row);

}  // namespace

// The span runs on to the end of the image, so the reader has to know from the data itself where
// its part ends.
std::span<const std::byte> AnimBank::At(uint32_t offset) const
{
    if (offset == 0 || offset >= bytes.size())
        return {};
    return std::span<const std::byte>(bytes).subspan(offset);
}

std::unique_ptr<AnimBank> AnimBankDecode(std::span<const std::byte> image)
{
    auto bank = std::make_unique<AnimBank>();
    // The bank keeps its own copy, so the caller may release the image afterwards.
    bank->bytes.assign(image.begin(), image.end());
    if (!Decoder(*bank).Run()) {
        core::SetLastErrorCode(core::ErrorCode::AnimBankDamaged);
        return nullptr;
    }
    return bank;
}

void AnimBankRelocate(AnimBank& bank)
{
    // Makes the hook run once per bank. The bit lives in the flags read from the image, so an
    // image that carries it already is passed over.
    if ((bank.flags & kBankRelocated) != 0)
        return;
    if (state.relocateHook)
        state.relocateHook(bank);
    bank.flags |= kBankRelocated;
    // The set's lookup may hold answers from before this bank, so it is reset unless the bank asks
    // to keep it.
    if ((bank.flags & kBankKeepLookup) == 0)
        AnimEntryCacheReset(bank.setKey);
}

void AnimBankSetRelocateHook(AnimBankHook hook)
{
    state.relocateHook = hook;
}

// Scans in order, so when an id occurs twice the first row wins; -1 means the bank does not have
// it.
int32_t AnimBankRowOf(const AnimBank& bank, uint16_t animId)
{
    for (size_t i = 0; i < bank.rows.size(); ++i)
        if (bank.rows[i].id == animId)
            return static_cast<int32_t>(i);
    return -1;
}

uint32_t AnimBankRowCount(const AnimBank& bank)
{
    return static_cast<uint32_t>(bank.rows.size());
}

uint16_t AnimBankRowId(const AnimBank& bank, uint32_t row)
{
    // A result of 0 for a row out of range looks the same as a row whose id is 0.
    return row < bank.rows.size() ? bank.rows[row].id : 0;
}

std::span<const std::byte> AnimBankRowExtra(const AnimBank& bank, uint32_t row)
{
    return row < bank.rows.size() ? bank.At(bank.rows[row].extra) : std::span<const std::byte>();
}

const AnimScript* AnimBankScript(const AnimBank& bank, uint32_t entry)
{
    // Points into the bank, so it lives no longer than the bank does.
    return entry < bank.scripts.size() ? &bank.scripts[entry] : nullptr;
}

uint16_t AnimBankKeyOf(const AnimBank& bank)
{
    return bank.bankNumber;
}

std::span<const std::byte> AnimBankKeyFrame(AnimBank& bank, uint8_t trackFlags, uint8_t slot, uint16_t key,
                                            uint16_t row)
{
    KeyFrameRef* ref = nullptr;
    if ((bank.flags & kBankKeysPerRow) != 0) {
        if (row < bank.rowTables.size() && key < bank.rowTables[row].keys.size())
            ref = &bank.rowTables[row].keys[key];
    } else if (!bank.keyFrames.empty()) {
        // In the common array a key past the end falls back to frame 0, whereas a per-row key past
        // the end gives an empty span. RefOf repeats this choice and the two must change together.
        ref = &bank.keyFrames[key < bank.keyFrames.size() ? key : 0];
    }
    if (!ref)
        return {};
    if ((bank.flags & kBankCached) != 0)
        return ThroughCache(bank, *ref, trackFlags, slot, key, row);
    return bank.At(ref->offset);
}

std::span<const std::byte> AnimBankKeyFrameAny(AnimBank& bank, uint8_t trackFlags, uint8_t slot, uint16_t key)
{
    // With no row to name, this suits banks with a common key array; a bank with keys per row
    // needs AnimBankKeyFrame.
    return AnimBankKeyFrame(bank, trackFlags, slot, key, kNoRow);
}

// The key-frame cache.

namespace {

// Finds the reference an entry was filled from. An entry made for key 7 in a bank of 5 common
// frames stores 7, and the fallback leads back to frame 0 here just as it did in AnimBankKeyFrame.
KeyFrameRef* RefOf(AnimBank& bank, uint16_t key, uint16_t row)
{
    if ((bank.flags & kBankKeysPerRow) != 0)
        return row < bank.rowTables.size() && key < bank.rowTables[row].keys.size() ? &bank.rowTables[row].keys[key]
                                                                                    : nullptr;
    if (bank.keyFrames.empty())
        return nullptr;
    return &bank.keyFrames[key < bank.keyFrames.size() ? key : 0];
}

/// Puts the entry's reference back into its bank, when the bank is still there and still points at the entry.
void Restore(AnimFrameCache& cache, int32_t index)
{
    AnimFrameCache::Entry& entry = cache.entries[static_cast<size_t>(index)];
    if (!entry.inUse)
        return;
    if (AnimBank* bank = AnimBankAt(entry.slot))
        if (KeyFrameRef* ref = RefOf(*bank, entry.key, entry.row); ref && ref->cacheEntry == index)
            ref->cacheEntry = -1;
}

// A link of -1 marks an end of the chain, so there the cache's own leastRecent or mostRecent is
// moved instead of a neighbour's link.
void Unlink(AnimFrameCache& cache, int32_t index)
{
    AnimFrameCache::Entry& entry = cache.entries[static_cast<size_t>(index)];
    (entry.previous >= 0 ? cache.entries[static_cast<size_t>(entry.previous)].next : cache.leastRecent) = entry.next;
    (entry.next >= 0 ? cache.entries[static_cast<size_t>(entry.next)].previous : cache.mostRecent) = entry.previous;
    entry.previous = entry.next = -1;
}

// In the chain 0, 1, 2, using entry 0 unlinks it, makes 1 the least recent and hangs 0 behind 2,
// giving 1, 2, 0.
void MakeMostRecent(AnimFrameCache& cache, int32_t index)
{
    if (cache.mostRecent == index)
        return;
    Unlink(cache, index);
    AnimFrameCache::Entry& entry = cache.entries[static_cast<size_t>(index)];
    entry.previous = cache.mostRecent;
    if (cache.mostRecent >= 0)
        cache.entries[static_cast<size_t>(cache.mostRecent)].next = index;
    else
        cache.leastRecent = index;
    cache.mostRecent = index;
}

// Entries have fixed places in one block, so the returned bytes hold a frame only until its entry
// is given to another.
std::span<std::byte> EntryData(AnimFrameCache& cache, int32_t index)
{
    return cache.data->Bytes().subspan(static_cast<size_t>(index) * cache.frameBytes, cache.frameBytes);
}

std::span<const std::byte> ThroughCache(AnimBank& bank, KeyFrameRef& ref, uint8_t trackFlags, uint8_t slot,
                                        uint16_t key, uint16_t row)
{
    AnimFrameCache* cache = AnimBankCacheOf(slot);
    // The cache holds frames as a decoder unpacks them; with no decoder the frames are read as they are stored, and
    // a cache entry would only ever hold zeros.
    if (!cache || cache->entries.empty() || state.decodeHook == nullptr)
        return bank.At(ref.offset);
    if (ref.cacheEntry >= 0 && static_cast<size_t>(ref.cacheEntry) < cache->entries.size()) {
        const int32_t index = ref.cacheEntry;
        MakeMostRecent(*cache, index);
        const AnimFrameCache::Entry& entry = cache->entries[static_cast<size_t>(index)];
        // The index alone does not prove a hit: the entry may have been freed or given to another
        // slot or, with keys per row, another row.
        if (entry.inUse && entry.slot == slot && ((bank.flags & kBankKeysPerRow) == 0 || entry.row == row))
            return EntryData(*cache, index);
        ref.cacheEntry = -1;  // the entry serves another frame now: read this one anew
    }
    // There is an entry to take, because an empty cache returned above. Restore must run before
    // the entry is overwritten, as it needs the old slot, key and row to find the reference to
    // reset.
    const int32_t index = cache->leastRecent;
    MakeMostRecent(*cache, index);
    Restore(*cache, index);
    // The whole entry is replaced, so the links that MakeMostRecent has just set are carried over;
    // losing them would break the chain.
    cache->entries[static_cast<size_t>(index)] = {cache->entries[static_cast<size_t>(index)].previous,
                                                  cache->entries[static_cast<size_t>(index)].next,
                                                  ref.offset,
                                                  key,
                                                  slot,
                                                  true,
                                                  row};
    ref.cacheEntry = index;
    // The entry's bytes are not cleared first, so whatever the hook does not write is left from
    // the frame before.
    if (state.decodeHook)
        state.decodeHook(bank, trackFlags, EntryData(*cache, index), bank.At(ref.offset), cache->frameBytes, row);
    return EntryData(*cache, index);
}

}  // namespace

AnimFrameCache::Block::~Block()
{
    // Memory goes back the way it came, so the flag has to match how the block was allocated.
    if (fromHeap_)
        core::MemFree(bytes_);
    else
        delete[] bytes_;
}

// Makes the entries and one zeroed block for their frames: 256 entries of 178 bytes take 45568. If
// the heap exists and is full the result is null; if the heap does not exist the block comes from
// new.
std::unique_ptr<AnimFrameCache> AnimFrameCacheCreate(uint16_t entries, core::MemHeapId heap, uint16_t frameBytes)
{
    const size_t bytes = static_cast<size_t>(entries) * frameBytes;
    std::unique_ptr<AnimFrameCache::Block> block;
    if (core::MemFindHeap(heap)) {
        // At least one byte is requested, so that null means a failed allocation even for a cache
        // without entries.
        auto* memory = static_cast<std::byte*>(core::MemAllocInHeap(heap, std::max<size_t>(bytes, 1)));
        if (memory == nullptr)
            return nullptr;
        block = std::make_unique<AnimFrameCache::Block>(memory, bytes, true);
    } else {
        block = std::make_unique<AnimFrameCache::Block>(new std::byte[std::max<size_t>(bytes, 1)](), bytes, false);
    }
    auto cache = std::make_unique<AnimFrameCache>();
    cache->frameBytes = frameBytes;
    cache->heap = heap;
    cache->data = std::move(block);
    std::ranges::fill(cache->data->Bytes(), std::byte{0});
    cache->entries.resize(entries);
    // Chains the entries in index order: with three, the previous links are -1, 0, 1 and the next
    // links 1, 2, -1. Entry 0 is thus the first to be used.
    for (int32_t i = 0; i < entries; ++i) {
        cache->entries[static_cast<size_t>(i)].previous = i - 1;
        cache->entries[static_cast<size_t>(i)].next = i + 1 < entries ? i + 1 : -1;
    }
    // Without entries both ends are -1, and ThroughCache then leaves the cache alone.
    cache->leastRecent = entries > 0 ? 0 : -1;
    cache->mostRecent = entries - 1;
    return cache;
}

std::unique_ptr<AnimFrameCache> AnimFrameCacheCreate1(uint16_t entries, uint16_t frameBytes)
{
    return AnimFrameCacheCreate(entries, core::MemHeapId::Main, frameBytes);
}

// Takes the heap first, while AnimFrameCacheCreate takes it second.
std::unique_ptr<AnimFrameCache> AnimFrameCacheCreateOn(core::MemHeapId heap, uint16_t entries, uint16_t frameBytes)
{
    return AnimFrameCacheCreate(entries, heap, frameBytes);
}

void AnimFrameCacheDestroy(std::unique_ptr<AnimFrameCache> cache)
{
    if (!cache)
        return;
    // References are reset and the cache detached from the bank table before its memory goes,
    // which happens when the parameter is destroyed.
    AnimFrameCacheRestoreAll(*cache);
    AnimBankDetachCache(cache.get());
}

// Resets the references but leaves the entries marked in use; AnimFrameCacheRestoreSlot frees them
// as well.
void AnimFrameCacheRestoreAll(AnimFrameCache& cache)
{
    for (int32_t i = 0; i < static_cast<int32_t>(cache.entries.size()); ++i)
        Restore(cache, i);
}

void AnimFrameCacheRestoreSlot(AnimFrameCache& cache, uint8_t slot)
{
    for (int32_t i = 0; i < static_cast<int32_t>(cache.entries.size()); ++i) {
        if (cache.entries[static_cast<size_t>(i)].inUse && cache.entries[static_cast<size_t>(i)].slot == slot) {
            Restore(cache, i);
            // A freed entry keeps its place in the chain, so it is reused when its turn comes and
            // not sooner.
            cache.entries[static_cast<size_t>(i)].inUse = false;
        }
    }
}

// Frames already unpacked stay in the caches, so a new hook affects only those read in afterwards.
void AnimFrameCacheSetDecodeHook(AnimFrameDecodeHook hook)
{
    state.decodeHook = hook;
}

void AnimFrameCacheClearDecodeHook()
{
    state.decodeHook = nullptr;
}

}  // namespace anim
