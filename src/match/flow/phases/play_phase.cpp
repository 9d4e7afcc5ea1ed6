/*
 * Switches the match between phases and runs its frame, using a table of enter, update and exit
 * functions indexed by phase number. Table rows that belong to a replaceable object look the
 * object up at each call, so an installed object takes over without the table changing. The
 * current phase, pause, parity and end flag live in a state block reached through one module
 * record, which GamePlayPhasesStart must fill before MatchPhasesBegin can enter the first phase.
 * After that UpdatePlayPhaseFrame handles a requested end first, then a pause, and otherwise runs
 * the phase's update followed by the frame services. Within those services people move before the
 * ball, and the play's end is judged after both.
 */
#include "match/flow/phases/play_phase.h"

#include "match/assign/commands/assign_script.h"
#include "match/camera/camera_block.h"
#include "match/camera/game_camera.h"
#include "match/control/joy_messages.h"
#include "match/control/side_control.h"
#include "match/engine/environment.h"
#include "match/engine/players/engine_services.h"
#include "match/flow/phases/breaks.h"
#include "match/flow/phases/phase_objects.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/pre_game.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/game_class.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/props.h"
#include "match/setup/side_setup.h"
#include "match/world/ball/ball.h"

#include "core/four_cc.h"
#include "core/math/angle.h"
#include "core/state/state_blocks.h"
#include "pending/match.h"
#include "pending/match_anim.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"
#include "pending/match_scene.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kGamePlayTag = "gply"_cc;
/// The replay recorder's signals at a phase pause's start and end.
constexpr int32_t kReplaySignalPause = 4;
constexpr int32_t kReplaySignalResume = 5;

// A null pointer means that the phase has nothing to do at that moment, so callers test each one
// before calling it.
struct PhaseRow {
    void (*enter)(int32_t argument) = nullptr;
    void (*update)(float steps) = nullptr;
    void (*exit)(int32_t argument) = nullptr;
};

// Only what `block` points to belongs to the state block; the other members are outside it and are
// not covered by its checksum. `block` is null until the phases start and again after they stop.
struct PhaseModule {
    GamePlayState* block = nullptr;
    // Refreshed by SetPlayPhase and CurrentPlayPhase only. Once the block is gone it keeps its
    // last value until CurrentPlayPhase is asked again.
    PlayPhase cached = PlayPhase::None;
    bool drill = false;
    bool quitRequested = false;
    // Null entries stand for the default objects. The pointers are not owned: an installed object
    // must stay alive until its slot is given another object or null.
    std::array<PlayPhaseObject*, kPhaseObjectSlots> objects{};
    Heartbeat heartbeat{};
};
PhaseModule phases;

PlayPhaseObject& DefaultOf(PhaseObjectSlot slot)
{
    switch (slot) {
    case PhaseObjectSlot::PreGame:
        return DefaultPreGameObject();
    case PhaseObjectSlot::PrePlay:
        return DefaultPrePlayObject();
    case PhaseObjectSlot::DuringPlay:
        return DefaultDuringPlayObject();
    case PhaseObjectSlot::PostPlay:
        return DefaultPostPlayObject();
    case PhaseObjectSlot::PlayCall:
        return DefaultPlayCallObject();
    case PhaseObjectSlot::GameEnd:
        break;
    }
    return DefaultGameEndObject();
}

// The slot is a template argument, so the lambdas capture nothing and convert to plain function
// pointers. The object is looked up on every call: if one is replaced in the middle of its phase,
// the new object gets the next Update and the Exit although it never had the Enter.
template <PhaseObjectSlot slot>
constexpr PhaseRow ObjectRow()
{
    return {[](int32_t argument) { PlayPhaseObjectOf(slot).Enter(argument); },
            [](float steps) { PlayPhaseObjectOf(slot).Update(steps); },
            [](int32_t argument) { PlayPhaseObjectOf(slot).Exit(argument); }};
}

/// The ball placement's stick: the input codes that move the ball across and down the field, and their step.
constexpr std::array<int32_t, 2> kPlaceBallCodes = {0, 7};
constexpr std::array<int32_t, 2> kAcrossCodes = {16, 50};
constexpr std::array<int32_t, 2> kDownCodes = {17, 47};
// This code and the next are kept out of the pairs above because their value is applied with the
// opposite sign.
constexpr int32_t kBackDownCode = 48;
constexpr int32_t kBackAcrossCode = 49;
constexpr float kPlacementStep = 0.32f;
constexpr float kPlacementAcrossLimit = 3.08f;
constexpr float kPlacementDownLimit = 49.67f;

