// Streaming buffer pools loading items of the compiled animation data in the background.

#include "anim/people_clips.h"
#include "anim/stream_pool.h"
#include "anim_data.h"

#include "core/memory/heap.h"
#include "core/resource/resource_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace anim {
namespace {

// The tests ask one pool of two buffers for items and check which loads reach the callback, in
// what order, and what state each buffer is left in. Heard appends a record for each filled buffer
// to the shared list, which SetUp empties. Background requests need ResWaitIdle or a poll before
// the list is read, while StreamPoolLoadNow has called back by the time it returns. Each test must
// end with no load outstanding, which TearDown checks.
struct Filled {
    int32_t pool;
    uint32_t client;
    uint16_t firstWord;
};
// Global because the callback receives only the pool, the buffer and the client number, with no
// way back to the fixture.
std::vector<Filled> filled;

// Joins the first two bytes with the low one first, so 0x34 0x12 reads as 0x1234. The buffer must
// hold at least two bytes.
void Heard(int32_t pool, std::span<std::byte> buffer, uint32_t client)
{
    filled.push_back({pool, client,
                      static_cast<uint16_t>(static_cast<uint16_t>(buffer[0]) | static_cast<uint16_t>(buffer[1]) << 8)});
}

class StreamPoolTest : public testing::AnimDataFileTest {
protected:
    void SetUp() override
    {
        AnimDataFileTest::SetUp();
        filled.clear();
        StreamPoolsStart(2);
        pool_ = StreamPoolAlloc(core::MemHeapId::Main, 2, kBufferBytes, 0, Heard);
        ASSERT_GE(pool_, 0);
    }
    void TearDown() override
    {
        (void)core::ResSetStreamTiming(file_, 0, 0, 0, 0);
        // The pools go before the base fixture is torn down, as their loads read from its file.
        StreamPoolsShutdown();
        EXPECT_EQ(StreamPoolsOutstanding(), 0u);
        AnimDataFileTest::TearDown();
    }

    // Large enough for a skeleton item but too small for the people bank, which the size test
    // relies on.
    static constexpr uint32_t kBufferBytes = 4096;
    int32_t pool_ = -1;
};

TEST_F(StreamPoolTest, TwoBuffersQueueFourRequestsAndIgnoreAFifth)
{
    // Holding both buffers keeps every request in the queue, so the limit can be seen: clients 0
    // to 3 are kept and client 4 is dropped.
    StreamPoolHold(pool_, 0);
    StreamPoolHold(pool_, 1);
    for (uint32_t client = 0; client < 5; ++client)
        StreamPoolRequest(pool_, file_, kFigureSkeletonItem, client);
    EXPECT_EQ(StreamPoolQueued(pool_), 4u);
    EXPECT_TRUE(filled.empty());  // every buffer is held: nothing can start

    // One free buffer is enough for all four loads. They pass through buffer 1 in turn, each
    // overwriting the last, because a filled buffer that nobody holds may be used again.
    StreamPoolRelease(pool_, 1);
    core::ResWaitIdle(core::ResWaitMode::Wait);
    ASSERT_EQ(filled.size(), 4u);
    for (uint32_t client = 0; client < 4; ++client)
        EXPECT_EQ(filled[client].client, client);  // in the order asked for
    EXPECT_EQ(StreamPoolBufferState(pool_, 1), kBufferFilled);
    EXPECT_EQ(StreamPoolBufferState(pool_, 0), kBufferHeld);
}

TEST_F(StreamPoolTest, ACancelledLoadFinishesWithoutItsCallback)
{
    Timed();
    StreamPoolRequest(pool_, file_, kFigureSkeletonItem, 1);
    StreamPoolRequest(pool_, file_, kPlayerSkeletonItem, 2);
    EXPECT_EQ(StreamPoolBufferState(pool_, 0), kBufferLoading);
    StreamPoolCancel(pool_, file_, kFigureSkeletonItem);  // in flight
    StreamPoolCancel(pool_, file_, kPlayerSkeletonItem);  // still queued: it goes
    // The load in flight cannot be taken back, so it still counts until it finishes; only the
    // queued one has left.
    EXPECT_EQ(StreamPoolQueued(pool_), 1u);
    Settle();
    core::ResStreamPoll(0);
    EXPECT_TRUE(filled.empty());
    EXPECT_EQ(StreamPoolBufferState(pool_, 0), 0);  // not filled
    EXPECT_EQ(StreamPoolsOutstanding(), 0u);
}

TEST_F(StreamPoolTest, ItemsLargerThanTheBuffersAreNotLoaded)
{
    StreamPoolRequest(pool_, file_, kPeopleBankItem, 7);  // the bank is larger than 4096 bytes
    StreamPoolLoadNow(pool_, file_, kPeopleBankItem, 8);
    core::ResWaitIdle(core::ResWaitMode::Wait);
    EXPECT_TRUE(filled.empty());
    EXPECT_EQ(StreamPoolsOutstanding(), 0u);
    // An item that fits still loads after the two refusals, so they left the pool usable.
    StreamPoolLoadNow(pool_, file_, kFigureSkeletonItem, 9);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].client, 9u);
}

TEST_F(StreamPoolTest, ARequestForAnItemThatIsNotThereIsDroppedAndTheQueueGoesOn)
{
    // An index past the last item cannot start a load. It has to give up its place, or the valid
    // request behind it would wait for ever.
    StreamPoolRequest(pool_, file_, core::ResItemCount(file_) + 3, 1);
    StreamPoolRequest(pool_, file_, kFigureSkeletonItem, 2);
    core::ResWaitIdle(core::ResWaitMode::Wait);
    ASSERT_EQ(filled.size(), 1u) << "the pool still waits for the load that could not start";
    EXPECT_EQ(filled[0].client, 2u);
    EXPECT_EQ(StreamPoolsOutstanding(), 0u);
}

TEST_F(StreamPoolTest, ADetachedPoolLeavesItsHeldBuffersToTheClient)
{
    StreamPoolLoadNow(pool_, file_, kFigureSkeletonItem, 3);
    StreamPoolHold(pool_, 0);
    const std::vector<std::byte> expected = Item(kFigureSkeletonItem);
    // Only held buffers are handed over, so one of the two comes back, and its bytes outlive the
    // pool.
    std::vector<DetachedBuffer> kept = StreamPoolDetach(pool_);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].index, 0u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), kept[0].bytes.get()));
    EXPECT_FALSE(StreamPoolIsHeld(pool_, 0));                                   // the pool is gone
    EXPECT_EQ(StreamPoolAlloc(core::MemHeapId::Main, 1, 16, 0, Heard), pool_);  // and free again
}

TEST_F(StreamPoolTest, BuffersComeFromThePoolsHeapAndAPoolItCannotHoldIsNotMade)
{
    const uint32_t usedBefore = core::MemStats(core::MemHeapId::Main).usedBlocks;
    const int32_t second = StreamPoolAlloc(core::MemHeapId::Main, 3, 64, 0, Heard);
    ASSERT_GE(second, 0);
    // Three buffers add exactly three blocks.
    EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBlocks, usedBefore + 3);
    StreamPoolDestroy(second);
    EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBlocks, usedBefore);
    // Two buffers of 3 MB cannot both come from a 4 MB heap: no pool, and the first buffer goes back.
    EXPECT_EQ(StreamPoolAlloc(core::MemHeapId::Main, 2, 3 << 20, 0, Heard), -1);
    EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBlocks, usedBefore);
    EXPECT_EQ(StreamPoolAlloc(core::MemHeapId::Main, 1, 16, 0, Heard), second);  // the slot is still free
}

}  // namespace
}  // namespace anim
