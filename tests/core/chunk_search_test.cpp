/*
 * Builds short runs of tagged chunks and checks which one a search by tag returns, telling them
 * apart by the place number in each payload. The search skips n matches and returns the next one.
 * It gives nothing once it meets the end tag, a chunk size that can't be right or the end of the
 * bytes.
 */
#include "core/image/chunk_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace core {
namespace {

/// Chunks of the given tags, each with one payload byte naming its place.
std::vector<std::byte> Chunks(std::initializer_list<std::string_view> tags, uint32_t size = 9)
{
    std::vector<std::byte> bytes;
    uint8_t place = 0;
    for (const std::string_view tag : tags) {
        const size_t at = bytes.size();
        // The size counts the 8-byte header, so 9 leaves one payload byte. Room for that byte is
        // kept even if a smaller size is asked for.
        bytes.resize(at + std::max<uint32_t>(size, kChunkHeaderSize + 1));
        std::memcpy(bytes.data() + at, tag.data(), 4);
        ByteView(bytes).SetU32(at + 4, size);
        bytes[at + 8] = std::byte{place++};
    }
    return bytes;
}

uint8_t PlaceOf(const std::optional<ByteView>& chunk)
{
    return chunk ? ChunkPayload(*chunk).U8(0) : 0xFF;
}

TEST(ChunkSearch, CountsMatchesUpToTheEndTag)
{
    constexpr ChunkTag kImage = MakeChunkTag("IMGD");
    constexpr ChunkTag kPalette = MakeChunkTag("CLUT");
    constexpr ChunkTag kEnd = MakeChunkTag("ENDD");
    std::vector<std::byte> bytes = Chunks({"IMGD", "CLUT", "IMGD", "ENDD", "CLUT"});
    const ByteView view(bytes);
    EXPECT_EQ(PlaceOf(ChunkFind(view, kImage, kEnd, 0)), 0);
    EXPECT_EQ(PlaceOf(ChunkFind(view, kImage, kEnd, 1)), 2) << "n = 1 skips the first match";
    EXPECT_EQ(PlaceOf(ChunkFind(view, kPalette, kEnd, 0)), 1);
    EXPECT_FALSE(ChunkFind(view, kPalette, kEnd, 1)) << "a match after the end tag does not count";
    EXPECT_FALSE(ChunkFind(view, kImage, kEnd, 2));

    std::vector<std::byte> endFirst = Chunks({"ENDD", "IMGD"});
    EXPECT_FALSE(ChunkFind(ByteView(endFirst), kImage, kEnd, 0));
}

TEST(ChunkSearch, DamagedSequencesAreRefused)
{
    constexpr ChunkTag kImage = MakeChunkTag("IMGD");
    constexpr ChunkTag kEnd = MakeChunkTag("ENDD");
    // The first chunk is spoilt, which the search must step over to reach IMGD: 0 would not move
    // it on, 7 is less than a header, and 1000 runs past the 27 bytes.
    for (const uint32_t size : {0u, 7u, 1000u}) {
        std::vector<std::byte> bytes = Chunks({"CLUT", "IMGD", "ENDD"});
        ByteView(bytes).SetU32(4, size);
        EXPECT_FALSE(ChunkFind(ByteView(bytes), kImage, kEnd, 0)) << size;
    }
    std::vector<std::byte> noEnd = Chunks({"CLUT", "CLUT"});
    EXPECT_FALSE(ChunkFind(ByteView(noEnd), kImage, kEnd, 0));
}

}  // namespace
}  // namespace core
