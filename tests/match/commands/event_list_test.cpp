// The in-play event list and the replay recorder's events: what is stored and what only reaches the listeners, the
// limit of a play, and which report of a replay event counts.
#include "match/replay/replay_recorder.h"

#include "franchise/records/services/replay_ring.h"
#include "match/world/events/event_list.h"

#include "../world_fixture.h"

#include <vector>

namespace match {
namespace {

// Filled by Listen and read by the tests. SetUp empties it, or codes heard in one test would count
// in the next.
std::vector<uint16_t> heard;

void Listen(const IGStateEvent& event)
{
    heard.push_back(event.code);
}

// Every test gets a new list with Listen attached, so it can compare what the list keeps with what
// the listener was told.
class EventList : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        heard.clear();
        ASSERT_TRUE(IGStateCreateList());
        ASSERT_TRUE(IGStateAddListener(Listen).has_value());
    }
    void TearDown() override
    {
        IGStateFreeList();
        WorldFixture::TearDown();
    }

    // The x is fixed at 1 and the 7 ends up in detailA, so a test tells its events apart by code
    // and y alone.
    static void Post(uint16_t code, float y)
    {
        const float position[2] = {1, y};
        IGStatePostAt(code, position, 7, 0, 0);
    }
};

TEST_F(EventList, FiftyEventsFillThePlayAndLaterOnesChangeNothing)
{
    // The loop index doubles as the y, so slot 49 holding y 49 shows that events are kept in the
    // order they were posted.
    for (int32_t i = 0; i < 50; ++i)
        Post(29, static_cast<float>(i));
    ASSERT_EQ(IGStateEventCount(), 50);
    EXPECT_EQ(IGStateEventAt(49)->y, 49.0f);
    EXPECT_EQ(IGStateEventAt(0)->detailA, 7u);
    // The 51st event is dropped before the listeners are told: heard stays at 50. This differs
    // from a code that is too high, which is still heard.
    Post(3, 99);
    EXPECT_EQ(IGStateEventCount(), 50);
    EXPECT_EQ(IGStateCountCode(3), 0);
    EXPECT_EQ(heard.size(), 50u);
    EXPECT_EQ(IGStateEventAt(50), nullptr);
}

TEST_F(EventList, ACodeOfSixtyThreeOrMoreIsHeardButNotKept)
{
    Post(3, 0);
    Post(70, 5);
    EXPECT_EQ(IGStateEventCount(), 1);
    EXPECT_EQ(heard, (std::vector<uint16_t>{3, 70}));
    // The slot handed out must be blank. Had the refused event been written there first, its code
    // 70 and y 5 would show here.
    IGStateEvent* next = IGStateNewEvent();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->code, 0);
    EXPECT_EQ(next->y, 0.0f);
    Post(23, 2);
    EXPECT_EQ(IGStateCountCode(23), 1);
    EXPECT_EQ(IGStateCountCode(70), 0);
    IGStateClearEvents();
    EXPECT_EQ(IGStateEventCount(), 0);
    EXPECT_EQ(IGStateCountCode(3), 0);
}

// The recorder is also made the current one, because ReplayEventsSpanY, for one, is given no
// recorder. TearDown unsets it before destroying it, so that the current pointer never names a
// destroyed recorder.
class Recorder : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        recorder_ = ReplayRecorder::Create();
        SetCurrentReplayRecorder(recorder_);
    }
    void TearDown() override
    {
        SetCurrentReplayRecorder(nullptr);
        ReplayRecorderDestroy(recorder_);
        WorldFixture::TearDown();
    }
    ReplayRecorder* recorder_ = nullptr;
};

