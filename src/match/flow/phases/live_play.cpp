#include "match/flow/phases/live_play.h"
#include "match/people/staff_roster.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/crew/scene_selection.h"
#include "match/camera/camera_block.h"
#include "match/engine/coverage/coverage_assignment.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/environment.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/motivation.h"
#include "match/flow/phases/phase_objects.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/call_scripts.h"
#include "match/flow/state/game_messages.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/setup/game_options.h"
#include "match/setup/match_teams.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/presnap/strategies.h"

#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/flow/state/match_playbooks.h"
#include "pending/audio.h"
#include "pending/match.h"
#include "pending/match_flow.h"

#include <cstring>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kDuringPlayTag = "dply"_cc;
constexpr core::FourCc kPostPlayTag = "pstp"_cc;
constexpr int32_t kInputDelayAtEnter = 3;
constexpr int32_t kShortenedInputDelay = 30;
constexpr int32_t kControllersReleasedAt = 30;
constexpr int32_t kUnder2SecondsElapsed = 120;
/// Option 5 of the option cache: a game of two computers runs off time between plays.
constexpr int32_t kRunoffLateSeconds = 120;
constexpr int32_t kNoPlayer = -1;
constexpr int32_t kRegistrationDrawRange = 12000;
constexpr int32_t kReplayBusyCameraIndex = 3;
constexpr int32_t kPostPlayCameraMode = 6;
constexpr int32_t kSoundPostPlay = 14;
constexpr int32_t kSoundPostPlayEnd = 15;
constexpr int32_t kSoundTurnover = 50;
constexpr int32_t kOffenseScript0 = 0;
constexpr int32_t kSoundOffenseHurries = 48;
/// The team game statistic of the plays run without a huddle.
constexpr core::FourCc kNoHuddleStat = "hnst"_cc;
constexpr int32_t kCrowdMoodHurry = 32;
constexpr int32_t kHurrySoundGroup = 24;
constexpr int32_t kHurrySoundEvent = 106;
/// The replay event that marks the whistle in a recording that runs on after the play.
constexpr int32_t kReplayEventPostPlay = 40;
constexpr int32_t kReplaySignalStop = 3;
/// The line-up starts this many seconds of the play clock after a hurry-up's call.
constexpr int16_t kHurryCadenceLead = 4;
/// The input code with which the user asks for no huddle.
constexpr int32_t kHurryCode = 53;

struct LivePlayModule {
    DuringPlayBlock* during = nullptr;
    PostPlayBlock* post = nullptr;
    int32_t registrationDraw = 0;
    uint8_t presentation = 0;
};
LivePlayModule live;

uint32_t DuringSum(const DuringPlayBlock& b)
{
    FieldChecksum c;
    return c.AddBytes(b.reserved.data(), b.reserved.size())
        .Add(b.playKind)
        .Add(b.ballRolePlayer)
        .Add(b.playbookBoost)
        .Value();
}

uint32_t PostSum(const PostPlayBlock& b)
{
    FieldChecksum c;
    c.Add(b.steps.count).Add(b.steps.current);
    for (const PhaseStep& step : b.steps.steps)
        c.Add(step.ops).Add(step.duration).AddBytes(step.data.data(), step.data.size());
    c.AddBytes(b.penaltyDisplayA.data(), b.penaltyDisplayA.size());
    c.AddBytes(b.penaltyDisplayB.data(), b.penaltyDisplayB.size());
    c.Add(b.elapsed).Add(b.minimum).Add(b.inputDelay).Add(b.hurryDelay).Add(b.hurryState).Add(b.hurryAnnounced);
    c.Add(b.reviewDeclined).Add(b.timeoutRequested).Add(b.nextPlayReady).Add(b.controllersReleased);
    return c.Add(b.penaltyFlags).Add(b.continuePressed).Add(b.clockForcesCall).Add(b.resultNotFinal).Value();
}

bool NeitherSideControlled()
{
    return !SideHasController(0) && !SideHasController(1);
}

