// The phase machine: the switch and its pending-break rule, the phase pause, the table's empty rows, and that a
// snapshot of the match's blocks brings back the same frames.
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/crew/scene_selection.h"
#include "match/control/joy_messages.h"
#include "match/flow/phases/breaks.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/pre_game.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/play_info.h"
#include "match/people/presnap_setup.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/game_options.h"
#include "match/world/events/play_result.h"

#include "../match_fixture.h"

namespace match {
namespace {

using PlayPhases = MatchFlowFixture;

TEST_F(PlayPhases, WithoutItsBlockTheMatchReadsAsOver)
{
    // With the block gone there is no stored phase to read, and the answer must still be one that
    // stops a match. A fresh start reads None instead.
    GamePlayPhasesStop();
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::GameEnd);
    ASSERT_TRUE(GamePlayPhasesStart());
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::None);
}

TEST_F(PlayPhases, SwitchingToTheCurrentPhaseRunsItAgain)
{
    SetPlayPhase(0, PlayPhase::PopupWait);
    SetPlayPhase(0, PlayPhase::PopupWait);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PopupWait);
    // The previous phase shows that the second switch really ran: had it been ignored, the phase
    // from before the first switch would still stand here.
    EXPECT_EQ(PreviousPlayPhase(), PlayPhase::PopupWait);
}

TEST_F(PlayPhases, APendingBreakLetsOnlyTheGameEndOrNoneThrough)
{
    SetPlayPhase(0, PlayPhase::PostPlay);
    SetPlayPhase(0, PlayPhase::Break);
    // Entering the break is enough to make it pending. The request for the play call below is then
    // dropped, not kept for later.
    ASSERT_TRUE(BreakPending());
    SetPlayPhase(0, PlayPhase::PlayCall);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::Break);
    SetPlayPhase(0, PlayPhase::GameEnd);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::GameEnd);
}

TEST_F(PlayPhases, AResultWithAFoulToDecideIsNotFinalUntilItsPostPlayEnds)
{
    // The scenes after a play wait on a result that a foul may still change; the next play starts from a final one.
    constexpr uint8_t kFoulCalled = 0x1;
    SetPlayPhase(0, PlayPhase::PostPlay);
    PlayResult plain{};
    PlayResult plainOther{};
    PlayResultApply(plain, plainOther);
    EXPECT_TRUE(PostPlayResultFinal()) << "a play without a foul";
    // The flag has to be up before the second result is applied, since it is what turns that
    // result from a final one into one that waits.
    PenaltySetFlag(kFoulCalled, true);
    PlayResult fouled{};
    PlayResult fouledOther{};
    PlayResultApply(fouled, fouledOther);
    EXPECT_FALSE(PostPlayResultFinal());
    // No further result is applied here; leaving the post-play is by itself enough to make the
    // result final.
    SetPlayPhase(0, PlayPhase::PlayCall);
    EXPECT_TRUE(PostPlayResultFinal()) << "the post-play's end closes the play";
}

TEST_F(PlayPhases, EachPlayCallHasTheDefencesPackageAndTendencyReadAfresh)
{
    // A defence the user calls is read at no other point of the play; its read of the first play would hold all match.
    PlayInfoState* info = GetPlayInfo();
    ASSERT_NE(info, nullptr);
    // Stands for the read left over from an earlier play; the switch to the play call must clear
    // it.
    info->passTargets.defenceReadCached = 1;
    SetPlayPhase(0, PlayPhase::PlayCall);
    EXPECT_EQ(info->passTargets.defenceReadCached, 0);
}

TEST_F(PlayPhases, APauseOf60StepsHoldsThePhaseFor31Frames)
{
    SetPlayPhase(0, PlayPhase::PopupWait);
    // A pause of no length must not hold the phase for even one frame.
    PausePlayPhase(0.0f);
    EXPECT_FALSE(IsPlayPhasePaused());
    PausePlayPhase(60);
    int32_t frames = 0;
    // The bound of 100 ends the loop if the pause never runs out, so a failure shows as a wrong
    // count and not as a hang.
    while (IsPlayPhasePaused() && frames < 100) {
        (void)UpdatePlayPhaseFrame(2);
        ++frames;
    }
    // At 2 steps a frame, 60 steps are used up after 30 frames, yet the pause still holds then; it
    // is over after the 31st.
    EXPECT_EQ(frames, 31);
}

