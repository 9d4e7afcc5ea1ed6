// Every codec that has both halves gives back what it was given, however the data is fed, and refuses damage.
#include "codec_fixture.h"

#include <array>

namespace core::codec_test {
namespace {

struct Sample {
    const char* name;
    Bytes data;
};

// Builds inputs that each strain a different part of the codecs: nothing at all, a single mark
// byte, long runs, few distinct values, noise, and repeats near and far.
std::vector<Sample> Samples()
{
    // The value 0x21 is the run-length codec's own mark, which can't be stored as a plain byte.
    // The 'a' splits the marks into runs of 350 and 349, both too long for one record of at most
    // 255.
    Bytes marks(700, 0x21);
    marks[350] = 'a';
    Bytes farRepeat = RandomBytes(70000, 9);
    // The copy lies 65900 bytes after its source, further than the 65535 that a two-byte match
    // distance can express.
    std::copy_n(farRepeat.begin() + 100, 2000, farRepeat.begin() + 66000);
    return {
        {"empty", {}},
        {"one byte", {0x21}},
        {"short text", FromText("the quick brown fox jumps over the lazy dog")},
        {"run marks", marks},
        {"one value", Bytes(100000, 0x5A)},
        {"two values", RandomBytes(20000, 1, 2)},
        {"noise", RandomBytes(50000, 2)},
        {"mixed", MixedBytes(300000, 4)},
        {"far repeat", farRepeat},
    };
}

// Ipu1 is the one built-in codec left out, so nothing here packs or unpacks with it.
constexpr std::array kBothHalves = {GcmpCodecId::None, GcmpCodecId::Rle1, GcmpCodecId::Huff, GcmpCodecId::Lzm1,
                                    GcmpCodecId::Lzh1};

class RoundTripTest : public CodecTest, public ::testing::WithParamInterface<GcmpCodecId> {};

TEST_P(RoundTripTest, WholeInputGivesTheDataBack)
{
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        const Bytes packed = Compress(GetParam(), sample.data);
        Bytes unpacked;
        ASSERT_EQ(Decompress(GetParam(), packed, unpacked), ErrorCode::Ok);
        EXPECT_EQ(unpacked, sample.data);
        // Told the size, a decoder writes straight into a buffer of exactly that size.
        Bytes sized;
        ASSERT_EQ(Decompress(GetParam(), packed, sized, sample.data.size()), ErrorCode::Ok);
        EXPECT_EQ(sized, sample.data);
    }
}

TEST_P(RoundTripTest, OutputOfOneByteGrowsWithoutLoss)
{
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        Bytes packed = Compress(GetParam(), sample.data);
        // The caller's buffer is a single byte, so nearly every sample forces a replacement. A
        // sample that fits may stay in it, and then there is nothing to free; hence the comparison
        // of pointers below.
        uint8_t one = 0;
        GcmpBuffer input{.data = packed.data(), .size = static_cast<uint32_t>(packed.size())};
        GcmpBuffer output{.data = &one, .size = 1};
        ASSERT_EQ(GcmpDecompressAll(Id(GcmpCodecId(GetParam())), input, output), ErrorCode::Ok);
        ASSERT_EQ(output.size, sample.data.size());
        EXPECT_TRUE(std::equal(sample.data.begin(), sample.data.end(), output.data));
        if (output.data != &one)
            MemFree(output.data);
    }
}

TEST_P(RoundTripTest, CutShortStreamsAreRefused)
{
    const Bytes data = MixedBytes(3000, 12);
    const Bytes packed = Compress(GetParam(), data);
    // Tries every proper prefix, from no bytes at all up to one byte short of the whole stream.
    for (size_t keep = 0; keep < packed.size(); ++keep) {
        const Bytes cut(packed.begin(), packed.begin() + static_cast<ptrdiff_t>(keep));
        Bytes unpacked;
        // Formats that don't know their own end come out short, which the size the container knows shows.
        EXPECT_EQ(Decompress(GetParam(), cut, unpacked, data.size()), ErrorCode::GcmpCorruptData) << keep;
    }
}

std::string CodecName(const ::testing::TestParamInfo<GcmpCodecId>& info)
{
    // Indexed by codec id, so Ipu1 keeps its place although the suite never runs it; without it
    // Lzh1 at 5 would find no name. Test names may hold only letters and digits.
    constexpr std::array<const char*, kGcmpBuiltInCodecs> kNames = {"None", "Rle1", "Huff", "Lzm1", "Ipu1", "Lzh1"};
    return kNames[Id(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Codecs, RoundTripTest, ::testing::ValuesIn(kBothHalves), CodecName);

}  // namespace
}  // namespace core::codec_test
