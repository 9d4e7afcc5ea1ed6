// The Huffman codec whose tree comes from the byte values' ranks, against its format's worked bytes.
#include "codec_fixture.h"

namespace core::codec_test {
namespace {

using RankHuffmanTest = CodecTest;

struct HuffCase {
    const char* name;
    Bytes plain;
    Bytes packed;
};

TEST_F(RankHuffmanTest, GivesTheWorkedBytes)
{
    const HuffCase kCases[] = {
        // ranks 0x62 = 0, 0x61 = 1: 0x62 goes left (0), 0x61 right (1); bits 1 1 0 from bit 0 up
        {"two values", FromText("aab"), {3, 0, 0, 0, 2, 0, 0x62, 0x61, 0x03}},
        {"one value", Bytes(5, 0x41), {5, 0, 0, 0, 1, 0, 0x41}},
        // counts a1 b2 c3 d4 give ranks 0-3 and the codes a 000, b 001, c 01, d 1
        {"four ranks", FromText("abbcccdddd"), {10, 0, 0, 0, 4, 0, 'a', 'b', 'c', 'd', 0x20, 0xD5, 0x07}},
        // equal counts: the value counted last comes first in the list
        {"tie", FromText("ab"), {2, 0, 0, 0, 2, 0, 'b', 'a', 0x01}},
        {"empty", {}, {0, 0, 0, 0, 0, 0}},
    };
    for (const HuffCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compress(GcmpCodecId::Huff, c.plain), c.packed);
        Bytes unpacked;
        ASSERT_EQ(Decompress(GcmpCodecId::Huff, c.packed, unpacked), ErrorCode::Ok);
        EXPECT_EQ(unpacked, c.plain);
    }
}

TEST_F(RankHuffmanTest, DamagedHeadersAreRefused)
{
    const Bytes kDamaged[] = {
        {3, 0, 0, 0, 2},                 // cut inside the count
        {3, 0, 0, 0, 2, 0, 0x62},        // fewer values than the count
        {3, 0, 0, 0, 1, 1, 0x62},        // more than 256 values
        {3, 0, 0, 0, 0, 0},              // bytes to decode but no values
        {3, 0, 0, 0, 2, 0, 0x62, 0x61},  // no code bits
    };
    for (const Bytes& packed : kDamaged) {
        Bytes unpacked;
        EXPECT_EQ(Decompress(GcmpCodecId::Huff, packed, unpacked, 3), ErrorCode::GcmpCorruptData);
    }
    // Two gigabytes of one value need no code bits; they fail for want of memory, at once and with nothing written.
    Bytes unpacked;
    EXPECT_EQ(Decompress(GcmpCodecId::Huff, {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0}, unpacked, 3), ErrorCode::GcmpNoMemory);
    EXPECT_TRUE(unpacked.empty());
}

TEST_F(RankHuffmanTest, SeveralJobsRunSideBySide)
{
    const Bytes first = MixedBytes(4000, 1);
    const Bytes second = RandomBytes(4000, 2, 17);
    GcmpBuffer in1{.data = const_cast<uint8_t*>(first.data()), .size = 4000, .complete = true};
    GcmpBuffer in2{.data = const_cast<uint8_t*>(second.data()), .size = 4000, .complete = true};
    GcmpBuffer out1{.data = static_cast<uint8_t*>(MemAlloc(16)), .size = 16};
    GcmpBuffer out2{.data = static_cast<uint8_t*>(MemAlloc(16)), .size = 16};
    GcmpJob* job1 = GcmpJobOpen(Id(GcmpCodecId::Huff), GcmpMode::Compress, in1, out1);
    GcmpJob* job2 = GcmpJobOpen(Id(GcmpCodecId::Huff), GcmpMode::Compress, in2, out2);
    ASSERT_TRUE(job1 && job2);
    EXPECT_EQ(GcmpJobStep(*job2), GcmpStatus::Finished);
    EXPECT_EQ(GcmpJobStep(*job1), GcmpStatus::Finished);
    GcmpJobClose(job1);
    GcmpJobClose(job2);
    EXPECT_EQ(Bytes(out1.data, out1.data + out1.pos), Compress(GcmpCodecId::Huff, first));
    EXPECT_EQ(Bytes(out2.data, out2.data + out2.pos), Compress(GcmpCodecId::Huff, second));
    MemFree(out1.data);
    MemFree(out2.data);
}

}  // namespace
}  // namespace core::codec_test