bool CodeIn(const std::array<int32_t, 2>& codes, int32_t code)
{
    return code == codes[0] || code == codes[1];
}

/// The user places a practice drill's ball: a press puts it down and ends the play; the stick moves it as seen on
/// screen, turned by the active camera's heading, inside the practice field's bounds.
void BallPlacementInput(int32_t, int32_t code, float value)
{
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    // Both edges of the button stop here: a positive value places the ball, while a value of 0 is
    // swallowed and never reaches the movement code below.
    if (CodeIn(kPlaceBallCodes, code)) {
        if (value > 0) {
            pending::DrillPlaceBall(ball->position);
            RulesEndPlay();
        }
        return;
    }
    float across = 0;
    float down = 0;
    if (CodeIn(kAcrossCodes, code))
        across = value * kPlacementStep;
    else if (CodeIn(kDownCodes, code))
        down = value * kPlacementStep;
    else if (code == kBackDownCode)
        down = value * -kPlacementStep;
    else if (code == kBackAcrossCode)
        across = value * -kPlacementStep;
    else
        return;
    // Without a camera the angle is 0, so the cosine is 1 and the sine 0, and the stick moves the
    // ball straight along the field's axes.
    const GameCamera* camera = GameCameraAt(kActiveCameraSlot);
    const core::SinCos turn = core::AngleSinCos(camera != nullptr ? camera->motion.angles[2] : 0);
    core::Vec3T position = ball->position;
    // With an unturned camera a full push across adds 0.32: from x = 3.0 the sum is 3.32, which
    // the clamp brings back to 3.08.
    position.x =
        std::clamp(position.x + across * turn.cos - down * turn.sin, -kPlacementAcrossLimit, kPlacementAcrossLimit);
    position.y =
        std::clamp(position.y + across * turn.sin + down * turn.cos, -kPlacementDownLimit, kPlacementDownLimit);
    BallSetPosition(ball, position);
}

// The listener added here is removed by BallPlacementExit, so stick input moves the ball only
// during this phase.
void BallPlacementEnter(int32_t)
{
    GameCameraSetMode(0);
    GameCameraSetFollowAll(CameraFollowKind::Ball, CurrentBallIndex());
    JoyMsgListen(BallPlacementInput);
}

void BallPlacementExit(int32_t)
{
    JoyMsgUnlisten(BallPlacementInput);
    pending::DrillBallPlacementEnd(0);
}

/// A practice drill's screen is up: after the pre-game its drill starts once the screens are idle; after a play the
/// user's side is prompted for its call.
void PopupWaitUpdate(float)
{
    if (phases.block == nullptr)
        return;
    if (phases.block->previous == PlayPhase::PreGame) {
        if (!pending::GenericPopupUp() && pending::ScreenLevelsIdle())
            pending::DrillScreensStartDrill();
        return;
    }
    const int32_t user = pending::GetUserSide();
    // The user's side can be neither 0 nor 1, hence the range test. Only a side still under Field
    // control is switched, so later frames do not ask again while the prompt is up.
    if (phases.block->previous == PlayPhase::PostPlay && (user == 0 || user == 1) &&
        CurrentSideControlType(user) == SideControlType::Field)
        SetSideControlType(user, SideControlType::PlayCallPrompt);
}

/// The phases' operations, by phase number.
const std::array<PhaseRow, kPlayPhaseCount>& PhaseTable()
{
    // Rows are matched to phases by position alone, so their order must follow the numbers of
    // PlayPhase: Break is row 6, between PlayCall (5) and GameEnd (7). A new phase needs its row
    // at its own number and a larger kPlayPhaseCount.
    static const std::array<PhaseRow, kPlayPhaseCount> table = {
        PhaseRow{},
        ObjectRow<PhaseObjectSlot::PreGame>(),
        ObjectRow<PhaseObjectSlot::PrePlay>(),
        ObjectRow<PhaseObjectSlot::DuringPlay>(),
        ObjectRow<PhaseObjectSlot::PostPlay>(),
        ObjectRow<PhaseObjectSlot::PlayCall>(),
        PhaseRow{BreakEnter, BreakUpdate, BreakExit},
        ObjectRow<PhaseObjectSlot::GameEnd>(),
        PhaseRow{BallPlacementEnter, nullptr, BallPlacementExit},
        PhaseRow{OvertimeEnter, OvertimeUpdate, OvertimeExit},
        PhaseRow{ChallengeReviewEnter, ChallengeReviewUpdate, ChallengeReviewExit},
        PhaseRow{nullptr, PopupWaitUpdate, nullptr},
    };
    return table;
}

