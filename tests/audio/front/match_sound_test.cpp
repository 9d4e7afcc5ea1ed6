// The match's sound on a real headless match: the match posts its events through the hooks, the director's listeners
// and frame callbacks run on them, and the match plays the same, checksum for checksum, with its sound or without.
#include "audio/front/crowd.h"
#include "audio/front/music.h"
#include "audio/front/replay_sound.h"
#include "audio/front/sound_events.h"
#include "core/state/state_blocks.h"
#include "match/flow/headless_match.h"
#include "match/world/sound_hooks.h"
#include "pending/audio_front.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace audio;

match::HeadlessMatchOptions ShortMatch()
{
    match::HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 5;
    options.quarterOption = 0;
    options.frameLimit = 4000;
    return options;
}

void PostFromMatch(uint16_t id, const core::Vec3T* position, match::EntityHandle object, int32_t p1, int32_t p2,
                   int32_t p3)
{
    SndPostEventObj(id, position, object, p1, p2, p3);
}

/// What the match set's frame callbacks do each frame, started on the match's first frame, once its event list is
/// there to be listened to.
void DirectorFrame(int64_t frame)
{
    if (frame == 1) {
        ASSERT_TRUE(SndInPlayForwarderRegister());
        CrowdMatchStart(CrowdMatchInfo{});
        StadiumMusicInit(0);
    }
    WeatherAmbienceStep(2.0f);
    CrowdStep(2.0f);
    FollowUpCheerStep(2.0f);
    ReplayVoicesStep(2.0f);
}

class MatchSound : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        pending::ResetFrontEnd();
    }
    void TearDown() override
    {
        match::SetSoundHooks({});
        CrowdMatchStop();
        StadiumMusicDestroy();
        SndEventChannelClose();
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
};

TEST_F(MatchSound, AMatchPlaysTheSameWithItsSoundAsWithout)
{
    const match::HeadlessMatchOutcome silent = match::PlayHeadlessMatch(ShortMatch());
    ASSERT_GT(silent.plays, 2) << silent.stopReason;

    ASSERT_TRUE(SndEventChannelOpen());
    ASSERT_TRUE(SndEventAddListener(SndReactionListener));
    ASSERT_TRUE(SndEventAddListener(SndEffectListener));
    match::SetSoundHooks({PostFromMatch, StadiumMusicPlayType});
    match::HeadlessMatchOptions options = ShortMatch();
    options.observer = DirectorFrame;
    const match::HeadlessMatchOutcome heard = match::PlayHeadlessMatch(options);

    EXPECT_EQ(heard.checksum, silent.checksum);
    EXPECT_EQ(heard.frames, silent.frames);
    EXPECT_EQ(heard.finalScore, silent.finalScore);
    EXPECT_EQ(heard.playByPlay, silent.playByPlay);
    // The sound side did hear the match: its whistles after the plays, and the crowd's bed.
    const std::vector<pending::CuePlay>& plays = pending::CuePlays();
    const auto whistles = std::count_if(plays.begin(), plays.end(), [](const pending::CuePlay& play) {
        return play.cue == kCueWhistleFirst || play.cue == kCueWhistleSecond;
    });
    EXPECT_GE(whistles, 2);
    EXPECT_GT(pending::SharedObjects().created, 0);
}

}  // namespace