/// Between the plays of a game of two computers the clock runs on, as it would while the teams huddle.
void ComputerGameRunoff()
{
    if (OptgGet(kAcceleratedClockOption) == 0)
        return;
    const int32_t quarter = ClockQuarter();
    const int32_t left = ClockTimerCount(ClockTimer::GameClock);
    if (left <= kRunoffLateSeconds && quarter != 1 && quarter != 3)
        return;
    if (ClockTimerIsRunning(ClockTimer::GameClock) && static_cast<int32_t>(live.post->hurryState) < 2) {
        ClockSetTimer(ClockTimer::PlayClock, kPlayClockRunoff);
        const int32_t runoff = left <= kComputerRunoffSeconds ? std::max(0, left - 1) : kComputerRunoffSeconds;
        ClockTakeSeconds(ClockTimer::GameClock, runoff);
        for (int32_t i = 0; i < runoff; ++i)
            ClockTimerStepUp(ClockTimer::Elapsed);
        // The seconds run off are the offense's, as every second the game clock loses while it has the ball.
        ClockAddPossessionTime(runoff);
    } else if (!ClockTimerIsRunning(ClockTimer::GameClock)) {
        ClockSetTimer(ClockTimer::PlayClock, kPlayClockRunoff);
    }
}

/// The end of a live play, as the post-play begins: the result is taken from the play's events and its two post-play
/// actions queued, the events are kept for a challenge before the result's application clears them, and the
/// officials signal their ruling.
void LivePlayEnd()
{
    PlayResult result{};
    PlayResult copy{};
    PlayResultStart(result, copy);
    SaveChallengeEvents();
    ChallengeAfterPlay(result);
    // The officials signal their ruling on the play at once; the ball is theirs once the result has been applied.
    RefereesOnResult(result);
}

bool PostPlayReady()
{
    const PostPlayBlock& b = *live.post;
    if (ClockRunoffHasCaller() || b.steps.count != 0 || b.nextPlayReady == 0)
        return false;
    const bool timeDone =
        b.elapsed >= b.minimum || (CurrentPlayPhase() == PlayPhase::PostPlay && b.hurryState != HurryState::None);
    if (!timeDone)
        return false;
    // The replay that the celebration starts is watched to its end before the next play is called.
    const ReplayRecorder* recorder = CurrentReplayRecorder();
    if (recorder != nullptr && recorder->state == static_cast<int32_t>(ReplayState::PlayingBack))
        return false;
    return GameCameraActiveIndex() != kReplayBusyCameraIndex;
}

void SetHurryTempo()
{
    SetPrePlayTempo(ScrimOffenseSideFlag() ? PrePlayTempo::Late : PrePlayTempo::Hurry);
}

/// The computer's hurry-up: its script decides whether the next play is run without a huddle.
bool ComputerHurryUp()
{
    if (!PlayCallHurryAllowed())
        return false;
    LoadDefaultPlayLists();
    PlayCallSetCpuResult(0);
    PlayScriptRegisters registers;
    RunOffenseScript(registers, kOffenseScript0);
    SetHurryTempo();
    return PlayCallCpuResult() != 0;
}

/// The user's hurry-up: once announced, the offense keeps the formation it is in for the play without a huddle.
bool UserHurryUp(int32_t announced)
{
    if (!PlayCallHurryAllowed())
        return false;
    if (ScrimOffenseSideFlag() || (InPostPlayWithHurry() && PostPlayHurryAnnounced() == 1))
        PlaybookSaveCurrent(ScrimOffenseSide());
    LoadDefaultPlayLists();
    SetHurryTempo();
    return announced != 0;
}

