#include "match/flow/phases/pre_play.h"
#include "match/engine/players/engine_services.h"
#include "match/people/staff_roster.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/crew/scene_selection.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/assign/presnap/presnap_motion.h"
#include "match/assign/presnap/snap.h"
#include "match/camera/camera_block.h"
#include "match/control/joy_messages.h"
#include "match/control/side_control.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/blocking/snap_pressure.h"
#include "match/engine/coverage/coverage_assignment.h"
#include "match/engine/coverage/coverage_list.h"
#include "match/engine/kicking/kick_launch.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/phase_objects.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/call_scripts.h"
#include "match/flow/state/game_messages.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_flags.h"
#include "match/flow/state/screen_hooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/match_teams.h"
#include "match/setup/props.h"
#include "match/steps/snap_kick/snap_steps.h"
#include "match/world/ball/ball.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/presnap/critical_moments.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"

#include "core/four_cc.h"
#include "core/math/matrix.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"
#include "pending/match_scene.h"
#include "pending/match_steps.h"
#include "pending/online.h"
#include "pending/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kPrePlayTag = "prep"_cc;
constexpr int32_t kLatePlayClock = 12;
constexpr int32_t kCadenceTimerStart = 120;
constexpr int32_t kCadenceTimerBase = 60;
constexpr int32_t kCadenceTimerRange = 120;
constexpr float kCadenceCallChance = 0.25f;
constexpr int16_t kSnapValueFloor = 4;
constexpr int16_t kSnapValueCeiling = 57;
constexpr int16_t kCadenceFloor = 3;
constexpr int16_t kKickOffCadence = 39;
constexpr int32_t kPreSnapFramesAfter = 20;
constexpr int32_t kScript2 = 2;
constexpr int32_t kNoVariant = 255;
constexpr int32_t kClosingSeconds = 120;
// The HUD's interrupt slots of the line-up: the play-call countdown and the snap prompt.
constexpr int32_t kHudCallPlaySlot = 0;
constexpr int32_t kHudSnapSlot = 8;

// The head staff character's figure flag that the sideline scenes set, and his stance-and-pace command.
constexpr uint16_t kHeadStaffSceneFlag = 0x2000;
constexpr uint8_t kHeadStaffPaceCommand = 4;
constexpr int32_t kHeadStaffRole = 0;
// The player figures' flag that the line-up clears on both sides.
constexpr uint32_t kLineUpFigureFlagBit = 10;  // 0x400
constexpr int32_t kBallLetGo = 5;
constexpr int32_t kDownMarkerProp = 3;
// The kick-off camera's stream: a flight over the stadium of kind 4 in one of 20 variants.
constexpr int32_t kKickOffStreamKind = 4;
constexpr int32_t kKickOffStreamVariants = 20;
constexpr uint32_t kKickOffStreamFlags = 0x60;
constexpr uint8_t kSpotBallCommand = 79;
// The touchdown celebration: three firework kinds thrown over the home end for 480 frames.
constexpr std::array<int32_t, 3> kCelebrationEffects = {4, 5, 6};
constexpr int32_t kCelebrationFrames = 480;
constexpr int32_t kCelebrationSpawnOdds = 350;
constexpr int32_t kCelebrationXRange = 170;
constexpr float kCelebrationXOffset = 85.0f;
constexpr float kCelebrationY = 200.0f;
constexpr float kCelebrationHeight = 50.0f;
constexpr int32_t kCelebrationHeightRange = 25;
enum CelebrationState : int32_t { kCelebrationIdle = 0, kCelebrationLoading = 1, kCelebrationRunning = 2 };
constexpr int32_t kCelebrationCleared = 255;
// The hard count: the input lock it sets, and the camera modes under which it may be played.
constexpr int32_t kHardCountLock = 15;
constexpr int16_t kOnlineCadenceCallLimit = 3;
constexpr float kHardCountShortYards = 5.0f;
constexpr int32_t kFourthDown = 4;
constexpr int32_t kHardCountCameraModeMax = 4;
constexpr int32_t kHardCountCameraModeAlso = 12;
constexpr int32_t kHeldCameraIndex = 3;
constexpr int32_t kFadeTransition = 1;
constexpr int32_t kFadeFrames = 20;

struct PrePlayModule {
    PrePlayBlock* block = nullptr;
    bool inPrePlay = false;
    PrePlayHooks hooks;
};
PrePlayModule prep;
/// The first failed read of a kicker's rating, kept for the match's report.
tdb::DbResult kickerReadFailure = tdb::DbResult::Ok;

/// The compare takes the fields from the steps to the replay mark and from the menu scroll to the end. Those between
/// are left out: the pad snapshot is the host's, the celebration's effects and the kick-off camera's stream exist
/// only where the match is drawn, and the pre-snap counters beside them go with them.
uint32_t PrePlaySum(const PrePlayBlock& b)
{
    FieldChecksum c;
    c.AddBytes(&b.steps, sizeof(b.steps)).AddBytes(b.sideRecords.data(), sizeof(b.sideRecords));
    c.AddBytes(b.receiverOrder.data(), b.receiverOrder.size());
    c.Add(b.tempo).Add(b.previousTempo).Add(b.tempoBefore).Add(b.replayMark);
    c.Add(b.menuScroll)
        .Add(b.kickerRating)
        .Add(b.snapValue)
        .Add(b.cadenceStart)
        .Add(b.playClockAtEnter)
        .Add(b.hotRoutePosition);
    c.Add(b.playClockFrozen).Add(b.gameClockFrozen).Add(b.preSnapFrames).Add(b.kickOffSetupDone).Add(b.set);
    c.Add(b.cadenceStartFixed).Add(b.cpuFormationChanged).Add(b.cpuBothSidesAudibleDone).Add(b.furtherByte);
    return c.Add(b.hotRouteCounted).Add(b.menuFlag).Add(b.timeoutWhenSet).Value();
}

int32_t PlayClock()
{
    return ClockTimerCount(ClockTimer::PlayClock);
}

bool OffenseHasController()
{
    return SideHasController(ScrimOffenseSide());
}

/// The computer sends a man in motion for an offense that no person plays, on a down from scrimmage in a match.
bool ComputerMotionAllowed()
{
    return !OffenseHasController() && !PlayPhasesInDrill() && CurrentPlayKind() == PlayKind::Scrimmage;
}

void OffenseBecomesSet()
{
    if (prep.block->set != 0)
        return;
    const bool ready = CurrentPlayKind() == PlayKind::Scrimmage || OffenseSet();
    if (!ready || !OffenseAllPlayersSet())
        return;
    prep.block->set = 1;
    SoundEventPost(20);
    if (OffenseHasController())
        pending::HudInterruptShow(kHudSnapSlot, ScrimOffenseSide());
    // The computer offense's play may plan a man in motion, once a play, as soon as its men stand set for it.
    if (ComputerMotionAllowed())
        CpuMotionSetup();
}

void Snap()
{
    SoundEventPost(21);
    // The snap's pressure on the line is drawn while the linemen still stand in their stance commands.
    AddSnapPressure(kSnapPressureAtSnap);
    SnapStart();
}

