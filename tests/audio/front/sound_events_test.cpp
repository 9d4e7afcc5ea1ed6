// The sound-event channel: one scratch record handed to every listener, its stamps, its three slots, the in-play
// forwarder, the shared event holders' clamping and the horn and whistle watcher.
#include "audio/front/sound_events.h"
#include "director_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace audio;
using audio::testing::Director;

// Keep stores copies, because the channel hands out one record that the next post overwrites; a
// stored reference would show the latest event twice.
std::vector<SndEvent> gSeen;
void Keep(const SndEvent& event)
{
    gSeen.push_back(event);
}

/// Posts again from inside the listener, as the crowd does when it posts an ambient event.
void Repost(const SndEvent& event)
{
    // The id check ends the recursion: the nested event 2 comes back to this listener too and must
    // not post a third time.
    if (event.id == 1)
        SndPostEvent(2, nullptr);
}

int32_t gClock = 0;

class SoundEvents : public Director {
protected:
    void SetUp() override
    {
        // Both globals outlive a test, so they are reset here; otherwise events kept by one test
        // would be counted in the next.
        Director::SetUp();
        gSeen.clear();
        gClock = 0;
    }
};

TEST_F(SoundEvents, EveryPostStartsFromAZeroedRecordAndCarriesItsStamp)
{
    ASSERT_TRUE(SndEventAddListener(Keep));
    const core::Vec3T at{3.0f, -20.0f, 1.5f};
    // The first post gives nonzero coordinates, object and parameters, so anything left over in
    // the record would show in the second event. It also comes before the clock is set, hence its
    // stamp of 0.
    SndPostEventObj(9, &at, 0x010203, 11, 22, 33);
    SndSetEventClock([] { return gClock; });
    gClock = 4321;
    SndPostEvent(14, nullptr);

    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].id, 9);
    EXPECT_EQ(gSeen[0].object, 0x010203u);
    EXPECT_EQ(gSeen[0].y, -20.0f);
    EXPECT_EQ(gSeen[0].p3, 33);
    EXPECT_EQ(gSeen[0].stamp, 0) << "no clock source yet";
    // The second post reuses the record: nothing of the first is left in it.
    EXPECT_EQ(gSeen[1].id, 14);
    EXPECT_EQ(gSeen[1].x, 0.0f);
    EXPECT_EQ(gSeen[1].z, 0.0f);
    EXPECT_EQ(gSeen[1].object, kSndNoObject);
    EXPECT_EQ(gSeen[1].p1, 0);
    EXPECT_EQ(gSeen[1].stamp, 4321);
}

TEST_F(SoundEvents, AListenerThatPostsAgainDoesNotChangeWhatTheOthersAreHanded)
{
    ASSERT_TRUE(SndEventAddListener(Repost));
    ASSERT_TRUE(SndEventAddListener(Keep));
    // Event 1 reaches Repost first, which posts 2 before returning. Event 2 runs through both
    // listeners, and only then does Keep get event 1, still with its own id and a p1 of 5.
    SndPostEventParams(1, nullptr, 5, 0, 0);
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].id, 2) << "the nested post reaches the second listener first";
    EXPECT_EQ(gSeen[1].id, 1);
    EXPECT_EQ(gSeen[1].p1, 5);
}

TEST_F(SoundEvents, TheChannelHoldsThreeListenersAndNothingPostsWithoutIt)
{
    EXPECT_TRUE(SndEventAddListener(Keep));
    EXPECT_TRUE(SndEventAddListener(Repost));
    // The same function is accepted twice and takes a slot each time, so the refusal that follows
    // comes from the full channel and not from a duplicate.
    EXPECT_TRUE(SndEventAddListener(Repost));
    EXPECT_FALSE(SndEventAddListener(Keep));
    SndEventChannelClose();
    SndPostEvent(14, nullptr);
    EXPECT_TRUE(gSeen.empty());
    EXPECT_EQ(SndEventCurrent(), nullptr);
    EXPECT_FALSE(SndEventAddListener(Keep));
}

TEST_F(SoundEvents, AReactionIsClampedBeforeTheSoundDataSeesIt)
{
    ReactionPayload wild;
    wild.kind = 9;
    wild.variant = -4;
    wild.delay = 900;
    wild.flagA = 3;
    // The first two segments break the limits of 0 to 20000 for time and 0 to 100 for level, so
    // {-5, 300} becomes {0, 100}. The last one sits exactly on the upper limits.
    wild.segments = {{{-5, 300}, {25000, -1}, {100, 50}, {20000, 100}}};
    wild.intensity = 99999;
    const ReactionPayload clamped = ReactionPayloadClamped(wild);
    EXPECT_EQ(clamped.kind, 2);
    EXPECT_EQ(clamped.variant, 0);
    EXPECT_EQ(clamped.delay, 500);
    EXPECT_EQ(clamped.flagA, 1);
    EXPECT_EQ(clamped.segments[0].time, 0);
    EXPECT_EQ(clamped.segments[0].level, 100);
    EXPECT_EQ(clamped.segments[1].time, 20000);
    EXPECT_EQ(clamped.segments[1].level, 0);
    EXPECT_EQ(clamped.intensity, kCrowdIntensityMax);
    // The count is compared with a baseline, so objects created earlier do not matter.
    const int32_t before = Created();
    // The unclamped payload is passed on purpose: the delay of 500 in the holder shows that
    // creation clamps by itself.
    ReactionEventHolder* holder = ReactionEventCreate(wild);
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->object, nullptr) << "the class is declared by the sound data";
    EXPECT_EQ(Created(), before + 1);
    EXPECT_EQ(holder->payload.delay, 500);
    ReactionEventDestroy(holder);
}

TEST_F(SoundEvents, TheCrowdObjectKeepsItsIntensityClamped)
{
    CrowdEventHolder* holder = CrowdEventCreate(-40);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->intensity, 0);
    // A direct write to the field bypasses the clamp made at creation; the update has to bring
    // 40000 back to the maximum.
    holder->intensity = 40000;
    CrowdEventUpdate(*holder);
    EXPECT_EQ(holder->intensity, kCrowdIntensityMax);
    CrowdEventDestroy(holder);
}

TEST_F(SoundEvents, OnlyATriggerOfOneSoundsTheHornOrTheWhistleAtTheRememberedVolume)
{
    SndWatchHornVariables();
    EXPECT_TRUE(TakeCues().empty()) << "taking over the current values (all 0) plays nothing";
    const int32_t half = 0x4000;
    const int32_t two = 2;
    const int32_t one = 1;
    // The second argument tells which variable changed: 0 and 1 are the horn's trigger and volume,
    // 2 and 3 the whistle's.
    SndHornWatcher(&half, 1);  // the horn's volume alone
    EXPECT_TRUE(TakeCues().empty());
    // The horn already has a volume here, so the silence is due to the trigger value 2 alone.
    SndHornWatcher(&two, 0);
    EXPECT_TRUE(TakeCues().empty());
    SndHornWatcher(&one, 0);
    EXPECT_EQ(TakeCues(), std::vector<int32_t>{kCueAirhorn});
    SndHornWatcher(&one, 2);
    EXPECT_TRUE(TakeCues().empty()) << "the whistle's volume is still 0";
    // With a volume remembered, the same whistle trigger that was silent a moment ago now gives
    // its cue.
    SndHornWatcher(&half, 3);
    SndHornWatcher(&one, 2);
    EXPECT_EQ(TakeCues(), std::vector<int32_t>{kCueWhistleWatched});
    SndUnwatchHornVariables();
}

}  // namespace