class DuringPlayObject final : public PlayPhaseObject {
public:
    void Register() override
    {
        core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, live.during, kDuringPlayTag);
        if (block == nullptr)
            return;
        core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<DuringPlayBlock, DuringSum>});
        core::CommitStateBlock(*block);
        std::memset(live.during, 0, sizeof(*live.during));
        live.during->playKind = kPlayKindAfterPlay;
        live.during->ballRolePlayer = kNoPlayer;
    }
    void Unregister() override { live.during = nullptr; }

    void Enter(int32_t) override
    {
        if (ScrimDown() == kDownKickOff) {
            DriveEnd();
            PlayerStrategyClearPerPlay();
        }
        ChallengeNoteDriveLog();
        ScrimSetFlag(ScrimBit::BreakFlag, false);
        // A new play: nobody has been tried for a scene of it yet.
        SceneHistoryReset();
        // A defensive foul holds the end of a quarter only for the down it gives; once that down is snapped the
        // quarter may end after it, unless it brings another.
        PenaltyClearDefensiveFoul();
        // The kind is read from the ball role of the snapping side's plays, not from CurrentPlayKind, which in this
        // phase answers with the kept kind itself.
        const FieldPlayer* ballRole = BallRolePlayer();
        live.during->playKind =
            static_cast<int32_t>(ballRole != nullptr ? PlayerBallRole(*ballRole) : PlayKind::Scrimmage);
        live.during->ballRolePlayer =
            ballRole != nullptr ? static_cast<int32_t>(ballRole->team * kPlayersPerSide + ballRole->index) : kNoPlayer;
        FatigueRecoverAll(FatigueRecovery::BallInPlay);
        live.during->playbookBoost = 0;
        PlayTicksStart();
        // A critical play's slow motion lasts to the snap.
        SetMatchTimeStep(kNormalMatchTimeStep);
    }

    void Update(float steps) override
    {
        // The live play's ticks are those the players step by, a frame's time step, whatever the game speed.
        PlayTicksAdvance(static_cast<int32_t>(MatchTimeStep()));
        UpdatePursuitRoles(static_cast<int32_t>(steps));
        UpdateCoverageSwitches();
        PassDefenseFrame();
        TickReceiverResort();
        FieldEntity* holder = CurrentBallHolder();
        PlayCarrierTick(AsPlayer(holder));
        CarrierSceneUpdate();
        // The big-hit attempts of the play count down, and those left unused turn into whiffs.
        RamholdUpdate();
    }

    void Exit(int32_t) override
    {
        BallStateBitsClearForPlay();
        PlayTicksStop();
        // The defenders remember the routes they saw run, thrown to and caught in the play now over.
        RouteMemoryCommit();
        live.during->playKind = kPlayKindAfterPlay;
        live.during->ballRolePlayer = kNoPlayer;
        live.during->playbookBoost = 0;
    }
};