TEST_F(PlayPhases, AMatchFlaggedToEndLeavesEveryPhaseAtItsNextFrame)
{
    SetPlayPhase(0, PlayPhase::PopupWait);
    (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PopupWait);
    // This only raises a flag. The phase itself changes inside the next frame's update, so code
    // that runs between the two still sees the old phase.
    MatchFlagEnd();
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PopupWait) << "not before its next frame";
    (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::None);
}

TEST_F(PlayPhases, TheFrameParityToggles)
{
    const uint8_t first = UpdatePlayPhaseFrame(2);
    // Only the change from one frame to the next is tested, as the first value depends on the
    // frames before.
    EXPECT_NE(UpdatePlayPhaseFrame(2), first);
}

TEST_F(PlayPhases, ABreakWithoutATimeoutRunsItsTwoMinuteClockAndLeavesForThePlayCall)
{
    ClockSetQuarter(1);
    SetPlayPhase(0, PlayPhase::Break);
    EXPECT_EQ(ClockTimerCount(ClockTimer::QuarterBreak), kQuarterBreakSeconds);
    int32_t frames = 0;
    while (CurrentPlayPhase() == PlayPhase::Break && frames < 10000) {
        (void)UpdatePlayPhaseFrame(2);
        ++frames;
    }
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PlayCall);
    // A frame of 2 steps is a thirtieth of a second, so two minutes take about 3600 frames, well
    // inside the loop's bound of 10000. The 3 frames of tolerance cover the entry and the exit.
    EXPECT_NEAR(frames, kQuarterBreakSeconds * 30, 3);
    EXPECT_TRUE(ScrimFieldMirrored()) << "the sides change ends between quarters";
}

TEST_F(PlayPhases, APostPlayBetweenPlaysLeavesByItsInputsAndRequests)
{
    // A post-play that no live play came before has its next play ready at once: left alone it waits for elapsed 60
    // (30 frames) and calls the next play; a skip ends it as soon as its input is read; a hurry-up goes straight to
    // the line-up, and a timeout to its break.
    struct Case {
        const char* what;
        // Called before each frame while the post-play lasts, so a request is repeated until it
        // takes effect and must bear being made more than once.
        void (*act)();
        PlayPhase next;
        int32_t fewestFrames;
        int32_t mostFrames;
    };
    // The skip and the hurry-up shorten the wait, while the timeout keeps the full 30 frames and
    // changes only the phase that follows.
    const std::array<Case, 4> cases = {{
        {"nothing pressed", [] {}, PlayPhase::PlayCall, 30, 31},
        {"a skip", [] { PostPlayInput(0, 0, 1.0f); }, PlayPhase::PlayCall, 4, 5},
        {"the user's hurry-up", [] { PostPlayUserHurry(); }, PlayPhase::PrePlay, 1, 2},
        {"a timeout", [] { PostPlayTimeoutRequested(); }, PlayPhase::Break, 30, 31},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockSetQuarter(1);
        // Coming from the play call and not from a live play is what makes the next play ready at
        // once; the assertion on the previous spot checks that this setup took hold.
        SetPlayPhase(0, PlayPhase::PlayCall);
        SetPlayPhase(0, PlayPhase::PostPlay);
        ASSERT_TRUE(PostPlayUsesPreviousSpot());
        int32_t frames = 0;
        while (CurrentPlayPhase() == PlayPhase::PostPlay && frames < 200) {
            c.act();
            (void)UpdatePlayPhaseFrame(2);
            ++frames;
        }
        EXPECT_EQ(CurrentPlayPhase(), c.next);
        EXPECT_GE(frames, c.fewestFrames);
        EXPECT_LE(frames, c.mostFrames);
        // Returns the machine to None between cases. A case may end in a break, and a pending
        // break lets only None or the game's end through, so a play call asked for directly would
        // be refused.
        SetPlayPhase(0, PlayPhase::None);
    }
}

TEST_F(PlayPhases, AReplayShownInThePostPlayMovesEachFrameByItsOwnSpeed)
{
    // The speed is in sixtieths of a tick a frame: double speed moves two ticks, a backward one goes back; the
    // post-play waits for the replay to end before it calls the next play.
    struct Case {
        int32_t speed;
        int32_t tickAfter;
        int32_t subTickAfter;
    };
    // From tick 50, a speed of 120 is two whole ticks and gives 52 with nothing over; 30 is half a
    // tick, so the tick stays 50 and 30 sixtieths are kept; -60 is one tick back, 49.
    for (const Case& c : {Case{120, 52, 0}, Case{30, 50, 30}, Case{-60, 49, 0}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        ReplayRecorder recorder;
        recorder.state = static_cast<int32_t>(ReplayState::PlayingBack);
        recorder.startTick = 0;
        recorder.endTick = 100;
        // The middle of the range from 0 to 100, so that no case reaches either end in its single
        // frame and the replay is still playing when the phase is checked.
        recorder.playTick = 50;
        recorder.speed = c.speed;
        SetCurrentReplayRecorder(&recorder);
        SetPlayPhase(0, PlayPhase::PlayCall);
        SetPlayPhase(0, PlayPhase::PostPlay);
        (void)UpdatePlayPhaseFrame(2);
        EXPECT_EQ(recorder.playTick, c.tickAfter);
        EXPECT_EQ(recorder.subTick, c.subTickAfter);
        EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
        // The recorder lives only for this turn of the loop, so the pointer to it is taken back
        // before the phase changes again and before the recorder is destroyed.
        SetCurrentReplayRecorder(nullptr);
        SetPlayPhase(0, PlayPhase::None);
    }
}

TEST_F(PlayPhases, BetweenTwoComputersPlaysTheClockRunsOffFifteenSecondsOrAllButOne)
{
    struct Case {
        int32_t quarter;
        int32_t left;
        int32_t leftAfter;
    };
    OptgSet(kAcceleratedClockOption, 1);
    // With 200 seconds left, 15 run off and leave 185; 60 leave 45. With 14 left, taking 15 would
    // pass zero, so the clock stops at 1. The second quarter's 100 seconds stay untouched.
    for (const Case& c : {Case{1, 14, 1}, Case{1, 200, 185}, Case{2, 100, 100}, Case{3, 60, 45}}) {
        SCOPED_TRACE("quarter " + std::to_string(c.quarter) + ", " + std::to_string(c.left) + " s left");
        ClockSetQuarter(c.quarter);
        SetPlayPhase(0, PlayPhase::PlayCall);
        SetPlayPhase(0, PlayPhase::PostPlay);
        // The clock is set inside the post-play, after the first play call, so that only the
        // switch below can take time off it.
        ClockSetTimer(ClockTimer::GameClock, c.left);
        ClockStartTimer(ClockTimer::GameClock, 0);
        SetPlayPhase(0, PlayPhase::PlayCall);
        EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), c.leftAfter);
        // Expected in every case, also in the one whose game clock loses nothing.
        EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), kPlayClockRunoff);
        ClockStopTimer(ClockTimer::GameClock);
        SetPlayPhase(0, PlayPhase::None);
    }
    OptgSet(kAcceleratedClockOption, 0);
}

