/*
 * Checks the heap against an independent reading of its own bytes. WalkHeap copies a heap out and
 * follows its blocks from offset 0 to the tail. FreeBlocks and CarveFits turn that list into a
 * prediction, and the tests compare it with what the allocation calls return. Tests on the
 * HeapTest fixture each get a new heap and destroy it afterwards, while those in the Heaps suite
 * make their own or use the main heap, which must already exist and be the default. A resize that
 * has to move takes its new block from the calling thread's default heap, so tests that resize
 * upward install a ScopedDefaultHeap first.
 */
#include "core/memory/diagnostics.h"
#include "core/memory/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Without this macro the poison test at the end compiles to a skip, so other builds need neither
// the sanitizer's header nor its functions.
#define STRANDEL_ASAN 1
#endif

namespace core {
namespace {

// WalkHeap uses this both as the size of its copy and as the bound for footer offsets, so it reads
// only heaps made with this size.
constexpr uint32_t kHeapSize = 256 << 10;
constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kFooterSize = 4;
// Data sizes are rounded up to this, and it is also the smallest data area: 0 gives 16, 16 stays
// 16 and 17 gives 32.
constexpr uint32_t kGranule = 16;

// WalkHeap casts the kind byte of a header straight to this type, so the order of the names must
// match the values the heap stores.
enum class Kind : uint8_t { Free, Used, Head, Tail };

/// One block as the heap's memory lays it out: prefix, 12-byte header, data, 4-byte footer.
struct Block {
    // These are offsets from the heap's base, not addresses. The prefix runs from start to data,
    // data is what a caller's pointer refers to, and end is one past the footer, where the next
    // block starts.
    uint32_t start;
    uint32_t data;
    uint32_t end;
    Kind kind;

    // With data at 112 and end at 180 this gives 180 - 4 - 112 = 64 bytes.
    uint32_t DataSize() const { return end - kFooterSize - data; }
};

/// Reads the blocks of a heap from a copy of its bytes, by the block format alone.
std::vector<Block> WalkHeap(MemHeapId heap)
{
    std::vector<std::byte> bytes(kHeapSize);
    MemHeapSave(heap, bytes);
    // The second parameter only carries the type to read, so that a call can deduce T. Copying the
    // bytes out avoids any demand on the alignment of the offset.
    const auto read = [&]<typename T>(uint32_t at, T) {
        T value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    };
    std::vector<Block> blocks;
    for (uint32_t start = 0;;) {
        // A block's first two bytes hold the length of its prefix. That is how the walk gets past
        // alignment padding to the header, which sits directly before the data and has its kind in
        // the third byte.
        const uint32_t prefix = read(start, uint16_t{});
        const uint32_t data = start + prefix;
        const auto kind = static_cast<Kind>(read(data - kHeaderSize + 2, uint8_t{}));
        const uint32_t footer = read(data - kFooterSize, uint32_t{});
        // The links are checked in both directions: the header's last word gives the footer's
        // offset, and the footer must give the data's offset back. Requiring the footer to lie
        // past that header word also makes every step move forward, so the walk ends.
        const bool sound = prefix >= kHeaderSize && prefix <= 512 && footer > data - kFooterSize &&
                           footer < kHeapSize && read(footer, uint32_t{}) == data;
        // Damage fails the test but does not stop it. The caller gets the blocks read so far,
        // without a tail at the end.
        if (!sound) {
            ADD_FAILURE() << "the block at " << start << " is damaged";
            return blocks;
        }
        blocks.push_back({start, data, footer + kFooterSize, kind});
        // The tail is part of the result, so in a complete walk every used or free block has a
        // successor that callers may index.
        if (kind == Kind::Tail)
            return blocks;
        start = footer + kFooterSize;
    }
}

// The result keeps address order, which is the order a low-end search goes through.
std::vector<Block> FreeBlocks(const std::vector<Block>& blocks)
{
    std::vector<Block> free;
    std::ranges::copy_if(blocks, std::back_inserter(free), [](const Block& b) { return b.kind == Kind::Free; });
    return free;
}

// Padding is chosen so that the data address plus offset is a multiple of alignment; base is
// needed because alignment concerns addresses, not heap offsets. With base a multiple of 64, start
// 16, alignment 64 and offset 8, the remainder is 36, the padding 28 and the prefix 40. The data
// then lies at 56, and 56 + 8 = 64.
uint32_t PrefixFor(uint32_t start, uint32_t alignment, uint32_t offset, uintptr_t base)
{
    const uint32_t r = (base + start + offset + kHeaderSize) % alignment;
    const uint32_t padding = r == 0 ? 0 : alignment - r;
    return kHeaderSize + padding;
}

/// Whether the low-end carve of the rules can place such a block in that free block.
bool CarveFits(const Block& free, uint32_t size, uint32_t alignment, uint32_t offset, uintptr_t base)
{
    const uint32_t dataSize = std::max(kGranule, (size + kGranule - 1) / kGranule * kGranule);
    const uint32_t prefix = PrefixFor(free.start, alignment, offset, base);
    // The new block may use the free block's whole span, old prefix and footer included. A span of
    // 80 bytes just holds 64 data bytes with the smallest prefix: 12 + 64 + 4 = 80.
    return prefix <= 512 && prefix + dataSize + kFooterSize <= free.end - free.start;
}

class HeapTest : public testing::Test {
protected:
    void SetUp() override
    {
        heap = MemNextFreeHeapId();
        ASSERT_EQ(MemHeapCreate({"TEST", heap, SystemMemory{}, kHeapSize, 16}), ErrorCode::Ok);
        base = reinterpret_cast<uintptr_t>(MemHeapBase(heap));
        initialFree = FreeBlocks(WalkHeap(heap));
        // Several tests end by checking that the heap is back to a single free block, which means
        // something only if it began that way.
        ASSERT_EQ(initialFree.size(), 1u);
    }
    // GoogleTest runs this even after a fatal assertion, so a failed test does not leave its heap
    // to the next one.
    void TearDown() override { MemHeapDestroy(heap); }