const PhaseRow& RowOf(PlayPhase phase)
{
    // The unsigned cast lets one comparison catch both ends: -1 becomes a huge index, fails the
    // test and gets the empty row 0, as 12 does.
    const auto index = static_cast<size_t>(phase);
    return index < PhaseTable().size() ? PhaseTable()[index] : PhaseTable()[0];
}

// Serves two uses: with `other` null it returns the checksum of `data`, otherwise it returns 1
// when the two states' sums differ and 0 when they match. A field added to GamePlayState is
// ignored by both until it is added to the sum.
uint32_t GamePlayChecksum(const void* data, const void* other)
{
    auto sum = [](const GamePlayState& s) {
        FieldChecksum c;
        return c.Add(s.current)
            .Add(s.previous)
            .Add(s.paused)
            .Add(s.parity)
            .Add(s.endFlagged)
            .Add(s.pauseSteps)
            .Add(s.sidelineSteps)
            .Add(s.timeStep)
            .Value();
    };
    const uint32_t mine = sum(*static_cast<const GamePlayState*>(data));
    if (other == nullptr)
        return mine;
    return mine != sum(*static_cast<const GamePlayState*>(other)) ? 1u : 0u;
}

// Decides whether the players' and officials' collision stages run in this frame.
bool OutsideSetPieces(PlayPhase phase)
{
    return phase != PlayPhase::PreGame && phase != PlayPhase::PlayCall && phase != PlayPhase::Break &&
           phase != PlayPhase::GameEnd;
}

/// The officials' and the sideline's people: their first half every frame, their second half every frame but in
/// the live play, where it runs on every other frame with the time of both.
void UpdateSidelinePeople(float steps)
{
    if (!phases.drill) {
        OfficialsLocomotionStage();
        OfficialsMotionStage();
    }
    // The staff's locomotion keeps this frame's request as the one that their update carries out.
    StaffLocomotion();
    const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay;
    float secondHalfSteps = steps;
    if (live) {
        // The block is known to exist here, because CurrentPlayPhase answers GameEnd without one.
        phases.block->sidelineSteps += steps;
        if (phases.block->parity != 0)
            return;
        // With steps of 1.0, a frame of odd parity stores 1.0 and returns; the next adds its own
        // 1.0, hands 2.0 to the second half and empties the store. No time is lost by skipping a
        // frame.
        secondHalfSteps = phases.block->sidelineSteps;
        phases.block->sidelineSteps = 0;
    }
    if (!phases.drill)
        OfficialsIkStage();
    StaffUpdateAll(secondHalfSteps);
    StaffIkAndFigures();
}

void UpdateFieldPeople(float steps)
{
    // The locomotion chooses each player's animation for his request and may adjust the request, which the motion
    // stage then carries out and spends.
    PlayersLocomotionStage();
    PlayersMotionStage();
    PlayersIkStage();
    pending::UpdateBenchFigures(steps);
    UpdateSidelinePeople(steps);
    pending::AnimBankReleasesCarryOut();
}

void FrameServices(float steps)
{
    // While the recorder is busy only the clock advances here; people, ball, play-end checks and
    // cameras are left alone. The phase's own update has already run by then.
    if (ReplayRecorder::IsBusy(CurrentReplayRecorder())) {
        ClockTick(steps);
        return;
    }
    // Read after the phase's update, so a switch made there already counts. Both collision tests
    // below use this one value, even if the phase changes later in the frame.
    const PlayPhase phase = CurrentPlayPhase();
    SidelineAvoidListsRefresh();
    PlayersThinkStage();
    if (!phases.drill)
        OfficialsThinkStage();
    StaffThink();
    UpdateFieldPeople(steps);
    // A frame of zero steps still thinks, resolves contacts and places figures, but advances no
    // animation and does not step the balls.
    if (steps != 0) {
        PlayersAnimationStage(steps);
        if (!phases.drill)
            OfficialsAnimationStage(steps);
        StaffAnimate(steps);
    }
    if (OutsideSetPieces(phase))
        PlayersCollisionStage();
    BallsApplyForces(steps);
    if (steps != 0)
        BallsStep(steps);
    BallsResolveContacts(steps);
    if (OutsideSetPieces(phase) && !phases.drill)
        OfficialsCollisionStage();
    PlayersPlacementStage();
    if (!phases.drill) {
        OfficialsFigureStage();
        OfficialsPlacementStage();
    }
    StaffPlaceFigures();
    // The props follow their holders once the people stand where this frame puts them.
    PropsUpdate();
    HelmetFollowHolder();
    BallsSyncRender();
    // Must follow the balls' step and contacts and the players' placement, so that the play is
    // judged on where this frame leaves them.
    PlayEndTick(steps);
    SideControlUpdate();
    GameCameraUpdateAll();
    PenaltyCheckEarlyAll();
}

}  // namespace