TEST_F(PlayPhases, ASnapshotRestoredRunsTheSameFramesAgain)
{
    MatchPhasesBegin();
    // Moves the match away from its fresh start, so a restore that merely began the match again
    // would not pass for the snapshot.
    for (int32_t i = 0; i < 50; ++i)
        (void)UpdatePlayPhaseFrame(2);
    ASSERT_TRUE(MatchSnapshotTake());
    // Both runs take the same number of frames with the same step and no input, so any difference
    // between their checksums comes from state the snapshot did not bring back.
    const auto run = [] {
        for (int32_t i = 0; i < 400; ++i)
            (void)UpdatePlayPhaseFrame(2);
        return MatchStateChecksum();
    };
    const uint32_t first = run();
    // Read before the restore, which puts back the earlier phase.
    const PlayPhase phase = CurrentPlayPhase();
    MatchSnapshotRestore();
    // Guards the comparison that follows: a restore that did nothing, or a checksum that never
    // changed, is caught here.
    EXPECT_NE(MatchStateChecksum(), first) << "the restore brings the state of the snapshot back";
    EXPECT_EQ(run(), first);
    EXPECT_EQ(CurrentPlayPhase(), phase);
}

TEST_F(PlayPhases, ThePreGameHandsOverToTheBreakBeforeTheFirstQuarter)
{
    MatchPhasesBegin();
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PreGame);
    EXPECT_EQ(ClockQuarter(), 1);
    int32_t frames = 0;
    while (CurrentPlayPhase() == PlayPhase::PreGame && frames < 1000) {
        (void)UpdatePlayPhaseFrame(2);
        ++frames;
    }
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::Break);
    // The kick-off is already set up when the break begins, so the break needs no toss of its own.
    EXPECT_EQ(ScrimDown(), kDownKickOff);
    EXPECT_EQ(ClockTimeoutsLeft(0), kTimeoutsPerHalf);
}

