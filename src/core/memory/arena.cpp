/*
 * Carves blocks out of one heap's memory and merges them again on release, keeping the free ones
 * in treaps ordered by size, then address. Allocate hands a rounded request to Place, which picks
 * a free block and lets CarveLow or CarveHigh unlink it, write the used block and link what is
 * left over. Free and ResizeInPlace reach neighbours through prefixes and footers, so both ends of
 * a block must stay in step. A block has to leave its tree before its size or first data bytes
 * change, because Unlink reads them.
 */
#include "core/memory/arena.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include <sanitizer/asan_interface.h>

namespace core {
namespace {

constexpr int kFillByte = 0xCC;
constexpr uint32_t kNodeSize = sizeof(FreeNode);

constexpr uint32_t RoundUp(uint32_t value, uint32_t unit)
{
    return (value + unit - 1) / unit * unit;
}

constexpr uint32_t DataSizeFor(uint32_t size)
{
    // At least a granule, since the first data bytes must hold a FreeNode once the block is freed.
    // A request of 0 takes 16 bytes, one of 20 takes 32.
    return std::max(Arena::kGranule, RoundUp(size, Arena::kGranule));
}

bool Has(MemFlags flags, MemFlags flag)
{
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(flag)) != 0;
}

/// Each alignment flag has the value of its alignment.
uint32_t AlignmentOf(MemFlags flags)
{
    constexpr MemFlags kAll = MemFlags::Align32 | MemFlags::Align64 | MemFlags::Align128 | MemFlags::Align256;
    return std::bit_floor(static_cast<uint32_t>(flags) & static_cast<uint32_t>(kAll));
}

/// A class for every granule up to 1 KB, then eight for every doubling. A small class holds the sizes above one
/// multiple of the granule up to the next, so that a request finds the blocks of its own class fitting as a rule (free
/// blocks mostly are whole granules) and rarely has to read a block that turns out too small.
uint32_t SizeClass(uint32_t size)
{
    constexpr uint32_t kSmallBits = 10;
    constexpr uint32_t kStepBits = 3;
    if (size < 1 << kSmallBits)
        return (size + Arena::kGranule - 1) / Arena::kGranule;
    // 1536 has its top bit at 10 and the three bits below are 100, so its class is 64 + 0 + 4 =
    // 68. The largest 32-bit size gets 64 + 168 + 7 = 239, which is within kSizeClasses.
    const uint32_t top = std::bit_width(size) - 1;
    const uint32_t step = size >> (top - kStepBits) & ((1 << kStepBits) - 1);
    return (1 << kSmallBits) / Arena::kGranule + ((top - kSmallBits) << kStepBits) + step;
}

uint64_t OrderKey(uint32_t size, uint32_t block)
{
    return uint64_t{size} << 32 | block;
}

/// The trees are treaps: a parent outranks its children in a hash of the address, which keeps them balanced.
uint32_t Rank(uint32_t block)
{
    // Both multipliers are odd and the xor shift can be undone, so distinct blocks get distinct
    // ranks and there are no ties. The rank comes from the offset alone and needs no room in the
    // node.
    const uint32_t mixed = block * 0x9E3779B1;
    return (mixed ^ mixed >> 15) * 0x85EBCA6B;
}

}  // namespace