    uint32_t OffsetOf(const void* p) const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) - base); }

    MemHeapId heap{};
    uintptr_t base = 0;
    std::vector<Block> initialFree;
};

/// What the test knows of each block it holds: its size and the byte it was filled with.
struct Held {
    // This counts the bytes known to hold the fill, not the block's capacity. After a resize
    // upward it keeps the old count, since the added bytes were never filled.
    size_t size;
    uint8_t fill;
};

struct Operation {
    MemFlags flags;
    // Repeats in numbers what the flags ask for, so the model need not decode them. A returned
    // address plus offset must be a multiple of this.
    uint32_t alignment;
    uint32_t offset;
};

// The random test draws an index from 0 to 9, so its range must follow the number of entries.
// Plain best fit is listed three times to be drawn more often.
constexpr Operation kPlacements[] = {
    {MemFlags::BestFit, 16, 0},   {MemFlags::BestFit, 16, 0},
    {MemFlags::BestFit, 16, 0},   {MemFlags::LowEnd, 16, 0},
    {MemFlags::HighEnd, 16, 0},   {MemFlags::Align32, 32, 0},
    {MemFlags::Align64, 64, 8},   {MemFlags::Align128, 128, 0},
    {MemFlags::Align256, 256, 8}, {MemFlags::LowEnd | MemFlags::Align64, 64, 4},
};