class PostPlayObject final : public PlayPhaseObject {
public:
    void Register() override
    {
        core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, live.post, kPostPlayTag);
        if (block == nullptr)
            return;
        core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<PostPlayBlock, PostSum>});
        core::CommitStateBlock(*block);
        std::memset(live.post, 0, sizeof(*live.post));
        live.registrationDraw = core::RandomInRange(core::RandomStream::Game, kRegistrationDrawRange);
        live.presentation = 0;
    }
    void Unregister() override { live.post = nullptr; }

    void Enter(int32_t) override
    {
        PostPlayBlock& b = *live.post;
        live.presentation = 0;
        pending::DeferredGameActionClear();
        ClockFreezeTimer(ClockTimer::PlayClock);
        ClockFreezeTimer(ClockTimer::GameClock);
        if (BallRecord* ball = CurrentBall())
            ball->flags &= ~(kBallBigBounce | kBallBounceDamped);
        ForgetKickerRating();
        // The wind held still for the kick, and a gust that blew in it, end with the play.
        SetWindHeld(false);
        if (const GameWeather* weather = GameWeatherRecord();
            weather != nullptr && (weather->flags & kWeatherGust) != 0)
            EndWindGust();
        StepQueueClear(b.steps);
        GameCameraUnflipAll();
        GameCameraSetMode(kPostPlayCameraMode);
        // A live play's end has a result to apply before the next play, and so has a dead-ball foul called
        // before the snap, whose enforcement moves the ball; a stoppage between plays (the two-minute warning, a
        // timeout, a review) has none, so the next play is ready at once.
        b.nextPlayReady = PreviousPlayPhase() == PlayPhase::DuringPlay ? 0 : 1;
        if (b.nextPlayReady == 0) {
            LivePlayEnd();
            CarrierScenePlayEnd();
        }
        (void)StepQueueBegin(b.steps);
        ReplayRecorder* recorder = CurrentReplayRecorder();
        if (!ReplayRecorder::IsBusy(recorder))
            b.continuePressed = 0;
        SoundEventPost(kSoundPostPlay);
        BallStateBitsClearForPlay();
        if (ReplayRecorder::IsRecording(recorder))
            (void)RecordReplayEvent(recorder, kReplayEventPostPlay, nullptr, nullptr);  // kept whatever it answers
        b.hurryState = HurryState::None;
        b.hurryAnnounced = 0;
        b.reviewDeclined = 0;
        b.timeoutRequested = 0;
        b.elapsed = 0;
        b.hurryDelay = 0;
        b.controllersReleased = 0;
        b.penaltyFlags = 0;
        b.minimum = kPostPlayMinimum;
        b.inputDelay = kInputDelayAtEnter;
        (void)HeartbeatTakeActive(MatchHeartbeat());  // the whistle ends the beat whether or not one ran
        // The computer's sidelines react to the play now and then: a talk that moves the bench's motivation.
        if (!PlayPhasesInDrill())
            for (int32_t side = 0; side < 2; ++side)
                if (!SideHasController(side))
                    MotivationEvent(TeamDbTeamId(side), false);
    }

    void Update(float steps) override
    {
        PostPlayBlock& b = *live.post;
        if (!ReplayRecorder::IsBusy(CurrentReplayRecorder())) {
            RunPhaseSteps(b.steps, steps);
            if (b.inputDelay > 0)
                --b.inputDelay;
            if (b.hurryDelay > 0)
                --b.hurryDelay;
        }
        ReplayRecorder* recorder = CurrentReplayRecorder();
        // A replay being shown moves by its own speed each frame, the sixtieths of a tick that its shot or the
        // viewer set; a negative speed plays it backwards.
        if (recorder != nullptr && recorder->state == static_cast<int32_t>(ReplayState::PlayingBack)) {
            if (recorder->speed < 0)
                ReplayRecorder::Rewind(recorder, recorder->speed);
            else
                ReplayRecorder::Advance(recorder, recorder->speed);
        }
        PlayResultActionsStep(steps);
        SceneUpdate();
        // The celebration sequence that the result's post-play action started runs its frame after the scenes',
        // which its wait for a scene worth a replay reads.
        CelebrationTick();
        // The next play is ready, and the hurry-up decided, once the play's result has been applied, not as the
        // live play ends: the readers of next play ready take the situation for the next play's. The quarter may
        // end only when the next play is not a try, the hurry-up is cleared before a kick-off or a try, the
        // timeout scripts weigh the next down, and the scenes take the previous down for the play just run; before
        // the result is applied each of these would read the play just ended. The ball holder after the whistle
        // still drops the ball: the result is applied while he gets up, before he walks.
        if (b.nextPlayReady == 0 && !PlayResultActionsPending()) {
            // The down and spot are the next play's now: the officials fetch the ball and spot it there.
            RefereesAfterPlay(nullptr);
            PostPlayHurryCheck();
        }
        if (b.elapsed > kControllersReleasedAt && b.controllersReleased == 0) {
            pending::ReleaseAllControllers();
            b.controllersReleased = 1;
        }
        b.elapsed += 2;
        ClockAiTimeoutQuery();
        ClockAiHumanQuery();
        // A timeout called now, or held from the phases before the snap, starts its stoppage at once: the clock
        // stops, the timeout is spent and the caller let go, so that the post-play can end in the timeout's break.
        // A refused one has let the caller go as well; there is nothing more to do with it here.
        if (ClockRunoffHasCaller())
            (void)TimeoutStart();
        if (PostPlayReady())
            PostPlayDecideNextPhase();
    }

    void Exit(int32_t) override
    {
        PostPlayBlock& b = *live.post;
        // A celebration still waiting for its replay when the next play is called is cut short: it belongs to the
        // stretch between the whistle and the call.
        CelebrationAbort();
        ClockThawTimer(ClockTimer::GameClock);
        ClockThawTimer(ClockTimer::PlayClock);
        // The injuries of the match age by a play, and the play's injuries become the previous play's: without it
        // the first injury of a match barred every injury after it.
        InjuriesAge(franchise::InjuryStage::Play);
        pending::LoadControllerSides();
        if (ScrimOffenseSideFlag() || ClockRunoffHas(RunoffBit::TimeoutCalled))
            pending::DeferredGameActionRun();
        PlayCallClearPlaced();
        ReplayRecorder* recorder = CurrentReplayRecorder();
        if (GetSetupOption92() == 0)
            (void)ReplayRecorder::Signal(recorder, kReplaySignalStop);  // refused only while a replay plays back
        if (!ReplayRecorder::IsBusy(recorder))
            b.continuePressed = 0;
        b.resultNotFinal = 0;
        if (b.steps.count != 0)
            StepQueueEnd(b.steps);
        else
            b.steps.count = 0;
        pending::ReleaseAllControllers();
        ClearPlayerFlags();
        // The next play starts from the players' per-play reset, whichever way it is reached: without it a
        // quarterback who knelt stayed down in his flags through the plays after, where no defender could tackle him.
        ResetPlayersForPlay();
        // A foul called between plays (a false start, a delay) has been told and enforced by now; left flagged, it
        // would hold the next play's result from being applied for ever.
        PenaltyClearFlags();
        pending::SceneFinishCollisionEffects();
        SoundEventPost(kSoundPostPlayEnd);
        if ((ScrimState() & 1) != 0)
            SoundEventPost(kSoundTurnover);
        if (NeitherSideControlled())
            ComputerGameRunoff();
    }
};

}  // namespace

