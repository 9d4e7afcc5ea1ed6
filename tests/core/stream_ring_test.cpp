/*
 * Queues chunked streams from memory and from a resource file into a ring buffer, and checks which
 * channel gets each chunk, in what order and where in memory. Test streams are built with a
 * recognisable fill byte, so a chunk can be told apart even when ids repeat. The usual path is to
 * create a ring, set routes, queue a stream, then take chunks from a channel and release them;
 * releasing is what frees room for the rest of a stream larger than the ring. Chunks taken but not
 * yet released must keep their contents.
 */
#include "core/stream/stream_ring.h"

#include "core/resource/resource_writer.h"
#include "file_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace core {
namespace {

// Handed to each queue call as the id that closes a stream, so no ordinary chunk in these tests
// may use it.
constexpr uint32_t kEnd = 0x454E4421;

/// Chunks of the given ids, each `length` bytes with a payload that names its place, then an end chunk.
std::vector<std::byte> Stream(const std::vector<uint32_t>& ids, uint32_t length, uint8_t mark = 0)
{
    std::vector<std::byte> bytes;
    // Runs one past the last id; that extra round writes the end chunk.
    for (size_t i = 0; i <= ids.size(); ++i) {
        const uint32_t size = i < ids.size() ? length : 8;
        const size_t at = bytes.size();
        // Fills the whole new chunk, header included, and the two writes below then replace the
        // header. The view is made anew after each resize because the buffer may have moved.
        bytes.resize(at + size, std::byte{static_cast<uint8_t>(mark + i)});
        ByteView(bytes).SetU32(at, i < ids.size() ? ids[i] : kEnd);
        ByteView(bytes).SetU32(at + 4, size);
    }
    return bytes;
}

// Keeps a ring together with the memory it lives in. The destructor's body runs before the members
// go, so the ring is destroyed while its memory still exists.
struct Ring {
    // Adds the bookkeeping size on top, so that `dataBytes` is roughly what remains for chunks.
    explicit Ring(size_t dataBytes, uint32_t slots = 4, uint32_t routes = 2, uint32_t channels = 2)
        : memory(StreamRingOverhead(slots, routes, channels) + dataBytes)
    {
        channel = StreamRingCreate(slots, routes, channels, memory);
    }
    ~Ring() { StreamRingDestroy(channel); }

    /// Takes and releases everything queued in a channel; the id of each chunk.
    std::vector<uint32_t> Drain(uint32_t n)
    {
        std::vector<uint32_t> ids;
        StreamChannelT* target = StreamChannel(channel, n);
        while (std::byte* chunk = StreamChannelNext(target)) {
            // Read before the release, after which the ring may reuse the bytes.
            ids.push_back(ByteView(std::span(chunk, 8)).U32(0));
            StreamChunkRelease(target, chunk);
        }
        return ids;
    }