Arena* Arena::Create(std::span<std::byte> memory, const MemHeapDesc& desc, bool debugRecords, bool fillFreed)
{
    const auto size = static_cast<uint32_t>(memory.size()) / kGranule * kGranule;
    const uint32_t headEnd = kHeadBlock + DataSizeFor(sizeof(Arena)) + kFooterSize;
    const uint32_t recordSize = debugRecords ? sizeof(DebugRecord) : 0;
    // Four granules cover the smallest first block (header, footer, up to 15 bytes of padding, one
    // granule of data) and the tail marker.
    if (size < headEnd + recordSize + 4 * kGranule)
        return nullptr;

    auto* arena = new (memory.data() + kHeadBlock) Arena();
    arena->id_ = desc.id;
    arena->size_ = size;
    arena->minimumAlignment_ = std::bit_ceil(std::max<uint32_t>(desc.minimumAlignment, kGranule));
    arena->recordSize_ = recordSize;
    arena->fillFreed_ = fillFreed;
    arena->WriteBlock(0, kHeadBlock, headEnd, BlockKind::Head);
    // Place ends its walk at size_ - kFooterSize, so this marker's offset must equal that: a
    // header and a footer together have to fill exactly one granule.
    arena->WriteBlock(size - kGranule, kHeaderSize, size, BlockKind::Tail);
    const uint32_t first =
        arena->WriteBlock(headEnd, arena->PrefixFor(headEnd, kGranule, 0), size - kGranule, BlockKind::Free);
    arena->Link(first, arena->DataSize(first));
    arena->CountUsed(size - arena->stats_.freeBytes);
    arena->GuardFreeBlocks();
    return arena;
}

uint32_t Arena::Allocate(uint32_t size, MemFlags flags, uint32_t alignmentOffset)
{
    // Place gets the raw size as well, since rounding can wrap: 0xFFFFFFF8 rounds to 0 and becomes
    // one granule here, while the search by the raw size finds no block that large.
    const Request request = {DataSizeFor(size), std::max(AlignmentOf(flags), minimumAlignment_), alignmentOffset};
    const uint32_t block = Place(size, flags, request);
    if (block) {
        ++stats_.allocations;
        stats_.peakUsedBlocks = std::max(stats_.peakUsedBlocks, ++stats_.usedBlocks);
        CountUsed(End(block) - Start(block));
    }
    return block;
}

void Arena::Free(uint32_t block)
{
    ++stats_.frees;
    --stats_.usedBlocks;
    stats_.usedBytes -= End(block) - Start(block);
    if (fillFreed_)
        std::memset(Base() + block, kFillByte, DataSize(block));
    Header(block).kind = BlockKind::Free;

    const uint32_t previous = Previous(block);
    const uint32_t next = Next(block);
    const uint32_t merged = IsFree(previous) ? previous : block;
    const uint32_t last = IsFree(next) ? next : block;
    // A free neighbour is already poisoned past its node, so the new guard starts at the previous
    // one's footer and reaches over the next one's node. Both limits are taken before the headers
    // change.
    const uint32_t guardFrom = merged != block ? Header(previous).footer : block + kNodeSize;
    const uint32_t guardTo = last != block ? next + kNodeSize : Header(block).footer;
    // Unlink finds the tree by the size in the node, so the neighbours leave while their nodes are
    // intact. Link then writes a new node at merged.
    if (last != block)
        Unlink(next);
    if (merged != block)
        Unlink(previous);
    const uint32_t footer = Header(last).footer;
    Header(merged).footer = footer;
    At<uint32_t>(footer) = merged;
    Link(merged, footer - merged);
    ASAN_POISON_MEMORY_REGION(Base() + guardFrom, guardTo - guardFrom);
}

bool Arena::ResizeInPlace(uint32_t block, uint32_t size)
{
    const uint32_t next = Next(block);
    const uint32_t footer = Header(IsFree(next) ? next : block).footer;
    // The raw size decides. With 24 bytes within reach, a request of 20 stays although it rounds
    // to 32; SplitOffTail then finds no room for a tail and leaves the block its 24.
    if (footer - block < size)
        return false;

    const uint32_t oldFooter = Header(block).footer;
    if (IsFree(next))
        Unlink(next);
    Header(block).footer = footer;
    At<uint32_t>(footer) = block;
    SplitOffTail(block, DataSizeFor(size));
    // A shrink makes the difference wrap, and a 32-bit usedBytes wraps back when it is added: 48
    // bytes given up arrive as 0xFFFFFFD0.
    CountUsed(Header(block).footer - oldFooter);
    if (const uint32_t tail = Next(block); IsFree(tail)) {
        if (fillFreed_ && tail + kNodeSize < oldFooter)
            std::memset(Base() + tail + kNodeSize, kFillByte, oldFooter - tail - kNodeSize);
        ASAN_POISON_MEMORY_REGION(Base() + tail + kNodeSize, DataSize(tail) - kNodeSize);
    }
    return true;
}

