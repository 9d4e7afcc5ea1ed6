// The cue player, the categories and the sound sets on a small set of two bank slots held in memory.
#include "audio/front/cues.h"
#include "audio/front/sound_sets.h"
#include "core/resource/resource_loading.h"
#include "front_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace audio::testing {
namespace {

// Cues 0 and 1 share the bank in slot 0 as its patches 0 and 1, cue 2 uses slot 1, and cue 3 names
// slot 5, which no load entry fills. Tests rely on these rows by number.
class CueDirector : public FrontEnd {
protected:
    void SetUp() override
    {
        FrontEnd::SetUp();
        Start();
        // Item 0 is the nested file every set opens; items 1 to 3 are banks.
        file_ = OpenItems({{}, SineBank({440, 660}), SineBank({880}), SineBank({990})});
        cues_ = {SndCue{0, 0, 0, 100, 0}, SndCue{1, 0, 1, 80, 1}, SndCue{2, 1, 0, 127, 4}, SndCue{3, 5, 0, 127, 0}};
        loads_ = {SndLoadEntry{0, 1, SndLoadKind::Bank, 0, 0}, SndLoadEntry{1, 2, SndLoadKind::Bank, 0, 0},
                  SndLoadEntry{2, 3, SndLoadKind::Bank, 5, 0}, SndLoadEntry{}};
        set_ = SndSetDesc{file_, kSndSetBankSlots, kSndSetSongSlots, 0, cues_, loads_, {}};
        SndSetLoad(set_);
        SndCategoriesInit({});
        // 99 is the top of the settings scale, so the volumes the tests expect are lowered only by
        // what a test sets itself.
        for (int category = 0; category < kSndCategoryCount; ++category)
            SndCategorySetLevel(category, 99);
        SndSetDirectorHooks({});
    }
    void TearDown() override
    {
        SndSetUnload();
        // The hooks outlive a test, so those it installed are cleared here and can't be called
        // during the next one.
        SndSetDirectorHooks({});
        FrontEnd::TearDown();
    }
    std::array<SndCue, 4> cues_{};
    std::array<SndLoadEntry, 4> loads_{};
    SndSetDesc set_;
};

TEST_F(CueDirector, ACueStillSoundingIsRefusedWithinItsGapAndTakenAfterIt)
{
    const int32_t first = SndPlayCueDefault(0, nullptr);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(SndCueIsPlaying(0));
    EXPECT_EQ(SndPlayCueDefault(0, nullptr), kSndNothingPlayed) << "asked again at once, it is refused";
    // Moves the recorded start back 25 ticks in place of waiting. The voice itself still sounds,
    // so this shows that the gap decides, not the end of the sound.
    SndCueRow(0)->lastStart -= 25;
    EXPECT_GE(SndPlayCueDefault(0, nullptr), 0) << "after 24 ticks it is always taken";
    EXPECT_EQ(SndPlayCueDefault(3, nullptr), kSndNothingPlayed) << "an empty slot silences its cue";
    EXPECT_EQ(SndPlayCueDefault(kSndCueCount, nullptr), kSndNothingPlayed);
}

TEST_F(CueDirector, CategoriesAttenuateByDistanceAndLevel)
{
    // Silent from 100 units on, full within 10, and a factor of 0.5 for a sound without a
    // position.
    SndAttenuation attenuation{100.0f, 10.0f, 0.5f, 1.0f};
    SndGetCategory(1).attenuation = &attenuation;
    const core::Vec3T atMaximum{100.0f, 0.0f, 0.0f};
    const core::Vec3T inside{6.0f, 0.0f, 0.0f};
    // 55 is halfway between 10 and 100: (100 - 55) / 90 = 0.5, so a volume of 100 becomes 50
    // before the category's level is applied.
    const core::Vec3T between{55.0f, 0.0f, 0.0f};
    const uint8_t level = SndGetCategory(1).level;
    EXPECT_EQ(SndPlaceByCategory(1, 100, &atMaximum).volume, 0) << "at the maximum distance the sound is silent";
    EXPECT_EQ(SndPlaceByCategory(1, 100, &inside).volume, 100 * level / 255) << "inside full volume: no attenuation";
    EXPECT_EQ(SndPlaceByCategory(1, 100, &between).volume, 50 * level / 255);
    EXPECT_EQ(SndPlaceByCategory(1, 100, nullptr).volume, 50 * level / 255) << "the factor without position";
    // A cue whose volume comes out as 0 isn't started at all.
    EXPECT_EQ(SndPlayCue(1, &atMaximum, 80), kSndNothingPlayed);
    SndCategorySetLevel(4, 0);
    EXPECT_EQ(SndCategoryVolume(4, 127), 1) << "category 4 never rounds to silence";
    // The category holds a pointer to a local of this test, which must not stay behind when the
    // function returns.
    SndGetCategory(1).attenuation = nullptr;
}

TEST_F(CueDirector, PlacementPansAroundTheListener)
{
    const core::Vec3T right{0.0f, -20.0f, 0.0f};
    const core::Vec3T ahead{20.0f, 0.0f, 0.0f};
    const core::Vec3T here{0.0f, 0.0f, 0.0f};
    const SndPlacement onRight = SndPlaceByCategory(0, 100, &right);
    const SndPlacement inFront = SndPlaceByCategory(0, 100, &ahead);
    const SndPlacement atListener = SndPlaceByCategory(0, 100, &here);
    // Only a difference is asked for, so this doesn't prove which side the sound is panned to.
    EXPECT_NE(onRight.azimuth, inFront.azimuth);
    EXPECT_EQ(inFront.elevation, 0);
    // A sound at the listener has no direction, so small rounding to either side of 0 is accepted,
    // including the top end of the 16-bit range.
    EXPECT_TRUE(atListener.azimuth == 0 || atListener.azimuth >= 0xFFFE || atListener.azimuth <= 1)
        << "a sound at the listener is centred: " << atListener.azimuth;
    EXPECT_EQ(atListener.elevation, 0);
}

TEST_F(CueDirector, DelayedCuesPlayWhenDueAndAFullTableDropsTheNext)
{
    // The delays run upwards from 2, so the table is full while only its first cue is close to
    // being due.
    for (int i = 0; i < kSndDelayedCueSlots; ++i)
        EXPECT_TRUE(SndDelayCue(2, nullptr, 2 + i));
    EXPECT_FALSE(SndDelayCue(2, nullptr, 2)) << "a seventeenth cue is dropped";
    // The first frame leaves even the cue with delay 2 waiting; the second one starts it.
    SndDirectorFrame(2);
    EXPECT_FALSE(SndCueIsPlaying(2));
    SndDirectorFrame(2);
    EXPECT_TRUE(SndCueIsPlaying(2)) << "due after its two frames";
}

TEST_F(CueDirector, SettingsSetTheCategoriesAndCountPast99As99)
{
    // 120 counts as 99, and the top of this setting gives category 0 only 45 on the scale: 45 x
    // 2.55 = 114.75, cut to 114.
    SndApplyAudioSetting(8, 120);
    EXPECT_EQ(SndGetCategory(0).level, static_cast<uint8_t>(45 * 2.55f));
    SndApplyAudioSetting(5, 99);
    EXPECT_EQ(SndGetCategory(2).level, static_cast<uint8_t>(75 * 2.55f));
    SndApplyAudioSetting(8, 0);
    EXPECT_EQ(SndPlayCueDefault(0, nullptr), kSndNothingPlayed) << "a level of 0 plays nothing";
    // Static, because the hook below is a lambda without captures and can still read it.
    static int32_t stored[256];
    stored[57] = 0;
    for (int setting : {58, 59, 188, 60, 61, 62, 63, 64})
        stored[setting] = 50;
    SndSetDirectorHooks({.gameSetting = [](int32_t setting) { return stored[setting]; }});
    SndApplyAudioSettings();
    // The division is in whole numbers: 50 x 45 / 99 = 22, and 22 x 2.55 gives 56.
    EXPECT_EQ(SndGetCategory(0).level, static_cast<uint8_t>(50 * 45 / 99 * 2.55f));
    EXPECT_EQ(SndGetCategory(7).level, 252);
}

TEST_F(CueDirector, BankRequestsQueueOnceAndWaitForTheEndOfAPlay)
{
    static int called = 0;
    called = 0;
    // Slot 1 was loaded with item 2 by the set itself, so the callback runs inside the request and
    // nothing is queued.
    EXPECT_EQ(SndSetBankRequest(1, file_, 2, [](SndBankSlot*) { ++called; }), 1);
    EXPECT_EQ(called, 1) << "a bank already in its slot answers at once";
    EXPECT_EQ(SndSetQueuedRequests(), 0);
    EXPECT_EQ(SndSetBankRequest(4, file_, 3, nullptr), 1);
    // Another slot doesn't make it another request: the item decides, and item 3 is already
    // waiting for slot 4.
    EXPECT_EQ(SndSetBankRequest(5, file_, 3, nullptr), 0) << "the same item is queued once";
    EXPECT_EQ(SndSetQueuedRequests(), 1);
    EXPECT_EQ(SndSetBankRequest(kSndSetBankSlots, file_, 1, nullptr), 0);
    static int32_t phase = kSndPlayPhaseRunning;
    SndSetDirectorHooks({.playPhase = [] { return phase; }});
    for (int frame = 0; frame < 4; ++frame)
        SndDirectorFrame(2);
    EXPECT_EQ(SndSetBank(4), nullptr) << "no load starts while a play runs";
    phase = 0;
    // Waiting for the resource loader after each frame lets the load finish regardless of disk
    // timing, and the limit of six frames turns a stuck request into a failure, not a hang.
    for (int frame = 0; frame < 6 && SndSetBankReady(4) == 0; ++frame) {
        SndDirectorFrame(2);
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    }
    EXPECT_EQ(SndSetBankReady(4), 1);
    // A ready bank isn't yet off the queue; it takes one more frame to remove its request.
    SndDirectorFrame(2);
    EXPECT_EQ(SndSetQueuedRequests(), 0) << "the finished request leaves the queue";
}

TEST_F(CueDirector, AScaledCueIsRecordedForTheReplayAtItsScaledVolume)
{
    static std::vector<std::pair<int32_t, int32_t>> recorded;
    recorded.clear();
    SndSetDirectorHooks({.inMatch = [] { return true; },
                         .replayRecord = [](int32_t cue, const core::Vec3T*, int32_t volume,
                                            int32_t) { recorded.emplace_back(cue, volume); }});
    ASSERT_NE(SndPlayCueScaled(1, nullptr, 64), kSndNothingPlayed);
    // 80 x 64 / 128 = 40 is the volume before the category's level, which would have brought it
    // slightly lower.
    EXPECT_EQ(recorded, (std::vector<std::pair<int32_t, int32_t>>{{1, 40}})) << "base 80 at scale 64 of 128";
}

}  // namespace
}  // namespace audio::testing
