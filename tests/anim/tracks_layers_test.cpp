// Tracks playing bank entries, and the layers that queue, fade and hand over between animations.

#include "anim/layers.h"
#include "anim/tracks.h"
#include "anim_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace anim {
namespace {

using testing::AnimFixture;
using testing::kTestSet;

// Animations are played at two levels: tests start tracks directly on bank scripts, or play ids
// through the layers, which call StartFirstSource to start the tracks. SetUp registers one bank
// whose rows tie these three ids to scripts, and installs the handler for the set. A layer waits
// as pending, starts playing when a later one is queued behind it, and is then released and faded.
// Nothing moves until the layers or tracks are advanced.
constexpr uint16_t kWalk = 5;
constexpr uint16_t kStand = 6;
constexpr uint16_t kWave = 7;

struct Call {
    uint16_t animId;
    HandlerCode code;
};
// Both globals are shared with the handler, which is a plain function, and SetUp resets them for
// each test.
std::vector<Call> calls;
bool startTracks = true;

/// Starts one track on the animation's first source when it is queued or due.
void StartFirstSource(BlendSourceList& sources, uint16_t animId, AnimTrackList& list, AnimTracks tracks, void* owner,
                      HandlerCode code)
{
    // Recorded before any early return, so the list also shows calls that start no track.
    calls.push_back({animId, code});
    // An id without a bank row has no sources, so the count has to be tested before entries[0] is
    // read.
    if (!startTracks || sources.count == 0 || (code != HandlerCode::Queued && code != HandlerCode::Due))
        return;
    AnimTrackStart(list, tracks, static_cast<uint8_t>(sources.entries[0].slot),
                   static_cast<int16_t>(sources.entries[0].entry), 1.0f, animId, owner);
}

class TracksTest : public AnimFixture {
protected:
    void SetUp() override
    {
        AnimFixture::SetUp();
        calls.clear();
        startTracks = true;
        content::BankDesc bank{kTestSet, 0, Frames(30), {}, {}};
        // The third argument is the length of a key in sixteenths of a tick: 16 is one tick and 32
        // is two. Script 2 has a single key and no row, so only a direct Start reaches it.
        bank.scripts = {Keys(0, 20), Keys(0, 10, 16), Keys(3, 1), Keys(0, 4, 32, true)};
        bank.rows = {{kWalk, {0}}, {kStand, {3}}, {kWave, {1}}};
        slot_ = static_cast<uint8_t>(Register(bank));
        AnimTrackListSet(list_, 0, kTestSet, static_cast<uint16_t>(tracks_.size()));
        AnimTrackListInit(list_, tracks_);
        AnimLayersInit(layers_);
        handlers_.handlers.assign(64, StartFirstSource);
        AnimHandlersSet(kTestSet, &handlers_);
    }

    // Goes round the layers and the handler. The result is the track's index, or -1 when the bank
    // has no such entry.
    int32_t Start(int16_t entry, uint16_t animId, float weight = 1.0f)
    {
        return AnimTrackStart(list_, tracks_, slot_, entry, weight, animId, this);
    }

    // Layers go first, so a track started by a layer that falls due already moves in the same
    // step.
    void Advance(float ticks, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            AnimLayersAdvance(layers_, list_, tracks_, this, ticks);
            AnimTracksAdvance(list_, tracks_, ticks, this);
        }
    }

    uint8_t slot_ = 0;
    AnimTrackList list_;
    std::array<AnimTrack, 6> tracks_{};
    AnimLayers layers_;
    AnimHandlerSet handlers_;
};

TEST_F(TracksTest, ATrackOnASingleKeyScriptStaysFree)
{
    const int32_t index = Start(2, kWalk);
    ASSERT_GE(index, 0);
    const AnimTrack& track = tracks_[static_cast<size_t>(index)];
    EXPECT_EQ(track.state, TrackState::Free);
    // What it was started on stays readable: a transition animation times itself by that script.
    EXPECT_EQ(track.bankSlot, slot_);
    ASSERT_NE(track.cursor.script, nullptr);
    EXPECT_FLOAT_EQ(AnimScriptDuration(track.cursor.script), 0.0f);
    EXPECT_EQ(AnimTrackStart(list_, tracks_, slot_, 9, 1.0f, kWalk, this), -1);  // no such entry
}