TEST_F(HeapTest, RandomWorkAgreesWithAModelOfBestFitAndAlignment)
{
    const ScopedDefaultHeap scope(heap);  // where a resized block moves to
    // The fixed seed gives the same sequence of steps on each run with one standard library, so a
    // failure can be repeated.
    std::mt19937 random(7);
    // The map sorts by address, the order in which WalkHeap meets used blocks. The layout check
    // compares the two lists element by element and depends on that.
    std::map<std::byte*, Held> held;
    const auto expectIntact = [&] {
        for (const auto& [block, what] : held)
            for (size_t i = 0; i < what.size; ++i)
                ASSERT_EQ(static_cast<uint8_t>(block[i]), what.fill) << "a block lost its bytes";
    };
    const auto expectLayoutMatchesModel = [&] {
        const std::vector<Block> blocks = WalkHeap(heap);
        std::vector<uint32_t> used;
        uint32_t freeBytes = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].kind == Kind::Used)
                used.push_back(blocks[i].data);
            if (blocks[i].kind == Kind::Free) {
                freeBytes += blocks[i].DataSize();
                // The index i + 1 exists because a complete walk ends with the tail, never with a
                // free block.
                ASSERT_NE(blocks[i + 1].kind, Kind::Free) << "two free blocks touch";
            }
        }
        std::vector<uint32_t> expected;
        for (const auto& entry : held)
            expected.push_back(OffsetOf(entry.first));
        ASSERT_EQ(used, expected);
        // Free bytes count data areas only, without prefixes and footers.
        EXPECT_EQ(MemStats(heap).freeBytes, freeBytes);
        EXPECT_EQ(MemStats(heap).usedBlocks, held.size());
    };

    // A failed ASSERT inside the two lambdas leaves only the lambda. Testing HasFailure here is
    // what stops the run at the first bad step.
    for (int step = 0; step < 4000 && !HasFailure(); ++step) {
        // Values 0 to 4 allocate, 5 to 7 free and 8 to 9 resize. While nothing is held, each value
        // allocates.
        const int choice = std::uniform_int_distribution(0, 9)(random);
        if (choice < 5 || held.empty()) {
            const Operation& op = kPlacements[std::uniform_int_distribution<size_t>(0, 9)(random)];
            const size_t size = random() % 2 ? random() % 200 : random() % 9000;
            const std::vector<Block> free = FreeBlocks(WalkHeap(heap));
            // This becomes the order in which the heap should try its free blocks: downward for
            // the high end, upward for the low end, otherwise by size. The sort must be stable so
            // that equal sizes keep the lower address first.
            std::vector<Block> order = free;
            if (op.flags == MemFlags::HighEnd)
                std::ranges::reverse(order);
            else if (!(static_cast<uint32_t>(op.flags) & static_cast<uint32_t>(MemFlags::LowEnd)))
                std::ranges::stable_sort(order, {}, &Block::DataSize);
            // Enough data bytes alone do not make a block fit. A free span of 304 bytes has 288
            // data bytes at the smallest prefix, yet 200 bytes with 96 of padding need 108 + 208 +
            // 4 = 320, so the search goes on to the next candidate.
            const auto fits = std::ranges::find_if(order, [&](const Block& b) {
                return b.DataSize() >= size && CarveFits(b, static_cast<uint32_t>(size), op.alignment, op.offset, base);
            });

            auto* block = static_cast<std::byte*>(MemAllocInHeap(heap, size, op.flags, op.offset));
            if (fits == order.end()) {
                EXPECT_EQ(block, nullptr) << "nothing fits " << size;
                continue;
            }
            ASSERT_NE(block, nullptr) << "a free block of " << fits->DataSize() << " fits " << size;
            EXPECT_EQ((reinterpret_cast<uintptr_t>(block) + op.offset) % op.alignment, 0u);
            EXPECT_GE(MemBlockSize(block), std::max<size_t>(size, kGranule));
            const uint32_t at = OffsetOf(block);
            EXPECT_TRUE(at > fits->start && at < fits->end) << "the chosen block is the first that fits";
            if (op.flags != MemFlags::HighEnd) {
                EXPECT_EQ(at, fits->start + PrefixFor(fits->start, op.alignment, op.offset, base))
                    << "the block is carved from the low end of the first free block that fits";
            }
            const auto fill = static_cast<uint8_t>(random());
            std::memset(block, fill, size);
            held[block] = {size, fill};
        } else if (choice < 8) {
            auto entry = std::next(held.begin(), std::uniform_int_distribution<size_t>(0, held.size() - 1)(random));
            MemFree(entry->first);
            held.erase(entry);
        } else {
            auto entry = std::next(held.begin(), std::uniform_int_distribution<size_t>(0, held.size() - 1)(random));
            // Size 0 is drawn too and counts as a shrink: the model expects the same pointer back,
            // not a free.
            const size_t size = std::uniform_int_distribution(0, 4000)(random);
            const std::vector<Block> blocks = WalkHeap(heap);
            const auto own = std::ranges::find(blocks, OffsetOf(entry->first), &Block::data);
            const Block& next = own[1];
            // The room is what the block would have after taking in a free neighbour. With data at
            // 112, its own end at 180 and a free neighbour ending at 400, that is 400 - 4 - 112 =
            // 284 bytes; with a used neighbour it is 180 - 4 - 112 = 64.
            const uint32_t room = (next.kind == Kind::Free ? next.end : own->end) - kFooterSize - own->data;

            auto* moved = static_cast<std::byte*>(MemRealloc(entry->first, size));
            if (room >= size) {
                ASSERT_EQ(moved, entry->first) << "a block that can grow into its neighbour stays";
            }
            if (!moved) {
                EXPECT_EQ(MemBlockSize(entry->first), own->DataSize()) << "a failed resize keeps the block";
                continue;
            }
            Held what = entry->second;
            // Only the bytes present both before and after the resize are known. 100 bytes resized
            // to 3000 leave 100 to check, and resized to 40 leave 40.
            what.size = std::min(what.size, size);
            // The old entry goes first because moved is often the same key; erasing after the
            // insertion would then drop the new record.
            held.erase(entry);
            held[moved] = what;
        }
        expectIntact();
        expectLayoutMatchesModel();
    }

    for (const auto& entry : held)
        MemFree(entry.first);
    const std::vector<Block> free = FreeBlocks(WalkHeap(heap));
    ASSERT_EQ(free.size(), 1u) << "everything freed merges into one block";
    EXPECT_EQ(free[0].start, initialFree[0].start);
    EXPECT_EQ(free[0].end, initialFree[0].end);
    EXPECT_EQ(MemStats(heap).freeBlocks, 1u);
    EXPECT_EQ(MemStats(heap).freeBytes, free[0].DataSize());
    EXPECT_EQ(MemLargestFree(heap), free[0].DataSize());
}