/// A hard count on the cadence: the snap's rhythm is broken to draw the defence offside. The computer's offense
/// plays it only on a short fourth down against a person; it locks the pre-snap input for a moment.
void TryHardCount()
{
    PrePlayBlock& b = *prep.block;
    if (b.inputLock > 0)
        return;
    const bool online = franchise::IsOnlineMatchMode();
    if (online && b.cadenceCalls > kOnlineCadenceCallLimit)
        return;
    const int32_t offense = ScrimOffenseSide();
    if (!OffenseHasController()) {
        const float toGain = std::fabs(ScrimLineToGain() - ScrimBallSpot().y);
        if (ScrimDown() != kFourthDown || toGain > kHardCountShortYards || SkillLevelOfUserSide(offense) == 0)
            return;
    }
    if (FormationIsSpecialSet(offense))
        return;
    const int32_t mode = ActiveCameraMode();
    if (mode > kHardCountCameraModeMax && mode != kHardCountCameraModeAlso)
        return;
    pending::GameCameraPreSnapReset();
    if (!online || !pending::OnlinePeerLinkUp() || !pending::RemoteSideCheck())
        BallStateBitSet(BallStateBit::HardCount);
    b.inputLock = kHardCountLock;
    ++b.cadenceCalls;
}

FieldPlayer* Quarterback();

void CpuCadence()
{
    if (prep.block->set == 0 || CurrentPlayKind() != PlayKind::Scrimmage || !SnapReady())
        return;
    prep.block->cpuCadenceTimer -= 2;
    if (prep.block->cpuCadenceTimer > 0)
        return;
    SoundEventPost(21);
    prep.block->cpuCadenceTimer = kCadenceTimerBase + core::RandomInRange(core::RandomStream::Game, kCadenceTimerRange);
    if (core::RandomUnit(core::RandomStream::Game) < kCadenceCallChance) {
        ++prep.block->cadenceCalls;
        TryHardCount();
        if (FieldPlayer* caller = Quarterback())
            CadenceCallReactions(*caller);
    }
}

/// The camera's mode for the play about to be snapped: the kicks have their own, a scrimmage play keeps mode 0.
int32_t PrePlayCameraMode()
{
    switch (CurrentPlayKind()) {
    case PlayKind::PlaceKick:
        return 9;
    case PlayKind::Punt:
        return 8;
    case PlayKind::KickOff:
    case PlayKind::KickBehind:
    case PlayKind::SafetyFreeKick:
    case PlayKind::OnsideKick:
        return 7;
    default:
        return 0;
    }
}

/// The cameras take the play kind's mode; a scrimmage play keeps mode 0, and at the line-up's start a match that
/// nobody plays fades into it. Unless the held camera is the active one, the active camera's transition is reset and
/// it follows again.
void SetCameraModeFromPlayKind(bool fade)
{
    const int32_t mode = PrePlayCameraMode();
    if (fade && mode == 0 && !SideHasController(0) && !SideHasController(1))
        MatchScreenTransitionStart(kFadeTransition, kFadeFrames, 0);
    if (ActiveCameraMode() != mode)
        GameCameraSetMode(mode);
    if (GameCameraActiveIndex() != kHeldCameraIndex)
        pending::GameCameraEndHeldShot();
}

/// The kick-off camera of a match that nobody plays: at a kick-off it waits while the stream flies over the stadium,
/// and when the flight has ended the kicker is told to start; otherwise the active camera takes the play's mode.
void KickOffCameraCheck()
{
    PrePlayBlock& b = *prep.block;
    if (SideHasController(0) || SideHasController(1))
        return;
    if (ScrimDown() == kDownKickOff && b.kickOffStream != -1) {
        if (pending::CameraStreamRunning(b.kickOffStream))
            return;
        pending::CameraStreamStop(b.kickOffStream);
        b.kickOffStream = -1;
        // The holder walking the ball to its spot is put there at once, so the kick-off may be set.
        if (FieldPlayer* holder = AsPlayer(CurrentBallHolder());
            holder != nullptr && (holder->script[0].Opcode() & kAssignOpcodeMask) == kSpotBallCommand)
            SpotBallFinishNow(*holder);
        return;
    }
    // Each frame the camera only keeps the play's mode: a fade started here would start again every frame and the
    // screen would never clear.
    if (GameCameraAt(kActiveCameraSlot) != nullptr)
        SetCameraModeFromPlayKind(false);
}

/// At the line-up's start a kick-off that nobody plays opens on a flight over the stadium.
void KickOffCameraStart()
{
    PrePlayBlock& b = *prep.block;
    if (!SideHasController(0) && !SideHasController(1) && ScrimDown() == kDownKickOff) {
        const int32_t variant = core::RandomInRange(core::RandomStream::Scene, kKickOffStreamVariants);
        b.kickOffStream = pending::CameraStreamStart(kKickOffStreamKind, variant, kKickOffStreamFlags);
        if (b.kickOffStream != -1)
            pending::SceneResourcesWait();
    }
    KickOffCameraCheck();
}

/// Each team's head staff character leaves any sideline scene and goes back to his stance and pacing.
void HeadStaffToStance()
{
    if (PlayPhasesInDrill())
        return;
    for (uint8_t side = 0; side < 2; ++side) {
        StaffCharacter* head = StaffFindByRole(side, kHeadStaffRole);
        if (head == nullptr)
            continue;
        if (pending::SceneFigure* figure = pending::FigureAt(head->Entity().figure))
            figure->flags &= static_cast<uint16_t>(~kHeadStaffSceneFlag);
        AssignClear(AssignKind::Staff, head->Script());
        AssignReplace(AssignKind::Staff, head->Script(), AssignmentCommand{{kHeadStaffPaceCommand, 0, 0, 0}},
                      head->ScriptEntity());
    }
}

/// Every ball that a player still holds is let go before the line-up: the snap finds each where it lies.
void PlayersLetGoOfBalls()
{
    if (!BallsExist())
        return;
    for (uint8_t i = 0; i < kBallCount; ++i) {
        BallRecord& ball = BallAt(i);
        const FieldEntity* holder = BallHolder(&ball);
        if (holder != nullptr && holder->kind == EntityKind::Player)
            BallReleaseToState(ball, kBallLetGo, 0);
    }
}

/// Gives back the celebration's running effects and the kinds it loaded.
void CelebrationRelease()
{
    PrePlayBlock& b = *prep.block;
    for (int32_t& slot : b.effectSlots) {
        if (slot != 0)
            pending::ParticleEffectRelease(slot);
        slot = 0;
    }
    for (const int32_t kind : kCelebrationEffects)
        pending::ParticleEffectUnload(kind);
}