TEST_F(TracksTest, TakingATrackReusesTheLaterOfTheWeakestPlaceholders)
{
    // With all six tracks active and none of them a fading copy, there is nothing to take and the
    // answer is -1.
    for (size_t i = 0; i < tracks_.size(); ++i)
        ASSERT_EQ(Start(0, kWalk), static_cast<int32_t>(i));
    EXPECT_EQ(AnimTrackTake(list_, tracks_), -1);
    // Tracks 1 and 4 become copies of equal weight, 0.5, and the tie goes to the higher index.
    for (size_t i : {1u, 4u}) {
        tracks_[i].animId = kAnimIdCopyBit | 3;
        tracks_[i].ramp.value = 0.5f;
    }
    EXPECT_EQ(AnimTrackTake(list_, tracks_), 4);
}

TEST_F(TracksTest, AFadedTrackEndsAndIsFreedOnTheNextAdvance)
{
    const auto faded = static_cast<size_t>(Start(0, kWalk));
    const auto silent = static_cast<size_t>(Start(0, kWalk, 0.0f));
    // The weight runs from 1 to 0 in two ticks: 0.5 after the first step, 0 after the second. The
    // track is then Ended for one advance before it becomes Free.
    RampLinear(tracks_[faded].ramp, 1, 0, 2);
    AnimTracksAdvance(list_, tracks_, 1, this);
    EXPECT_EQ(tracks_[faded].state, TrackState::Active);
    AnimTracksAdvance(list_, tracks_, 1, this);
    EXPECT_EQ(tracks_[faded].state, TrackState::Ended);
    AnimTracksAdvance(list_, tracks_, 1, this);
    EXPECT_EQ(tracks_[faded].state, TrackState::Free);
    EXPECT_EQ(tracks_[silent].state, TrackState::Active);  // a constant weight of 0 is not a fade
}

TEST_F(TracksTest, ADelayedTrackWaitsThenMovesByTheWholeStep)
{
    const auto index = static_cast<size_t>(Start(0, kWalk));
    // The first step leaves one tick of delay. The second, of 1.5, uses it up and moves the track
    // by the full 1.5, not by the remaining 0.5.
    AnimTracksSetDelay(list_, tracks_, kWalk, 2.0f);
    AnimTracksAdvance(list_, tracks_, 1.0f, this);
    EXPECT_EQ(tracks_[index].cursor.elapsed, 0);
    AnimTracksAdvance(list_, tracks_, 1.5f, this);
    EXPECT_FLOAT_EQ(tracks_[index].cursor.elapsed, 1.5f);
    EXPECT_EQ(tracks_[index].delay, 0);
}

TEST_F(TracksTest, SwitchingKeepsThePhaseAndTheDuration)
{
    const auto index = static_cast<size_t>(Start(0, kWalk));  // 20 keys of one tick
    AnimTracksAdvance(list_, tracks_, 5.0f, this);
    // The walk lasts 20 ticks, so the 10 keys of the wave are stretched to 20 / 10 = 2 ticks each.
    // Elapsed time stays at 5, and 5 / 2 = 2.5 gives key 2 and fraction 0.5.
    AnimTrackSwitch(list_, tracks_, static_cast<uint32_t>(index), slot_, 1, kWave, this);  // 10 keys
    const AnimTrack& track = tracks_[index];
    EXPECT_EQ(track.state, TrackState::Active);
    EXPECT_FLOAT_EQ(track.cursor.period, 2.0f);
    EXPECT_FLOAT_EQ(track.cursor.elapsed, 5.0f);
    EXPECT_EQ(track.cursor.currentKey, 2);
    EXPECT_FLOAT_EQ(track.cursor.fraction, 0.5f);
}

