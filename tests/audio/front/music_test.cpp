// The menu music's state machine and the stadium music, over a "bgm.dat" held in memory and the stand-in's streams:
// a fade-out that is refused, the stop 46 ticks after a fade, the tail fade once a track, a track that never starts,
// the bounded wait, and the stadium tracks that only the user's side and a home crowd hear.
#include "audio/front/music.h"
#include "core/resource/resource_writer.h"
#include "director_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace audio;
using audio::testing::Director;

constexpr int32_t kMenuCategory = 11;
constexpr int32_t kStadiumCategory = 12;

class MenuMusic : public Director {
protected:
    void SetUp() override
    {
        Director::SetUp();
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
        core::ResWriterDesc desc;
        desc.itemCount = 32;
        core::ResWriter writer = core::ResWriterCreate(desc);
        const std::array<std::byte, 4> track{};
        for (uint16_t i = 0; i < desc.itemCount; ++i)
            (void)core::ResWriterAddItem(writer, {}, track, 0);
        image_ = core::ResWriterFinish(writer);
        file_ = core::ResOpenMemory(image_, kMusicFileName);
        ASSERT_NE(file_, nullptr);
        MusicInit();
        ASSERT_TRUE(MusicStatus().fileOpen) << "the music finds the open file by its name";
    }
    void TearDown() override
    {
        MusicShutdown();
        (void)core::ResClose(file_);
        (void)core::ResShutdown();
        Director::TearDown();
    }
    static pending::StreamLog& Stream() { return pending::StreamOf(kMenuCategory); }
    /// The stream plays its track, `msLeft` before its end.
    static void Playing(int32_t msLeft)
    {
        Stream().status = {pending::StreamState::Playing, 1, 0};
        Stream().chunk = {2, msLeft};
    }

    std::vector<std::byte> image_;
    core::ResFileT* file_ = nullptr;
};

TEST_F(MenuMusic, AFadeOutIsRefusedWhileStoppedStartingOrFadingAndStopsTheMusic46TicksLater)
{
    MusicFadeOut();
    EXPECT_EQ(MusicStatus().state, MusicState::Playing) << "stopped since its start";
    MusicReset();
    MusicFadeOut();
    EXPECT_EQ(MusicStatus().state, MusicState::Start);
    MusicStep(1.0f);
    ASSERT_EQ(Stream().queued, std::vector<int32_t>{17}) << "the menus' first track";
    ASSERT_EQ(MusicStatus().state, MusicState::Playing);
    MusicFadeOut();
    ASSERT_EQ(MusicStatus().state, MusicState::FadingOut);
    EXPECT_EQ(Stream().lastFadeTicks, 750);
    const int32_t fades = Stream().fades;
    MusicFadeOut();
    EXPECT_EQ(Stream().fades, fades) << "a second fade-out changes nothing";
    Advance(45);
    MusicStep(1.0f);
    EXPECT_FALSE(MusicStatus().stopped);
    Advance(1);
    MusicStep(1.0f);
    EXPECT_TRUE(MusicStatus().stopped);
    EXPECT_EQ(Stream().stops, 2) << "once at the start, once after the fade";
}

TEST_F(MenuMusic, ATrackIsFadedAtItsTailOnceAndATrackThatNeverStartsIsQueuedAgain)
{
    MusicReset();
    MusicStep(1.0f);  // the first track, straight away
    MusicStep(1.0f);  // the stream is idle: the track goes again, and the music waits for it
    ASSERT_EQ(MusicStatus().state, MusicState::WaitingToStart);
    for (int i = 0; i < 91; ++i)
        MusicStep(1.0f);
    EXPECT_EQ(MusicStatus().state, MusicState::Playing) << "it never started";
    MusicStep(1.0f);
    ASSERT_EQ(Stream().queued.size(), 3u);
    Playing(60000);
    MusicStep(1.0f);
    ASSERT_EQ(MusicStatus().state, MusicState::Monitoring);
    Advance(900);
    Playing(10000);
    MusicStep(1.0f);
    EXPECT_FALSE(MusicStatus().tailFade) << "more than 9999 ms left";
    const int32_t fades = Stream().fades;
    Playing(9999);
    MusicStep(1.0f);
    EXPECT_TRUE(MusicStatus().tailFade);
    EXPECT_EQ(Stream().fades, fades + 1);
    EXPECT_EQ(Stream().lastFadeTicks, 10000);
    MusicStep(1.0f);
    EXPECT_EQ(Stream().fades, fades + 1) << "once a track";
    Stream().status = {};
    MusicStep(1.0f);
    EXPECT_EQ(MusicStatus().state, MusicState::Playing) << "the track ended";
    EXPECT_FALSE(MusicStatus().tailFade);
}

TEST_F(MenuMusic, WaitingForTheMusicToStopEndsEvenIfItNeverDoes)
{
    MusicReset();
    MusicWaitForStop();  // the clock stands still: the frames still count
    EXPECT_FALSE(MusicStatus().stopped);
}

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
    StadiumMusicStep();
    ASSERT_EQ(pending::StreamOf(kStadiumCategory).queued, std::vector<int32_t>{511});
    StadiumMusicSetContext({.neutralSite = false, .side0Controlled = true});
    StadiumMusicPlayType(0, 1);
    EXPECT_EQ(StadiumMusicGet().state, StadiumMusicState::PlayingRequested) << "side 1 is not the user's";
    StadiumMusicSetContext({.neutralSite = true, .side0Controlled = true});
    StadiumMusicPlayType(0, 0);
    EXPECT_FALSE(StadiumMusicGet().pending) << "a neutral site";
    StadiumMusicSetContext({.neutralSite = false, .side0Controlled = false});
    StadiumMusicPlayType(0, 1);
    EXPECT_EQ(StadiumMusicGet().state, StadiumMusicState::FadingOut);
    EXPECT_TRUE(StadiumMusicGet().pending);
    EXPECT_EQ(StadiumMusicGet().pendingItem, 514);
    pending::StreamOf(kStadiumCategory).volume = 0;
    StadiumMusicStep();
    EXPECT_EQ(pending::StreamOf(kStadiumCategory).queued, (std::vector<int32_t>{511, 514}));
}

}  // namespace
