// The voice-command feature of the match's sound: what each frame's headset search does to the speech stream's
// feed, and a machine with no headset, on which the feature waits and the feed gives the headset nothing.
#include "audio/front/voice_command_feed.h"
#include "audio/voice/headset.h"
#include "director_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace audio;

TEST(VoiceFeed, AChangedHeadsetTakesTheFeedOffAndAFoundOnePutsItOn)
{
    struct Case {
        HeadsetFindResult found;
        bool active;
        VoiceFeedMove move;
    };
    constexpr Case kCases[] = {
        {HeadsetFindResult::NoneChosenBefore, false, VoiceFeedMove::PutOn},
        {HeadsetFindResult::NoneChosenBefore, true, VoiceFeedMove::PutOn},
        {HeadsetFindResult::Unchanged, false, VoiceFeedMove::Keep},
        {HeadsetFindResult::Unchanged, true, VoiceFeedMove::PutOn},
        {HeadsetFindResult::Rechosen, false, VoiceFeedMove::TakeOff},
        {HeadsetFindResult::Rechosen, true, VoiceFeedMove::TakeOff},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(VoiceFeedMoveFor(c.found, c.active), c.move) << static_cast<int>(c.found) << " active " << c.active;
}

class VoiceFeature : public audio::testing::Director {};

TEST_F(VoiceFeature, WithoutAHeadsetTheFeatureWaitsAndTheFeedGivesTheHeadsetNothing)
{
    VoiceCommandSetUp();
    VoiceCommandSetPushToTalk(true);
    ASSERT_TRUE(VoiceCommandGetStatus().set);
    EXPECT_TRUE(VoiceCommandGetStatus().enabled);
    EXPECT_FALSE(VoiceHeadsetChosen().has_value());
    for (int frame = 0; frame < 3; ++frame)
        VoiceCommandStep(2);
    EXPECT_FALSE(VoiceCommandGetStatus().active) << "no headset was ever found";
    const std::array<float, 700> block{};
    EXPECT_EQ(VoiceCommandFeed(static_cast<int32_t>(block.size()), block.data(), nullptr), 0);
    EXPECT_EQ(VoiceOutputGetState().waiting, 0u);
    EXPECT_EQ(VoiceOutputGetState().blocksPlayed, 0u);
    VoiceCommandShutDown();
    EXPECT_FALSE(VoiceCommandGetStatus().set);
    EXPECT_FALSE(VoiceDevicesOpen());
}

}  // namespace