PlayPhaseObject& DefaultDuringPlayObject()
{
    static DuringPlayObject object;
    return object;
}

PlayPhaseObject& DefaultPostPlayObject()
{
    static PostPlayObject object;
    return object;
}

int32_t DuringPlayKind()
{
    return live.during != nullptr ? live.during->playKind : kPlayKindAfterPlay;
}

FieldPlayer* DuringPlayBallRolePlayer()
{
    if (live.during == nullptr || live.during->ballRolePlayer < 0)
        return nullptr;
    const int32_t index = live.during->ballRolePlayer;
    return PlayerRecordAt(static_cast<uint8_t>(index / kPlayersPerSide), static_cast<uint8_t>(index % kPlayersPerSide));
}

void PostPlayDecideNextPhase()
{
    PostPlayBlock& b = *live.post;
    if (ClockRunoffHas(RunoffBit::TimeoutCalled))
        b.hurryState = HurryState::None;
    // A quarter whose end was taken has no timeout left to take: its break would leave the end undecided, and the
    // quarter would go on at 0:00.
    if (b.timeoutRequested != 0 && b.reviewDeclined == 0) {
        ClockBreakStart();
        return;
    }
    if (b.reviewDeclined != 0) {
        QuarterStartReset();
        // The quarter's end was taken as its clock ran out, or a score decided overtime: the next quarter, overtime
        // or the game's end follows.
        if ((ClockResultFlags() & kClockGameOut) != 0)
            QuarterChange();
        return;
    }
    if (!ClockTimerIsRunning(ClockTimer::GameClock)) {
        ScrimSetHurryUp(0, 0);
        ScrimSetHurryUp(1, 0);
    } else if (SideHasController(ScrimOffenseSide()) && UserHurryUp(b.hurryAnnounced)) {
        b.hurryState = HurryState::User;
    }
    if (b.hurryState == HurryState::Computer || b.hurryState == HurryState::User || ScrimOffenseSideFlag()) {
        ScrimSetHurryUp(ScrimOffenseSide(), 1);
        pending::CrowdMoodSet(kCrowdMoodHurry);
        SoundEventPost(kSoundOffenseHurries);
        TeamStatAddLogged(ScrimOffenseSide(), kNoHuddleStat, 1);
        SetPlayPhase(0, PlayPhase::PrePlay);
        SetPrePlayCadenceStart(static_cast<int16_t>(ClockTimerCount(ClockTimer::PlayClock) - kHurryCadenceLead));
        PlayCallClearFlags();
        return;
    }
    const bool timeoutCalled = ClockTimeoutCalled(0) || ClockTimeoutCalled(1);
    const bool toPlayCall = franchise::IsOnlineMatchMode() || !timeoutCalled || b.clockForcesCall != 0;
    b.clockForcesCall = 0;
    SetPlayPhase(0, toPlayCall ? PlayPhase::PlayCall : PlayPhase::Break);
}