/// The try after a home touchdown is lined up under fireworks: three kinds load, then for 480 frames a free slot
/// may throw one over the home end each frame. The draws are the scene's, so they change no result.
void TouchdownCelebration()
{
    PrePlayBlock& b = *prep.block;
    const franchise::GameModeType mode = franchise::GetGameModeType();
    if ((mode != franchise::GameModeType::Exhibition && mode != franchise::GameModeType::Franchise) ||
        !pending::ParticleEffectsReady())
        return;
    switch (b.celebrationState) {
    case kCelebrationIdle:
        if (ScrimDown() == kDownTry && (ScrimLastPlayResult().flags & kResultSnapSeen) != 0 &&
            ScrimOffenseSide() == 0) {
            for (const int32_t kind : kCelebrationEffects)
                pending::ParticleEffectLoad(kind);
            b.celebrationState = kCelebrationLoading;
        }
        return;
    case kCelebrationLoading:
        if (std::all_of(kCelebrationEffects.begin(), kCelebrationEffects.end(),
                        [](int32_t kind) { return pending::ParticleEffectLoaded(kind); }))
            b.celebrationState = kCelebrationRunning;
        return;
    case kCelebrationRunning:
        break;
    default:
        return;
    }
    if (b.celebrationFrames >= kCelebrationFrames)
        return;
    ++b.celebrationFrames;
    bool spawned = false;
    for (int32_t& slot : b.effectSlots) {
        if (slot != 0 && pending::ParticleEffectIntensity(slot) <= 0.0f) {
            pending::ParticleEffectRelease(slot);
            slot = 0;
        }
        if (slot != 0 || spawned)
            continue;
        spawned = true;  // only the first free slot draws, once a frame
        if (core::RandomInRange(core::RandomStream::Scene, kCelebrationSpawnOdds) != 0)
            continue;
        const int32_t kind = kCelebrationEffects[static_cast<size_t>(
            core::RandomInRange(core::RandomStream::Scene, static_cast<int32_t>(kCelebrationEffects.size())))];
        const float x = static_cast<float>(core::RandomInRange(core::RandomStream::Scene, kCelebrationXRange)) -
                        kCelebrationXOffset;
        const float height = kCelebrationHeight + static_cast<float>(core::RandomInRange(core::RandomStream::Scene,
                                                                                         kCelebrationHeightRange));
        const float y = ScrimFieldMirrored() ? -kCelebrationY : kCelebrationY;
        core::Mat4 at = core::Mat4Identity();
        core::Mat4SetRow(at, 3, {x, y, height});
        slot = pending::ParticleEffectSpawn(kind, at, 1.0f);
    }
}

/// The quarterback of the offense: its player of role 0, else its first.
FieldPlayer* Quarterback()
{
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    FieldPlayer* quarterback = PlayerFindByRole(side, static_cast<uint8_t>(PositionCode::QB), 0);
    return quarterback != nullptr ? quarterback : PlayerRecordAt(side, 0);
}

/// The offense goes over to a formation variant: its audible formation of that slot is restored, the quarterback
/// signals the change, a defence that nobody plays answers it, and the cameras take the play's mode.
void ChangeFormationVariant(int32_t variant)
{
    constexpr int32_t kVariantSignal = 1;
    constexpr int32_t kVariantSignalParameter = 90;
    const int32_t offense = ScrimOffenseSide();
    RestoreAudibleFormation(offense, variant);
    if (FieldPlayer* quarterback = Quarterback())
        PlayerSignalEvent19(*quarterback, kVariantSignal, kVariantSignalParameter);
    if (!PlayPhasesInDrill() && !SideHasController(ScrimDefenseSide())) {
        PlayScriptRegisters registers;
        RunDefenseScript(registers, kScript2);
    }
    SetCameraModeFromPlayKind(true);
}

bool QuarterbackReadsTheDefence(const FieldPlayer* quarterback)
{
    constexpr uint32_t kLinedUpFlag = 0x40000;
    constexpr uint8_t kReadCommand = 69;
    return quarterback != nullptr && (quarterback->script[0].Opcode() & kAssignOpcodeMask) == kReadCommand &&
           (quarterback->flags & kLinedUpFlag) != 0;
}

/// The computer offense looks at the defence before the snap: a new formation variant, an audible, or both sides'
/// second thoughts. True when one of them was taken this frame.
bool CpuPreSnapAction()
{
    constexpr int32_t kClockFloor = 10;
    constexpr int32_t kAudibleClockFloor = 5;
    constexpr uint16_t kThinkingAnimation = 83;
    constexpr float kNewPlayChance = 0.25f;
    constexpr int32_t kScript0 = 0;
    constexpr int16_t kCadenceAfterAudible = 4;
    constexpr int16_t kCadenceFloorAfterAudible = 5;
    PrePlayBlock& b = *prep.block;
    if (b.set == 0 || PlayPhasesInDrill() || b.tempo == PrePlayTempo::Hurry)
        return false;
    FieldPlayer* quarterback = Quarterback();
    const int32_t playClock = PlayClock();
    const int32_t gameClock = ClockTimerCount(ClockTimer::GameClock);
    PlayScriptRegisters registers;
    constexpr uint32_t kMirrorAllowed = 0x1;
    constexpr uint32_t kNoVariantChange = 0x1000;
    constexpr int32_t kFormationVariants = 4;
    const PlayRecord* play = TeamPlayList(ScrimOffenseSide());
    const bool playAllows =
        play != nullptr && (play->listFlags & kMirrorAllowed) != 0 && (play->listFlags & kNoVariantChange) == 0;
    if (b.cpuFormationChanged == 0 && QuarterbackReadsTheDefence(quarterback) && playAllows &&
        gameClock > kClockFloor && playClock > kClockFloor) {
        b.cpuFormationChanged = 1;
        // The computer's change goes through the menu's checks: a variant that its playbook does not offer would
        // move the men to new spots while the offense stays set for the snap, and it would snap with them walking.
        SetFormationVariant(core::RandomInRange(core::RandomStream::Game, kFormationVariants));
        return true;
    }
    if (b.cpuAudibleAllowed != 0 && b.audibleCount < 2 && gameClock > kAudibleClockFloor &&
        playClock > kAudibleClockFloor && quarterback != nullptr &&
        quarterback->CurrentAnimId() != kThinkingAnimation && QuarterbackReadsTheDefence(quarterback) &&
        core::RandomInRange(core::RandomStream::Game, std::max(playClock, 1)) > kClockFloor) {
        PlayerSignalEvent19(*quarterback, 1, 1);
        if (core::RandomUnit(core::RandomStream::Game) < kNewPlayChance) {
            RunOffenseScript(registers, kScript0);
            LoadSelectedPlay(ScrimOffenseSide());
        }
        ++b.audibleCount;
        b.cadenceStart =
            std::max<int16_t>(static_cast<int16_t>(b.cadenceStart - kCadenceAfterAudible), kCadenceFloorAfterAudible);
        return true;
    }
    if (b.cpuBothSidesAudibleDone == 0 && QuarterbackReadsTheDefence(quarterback) && gameClock > kClockFloor &&
        playClock > kClockFloor) {
        b.cpuBothSidesAudibleDone = 1;
        for (int32_t side = 0; side < 2; ++side) {
            if (SideHasController(side))
                continue;
            if (side == ScrimOffenseSide())
                RunOffenseScript(registers, kScript2);
            else
                RunDefenseScript(registers, kScript2);
        }
        return true;
    }
    return false;
}

/// The computer's line shift before the snap: the defensive line slants towards the side where more of the defenders
/// near the line stand, through the line's own audible (which shifts the whole line, so how many more there are only
/// decides whether it shifts at all).
void CpuLineShift()
{
    constexpr float kNearLine = 4.0f;
    constexpr float kOffBall = 1.0f;
    PrePlayBlock& b = *prep.block;
    if (b.set == 0 || PlayPhasesInDrill() || b.tempo == PrePlayTempo::Hurry)
        return;
    const FieldPoint ball = ScrimBallSpot();
    int32_t left = 0;
    int32_t right = 0;
    const auto defense = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* player = PlayerRecordAt(defense, i);
        if (player == nullptr || std::fabs(player->position.y - ball.y) > kNearLine)
            continue;
        if (player->position.x < ball.x - kOffBall)
            ++left;
        else if (player->position.x > ball.x + kOffBall)
            ++right;
    }
    if (left != right)
        DefAudible(left > right ? kDefAudibleLineLeft : kDefAudibleLineRight);
}