/// Reads what may be free memory, to find out whether it is.
[[gnu::no_sanitize_address]] bool Arena::IsUsedBlock(size_t block)
{
    // The limits come first, so that the header and then the footer are read within the heap. The
    // reads are spelled out here because the attribute covers this function's body alone.
    if (block <= kHeadBlock || block >= size_ || block % kFooterSize != 0)
        return false;
    const auto* header = reinterpret_cast<const BlockHeader*>(Base() + block - kHeaderSize);
    return header->kind == BlockKind::Used && header->owner == id_ && header->footer > block &&
           header->footer < size_ && header->footer % kFooterSize == 0 &&
           *reinterpret_cast<const uint32_t*>(Base() + header->footer) == block;
}

uint32_t Arena::LargestFree()
{
    for (uint32_t sizeClass = kSizeClasses; sizeClass-- > 0;) {
        if (uint32_t block = roots_[sizeClass]) {
            while (Node(block).pMore)
                block = Node(block).pMore;
            return Node(block).size;
        }
    }
    return 0;
}

void Arena::GuardFreeBlocks()
{
    for (uint32_t block = NextFree(0, 0); block; block = NextFree(Node(block).size, block))
        ASAN_POISON_MEMORY_REGION(Base() + block + kNodeSize, Node(block).size - kNodeSize);
}

void Arena::LiftGuards()
{
    ASAN_UNPOISON_MEMORY_REGION(Base(), size_);
}

void Arena::ScrubForDestruction()
{
    LiftGuards();
    if (fillFreed_)
        std::memset(Base(), kFillByte, size_);
}

uint32_t Arena::NextFree(uint32_t size, uint32_t block)
{
    const uint32_t sizeClass = SizeClass(size);
    uint32_t found = firsts_[sizeClass];
    if (found && OrderKey(Node(found).size, found) <= OrderKey(size, block)) {
        found = 0;
        for (uint32_t node = roots_[sizeClass]; node;) {
            const bool follows = OrderKey(Node(node).size, node) > OrderKey(size, block);
            found = follows ? node : found;
            node = follows ? Node(node).pLess : Node(node).pMore;
        }
    }
    if (found)
        return found;

    // Shifting ~1 clears the bits up to and including the class, even for bit 63, where nothing is
    // left. Class 66 is bit 2 of word 1, so bits 3 to 63 remain; later words are searched whole.
    uint64_t larger = ~uint64_t{1} << sizeClass % 64;
    for (uint32_t word = sizeClass / 64; word < occupied_.size(); ++word, larger = ~uint64_t{0})
        if (const uint64_t classes = occupied_[word] & larger)
            return firsts_[word * 64 + std::countr_zero(classes)];
    return 0;
}

uint32_t Arena::PrefixFor(uint32_t start, uint32_t alignment, uint32_t alignmentOffset)
{
    const uint32_t least = recordSize_ + kHeaderSize;
    const uintptr_t aligned = reinterpret_cast<uintptr_t>(Base()) + start + least + alignmentOffset;
    // The byte at alignmentOffset into the data is what gets aligned. If the data would start at
    // 0x1010, alignment 64 adds 48 and it starts at 0x1040; with an offset of 16 it starts at
    // 0x1030.
    return least + static_cast<uint32_t>(-aligned & (alignment - 1));
}

