// The replay's sounds: six a recorded frame, written and read back through the recorder's bit stream, the horn, the
// whistle and the cheers left out of a replay, and the replay voices' rate following the replay's speed.
#include "audio/front/replay_sound.h"
#include "director_fixture.h"
#include "match/replay/replay_recorder.h"

#include <gtest/gtest.h>

namespace {

using namespace audio;
using audio::testing::Director;

class ReplaySound : public Director {
protected:
    void SetUp() override
    {
        Director::SetUp();
        ReplaySoundStart();
        recorder_.state = static_cast<int32_t>(match::ReplayState::Recording);
        match::SetCurrentReplayRecorder(&recorder_);
    }
    void TearDown() override
    {
        // The current-recorder pointer is cleared before recorder_ goes with the fixture.
        match::SetCurrentReplayRecorder(nullptr);
        ReplaySoundStop();
        Director::TearDown();
    }
    match::ReplayRecorder recorder_{};
};

TEST_F(ReplaySound, AFramesSixSoundsGoThroughTheBitStreamAndASeventhIsLeftOut)
{
    const core::Vec3T at{12.0f, -40.0f, 1.0f};
    ReplayRecordCue(kCueAirhorn, nullptr, 127);  // the horn and the whistle never enter a replay
    ReplayRecordCue(kCueWhistleWatched, nullptr, 127);
    // Cue 142 is kept out like the two above: the first captured volume below is 100, that of cue
    // 40.
    ReplayRecordCue(142, &at, 127);
    // Seven cues, 40 to 46, at volumes 100 to 106. Cue 41 has no position, and cue 46 finds the
    // frame full.
    for (int32_t cue = 40; cue < 47; ++cue)
        ReplayRecordCue(cue, cue == 41 ? nullptr : &at, 100 + cue - 40);
    // The frame already holds six, so this record leaves the count as it is.
    ReplayRecordVolume(2, 1);
    ASSERT_EQ(ReplayCapturedCount(), kReplaySoundsPerFrame);
    EXPECT_EQ(ReplayCaptured()[0].volume, 100);
    EXPECT_EQ(ReplayCaptured()[0].position.y, -40.0f);
    EXPECT_EQ(ReplayCaptured()[1].kind, ReplaySoundKind::NoPosition);

    std::array<uint64_t, 8> words{};
    core::BitStreamT writer = core::BitStreamOpen(words);
    ReplaySoundWrite(writer, true);
    EXPECT_EQ(ReplayCapturedCount(), 0) << "the writer clears the frame";
    // 255 bits fit in four 64-bit words, which is 32 bytes.
    EXPECT_EQ(core::BitStreamClose(writer), 4 * sizeof(uint64_t)) << "3 + 6 x 42 bits: six records whatever the count";

    recorder_.state = static_cast<int32_t>(match::ReplayState::PlayingBack);
    // Empties the list of cues played so far, so that the next call returns what the read plays.
    TakeCues();
    core::BitStreamT reader = core::BitStreamOpen(words);
    ReplaySoundRead(reader, 10);
    EXPECT_EQ(TakeCues(), (std::vector<int32_t>{40, 41, 42, 43, 44, 45}));
    // A second reader starts again at the first bit with the same frame number, 10, and that
    // number is what keeps the sounds from playing twice.
    core::BitStreamT again = core::BitStreamOpen(words);
    ReplaySoundRead(again, 10);
    EXPECT_TRUE(TakeCues().empty()) << "a frame plays once";
}

TEST_F(ReplaySound, CheersDoNotSoundInAReplay)
{
    ReplayRecordCue(19, nullptr, 127);
    ReplayRecordCue(26, nullptr, 127);
    ReplayRecordCue(27, nullptr, 127);
    std::array<uint64_t, 8> words{};
    core::BitStreamT writer = core::BitStreamOpen(words);
    ReplaySoundWrite(writer, true);
    recorder_.state = static_cast<int32_t>(match::ReplayState::PlayingBack);
    TakeCues();
    core::BitStreamT reader = core::BitStreamOpen(words);
    ReplaySoundRead(reader, 4);
    // Cues 19 and 26 are left out, while 27, just past them, still sounds.
    EXPECT_EQ(TakeCues(), std::vector<int32_t>{27});
}

TEST_F(ReplaySound, ReplayVoicesPlayAtTheReplaysSpeed)
{
    std::array<uint64_t, 8> words{};
    {
        recorder_.state = static_cast<int32_t>(match::ReplayState::Recording);
        ReplayRecordCue(40, nullptr, 127);
        core::BitStreamT writer = core::BitStreamOpen(words);
        ReplaySoundWrite(writer, true);
        recorder_.state = static_cast<int32_t>(match::ReplayState::PlayingBack);
    }
    core::BitStreamT reader = core::BitStreamOpen(words);
    ReplaySoundRead(reader, 2);
    ASSERT_NE(ReplayVoices()[0], kReplayFreeVoice);
    // The rate is worked out in ReplayVoicesStep, so a new speed takes effect with the next step.
    recorder_.speed = 30;
    ReplayVoicesStep(2.0f);
    EXPECT_EQ(ReplayVoiceRate(), 2048);
    EXPECT_NE(ReplayVoices()[0], kReplayFreeVoice) << "a voice that plays keeps its slot";
    // A replay running backwards at 60 gives its voices the normal rate, not a negative one.
    recorder_.speed = -60;
    ReplayVoicesStep(2.0f);
    EXPECT_EQ(ReplayVoiceRate(), kReplayNormalRate);
    (void)SndVoiceStop(ReplayVoices()[0]);
    // Stopping a voice does not free its slot; the next step notices the end and frees it.
    ReplayVoicesStep(2.0f);
    EXPECT_EQ(ReplayVoices()[0], kReplayFreeVoice) << "an ended voice is freed";
    recorder_.flags = match::kReplayKeepCamera;
    EXPECT_FALSE(ReplayVoiceFreeSlot()) << "no slot while the recorder holds its voices";
    recorder_.flags = 0;
    recorder_.state = static_cast<int32_t>(match::ReplayState::Recorded);
    ReplayVoicesStep(2.0f);
    EXPECT_EQ(ReplayVoiceFreeSlot(), 0);
}

}  // namespace