/// How the defence leans before the snap, as the computer's man in motion reads it: of the defenders less than 4 yards
/// past the ball, those more than a yard to its left against those more than a yard to its right. The lean's
/// direction is 0 with more on the left, else 1; its level is the difference, 0 when balanced.
struct DefenseLean {
    int32_t direction;
    int32_t level;
};

DefenseLean DefenseLeanBeforeSnap()
{
    constexpr float kPastBall = 4.0f;
    constexpr float kOffBall = 1.0f;
    const BallRecord* ball = CurrentBall();
    const FieldPoint spot = ScrimBallSpot();
    const float ballX = ball != nullptr ? ball->position.x : spot.x;
    const float ballY = ball != nullptr ? ball->position.y : spot.y;
    int32_t left = 0;
    int32_t right = 0;
    const auto defense = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* player = PlayerRecordAt(defense, i);
        if (player == nullptr || player->position.y - ballY >= kPastBall)
            continue;
        if (player->position.x < ballX - kOffBall)
            ++left;
        else if (player->position.x > ballX + kOffBall)
            ++right;
    }
    if (left > right)
        return {0, left - right};
    return {1, right - left};
}

/// Each frame while the computer offense stands set, a tight end may be sent in motion against a defence that leans
/// to one side; the lean it answered is remembered, so only a stronger one sends him again.
void CpuMotionAgainstLean()
{
    if (prep.block->set == 0 || !ComputerMotionAllowed())
        return;
    const DefenseLean lean = DefenseLeanBeforeSnap();
    (void)CpuMotionDecide(lean.direction, lean.level);  // a motion started holds the snap through its own check
}

void OffenseDecision()
{
    if (OffenseHasController() && !(CallMenuClosed(ScrimOffenseSide()) && !PlayPhasesInDrill()))
        return;
    CpuMotionAgainstLean();
    const bool acted = prep.block->set != 0 && CpuPreSnapAction();
    CpuLineShift();
    if (prep.block->set != 0 && !acted && SnapReady()) {
        Snap();
        return;
    }
    // The scheduled snap waits, as every snap does, for the ball that an official spots: a snap from his hands
    // would give the ball to whoever stands nearest to him.
    if (prep.block->snapValue != 0 && prep.block->set != 0 && CurrentPlayKind() == PlayKind::Scrimmage &&
        prep.block->snapValue >= PlayClock() && SnapBallInPlace()) {
        prep.block->snapValue = 0;
        Snap();
        return;
    }
    CpuCadence();
}

/// Every offensive player carries the flag that the play call's placing gives him.
bool OffenseAllLinedUp()
{
    constexpr uint32_t kLinedUpFlag = 0x40000;
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* player = PlayerRecordAt(side, i);
        if (player == nullptr || (player->flags & kLinedUpFlag) == 0)
            return false;
    }
    return true;
}

/// The kick-off set-up, once a down: the players start from a cut, nobody steers one, a drill's defence lines up
/// afresh, and each side's men still lining up wait a random moment first.
void KickOffSetUp()
{
    constexpr int32_t kFadeTransition = 1;
    constexpr int32_t kFadeFrames = 20;
    prep.block->kickOffSetupDone = 1;
    MatchScreenTransitionStart(kFadeTransition, kFadeFrames, 0);
    pending::GameCameraMarkCut();
    ClearUserSteered();
    const int32_t defense = ScrimDefenseSide();
    if (PlayPhasesInDrill())
        if (PlaybookSelection* selection = PlaybookSelectionOf(defense, 0))
            BuildPreSnapScripts(selection->formation, defense, ActiveVariantNames());
    AddCenterSnapDelay(0);
    AddCenterSnapDelay(1);
}

/// The clocks that the pre-snap phase froze for a held camera shot run again.
void ThawFrozenClocks()
{
    PrePlayBlock& b = *prep.block;
    if (b.gameClockFrozen != 0)
        ClockThawTimer(ClockTimer::GameClock);
    if (b.playClockFrozen != 0)
        ClockThawTimer(ClockTimer::PlayClock);
    b.gameClockFrozen = 0;
    b.playClockFrozen = 0;
}

/// A held camera shot before the snap stops the clocks that run, and the shot's end (or the play's own view) lets
/// them run again.
void CameraClockFreezes()
{
    constexpr int32_t kCameraReset = 9;
    PrePlayBlock& b = *prep.block;
    switch (pending::GameCameraPreSnapState()) {
    case 0:
        ThawFrozenClocks();
        break;
    case 1:
        if (b.gameClockFrozen == 0 && ClockTimerIsRunning(ClockTimer::GameClock)) {
            ClockFreezeTimer(ClockTimer::GameClock);
            b.gameClockFrozen = 1;
        }
        if (b.playClockFrozen == 0 && ClockTimerIsRunning(ClockTimer::PlayClock)) {
            ClockFreezeTimer(ClockTimer::PlayClock);
            b.playClockFrozen = 1;
        }
        break;
    case 2:
        GameCameraSetMode(kCameraReset);
        pending::GameCameraEndHeldShot();
        ThawFrozenClocks();
        break;
    default:
        break;
    }
}

/// The input codes the pre-snap phase answers: the camera presets forward and back, a timeout, and the snap button.
enum PreSnapInput : int32_t { kCameraNext = 10, kCameraBack = 11, kTimeoutButton = 62, kSnapButton = 68 };

/// A controller's input before the snap: a timeout, the camera's preset, the snap, and at a kick-off the set-up's
/// start. While the camera holds a shot the snap button ends the shot instead.
void PreSnapInputListener(int32_t controller, int32_t code, float value)
{
    constexpr float kPressed = 0.99f;
    constexpr int32_t kCameraReset = 9;
    constexpr int32_t kHeldShot = 1;
    if (prep.block == nullptr || prep.block->inputLock > 0)
        return;
    PrePlayBlock& b = *prep.block;
    const bool heldShot = pending::GameCameraPreSnapState() == kHeldShot;
    const bool kickOff = ScrimDown() == kDownKickOff;
    const bool known = code == kCameraNext || code == kCameraBack || code == kTimeoutButton || code == kSnapButton;
    if (!known && !(kickOff && PlayPhasesInDrill()) && !heldShot)
        return;
    const int32_t side = pending::MatchControllerSide(controller);
    if (std::fabs(value) <= kPressed || (side != 0 && side != 1))
        return;
    if (code == kTimeoutButton) {
        if (franchise::IsOnlineMatchMode())
            (void)SendTimeoutMessage(controller);  // refused while an earlier press travels: that one asks
        else
            TimeoutRequest(controller);
    }
    if (heldShot) {
        if (code == kSnapButton) {
            GameCameraSetMode(kCameraReset);
            ThawFrozenClocks();
        }
        return;
    }
    if ((code == kCameraNext || code == kCameraBack) && value == 1.0f && !CriticalMomentActive()) {
        CycleCameraAngle(code == kCameraBack ? 0 : 1);
        return;
    }
    if (code != kSnapButton)
        return;
    const int32_t offense = ScrimOffenseSide();
    if (controller == PctlSideController(offense) && b.set != 0 && SnapReady()) {
        if (ClockRunoffHasCaller())
            return;
        if (CurrentPlayKind() == PlayKind::Scrimmage)
            (void)SendSnapMessage();  // refused while an earlier press travels: that one snaps
        else
            pending::PlayCallGlueSendSnap();
        return;
    }
    if (kickOff && b.set == 0 && b.kickOffSetupDone == 0)
        KickOffSetUp();
}