// Takes effect at the next lookup and calls neither Exit on the old object nor Enter on the new
// one.
void InstallPlayPhaseObject(PhaseObjectSlot slot, PlayPhaseObject* object)
{
    phases.objects[static_cast<size_t>(slot)] = object;
}

PlayPhaseObject& PlayPhaseObjectOf(PhaseObjectSlot slot)
{
    PlayPhaseObject* installed = phases.objects[static_cast<size_t>(slot)];
    return installed != nullptr ? *installed : DefaultOf(slot);
}

void SetPlayPhase(int32_t argument, PlayPhase code)
{
    // Tested before the old phase's exit runs, so a break that becomes pending during that exit
    // does not stop this switch. A held switch is dropped, not queued: the current phase stays and
    // the caller is not told.
    const bool breakHolds = BreakPending() && code != PlayPhase::GameEnd && code != PlayPhase::None;
    if (phases.block != nullptr && !breakHolds) {
        // The exit still sees the old phase as current, while the enter sees the new one with
        // `previous` already set. Switching to the phase already running is not filtered out: it
        // exits and enters again, and `previous` then equals `current`.
        if (const PhaseRow& old = RowOf(phases.block->current); old.exit != nullptr)
            old.exit(argument);
        phases.block->previous = phases.block->current;
        phases.block->current = code;
        phases.cached = code;
        if (const PhaseRow& now = RowOf(code); now.enter != nullptr)
            now.enter(argument);
    }
    pending::RefreshPhaseCamera(1);
}

PlayPhase CurrentPlayPhase()
{
    phases.cached = phases.block != nullptr ? phases.block->current : PlayPhase::GameEnd;
    return phases.cached;
}

PlayPhase CachedPlayPhase()
{
    return phases.cached;
}

PlayPhase PreviousPlayPhase()
{
    return phases.block != nullptr ? phases.block->previous : PlayPhase::None;
}

bool IsPlayPhasePaused()
{
    return phases.block != nullptr && phases.block->paused != 0;
}

void PausePlayPhase(float steps)
{
    if (phases.block == nullptr || steps == 0.0f)
        return;
    // A second pause replaces what is left of the first; the two are not added.
    phases.block->pauseSteps = steps;
    phases.block->paused = 1;
    ReplayRecorder::Signal(CurrentReplayRecorder(), kReplaySignalPause);
}

bool PlayPhasesExist()
{
    return phases.block != nullptr;
}

uint8_t UpdatePlayPhaseFrame(float steps)
{
    if (phases.block != nullptr && phases.block->endFlagged != 0) {
        // Cleared first so that the end is carried out once. This frame runs no phase update or
        // services and returns the parity untoggled.
        phases.block->endFlagged = 0;
        MatchPhasesEnd();
        return phases.block->parity;
    }
    if (phases.block != nullptr && phases.block->paused != 0) {
        GameCameraUpdateAll();
        // The cast drops the fraction, so less than one whole step left counts as finished. A
        // pause of 2.5 with steps of 1 goes to 1.5, then 0.5, and the third frame resumes; the
        // phase's update runs again on the fourth.
        if (static_cast<int32_t>(phases.block->pauseSteps) == 0) {
            ReplayRecorder::Signal(CurrentReplayRecorder(), kReplaySignalResume);
            phases.block->paused = 0;
        } else {
            phases.block->pauseSteps = std::max(0.0f, phases.block->pauseSteps - steps);
        }
    } else {
        WeatherSetFlag();
        PlayInfoSetFlag();
        pending::ClearControllerActions();
        // The game day's weather drifts with the time of day; a replay plays in the weather it was recorded in.
        if (!ReplayRecorder::IsBusy(CurrentReplayRecorder()))
            WeatherTick();
        // The row is chosen before the update runs, so a phase entered during it gets its own
        // first update on the next frame. Without a block this is the row of GameEnd.
        if (const PhaseRow& row = RowOf(CurrentPlayPhase()); row.update != nullptr)
            row.update(steps);
        FrameServices(steps);
    }
    // Tested again because the phase's update or the services may have stopped the phases.
    if (phases.block == nullptr)
        return 0;
    phases.block->parity ^= 1;
    return phases.block->parity;
}

