// The speech codec's bit reader and frames built bit by bit.
#include "audio/banks.h"
#include "audio/decoders.h"
#include "audio/speech_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace audio {
namespace {

TEST(SndBitReader, ReadsLeastSignificantBitsFirstAndReportsTheEnd)
{
    const std::vector<uint8_t> data{0b10110100, 0xFF, 0x01};
    SndBitReader reader;
    reader.Reset(data);
    EXPECT_EQ(reader.Read(1), 0u);
    EXPECT_EQ(reader.Read(3), 0b010u);
    EXPECT_EQ(reader.Read(4), 0b1011u);
    EXPECT_EQ(reader.Read(6), 0x3Fu);
    EXPECT_EQ(reader.Read(6), 0b000111u) << "across a byte";
    EXPECT_FALSE(reader.Overrun());
    EXPECT_EQ(reader.Read(8), 0u);
    EXPECT_TRUE(reader.Overrun());
}

TEST(SndSpeechDecoder, ZeroIndicesAndNoPitchGainDecodeToSilence)
{
    const std::vector<uint8_t> data(400, 0);
    SndSpeechDecoder decoder;
    ASSERT_TRUE(decoder.Start(data));
    std::vector<float> out(432, 1.0f);
    ASSERT_EQ(decoder.Decode(432, out.data()), 432);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
}

TEST(SndSpeechDecoder, OneExcitationPulseStartsTheFrameAndRingsThroughTheFilter)
{
    // Header (15 bits), 12 coefficient indices (64 bits), lag, pitch gain and gain index (18 bits) are all 0, so the
    // gain is the base 8; then the code "1 0" (+1) for the first excitation value, and zeros.
    std::vector<uint8_t> data(400, 0);
    constexpr int kFirstValueBit = 15 + 64 + 18;
    data[kFirstValueBit / 8] |= static_cast<uint8_t>(1u << (kFirstValueBit % 8));
    SndSpeechDecoder decoder;
    ASSERT_TRUE(decoder.Start(data));
    std::vector<float> out(432);
    ASSERT_EQ(decoder.Decode(432, out.data()), 432);
    EXPECT_EQ(out[0], 8.0f) << "the filter's memory is empty, so the first sample is the excitation";
    EXPECT_NE(out[1], 0.0f) << "coefficients 5 to 12 index table B at 0, which is not 0";
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v));
}

TEST(SndSpeechDecoder, ACutStreamEndsTheSound)
{
    const std::vector<uint8_t> data(20, 0);  // shorter than one frame
    SndDecoderStart start;
    start.data = data.data();
    start.dataEnd = data.data() + data.size();
    start.frames = 432 * 4;
    auto node = SndMakeDecoder(static_cast<uint8_t>(SndCodec::Speech), SndDecoderVariant::OneShot, start);
    ASSERT_TRUE(node);
    std::vector<float> out(256);
    EXPECT_EQ(node->Process(256, out.data()), 256);
    EXPECT_EQ(node->Process(256, out.data()), -1);
}

/// A raw block: the flag byte, the count and the history place, then the samples, all 16-bit big-endian.
std::vector<uint8_t> RawBlock(const std::vector<int16_t>& samples, uint16_t place)
{
    std::vector<uint8_t> block{0xEE};
    const auto be16 = [&](uint16_t v) {
        block.push_back(static_cast<uint8_t>(v >> 8));
        block.push_back(static_cast<uint8_t>(v & 0xFF));
    };
    be16(static_cast<uint16_t>(samples.size()));
    be16(place);
    for (int16_t sample : samples)
        be16(static_cast<uint16_t>(sample));
    return block;
}

TEST(SndSpeechDecoder, RawBlocksWhereTheInputBeginsPlayAsShortFramesBeforeTheCodedOnes)
{
    // A raw block, then the stream's header and one frame whose first excitation value is +1 (gain 8).
    std::vector<uint8_t> pulse(400, 0);
    constexpr int kFirstValueBit = 15 + 64 + 18;
    pulse[kFirstValueBit / 8] |= static_cast<uint8_t>(1u << (kFirstValueBit % 8));
    std::vector<uint8_t> data = RawBlock({100, -200, 300}, 0);
    data.insert(data.end(), pulse.begin(), pulse.end());
    SndSpeechDecoder decoder;
    ASSERT_TRUE(decoder.Start(data));
    std::vector<float> out(3 + 432);
    ASSERT_EQ(decoder.Decode(static_cast<int>(out.size()), out.data()), static_cast<int>(out.size()));
    EXPECT_EQ(out[0], 100.0f);
    EXPECT_EQ(out[1], -200.0f);
    EXPECT_EQ(out[2], 300.0f);
    EXPECT_EQ(out[3], 8.0f) << "the coded frame follows, its header read after the raw block";
    // A chunk that continues the stream may open with a raw block too; one past a frame's length ends the sound.
    const std::vector<uint8_t> next = RawBlock({7, 8}, 5);
    decoder.SetInput(next);
    ASSERT_EQ(decoder.Decode(2, out.data()), 2);
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(out[1], 8.0f);
    const std::vector<uint8_t> tooLong = RawBlock(std::vector<int16_t>(433, 1), 0);
    decoder.SetInput(tooLong);
    EXPECT_EQ(decoder.Decode(10, out.data()), 0);
}

}  // namespace
}  // namespace audio
