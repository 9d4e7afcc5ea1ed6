// A PCM bank played and rendered to a file, measured in the file's samples.
#include "audio/voices.h"
#include "audio_fixture.h"

#include <complex>
#include <numbers>

namespace audio::testing {
namespace {

// The tests play a sine from a hand-built bank through the library and check the rendered samples,
// the tick timing, the handles and the voice stealing. ToneBank builds the bank, the fixture
// starts the library with 32 voices on a file output, and PeakFrequency measures the pitch in one
// channel. Sound time passes only while frames are rendered. Render also shuts the library down to
// complete the file, so it has to be the last library call of a test.
constexpr uint32_t kSourceRate = 22050;
constexpr double kToneHz = 441.0;
constexpr double kAmplitude = 10000.0;
// Must be a power of two for the transform below. One bin is 44100 / 8192, about 5.4 Hz, too
// coarse on its own for the 1 Hz tolerance.
constexpr uint32_t kFftSize = 8192;

std::vector<uint8_t> ToneBank(uint32_t frames, std::vector<Tag> extra = {})
{
    RegionSpec region;
    // Tag 132 carries the source rate and 133 the number of frames. Extra tags follow these, ahead
    // of the sample offset that BuildBank adds.
    region.tags = {{130, 1}, {132, kSourceRate}, {133, static_cast<int32_t>(frames)}, {160, 8, 1}};
    region.tags.insert(region.tags.end(), extra.begin(), extra.end());
    region.samples = SineBytes(kToneHz, kSourceRate, frames, kAmplitude);
    return BuildBank({{region}});
}

// The frequency of the strongest bin of one channel, refined by a parabola through its neighbours.
double PeakFrequency(const std::vector<int16_t>& interleaved, int channel, size_t skipFrames)
{
    std::vector<std::complex<double>> x(kFftSize);
    for (size_t n = 0; n < kFftSize; ++n) {
        // Fading the block to zero at its ends keeps a tone that does not fit a whole number of
        // cycles from smearing over distant bins.
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / kFftSize);
        x[n] = interleaved[(skipFrames + n) * 2 + channel] * window;
    }
    // Puts the samples in bit-reversed order, as the in-place passes need. Here j counts with its
    // bits mirrored, and i < j makes each pair swap only once.
    for (size_t i = 1, j = 0; i < kFftSize; ++i) {
        size_t bit = kFftSize >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    // Each pass joins neighbouring transforms of half the length, from pairs up to the whole
    // block.
    for (size_t len = 2; len <= kFftSize; len <<= 1) {
        const auto w = std::polar(1.0, -2 * std::numbers::pi / len);
        for (size_t i = 0; i < kFftSize; i += len) {
            std::complex<double> wn = 1;
            for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                const auto u = x[i + k];
                const auto v = x[i + k + len / 2] * wn;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
    // The search leaves out bin 0 and the upper half, so both neighbours of the best bin exist.
    size_t best = 1;
    for (size_t k = 1; k < kFftSize / 2; ++k)
        if (std::abs(x[k]) > std::abs(x[best]))
            best = k;
    const double a = std::abs(x[best - 1]), b = std::abs(x[best]), c = std::abs(x[best + 1]);
    // The shift leans toward the larger neighbour: a = 4, b = 10, c = 6 gives 0.5 * -2 / -10 = 0.1
    // of a bin upward.
    const double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return (best + shift) * kRate / kFftSize;
}

TEST_F(AudioLibrary, TicksFollowTheRateInWholeSixteens)
{
    static int ticks = 0;
    ticks = 0;
    ASSERT_EQ(SndAddTickCallback([] { ++ticks; }), 0);
    std::vector<uint32_t> starts;
    for (uint32_t frame = 0; frame < 2000; ++frame) {
        const int before = ticks;
        // One frame at a time, so the exact frame in which a tick runs is known.
        ASSERT_EQ(SndRenderToFile(1), 0);
        if (ticks != before)
            starts.push_back(frame);
    }
    ASSERT_GE(starts.size(), 5u);
    // Each length is a multiple of 16. Switching between 27 and 28 blocks averages 440 frames,
    // close to the 441 in a hundredth of a second.
    const std::vector<uint32_t> expected{432, 448, 432, 448};
    std::vector<uint32_t> lengths;
    for (size_t i = 1; i < 5; ++i)
        lengths.push_back(starts[i] - starts[i - 1]);
    EXPECT_EQ(lengths, expected);
}

TEST_F(AudioLibrary, CentrePanGivesBothSpeakersTheSameGain)
{
    EXPECT_EQ(SndPanByte(0, 0), 180);
    EXPECT_EQ(SndPanByte(1, 0), 180);
    const auto bank = ToneBank(kSourceRate);
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    SndPlayParams params;
    ASSERT_GE(SndPlay(slot, 0, params), 0);
    const auto samples = Render(4096);
    int16_t peakLeft = 0, peakRight = 0;
    for (size_t f = 0; f < 4096; ++f) {
        ASSERT_EQ(samples[2 * f], samples[2 * f + 1]) << "frame " << f;
        peakLeft = std::max(peakLeft, samples[2 * f]);
        peakRight = std::max(peakRight, samples[2 * f + 1]);
    }
    // A pan byte of 180 out of 255 scales the peak of 10000 to about 7059.
    EXPECT_NEAR(peakLeft, kAmplitude * 180 / 255, 40);
    EXPECT_EQ(peakLeft, peakRight);
}

TEST_F(AudioLibrary, AnOctaveUpDoublesTheMeasuredFrequency)
{
    EXPECT_EQ(SndCentsToRatio(1200), 8192);
    EXPECT_EQ(SndCentsToRatio(-1200), 2048);
    EXPECT_EQ(SndCentsToRatio(0), 4096);
    const auto bank = ToneBank(kSourceRate);
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    SndPlayParams params;
    // The two sounds are panned to opposite sides so that each can be measured alone in its own
    // channel.
    params.azimuth = kSndAngleRight;
    ASSERT_GE(SndPlay(slot, 0, params), 0);  // root key: the tone as recorded
    params.key = 72;
    params.azimuth = kSndAngleLeft;
    ASSERT_GE(SndPlay(slot, 0, params), 0);  // twelve semitones up, +1200 cents
    // Exactly the 1024 frames that are skipped plus one full block; fewer would make PeakFrequency
    // read past the end.
    const auto samples = Render(kFftSize + 1024);
    const double right = PeakFrequency(samples, 1, 1024);
    const double left = PeakFrequency(samples, 0, 1024);
    EXPECT_NEAR(right, kToneHz, 1.0);
    EXPECT_NEAR(left / right, 2.0, 0.005);
}

TEST_F(AudioLibrary, AStaleHandleIsRefused)
{
    const auto bank = ToneBank(441);
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    SndPlayParams params;
    const int32_t first = SndPlay(slot, 0, params);
    ASSERT_GE(first, 0);
    EXPECT_EQ(SndLibVoiceIsDone(first), 0);
    EXPECT_EQ(SndLibVoiceStop(first), 0);
    EXPECT_EQ(SndLibVoiceIsDone(first), 1);
    // The same voice, taken again, answers only to its new handle.
    const int32_t second = SndPlay(slot, 0, params);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    // The old handle is refused even though its voice is playing again, so the volume of the new
    // sound cannot be changed through it.
    EXPECT_EQ(SndSetVolume(first, 64), kSndBadHandle);
    EXPECT_EQ(SndGetVoiceVolume(first), kSndBadHandle);
    EXPECT_EQ(SndSetVolume(second, 64), 0);
    EXPECT_EQ(SndGetVoiceVolume(second), 64);
}

TEST_F(AudioLibrary, AOneShotSoundEndsAndFreesItsVoice)
{
    const auto bank = ToneBank(441);  // 20 ms at the source rate
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    const int32_t handle = SndPlay(slot, 0, SndPlayParams{});
    ASSERT_GE(handle, 0);
    // 441 frames at half the output rate last 882 output frames, and 512 more leave room for the
    // voice to be freed.
    ASSERT_EQ(SndRenderToFile(441 * 2 + 512), 0);
    EXPECT_EQ(SndLibVoiceIsDone(handle), 1);
    EXPECT_EQ(SndVoicesInUse(), 0);
}

TEST_F(AudioLibrary, EqualPriorityStealsOnlyWhenAllowed)
{
    const auto bank = ToneBank(22050, {{6, 50, 1}});
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    std::vector<int32_t> handles;
    // Fills all 32 voices. Nothing is rendered, so none can end by itself and the next play has to
    // steal.
    for (int i = 0; i < 32; ++i)
        handles.push_back(SndPlay(slot, 0, SndPlayParams{}));
    ASSERT_GE(*std::min_element(handles.begin(), handles.end()), 0);
    const int32_t stolen = SndPlay(slot, 0, SndPlayParams{});
    ASSERT_GE(stolen, 0);
    EXPECT_EQ(SndLibVoiceIsDone(handles.front()), 1) << "the oldest goes";
    EXPECT_EQ(SndLibVoiceIsDone(handles[1]), 0);
}

TEST_F(AudioLibrary, EqualPriorityCannotStealWhenTheFlagIsClear)
{
    // The fixture has already started the library with stealing allowed, so it is stopped, changed
    // and started again.
    SndLibShutdown();
    ASSERT_EQ(SndSetStealEqual(0, false), 0);
    ASSERT_EQ(SndLibStart(0), 0);
    const auto bank = ToneBank(22050, {{6, 50, 1}});
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    for (int i = 0; i < 32; ++i)
        ASSERT_GE(SndPlay(slot, 0, SndPlayParams{}), 0);
    EXPECT_EQ(SndPlay(slot, 0, SndPlayParams{}), kSndNoFreeVoice);
    SndLibShutdown();
    // Puts the flag back as the fixture had set it, once the library has stopped.
    ASSERT_EQ(SndSetStealEqual(0, true), 0);
}

}  // namespace
}  // namespace audio::testing
