// The library's configuration, heap, random generator, callback lists and output arithmetic.
#include "audio/effect_bus.h"
#include "audio/mixer.h"
#include "audio/voices.h"
#include "audio_fixture.h"

namespace audio::testing {
namespace {

TEST(SndConfiguration, StoredValuesAreValidated)
{
    SndSetOutputKind(SndOutputKind::File, "unused.wav");
    struct Case {
        uint8_t channels, lfe;
        uint8_t streamSlots;
        uint16_t voices;
        uint8_t wantChannels, wantLfe, wantSlots;
        uint16_t wantVoices;
    };
    // Six channels come down to the maximum of 5 and switch lfe on; 4 and 2 channels switch it
    // off, while 1 channel keeps what was set. Stream slots stop at 32 and voices at 255.
    const Case cases[] = {
        {6, 0, 16, 32, 5, 1, 16, 32},
        {4, 1, 40, 32, 4, 0, 32, 32},
        {2, 1, 16, 300, 2, 0, 16, 255},
        {1, 1, 16, 32, 1, 1, 16, 32},
    };
    for (const Case& c : cases) {
        SndConfig config;
        ASSERT_EQ(SndGetConfig(config), 0);
        config.maxChannels = 5;
        config.channels = c.channels;
        config.lfe = c.lfe;
        config.streamSlots = c.streamSlots;
        config.voices = c.voices;
        ASSERT_EQ(SndSetConfig(config), 0);
        // Reading back overwrites the request, so the checks see what was stored.
        ASSERT_EQ(SndGetConfig(config), 0);
        EXPECT_EQ(config.channels, c.wantChannels);
        EXPECT_EQ(config.lfe, c.wantLfe);
        EXPECT_EQ(config.streamSlots, c.wantSlots);
        EXPECT_EQ(config.voices, c.wantVoices);
    }
    // The configuration outlives the test, so the last case's single channel is replaced before
    // another test runs.
    SndConfig config;
    ASSERT_EQ(SndGetConfig(config), 0);
    config.channels = 2;
    config.voices = 32;
    ASSERT_EQ(SndSetConfig(config), 0);
}

TEST(SndConfiguration, TheCallbackPeriodIsClampedToTenToAHundred)
{
    SndSetOutputKind(SndOutputKind::File, "unused.wav");
    // A negative period selects 20 ms and is not clamped to 10; other values are held between 10
    // and 100.
    const std::pair<float, float> cases[] = {{-1.0f, 20.0f}, {5.0f, 10.0f}, {250.0f, 100.0f}, {40.0f, 40.0f}};
    for (auto [set, want] : cases) {
        SndConfig config;
        ASSERT_EQ(SndGetConfig(config), 0);
        config.callbackPeriodMs = set;
        ASSERT_EQ(SndSetConfig(config), 0);
        EXPECT_EQ(SndCallbackPeriodMs(), want) << set;
    }
    EXPECT_EQ(SndSetBankSlots(1, 4), kSndBadRequest) << "the leading argument must be 0";
}

TEST(SndConfiguration, ErrorsTranslateForCallers)
{
    // Several codes share an answer, such as -9 and -6 giving -2, so a translated code cannot be
    // turned back.
    const std::pair<int, int> cases[] = {{0, 0},   {-19, -1}, {-18, -7}, {-15, -8}, {-14, -4}, {-10, -9},
                                         {-9, -2}, {-6, -2},  {-8, -10}, {-7, -11}, {-1, -6},  {-5, -6}};
    for (auto [code, want] : cases)
        EXPECT_EQ(SndTranslateError(code), want) << code;
}

TEST(SndRandomGenerator, OneSeedGivesOneSequence)
{
    // Two draws are compared, since a seed that reset only part of the state could still repeat
    // the first.
    SndSeedRandom(7);
    const uint32_t a = SndRandom();
    const uint32_t b = SndRandom();
    SndSeedRandom(7);
    EXPECT_EQ(SndRandom(), a);
    EXPECT_EQ(SndRandom(), b);
    // The first draw worked by hand from the seed constants: w4 += n, then each word adds the one after it.
    const uint32_t w4 = 0x9E353F7D + 7 + (0x6FDF3B64 + 7);
    // Summed in 64 bits to keep the bit that w4 loses: 0x9E353F84 + 0x6FDF3B6B is 0x10E147AEF, so
    // w4 is 0x0E147AEF and the carry is 1.
    uint64_t carry = (static_cast<uint64_t>(0x9E353F7Du + 7) + (0x6FDF3B64u + 7)) >> 32;
    uint32_t next = w4;
    // Each word takes the previous result and its carry. The first gives 0x0702C4A3 + 0x0E147AEF +
    // 1 = 0x15173F93 with no carry, and the last result is the draw.
    for (uint32_t w : {0x0702C49Cu, 0xC624DD2Fu, 0x883126E9u, 0xF22D0E56u}) {
        const uint64_t sum = static_cast<uint64_t>(w + 7) + next + carry;
        next = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    EXPECT_EQ(a, next);
    // The range is half open: -100 may come up, 100 may not.
    for (int i = 0; i < 100; ++i) {
        const int32_t spread = SndRandomSpread(100);
        EXPECT_GE(spread, -100);
        EXPECT_LT(spread, 100);
    }
}

// Adds only a group name; its tests count on the base fixture having started the library.
class CoreLibrary : public AudioLibrary {};

TEST_F(CoreLibrary, TheHeapAlignsAndReusesGaps)
{
    void* a = SndHeapAlloc(1);
    void* b = SndHeapAlloc(16);
    // Holds the far side of b's block, so that freeing b leaves a gap of exactly 16 bytes.
    void* c = SndHeapAlloc(40);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(static_cast<std::byte*>(b) - static_cast<std::byte*>(a), 16) << "1 byte takes 16";
    SndHeapFree(b);
    EXPECT_EQ(SndHeapAlloc(16), b) << "the gap is reused";
    SndHeapFree(reinterpret_cast<void*>(0x10));  // not the heap's: ignored
    // A request too large for the heap returns null.
    EXPECT_EQ(SndHeapAlloc(1u << 30), nullptr);
}

TEST_F(CoreLibrary, CallbackListsRefuseEntriesPastTheirSize)
{
    // Static because the callbacks capture nothing, and set to 0 below because a static keeps its
    // value if the test is repeated.
    static int calls = 0;
    calls = 0;
    for (int i = 0; i < kSndTickListSize; ++i)
        ASSERT_EQ(SndAddTickCallback([] { ++calls; }), 0);
    EXPECT_EQ(SndAddTickCallback([] { ++calls; }), kSndNoFreeVoice);
    for (int i = 0; i < kSndUpdateListSize; ++i)
        ASSERT_EQ(SndAddUpdateCallback([] { ++calls; }), 0);
    EXPECT_EQ(SndAddUpdateCallback([] { ++calls; }), kSndNoFreeVoice);
    SndUpdate();
    // An update runs each update callback once and no tick callback, though both lists are full
    // and share the counter.
    EXPECT_EQ(calls, kSndUpdateListSize);
    for (int i = 0; i < kSndLoaderListSize; ++i)
        ASSERT_EQ(SndAddLoader([](const SndLoaderEvent&) {}), 0);
    EXPECT_EQ(SndAddLoader([](const SndLoaderEvent&) {}), kSndNoFreeVoice);
}

TEST_F(CoreLibrary, TheLatencyClassAdjustsEachStartOnce)
{
    SndLibShutdown();
    ASSERT_EQ(SndSetLatencyClass(0, SndLatencyClass::Higher20), 0);
    // If the class's adjustment were added to the stored latency at each start, the second start
    // would no longer give 50 ms.
    for (int start = 0; start < 3; ++start) {
        ASSERT_EQ(SndLibStart(0), 0);
        EXPECT_EQ(SndGetOutputStatus().baseLatencyMs, 50.0f) << "start " << start;
        SndLibShutdown();
    }
    // The class outlives a shutdown, so it is put back, and the library is left running as the
    // fixture had it.
    ASSERT_EQ(SndSetLatencyClass(0, SndLatencyClass::Normal), 0);
    ASSERT_EQ(SndLibStart(0), 0);
}

TEST_F(CoreLibrary, ReconfiguringIsRefusedWhileASoundPlays)
{
    const auto bank = BuildBank(
        {{RegionSpec{{{130, 1}, {132, 22050}, {133, 22050}, {160, 8, 1}}, SineBytes(441, 22050, 22050, 1000)}}});
    int slot = -1;
    ASSERT_EQ(SndRegisterBank(slot, bank), 0);
    const int32_t handle = SndPlay(slot, 0, SndPlayParams{});
    ASSERT_GE(handle, 0);
    EXPECT_EQ(SndLibReconfigure(), kSndBadRequest);
    EXPECT_EQ(SndLibVoiceIsDone(handle), 0) << "nothing changed";
    // The refusal lasts only while the voice plays; once it is stopped, the same call succeeds.
    ASSERT_EQ(SndLibVoiceStop(handle), 0);
    EXPECT_EQ(SndLibReconfigure(), 0);
}

TEST(SndOutputArithmetic, TheRingHoldsHalfASecondInSixteens)
{
    // Half of 44100 is 22050, brought down to 1378 sixteens. Half of 11025 comes down to 344
    // sixteens, or 5504.
    EXPECT_EQ(SndRingFrames(44100), 22048u);
    EXPECT_EQ(SndRingFrames(44100) / 2, 11024u);
    EXPECT_EQ(SndRingFrames(11025), 5504u);
    // 45 ms ahead of 22000 is 23984.5, truncated to 23984 and wrapped once past the end.
    EXPECT_EQ(SndRefillTarget(22000, 45.0f, 44100, 22048), 1936u);
    // 100 + 1984.5 is 2084.5, which drops to 2080, the multiple of 16 below; there is no wrap, as
    // it lies inside the ring.
    EXPECT_EQ(SndRefillTarget(100, 45.0f, 44100, 22048), 2080u);
}

TEST(SndMixerArithmetic, SamplesRoundAndSaturate)
{
    // Values go to the nearest whole number, so -1.6 becomes -2, and those beyond 16 bits stop at
    // the limits instead of wrapping.
    const std::pair<float, int16_t> cases[] = {{40000.0f, 32767}, {-40000.0f, -32768}, {1.4f, 1}, {-1.6f, -2},
                                               {32767.4f, 32767}, {-32768.0f, -32768}, {0.0f, 0}, {1e9f, 32767}};
    for (auto [in, want] : cases)
        EXPECT_EQ(SndFloatToShort(in), want) << in;
    // With equal rates, a pitch of 4096 means no change.
    EXPECT_EQ(SndPitchStep(44100, 44100, 4096), kSndUnityStep);
    EXPECT_EQ(SndPitchStep(44100, 22050, 8192 * 4), kSndMaxStep) << "limited to 4.0";
    const auto lowPass = SndFirDesign(SndFirKind::LowPass, 0.5f);
    // The filter is symmetric and only half is stored: the centre counts once and the four others
    // twice. The sum of all nine is its gain at 0 Hz.
    float dc = lowPass[4];
    for (int i = 0; i < 4; ++i)
        dc += 2 * lowPass[i];
    EXPECT_NEAR(dc, 1.0f, 1e-6) << "unity at 0 Hz";
}

}  // namespace
}  // namespace audio::testing
