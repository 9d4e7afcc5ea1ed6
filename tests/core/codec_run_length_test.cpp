// The stored and run-length codecs, against the bytes their format prescribes.
#include "codec_fixture.h"

namespace core::codec_test {
namespace {

using RunLengthTest = CodecTest;

struct RunCase {
    const char* name;
    Bytes plain;
    Bytes packed;
};

// A record is the mark 0x21, the value and a count, three bytes in all, so it pays from four equal
// bytes on. A mark in the data always becomes a record, even alone. The count is one byte, so 300
// equal bytes become records of 255 and 45 (0x2D).
TEST_F(RunLengthTest, RunsBecomeRecordsAndShortRunsStayLiteral)
{
    Bytes threeHundred(300, 0x61);
    const RunCase kCases[] = {
        {"four equal", {0x61, 0x61, 0x61, 0x61}, {0x21, 0x61, 0x04}},
        {"three equal", {0x61, 0x61, 0x61}, {0x61, 0x61, 0x61}},
        {"one mark", {0x21}, {0x21, 0x21, 0x01}},
        {"two marks", {0x21, 0x21}, {0x21, 0x21, 0x02}},
        {"three hundred", threeHundred, {0x21, 0x61, 0xFF, 0x21, 0x61, 0x2D}},
        {"mixed", {1, 2, 2, 3, 3, 3, 3, 0x21, 4}, {1, 2, 2, 0x21, 3, 4, 0x21, 0x21, 1, 4}},
        {"empty", {}, {}},
    };
    for (const RunCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compress(GcmpCodecId::Rle1, c.plain), c.packed);
        Bytes unpacked;
        ASSERT_EQ(Decompress(GcmpCodecId::Rle1, c.packed, unpacked), ErrorCode::Ok);
        EXPECT_EQ(unpacked, c.plain);
    }
}

TEST_F(RunLengthTest, RecordOfCountZeroWritesNothing)
{
    Bytes unpacked;
    ASSERT_EQ(Decompress(GcmpCodecId::Rle1, {'a', 0x21, 'z', 0, 'b'}, unpacked), ErrorCode::Ok);
    EXPECT_EQ(unpacked, FromText("ab"));
}

// A mark needs a value and a count after it, so one in the last two bytes begins a record that
// can't be complete.
TEST_F(RunLengthTest, MarkAmongTheLastTwoBytesIsRefused)
{
    for (const Bytes& packed : {Bytes{'a', 0x21}, Bytes{'a', 0x21, 'x'}, Bytes{0x21}}) {
        Bytes unpacked;
        EXPECT_EQ(Decompress(GcmpCodecId::Rle1, packed, unpacked), ErrorCode::GcmpCorruptData);
    }
}

TEST_F(RunLengthTest, NeverLongerThanTheInputSaveForMarks)
{
    // Marks are taken out because a lone one grows from one byte to three. Other values are
    // recorded only in runs of four or more, which take fewer bytes than the run.
    const Bytes noMarks = [] {
        Bytes bytes = RandomBytes(10000, 7, 4);
        std::ranges::replace(bytes, uint8_t{0x21}, uint8_t{0});
        return bytes;
    }();
    EXPECT_LE(Compress(GcmpCodecId::Rle1, noMarks).size(), noMarks.size());
}

TEST_F(RunLengthTest, StoredCodecCopiesBytesUnchanged)
{
    const Bytes data = RandomBytes(1000, 8);
    EXPECT_EQ(Compress(GcmpCodecId::None, data), data);
    EXPECT_EQ(Compress(GcmpCodecId::None, {}), Bytes{});
}

}  // namespace
}  // namespace core::codec_test