    std::vector<std::byte> memory;
    // The handle from creation also serves for the ring-wide calls: routes, state, flush and
    // channel lookup.
    StreamChannelT* channel = nullptr;
};

// The buffer is big enough for each of the first three attempts, so they are refused for their
// counts: a single slot, 17 routes, and more channels than routes. The `tight` buffer has valid
// counts and is one byte short.
TEST(StreamRing, CountsAndSizesAreChecked)
{
    std::vector<std::byte> memory(StreamRingOverhead(4, 17, 1) + 20000);
    EXPECT_EQ(StreamRingCreate(1, 1, 1, memory), nullptr);
    EXPECT_EQ(StreamRingCreate(4, 17, 1, memory), nullptr);
    EXPECT_EQ(StreamRingCreate(4, 2, 3, memory), nullptr);
    std::vector<std::byte> tight(StreamRingOverhead(4, 2, 2) + kStreamSmallestRing - 1);
    EXPECT_EQ(StreamRingCreate(4, 2, 2, tight), nullptr);
    Ring ring(20000);
    ASSERT_NE(ring.channel, nullptr);
    // Allows up to 64 bytes to be lost to alignment.
    EXPECT_GE(StreamRingSize(ring.channel), 20000u - 64);
    // Routes and channels count from 1, so route 2 of 2 is the last. It catches what no other
    // route matched, which a different mask would break. The next call names channel 3 of 2.
    EXPECT_FALSE(StreamRouteSet(ring.channel, 2, 0xFF, 1, 1)) << "the last route keeps mask and value 0";
    EXPECT_FALSE(StreamRouteSet(ring.channel, 1, 0, 0, 3));
    EXPECT_EQ(StreamChannel(ring.channel, 3), nullptr);
}

TEST(StreamRing, RoutesSendChunksToTheirChannels)
{
    Ring ring(20000);
    // An id goes to channel 2 when its top byte is 1: 0x01FFFFFF & 0xFF000000 is 0x01000000.
    // 0x02000000 fails that test and falls to channel 1.
    ASSERT_TRUE(StreamRouteSet(ring.channel, 1, 0xFF000000, 0x01000000, 2));
    const std::vector<std::byte> stream = Stream({0x01000005, 0x00000007, 0x01FFFFFF, 0x02000000}, 100);
    ASSERT_NE(StreamQueueMemory(ring.channel, stream, kEnd), 0u);
    // Two matching chunks of 100 bytes each, headers included.
    EXPECT_EQ(StreamChannelQueued(StreamChannel(ring.channel, 2)), 200u);
    EXPECT_EQ(ring.Drain(2), (std::vector<uint32_t>{0x01000005, 0x01FFFFFF}));
    EXPECT_EQ(ring.Drain(1), (std::vector<uint32_t>{7, 0x02000000, kEnd})) << "the end chunk goes by the catch-all too";
    EXPECT_TRUE(StreamChannelDone(ring.channel));
}

TEST(StreamRing, TheNextStreamStartsOnABoundary)
{
    Ring ring(20000);
    const std::vector<std::byte> first = Stream({1, 2}, 100, 10);
    const std::vector<std::byte> second = Stream({3}, 100, 20);
    ASSERT_NE(StreamQueueMemory(ring.channel, first, kEnd), 0u);
    ASSERT_NE(StreamQueueMemory(ring.channel, second, kEnd), 0u);
    StreamChannelT* channel = StreamChannel(ring.channel, 1);
    // All chunks are held until the end, so their addresses can be compared while none of the
    // space is reused.
    std::vector<std::byte*> chunks;
    while (std::byte* chunk = StreamChannelNext(channel))
        chunks.push_back(chunk);
    // Two chunks and an end from the first stream, one chunk and an end from the second. Index 3
    // is therefore where the second stream begins.
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_EQ(static_cast<uint8_t>(chunks[3][8]), 20);
    EXPECT_EQ((chunks[3] - chunks[0]) % 64, 0) << "after the end chunk the next stream is 64-byte aligned";
    for (std::byte* chunk : chunks)
        StreamChunkRelease(channel, chunk);
}

// Pushes 50,008 bytes through a ring of about 8000. The ring stalls when full, and each release
// must let more of the stream in until all 101 chunks have passed.
TEST(StreamRing, AFullRingStallsAndResumesOnRelease)
{
    Ring ring(8000);
    // All ids are equal, so order is judged by the payload byte, which runs from 0 to 99 without
    // wrapping.
    std::vector<uint32_t> ids(100, 9);
    const std::vector<std::byte> stream = Stream(ids, 500);
    ASSERT_NE(StreamQueueMemory(ring.channel, stream, kEnd), 0u);
    EXPECT_EQ(StreamRingState(ring.channel), StreamState::Stalled);
    StreamChannelT* channel = StreamChannel(ring.channel, 1);
    std::vector<uint8_t> marks;
    // The bound turns a stream that does not end into a failed count and not a hang.
    for (int guard = 0; guard < 1000; ++guard) {
        std::byte* chunk = StreamChannelNext(channel);
        if (!chunk)
            break;
        marks.push_back(static_cast<uint8_t>(chunk[8]));
        StreamChunkRelease(channel, chunk);
    }
    ASSERT_EQ(marks.size(), 101u);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(marks[i], static_cast<uint8_t>(i)) << i;
    EXPECT_TRUE(StreamChannelDone(ring.channel));
}

// The first stream is too big for the ring and the second waits behind it, so the flush has to
// drop chunks already in the ring, the unread rest and a stream not yet begun.
TEST(StreamRing, AFlushDropsWhatWasQueued)
{
    Ring ring(8000);
    const std::vector<std::byte> first = Stream(std::vector<uint32_t>(100, 9), 500);
    const std::vector<std::byte> second = Stream({5}, 100);
    ASSERT_NE(StreamQueueMemory(ring.channel, first, kEnd), 0u);
    ASSERT_NE(StreamQueueMemory(ring.channel, second, kEnd), 0u);
    StreamFlush(ring.channel);
    EXPECT_EQ(StreamChannelQueued(ring.channel), 0u);
    EXPECT_EQ(StreamRingState(ring.channel), StreamState::Idle);
    const std::vector<std::byte> third = Stream({6}, 100);
    ASSERT_NE(StreamQueueMemory(ring.channel, third, kEnd), 0u);
    EXPECT_EQ(ring.Drain(1), (std::vector<uint32_t>{6, kEnd})) << "nothing of the flushed streams is left";
}

// The stream fits entirely, so the ring is idle although its chunks are unread. One chunk is taken
// and kept across the flush; the next stream must start further on, at a 64-byte boundary, and
// leave the held bytes alone.
TEST(StreamRing, AFlushOfAnIdleRingKeepsTheNextStreamClearOfAChunkStillHeld)
{
    Ring ring(20000);
    const std::vector<std::byte> first = Stream({1, 2}, 100, 10);
    ASSERT_NE(StreamQueueMemory(ring.channel, first, kEnd), 0u);
    ASSERT_EQ(StreamRingState(ring.channel), StreamState::Idle);
    StreamChannelT* channel = StreamChannel(ring.channel, 1);
    std::byte* held = StreamChannelNext(channel);
    ASSERT_NE(held, nullptr);
    StreamFlush(ring.channel);
    const std::vector<std::byte> next = Stream({6}, 100, 40);
    ASSERT_NE(StreamQueueMemory(ring.channel, next, kEnd), 0u);
    std::byte* fresh = StreamChannelNext(channel);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ByteView(std::span(fresh, 8)).U32(0), 6u) << "nothing of the flushed stream is left";
    EXPECT_EQ(static_cast<uint8_t>(held[8]), 10) << "the held chunk is not written over";
    EXPECT_GT(fresh, held);
    EXPECT_EQ((fresh - held) % 64, 0);
    // Released in the order they were taken, the older chunk first.
    StreamChunkRelease(channel, held);
    StreamChunkRelease(channel, fresh);
    EXPECT_EQ(ring.Drain(1), (std::vector<uint32_t>{kEnd}));
}