TEST_F(HeapTest, SmallestRequestsAndSplits)
{
    void* empty = MemAllocInHeap(heap, 0);
    EXPECT_EQ(MemBlockSize(empty), kGranule) << "0 bytes give a 16-byte data area";
    MemFree(empty);

    // A remainder of fewer than 16 data bytes is handed out with the block; a larger one is split off. The first free
    // block ends 12 bytes past a multiple of 16, so the remainders that can occur are 12 and 28 bytes.
    const uint32_t whole = initialFree[0].DataSize();
    ASSERT_EQ(whole % kGranule, 12u);
    // The request leaves 28 bytes. A new block would spend 16 of them on header and footer and
    // keep 12, fewer than 16, so the allocation gets the whole area.
    void* all = MemAllocInHeap(heap, whole - 28);
    EXPECT_EQ(MemBlockSize(all), whole);
    EXPECT_TRUE(FreeBlocks(WalkHeap(heap)).empty());
    MemFree(all);
    // Here 44 bytes are left. After 16 for header and footer, 28 data bytes remain, enough for a
    // free block of its own.
    void* split = MemAllocInHeap(heap, whole - 44);
    EXPECT_EQ(MemBlockSize(split), whole - 44);
    ASSERT_EQ(FreeBlocks(WalkHeap(heap)).size(), 1u);
    EXPECT_EQ(FreeBlocks(WalkHeap(heap))[0].DataSize(), 28u);
    MemFree(split);
}

TEST_F(HeapTest, EqualFreeBlocksGiveTheLowerFirstAndMergeOnFree)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(MemAllocInHeap(heap, 64));
    MemFree(blocks[3]);
    MemFree(blocks[1]);
    // Both holes have 64 bytes and the rest of the heap is one larger free block, so best fit has
    // a tie to settle between the holes.
    EXPECT_EQ(MemAllocInHeap(heap, 64), blocks[1]);
    MemFree(blocks[1]);

    // Freeing the block between two free ones leaves one block spanning the three, and one tree node.
    const uint32_t freeBefore = MemStats(heap).freeBlocks;
    MemFree(blocks[2]);
    EXPECT_EQ(MemStats(heap).freeBlocks, freeBefore - 1);
    const std::vector<Block> free = FreeBlocks(WalkHeap(heap));
    EXPECT_EQ(free.front().data, OffsetOf(blocks[1]));
    // Index 3 is the fifth allocation, because the walk now gives the head, the first block, the
    // merged free block and then that one.
    EXPECT_EQ(free.front().end, WalkHeap(heap)[3].start) << "it reaches the fifth block";

    // The snapshot is taken after the real free. A repeated pointer, the address of a local and
    // null must then all leave the count of frees alone.
    const MemHeapStats before = MemStats(heap);
    MemFree(blocks[2]);
    EXPECT_EQ(MemStats(heap).frees, before.frees) << "a second free of one pointer does nothing";
    int local = 0;
    MemFree(&local);
    MemFree(nullptr);
    EXPECT_EQ(MemStats(heap).frees, before.frees);
    MemFree(blocks[0]);
    MemFree(blocks[4]);
}

