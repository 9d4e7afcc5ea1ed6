// The menu music's state machine and the stadium music, over a "bgm.dat" held in memory and the stand-in's streams:
// a fade-out that is refused, the stop 46 ticks after a fade, the tail fade once a track, a track that never starts,
// the bounded wait, and the stadium tracks that only the user's side and a home crowd hear.
#include "audio/front/music.h"
#include "audio/front/sound_sets.h"
#include "core/resource/resource_writer.h"
#include "core/system.h"
#include "director_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace audio;
using audio::testing::Director;

// Fixture for the menu music. Its file holds 32 items of four zero bytes, enough for a track to be
// looked up and queued but not to play. The bytes stay in image_ for as long as music_ is open.
// The tests drive time by hand, with Advance for the ticks and MusicStep for the state machine.
class MenuMusic : public Director {
protected:
    void SetUp() override
    {
        Director::SetUp();
        core::ResWriterDesc desc;
        desc.itemCount = 32;
        core::ResWriter writer = core::ResWriterCreate(desc);
        const std::array<std::byte, 4> track{};
        for (uint16_t i = 0; i < desc.itemCount; ++i)
            (void)core::ResWriterAddItem(writer, {}, track, 0);
        image_ = core::ResWriterFinish(writer);
        music_ = core::ResOpenMemory(image_, kMusicFileName);
        ASSERT_NE(music_, nullptr);
        MusicInit();
        ASSERT_TRUE(MusicStatus().fileOpen) << "the music finds the open file by its name";
    }
    void TearDown() override
    {
        // The music lets go of the file before the file is closed.
        MusicShutdown();
        (void)core::ResClose(music_);
        Director::TearDown();
    }
    std::vector<std::byte> image_;
    core::ResFileT* music_ = nullptr;
};

TEST_F(MenuMusic, AFadeOutIsRefusedWhileStoppedStartingOrFadingAndStopsTheMusic46TicksLater)
{
    // Before a reset the state already reads Playing, although nothing plays, so the state alone
    // does not tell that the music is stopped. The refused fade leaves it unchanged.
    MusicFadeOut();
    EXPECT_EQ(MusicStatus().state, MusicState::Playing) << "stopped since its start";
    MusicReset();
    MusicFadeOut();
    EXPECT_EQ(MusicStatus().state, MusicState::Start);
    MusicStep(1.0f);
    EXPECT_EQ(MusicStatus().trackBase, static_cast<int32_t>(MusicGroup::Menus));
    ASSERT_EQ(MusicStatus().state, MusicState::Playing);
    MusicFadeOut();
    ASSERT_EQ(MusicStatus().state, MusicState::FadingOut);
    // The moment the fade began is kept to compare with later. If the second call restarted the
    // fade, the stop would come 5 ticks late and the checks below would fail.
    const uint32_t fadeBegan = MusicStatus().stateTime;
    Advance(5);
    MusicFadeOut();
    EXPECT_EQ(MusicStatus().stateTime, fadeBegan) << "a second fade-out changes nothing";
    // 5 + 40 = 45 ticks since the fade began, one short of the stop. The stop is made by MusicStep
    // and not by the passing of ticks, so a step follows each Advance.
    Advance(40);
    MusicStep(1.0f);
    EXPECT_FALSE(MusicStatus().stopped);
    Advance(1);
    MusicStep(1.0f);
    EXPECT_TRUE(MusicStatus().stopped) << "46 ticks after the fade began";
}