void ReleaseInputLock()
{
    GameCameraSetMode(0);
    BallStateBitsClearForPlay();
    prep.block->inputLock = 0;
    prep.block->preSnapFrames = franchise::IsOnlineMatchMode() ? 0 : kPreSnapFramesAfter;
}

class PrePlayObject final : public PlayPhaseObject {
public:
    void Register() override
    {
        core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, prep.block, kPrePlayTag);
        if (block == nullptr)
            return;
        core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<PrePlayBlock, PrePlaySum>});
        core::CommitStateBlock(*block);
        std::memset(prep.block, 0, sizeof(*prep.block));
        // Until the first line-up builds it, the receivers are read in their index order.
        std::iota(prep.block->receiverOrder.begin(), prep.block->receiverOrder.end(), uint8_t{0});
        prep.block->kickerRating = -1;
        prep.block->kickOffStream = -1;
        kickerReadFailure = tdb::DbResult::Ok;
    }
    void Unregister() override { prep.block = nullptr; }

    void Enter(int32_t) override
    {
        PrePlayBlock& b = *prep.block;
        if (!PlayPhasesInDrill()) {
            // Before the sides are set up, which slows a critical play down.
            CritUpdate();
            HeartbeatStart(MatchHeartbeat());
            b.playClockFrozen = 0;
            b.gameClockFrozen = 0;
        }
        ActorSlotsReleaseAll();
        // The engine's per-play fields of the defence are set afresh where they are used: its reaction counters
        // recover with the pass targets' reset, and no other field of the play information waits for a refill here.
        if (!PlayPhasesInDrill()) {
            // The officials and the chain gang take their spots for this down.
            RefereesQueueBasePositions();
            ChainGangWake();
        }
        if (ScrimHurryUp(ScrimOffenseSide()))
            RefereesFinishSpotting();
        RefereeFlagsReset();
        pending::SceneFinishCollisionEffects();
        PlayersLetGoOfBalls();
        StepQueueClear(b.steps);
        // The screens show the match clock, the flight and the phase while the sides line up; the phase flag goes
        // before the flight flag, which it would clear.
        // Each answers the flag it replaced, which the line-up does not need: it sets and clears them outright.
        (void)ExchangeClockFlag(1);   // the flag replaced is not needed: it is set outright
        (void)ExchangePhaseFlag(1);   // likewise
        (void)ExchangeFlightFlag(1);  // likewise
        BallStateBitsClearForPlay();
        (void)StepQueueBegin(b.steps);
        // The play call's placement marks every player with the lined-up flag, but the walk to his spot that the
        // line-up gives him at once clears it again: coming from the play call, the sides are always given their
        // play, or nothing would set them for the snap.
        const bool placed = PreviousPlayPhase() == PlayPhase::PlayCall;
        if (PlayPhasesInDrill() || ScrimDown() == kDownKickOff || placed || OffenseAllLinedUp() ||
            ScrimHurryUp(ScrimOffenseSide())) {
            (void)SidePrePlay(ScrimOffenseSide());
            (void)SidePrePlay(ScrimDefenseSide());
        }
        PlayCallClearPlaced();
        // The play is prepared: the defence's pass-target set-up (once a play), the kicking play's ball roles.
        InitPassTargetsForPlay();
        // The pass targets are this play's receivers from its call on: the defence's pre-snap read sorts them into
        // the slots its man matchups name, and until the snap they would otherwise be those of the play before, after
        // a kick its blockers.
        ResetPassTargetsForPlay();
        // The defence reads the play from its pass targets, before its pre-snap alignment asks for the read.
        PassReadStart();
        SetCameraModeFromPlayKind(true);
        KickPlaySetup();
        if (ScrimDown() == kDownTry)
            pending::SceneTryDisplay();
        ResetSnapPressure();
        ResetInteractionLinks();
        ScrimNewPlay();
        // A new play starts with no audible or hot route of the last one: the coverage list below stores this play's.
        AudiblesClear();
        HotRoutesClear();
        MotionManReset();
        (void)BuildCoverageList();  // the list itself is what is read; its count is not
        ForwardProgressReset();
        pending::AssignAllControllers();
        SetRunHoleFromPlay();
        JoyMsgListen(PreSnapInputListener);
        if (prep.hooks.padSnapshotTake != nullptr)
            prep.hooks.padSnapshotTake();
        b.sideRecords = {};
        b.playClockAtEnter = PlayClock();
        b.cadenceCalls = 0;
        b.menuScroll = 0;
        b.kickOffSetupDone = 0;
        b.set = 0;
        b.menuFlag = 0;
        b.audibleCount = 0;
        b.cpuAudibleAllowed = 0;
        b.cpuFormationChanged = 0;
        b.cpuBothSidesAudibleDone = 0;
        b.furtherByte = 0;
        b.hotRouteCounted = 0;
        b.celebrationState = 0;
        b.celebrationFrames = 0;
        b.effectSlots = {};
        b.formationVariant = kNoVariant;
        PrePlayComputeSnapValue();
        b.cpuCadenceTimer = kCadenceTimerStart;
        b.replayMark = -1;
        b.cadenceStartFixed = 0;
        PrePlayComputeCadenceStart();
        BallStateBitClear(BallStateBit::LineUp);
        PlayersSetFigureFlag(kLineUpFigureFlagBit, false);
        PlayScriptRegisters registers;
        if (!PlayPhasesInDrill() && b.tempo == PrePlayTempo::Hurry && !OffenseHasController())
            RunOffenseScript(registers, kScript2);
        if (!PlayPhasesInDrill() && !SideHasController(ScrimDefenseSide()))
            RunDefenseScript(registers, kScript2);
        const bool someoneControls = SideHasController(0) || SideHasController(1) || pending::DrillWantsKickOffSetUp();
        if (ScrimDown() == kDownKickOff && someoneControls && b.set == 0 && b.kickOffSetupDone == 0)
            KickOffSetUp();
        // A late tempo draws no snap second: set as any tempo is, the snap value and the cadence start follow it.
        if (b.playClockAtEnter < kLatePlayClock && b.tempo != PrePlayTempo::Hurry)
            SetPrePlayTempo(PrePlayTempo::Late);
        KickOffCameraStart();
        (void)BallsSetRenderFlag(true);  // whether they were all shown before: they are shown now either way
        // Of the engine's state only what its own per-play resets clear lives from play to play; no further byte of
        // it is read before the snap, so none is cleared here.
        pending::DeferredGameActionClear();
        PropSetVisible(kDownMarkerProp, false);  // taken down when it is up; one that is down stays down
        BuildReceiverOrder();
        pending::HudInterruptHide(kHudCallPlaySlot);
        HeadStaffToStance();
        if (franchise::IsOnlineMatchMode())
            pending::OnlineScreenPlayFieldClear();
        prep.inPrePlay = true;
    }

    void Update(float steps) override
    {
        PrePlayBlock& b = *prep.block;
        TouchdownCelebration();
        if (b.timeoutWhenSet != 0 && b.set != 0) {
            if (CanCallTimeout(ScrimDefenseSide()))
                ClockRunoffSetCaller(PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), 0));
            b.timeoutWhenSet = 0;
        }
        // A timeout called before the snap stops play here: its start ends the phase into the post-play, which
        // goes on to the timeout's break. One the linked peer refuses has let its caller go, and the phase goes on.
        if (ClockRunoffHasCaller()) {
            (void)TimeoutStart();  // the phase it leaves in tells all that follows
            if (CurrentPlayPhase() != PlayPhase::PrePlay)
                return;
        }
        if (ComputerChallengeDue()) {
            SetPlayPhase(0, PlayPhase::ChallengeReview);
            return;
        }
        ClockAtReady();
        CameraClockFreezes();
        RunPhaseSteps(b.steps, steps);
        OffenseBecomesSet();
        MotionManUpdate();
        // The defence's pre-snap frame reads the offense as the motion man left it this frame.
        DefensePreSnapRead();
        if (franchise::IsOnlineMatchMode())
            pending::OnlineScreenPreSnapFrame();
        ClockAiTimeoutQuery();
        ClockAiHumanQuery();
        OffenseDecision();
        if (prep.block == nullptr || CurrentPlayPhase() != PlayPhase::PrePlay)
            return;
        if (b.preSnapFrames > 0)
            --b.preSnapFrames;
        if (b.inputLock > 0 && --b.inputLock == 0)
            ReleaseInputLock();
        KickOffCameraCheck();
        // Until the snap the head staff keep to their stance and pacing, whatever scene took them up this frame.
        HeadStaffToStance();
    }

    void Exit(int32_t) override
    {
        PrePlayBlock& b = *prep.block;
        b.playClockAtEnter = 0;
        b.previousTempo = b.tempo;
        b.tempoBefore = b.tempo;
        b.tempo = PrePlayTempo::Normal;
        b.timeoutWhenSet = 0;
        b.menuScroll = 0;
        b.cadenceCalls = 0;
        b.playClockFrozen = 0;
        b.gameClockFrozen = 0;
        prep.inPrePlay = false;
        if (b.inputLock > 0)
            ReleaseInputLock();
        // The clock display stays on through the snap of a half's last two minutes.
        // The flags they replace are the line-up's own, set at its start.
        // The balls keep no marks of the play before that their own states do not clear when they leave them.
        (void)ExchangePhaseFlag(0);
        (void)ExchangeFlightFlag(0);
        const int32_t quarter = ClockQuarter();
        const int32_t clockLeft = ClockTimerCount(ClockTimer::GameClock);
        const bool closingMinutes = (quarter == 2 || quarter >= 4) && clockLeft >= 1 && clockLeft <= kClosingSeconds;
        if (!closingMinutes)
            (void)ExchangeClockFlag(0);  // the flag it replaces is the one the line-up set
        JoyMsgUnlisten(PreSnapInputListener);
        if (prep.hooks.padSnapshotRestore != nullptr)
            prep.hooks.padSnapshotRestore();
        if (b.steps.count != 0)
            StepQueueEnd(b.steps);
        else
            b.steps.count = 0;
        MotionManReset();
        pending::GameCameraPreSnapReset();
        // A side whose user left the pre-snap menu open is back on the field.
        for (int32_t side = 0; side < 2; ++side)
            if (SideHasController(side) && CurrentSideControlType(side) == SideControlType::PreSnapMenu)
                SetSideControlType(side, SideControlType::Field);
        BallStateBitsClearForPlay();
        GestureCountersReset();
        b.celebrationState = kCelebrationCleared;
        b.celebrationFrames = 0;
        CelebrationRelease();
        pending::HudInterruptHide(kHudSnapSlot);
    }
};