TEST_F(TracksTest, ALayerPlayedFromAPointStartsItsFirstTrackThatFarIntoTheClip)
{
    // The walk is 20 keys of one tick. Its track starts at the point whether the handler starts it as the layer is
    // queued or only when the layer falls due, and the point is spent on those first tracks.
    struct Case {
        const char* what;
        bool startWhenQueued;
        float startPoint;
        float elapsed;
    };
    // The point is a share of the 20-tick walk: 0.25 gives 5 ticks and 0.5 gives 10.
    const Case cases[] = {
        {"started as queued, a quarter in", true, 0.25f, 5.0f},
        {"started when due, half-way", false, 0.5f, 10.0f},
        {"from the start", true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimTrackListInit(list_, tracks_);
        AnimLayersInit(layers_);
        // When this is false the handler ignores the queued call, so the track can only start from
        // the due call in the advance below.
        startTracks = c.startWhenQueued;
        AnimLayersPlayFrom(layers_, list_, tracks_, kWalk, 1.0f, this, c.startPoint);
        startTracks = true;
        AnimLayersAdvance(layers_, list_, tracks_, this, 1.0f);  // the layers only: the tracks stay where they start
        const uint16_t index = AnimTrackFind(list_, tracks_, kWalk, 0);
        ASSERT_NE(index, kNoTrack);
        EXPECT_FLOAT_EQ(tracks_[index].cursor.elapsed, c.elapsed);
        EXPECT_EQ(AnimLayersFind(layers_, kWalk)->startPoint, 0.0f) << "the point is used once";
    }
}

TEST_F(TracksTest, EventsReachTheTrackOwnerWithTheTrackAnimation)
{
    // Static, because a lambda passed as a plain function pointer cannot capture. It outlives the
    // test, so it is cleared before use.
    static std::vector<std::pair<void*, uint16_t>> heard;
    heard.clear();
    AnimEventCallbacksSet(
        [](void* owner, uint16_t, uint16_t animId) -> uint8_t {
            heard.emplace_back(owner, animId);
            return 0;
        },
        nullptr);
    content::BankDesc bank{kTestSet, 3, Frames(4), {}, {{40, {0}}}};
    // Two event words stand between the keys. At one tick a key, a step of 1.5 ticks passes both,
    // which makes two calls.
    bank.scripts.push_back({16, 0, {0, kWordEventFirst | 1, 1, kWordEventFirst | 2, 2, kWordEnd}});
    const auto slot = static_cast<uint8_t>(Register(bank));
    const int32_t index = AnimTrackStart(list_, tracks_, slot, 0, 1.0f, 40, this);
    ASSERT_GE(index, 0);
    AnimTracksAdvance(list_, tracks_, 1.5f, this);
    // The callbacks are global, so they are removed before the checks on what was heard, one of
    // which can leave the test early.
    AnimEventCallbacksSet(nullptr, nullptr);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(static_cast<void*>(this), uint16_t{40}));
}

TEST_F(TracksTest, PlayingAnIdAgainFadesTheOldInstanceOut)
{
    AnimLayersPlay(layers_, list_, tracks_, kWalk, 1.0f, this);
    Advance(1.0f, 12);
    // The old instance is renamed to 0xFFFE along with its track, so a search for the walk finds
    // only the new layer while the old one fades.
    AnimLayersPlay(layers_, list_, tracks_, kWalk, 1.0f, this);
    EXPECT_EQ(layers_.layers[0].animId, 0xFFFE);
    EXPECT_EQ(layers_.layers[0].state, LayerState::Released);
    EXPECT_EQ(layers_.layers[0].ramp.target, 0);
    EXPECT_EQ(layers_.layers[1].animId, kWalk);
    EXPECT_EQ(layers_.layers[1].state, LayerState::Pending);
    EXPECT_EQ(AnimTrackCount(list_, tracks_, 0xFFFE), 1u);  // its track went along with it
    // Eleven steps outlast the ten-tick fade, so the old layer has also been cleared away.
    Advance(1.0f, 11);
    EXPECT_EQ(AnimLayersFind(layers_, 0xFFFE), nullptr);  // faded out over the default ten ticks
    EXPECT_FLOAT_EQ(AnimLayersWeight(layers_, kWalk), 1.0f);
}

TEST_F(TracksTest, AFifthAnimationDropsTheFirstLayer)
{
    for (uint16_t id = 8; id < 12; ++id) {
        AnimLayersPlay(layers_, list_, tracks_, id, 1.0f, this);  // no bank rows: no tracks
        // Each play releases an earlier layer. Pinning its weight at a constant 1 stops it from
        // fading out, so all four layers stay occupied.
        for (AnimLayer& layer : layers_.layers)
            if (layer.state == LayerState::Released)
                RampSet(layer.ramp, 1.0f, 1.0f, static_cast<int32_t>(RampKind::Constant), nullptr);
    }
    for (AnimLayer& layer : layers_.layers)
        layer.delay = 0;
    layers_.layers[0].animId = 9;  // no released layer is a fading copy, none is light
    calls.clear();
    AnimLayersPlay(layers_, list_, tracks_, 12, 1.0f, this);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[1].code, HandlerCode::Released);
    // With the first layer gone the others move down, and the new animation takes the last place.
    EXPECT_EQ(layers_.layers[3].animId, 12);
    EXPECT_EQ(layers_.layers[3].state, LayerState::Pending);
}