TEST_F(PlayPhases, TheIntroIsSkippedByAnInputAfterItsThirtiethFrameOnly)
{
    constexpr int32_t kSkipCode = 7;
    // Registered before the match begins, so that the pre-game finds the block when it adds its
    // listener.
    ASSERT_NE(JoyMsgBlockRegister(kJoyMsgListeners), nullptr);
    MatchPhasesBegin();
    for (int32_t frame = 0; frame < kIntroSkipAfterFrame; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    // Exactly kIntroSkipAfterFrame frames have run, which is still too early: the limit itself
    // does not count. The two frames after it give a wrongly accepted skip time to show.
    JoyMsgBroadcast(0, kSkipCode, 1.0f);
    (void)UpdatePlayPhaseFrame(2);
    (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PreGame) << "an input on the thirtieth frame is ignored";
    // The third argument is the button's value: 0 is a release and 1 a press. By now the frame
    // limit is passed, so only the value can keep the intro running.
    JoyMsgBroadcast(0, kSkipCode, 0.0f);
    (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PreGame) << "a released button skips nothing";
    JoyMsgBroadcast(0, kSkipCode, 1.0f);
    // A skip may need a few frames to reach the break, but no more than three; the intro's natural
    // end must not be what the test sees.
    for (int32_t frame = 0; frame < 3 && CurrentPlayPhase() == PlayPhase::PreGame; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::Break) << "the toss is decided and the break before the kick-off begins";
    EXPECT_EQ(ScrimDown(), kDownKickOff);
    // The listener went with the pre-game: an input now changes nothing.
    JoyMsgBroadcast(0, kSkipCode, 1.0f);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::Break);
}

/// What the pre-game asks of the actor-resource rows: the rows loaded and released, in order.
struct RowUses {
    // What the load hook answers; false plays a row that could not be loaded.
    bool loads = true;
    std::vector<uint8_t> loaded;
    std::vector<uint8_t> released;
};
// Global because the scene hooks are lambdas without captures and can reach nothing local to a
// test.
RowUses rowUses;
constexpr uint8_t kPresentationRow = 5;

/// Plays the pre-game through to the break with rows that load or not, the replay's third mark set before it starts.
void PlayThePreGame(bool loads, ReplayRecorder& recorder)
{
    // Assigning a whole new value also empties both lists, so uses from an earlier test are not
    // counted.
    rowUses = {.loads = loads};
    SetSceneHooks({.actorResourceLoad =
                       [](uint8_t row) {
                           rowUses.loaded.push_back(row);
                           return rowUses.loads;
                       },
                   .actorResourceRelease = [](uint8_t row) { rowUses.released.push_back(row); }});
    // Leftover values in the third mark, there only to be seen cleared when the match begins.
    recorder.marks[2] = {.tick = 400, .value = 3};
    SetCurrentReplayRecorder(&recorder);
    MatchPhasesBegin();
    // Checked before any frame has run: the load belongs to the start of the phase, and it happens
    // once. The row is recorded even when the hook then answers false.
    EXPECT_EQ(rowUses.loaded, std::vector<uint8_t>{kPresentationRow});
    EXPECT_EQ(recorder.marks[2].tick, 0) << "the marks are reset as the pre-game starts";
    EXPECT_EQ(recorder.marks[2].value, 0);
    for (int32_t frame = 0; frame < 1000 && CurrentPlayPhase() == PlayPhase::PreGame; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    // The checks here do not leave the function on failure, so the recorder and the hooks below
    // are taken back in any case. The recorder is a local of the calling test and must not stay
    // current after it.
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::Break);
    SetCurrentReplayRecorder(nullptr);
    SetSceneHooks({});
}

TEST_F(PlayPhases, ThePreGameHoldsThePresentationScenesFromItsStartToItsEnd)
{
    ReplayRecorder recorder;
    PlayThePreGame(true, recorder);
    // One release for the one load; a second would give back a use that the pre-game does not
    // hold.
    EXPECT_EQ(rowUses.released, std::vector<uint8_t>{kPresentationRow});
}

TEST_F(PlayPhases, AMatchTornDownInItsPreGameGivesBackThePresentationScenes)
{
    rowUses = {};
    SetSceneHooks({.actorResourceLoad =
                       [](uint8_t row) {
                           rowUses.loaded.push_back(row);
                           return true;
                       },
                   .actorResourceRelease = [](uint8_t row) { rowUses.released.push_back(row); }});
    MatchPhasesBegin();
    // Ten frames are few enough to stay inside the pre-game, which the assertion below confirms;
    // otherwise the phase's ordinary end would have made the release.
    for (int32_t frame = 0; frame < 10; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PreGame);
    // Stopped while the hooks are still in place, as the release goes through them. With the order
    // turned round, the list would stay empty.
    GamePlayPhasesStop();
    SetSceneHooks({});
    EXPECT_EQ(rowUses.released, std::vector<uint8_t>{kPresentationRow});
}