/// The offense lines up in one of its normal formations: the menu it called from is the offense's normal one, not
/// a kick-off's or a try's.
bool OffenseOnNormalLineUp()
{
    const SideSelection* selection = SideSelectionOf(ScrimOffenseSide());
    return selection != nullptr && selection->menuType == static_cast<int32_t>(PlayMenuType::Offense);
}

}  // namespace

void SetPrePlayHooks(const PrePlayHooks& hooks)
{
    prep.hooks = hooks;
}

PlayPhaseObject& DefaultPrePlayObject()
{
    static PrePlayObject object;
    return object;
}

void PrePlayComputeSnapValue()
{
    PrePlayBlock& b = *prep.block;
    // A kick, a special set or a line-up other than the normal one is snapped when the offense is set, on no
    // second of the play clock.
    if (PlayTypeOffenseIs21() || FormationIsSpecialSet(ScrimOffenseSide()) || !OffenseOnNormalLineUp()) {
        b.snapValue = 0;
        return;
    }
    PrePlayTempo tempo = b.tempo;
    if (!ClockTimerIsRunning(ClockTimer::GameClock))
        tempo = PrePlayTempo::Normal;
    const int32_t clock = PlayClock();
    int32_t value = 0;
    switch (tempo) {
    case PrePlayTempo::Normal:
        value = PlayPhasesInDrill() ? clock - 3 : clock - 4 - core::RandomInRange(core::RandomStream::Game, 4);
        break;
    case PrePlayTempo::MilkClock:
        value = clock - 6 - core::RandomInRange(core::RandomStream::Game, 8);
        break;
    case PrePlayTempo::Hurry:
    case PrePlayTempo::Late:
        value = 0;
        break;
    }
    if (value <= kSnapValueFloor)
        value = 0;
    b.snapValue = static_cast<int16_t>(std::min<int32_t>(value, kSnapValueCeiling));
}

void PrePlayComputeCadenceStart()
{
    PrePlayBlock& b = *prep.block;
    int32_t start = 0;
    if (b.snapValue != 0) {
        start = b.snapValue - 2;
        if (start < kCadenceFloor)
            start = kCadenceFloor + core::RandomInRange(core::RandomStream::Game, 2);
    } else {
        PrePlayTempo tempo = ClockTimerIsRunning(ClockTimer::GameClock) ? b.tempo : PrePlayTempo::Normal;
        const int32_t clock = PlayClock();
        if (ScrimDown() == kDownKickOff) {
            start = kKickOffCadence;
        } else if (tempo == PrePlayTempo::Normal) {
            start = clock - 1 - core::RandomInRange(core::RandomStream::Game, 4);
        } else if (tempo == PrePlayTempo::MilkClock) {
            start = b.cadenceStartFixed != 0 ? b.cadenceStart
                                             : kCadenceFloor + core::RandomInRange(core::RandomStream::Game, 3);
        } else {
            start = clock;
        }
        if (start < kCadenceFloor)
            start = kCadenceFloor + core::RandomInRange(core::RandomStream::Game, 3);
    }
    b.cadenceStart = static_cast<int16_t>(std::min<int32_t>(start, kSnapValueCeiling));
    b.cadenceStartFixed = 1;
}

PrePlayTempo GetPrePlayTempo()
{
    return prep.block != nullptr ? prep.block->tempo : PrePlayTempo::Normal;
}

void SetPrePlayTempo(PrePlayTempo tempo)
{
    if (prep.block == nullptr)
        return;
    // A call script that asks for the tempo it already has, frame after frame, would draw a new snap second each
    // time, always a few seconds ahead of the play clock, and the offense would never snap.
    const bool changed = prep.block->tempo != tempo;
    prep.block->tempo = tempo;
    if (changed && CurrentPlayPhase() == PlayPhase::PrePlay) {
        PrePlayComputeSnapValue();
        PrePlayComputeCadenceStart();
    }
}

