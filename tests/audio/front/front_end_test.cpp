// The sound front end: audio off, a failed output, banks loaded at once and in the background, and its small
// tables of names and handlers.
#include "audio/front/front_end.h"
#include "core/resource/resource_loading.h"
#include "front_fixture.h"

#include <gtest/gtest.h>

namespace audio::testing {
namespace {

// Exercises the sound front end through its public calls, each test on a fresh FrontEnd fixture
// that has already pointed the output at a temporary wave file. Apart from the first two tests,
// which start the system themselves to see it silent, the tests call Start() first and may leave
// the system running, since TearDown stops it. Banks come from resource images built in memory by
// OpenItems. Where loading runs in the background, the test itself waits for the reads and calls
// SndTick, so progress is counted in ticks and not in elapsed time.
TEST_F(FrontEnd, WithAudioOffEveryCallAnswersAsStopped)
{
    // A null configuration is how audio is switched off: the start succeeds and counts as started,
    // yet the system never becomes ready.
    ASSERT_EQ(SndSystemStart(nullptr), 0);
    EXPECT_TRUE(SndIsStarted());
    EXPECT_FALSE(SndIsReady());
    // The item is a well-formed bank, so the null results below come from the audio being off and
    // not from bad data.
    core::ResFileT* file = OpenItems({SineBank({440})});
    SndPlayParams params;
    SndPlayParamsInit(params);
    SndStreamStatusInfo status;
    EXPECT_EQ(SndTick(), 1);
    EXPECT_EQ(SndBankLoad(file, 0, 0), nullptr);
    // A null slot counts as ready, so a caller that polls after a refused load does not wait for
    // ever.
    EXPECT_EQ(SndBankIsReady(nullptr), 1);
    EXPECT_EQ(SndBankPlayParams(params, nullptr, 0), 0);
    EXPECT_EQ(SndVoiceStop(1), 1);
    EXPECT_EQ(SndVoiceIsDone(1), 0);
    EXPECT_EQ(SndSetMasterVolume(100), 1);
    EXPECT_EQ(SndSongCreate(file, 0), nullptr);
    EXPECT_TRUE(SndSongIsStopped(nullptr));
    EXPECT_EQ(SndStreamCreate(1024, 0, 0, core::MemHeapId::Main), nullptr);
    EXPECT_EQ(SndStreamChunkState(nullptr, 0, status), -1);
    EXPECT_EQ(SndModuleLoad(file, 0, nullptr, 0, 0), nullptr);
    const SndFrontConfig config;
    EXPECT_EQ(SndSystemStart(&config), kSndFrontAlreadyStarted);
    EXPECT_FALSE(SndIsReady()) << "a second start changes nothing";
    EXPECT_EQ(SndSystemStop(), 0);
    EXPECT_EQ(SndSystemStop(), kSndFrontNotStarted);
}

TEST_F(FrontEnd, AFailedOutputIsReportedAndTheGameRunsSilent)
{
    // Replaces the path that SetUp chose with one in a folder that does not exist, so the output
    // file cannot be created.
    SndSetOutputKind(SndOutputKind::File, "/nonexistent-folder/cannot.wav");
    const SndFrontConfig config;
    EXPECT_LT(SndSystemStart(&config), 0) << "the caller learns that the sound did not start";
    EXPECT_TRUE(SndIsStarted());
    EXPECT_FALSE(SndIsReady());
    EXPECT_EQ(SndBankLoad(OpenItems({SineBank({440})}), 0, 0), nullptr);
    // The failed start still has to be paired with a stop, which answers 0 here and not
    // kSndFrontNotStarted.
    EXPECT_EQ(SndSystemStop(), 0);
}

TEST_F(FrontEnd, ABankLoadedAtOncePlaysItsPatch)
{
    Start();
    core::ResFileT* file = OpenItems({SineBank({440, 880})});
    SndBankSlot* slot = SndBankLoad(file, 0, 7);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(SndBankIsReady(slot), 1);
    EXPECT_EQ(slot->userValue, 7);
    SndPlayParams params;
    SndPlayParamsInit(params);
    // Patches are numbered from 0, so 1 picks the 880 Hz one.
    const int32_t voice = SndBankPlayParams(params, slot, 1);
    ASSERT_GE(voice, 0);
    EXPECT_EQ(SndVoiceIsDone(voice), 0);
    // The patch is 2205 frames at 22050 Hz, 0.1 s, or about 4410 frames of a 44100 Hz mix. The
    // first window ends at 4000, inside the sound, and the second starts at 6000, well past it.
    // Render also stops the front end, so neither the voice nor the slot may be used afterwards.
    const std::vector<int16_t> samples = Render(8820);
    EXPECT_GT(Level(samples, 0, 4000), 2000.0) << "the patch sounds";
    EXPECT_LT(Level(samples, 6000, 8820), 10.0) << "and ends after its 0.1 s";
}

TEST_F(FrontEnd, BackgroundBanksBecomeReadyOnTheirOwnTicksFirstFoundFirst)
{
    Start();
    core::ResFileT* file = OpenItems({SineBank({440}), SineBank({660})});
    // Static because a lambda passed as a plain function pointer cannot capture; cleared because a
    // static keeps its contents if the test is repeated in one process.
    static std::vector<SndBankSlot*> order;
    order.clear();
    SndBankSlot* first = nullptr;
    SndBankSlot* second = nullptr;
    const auto ready = [](SndBankSlot* slot) { order.push_back(slot); };
    // The slot is handed back through the reference before the call returns, long before the bank
    // is ready, which lets the callbacks' order be compared by pointer.
    SndBankLoadAsync(file, first, 0, 1, ready, 0);
    SndBankLoadAsync(file, second, 1, 2, ready, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    std::vector<size_t> readyAfterTicks;
    // Counting after each tick shows the spacing: the first bank arrives on tick 2 and the second
    // on tick 4, not both together.
    for (int tick = 1; tick <= 4; ++tick) {
        (void)SndTick();
        readyAfterTicks.push_back(order.size());
    }
    EXPECT_EQ(readyAfterTicks, (std::vector<size_t>{0, 1, 1, 2})) << "each bank is ready two ticks after its read";
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], first);
    EXPECT_EQ(order[1], second);
    SndPlayParams params;
    SndPlayParamsInit(params);
    EXPECT_GE(SndBankPlayParams(params, second, 0), 0);
}

TEST_F(FrontEnd, ABackgroundItemThatIsNoBankFailsAndCanBeFreed)
{
    Start();
    core::ResFileT* file = OpenItems({std::vector<uint8_t>(64, 'x')});
    static int called = 0;
    called = 0;
    SndBankSlot* slot = nullptr;
    SndBankLoadAsync(
        file, slot, 0, 0, [](SndBankSlot*) { ++called; }, 0);
    ASSERT_NE(slot, nullptr);
    // No tick has run since the load was requested, so the free itself must bring the load to its
    // end, callback included, before it returns.
    SndBankFree(slot);  // returns: the load fails after its re-reads instead of reading for ever
    EXPECT_EQ(called, 1) << "whoever waits for the bank hears that it is done";
    SndBankSlot* again = nullptr;
    SndBankLoadAsync(file, again, 0, 0, nullptr, 0);
    // The wait comes before the tick so that a repeated read has finished when the tick looks at
    // it. The bound grows with the re-read limit and turns a load that never settles into a failed
    // expectation instead of a hang.
    for (int tick = 0; tick < 2 * (kSndBankRereadLimit + 2) && !SndBankIsReady(again); ++tick) {
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
        (void)SndTick();
    }
    // Ready means only that loading is over; the failure shows in the play call below.
    EXPECT_EQ(SndBankIsReady(again), 1);
    SndPlayParams params;
    SndPlayParamsInit(params);
    EXPECT_EQ(SndBankPlayParams(params, again, 0), -1) << "a failed bank's sounds stay silent";
}

TEST_F(FrontEnd, ModuleNamesAndStreamHandlersHaveTheirLimits)
{
    Start();
    // All five elements hold equal values, so the distinct names below show that a pair is known
    // by its address and not by its contents.
    const std::array<SndItemRef, 5> pairs{};
    EXPECT_EQ(SndModuleName(&pairs[0]), "ZIRI00");
    EXPECT_EQ(SndModuleName(&pairs[1]), "ZIRI01");
    EXPECT_EQ(SndModuleResolve("ZIRI01"), &pairs[1]);
    // Asked before the fourth pair takes this name: a well-formed name whose slot is still unused
    // resolves to null.
    EXPECT_EQ(SndModuleResolve("ZIRI03"), nullptr);
    EXPECT_EQ(SndModuleResolve("ZIRI7x"), nullptr);
    EXPECT_EQ(SndModuleName(&pairs[2]), "ZIRI02");
    EXPECT_EQ(SndModuleName(&pairs[3]), "ZIRI03");
    EXPECT_EQ(SndModuleName(&pairs[4]), "") << "four name slots";
    static int seen = 0;
    // Each body adds a different amount, so identical functions cannot be merged into one address
    // and mistaken for the same handler.
    static constexpr std::array<void (*)(int, int), 6> kHandlers{
        [](int, int) { seen += 1; }, [](int, int) { seen += 2; }, [](int, int) { seen += 3; },
        [](int, int) { seen += 4; }, [](int, int) { seen += 5; }, [](int, int) { seen += 6; }};
    for (int i = 0; i < kSndMaxStreamEventHandlers; ++i)
        EXPECT_EQ(SndAddStreamEventHandler(kHandlers[static_cast<size_t>(i)]), i);
    EXPECT_EQ(SndAddStreamEventHandler(kHandlers[5]), -1) << "a sixth handler is beyond the limit";
    // The list includes the sixth handler, which was refused, so removing one that was never
    // registered has to be harmless.
    for (auto handler : kHandlers)
        SndRemoveStreamEventHandler(handler);
    kHandlers[0](0, 0);
    EXPECT_EQ(seen, 1) << "the handlers are distinct functions";
}

TEST_F(FrontEnd, AStreamsSendsTakeTheirLevelsAndRefuseASendBeyondTheLast)
{
    Start();
    SndStream* stream = SndStreamCreate(0x4000, 0, 0, core::MemHeapId::Main);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(SndStreamSetSend(stream, 0, 15), 0);
    // Sends run from 0 to kSndMaxSends - 1, which makes this the first index out of range.
    EXPECT_EQ(SndStreamSetSend(stream, kSndMaxSends, 15), kSndBadHandle);
    SndStreamDestroy(stream);
}

}  // namespace
}  // namespace audio::testing