TEST_F(HeapTest, PlacementFlagsAndAlignmentOffsets)
{
    auto* top = static_cast<std::byte*>(MemAllocInHeap(heap, 100, MemFlags::HighEnd | MemFlags::Align64, 8));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(top) % 64, 0u) << "the high end ignores the offset";
    EXPECT_EQ(WalkHeap(heap).rbegin()[1].data, OffsetOf(top)) << "it is the last block before the tail";
    // The 100 bytes round up to 112. Aligning down to 64 can leave at most 63 bytes between the
    // end of the data and the old footer. The arithmetic is unsigned, so a block reaching past the
    // top would wrap to a huge value and fail as well.
    EXPECT_LT(initialFree[0].end - kFooterSize - OffsetOf(top) - 112, 64u) << "at the top of the free block";

    auto* aligned = static_cast<std::byte*>(MemAllocInHeap(heap, 40, MemFlags::Align256, 8));
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ((reinterpret_cast<uintptr_t>(aligned) + 8) % 256, 0u);
    auto* both = static_cast<std::byte*>(MemAllocInHeap(heap, 40, MemFlags::LowEnd | MemFlags::HighEnd));
    EXPECT_LT(both, top) << "low end wins over high end";
    MemFree(both);
    MemFree(aligned);
    MemFree(top);
    EXPECT_EQ(FreeBlocks(WalkHeap(heap)).size(), 1u);
}

TEST_F(HeapTest, ResizeInPlaceMovesOnlyWhenItMust)
{
    auto* block = static_cast<std::byte*>(MemAllocInHeap(heap, 256));
    void* neighbour = MemAllocInHeap(heap, 64);
    const std::vector<Block> before = WalkHeap(heap);
    // 236 rounds up to 240, which would release 16 bytes: just a header and footer, with nothing
    // left for data.
    EXPECT_EQ(MemRealloc(block, 256 - 20), block) << "shrinking by less than 32 bytes changes nothing";
    const std::vector<Block> after = WalkHeap(heap);
    EXPECT_TRUE(std::ranges::equal(before, after, [](const Block& a, const Block& b) {
        return a.start == b.start && a.end == b.end && a.kind == b.kind;
    }));

    EXPECT_EQ(MemRealloc(block, 64), block);
    EXPECT_EQ(MemBlockSize(block), 64u);
    std::memset(block, 0x5A, 64);
    {
        const ScopedDefaultHeap scope(heap);
        // After the shrink to 64 the block can win back at most its former 256 bytes before the
        // neighbour, so 1000 bytes need a new place.
        auto* moved = static_cast<std::byte*>(MemRealloc(block, 1000));
        ASSERT_NE(moved, block) << "the neighbour is in the way";
        EXPECT_EQ(MemBlockSize(block), 0u) << "the old block is free";
        EXPECT_EQ(std::count(moved, moved + 64, std::byte{0x5A}), 64);
        block = moved;
    }
    MemFree(block);
    MemFree(neighbour);
}

TEST_F(HeapTest, FailedResizeKeepsTheBlockAndItsBytes)
{
    const ScopedDefaultHeap scope(heap);
    auto* block = static_cast<std::byte*>(MemAlloc(100));
    // This block sits directly behind the first and keeps it from growing in place, so both
    // resizes below depend on finding a second block.
    void* neighbour = MemAlloc(16);
    std::memset(block, 0x33, 100);
    EXPECT_EQ(MemRealloc(block, kHeapSize), nullptr);
    EXPECT_EQ(MemRealloc(block, kHeapSize - 1000), nullptr) << "no room for a second copy";
    ASSERT_EQ(MemBlockSize(block), 112u);
    EXPECT_EQ(std::count(block, block + 100, std::byte{0x33}), 100);
    std::memset(block, 0x44, 100);  // still the caller's to write
    MemFree(block);
    MemFree(neighbour);
    EXPECT_EQ(FreeBlocks(WalkHeap(heap)).size(), 1u);
}