int16_t PrePlaySnapValue()
{
    return prep.block != nullptr ? prep.block->snapValue : 0;
}

void SetPrePlaySnapValue(int16_t value)
{
    if (prep.block != nullptr)
        prep.block->snapValue = value;
}

int32_t PrePlayCountLevel()
{
    constexpr int16_t kFirstIgnoredCount = 3;
    if (prep.block == nullptr || prep.block->cadenceCalls >= kFirstIgnoredCount || prep.block->cadenceCalls < 0)
        return 0;
    return prep.block->cadenceCalls;
}

int16_t PrePlayCadenceStart()
{
    return prep.block != nullptr ? prep.block->cadenceStart : 0;
}

void SetPrePlayCadenceStart(int16_t value)
{
    if (prep.block != nullptr)
        prep.block->cadenceStart = value;
}

int16_t PrePlayMenuScroll()
{
    return prep.block != nullptr && prep.block->menuScroll < 3 ? prep.block->menuScroll : 0;
}

PrePlayTempo PrePlayPreviousTempo()
{
    return prep.block != nullptr ? prep.block->previousTempo : PrePlayTempo::Normal;
}

bool PrePlaySet()
{
    return prep.block != nullptr && prep.block->set != 0;
}

bool PrePlaySnapWindow()
{
    return prep.inPrePlay && PrePlaySet();
}

uint8_t PrePlayMenuFlag()
{
    return prep.block != nullptr ? prep.block->menuFlag : 0;
}

void SetPrePlaySetTimeout(uint8_t value)
{
    if (prep.block != nullptr)
        prep.block->timeoutWhenSet = value;
}

uint8_t PrePlayReceiverAt(int32_t position)
{
    if (position < 0 || position > kCheckDownSlot)
        return kCheckDownSlot;
    if (prep.block == nullptr)
        return static_cast<uint8_t>(position);
    return prep.block->receiverOrder[static_cast<size_t>(position)];
}

void BuildReceiverOrder()
{
    if (prep.block == nullptr)
        return;
    auto& order = prep.block->receiverOrder;
    std::iota(order.begin(), order.end(), uint8_t{0});
    // The play's route byte of a slot is its read weight, so the best-rated option is the heaviest listed slot.
    std::optional<uint8_t> best;
    uint8_t bestWeight = 0;
    for (size_t slot = 0; slot < kReceiverSlots; ++slot) {
        uint8_t weight = 0;
        if (PlayReceiverSlot(ScrimOffenseSide(), slot, weight) == kNoReceiverSpot)
            continue;
        if (!best || weight > bestWeight) {
            best = static_cast<uint8_t>(slot);
            bestWeight = weight;
        }
    }
    if (best)
        std::rotate(order.begin(), order.begin() + *best, order.begin() + *best + 1);
}

void SetHotRoutePosition(int32_t position)
{
    if (prep.block != nullptr && position >= 0 && position < static_cast<int32_t>(prep.block->receiverOrder.size()))
        prep.block->hotRoutePosition = static_cast<uint8_t>(position);
}

void MoveHotRouteReceiver(int32_t to)
{
    if (prep.block == nullptr || to < 0 || to >= static_cast<int32_t>(prep.block->receiverOrder.size()))
        return;
    auto& order = prep.block->receiverOrder;
    const size_t from = prep.block->hotRoutePosition;
    const uint8_t moving = order[from];
    if (from < static_cast<size_t>(to))
        std::rotate(order.begin() + static_cast<std::ptrdiff_t>(from),
                    order.begin() + static_cast<std::ptrdiff_t>(from) + 1, order.begin() + to + 1);
    else
        std::rotate(order.begin() + to, order.begin() + static_cast<std::ptrdiff_t>(from),
                    order.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    order[static_cast<size_t>(to)] = moving;
}

bool InPrePlay()
{
    return prep.inPrePlay;
}

int32_t KickerRating()
{
    using namespace tdb::literals;
    if (prep.block == nullptr)
        return 0;
    if (prep.block->kickerRating < 0) {
        // The team's kicker is its depth chart's starter, whether or not he is on the field for this down.
        int32_t kicker = 0;
        int32_t rating = 0;
        tdb::DbResult read =
            tdb::DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = 0"_q, &kicker,
                        TeamDbTeamId(ScrimOffenseSide()), static_cast<int32_t>(PositionCode::K));
        if (read == tdb::DbResult::Ok)
            read = tdb::DbExec("select PKPR into ? from PLAY where PGID = ?"_q, &rating, kicker);
        // A team with no kicker listed kicks with none; a failed read is kept for the match's report.
        if (read != tdb::DbResult::Ok && !tdb::IsNoRow(read) && kickerReadFailure == tdb::DbResult::Ok)
            kickerReadFailure = read;
        prep.block->kickerRating = read == tdb::DbResult::Ok ? rating : 0;
    }
    return prep.block->kickerRating;
}

tdb::DbResult KickerRatingFailure()
{
    return kickerReadFailure;
}

void ForgetKickerRating()
{
    if (prep.block != nullptr)
        prep.block->kickerRating = -1;
}

}  // namespace match

namespace match {

tdb::DbResult NextHealthyDepthPlayer(int32_t team, int32_t position, int32_t nth, int32_t& player)
{
    using namespace tdb::literals;
    constexpr int32_t kDeepest = 31;
    player = kNoHealthyDepthPlayer;
    int32_t found = 0;
    for (int32_t depth = 0; depth <= kDeepest; ++depth) {
        int32_t listed = kNoHealthyDepthPlayer;
        const tdb::DbResult read = tdb::DbExec(
            "select PGID into ? from DCGA where TGID = ? and PPOS = ? and ddep = ?"_q, &listed, team, position, depth);
        if (tdb::IsNoRow(read))
            return tdb::DbResult::Ok;
        if (read != tdb::DbResult::Ok)
            return read;
        const bool fit = !franchise::InjIsInjured(listed) || franchise::InjMayPlayHurt(listed);
        if (fit && found++ == nth) {
            player = listed;
            return tdb::DbResult::Ok;
        }
    }
    return tdb::DbResult::Ok;
}

}  // namespace match

namespace match {

void SetFormationVariant(int32_t variant)
{
    constexpr int32_t kSavedSet = 4;
    if (prep.block == nullptr || variant == prep.block->formationVariant)
        return;
    prep.block->formationVariant = variant;
    if (variant != kSavedSet && PlaybookCandidateFlag(ScrimOffenseSide(), variant) == 0)
        return;
    ChangeFormationVariant(variant);
}

}  // namespace match