TEST_F(MenuMusic, ATrackThatNeverStartsIsQueuedAgainAndTheVariantTakesItsGroup)
{
    // The variant is chosen before the reset, so the first step after it already takes its track
    // from the variant's group.
    MusicSetVariant(true);
    MusicReset();
    MusicStep(1.0f);  // the first track, straight away
    EXPECT_EQ(MusicStatus().trackBase, static_cast<int32_t>(MusicGroup::Variant));
    MusicStep(1.0f);  // the stream is idle: the track goes again, and the music waits for it
    ASSERT_EQ(MusicStatus().state, MusicState::WaitingToStart);
    // Ninety steps of 1.0 bring the wait to exactly 90, which is still within the bound. The next
    // step passes it.
    for (int i = 0; i < 90; ++i)
        MusicStep(1.0f);
    EXPECT_EQ(MusicStatus().state, MusicState::WaitingToStart) << "90 time units of waiting";
    // The 91st step gives up waiting and reports Playing though the stream is still idle. The step
    // after that finds it idle and queues the track again, so a missing track is retried without
    // blocking the music.
    MusicStep(1.0f);
    EXPECT_EQ(MusicStatus().state, MusicState::Playing) << "it never started";
    MusicStep(1.0f);
    EXPECT_EQ(MusicStatus().state, MusicState::WaitingToStart) << "so it is queued again";
}

TEST_F(MenuMusic, WaitingForTheMusicToStopEndsEvenIfItNeverDoes)
{
    MusicReset();
    MusicStep(1.0f);
    MusicFadeOut();  // no set steps the music here, so the fade never ends
    ASSERT_EQ(MusicStatus().state, MusicState::FadingOut);
    const uint32_t before = core::SysTicks60();
    MusicWaitForStop();
    EXPECT_FALSE(MusicStatus().stopped);
    // At 60 ticks a second, 180 ticks are the three seconds. The unsigned difference stays right
    // even if the tick counter wraps between the two readings.
    EXPECT_GE(core::SysTicks60() - before, 180u) << "three seconds of ticks went by";
}

TEST_F(MenuMusic, WithNoFadeUnderWayTheWaitEndsAtOnce)
{
    MusicReset();  // starting: a fade-out is refused
    MusicFadeOut();
    const uint32_t before = core::SysTicks60();
    MusicWaitForStop();
    // Exact equality: the wait returns before a single tick has passed.
    EXPECT_EQ(core::SysTicks60(), before);
}

TEST_F(MenuMusic, WaitingAfterAFadeReturnsOnceTheMusicHasStopped)
{
    // The menus' set steps the music in each director frame, as the wait runs them.
    static constexpr SndFrameCallback kMenuFrame[] = {[](int32_t t) { MusicStep(static_cast<float>(t)); }};
    SndSetDesc menus{SndSetFile(), kSndSetBankSlots, kSndSetSongSlots, 0, {}, {}, kMenuFrame};
    // The set is replaced before the music starts, so that the frames run by the wait call
    // kMenuFrame and the fade can end.
    SndSetUnload();
    SndSetLoad(menus);
    MusicReset();
    MusicStep(1.0f);
    ASSERT_EQ(MusicStatus().state, MusicState::Playing);
    MusicFadeOut();
    const uint32_t before = core::SysTicks60();
    MusicWaitForStop();
    EXPECT_TRUE(MusicStatus().stopped);
    const uint32_t waited = core::SysTicks60() - before;
    // The lower bound is the fade's own 46 ticks. The upper one leaves 14 ticks for the wait
    // moving in whole frames, and is far below the 180 of a wait that runs out.
    EXPECT_GE(waited, 46u) << "the wait lasts the fade";
    EXPECT_LT(waited, 60u) << "and no longer";
}

TEST_F(MenuMusic, TheOfficeSoundFlagsAreSetAndClearedOneByOne)
{
    OfficeSoundFlag(kOfficeSoundFlagHall, true);
    OfficeSoundFlag(kOfficeSoundFlagMeeting, true);
    OfficeSoundFlag(kOfficeSoundFlagHall, false);
    // Number 7 is no flag: setting it has no effect, and it reads back as clear.
    OfficeSoundFlag(7, true);
    EXPECT_FALSE(OfficeSoundFlagIsSet(kOfficeSoundFlagHall));
    EXPECT_TRUE(OfficeSoundFlagIsSet(kOfficeSoundFlagMeeting));
    EXPECT_FALSE(OfficeSoundFlagIsSet(7));
    // The one flag still set is cleared by hand, so that it does not stay set after this test.
    OfficeSoundFlag(kOfficeSoundFlagMeeting, false);
}