TEST_F(PlayPhases, APreGameWhosePresentationScenesCouldNotLoadGivesBackNoUseOfThem)
{
    ReplayRecorder recorder;
    PlayThePreGame(false, recorder);
    // The failed load does not hold up the match, which still reaches the break, but no use was
    // gained and so none is given back.
    EXPECT_TRUE(rowUses.released.empty());
}

}  // namespace
}  // namespace match

namespace match {
namespace {

TEST_F(PlayPhases, ThePreSnapMenuNamesTheLineTheLinebackersAndTheCoverage)
{
    // The names outlast a single call, so they are reset here and again at the end, along with the
    // picked defender, to leave nothing to other tests.
    ResetAudibleNames();
    DefensiveLineShift(108);
    LinebackerShift(110);
    CoverageAdjust(112);
    // The slots do not follow the order of the calls: 0 is the line, 1 the coverage and 2 the
    // linebackers.
    EXPECT_EQ(AudibleName(0), "DL_R");
    EXPECT_EQ(AudibleName(1), "Loos");
    EXPECT_EQ(AudibleName(2), "LB_S");

    DefensiveLineShift(111);
    EXPECT_EQ(AudibleName(0), "DL_R") << "the coverage's commands leave the line alone";
    DefensiveLineShift(106);
    EXPECT_EQ(AudibleName(0), "Norm");
    // From here one defender is picked, and commands meant for a whole group must change no name.
    // The value -1 further down picks nobody again.
    SelectAdjustPlayer(4);
    DefensiveLineShift(109);
    LinebackerShift(107);
    EXPECT_EQ(AudibleName(0), "Norm") << "with one defender picked the line does not shift";
    EXPECT_EQ(AudibleName(2), "LB_S") << "nor do the linebackers";
    SelectAdjustPlayer(-1);
    ResetAudibleNames();
}

}  // namespace
}  // namespace match

namespace match {
namespace {

TEST_F(PlayPhases, ThePlaysTicksCountFromTheSnapByTheTimeStepAndStandBeforeItOnceThePlayIsOver)
{
    ClockSetQuarter(1);
    // A negative count means that no play is live, which keeps it apart from the 0 of the snap
    // itself.
    EXPECT_LT(PlayTicksSinceSnap(), 0) << "before the snap";
    SetPlayPhase(0, PlayPhase::DuringPlay);
    EXPECT_EQ(PlayTicksSinceSnap(), 0) << "at the snap";
    for (int32_t frame = 1; frame <= 3; ++frame) {
        (void)UpdatePlayPhaseFrame(2);
        // The count grows by the step given to the frame, not by one a frame: three frames of 2
        // give 2, 4 and 6.
        EXPECT_EQ(PlayTicksSinceSnap(), 2 * frame) << "frame " << frame;
    }
    // The whistle changes the phase at once, without a frame in between, so the count can be
    // checked straight after it.
    RulesEndPlay();
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
    EXPECT_LT(PlayTicksSinceSnap(), 0) << "after the play";
}

TEST_F(PlayPhases, AWhistleEndsTheLivePlayAndThePostPlayAppliesItsResultBeforeTheNextPlayIsCalled)
{
    ClockSetQuarter(1);
    SetPlayPhase(0, PlayPhase::DuringPlay);
    RulesEndPlay();
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
    // The result is only queued at this point; it takes frames of the post-play to apply it.
    EXPECT_TRUE(PlayResultActionsPending()) << "the live play's end queues its result";
    int32_t frames = 0;
    bool appliedWhilePostPlay = false;
    while (CurrentPlayPhase() == PlayPhase::PostPlay && frames < 2000) {
        (void)UpdatePlayPhaseFrame(2);
        // Looked at after each frame and only while the phase is still the post-play, so a result
        // applied in the very frame that leaves for the play call would not count.
        appliedWhilePostPlay |= CurrentPlayPhase() == PlayPhase::PostPlay && PlayResultApplied();
        ++frames;
    }
    EXPECT_TRUE(appliedWhilePostPlay) << "the result is applied before the post-play ends";
    // The queue must be empty by the next call, or the old play's actions would run on into the
    // new one.
    EXPECT_FALSE(PlayResultActionsPending());
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PlayCall) << "after " << frames << " frames";
}

}  // namespace
}  // namespace match