uint32_t Arena::WriteBlock(uint32_t start, uint32_t prefixLength, uint32_t end, BlockKind kind)
{
    const uint32_t block = start + prefixLength;
    ASAN_UNPOISON_MEMORY_REGION(Base() + start, std::min(prefixLength + kNodeSize, end - start));
    ASAN_UNPOISON_MEMORY_REGION(Base() + end - kFooterSize, kFooterSize);
    if (prefixLength > kHeaderSize) {
        // Clears a former record and the padding. The first two bytes then repeat the length,
        // which is how Next gets from a block's end to the following block's data.
        std::memset(Base() + start, 0, prefixLength - kHeaderSize);
        At<uint16_t>(start) = static_cast<uint16_t>(prefixLength);
    }
    Header(block) = {static_cast<uint16_t>(prefixLength), kind, id_, end - kFooterSize};
    At<uint32_t>(end - kFooterSize) = block;
    return block;
}

/// Leaves a block that much data, unless the rest is too small to be a block.
void Arena::SplitOffTail(uint32_t block, uint32_t dataSize)
{
    const uint32_t end = End(block);
    const uint32_t tailStart = block + dataSize + kFooterSize;
    const uint32_t tailPrefix = PrefixFor(tailStart, kGranule, 0);
    // With 64 data bytes and no debug records, a cut to 32 leaves a free block of 16, as a footer
    // and a header take the other 16. After a cut to 48 no block fits, and all 64 are kept.
    if (tailStart + tailPrefix + kGranule + kFooterSize <= end) {
        Link(WriteBlock(tailStart, tailPrefix, end, BlockKind::Free), end - kFooterSize - tailStart - tailPrefix);
        Header(block).footer = tailStart - kFooterSize;
    }
    ASAN_UNPOISON_MEMORY_REGION(Base() + block, End(block) - block);
    At<uint32_t>(Header(block).footer) = block;
}

uint32_t Arena::CarveLow(uint32_t block, const Request& request)
{
    const uint32_t start = Start(block);
    const uint32_t end = End(block);
    const uint32_t prefix = PrefixFor(start, request.alignment, request.alignmentOffset);
    // Refusing leaves the block as it was, so Place can go on to another one.
    if (prefix > kLongestPrefix || end - start < prefix + request.size + kFooterSize)
        return 0;

    // The new prefix may be longer and overwrite the node, so unlinking comes first.
    Unlink(block);
    const uint32_t used = WriteBlock(start, prefix, end, BlockKind::Used);
    SplitOffTail(used, request.size);
    return used;
}

uint32_t Arena::CarveHigh(uint32_t block, const Request& request)
{
    const uint32_t start = Start(block);
    const uint32_t end = End(block);
    const uint32_t prefix = std::max(recordSize_, kFooterSize) + kHeaderSize;
    const uint32_t restPrefix = PrefixFor(start, kGranule, 0);
    // The bytes to drop back to an aligned address; they stay as spare data at the block's end.
    // Below a footer at 0x2034, 32 bytes would start at 0x2014, and with alignment 64 a slack of
    // 20 moves them to 0x2000.
    const auto slack =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Base() + Header(block).footer) - request.size) &
        (request.alignment - 1);
    const uint32_t length = prefix + request.size + slack + kFooterSize;
    if (end - start < restPrefix + kGranule + kFooterSize + length)
        return CarveLow(block, request);
    Unlink(block);
    Link(WriteBlock(start, restPrefix, end - length, BlockKind::Free), end - length - kFooterSize - start - restPrefix);
    ASAN_UNPOISON_MEMORY_REGION(Base() + end - length, length);
    return WriteBlock(end - length, prefix, end, BlockKind::Used);
}

// LowEnd and HighEnd take the first fit by address from their side; otherwise blocks are tried
// from the smallest up. A block of sufficient size can still be refused when alignment padding
// uses it up.
uint32_t Arena::Place(uint32_t size, MemFlags flags, const Request& request)
{
    const auto mayFit = [&](uint32_t block) { return IsFree(block) && DataSize(block) >= size; };
    const uint32_t tail = size_ - kFooterSize;
    if (Has(flags, MemFlags::LowEnd)) {
        for (uint32_t block = kHeadBlock; block != tail; block = Next(block))
            if (const uint32_t used = mayFit(block) ? CarveLow(block, request) : 0)
                return used;
    } else if (Has(flags, MemFlags::HighEnd)) {
        for (uint32_t block = tail; block != kHeadBlock; block = Previous(block))
            if (const uint32_t used = mayFit(block) ? CarveHigh(block, request) : 0)
                return used;
    } else {
        for (uint32_t block = NextFree(size, 0); block; block = NextFree(Node(block).size, block))
            if (const uint32_t used = CarveLow(block, request))
                return used;
    }
    return 0;
}

