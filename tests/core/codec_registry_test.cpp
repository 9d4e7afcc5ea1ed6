/*
 * Checks how the codec library starts and stops, what its codec table holds, which ids its calls
 * refuse, its job label, and who owns the output buffers. The codec table, the started state and
 * the last error are shared by the whole library, so the cases run against state that outlives a
 * single call. Each case expects to find the library started, and the two that stop it start it
 * again before they end. The buffer cases pass a GcmpBuffer through GcmpDecompressAll and then
 * look at its data pointer, size and position.
 */
#include "codec_fixture.h"

#include <array>

namespace core::codec_test {
namespace {

using RegistryTest = CodecTest;

TEST_F(RegistryTest, StartingTwiceFailsAndKeepsTheTable)
{
    // The entry's address is kept so that the last check can tell a table left in place from one
    // rebuilt by the failed second start.
    const GcmpCodec* before = GcmpFindCodec(Id(GcmpCodecId::Lzh1));
    EXPECT_EQ(GcmpInit(), ErrorCode::GcmpAlreadyStarted);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::GcmpAlreadyStarted);
    EXPECT_TRUE(GcmpIsInitialised());
    EXPECT_EQ(GcmpFindCodec(Id(GcmpCodecId::Lzh1)), before);
}

TEST_F(RegistryTest, StoppingWhenStoppedFailsAndStartingAgainWorks)
{
    ASSERT_EQ(GcmpShutdown(), ErrorCode::Ok);
    EXPECT_FALSE(GcmpIsInitialised());
    EXPECT_EQ(GcmpShutdown(), ErrorCode::GcmpNotStarted);
    // Id 0 is a built-in codec while the library runs, so a null here shows that the table is gone
    // and not that the id is unknown.
    EXPECT_EQ(GcmpFindCodec(0), nullptr);
    Bytes out;
    EXPECT_EQ(GcmpCompressBytes(Id(GcmpCodecId::None), FromText("abc"), out), ErrorCode::GcmpUnknownCodec);
    // Ends the case with the library started, as it was at the beginning.
    ASSERT_EQ(GcmpInit(), ErrorCode::Ok);
}

TEST_F(RegistryTest, TableHoldsTheBuiltInCodecsInIdOrder)
{
    // The position in this list is the codec's id, so the order matters: LZH1 stands at 5, the one
    // id expected to stream.
    constexpr std::array kTags = {"NONE"_cc, "RLE1"_cc, "HUFF"_cc, "LZM1"_cc, "IPU1"_cc, "LZH1"_cc};
    for (uint8_t id = 0; id < kTags.size(); ++id) {
        ASSERT_NE(GcmpFindCodec(id), nullptr);
        EXPECT_EQ(GcmpFindCodec(id)->tag, kTags[id]);
        EXPECT_EQ(GcmpCanStream(id), id == Id(GcmpCodecId::Lzh1)) << int{id};
    }
}

TEST_F(RegistryTest, StoppingRefusesWhileABlockCodecJobIsOpen)
{
    const Bytes data = FromText("kept open");
    GcmpBuffer input{.data = const_cast<uint8_t*>(data.data()), .size = static_cast<uint32_t>(data.size())};
    GcmpBuffer output{};
    GcmpJob* job = GcmpJobOpen(Id(GcmpCodecId::Lzh1), GcmpMode::Compress, input, output);
    ASSERT_NE(job, nullptr);
    // A refused stop reports the same code as a stop when nothing is started, so the code alone
    // doesn't tell the two apart.
    EXPECT_EQ(GcmpShutdown(), ErrorCode::GcmpNotStarted);
    GcmpJobClose(job);
    // The refused stop already freed the table; the block codec itself is still started.
    EXPECT_FALSE(GcmpIsInitialised());
    // The start reports an error because the block codec never stopped, yet it rebuilds the table,
    // which is why the library counts as initialised afterwards.
    EXPECT_EQ(GcmpInit(), ErrorCode::GcmpAlreadyStarted);
    EXPECT_TRUE(GcmpIsInitialised());
}

TEST_F(RegistryTest, UnknownIdsAreRefusedByEveryEntry)
{
    // The built-in ids are 0 to 5, so 6 is the first one past the table and 255 the highest an id
    // can be.
    for (const uint8_t id : {uint8_t{6}, uint8_t{7}, uint8_t{200}, uint8_t{255}}) {
        Bytes out;
        EXPECT_EQ(GcmpCompressBytes(id, FromText("data"), out), ErrorCode::GcmpUnknownCodec);
        EXPECT_EQ(GcmpDecompressBytes(id, FromText("data"), 0, out), ErrorCode::GcmpUnknownCodec);
        GcmpBuffer input{};
        GcmpBuffer output{};
        EXPECT_EQ(GcmpJobOpen(id, GcmpMode::Decompress, input, output), nullptr);
        EXPECT_EQ(GetLastErrorCode(), ErrorCode::GcmpUnknownCodec);
        EXPECT_FALSE(GcmpCanStream(id));
    }
}

TEST_F(RegistryTest, JobLabelKeepsThirtyOneCharactersAndEmptyRestoresTheDefault)
{
    EXPECT_EQ(GcmpJobLabel(), "GCMP.LIB");
    GcmpSetJobLabel("RLR-12-3");
    EXPECT_EQ(GcmpJobLabel(), "RLR-12-3");
    GcmpSetJobLabel("RLR:0123456789012345678901234567890123456789");
    // Four characters of "RLR:" and 27 digits make the 31 that are kept; the rest is dropped
    // without an error.
    EXPECT_EQ(GcmpJobLabel(), "RLR:012345678901234567890123456");
    GcmpSetJobLabel({});
    EXPECT_EQ(GcmpJobLabel(), "GCMP.LIB");
}

TEST_F(RegistryTest, LibraryOutputStartsAtTwiceTheInputGrowsAndIsTrimmed)
{
    // Three records of 255 bytes each unpack to 765 from only 9 bytes, far more than a first
    // buffer of 18 bytes can hold, so the output has to grow.
    const Bytes packed = {0x21, 'x', 255, 0x21, 'y', 255, 0x21, 'z', 255};
    GcmpBuffer input{.data = const_cast<uint8_t*>(packed.data()), .size = static_cast<uint32_t>(packed.size())};
    GcmpBuffer output{};
    ASSERT_EQ(GcmpDecompressAll(Id(GcmpCodecId::Rle1), input, output), ErrorCode::Ok);
    EXPECT_EQ(output.size, 765U);
    EXPECT_EQ(output.pos, 765U);
    EXPECT_GE(MemBlockSize(output.data), 765U);
    // The block may be a little larger than asked for, but less than 64 bytes larger, which shows
    // that the spare room from growing was given back.
    EXPECT_LT(MemBlockSize(output.data), 765U + 64);
    EXPECT_EQ(output.data[0], 'x');
    EXPECT_EQ(output.data[764], 'z');
    MemFree(output.data);
}

TEST_F(RegistryTest, CallerBufferIsKeptWhenLargeEnoughAndReplacedWhenNot)
{
    const Bytes data = MixedBytes(5000, 3);
    const Bytes packed = Compress(GcmpCodecId::Rle1, data);
    std::array<uint8_t, 6000> roomy{};
    GcmpBuffer input{.data = const_cast<uint8_t*>(packed.data()), .size = static_cast<uint32_t>(packed.size())};
    GcmpBuffer output{.data = roomy.data(), .size = roomy.size()};
    ASSERT_EQ(GcmpDecompressAll(Id(GcmpCodecId::Rle1), input, output), ErrorCode::Ok);
    EXPECT_EQ(output.data, roomy.data());
    // On return the size is the decoded length, 5000, and no longer the 6000 bytes of room that
    // went in.
    EXPECT_EQ(Bytes(roomy.begin(), roomy.begin() + output.size), data);

    std::array<uint8_t, 100> small{};
    output = {.data = small.data(), .size = small.size()};
    ASSERT_EQ(GcmpDecompressAll(Id(GcmpCodecId::Rle1), input, output), ErrorCode::Ok);
    // The replacement comes from the library's heap and belongs to the caller, who frees it; the
    // array on the stack is left alone.
    ASSERT_NE(output.data, small.data());
    EXPECT_EQ(Bytes(output.data, output.data + output.size), data);
    MemFree(output.data);
}

TEST_F(RegistryTest, ReadBytesTakesNothingWhenTooFewAreLeft)
{
    Bytes data = FromText("abcd");
    // From position 1 three of the four bytes are left. Asking for four fails and leaves the
    // position at 1, while asking for three gives "bcd" and moves it to 4.
    GcmpBuffer input{.data = data.data(), .size = 4, .pos = 1};
    std::array<uint8_t, 4> into{};
    EXPECT_FALSE(GcmpReadBytes(input, into));
    EXPECT_EQ(input.pos, 1U);
    EXPECT_TRUE(GcmpReadBytes(input, std::span(into).first(3)));
    EXPECT_EQ(input.pos, 4U);
    EXPECT_EQ(into[2], 'd');
}

}  // namespace
}  // namespace core::codec_test