TEST_F(Recorder, OnlyTheFirstReportOfAnIdCountsAndThirtyIdsFillIt)
{
    EXPECT_EQ(recorder_->state, static_cast<int32_t>(ReplayState::Empty));
    // An empty recorder answers the id -1 with slot 0: free slots are found by that id.
    EXPECT_EQ(FindReplayEvent(recorder_, -1), 0);
    // In these tests signal 2 starts a recording, 3 stops it and 1 asks for it to be cleared. An
    // accepted signal returns 0.
    EXPECT_EQ(ReplayRecorder::Signal(recorder_, 2), 0);
    Tick(40);
    const core::Vec3T first = {1, 2, 0};
    const core::Vec3T second = {5, 9, 0};
    EXPECT_EQ(RecordReplayEvent(recorder_, 13, nullptr, &first), 40);
    Tick(10);
    // A repeated id returns 0 instead of a tick, and the stored tick and position stay those of
    // the first report.
    EXPECT_EQ(RecordReplayEvent(recorder_, 13, nullptr, &second), 0);
    EXPECT_EQ(ReplayEventTick(recorder_, 13), 40);
    EXPECT_EQ(RecordReplayEvent(recorder_, 36, nullptr, &second), 50);
    // The span is 9 - 2 = 7, from the first report of 13 to the one of 36. Had the second report
    // of 13 replaced the first, it would be 9 - 9 = 0.
    EXPECT_FLOAT_EQ(ReplayEventsSpanY(13, 36), 7.0f);
    // Ids 60 to 87 are 28 more events, which with 13 and 36 make 30 and fill the slots.
    for (int32_t id = 60; id < 88; ++id)
        (void)RecordReplayEvent(recorder_, id, nullptr, nullptr);
    // A full recorder returns the slot count, so a caller must not take every nonzero result for a
    // tick.
    EXPECT_EQ(RecordReplayEvent(recorder_, 99, nullptr, nullptr), kReplayEventSlots);
    EXPECT_FALSE(HasReplayEvent(recorder_, 99));
}

TEST_F(Recorder, SignalsMoveThroughTheStatesAndPlaybackRefusesThem)
{
    ASSERT_EQ(ReplayRecorder::Signal(recorder_, 2), 0);
    (void)RecordReplayEvent(recorder_, 5, nullptr, nullptr);
    // The signal returns 0 although nothing is cleared, so the result alone doesn't tell whether
    // the events are gone.
    EXPECT_EQ(ReplayRecorder::Signal(recorder_, 1), 0);
    EXPECT_TRUE(HasReplayEvent(recorder_, 5)) << "only a stopped recording is cleared";
    Tick(30);
    EXPECT_EQ(ReplayRecorder::Signal(recorder_, 3), 0);
    EXPECT_EQ(recorder_->state, static_cast<int32_t>(ReplayState::Recorded));
    EXPECT_EQ(ReplayRecorder::RecordedLength(recorder_), 30);
    // A seek past the end is held at the last tick inside the window; endTick itself is already
    // outside it.
    ReplayRecorder::SeekTo(recorder_, 1000);
    EXPECT_EQ(recorder_->playTick, recorder_->endTick - 1);
    ReplayShotTiming shot{recorder_->startTick, 10, 200, 3};
    // The speed is clamped in both directions, so -500 below gives the negative limit. The shot is
    // changed as well: its reset is 0 afterwards.
    ReplayRecorder::ApplyShotTiming(recorder_, shot);
    EXPECT_EQ(recorder_->speed, kReplaySpeedLimit);
    EXPECT_EQ(shot.reset, 0);
    shot.speed = -500;
    ReplayRecorder::ApplyShotTiming(recorder_, shot);
    EXPECT_EQ(recorder_->speed, -kReplaySpeedLimit);
    // The state is set by hand to reach playback directly. There a signal gives -1 and an event
    // report 0, while a missing recorder has its own code, -2.
    recorder_->state = static_cast<int32_t>(ReplayState::PlayingBack);
    EXPECT_EQ(ReplayRecorder::Signal(recorder_, 1), -1);
    EXPECT_EQ(RecordReplayEvent(recorder_, 6, nullptr, nullptr), 0);
    EXPECT_EQ(ReplayRecorder::Signal(nullptr, 1), -2);
}