bool PostPlayUsesPreviousSpot()
{
    return live.post != nullptr && live.post->nextPlayReady != 0;
}

void PostPlayMarkNotFinal()
{
    if (live.post != nullptr)
        live.post->resultNotFinal = 1;
}

bool PostPlayResultFinal()
{
    return live.post == nullptr || live.post->resultNotFinal == 0;
}

bool PostPlayScenesBarred()
{
    return ClockQuarter() == kQuarterGameOver;
}

uint8_t PostPlayKind()
{
    return 0;
}

bool PostPlayHeld()
{
    return false;
}

void PostPlayHurryCheck()
{
    if (live.post == nullptr || live.post->nextPlayReady != 0)
        return;
    live.post->nextPlayReady = 1;
    ClockAiTimeoutQuery();
    ClockAiHumanQuery();
    const int32_t down = ScrimDown();
    if (down == kDownKickOff || down == kDownTry || ScrimPreviousDown() == kDownKickOff || PlayPhasesInDrill())
        PlayCallClearHurryAllowed();
    if (!SideHasController(ScrimOffenseSide()) && !ClockRunoffHas(RunoffBit::TimeoutCalled) && ComputerHurryUp())
        live.post->hurryState = HurryState::Computer;
}

void PostPlayUserHurry()
{
    if (live.post == nullptr)
        return;
    if (live.post->nextPlayReady == 0) {
        live.post->nextPlayReady = 1;
        live.post->hurryDelay = 0;
    }
    if (live.post->hurryDelay > 0)
        return;
    const bool heard = !franchise::IsOnlineMatchMode() || pending::GetUserSide() == pending::MatchLocalSide();
    if (live.post->hurryAnnounced == 0 && heard)
        pending::SoundGroupEvent(kHurrySoundGroup, kHurrySoundEvent);
    live.post->hurryAnnounced = 1;
    live.post->continuePressed = 0;
    live.post->hurryState = HurryState::User;
}

void PostPlayTimeoutRequested()
{
    if (live.post == nullptr)
        return;
    live.post->timeoutRequested = 1;
    live.post->minimum = kPostPlayMinimum;
}

void PostPlaySetMinimum(int32_t value)
{
    if (live.post != nullptr)
        live.post->minimum = value;
}

void PostPlayShortenInput()
{
    if (live.post != nullptr)
        live.post->inputDelay = kShortenedInputDelay;
}

int32_t PostPlayElapsed()
{
    return live.post != nullptr ? live.post->elapsed : 0;
}

bool PostPlayUnder2Seconds()
{
    return live.post == nullptr || live.post->elapsed < kUnder2SecondsElapsed;
}

bool PostPlayMinimumReached()
{
    return live.post != nullptr && live.post->elapsed >= live.post->minimum;
}

