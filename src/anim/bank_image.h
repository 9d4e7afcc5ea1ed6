// Animation bank images: one bank of one animation set, as the bank file stores it (every reference an offset from
// the image's first byte), decoded once into the native record below. Decoding checks every offset, count and
// script against the image, so that the animation system never reads outside it; a bank that does not hold
// together is refused whole. The bank keeps its bytes: key frames are read where they lie.
//
// Banks whose key frames are stored compressed are read through a key-frame cache of a fixed number of decoded
// frames, least recently read first out; while a frame is cached, the bank's reference to it names the cache entry.
#pragma once

#include "anim/script.h"

#include "core/last_error.h"
#include "core/memory/heap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace anim {

/// Bank image flags.
enum BankFlag : uint16_t {
    kBankHasLayout = 0x0001,   ///< the bank has a channel-layout value
    kBankKeysPerRow = 0x0004,  ///< key frames belong to the rows; the bank's own array is empty
    kBankRowTables = 0x0008,   ///< per-row tables are present; the bank may supply the set's default animation
    kBankFromContainer = 0x0100,
    kBankCached = 0x0200,  ///< key frames are read through a key-frame cache
    kBankFfSub = 0x0400,
    kBankCfSub = 0x0800,
    kBankRelocated = 0x1000,
    kBankKeepLookup = 0x2000,  ///< relocating this bank keeps its set's lookup cache
};

/// The stored layout of a bank image.
inline constexpr uint32_t kBankHeaderBytes = 32;
inline constexpr uint32_t kBankRowBytes = 16;
inline constexpr uint32_t kBankSourceBytes = 8;
inline constexpr uint32_t kBankTransitionRowBytes = 16;
inline constexpr uint32_t kBankTransitionRecordBytes = 16;
inline constexpr uint32_t kBankRowTableBytes = 12;
inline constexpr uint32_t kScriptHeaderBytes = 4;
/// Animation-table ids with this bit are candidates for a set's default animation.
inline constexpr uint16_t kDefaultAnimCandidate = 0x4000;
/// The row of no per-row table.
inline constexpr uint16_t kNoRow = 0xFFFF;

/// How a key frame's bit-packed rotations are read: per channel a target value and a bit count, and per rotation value
/// a base and a range, one pair of arrays for each orientation.
struct ChannelLayout {
    struct Channel {
        uint8_t target = 0;
        uint8_t bits = 0;
    };
    std::vector<Channel> channels;
    std::vector<int16_t> base, range, mirrorBase, mirrorRange;
};

struct BankSource {
    uint16_t entry = 0;
    uint32_t data = 0;  ///< offset of the source's data in the image, 0 for none
};

enum class TransitionKind : uint16_t { Cut = 0, CrossFade = 1, CutToo = 2, Animation = 3 };

struct TransitionRecord {
    TransitionKind kind = TransitionKind::Cut;
    uint16_t frames = 0;
    float mix = 0;
    uint16_t bankNumber = 0;  ///< of the transition animation
    uint16_t entry = 0;
};

/// The to-bank's bit that says the row matches a destination track.
inline constexpr uint16_t kTransitionToTrack = 0x8000;

struct TransitionRow {
    int16_t toBank = 0;     ///< destination bank number | kTransitionToTrack, or any value matching no track
    int16_t toEntry = 0;    ///< destination entry, or the new anim id when no track is matched
    int16_t fromEntry = 0;  ///< -1 for any source
    uint16_t firstWord = 0;
    uint16_t lastWord = 0;
    std::optional<TransitionRecord> record;
};

/// A reference to a key frame: where it lies in the image, or which cache entry holds it decoded.
struct KeyFrameRef {
    uint32_t offset = 0;      ///< 0 for none
    int32_t cacheEntry = -1;  ///< -1 while not cached
};

struct BankRow {
    uint16_t id = 0;
    std::vector<BankSource> sources;
    uint32_t extra = 0;  ///< offset of data handed to the game as it is, 0 for none
    std::vector<TransitionRow> transitions;
};

struct RowTable {
    std::vector<KeyFrameRef> keys;
    const ChannelLayout* layout = nullptr;
};

struct AnimBank {
    uint16_t setKey = 0;
    uint16_t bankNumber = 0;
    uint16_t flags = 0;
    const ChannelLayout* layout = nullptr;  ///< the bank's own; null for raw frames
    std::vector<BankRow> rows;
    std::vector<AnimScript> scripts;  ///< by entry index
    std::vector<KeyFrameRef> keyFrames;
    std::vector<RowTable> rowTables;  ///< with kBankRowTables: one per row
    std::vector<std::unique_ptr<ChannelLayout>> layouts;
    std::vector<std::byte> bytes;