// A length of 0 is smaller than the header and would give no way to find the next chunk. The
// reader still receives an end chunk, so a loop waiting for the channel to finish does not wait
// forever.
TEST(StreamRing, DamagedLengthsEndTheStream)
{
    Ring ring(20000);
    std::vector<std::byte> stream = Stream({1, 2, 3}, 100);
    // The second chunk starts at 100 and its size field lies 4 bytes in.
    ByteView(stream).SetU32(104, 0);  // the second chunk's length
    ASSERT_NE(StreamQueueMemory(ring.channel, stream, kEnd), 0u);
    EXPECT_EQ(ring.Drain(1), (std::vector<uint32_t>{1, kEnd})) << "the first chunk, then an end chunk in its place";
    EXPECT_TRUE(StreamChannelDone(ring.channel));
}

// Starts the resource layer on top of the file fixture and stops it before the fixture is torn
// down.
class StreamRingFileTest : public test::FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        ASSERT_EQ(ResInit({8, 0}), ErrorCode::Ok);
    }
    void TearDown() override
    {
        (void)ResShutdown();
        FileFixture::TearDown();
    }
};

TEST_F(StreamRingFileTest, FileStreamsArriveWhileTheReaderKeepsUp)
{
    std::vector<uint32_t> ids(300);
    // Every third id gets a top byte of 1 and is routed to channel 2. That makes 100 chunks there
    // and 200 in channel 1, plus the end.
    for (uint32_t i = 0; i < ids.size(); ++i)
        ids[i] = i % 3 == 0 ? 0x01000000 | i : i;
    const std::vector<std::byte> stream = Stream(ids, 700);
    ResWriter writer = ResWriterCreate({2, 16});
    (void)ResWriterAddItem(writer, "movie", stream, 0);
    (void)ResWriterAddItem(writer, "other", {}, 0);
    WriteFile(Install() + "movies.res", ResWriterFinish(writer));
    ResFileT* file = ResOpen("movies.res", FsDeviceOf(FsKind::Install));
    ASSERT_NE(file, nullptr);

    // The stream is about 210,000 bytes, so this ring has to be refilled several times while the
    // loop reads.
    Ring ring(40000);
    ASSERT_TRUE(StreamRouteSet(ring.channel, 1, 0xFF000000, 0x01000000, 2));
    StreamSetLowWater(ring.channel, 10000);
    ASSERT_NE(StreamQueueFile(ring.channel, {file, 0}, 0, kEnd), 0u);
    std::vector<uint32_t> seen[2];
    for (int spins = 0; spins < 2000000 && !(StreamChannelDone(ring.channel)); ++spins) {
        // Both channels are polled in each pass, since unreleased chunks of either one keep space
        // in the shared ring occupied.
        for (uint32_t n = 1; n <= 2; ++n) {
            StreamChannelT* channel = StreamChannel(ring.channel, n);
            if (std::byte* chunk = StreamChannelNext(channel)) {
                seen[n - 1].push_back(ByteView(std::span(chunk, 8)).U32(0));
                StreamChunkRelease(channel, chunk);
            }
        }
    }
    // If the spin limit ran out first, the count is short and the test stops here. The end chunk
    // accounts for the extra one.
    ASSERT_EQ(seen[0].size() + seen[1].size(), ids.size() + 1);
    std::vector<uint32_t> expectedOne;
    std::vector<uint32_t> expectedTwo;
    // Repeats the routing rule on the ids. Order is checked within each channel; how the two
    // interleave is left open.
    for (const uint32_t id : ids)
        (id >> 24 == 1 ? expectedTwo : expectedOne).push_back(id);
    expectedOne.push_back(kEnd);
    EXPECT_EQ(seen[0], expectedOne);
    EXPECT_EQ(seen[1], expectedTwo);
}

}  // namespace
}  // namespace core
