// The decoders, the voice-level streams and the effect units, each against values worked by hand.
#include "audio/decoders.h"
#include "audio/effect_bus.h"
#include "audio/streams.h"
#include "audio/voices.h"
#include "audio_fixture.h"

namespace audio::testing {
namespace {

TEST(AdpcmBlock, NibblesAreSignedAndScaledByTheShift)
{
    struct Case {
        uint8_t header;
        uint8_t firstByte;
        float first, second;
    };
    // filter 0 has no prediction, so each sample is nibble x 2^(12 - shift)
    const Case cases[] = {
        {0x0C, 0x78, 7.0f, -8.0f},
        {0x0B, 0x78, 14.0f, -16.0f},
        {0x0F, 0x1F, 0.125f, -0.125f},
        {0x00, 0x10, 4096.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // The header's high nibble picks the filter and its low nibble the shift. The high nibble
        // of a data byte is the earlier sample: 0x78 holds 7 and then -8, which shift 11 doubles
        // to 14 and -16. With shift 15 the scale is 1/8, so 0x1F gives 0.125 and -0.125.
        std::array<uint8_t, kSndAdpcmBlockBytes> block{c.header, c.firstByte};
        SndXaDecoder decoder;
        std::array<float, kSndAdpcmBlockSamples> out{};
        ASSERT_EQ(decoder.DecodeBlock(block.data(), block.data() + block.size(), out.data()), kSndAdpcmBlockBytes);
        EXPECT_EQ(out[0], c.first) << int(c.header);
        EXPECT_EQ(out[1], c.second) << int(c.header);
    }
}

TEST(AdpcmBlock, PredictionUsesThePreviousTwoSamples)
{
    std::array<uint8_t, kSndAdpcmBlockBytes> block{0x2C, 0x10};  // filter 2, shift 12: 1 then 0s
    SndXaDecoder decoder;
    // s1 is the newer of the two history samples and s2 the older; swapping them would change both
    // results below.
    decoder.s1 = 100;
    decoder.s2 = 50;
    std::array<float, kSndAdpcmBlockSamples> out{};
    ASSERT_EQ(decoder.DecodeBlock(block.data(), block.data() + block.size(), out.data()), kSndAdpcmBlockBytes);
    // This works out as 179.6875 - 40.625 + 1 = 140.0625. For the next sample that result has
    // become the newer history value and 100 the older one, and the nibble adds nothing.
    EXPECT_FLOAT_EQ(out[0], 1.796875f * 100 - 0.8125f * 50 + 1);
    EXPECT_FLOAT_EQ(out[1], 1.796875f * out[0] - 0.8125f * 100);
}

TEST(AdpcmBlock, RawBlocksSetTheHistoryAndShortOrUnknownBlocksFail)
{
    // After the marker come two big-endian history values, 0x0100 for s1 and 0xFFFF for s2, then
    // 28 big-endian samples: 1 + 4 + 56 = 61 bytes.
    std::vector<uint8_t> raw{kSndAdpcmRawBlock, 0x01, 0x00, 0xFF, 0xFF};
    for (int k = 0; k < kSndAdpcmBlockSamples; ++k)
        raw.insert(raw.end(), {0x00, static_cast<uint8_t>(k)});
    SndXaDecoder decoder;
    std::array<float, kSndAdpcmBlockSamples> out{};
    ASSERT_EQ(decoder.DecodeBlock(raw.data(), raw.data() + raw.size(), out.data()), kSndAdpcmRawBlockBytes);
    // The history comes from the block's own two values and not from its last samples, which would
    // have left 27 and 26 here.
    EXPECT_EQ(decoder.s1, 256.0f);
    EXPECT_EQ(decoder.s2, -1.0f);
    EXPECT_EQ(out[27], 27.0f);
    EXPECT_EQ(decoder.DecodeBlock(raw.data(), raw.data() + 60, out.data()), 0) << "one byte short";
    // The high nibble asks for filter 4, which the decoder refuses by returning 0, the same answer
    // it gives for a block cut short.
    const std::array<uint8_t, kSndAdpcmBlockBytes> badFilter{0x4C};
    EXPECT_EQ(decoder.DecodeBlock(badFilter.data(), badFilter.data() + badFilter.size(), out.data()), 0);
}

TEST(PcmDecoder, EightBitSamplesWidenBy256AndOneShotsEnd)
{
    const std::array<uint8_t, 3> data{0x80, 0x7F, 0x01};
    SndDecoderStart start;
    start.data = data.data();
    start.dataEnd = data.data() + data.size();
    start.frames = 3;
    auto node = SndMakeDecoder(static_cast<uint8_t>(SndCodec::Pcm8), SndDecoderVariant::OneShot, start);
    ASSERT_TRUE(node);
    std::array<float, 5> out{};
    // The call reports all five frames although the data holds three: the rest is filled with
    // zeros, and only the following call returns -1 to say that the sound is over.
    EXPECT_EQ(node->Process(5, out.data()), 5);
    EXPECT_EQ(out[0], -32768.0f);
    EXPECT_EQ(out[1], 32512.0f);
    EXPECT_EQ(out[2], 256.0f);
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_EQ(node->Process(5, out.data()), -1);
}

TEST(PcmDecoder, AFrameCountPastTheDataEndsAtTheData)
{
    const std::array<uint8_t, 4> data{0x10, 0x00, 0x20, 0x00};
    SndDecoderStart start;
    start.data = data.data();
    start.dataEnd = data.data() + data.size();
    start.frames = 1000;  // a damaged header claims far more than is there
    auto node = SndMakeDecoder(static_cast<uint8_t>(SndCodec::Pcm16), SndDecoderVariant::OneShot, start);
    std::array<float, 8> out{};
    // Four bytes hold two little-endian 16-bit frames, 16 and 32. The claimed count is cut down to
    // those two, so the third output is silence and not memory beyond dataEnd.
    EXPECT_EQ(node->Process(8, out.data()), 8);
    EXPECT_EQ(out[1], 32.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(node->Process(8, out.data()), -1);
}

TEST(AdpcmDecoder, ALoopRestartsInsideItsBlockWithTheSavedState)
{
    // Three blocks of filter 1 so that the state matters; loop from 30 (block 1, sample 2) to 83.
    std::vector<uint8_t> data;
    for (int b = 0; b < 3; ++b) {
        data.push_back(0x1A);
        for (int i = 0; i < 14; ++i)
            data.push_back(static_cast<uint8_t>(0x12 + b + i));
    }
    SndDecoderStart start;
    start.data = data.data();
    start.dataEnd = data.data() + data.size();
    start.frames = 84;
    start.loopStart = 30;
    // The loop end is inclusive, so one pass of the loop is 83 - 30 + 1 = 54 frames.
    start.loopEnd = 83;
    auto looped = SndMakeDecoder(static_cast<uint8_t>(SndCodec::Adpcm), SndDecoderVariant::Looped, start);
    // Room for the whole sound once, frames 0 to 83, and then for one full repeat of the loop.
    std::vector<float> first(84 + 54);
    ASSERT_EQ(looped->Process(static_cast<int>(first.size()), first.data()), static_cast<int>(first.size()));
    // Each sample of filter 1 depends on the one before it, so an exact match shows that the jump
    // back also restored the decoder history that held at frame 30. Keeping the history from frame
    // 83 would make the repeat drift away.
    for (int k = 0; k < 54; ++k)
        EXPECT_EQ(first[84 + k], first[30 + k]) << k;
}

class StreamLibrary : public AudioLibrary {};

TEST_F(StreamLibrary, TwoQueuedChunksJoinWithNoSampleLost)
{
    constexpr uint32_t kFrames = 700;  // neither chunk ends on a block or a tick
    std::vector<uint8_t> first, second;
    std::vector<int16_t> expected;
    for (uint32_t n = 0; n < 2 * kFrames; ++n) {
        // The unsigned product wraps below zero and the cast brings it back: values run from -3000
        // to 6793 in steps of 7. None occurs twice, so a lost or doubled frame shows at once.
        const auto s = static_cast<int16_t>(n * 7 - 3000);
        auto& bytes = n < kFrames ? first : second;
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
        expected.push_back(s);
    }
    // A callback without captures can only count in static storage; the separate assignment resets
    // it when the test is repeated in one process.
    static int doneCount = 0;
    doneCount = 0;
    const int slot = SndStreamOpenSlot([](int, const uint8_t*, void*) { ++doneCount; }, nullptr, nullptr, 1024, 1);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(SndLibStreamQueue(slot, {kFrames, {std::span<const uint8_t>(first)}}), 0);
    // The continue flag travels in the same word as the frame count and joins this chunk to the
    // one before it. The return value is the chunk's number in the queue, 0 and then 1.
    ASSERT_EQ(SndLibStreamQueue(slot, {kFrames | kSndChunkContinues, {std::span<const uint8_t>(second)}}), 1);
    SndStreamFormat format;
    format.rate = kRate;
    format.codec = static_cast<uint8_t>(SndCodec::Pcm16);
    SndStreamDetails details;
    SndPlayParams params;
    params.azimuth = kSndAngleRight;  // all of it on the right at unity gain
    ASSERT_GE(SndStreamStart(slot, details, format, params), 0);
    // The extra 100 frames leave room to see the silence after the data. Output is interleaved
    // left then right, so the odd indices below are the right channel.
    const auto samples = Render(2 * kFrames + 100);
    for (uint32_t n = 0; n < 2 * kFrames; ++n)
        ASSERT_EQ(samples[2 * n + 1], expected[n]) << "frame " << n;
    EXPECT_EQ(samples[2 * (2 * kFrames) + 1], 0) << "dry: silence after the data";
    EXPECT_EQ(doneCount, 2);
}

TEST_F(StreamLibrary, ARingOfSixteenEntriesTakesFifteenChunks)
{
    // The memory is sized for exactly sixteen entries on top of the slot's overhead, yet the ring
    // counts as full at fifteen: one entry is never filled.
    const uint32_t bytes = kSndStreamSlotOverhead + 16 * kSndStreamEntryBytes;
    const int slot = SndStreamOpenSlot(nullptr, nullptr, nullptr, bytes, 1);
    ASSERT_GE(slot, 0);
    const std::array<uint8_t, 2> data{};
    for (int i = 0; i < 15; ++i)
        ASSERT_EQ(SndLibStreamQueue(slot, {1, {std::span<const uint8_t>(data)}}), i);
    EXPECT_EQ(SndStreamFreeEntries(slot), 0);
    EXPECT_EQ(SndLibStreamQueue(slot, {1, {std::span<const uint8_t>(data)}}), kSndQueueFull);
}

TEST(EffectUnits, AnImpulseThroughTheHundredMillisecondAllPassReturnsAtSample4304)
{
    // The length is 4304 and not the 4410 samples that make an exact 100 ms at this rate.
    EXPECT_EQ(SndAllPassDelayLength(44100, 100), 4304u);
    std::vector<float> bus(256);
    // The input unit reads through a pointer to this pointer, so the variable must outlive the
    // units, and they see whatever the buffer holds at each Process call.
    const float* busPointer = bus.data();
    auto input = SndMakeUnit(SndUnitType::Input, 0, 0, 0, 44100, &busPointer);
    auto unit = SndMakeUnit(SndUnitType::AllPassDelay, 100, 100, 0, 44100, &busPointer);
    ASSERT_TRUE(unit);
    unit->inputs[0] = input.get();
    std::vector<float> response;
    std::vector<float> block(256);
    bus[0] = 1.0f;
    // Twenty blocks of 256 make 5120 samples, enough to reach past the echo at 4304.
    for (int b = 0; b < 20; ++b) {
        unit->Process(256, block.data());
        response.insert(response.end(), block.begin(), block.end());
        // The bus is cleared after each block; otherwise the impulse would enter again every 256
        // samples.
        std::fill(bus.begin(), bus.end(), 0.0f);
    }
    const float g = 50.0f / 127.0f;
    EXPECT_FLOAT_EQ(response[0], -g);
    size_t next = 1;
    while (next < response.size() && std::abs(response[next]) < 1e-6f)
        ++next;
    EXPECT_EQ(next, 4304u);
    // An all-pass first passes the impulse at -g and then returns it after the delay at 1 - g * g,
    // with g about 0.394 and the echo about 0.845.
    EXPECT_NEAR(response[4304], 1 - g * g, 1e-6);
}

TEST(EffectUnits, AResonatorWithoutACentrePassesItsInput)
{
    std::vector<float> bus{1, 2, 3, 4};
    const float* busPointer = bus.data();
    auto input = SndMakeUnit(SndUnitType::Input, 0, 0, 0, 44100, &busPointer);
    // The first parameter is the centre. At zero the unit acts as a plain wire, whatever the other
    // two say, so the output must equal the bus exactly.
    auto resonator = SndMakeUnit(SndUnitType::Resonator, 0, 100, 256, 44100, &busPointer);
    resonator->inputs[0] = input.get();
    std::vector<float> out(4);
    resonator->Process(4, out.data());
    EXPECT_EQ(out, bus);
}

}  // namespace
}  // namespace audio::testing
