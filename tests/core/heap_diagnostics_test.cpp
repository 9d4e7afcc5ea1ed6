/*
 * Checks what the heap's diagnostic settings add: group names on blocks, a fill for freed memory,
 * sentinel checks and the written breakdown. Most tests call Make with the settings they need,
 * which installs them, creates a small heap and collects each output line in a vector. They then
 * allocate, damage or free blocks and compare names, bytes or lines. The settings belong to the
 * whole process, so teardown puts quiet ones back.
 */
#include "core/memory/diagnostics.h"
#include "core/memory/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace core {
namespace {

constexpr uint32_t kHeapSize = 64 << 10;

/// A heap made under a diagnostic configuration, which is put back afterwards.
class DiagnosedHeap : public testing::Test {
protected:
    void Make(MemConfig config)
    {
        // The callback holds a pointer to this fixture, so it must not stay installed once the
        // fixture is gone.
        config.output = [this](std::string_view line) { lines.emplace_back(line); };
        MemConfigure(std::move(config));
        heap = MemNextFreeHeapId();
        ASSERT_EQ(MemHeapCreate({"DIAG", heap, SystemMemory{}, kHeapSize, 16}), ErrorCode::Ok);
    }
    void TearDown() override
    {
        // The heap is destroyed under the settings it was made with; only then are they replaced
        // by ones that don't refer to the fixture.
        MemHeapDestroy(heap);
        MemConfigure({.output = [](std::string_view) {}});
    }

    MemHeapId heap{};
    std::vector<std::string> lines;
};

TEST_F(DiagnosedHeap, GroupStackHoldsFiveNames)
{
    Make({.debugRecords = true});
    MemSetGroupName(heap, "first");
    // The name in use takes one of the five places, so four of the six pushes count.
    for (int i = 0; i < 6; ++i)
        MemPushGroup(heap);
    MemSetGroupName(heap, "a name longer than fifteen");
    void* block = MemAllocInHeap(heap, 40);
    // Names are cut to 15 characters.
    EXPECT_EQ(MemBlockGroupName(block), "a name longer t");
    MemSetGroupName(heap, "sixth");
    // Three pops lead from the fifth level back to the second, which was pushed while "first" was
    // the name and never renamed.
    for (int i = 0; i < 3; ++i)
        MemPopGroup(heap);
    void* second = MemAllocInHeap(heap, 40);
    EXPECT_EQ(MemBlockGroupName(second), "first") << "four pushes took effect, the rest did nothing";
    // The first of these pops reaches the bottom level. The second has nothing left to remove and
    // leaves the name alone.
    MemPopGroup(heap);
    MemPopGroup(heap);
    void* third = MemAllocInHeap(heap, 40);
    EXPECT_EQ(MemBlockGroupName(third), "first");
    {
        const ScopedMemGroup scope(heap, "scoped");
        void* fourth = MemAllocInHeap(heap, 40);
        EXPECT_EQ(MemBlockGroupName(fourth), "scoped");
        MemFree(fourth);
    }
    void* fifth = MemAllocInHeap(heap, 40);
    EXPECT_EQ(MemBlockGroupName(fifth), "first");
    for (void* b : {block, second, third, fifth})
        MemFree(b);
}

TEST_F(DiagnosedHeap, WithoutDebugRecordsNoBlockHasAGroup)
{
    Make({});
    MemSetGroupName(heap, "group");
    void* block = MemAllocInHeap(heap, 40);
    // Without records the answer is no name at all, not an empty one.
    EXPECT_EQ(MemBlockGroupName(block), std::nullopt);
    MemFree(block);
}

TEST_F(DiagnosedHeap, FreedMemoryIsFilled)
{
    Make({.fillFreed = true});
    auto* block = static_cast<std::byte*>(MemAllocInHeap(heap, 64));
    void* neighbour = MemAllocInHeap(heap, 64);
    std::memset(block, 0x11, 64);
    // The saved copy starts at the heap's base, so this offset finds the block's bytes there
    // without reading through the freed pointer.
    const size_t offset = block - MemHeapBase(heap);
    MemFree(block);
    std::vector<std::byte> copy(kHeapSize);
    MemHeapSave(heap, copy);
    // The first 16 bytes of a free block hold its place in the free tree.
    for (size_t i = 16; i < 64; ++i)
        EXPECT_EQ(copy[offset + i], std::byte{0xCC}) << i;
    MemFree(neighbour);
}

TEST_F(DiagnosedHeap, ADestroyedHeapLeavesTheCallersMemoryFilled)
{
    MemConfigure({.fillFreed = true, .output = [](std::string_view) {}});
    alignas(16) static std::byte memory[4096];
    // Neither 0x11 nor the 0x22 below is the fill value, so any 0xCC found at the end was written
    // by the heap.
    std::memset(memory, 0x11, sizeof memory);
    const MemHeapId given = MemNextFreeHeapId();
    ASSERT_EQ(MemHeapCreate({"GIVEN", given, static_cast<void*>(memory), sizeof memory, 16}), ErrorCode::Ok);
    void* block = MemAllocInHeap(given, 100);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x22, 100);
    // The block still in use is not visited, but the whole memory is filled all the same.
    MemHeapDestroy(given);
    EXPECT_TRUE(std::ranges::all_of(memory, [](std::byte b) { return b == std::byte{0xCC}; }));
    // Left at its default, heap would make the teardown destroy the id with value zero, which this
    // test never created.
    heap = given;  // destroyed already; the teardown's destroy finds nothing
}