TEST_F(HeapTest, ChildHeapsLiveInABlockOfTheirParent)
{
    const MemHeapId child = MemNextFreeHeapId();
    const MemHeapStats before = MemStats(heap);
    ASSERT_EQ(MemHeapCreate({"CHILD", child, heap, 4096, 16}), ErrorCode::Ok);
    EXPECT_EQ(MemStats(heap).usedBlocks, before.usedBlocks + 1);
    // The offset is unsigned, so a base just below the parent's wraps to a large number and fails
    // the same comparison.
    EXPECT_TRUE(OffsetOf(MemHeapBase(child)) < kHeapSize);
    void* block = MemAllocInHeap(child, 100);
    EXPECT_NE(block, nullptr);
    MemFree(block);
    MemHeapDestroy(child);
    EXPECT_FALSE(MemFindHeap(child));
    EXPECT_EQ(MemStats(heap).usedBlocks, before.usedBlocks) << "the block went back to the parent";
    EXPECT_EQ(FreeBlocks(WalkHeap(heap)).size(), 1u);
}

TEST(Heaps, CreationRefusesWhatItCannotUse)
{
    const MemHeapId id = MemNextFreeHeapId();
    EXPECT_EQ(MemHeapCreate({"SMALL", id, SystemMemory{}, 255, 16}), ErrorCode::HeapBadMemory);
    EXPECT_EQ(MemHeapCreate({"DUP", MemHeapId::Main, SystemMemory{}, 4096, 16}), ErrorCode::HeapIdInUse);
    alignas(16) static std::byte memory[4096];
    // The array is aligned to 16, so 4 bytes further on is certainly misaligned. The refusal must
    // also leave the id unused, since the next call creates a heap with it.
    EXPECT_EQ(MemHeapCreate({"MISALIGN", id, static_cast<void*>(memory + 4), 1024, 16}), ErrorCode::HeapBadMemory);
    ASSERT_EQ(MemHeapCreate({"GIVEN", id, static_cast<void*>(memory), sizeof memory, 16}), ErrorCode::Ok);
    EXPECT_EQ(MemHeapBase(id), memory);
    const MemHeapId other = MemNextFreeHeapId();
    // An offset of 1024 keeps the alignment right, which leaves the overlap with the live heap as
    // the reason to refuse.
    EXPECT_EQ(MemHeapCreate({"OVERLAP", other, static_cast<void*>(memory + 1024), 1024, 16}), ErrorCode::HeapBadMemory);
    MemHeapDestroy(id);
    EXPECT_FALSE(MemFindHeap(id));
    EXPECT_EQ(MemLargestFree(id), 0u);
    EXPECT_EQ(MemHeapBase(id), nullptr);
}

TEST(Heaps, NextFreeIdSkipsPowersOfTwo)
{
    // Only heaps made here are remembered, so that ids already taken by others are not destroyed
    // at the end.
    std::vector<MemHeapId> made;
    for (int32_t id = 2; id <= 7; ++id) {
        if (!MemFindHeap(MemHeapId{id})) {
            ASSERT_EQ(MemHeapCreate({"ID", MemHeapId{id}, SystemMemory{}, 8192, 16}), ErrorCode::Ok);
            made.push_back(MemHeapId{id});
        }
        if (id == 4) {
            EXPECT_EQ(MemNextFreeHeapId(), MemHeapId{5});
        }
    }
    // With 2 to 7 in use, 8 is passed over as a power of two and 9 is next. The test relies on
    // nobody else holding 9, nor 5 at the check above.
    EXPECT_EQ(MemNextFreeHeapId(), MemHeapId{9});
    for (const MemHeapId id : made)
        MemHeapDestroy(id);
}