Heartbeat& MatchHeartbeat()
{
    return phases.heartbeat;
}

// Points into the block itself, so a write changes the step in use; do not keep the pointer past
// GamePlayPhasesStop.
float* PlayPhaseTimeStep()
{
    return phases.block != nullptr ? &phases.block->timeStep : nullptr;
}

bool GamePlayPhasesStart()
{
    // The step the match was started with goes into the block, which holds it from now on.
    const float timeStep = MatchTimeStep();
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, phases.block, kGamePlayTag);
    if (block == nullptr)
        return false;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = GamePlayChecksum});
    core::CommitStateBlock(*block);
    // Zero means phase None, not paused, parity 0 and no end flagged. The time step has to be
    // written after this, or it would be wiped.
    std::memset(phases.block, 0, sizeof(*phases.block));
    phases.block->timeStep = timeStep;
    phases.cached = PlayPhase::None;
    phases.drill = pending::PracticeDrillActive();
    HeartbeatInit(phases.heartbeat);
    for (const PhaseObjectSlot slot : {PhaseObjectSlot::PreGame, PhaseObjectSlot::PrePlay, PhaseObjectSlot::DuringPlay,
                                       PhaseObjectSlot::PostPlay, PhaseObjectSlot::PlayCall})
        PlayPhaseObjectOf(slot).Register();
    if (BreakBlockRegister() == nullptr)
        return false;
    PlayPhaseObjectOf(PhaseObjectSlot::GameEnd).Register();
    if (OvertimeBlockRegister() == nullptr)
        return false;
    pending::PresentationReset();
    return true;
}

// Unregisters the phase objects in the reverse of their starting order. With the pointer cleared,
// CurrentPlayPhase reads GameEnd and PlayPhasesExist turns false.
void GamePlayPhasesStop()
{
    for (const PhaseObjectSlot slot : {PhaseObjectSlot::GameEnd, PhaseObjectSlot::PlayCall, PhaseObjectSlot::PostPlay,
                                       PhaseObjectSlot::DuringPlay, PhaseObjectSlot::PrePlay, PhaseObjectSlot::PreGame})
        PlayPhaseObjectOf(slot).Unregister();
    phases.block = nullptr;
}

void MatchPhasesBegin()
{
    SetPlayPhase(0, PlayPhase::PreGame);
    SetSideControlType(0, SideControlType::Field);
    SetSideControlType(1, SideControlType::Field);
    // Has to follow the switch to PreGame: the default object's Enter takes the actor buffers and
    // empties the actor slots, and the intro request then fills a slot from those buffers.
    if (!phases.drill)
        PreGameIntroRequest();
    MatchSetupPauseLockRelease();
    // The sides' starting line-ups are in by now (the teams and their playbooks start before the phases): the mode's
    // class places their players for the match's start.
    if (GameClass* gameClass = GameClassForMode())
        gameClass->PlacePlayers();
}

// None passes even a pending break, so this always leaves the current phase while the block
// exists.
void MatchPhasesEnd()
{
    SetPlayPhase(0, PlayPhase::None);
    SetSideControlType(0, SideControlType::None);
    SetSideControlType(1, SideControlType::None);
}

uint8_t PlayPhaseFrameParity()
{
    return phases.block != nullptr ? phases.block->parity : 0;
}

bool PlayPhasesInDrill()
{
    return phases.drill;
}

void EmptyHandler(void*) {}

// Only sets a flag, so a caller in the middle of a frame does not have its phase torn down under
// it. The flag is read before the pause, so a paused match ends too.
void MatchFlagEnd()
{
    if (phases.block != nullptr)
        phases.block->endFlagged = 1;
}

// Held outside the block, so it can be set and read even when no match phases exist.
void SetMatchQuitRequested(bool requested)
{
    phases.quitRequested = requested;
}

bool MatchQuitRequested()
{
    return phases.quitRequested;
}

bool OffenseHasRemoteController()
{
    // Only a linked match has controllers on the other computer, and there are no linked matches yet.
    return false;
}

bool OffenseIsLocal()
{
    return !OffenseHasRemoteController();
}

bool SideIsLocal(int32_t)
{
    return true;
}

// SideIsLocal answers true for both sides, so this gives 0 and Side0IsLocal gives true.
int32_t OnlineLocalSide()
{
    return SideIsLocal(0) ? 0 : 1;
}

bool Side0IsLocal()
{
    return OnlineLocalSide() == 0;
}

}  // namespace match