TEST_F(TracksTest, APendingLayerWithoutTracksIsDueWhenItsDelayRunsOut)
{
    startTracks = false;
    AnimLayersPlay(layers_, list_, tracks_, kWalk, 1.0f, this);
    // The first step leaves 0.5 of the 1.5 ticks, so no call is made; the second passes the end
    // and gives a single due call.
    AnimLayersSetTimer(layers_, kWalk, 1.5f);
    calls.clear();
    Advance(1.0f);
    EXPECT_TRUE(calls.empty());
    Advance(1.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, HandlerCode::Due);

    AnimLayersPlay(layers_, list_, tracks_, kStand, 1.0f, this);  // walk is playing now, then released
    AnimLayersPlay(layers_, list_, tracks_, kWave, 1.0f, this);
    // Release alone does not remove a layer; it stays in the list until the next advance finds it
    // without a track.
    ASSERT_NE(AnimLayersFind(layers_, kWalk), nullptr);
    Advance(1.0f);
    EXPECT_EQ(AnimLayersFind(layers_, kWalk), nullptr);  // released, with no track, at the next advance
}

TEST_F(TracksTest, WithoutTransitionsEveryPlayingLayerFadesOverTenTicks)
{
    AnimLayersPlay(layers_, list_, tracks_, kWalk, 1.0f, this);
    Advance(1.0f, 10);
    AnimLayersPlay(layers_, list_, tracks_, kStand, 1.0f, this);
    Advance(1.0f, 3);
    AnimLayersPlay(layers_, list_, tracks_, kWave, 1.0f, this);
    // No transition is defined between these animations, so no placeholder layer is put between
    // them.
    EXPECT_EQ(AnimLayersFind(layers_, kPlaceholderAnim), nullptr);
    const AnimLayer* walk = AnimLayersFind(layers_, kWalk);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->state, LayerState::Released);
    LinearPayload fade;
    // The ramp keeps its parameters as raw bytes, so they are copied into the typed struct and not
    // read through a cast pointer.
    std::memcpy(&fade, walk->ramp.payload.data(), sizeof(fade));
    EXPECT_EQ(fade.ticks, kDefaultFadeTicks);
}

TEST_F(TracksTest, ACrossFadeLastsFramesTimesTheMixedPeriods)
{
    // Walk (one-tick keys) goes to wave (two-tick keys) by a cross-fade of 10 frames at mix 0.5.
    content::BankDesc bank{kTestSet, 7, Frames(30), {Keys(0, 20, 16), Keys(0, 10, 32)}, {}};
    content::TransitionDesc cross;
    // The target bank is its number, 7, combined with a flag bit.
    cross.toBank = static_cast<int16_t>(kTransitionToTrack | 7);
    cross.toEntry = 1;
    cross.fromEntry = 0;
    cross.kind = static_cast<uint16_t>(TransitionKind::CrossFade);
    cross.frames = 10;
    // The mix weighs the two key periods: halfway between 1 and 2 ticks is 1.5, and 10 frames of
    // 1.5 ticks make the 15 expected below.
    cross.mix = 0.5f;
    bank.rows = {{20, {0}, {cross}}, {21, {1}, {}}};
    Register(bank);
    AnimLayersPlay(layers_, list_, tracks_, 20, 1.0f, this);
    Advance(1.0f, 2);
    AnimLayersPlay(layers_, list_, tracks_, 21, 1.0f, this);
    Advance(1.0f, 2);
    // Id 22 has no row. It is played only to push 21 from pending to playing, the moment at which
    // 20 is released and its cross-fade is set.
    AnimLayersPlay(layers_, list_, tracks_, 22, 1.0f, this);  // 21 starts playing; 20 hands over to it
    const AnimLayer* from = AnimLayersFind(layers_, 20);
    ASSERT_NE(from, nullptr);
    LinearPayload fade;
    std::memcpy(&fade, from->ramp.payload.data(), sizeof(fade));
    EXPECT_EQ(from->ramp.kind, static_cast<int32_t>(RampKind::Linear));
    EXPECT_EQ(fade.ticks, 15u);
}

TEST_F(TracksTest, StopAllReleasesAllButThePendingLayer)
{
    AnimLayersPlay(layers_, list_, tracks_, kWalk, 1.0f, this);
    Advance(1.0f, 2);
    AnimLayersPlay(layers_, list_, tracks_, kStand, 1.0f, this);
    // No advance follows: the walk's layer and tracks are gone as soon as the call returns, and
    // the pending stand moves down to layer 0 at full weight.
    AnimLayersStopAll(layers_, list_, tracks_, this);
    EXPECT_EQ(layers_.layers[0].animId, kStand);
    EXPECT_EQ(layers_.layers[0].state, LayerState::Pending);
    EXPECT_EQ(layers_.layers[0].ramp.value, 1.0f);
    EXPECT_EQ(layers_.layers[1].state, LayerState::Empty);
    EXPECT_EQ(AnimTrackCount(list_, tracks_, kWalk), 0u);
}

}  // namespace
}  // namespace anim