TEST(Heaps, EachThreadHasItsOwnDefaultHeap)
{
    const MemHeapId other = MemNextFreeHeapId();
    ASSERT_EQ(MemHeapCreate({"THREAD", other, SystemMemory{}, 64 << 10, 16}), ErrorCode::Ok);
    EXPECT_EQ(MemGetDefaultHeapId(), MemHeapId::Main);
    MemHeapId seenByWorker{};
    std::thread worker([&] {
        MemSetDefaultHeap(other);
        seenByWorker = MemGetDefaultHeapId();
        void* block = MemAlloc(32);
        EXPECT_EQ(MemHeapBase(other) < static_cast<std::byte*>(block), true);
        MemFree(block);
    });
    worker.join();
    // The worker wrote this variable without a lock; the join before this line makes reading it
    // here well defined.
    EXPECT_EQ(seenByWorker, other);
    EXPECT_EQ(MemGetDefaultHeapId(), MemHeapId::Main) << "the worker's choice is its own";

    MemSetDefaultHeap(MemHeapId{12345});
    EXPECT_EQ(MemAlloc(16), nullptr) << "with no default heap, allocations fail";
    // The default belongs to the thread, not to the test, so later tests on this thread would find
    // no heap if it were not put back.
    MemSetDefaultHeap(MemHeapId::Main);
    MemHeapDestroy(other);
}

TEST(Heaps, ThreadsAllocateAndFreeTogether)
{
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    const uint32_t usedBefore = MemStats(MemHeapId::Main).usedBlocks;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            std::mt19937 random(t);
            std::vector<std::byte*> mine;
            for (int i = 0; i < 5000; ++i) {
                if (mine.empty() || random() % 3) {
                    auto* block = static_cast<std::byte*>(MemAlloc(random() % 300));
                    if (!block) {
                        ADD_FAILURE() << "the main heap ran out";
                        return;
                    }
                    // Each thread marks its blocks with its own number. Were one block given to
                    // two threads at once, the check before the free could find the other's mark.
                    // Even a request for 0 bytes has room for this byte.
                    block[0] = static_cast<std::byte>(t);
                    mine.push_back(block);
                } else {
                    const size_t i = random() % mine.size();
                    EXPECT_EQ(mine[i][0], static_cast<std::byte>(t));
                    MemFree(mine[i]);
                    mine.erase(mine.begin() + static_cast<ptrdiff_t>(i));
                }
            }
            for (std::byte* block : mine)
                MemFree(block);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The blocks still held are freed at the end of each thread, so after the joins the count must
    // match the one taken before the start.
    EXPECT_EQ(MemStats(MemHeapId::Main).usedBlocks, usedBefore);
}

TEST(Heaps, FillPatternRepeats)
{
    std::array<std::byte, 7> out{};
    const std::array pattern = {std::byte{1}, std::byte{2}, std::byte{3}};
    // Seven bytes take the 3-byte pattern twice and then its first byte, so the last copy must be
    // cut short.
    MemFillPattern(out, pattern);
    EXPECT_EQ(out, (std::array<std::byte, 7>{std::byte{1}, std::byte{2}, std::byte{3}, std::byte{1}, std::byte{2},
                                             std::byte{3}, std::byte{1}}));
}

TEST_F(HeapTest, FreeBlocksArePoisonedForTheAddressSanitizer)
{
#ifndef STRANDEL_ASAN
    GTEST_SKIP() << "only the address sanitizer build can tell";
#else
    auto* block = static_cast<std::byte*>(MemAllocInHeap(heap, 64));
    void* neighbour = MemAllocInHeap(heap, 64);
    EXPECT_FALSE(__asan_region_is_poisoned(block, 64));
    MemFree(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block + 32)) << "freed data may not be touched";
    // A death test runs its statement in a separate process, so the bad write does not end this
    // one. The volatile access keeps the compiler from dropping a write nobody reads.
    EXPECT_DEATH(static_cast<volatile std::byte*>(block)[40] = std::byte{1}, "use-after-poison");
    block = static_cast<std::byte*>(MemAllocInHeap(heap, 64));
    EXPECT_FALSE(__asan_region_is_poisoned(block, 64)) << "a block handed out again is open";
    MemFree(block);
    MemFree(neighbour);
#endif
}

}  // namespace
}  // namespace core