    /// The bytes from the offset to the image's end; empty for 0 or an offset outside.
    [[nodiscard]] std::span<const std::byte> At(uint32_t offset) const;
};

/// Checks and decodes an image; null with AnimBankDamaged as the last error when it does not hold together.
[[nodiscard]] std::unique_ptr<AnimBank> AnimBankDecode(std::span<const std::byte> image);

/// Once: calls the relocation hook and marks the bank relocated, then resets its set's lookup cache unless the bank
/// keeps it.
void AnimBankRelocate(AnimBank& bank);
using AnimBankHook = void (*)(AnimBank& bank);
void AnimBankSetRelocateHook(AnimBankHook hook);

/// -1 when no row has that id.
[[nodiscard]] int32_t AnimBankRowOf(const AnimBank& bank, uint16_t animId);
[[nodiscard]] uint32_t AnimBankRowCount(const AnimBank& bank);
[[nodiscard]] uint16_t AnimBankRowId(const AnimBank& bank, uint32_t row);
[[nodiscard]] std::span<const std::byte> AnimBankRowExtra(const AnimBank& bank, uint32_t row);
/// Null for an entry the bank has no script for.
[[nodiscard]] const AnimScript* AnimBankScript(const AnimBank& bank, uint32_t entry);
[[nodiscard]] uint16_t AnimBankKeyOf(const AnimBank& bank);

/// A key frame's bytes: per-row banks read the row's array, others the bank's, where a number past the array reads
/// key frame 0; a cached bank goes through its cache. Empty when there is no such frame.
[[nodiscard]] std::span<const std::byte> AnimBankKeyFrame(AnimBank& bank, uint8_t trackFlags, uint8_t slot,
                                                          uint16_t key, uint16_t row);
[[nodiscard]] std::span<const std::byte> AnimBankKeyFrameAny(AnimBank& bank, uint8_t trackFlags, uint8_t slot,
                                                             uint16_t key);

/// The key-frame cache: a fixed number of decoded frames of one size.
struct AnimFrameCache {
    struct Entry {
        int32_t previous = -1;
        int32_t next = -1;
        uint32_t uncached = 0;  ///< the key frame's offset in its bank
        uint16_t key = 0;
        uint8_t slot = 0;
        bool inUse = false;
        uint16_t row = kNoRow;
    };
    /// The frames' memory: a block of the named heap the cache was made on when that heap is up, else the system's.
    class Block {
    public:
        Block() = default;
        Block(std::byte* bytes, size_t size, bool fromHeap) : bytes_(bytes), size_(size), fromHeap_(fromHeap) {}
        ~Block();
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        [[nodiscard]] std::span<std::byte> Bytes() const { return {bytes_, size_}; }
        [[nodiscard]] bool FromHeap() const { return fromHeap_; }

    private:
        std::byte* bytes_ = nullptr;
        size_t size_ = 0;
        bool fromHeap_ = false;
    };
    uint16_t frameBytes = 0;
    core::MemHeapId heap = core::MemHeapId::Main;
    std::vector<Entry> entries;
    std::unique_ptr<Block> data;  ///< entries x frame bytes
    int32_t leastRecent = -1;
    int32_t mostRecent = -1;
};

/// Fills a cache entry from the frame's stored bytes.
using AnimFrameDecodeHook = void (*)(const AnimBank& bank, uint8_t trackFlags, std::span<std::byte> destination,
                                     std::span<const std::byte> source, uint16_t frameBytes, uint16_t row);

/// A cache of `entries` frames of `frameBytes` each, its frames taken from the heap when that heap is up (from the
/// system's memory while it is not); null when the heap is up and has no room for them.
[[nodiscard]] std::unique_ptr<AnimFrameCache> AnimFrameCacheCreate(uint16_t entries, core::MemHeapId heap,
                                                                   uint16_t frameBytes);
/// The same on the main heap.
[[nodiscard]] std::unique_ptr<AnimFrameCache> AnimFrameCacheCreate1(uint16_t entries, uint16_t frameBytes);
/// The same with the heap first.
[[nodiscard]] std::unique_ptr<AnimFrameCache> AnimFrameCacheCreateOn(core::MemHeapId heap, uint16_t entries,
                                                                     uint16_t frameBytes);
/// Unbinds the cache from every bank slot and puts every cached reference back.
void AnimFrameCacheDestroy(std::unique_ptr<AnimFrameCache> cache);
void AnimFrameCacheRestoreAll(AnimFrameCache& cache);
/// Also marks that slot's entries free.
void AnimFrameCacheRestoreSlot(AnimFrameCache& cache, uint8_t slot);
void AnimFrameCacheSetDecodeHook(AnimFrameDecodeHook hook);
void AnimFrameCacheClearDecodeHook();

}  // namespace anim