// Fixture for the stadium tracks. It opens no music file, so a test that needs one to queue from
// brings its own; the others follow item numbers and states through StadiumMusicGet.
class StadiumMusic : public Director {
protected:
    void SetUp() override
    {
        Director::SetUp();
        StadiumMusicInit(0);
    }
    void TearDown() override
    {
        StadiumMusicDestroy();
        Director::TearDown();
    }
};

TEST_F(StadiumMusic, APlaysTrackIsOnlyForTheUsersSideAndNeverAtANeutralSite)
{
    // With nothing requested, the first step picks a general track by itself. The requests below
    // then have a current track to replace.
    StadiumMusicStep();
    ASSERT_EQ(StadiumMusicGet().currentItem, 511) << "the general track of the set";
    ASSERT_EQ(StadiumMusicGet().state, StadiumMusicState::PlayingRequested);
    StadiumMusicSetContext({.neutralSite = false, .side0Controlled = true});
    StadiumMusicPlayType(0, 1);
    EXPECT_FALSE(StadiumMusicGet().pending) << "side 1 is not the user's";
    StadiumMusicSetContext({.neutralSite = true, .side0Controlled = true});
    StadiumMusicPlayType(0, 0);
    EXPECT_FALSE(StadiumMusicGet().pending) << "a neutral site";
    // The user now has side 1, so the same call that was refused above is accepted. Track 511 is
    // current, so it must fade first and 514 waits as the pending item.
    StadiumMusicSetContext({.neutralSite = false, .side0Controlled = false});
    StadiumMusicPlayType(0, 1);
    EXPECT_EQ(StadiumMusicGet().state, StadiumMusicState::FadingOut);
    EXPECT_EQ(StadiumMusicGet().pendingItem, 514);
    StadiumMusicStep();  // the stream has no volume left: the requested track plays
    EXPECT_EQ(StadiumMusicGet().currentItem, 514);
    EXPECT_EQ(StadiumMusicGet().state, StadiumMusicState::PlayingRequested);
}

TEST_F(StadiumMusic, ATrackQueuedThatHasNotBegunIsNotQueuedAgain)
{
    core::ResWriterDesc desc;
    desc.itemCount = kMusicGeneralTracks;
    core::ResWriter writer = core::ResWriterCreate(desc);
    const std::array<std::byte, 4> track{};
    for (uint16_t i = 0; i < desc.itemCount; ++i)
        (void)core::ResWriterAddItem(writer, {}, track, 0);
    std::vector<std::byte> image = core::ResWriterFinish(writer);
    core::ResFileT* music = core::ResOpenMemory(image, kMusicFileName);
    ASSERT_NE(music, nullptr);
    SndStream* stream = SndStreamCreate(0x4000, 0, 0, core::MemHeapId::Main);
    ASSERT_NE(stream, nullptr);
    // The stream takes category 12 and the file is open under its usual name before
    // StadiumMusicOpenOwn, so the first step has both a place to queue and a track to read.
    SndSetCategoryStream(12, stream);
    StadiumMusicOpenOwn();
    StadiumMusicStep();
    ASSERT_EQ(StadiumMusicGet().state, StadiumMusicState::PlayingRequested);
    SndStreamStatusInfo queued;
    ASSERT_EQ(SndStreamStatus(SndGetStream(12), queued), 0);
    // No sound is rendered between these steps, so the queued track cannot begin. A second
    // queueing would show as a different chunk id.
    for (int frame = 0; frame < 5; ++frame)
        StadiumMusicStep();
    SndStreamStatusInfo later;
    ASSERT_EQ(SndStreamStatus(SndGetStream(12), later), 0);
    EXPECT_EQ(later.chunkId, queued.chunkId) << "the track waits to begin: nothing else is queued behind it";
    EXPECT_EQ(StadiumMusicGet().state, StadiumMusicState::PlayingRequested);
    // The music is destroyed before the stream and the file it uses. TearDown destroys it once
    // more, so StadiumMusicDestroy has to bear a second call.
    StadiumMusicDestroy();
    // The category drops its pointer first, so that it never names a destroyed stream.
    SndSetCategoryStream(12, nullptr);
    SndStreamDestroy(stream);
    (void)core::ResClose(music);
}

}  // namespace
