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

}  // namespace
}  // namespace audio
