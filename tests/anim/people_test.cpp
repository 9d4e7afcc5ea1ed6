// The people clips of the compiled "animdata.dat" played through the game's animation set-up, as an office
// character plays them: their lengths, their events in order, and the hand-over from one clip to the next.

#include "anim/anim_setup.h"
#include "anim/blend_list.h"
#include "anim/people_clips.h"
#include "anim/pose.h"
#include "anim_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace anim {
namespace {

// Plays the clips tick by tick and checks what comes out: events, root height, layer weights and
// the number of live tracks. AnimSetupStart is given Hear as its event handler, which appends to
// this file-wide list, so SetUp has to empty it before each test. The set-up is global as well and
// refuses a second start, so TearDown must stop it for the next test to begin.
std::vector<uint16_t> heard;

uint8_t Hear(void*, uint16_t word, uint16_t)
{
    // Only the code bits are kept, so the expected lists can name plain event codes.
    heard.push_back(static_cast<uint16_t>(word & kWordEventCodeMask));
    return 0;
}

class PeopleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        heard.clear();
        AnimSetupConfig config;
        config.file = data_.File();
        config.events = Hear;
        ASSERT_EQ(AnimSetupStart(config), core::ErrorCode::Ok);
        ASSERT_EQ(AnimSetupLoadPeople(), core::ErrorCode::Ok);
        AnimTrackListSet(list_, 0, kPeopleSet, static_cast<uint16_t>(tracks_.size()));
        AnimTrackListInit(list_, tracks_);
        AnimLayersInit(layers_);
    }
    void TearDown() override { AnimSetupStop(); }

    const AnimScript& Script(uint16_t animId)
    {
        BlendSourceList& sources = AnimResolveList(kPeopleSet, animId);
        EXPECT_EQ(sources.count, 1);
        return *AnimBankScript(*AnimBankAt(sources.entries[0].slot), sources.entries[0].entry);
    }

    void Tick(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            // The layers move first, then the tracks, and the blend list is built last so that it
            // reflects this tick's weights and positions.
            AnimLayersAdvance(layers_, list_, tracks_, this, 1.0f);
            AnimTracksAdvance(list_, tracks_, 1.0f, this);
            PoseEvaluate(pose_, AnimBuildBlendList(list_, tracks_, layers_));
        }
    }

    testing::AnimData data_;
    AnimTrackList list_;
    std::array<AnimTrack, 8> tracks_{};
    AnimLayers layers_;
    PoseContext pose_;
};

TEST_F(PeopleTest, ClipsLastTheirKeysTimesTheirPeriods)
{
    struct Case {
        uint16_t id;
        uint16_t keys;
        float ticks;  // a loop lasts all its keys; a clip that ends, one key fewer
    };
    // A loop counts the step from its last key back to the first, 48 * 2.5 = 120 ticks for idle;
    // sitting stops on its last key, 39 * 1.5 = 58.5 ticks.
    for (const Case& c : {Case{kAnimIdle, 48, 48 * 2.5f}, Case{kAnimSit, 40, 39 * 1.5f}, Case{kAnimTalk, 60, 60 * 2.0f},
                          Case{kAnimWalk, 32, 32 * 2.0f}}) {
        const AnimScript& script = Script(c.id);
        EXPECT_EQ(AnimScriptFrameCount(&script), c.keys) << c.id;
        EXPECT_FLOAT_EQ(AnimScriptDuration(&script), c.ticks) << c.id;
    }
    EXPECT_EQ(Script(kAnimIdle).words.back(), kWordRestart);
    EXPECT_EQ(Script(kAnimSit).words.back(), kWordEnd);
}

TEST_F(PeopleTest, WalkingSetsItsFeetDownInTurnAndLoops)
{
    AnimLayersPlay(layers_, list_, tracks_, kAnimWalk, 1.0f, this);
    // One walk cycle is 32 keys of 2 ticks, so two cycles give four footfalls.
    Tick(2 * 64);
    const std::vector<uint16_t> expected = {kEventLeftFootDown, kEventRightFootDown, kEventLeftFootDown,
                                            kEventRightFootDown};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(AnimTrackCount(list_, tracks_, kAnimWalk), 1u);  // still walking: the clip loops
}

TEST_F(PeopleTest, SittingEndsSeatedLowAndStops)
{
    AnimLayersPlay(layers_, list_, tracks_, kAnimSit, 1.0f, this);
    // The clip is over after 58.5 ticks, so the pose is read well past its end and must still hold
    // the seated height with no track left to drive it.
    Tick(70);
    EXPECT_EQ(heard, (std::vector<uint16_t>{kEventSeated}));
    EXPECT_NEAR(pose_.pose.root.y, 0.55f, 1e-3f);
    EXPECT_EQ(AnimTrackCount(list_, tracks_, kAnimSit), 0u);  // the clip ended and its track went
}

TEST_F(PeopleTest, ANewClipFadesInAsTheOldOneFadesOut)
{
    AnimLayersPlay(layers_, list_, tracks_, kAnimIdle, 1.0f, this);
    Tick(20);
    AnimLayersPlay(layers_, list_, tracks_, kAnimTalk, 1.0f, this);
    AnimLayersPlay(layers_, list_, tracks_, kAnimWalk, 1.0f, this);  // talk starts playing, idle is let go
    for (int tick = 1; tick <= 10; ++tick) {
        Tick();
        const float idle = AnimLayersWeight(layers_, kAnimIdle);
        EXPECT_NEAR(idle, 1.0f - 0.1f * tick, 1e-5f) << tick;
    }
    // The weight reaches zero on the tenth tick; by one tick later the layer and its track must be
    // gone.
    Tick();
    EXPECT_EQ(AnimLayersFind(layers_, kAnimIdle), nullptr);
    EXPECT_EQ(AnimTrackCount(list_, tracks_, kAnimIdle), 0u);
}

TEST_F(PeopleTest, StartingTwiceIsRefusedAndAStopLetsItStartAgain)
{
    AnimSetupConfig config;
    config.file = data_.File();
    EXPECT_EQ(AnimSetupStart(config), core::ErrorCode::AnimAlreadyStarted);
    AnimSetupStop();
    EXPECT_FALSE(AnimSystemIsUp());
    // The earlier stop must leave nothing behind that blocks a new start; TearDown then ends this
    // second run.
    EXPECT_EQ(AnimSetupStart(config), core::ErrorCode::Ok);
    EXPECT_NE(AnimSetupFrameCache(FrameCacheId::Players), nullptr);
}

}  // namespace
}  // namespace anim
