// The inside of one heap: a seamless run of blocks, each a prefix, a header, data and a footer.
// A block is named by the offset of its data from the heap's start. The first block holds this very object, and the
// last is an empty marker; neither is merged or handed out. No two free blocks touch. Private to core/memory.
#pragma once

#include "core/memory/heap.h"

#include <array>

namespace core {

enum class BlockKind : uint8_t { Free, Used, Head, Tail };

struct BlockHeader {
    uint16_t prefixLength;  ///< from the block's start to its data; repeated in the block's first two bytes
    BlockKind kind;
    MemHeapId owner;
    uint32_t footer;  ///< where the footer is; it holds the block's offset
};

/// At the start of a free block's data. A link of 0 is none.
struct FreeNode {
    uint32_t size;
    uint32_t pParent;
    uint32_t pLess;
    uint32_t pMore;
};

/// At the start of a used block's prefix, in a heap with debug records.
struct DebugRecord {
    uint32_t reserved;
    uint32_t timeStamp;
    uint32_t releaseSize;
    std::array<char, 32> caller;
    std::array<char, 16> module;
    std::array<char, 16> group;
    std::array<char, 16> sentinel;
    uint32_t auditMark;
};

class Arena {
public:
    static constexpr uint32_t kGranule = 16;
    static constexpr uint32_t kHeaderSize = sizeof(BlockHeader);
    static constexpr uint32_t kFooterSize = sizeof(uint32_t);
    static constexpr uint32_t kLongestPrefix = 512;
    static constexpr uint32_t kHeadBlock = kGranule;

    /// Lays a heap out over aligned memory; null when that is too small for the bookkeeping.
    [[nodiscard]] static Arena* Create(std::span<std::byte> memory, const MemHeapDesc& desc, bool debugRecords,
                                       bool fillFreed);

    /// 0 when nothing fits.
    [[nodiscard]] uint32_t Allocate(uint32_t size, MemFlags flags, uint32_t alignmentOffset);
    void Free(uint32_t block);

    /// Grows into a free neighbour or gives back a tail; false, with nothing changed, when the block has to move.
    [[nodiscard]] bool ResizeInPlace(uint32_t block, uint32_t size);

    /// Safe for any offset at all.
    [[nodiscard]] bool IsUsedBlock(size_t block);
    [[nodiscard]] uint32_t LargestFree();

    /// Tells the address sanitizer which bytes nobody may touch, or that all may be.
    void GuardFreeBlocks();
    void LiftGuards();
    /// Fills the whole heap, this object included, with the fill byte when freed memory is filled; the heap is gone
    /// after it.
    void ScrubForDestruction();

    std::byte* Base() { return reinterpret_cast<std::byte*>(this) - kHeadBlock; }
    uint32_t Size() const { return size_; }
    MemHeapStats& Stats() { return stats_; }

    template <typename T>
    T& At(uint32_t offset)
    {
        return *reinterpret_cast<T*>(Base() + offset);
    }

    BlockHeader& Header(uint32_t block) { return At<BlockHeader>(block - kHeaderSize); }
    FreeNode& Node(uint32_t block) { return At<FreeNode>(block); }
    uint32_t Start(uint32_t block) { return block - Header(block).prefixLength; }
    uint32_t End(uint32_t block) { return Header(block).footer + kFooterSize; }
    uint32_t DataSize(uint32_t block) { return Header(block).footer - block; }
    uint32_t Next(uint32_t block) { return End(block) + At<uint16_t>(End(block)); }
    uint32_t Previous(uint32_t block) { return At<uint32_t>(Start(block) - kFooterSize); }
    bool IsFree(uint32_t block) { return Header(block).kind == BlockKind::Free; }

    /// Null in a heap without debug records.
    DebugRecord* Record(uint32_t block) { return recordSize_ ? &At<DebugRecord>(Start(block)) : nullptr; }

    /// The free block that follows (size, block) in the order of size, then address; 0 when none does.
    [[nodiscard]] uint32_t NextFree(uint32_t size, uint32_t block);

private:
    /// Free blocks are kept in one tree for each class of sizes, so that every tree stays small.
    static constexpr uint32_t kSizeClasses = 256;

    struct Request {
        uint32_t size;  ///< rounded up
        uint32_t alignment;
        uint32_t alignmentOffset;
    };

    uint32_t PrefixFor(uint32_t start, uint32_t alignment, uint32_t alignmentOffset);
    uint32_t WriteBlock(uint32_t start, uint32_t prefixLength, uint32_t end, BlockKind kind);
    uint32_t CarveLow(uint32_t block, const Request& request);
    uint32_t CarveHigh(uint32_t block, const Request& request);
    uint32_t Place(uint32_t size, MemFlags flags, const Request& request);
    void SplitOffTail(uint32_t block, uint32_t dataSize);
    void CountUsed(uint32_t bytes);

    /// The size is the block's data bytes, which its caller has at hand.
    void Link(uint32_t block, uint32_t size);
    void Unlink(uint32_t block);

    MemHeapId id_;
    uint32_t size_;
    uint32_t minimumAlignment_;
    uint32_t recordSize_;
    uint32_t fillFreed_;
    MemHeapStats stats_;
    std::array<uint64_t, kSizeClasses / 64> occupied_;
    std::array<uint32_t, kSizeClasses> roots_;
    std::array<uint32_t, kSizeClasses> firsts_;  ///< the leftmost node of each tree, which most searches want
};

}  // namespace core