HurryState PostPlayHurryState()
{
    return live.post != nullptr ? live.post->hurryState : HurryState::None;
}

int32_t PostPlayHurryAnnounced()
{
    return live.post != nullptr ? live.post->hurryAnnounced : 0;
}

const std::array<uint8_t, 36>& PostPlayPenaltyDisplay()
{
    const bool second = (live.post->penaltyFlags & 0x6) == 0x6;
    return second ? live.post->penaltyDisplayB : live.post->penaltyDisplayA;
}

void PostPlaySnapshotPenalties()
{
    if (live.post != nullptr)
        live.post->penaltyFlags = PenaltyFlags();
}

uint8_t PostPlayPenaltyFlags()
{
    return live.post != nullptr ? live.post->penaltyFlags : 0;
}

bool PostPlayContinuePressed()
{
    return live.post != nullptr && live.post->continuePressed != 0;
}

void PostPlaySetClockByte(uint8_t value)
{
    if (live.post != nullptr)
        live.post->clockForcesCall = value;
}

std::array<uint8_t, 36>& PostPlayDisplayA()
{
    return live.post->penaltyDisplayA;
}

PhaseStep* PostPlayAddStep()
{
    return live.post != nullptr ? StepQueueAdd(live.post->steps) : nullptr;
}

void PostPlayCommitStep()
{
    if (live.post != nullptr)
        StepQueueCommit(live.post->steps);
}

bool InPostPlayWithHurry()
{
    const HurryState state = PostPlayHurryState();
    return CurrentPlayPhase() == PlayPhase::PostPlay && (state == HurryState::Continue || state == HurryState::User);
}

bool InPostPlayWithRequest()
{
    return CurrentPlayPhase() == PlayPhase::PostPlay && PostPlayHurryState() != HurryState::None;
}

void PostPlayReviewDeclined()
{
    if (live.post == nullptr)
        return;
    live.post->reviewDeclined = 1;
    live.post->minimum = kPostPlayMinimum;
    ChallengeStateClear();
}

void PostPlayInput(int32_t controller, int32_t code, float value)
{
    if (live.post == nullptr || live.post->inputDelay > 0)
        return;
    PostPlayBlock& b = *live.post;
    const int32_t side = pending::MatchControllerSide(controller);
    const int32_t offense = ScrimOffenseSide();
    const bool mayHurry =
        b.nextPlayReady != 0 && PlayCallHurryAllowed() && !ClockRunoffHas(RunoffBit::TimeoutCalled) && side == offense;
    // A press by the offense that may not hurry, or by an offense that is not the user's, takes back a continue.
    if ((offense != pending::GetUserSide() || !mayHurry) && side == offense)
        b.continuePressed = 0;
    if (mayHurry && code == kHurryCode && value == 1.0f)
        (void)SendHurryMessage();
    if (value == 0)
        return;
    const bool online = franchise::IsOnlineMatchMode();
    const PlayResult result = ScrimLastPlayResult();
    const int32_t acting = result.toLineToGain <= 0 && ScrimState() == 0 ? ScrimDefenseSide() : offense;
    const bool allowed = !SideHasController(0) || !SideHasController(1) || side == acting || code == 0;
    const bool continueCode = code == 7 || code == 14 || code == 15;
    if (allowed && !online) {
        if (continueCode && b.nextPlayReady != 0 && b.continuePressed == 0)
            b.continuePressed = 1;
        if (continueCode || code == 0) {
            ReplayRecorder* recorder = CurrentReplayRecorder();
            if (recorder != nullptr && recorder->state == static_cast<int32_t>(ReplayState::PlayingBack))
                ReplayRecorder::RequestExit(recorder);
            b.hurryState = HurryState::Continue;
        }
    }
    const bool skipCode = code == 0 || (code >= 6 && code <= 9) || code == 14 || code == 15;
    if (skipCode && !online)
        b.hurryState = HurryState::Continue;
}

}  // namespace match
