// File-backed streams read from memory through the core streaming ring, rendered and compared sample by sample.
#include "audio/file_streams.h"
#include "audio_fixture.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace audio::testing {
namespace {

void PutLe(std::vector<std::byte>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

void Chunk(std::vector<std::byte>& out, const char* tag, const std::vector<uint8_t>& body)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(tag[i]));
    // The size word counts the 8 bytes of tag and size as well as the body, so the empty end chunk
    // says 8.
    PutLe(out, static_cast<uint32_t>(8 + body.size()));
    for (uint8_t b : body)
        out.push_back(static_cast<std::byte>(b));
}

std::vector<uint8_t> Header(int32_t rate)
{
    std::vector<uint8_t> h{'P', 'T', 0, 0};
    // Tag values are written big-endian with an explicit length of 4, unlike the chunk's own size
    // word, which is little-endian.
    for (auto [id, value] : {std::pair<uint8_t, int32_t>{132, rate}, {130, 1}, {160, 8}}) {
        h.push_back(id);
        h.push_back(4);
        PutBe(h, value, 4);
    }
    h.push_back(kSndTagEnd);
    return h;
}

// A data chunk of mono 16-bit samples: frame count, one offset (0), then the samples.
std::vector<uint8_t> Data(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> d;
    for (uint32_t v : {static_cast<uint32_t>(samples.size()), 0u})
        for (int i = 0; i < 4; ++i)
            d.push_back(static_cast<uint8_t>(v >> (8 * i)));
    for (int16_t s : samples) {
        d.push_back(static_cast<uint8_t>(s & 0xFF));
        d.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return d;
}

// Neighbouring samples differ by 3, so a skipped or repeated frame breaks the comparison right
// where it happens.
std::vector<int16_t> Ramp(int16_t from, int count)
{
    std::vector<int16_t> r;
    for (int i = 0; i < count; ++i)
        r.push_back(static_cast<int16_t>(from + 3 * i));
    return r;
}

std::vector<uint8_t> HeaderWithBlocks(int32_t rate, const std::vector<std::vector<uint8_t>>& blocks)
{
    std::vector<uint8_t> h = Header(rate);
    h.pop_back();  // the end tag goes after the blocks
    for (const std::vector<uint8_t>& block : blocks) {
        h.push_back(20);
        // A block must stay below 255 bytes, because a length byte of 255 announces a four-byte
        // length instead.
        h.push_back(static_cast<uint8_t>(block.size()));
        h.insert(h.end(), block.begin(), block.end());
    }
    h.push_back(kSndTagEnd);
    return h;
}

/// A stage that halves what flows through it.
class HalvingNode final : public SndNode {
public:
    int Process(int frames, float* output) override
    {
        // The count is handed on unchanged. When it is zero or negative the loop does nothing, and
        // the caller still sees the end of the sound.
        const int produced = Pull(frames, output);
        for (int i = 0; i < produced; ++i)
            output[i] *= 0.5f;
        return produced;
    }
};

std::unique_ptr<SndNode> MakeHalving(void*)
{
    return std::make_unique<HalvingNode>();
}

// The priority places the stage in the voice's chain and is also the name by which it is removed.
constexpr uint16_t kCustomPriority = 100;

class FileStreams : public AudioLibrary {
protected:
    // The 64 KB ring each stream reads into. As a fixture member it lives until after TearDown,
    // which matters for the tests that leave their stream running.
    std::vector<std::byte> memory_ = std::vector<std::byte>(1 << 16);

    std::vector<int16_t> Play(int stream, int passes)
    {
        for (int i = 0; i < passes; ++i) {
            // The update comes before each render so that newly read data is queued and free ring
            // space is refilled before the mixer asks for more.
            SndFileStreamUpdate();
            EXPECT_EQ(SndRenderToFile(256), 0);
        }
        // Render(0) adds no frames but returns all the output so far, including passes a test
        // rendered before calling Play. The odd indices kept below are the right channel, where
        // the tests pan their sound.
        auto samples = Render(0);
        std::vector<int16_t> right;
        for (size_t i = 1; i < samples.size(); i += 2)
            right.push_back(samples[i]);
        (void)stream;
        return right;
    }
};

TEST_F(FileStreams, StreamsOfOneFormatJoinWithoutAGap)
{
    const auto a = Ramp(100, 500), b = Ramp(-2000, 300), c = Ramp(5000, 400);
    std::vector<std::byte> first, second;
    Chunk(first, "SCHl", Header(kRate));
    Chunk(first, "SCDl", Data(a));
    Chunk(first, "SCDl", Data(b));
    Chunk(first, "SCEl", {});
    Chunk(second, "SCHl", Header(kRate));
    Chunk(second, "SCDl", Data(c));
    Chunk(second, "SCEl", {});
    SndPlayParams params;
    params.azimuth = kSndAngleRight;
    const int stream = SndFileStreamCreate(params, memory_);
    ASSERT_GE(stream, 0);
    const int64_t one = SndFileStreamReadMemory(stream, first);
    const int64_t two = SndFileStreamReadMemory(stream, second);
    ASSERT_GT(one, 0);
    ASSERT_GT(two, 0);
    // Request numbers are positive, so this sum is larger than both and cannot be a number already
    // given out.
    EXPECT_EQ(SndFileStreamStatus(stream, one + two + 100), SndChunkStatus::Unknown);
    SndFileStreamUpdate();
    const int32_t handle = SndFileStreamHandle(stream);
    ASSERT_GE(handle, 0);
    auto expected = a;
    expected.insert(expected.end(), b.begin(), b.end());
    expected.insert(expected.end(), c.begin(), c.end());
    // Twelve passes give 3072 frames, well past the 500 + 300 + 400 expected, so the silence after
    // the last sample is covered too.
    const auto right = Play(stream, 12);
    ASSERT_GE(right.size(), expected.size() + 10);
    for (size_t n = 0; n < expected.size(); ++n)
        ASSERT_EQ(right[n], expected[n]) << "frame " << n;
    EXPECT_EQ(right[expected.size()], 0);
}

TEST_F(FileStreams, ANewRateWaitsForTheOldDataAndRestartsTheVoice)
{
    const auto a = Ramp(100, 600), c = Ramp(7000, 300);
    std::vector<std::byte> first, second;
    Chunk(first, "SCHl", Header(kRate));
    Chunk(first, "SCDl", Data(a));
    Chunk(first, "SCEl", {});
    // A different rate cannot join the voice that is playing, so this request needs a voice of its
    // own.
    Chunk(second, "SCHl", Header(kRate / 2));
    Chunk(second, "SCDl", Data(c));
    Chunk(second, "SCEl", {});
    SndPlayParams params;
    params.azimuth = kSndAngleRight;
    const int stream = SndFileStreamCreate(params, memory_);
    ASSERT_GE(stream, 0);
    ASSERT_GT(SndFileStreamReadMemory(stream, first), 0);
    ASSERT_GT(SndFileStreamReadMemory(stream, second), 0);
    SndFileStreamUpdate();
    const int32_t firstHandle = SndFileStreamHandle(stream);
    // The first update starts the voice on the old format; this one reaches the new header and has
    // to wait until the old data has played out.
    SndFileStreamUpdate();
    EXPECT_EQ(SndFileStreamGetState(stream), SndFileStreamState::WaitingToRestart);
    // Eight passes render 2048 frames, more than the 600 left at the old rate, so the stream gets
    // to drop the old voice and start the next.
    for (int i = 0; i < 8; ++i) {
        SndFileStreamUpdate();
        ASSERT_EQ(SndRenderToFile(256), 0);
    }
    EXPECT_EQ(SndFileStreamGetState(stream), SndFileStreamState::Playing);
    EXPECT_NE(SndFileStreamHandle(stream), firstHandle);
    // No further passes, only the output gathered so far. The second request plays at half the
    // output rate and is resampled, so only the old data is compared sample by sample.
    const auto right = Play(stream, 0);
    for (size_t n = 0; n < a.size(); ++n)
        ASSERT_EQ(right[n], a[n]) << "the old data plays out whole, frame " << n;
}

TEST_F(FileStreams, AFadeOfNoTimeToTheSameVolumeInstallsNothing)
{
    const int stream = SndFileStreamCreate(SndPlayParams{}, memory_);
    ASSERT_GE(stream, 0);
    // 127 stands for full volume, which the stream already has.
    ASSERT_EQ(SndFileStreamFade(stream, 0, 127), 0);
    EXPECT_EQ(SndFileStreamGetVolume(stream), 1.0f);
    ASSERT_EQ(SndFileStreamFade(stream, 100, 0), 0);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(SndRenderToFile(441), 0);  // 100 ms of ticks runs the fade's periodic node to its end
    EXPECT_EQ(SndFileStreamGetVolume(stream), 0.0f);
    EXPECT_EQ(SndFileStreamDestroy(stream), 0);
    // The first destroy ended the handle, so a second one is refused and does not free anything
    // twice.
    EXPECT_EQ(SndFileStreamDestroy(stream), kSndBadHandle);
}

TEST_F(FileStreams, EachChannelFadesFromItsOwnVolumeToTheTargetInTheFadesTime)
{
    const int stream = SndFileStreamCreate(SndPlayParams{}, memory_);
    ASSERT_GE(stream, 0);
    // Channel 1 starts at half volume, so one fade has to cover two different distances in the
    // same time.
    ASSERT_EQ(SndFileStreamSetVolume(stream, 1, 0.5f), 0);
    ASSERT_EQ(SndFileStreamFade(stream, 100, 0), 0);
    // Five passes of 441 frames are 50 ms, half of the fade. Had channel 1 moved at channel 0's
    // speed it would already be at zero, not at a quarter.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(SndRenderToFile(441), 0);
    EXPECT_NEAR(SndFileStreamGetVolume(stream, 0), 0.5f, 0.11f) << "half way after 50 ms";
    EXPECT_NEAR(SndFileStreamGetVolume(stream, 1), 0.25f, 0.06f) << "half way too, from its own volume";
    // Six more passes bring the total to 110 ms, one pass beyond the fade's end.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(SndRenderToFile(441), 0);
    EXPECT_EQ(SndFileStreamGetVolume(stream, 0), 0.0f);
    EXPECT_EQ(SndFileStreamGetVolume(stream, 1), 0.0f);
    EXPECT_EQ(SndFileStreamDestroy(stream), 0);
}

TEST_F(FileStreams, AHeadersDataBlocksGoToTheLoadersAsItsRequests)
{
    static std::vector<std::tuple<SndLoaderEventKind, size_t, int32_t>> events;
    events.clear();
    // The callback is kept in a variable because the loader is later removed by passing the same
    // pointer again.
    const SndLoaderCallback record = [](const SndLoaderEvent& e) {
        events.emplace_back(e.kind, e.block.size(), e.owner);
    };
    ASSERT_EQ(SndAddLoader(record), 0);
    std::vector<std::byte> bytes;
    Chunk(bytes, "SCHl", HeaderWithBlocks(kRate, {{1, 2, 3}, {4, 5, 6, 7, 8}}));
    Chunk(bytes, "SCDl", Data(Ramp(0, 100)));
    Chunk(bytes, "SCEl", {});
    const int stream = SndFileStreamCreate(SndPlayParams{}, memory_);
    ASSERT_GE(stream, 0);
    const int64_t request = SndFileStreamReadMemory(stream, bytes);
    ASSERT_GT(request, 0);
    SndFileStreamUpdate();
    SndRemoveLoader(record);
    using Event = std::tuple<SndLoaderEventKind, size_t, int32_t>;
    // Streamed blocks carry the request number as their owner, in 32 bits, while requests are
    // numbered in 64.
    const auto owner = static_cast<int32_t>(request);
    // Both blocks arrive in the order they stand in the header, after a single update and before
    // anything has been rendered.
    EXPECT_EQ(events, (std::vector<Event>{{SndLoaderEventKind::StreamedBlock, 3, owner},
                                          {SndLoaderEventKind::StreamedBlock, 5, owner}}));
    EXPECT_EQ(SndFileStreamDestroy(stream), 0);
}

TEST_F(FileStreams, ACustomStageJoinsEveryVoiceUntilItIsRemovedByItsPriority)
{
    // 2000 frames outlast the four passes of 256, so the voice is still playing when the stage is
    // taken out.
    const auto a = Ramp(1000, 2000);
    std::vector<std::byte> bytes;
    Chunk(bytes, "SCHl", Header(kRate));
    Chunk(bytes, "SCDl", Data(a));
    Chunk(bytes, "SCEl", {});
    SndPlayParams params;
    params.azimuth = kSndAngleRight;
    const int stream = SndFileStreamCreate(params, memory_);
    ASSERT_GE(stream, 0);
    EXPECT_EQ(
        SndFileStreamSetCustomNode(stream, {MakeHalving, nullptr, static_cast<uint16_t>(SndNodePriority::Resampler)}),
        kSndBadHandle)
        << "the chain's own stages are not to be replaced or removed";
    // The stage is set before a voice exists, so the stream must keep it and build it into the
    // voice it starts later.
    ASSERT_EQ(SndFileStreamSetCustomNode(stream, {MakeHalving, nullptr, kCustomPriority}), 0);
    ASSERT_GT(SndFileStreamReadMemory(stream, bytes), 0);
    constexpr uint32_t kPass = 256;
    for (int i = 0; i < 2; ++i) {
        SndFileStreamUpdate();
        ASSERT_EQ(SndRenderToFile(kPass), 0);
    }
    ASSERT_EQ(SndFileStreamRemoveCustomNode(stream, kCustomPriority), 0);
    // Both limits are counts, so using one as an index names the first slot past the end.
    EXPECT_EQ(SndFileStreamSetSendLevel(kSndMaxFileStreams, 10), kSndBadHandle);
    EXPECT_EQ(SndFileStreamSetSendGain(stream, kSndMaxSends, 0.5f), kSndBadHandle);
    const auto right = Play(stream, 2);
    // Two passes were rendered with the stage and Play adds two without it; the output holds all
    // four.
    ASSERT_GE(right.size(), 4 * kPass);
    // The tolerance of 1 covers odd samples, whose half is not a whole number.
    for (size_t n = 0; n < 2 * kPass; ++n)
        ASSERT_NEAR(right[n], a[n] / 2, 1) << "the stage runs in the voice the stream started, frame " << n;
    // The first sixteen frames after the removal are left out of the comparison; from there on the
    // match must be exact.
    for (size_t n = 2 * kPass + 16; n < 4 * kPass; ++n)
        ASSERT_EQ(right[n], a[n]) << "gone from the playing voice, frame " << n;
}

TEST_F(FileStreams, ARequestHeldForBufferingStartsOnlyOnceReleased)
{
    std::vector<std::byte> bytes;
    Chunk(bytes, "SCHl", Header(kRate));
    Chunk(bytes, "SCDl", Data(Ramp(0, 300)));
    Chunk(bytes, "SCEl", {});
    const int stream = SndFileStreamCreate(SndPlayParams{}, memory_);
    ASSERT_GE(stream, 0);
    const int64_t held = SndFileStreamReadMemory(stream, bytes, -1);
    ASSERT_GT(held, 0);
    for (int i = 0; i < 3; ++i)
        SndFileStreamUpdate();
    EXPECT_EQ(SndFileStreamHandle(stream), -1) << "a negative pre-buffer time holds the request";
    EXPECT_EQ(SndFileStreamStatus(stream, held), SndChunkStatus::NotStarted);
    // No request has this number, so the call fails and the held one stays held.
    EXPECT_EQ(SndFileStreamSetPrebuffer(stream, held + 1, 0), kSndBadHandle);
    // The request holds only 300 frames and can never gather five seconds of sound, so the wait
    // has to end another way.
    ASSERT_EQ(SndFileStreamSetPrebuffer(stream, held, 5000), 0);
    SndFileStreamUpdate();
    EXPECT_GE(SndFileStreamHandle(stream), 0) << "a reader that has read all it will ends a positive wait";
    EXPECT_EQ(SndFileStreamDestroy(stream), 0);
}

TEST_F(FileStreams, ARequestsTimesCountItsFramesAtItsHeadersRate)
{
    std::vector<std::byte> bytes;
    Chunk(bytes, "SCHl", Header(kRate));
    // 4410 frames are 100 ms and the next chunk's 2205 are 50 ms. The length must add up both, so
    // it cannot come from the first chunk alone.
    Chunk(bytes, "SCDl", Data(Ramp(0, 4410)));
    Chunk(bytes, "SCDl", Data(Ramp(0, 2205)));
    Chunk(bytes, "SCEl", {});
    const int stream = SndFileStreamCreate(SndPlayParams{}, memory_);
    ASSERT_GE(stream, 0);
    const int64_t request = SndFileStreamReadMemory(stream, bytes);
    ASSERT_GT(request, 0);
    SndChunkTimes times;
    EXPECT_EQ(SndFileStreamStatus(stream, request, times), SndChunkStatus::NotStarted);
    EXPECT_EQ(times.lengthMs, 0u) << "no header read yet";
    SndFileStreamUpdate();
    ASSERT_EQ(SndFileStreamStatus(stream, request, times), SndChunkStatus::Playing);
    EXPECT_EQ(times.positionMs, 0u);
    EXPECT_EQ(times.lengthMs, 150u) << "6615 frames at 44100 a second";
    EXPECT_TRUE(times.lengthKnown);
    // Twenty passes are 5120 frames, about 116 ms, which is past the first chunk's 100 ms but
    // short of the end.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(SndRenderToFile(256), 0);
    (void)SndFileStreamStatus(stream, request, times);
    EXPECT_GT(times.positionMs, 100u) << "into the second chunk";
    EXPECT_LE(times.positionMs, 116u) << "no more than the 5120 frames rendered";
    // Position and remaining time are whole milliseconds, so their sum may miss the length by one.
    EXPECT_NEAR(times.positionMs + times.remainingMs, 150u, 1u);
    SndChunkTimes none;
    EXPECT_EQ(SndFileStreamStatus(stream, request + 1, none), SndChunkStatus::Unknown);
    // An unknown request reports no times, so the caller's zeros are still there.
    EXPECT_EQ(none.lengthMs, 0u);
    EXPECT_EQ(SndFileStreamDestroy(stream), 0);
}

TEST_F(FileStreams, AStreamLongerThanItsRingPlaysEverySampleAsTheReaderWrapsAround)
{
    // Forty chunks of 4 KB through a 64 KB ring: the reader writes over the ring many times while the decoder reads.
    constexpr int kChunks = 40;
    constexpr int kChunkFrames = 2000;
    std::vector<std::byte> item;
    Chunk(item, "SCHl", Header(kRate));
    std::vector<int16_t> expected;
    for (int c = 0; c < kChunks; ++c) {
        // Chunk starts run from -12000 to 11400 and the highest sample is 17397, so nothing
        // overflows 16 bits. Two chunks differ at every position, so stale data left in the ring
        // from an earlier chunk would show.
        const auto samples = Ramp(static_cast<int16_t>(-12000 + 600 * c), kChunkFrames);
        Chunk(item, "SCDl", Data(samples));
        expected.insert(expected.end(), samples.begin(), samples.end());
    }
    Chunk(item, "SCEl", {});
    // Each chunk takes 4016 bytes, 160640 for all forty, so the reader has to go round the ring
    // more than twice.
    ASSERT_GT(item.size(), 2 * memory_.size());
    SndPlayParams params;
    params.azimuth = kSndAngleRight;
    const int stream = SndFileStreamCreate(params, memory_);
    ASSERT_GE(stream, 0);
    ASSERT_GT(SndFileStreamReadMemory(stream, item), 0);
    // 80000 frames need 312 full passes and a part; the 20 extra cover that part and leave a
    // margin.
    const auto right = Play(stream, static_cast<int>(expected.size() / 256) + 20);
    ASSERT_GE(right.size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n)
        ASSERT_EQ(right[n], expected[n]) << "frame " << n;
}

TEST_F(FileStreams, AHeaderThatSaysBigEndianHasItsChunksWordsReadThatWay)
{
    std::vector<uint8_t> header = Header(kRate);
    header.pop_back();
    // Tag 140 carries the flags in two bytes, high byte first. The flag lies in the upper byte, so
    // the lower one is zero.
    for (const uint8_t b : {uint8_t{140}, uint8_t{2}, uint8_t{kSndFlagBigEndianChunks >> 8}, uint8_t{0}})
        header.push_back(b);
    header.push_back(kSndTagEnd);
    const auto samples = Ramp(-3000, 600);
    std::vector<uint8_t> data = Data(samples);
    // The frame count and the one offset, big-endian; the samples stay as the codec reads them.
    std::reverse(data.begin(), data.begin() + 4);
    // The count 600 is now stored as 00 00 02 58. Read little-endian it would claim 1476526080
    // frames, so the test fails if the flag is ignored.
    std::reverse(data.begin() + 4, data.begin() + 8);
    std::vector<std::byte> item;
    Chunk(item, "SCHl", header);
    // Chunk still writes the size word little-endian: the flag applies to the words inside the
    // data body, not to the chunk's own framing.
    Chunk(item, "SCDl", data);
    Chunk(item, "SCEl", {});
    SndPlayParams params;
    params.azimuth = kSndAngleRight;
    const int stream = SndFileStreamCreate(params, memory_);
    ASSERT_GE(stream, 0);
    ASSERT_GT(SndFileStreamReadMemory(stream, item), 0);
    const auto right = Play(stream, 6);
    ASSERT_GE(right.size(), samples.size());
    for (size_t n = 0; n < samples.size(); ++n)
        ASSERT_EQ(right[n], samples[n]) << "frame " << n;
}

}  // namespace
}  // namespace audio::testing