TEST_F(DiagnosedHeap, DamagedFooterIsReported)
{
    Make({.checks = true, .breakdownOnError = true});
    auto* block = static_cast<std::byte*>(MemAllocInHeap(heap, 64));
    void* neighbour = MemAllocInHeap(heap, 64);
    EXPECT_EQ(MemCheckSentinelAll(heap), std::nullopt);
    const size_t offset = block - MemHeapBase(heap);
    uint32_t footer = 0;
    // The footer is the four bytes straight after the 64 that were asked for.
    std::memcpy(&footer, block + 64, sizeof footer);
    // Adding 16 makes the footer disagree with the rest of the block while the contents stay
    // untouched.
    const uint32_t damaged = footer + 16;
    std::memcpy(block + 64, &damaged, sizeof damaged);

    char expected[80];
    // The message names the block by its offset from the heap's base, in eight hex digits, not by
    // its address.
    std::snprintf(expected, sizeof expected, "MemCheckSentinelAll: block %08zx has sentinel mismatch", offset);
    EXPECT_EQ(MemCheckSentinelAll(heap), expected);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("MemHeapBreakdown: ") + expected);
    EXPECT_EQ(lines[1].rfind("heap ", 0), 0u) << "the heap's summary follows";
    EXPECT_EQ(lines.back(), "") << "an empty line ends the report";

    // The heap has to be whole again before the blocks are freed.
    std::memcpy(block + 64, &footer, sizeof footer);
    EXPECT_EQ(MemCheckSentinelAll(heap), std::nullopt);
    MemFree(block);
    MemFree(neighbour);
}

TEST_F(DiagnosedHeap, BreakdownListsEveryBlock)
{
    Make({});
    void* block = MemAllocInHeap(heap, 100);
    MemHeapBreakdown(heap, BreakdownDetail::Everything);
    ASSERT_GE(lines.size(), 9u);
    char summary[80];
    // Here the base is a full address, unlike the offset in the sentinel message. The size prints
    // as 00010000, which is 64 << 10 in hex.
    std::snprintf(summary, sizeof summary, "heap %d-DIAG (address/size=%08zx/%08x)", static_cast<int>(heap),
                  reinterpret_cast<uintptr_t>(MemHeapBase(heap)), kHeapSize);
    EXPECT_EQ(lines[0], summary);
    EXPECT_EQ(lines[1], "  blocks used/free=1(1pk)/1(1pk)");
    EXPECT_EQ(lines[3], "  release used/free/peak=0K/\?\?\?/0K");
    // A block's kind stands at a fixed column, four characters from position 29, so a change to
    // the line's layout breaks these checks.
    const auto kind = [&](size_t line) { return lines[line].substr(29, 4); };
    EXPECT_EQ(kind(5), "HEAD");
    EXPECT_EQ(kind(6), "USED");
    EXPECT_EQ(kind(7), "FREE");
    EXPECT_EQ(kind(8), "TAIL");
    EXPECT_NE(lines[9].find("LIST"), std::string::npos) << "then the free list";
    MemFree(block);
}

}  // namespace
}  // namespace core