namespace match {
namespace {

constexpr int32_t kMenuNormal = 106;
constexpr int32_t kMenuPinch = 107;
constexpr int32_t kMenuRight = 108;
constexpr int32_t kMenuLeft = 109;
constexpr int32_t kMenuSpread = 110;
constexpr int32_t kMenuTight = 111;
constexpr int32_t kMenuLoose = 112;
constexpr int32_t kMenuPress = 113;
constexpr int32_t kMenuSafetiesDeep = 114;
constexpr int32_t kMenuManTargets = 119;
constexpr int32_t kMenuShiftSound = 51;
constexpr size_t kLineSlot = 0;
constexpr size_t kCoverageSlot = 1;
constexpr size_t kLinebackerSlot = 2;
constexpr int32_t kNoAdjustPlayer = -1;

/// The defender the pre-snap menu adjusts alone; none adjusts the whole defence.
int32_t adjustPlayer = kNoAdjustPlayer;

void AdjustmentMade()
{
    if (prep.block != nullptr && prep.block->audibleCount > 0)
        --prep.block->audibleCount;
}

/// A name of the line or the linebackers: the defence's players of that group take their variants of it.
void GroupShift(size_t slot, int32_t command, std::string_view prefix, int32_t soundValue)
{
    // The line and the linebackers shift as groups; with one defender picked in the menu they stay as they are.
    if (adjustPlayer != kNoAdjustPlayer)
        return;
    std::string name;
    switch (command) {
    case kMenuNormal:
        name = "Norm";
        break;
    case kMenuPinch:
        name = std::string(prefix) + "_P";
        break;
    case kMenuRight:
        name = std::string(prefix) + "_R";
        break;
    case kMenuLeft:
        name = std::string(prefix) + "_L";
        break;
    case kMenuSpread:
        name = std::string(prefix) + "_S";
        break;
    default:
        return;
    }
    if (command == kMenuRight || command == kMenuLeft)
        SoundEventPostValue(kMenuShiftSound, soundValue);
    SetAudibleVariantName(slot, name);
    AdjustmentMade();
}

/// The defender's spot of the current formation, and the side of the ball his depth runs to.
struct DefenderSpot {
    FieldPlayer* player;
    AlignmentEntry entry;
    float spotY;
    float depthSign;
};

std::optional<DefenderSpot> SpotOf(uint8_t index)
{
    const int32_t defense = ScrimDefenseSide();
    FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(defense), index);
    PlaybookSelection* selection = PlaybookSelectionOf(defense, 0);
    const SideSelection* side = SideSelectionOf(defense);
    if (player == nullptr || selection == nullptr || index >= kPlayersPerSide)
        return std::nullopt;
    const AlignmentEntry& entry = selection->formation.grid[0][index];
    const bool mirror = side != nullptr && side->mirror != 0;
    const float offset = mirror ? entry.mirroredY : entry.y;
    return DefenderSpot{player, entry, ScrimBallSpot().y + offset, offset < 0 ? -1.0f : 1.0f};
}

/// Walks the defender to his spot's place at that depth from the ball.
void WalkToDepth(DefenderSpot& spot, float depth)
{
    const int32_t defense = ScrimDefenseSide();
    const SideSelection* side = SideSelectionOf(defense);
    const bool mirror = side != nullptr && side->mirror != 0;
    AlignmentEntry moved = spot.entry;
    (mirror ? moved.mirroredY : moved.y) = spot.depthSign * depth;
    MoveToFormationSpot(*spot.player, mirror, moved, true);
}

bool InCoverageAssignment(uint8_t index)
{
    constexpr std::array<uint8_t, 6> kCoverageCommands = {2, 22, 37, 38, 39, 40};
    const PlayRecord* play = TeamPlayList(ScrimDefenseSide());
    if (play == nullptr || index >= play->players.size())
        return false;
    const uint8_t opcode = play->players[index].commands[0].Opcode() & kAssignOpcodeMask;
    return std::find(kCoverageCommands.begin(), kCoverageCommands.end(), opcode) != kCoverageCommands.end();
}

/// Press: a defender off the line moves up to half his spot's depth when that is nearer the line.
void Press(uint8_t index)
{
    constexpr uint8_t kLastLineRole = 12;
    std::optional<DefenderSpot> spot = SpotOf(index);
    if (!spot || spot->entry.depth <= kLastLineRole || InCoverageAssignment(index))
        return;
    const float ballY = ScrimBallSpot().y;
    const float half = std::fabs(spot->spotY - ballY) / 2;
    if (half < std::fabs(spot->player->position.y - ballY))
        WalkToDepth(*spot, half);
}

/// Safeties deep: a safety standing at his spot drops 4.5 yards, and at least 1.65625 beyond his spot's line.
void SafetyDeep(uint8_t index)
{
    constexpr float kAtSpot = 0.5f;
    constexpr float kDrop = 4.5f;
    constexpr float kBeyondSpot = 1.65625f;
    std::optional<DefenderSpot> spot = SpotOf(index);
    if (!spot)
        return;
    const auto role = static_cast<PositionCode>(spot->entry.depth);
    if (role != PositionCode::FS && role != PositionCode::SS)
        return;
    const FieldPlayer& player = *spot->player;
    const int32_t defense = ScrimDefenseSide();
    const SideSelection* side = SideSelectionOf(defense);
    const float spotX =
        ScrimBallSpot().x + (side != nullptr && side->mirror != 0 ? spot->entry.mirroredX : spot->entry.x);
    const float dx = player.position.x - spotX;
    const float dy = player.position.y - spot->spotY;
    if (dx * dx + dy * dy > kAtSpot * kAtSpot)
        return;
    const float ballY = ScrimBallSpot().y;
    const float depth =
        std::max(std::fabs(player.position.y - ballY) + kDrop, std::fabs(spot->spotY - ballY) + kBeyondSpot);
    WalkToDepth(*spot, depth);
}

/// One defender takes the alignment of that name.
void AlignPlayer(uint8_t index, std::string_view name)
{
    const int32_t defense = ScrimDefenseSide();
    PlaybookSelection* selection = PlaybookSelectionOf(defense, 0);
    FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(defense), index);
    if (selection == nullptr || player == nullptr)
        return;
    const int32_t variant = FindVariantByName(selection->formation, index, name);
    if (variant > 0)
        SwapVariantWithBase(selection->formation, index, variant);
    ReplacePlayer(*player);
}

}  // namespace

void SelectAdjustPlayer(int32_t player)
{
    adjustPlayer = player >= 0 && player < static_cast<int32_t>(kPlayersPerSide) ? player : kNoAdjustPlayer;
}

void DefensiveLineShift(int32_t command)
{
    GroupShift(kLineSlot, command, "DL", 1);
}

void LinebackerShift(int32_t command)
{
    GroupShift(kLinebackerSlot, command, "LB", 0);
}

void CoverageAdjust(int32_t command)
{
    constexpr int32_t kTightSound = 2;
    constexpr int32_t kLooseSound = 3;
    const bool single = adjustPlayer != kNoAdjustPlayer;
    const auto selected = static_cast<uint8_t>(adjustPlayer);
    switch (command) {
    case kMenuNormal:
    case kMenuTight:
    case kMenuLoose: {
        const std::string_view name = command == kMenuNormal ? "Norm" : command == kMenuTight ? "Tigh" : "Loos";
        if (command != kMenuNormal)
            SoundEventPostValue(kMenuShiftSound, command == kMenuTight ? kTightSound : kLooseSound);
        if (single)
            AlignPlayer(selected, name);
        else
            SetAudibleVariantName(kCoverageSlot, name);
        break;
    }
    case kMenuPress:
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (!single || i == selected)
                Press(i);
        break;
    case kMenuSafetiesDeep:
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (!single || i == selected)
                SafetyDeep(i);
        break;
    case kMenuManTargets:
        if (single)
            return;
        AssignCoverageAtSnap();
        break;
    default:
        return;
    }
    AdjustmentMade();
}

}  // namespace match