/// The ring's first frame is stamped at tick 100, each later one two ticks on.
uint32_t RingClock()
{
    // The value is the same at every call, so the two ticks between frames come from the ring and
    // not from this clock.
    return 100;
}

TEST_F(Recorder, StoppingEndsTheWindowTwoTicksBeforeTheNewestFrameOfTheRing)
{
    constexpr size_t kFrame = 16;
    ASSERT_TRUE(franchise::ReplayRingCreate(256));
    franchise::ReplayRingSetClock(RingClock);
    // An ASSERT that fails in here returns from the lambda only, and the test goes on after the
    // call.
    const auto record = [&](int32_t frames) {
        ASSERT_EQ(ReplayRecorder::Signal(recorder_, 2), 0);  // also empties the ring
        for (int32_t i = 0; i <= frames; ++i) {              // the key frame first, which is no frame of the window
            uint8_t* at = franchise::ReplayRingReserve(kFrame);
            ASSERT_NE(at, nullptr);
            franchise::ReplayRingCommit(at, kFrame);
        }
        Tick(30);
        ASSERT_EQ(ReplayRecorder::Signal(recorder_, 3), 0);
    };
    record(3);
    // The newest of the three frames is stamped 104, and 104 - 2 = 102. The target tick follows
    // the 30 ticks that passed instead, so the two needn't agree.
    EXPECT_EQ(recorder_->endTick, 102) << "frames at 100, 102 and 104";
    EXPECT_EQ(recorder_->targetTick, recorder_->startTick + 30);
    ReplayRecorder::Clear(recorder_);
    record(1);
    // A single frame has no earlier one to end on, so the window is empty rather than of negative
    // length.
    EXPECT_EQ(recorder_->endTick, recorder_->startTick) << "one frame ends the window where it starts";
    ReplayRecorder::Clear(recorder_);

    // Once the ring has let old frames go, a score near the window's start stops the recording.
    ASSERT_EQ(ReplayRecorder::Signal(recorder_, 2), 0);
    (void)RecordReplayEvent(recorder_, 31, nullptr, nullptr);
    // The score is already near the start, but while the ring has dropped nothing the recording
    // may go on.
    EXPECT_FALSE(ReplayScoreEventNearStart(recorder_));
    // Forty frames of 16 bytes are 640 bytes against a ring of 256, enough to force a drop. The
    // bound makes a ring that never drops fail the assertion below instead of looping forever.
    for (int32_t i = 0; i < 40 && !franchise::ReplayRingDropped(); ++i) {
        uint8_t* at = franchise::ReplayRingReserve(kFrame);
        ASSERT_NE(at, nullptr);
        franchise::ReplayRingCommit(at, kFrame);
    }
    ASSERT_TRUE(franchise::ReplayRingDropped());
    EXPECT_TRUE(ReplayScoreEventNearStart(recorder_));
    // The fixture doesn't know the ring or its clock, so the test puts both away itself.
    franchise::ReplayRingSetClock(nullptr);
    franchise::ReplayRingDestroy();
}

TEST_F(Recorder, AnEventCountsInTheWindowOnceAFramePairLiesBehindIt)
{
    ASSERT_EQ(ReplayRecorder::Signal(recorder_, 2), 0);
    Tick(20);
    (void)RecordReplayEvent(recorder_, 8, nullptr, nullptr);
    // The event lies at tick 20 of the recording: three ticks later it doesn't count yet, six
    // ticks later it does.
    recorder_->playTick = recorder_->startTick + 23;
    EXPECT_FALSE(ReplayEventInWindow(recorder_, 8));
    recorder_->playTick = recorder_->startTick + 26;
    EXPECT_TRUE(ReplayEventInWindow(recorder_, 8));
    // Id 0 counts as in the window although it was never reported here, while the equally
    // unreported 9 does not.
    EXPECT_TRUE(ReplayEventInWindow(recorder_, 0));
    EXPECT_FALSE(ReplayEventInWindow(recorder_, 9));
    EXPECT_EQ(RecordCelebrationReplayEvent(nullptr, 3), 0);
}

}  // namespace
}  // namespace match