void Arena::CountUsed(uint32_t bytes)
{
    stats_.usedBytes += bytes;
    stats_.peakUsedBytes = std::max(stats_.peakUsedBytes, stats_.usedBytes);
}

void Arena::Link(uint32_t block, uint32_t size)
{
    const uint32_t sizeClass = SizeClass(size);
    const auto precedes = [&](uint32_t node) { return OrderKey(Node(node).size, node) < OrderKey(size, block); };

    uint32_t parent = 0;
    uint32_t* place = &roots_[sizeClass];
    bool leftmost = true;
    while (*place && Rank(*place) > Rank(block)) {
        parent = *place;
        const bool after = precedes(parent);
        leftmost = leftmost && !after;
        place = after ? &Node(parent).pMore : &Node(parent).pLess;
    }

    // The block takes this place, and the subtree that had it is split into the block's two.
    uint32_t rest = std::exchange(*place, block);
    Node(block) = {size, parent, 0, 0};
    std::pair less = {block, &Node(block).pLess};
    std::pair more = {block, &Node(block).pMore};
    // Goes down the old subtree once, hanging each node it meets on the less or the more side.
    // That side's open link then moves to the node's inner child, where its later nodes belong.
    while (rest) {
        const bool isLess = precedes(rest);
        leftmost = leftmost && !isLess;
        auto& side = isLess ? less : more;
        *side.second = rest;
        Node(rest).pParent = side.first;
        side = {rest, isLess ? &Node(rest).pMore : &Node(rest).pLess};
        rest = std::exchange(*side.second, 0);
    }

    if (leftmost)
        firsts_[sizeClass] = block;
    occupied_[sizeClass / 64] |= uint64_t{1} << sizeClass % 64;
    stats_.freeBytes += size;
    stats_.peakFreeBlocks = std::max(stats_.peakFreeBlocks, ++stats_.freeBlocks);
}

void Arena::Unlink(uint32_t block)
{
    auto [size, parent, less, more] = Node(block);
    const uint32_t sizeClass = SizeClass(size);
    uint32_t* place = &roots_[sizeClass];
    if (parent)
        place = Node(parent).pLess == block ? &Node(parent).pLess : &Node(parent).pMore;
    if (firsts_[sizeClass] == block) {
        // The leftmost node has no less child: what follows it is the least of its more subtree, or its parent.
        uint32_t successor = more ? more : parent;
        // Without a more subtree the successor is the parent, which must not be descended from:
        // its less link still leads to this block.
        while (more && Node(successor).pLess)
            successor = Node(successor).pLess;
        firsts_[sizeClass] = successor;
    }

    // Its two subtrees are zipped together in its place.
    while (less && more) {
        // The higher rank takes the place, and its inner subtree goes on to be zipped with the
        // other tree, which keeps both order and ranks.
        const bool lessFirst = Rank(less) > Rank(more);
        uint32_t& taken = lessFirst ? less : more;
        *place = taken;
        Node(taken).pParent = std::exchange(parent, taken);
        place = lessFirst ? &Node(taken).pMore : &Node(taken).pLess;
        taken = *place;
    }
    *place = less ? less : more;
    if (*place)
        Node(*place).pParent = parent;

    // NextFree takes a set bit to mean that firsts_ holds a block, so the bit must go with the
    // last node.
    if (!roots_[sizeClass])
        occupied_[sizeClass / 64] &= ~(uint64_t{1} << sizeClass % 64);
    stats_.freeBytes -= size;
    --stats_.freeBlocks;
}

}  // namespace core
