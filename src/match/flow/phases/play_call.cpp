#include "match/flow/phases/play_call.h"
#include "match/engine/players/engine_services.h"
#include "match/people/staff_roster.h"

#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/presnap/snap.h"
#include "match/camera/camera_block.h"
#include "match/control/match_control_setup.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/motivation.h"
#include "match/flow/phases/phase_objects.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/call_scripts.h"
#include "match/flow/state/game_class.h"
#include "match/flow/state/game_messages.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/play_selection.h"
#include "match/people/player_ratings.h"
#include "match/people/presnap_setup.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/game_options.h"
#include "match/setup/match_teams.h"
#include "match/setup/playbook_loader.h"
#include "match/setup/props.h"
#include "match/setup/side_setup.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/presnap/critical_moments.h"

#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"
#include "pending/online.h"

#include <cstring>
#include <utility>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kPlayCallTag = "pcal"_cc;
/// The play lists of the call: the defence's index, the offense's ten below it.
constexpr int32_t kListNormal = 11;
constexpr int32_t kListKickOff = 12;
constexpr int32_t kListSafetyKick = 13;
constexpr int32_t kOffenseListOffset = 10;
constexpr int8_t kSafetyResultKind = -2;
constexpr int32_t kCpuHurryMargin = 5;
constexpr int32_t kLateFloor = 30;
constexpr int32_t kNormalFloor = 10;
constexpr int32_t kLateSeconds = 180;
constexpr int32_t kCallClockEnd = 10;
constexpr int32_t kOnlineKickOffTimer = 600;
constexpr int32_t kOnlineDefenceTimer = 400;
constexpr int32_t kAudibleSlot = 10;
constexpr int32_t kScript0 = 0;
/// The drills whose play-call object may hold the call until its own screen is done.
constexpr std::array<int32_t, 2> kDrillsWithCallScreen = {2, 4};
/// The command that every player of a drill waits on while the drill's screen is up.
constexpr uint8_t kDrillWaitCommand = 63;
/// The on-field prop that the call may have put up.
constexpr int32_t kCallProp = 3;
/// The replay recorder's signals as the call ends with the replay kept: stop, clear, and record afresh.
constexpr int32_t kReplaySignalStop = 3;
constexpr int32_t kReplaySignalClear = 1;
constexpr int32_t kReplaySignalRecord = 2;

struct PlayCallModule {
    PlayCallBlock* block = nullptr;
    OffenseCallChoice offenseChoice;
};
PlayCallModule call;

uint32_t Flag(CallFlag flag)
{
    return static_cast<uint32_t>(flag);
}

bool Has(CallFlag flag)
{
    return call.block != nullptr && (call.block->flags & Flag(flag)) != 0;
}

void Set(CallFlag flag)
{
    if (call.block != nullptr)
        call.block->flags |= Flag(flag);
}

void Clear(CallFlag flag)
{
    if (call.block != nullptr)
        call.block->flags &= ~Flag(flag);
}

uint32_t PlayCallSum(const PlayCallBlock& b)
{
    FieldChecksum c;
    return c.Add(b.cpuCallResult)
        .Add(b.flags)
        .Add(b.onlineCallTimer)
        .Add(b.cpuDelay)
        .Add(b.hurryAllowed)
        .Add(b.audibleLock)
        .Add(b.placed)
        .Add(b.menuState)
        .Value();
}

bool HasController(int32_t side)
{
    return SideHasController(side);
}

/// An online match whose link to the other machine is up: the calls travel as game messages.
bool Linked()
{
    return franchise::IsOnlineMatchMode() && pending::PeerLinkState() != -1;
}

/// A drill whose play-call object is not ready yet: the call waits for the drill's own screen.
bool DrillCallScreenWaits()
{
    const int32_t drill = pending::ActivePracticeDrillId();
    return PlayPhasesInDrill() && (drill == kDrillsWithCallScreen[0] || drill == kDrillsWithCallScreen[1]) &&
           !pending::DrillPlayCallReady();
}

/// Every player of both sides waits on the drill's command, his script cleared first.
void DrillPlayersWait()
{
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            if (FieldPlayer* player = PlayerRecordAt(side, index)) {
                AssignEntity entity = AssignEntityOf(*player);
                AssignClear(AssignKind::Player, player->script.data());
                AssignPush(AssignKind::Player, player->script.data(), {{kDrillWaitCommand, 0, 0, 0}}, entity);
            }
}

/// The side's selected play sent to the other machine as its call.
void SendSelectedPlay(int32_t side)
{
    if (const PlaybookSelection* selection = PlaybookSelectionOf(side, 0))
        (void)SendPlayCallMessage(side, selection->play.playId);  // an unsent call is sent again by the next frame
}

/// The user's call timer of a linked match: it loses the frame's time while it lasts; when it runs out the side's
/// play goes as its call.
void CountCallTimer(int32_t side, float steps)
{
    const auto frameSteps = static_cast<int32_t>(steps);
    if (frameSteps <= call.block->onlineCallTimer) {
        call.block->onlineCallTimer -= frameSteps;
        return;
    }
    SendSelectedPlay(side);
    call.block->onlineCallTimer = 0;
}

/// The play that the offense's call choice names in place of the script's, when it names one its book holds.
void ApplyOffenseChoice(int32_t side)
{
    if (!call.offenseChoice)
        return;
    const std::string name = call.offenseChoice(ScrimDown());
    const std::optional<core::FourCc> book = SidePlaybookCode(side, true);
    if (name.empty() || !book)
        return;
    const int32_t play = FindPlayByName(*book, name);
    if (play != 0)
        SelectPlayById(side, play);
}

/// Whether the computer runs its offense's play as written or to the other side. The play history decides it afresh
/// for every call from the unmirrored play; the answer stands as the side's mirror request, so that every reload of
/// the play before the snap keeps it. Without this a play that the book lets be flipped would only ever go one way.
void CpuDecideMirror(int32_t side)
{
    SideSelection* selection = SideSelectionOf(side);
    PlayHistory* history = GetPlayHistory();
    if (selection == nullptr || history == nullptr)
        return;
    history->DecideCpuMirror(side);
    selection->mirrorRequest = selection->mirror;
}

/// The CPU's call for a side: the decision script, then the selected play loaded.
void CpuCall(int32_t side, bool offense)
{
    PlayScriptRegisters registers;
    if (offense) {
        call.block->cpuCallResult = 0;
        RunOffenseScript(registers, kScript0);
        if (call.block->cpuCallResult != 0)
            SelectAudiblePlay(side, kAudibleSlot);
        ApplyOffenseChoice(side);
        Set(CallFlag::CpuAskedOffense);
        if (SideSelection* selection = SideSelectionOf(side))
            selection->mirrorRequest = 0;
    } else {
        RunDefenseScript(registers, kScript0);
        Set(CallFlag::CpuAskedDefense);
    }
    LoadSelectedPlay(side);
    if (offense)
        CpuDecideMirror(side);
}

/// The first failure to read a side's players for a line-up since the match began.
tdb::DbResult lineUpFailure = tdb::DbResult::Ok;

/// Lines a side up for its play: each place takes the role its formation gives it, the players go to their spots,
/// and the players whom the depth chart names for the places are read from the match's copies of them, with their
/// game ratings for the roles they fill.
void LineUpSide(int32_t side)
{
    const PlaybookSelection* selection = PlaybookSelectionOf(side, 0);
    if (selection == nullptr)
        return;
    // The defence lines up in its new set with no call of the last play standing: a shift, blitz or coverage name
    // left over would pick its men's spots in this set too, and a blitz look, which leads the list, would keep the
    // linebackers on it through every shift call they are given.
    if (side == ScrimDefenseSide())
        ResetAudibleNames();
    ReplaceSide(side, true);
    std::array<uint16_t, kPlayersPerSide> before{};
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i))
            before[i] = player->playerId;
    std::array<int32_t, kPlayersPerSide> ids{};
    std::unique_ptr<SidePlayerRows> rows;
    tdb::DbResult read = PlayPersonnel(side, ids, rows);
    if (read == tdb::DbResult::Ok)
        read = tdb::AllowNoRow(SidePlayersLoad(rows.get(), side, ids, StorePlayerFromGameRecord));
    if (read != tdb::DbResult::Ok && lineUpFailure == tdb::DbResult::Ok)
        lineUpFailure = read;
    SidePlayerRowsClose(rows);
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr)
            continue;
        player->playingPosition = EntryPositionAndDepth(selection->formation.grid[0][i]).depth;
        CopyRatings(player->ratings, player->baseRatings);
        ComputePlayerGameRatings(player->ratings, side, *player);
        // A player who stays on the field keeps his body as it is while the side's figures are rebuilt.
        if (player->playerId == before[i])
            if (pending::SceneFigure* figure = pending::FigureAt(player->figure))
                figure->flags |= pending::kFigureAuxiliary;
    }
    // The fresh ratings of a player hurt earlier in the match are lowered again, and his injured mark is kept.
    InjuredPlayersMark(side);
    RebuildTeamFigures(side);
}

/// Every player of the side is placed for the play, once a play: he lets the ball go, his commands are aborted, and
/// he stands in the huddle stance waiting out the play call (command 70) with the after-huddle flag, by which the
/// pre-play gives both sides their play. The line-up then walks him to his spot.
void PlaceSide(int32_t side)
{
    if (call.block->placed[static_cast<size_t>(side)] != 0)
        return;
    call.block->placed[static_cast<size_t>(side)] = 1;
    TeamToHuddle(side);
}

int32_t CameraModeForPlayKind()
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
        return 5;
    }
}

class PlayCallObject final : public PlayPhaseObject {
public:
    void Register() override
    {
        core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, call.block, kPlayCallTag);
        if (block == nullptr)
            return;
        core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<PlayCallBlock, PlayCallSum>});
        core::CommitStateBlock(*block);
        std::memset(call.block, 0, sizeof(*call.block));
        TeamToHuddleReset();  // a new match: neither team has been sent to its huddle
    }
    void Unregister() override { call.block = nullptr; }

    void Enter(int32_t) override
    {
        Clear(CallFlag::DrillLinedUp);
        Clear(CallFlag::DrillReady);
        if (PlayPhasesInDrill()) {
            DrillPlayersWait();
            if (DrillCallScreenWaits())
                return;
        }
        if (!PlayPhasesInDrill()) {
            CritUpdate();
            HeartbeatStart(MatchHeartbeat());
            // The officials and the chain gang make for their spots of the coming down, behind the ball work the
            // officials still have from the last play.
            RefereesQueueBasePositions();
            ChainGangWake();
        }
        RefereeFlagsReset();
        if (PlayPhasesInDrill() && franchise::GetGameModeType() == franchise::GameModeType::PracticeDrill)
            pending::LoadControllerSides();
        BallStateBitsClearForPlay();
        call.block->onlineCallTimer = 0;
        call.block->flags = 0;
        call.block->cpuDelay = 0;
        if (Linked() && ScrimDown() == kDownKickOff && pending::GetUserSide() == ScrimOffenseSide())
            call.block->onlineCallTimer = kOnlineKickOffTimer;
        call.block->cpuDelay = core::RandomBetween(core::RandomStream::Game, kCpuDelayLow, kCpuDelayHigh);
        if (!PlayPhasesInDrill()) {
            LoadDefaultPlayLists();
            CpuCall(ScrimOffenseSide(), true);
            CpuCall(ScrimDefenseSide(), false);
            pending::SuggestPlaysFromGamePlan();
        }
        ScrimNewPlay();
        if (PlayPhasesInDrill())
            LoadDefaultPlayLists();
        // A new play: its pass targets are set up again, the defence's package and tendency are read afresh (a
        // defence the user calls is read nowhere else), and the motivation of the last fades once.
        ClearPassTargetSetup();
        MarkDefenseReadDirty();
        DecayMotivation(ScrimOffenseSide());
        // Both sides walk to their huddles (not before a kick-off), which also clears every block and link of the
        // last play.
        SideHuddleAll(ScrimOffenseSide());
        SideHuddleAll(ScrimDefenseSide());
        FatigueRecoverAll(FatigueRecovery::PlayCall);
        ResetInteractionLinks();
        SoundEventPost(16);
        Set(CallFlag::Presentation);
        Set(CallFlag::CallClockRunning);
        Clear(CallFlag::LinedUp);
        Clear(CallFlag::PresentationAtExit);
        call.block->hurryAllowed = ScrimDown() != kDownKickOff ? 1 : 0;
        // The play clock goes on where it stopped; one that ran out (its delay called before the snap) starts afresh,
        // as the ready signal would start it, for at 0 it would never run out again and nobody would snap.
        if (!ClockTimerIsRunning(ClockTimer::PlayClock) && ScrimDown() != kDownKickOff)
            ClockStartTimer(ClockTimer::PlayClock, ClockTimerCount(ClockTimer::PlayClock) != 0 ? 0
                                                   : ClockRunoffHas(RunoffBit::TimeoutCalled)  ? kPlayClockAfterTimeout
                                                                                               : kPlayClockNormal);
    }

    void Update(float steps) override
    {
        if (DrillCallScreenWaits()) {
            if (!Has(CallFlag::DrillLinedUp)) {
                Set(CallFlag::DrillLinedUp);
                pending::DrillPlayCallScreenRequest();
            }
            if (Has(CallFlag::DrillReady))
                SetPlayPhase(0, PlayPhase::PrePlay);
            return;
        }
        const int32_t cpuSide = FirstCpuCallSide();
        if (ComputerChallengeDue() || UserTimedChallengeDue()) {
            SetPlayPhase(0, PlayPhase::ChallengeReview);
            return;
        }
        ClockAiTimeoutQuery();
        ClockAiHumanQuery();
        const int32_t user = pending::GetUserSide();
        const bool menuClosed = CallMenuClosed(user);
        const bool paused = MatchSetupPaused();
        if (Linked())
            CountUserCallTimer(user, menuClosed, steps);
        else
            OfflineCallClock(cpuSide);
        if (menuClosed && !paused)
            ForceHumanCall(cpuSide, user);
        else if (paused && Linked())
            SendUserCall(user);
        if (!BothCallsIn())
            return;
        pending::DeferredGameActionRun();
        if (!PlayPhasesInDrill() && !menuClosed && cpuSide != kNoCpuSide)
            if (const PlaybookSelection* selection = PlaybookSelectionOf(cpuSide, 0))
                SelectPlayById(cpuSide, selection->play.playId);
        if (PlayPhasesInDrill() && !Has(CallFlag::DrillLinedUp)) {
            DrillPlayersWait();
            Set(CallFlag::DrillLinedUp);
            pending::DrillPlayCallScreenRequest();
        }
        if (!PlayPhasesInDrill() || Has(CallFlag::DrillReady))
            PlayCallFinish(steps);
    }

    void Exit(int32_t) override
    {
        if (DrillCallScreenWaits())
            return;
        ClockThawTimer(ClockTimer::GameClock);
        ClockThawTimer(ClockTimer::PlayClock);
        if (Has(CallFlag::Presentation)) {
            Set(CallFlag::PresentationAtExit);
            call.block->audibleLock = 0;
        }
        SaveCurrentSet(0);
        SaveCurrentSet(1);
        call.block->cpuCallResult = 0;
        if (GetSetupOption92() != 0) {
            ReplayRecorder* recorder = CurrentReplayRecorder();
            ReplayRecorder::Signal(recorder, kReplaySignalStop);
            ReplayRecorder::Signal(recorder, kReplaySignalClear);
            ReplayRecorder::Signal(recorder, kReplaySignalRecord);
        }
        PropSetVisible(kCallProp, false);
        Clear(CallFlag::Presentation);
        call.block->audibleLock = 0;
        if (!Has(CallFlag::OffenseLoaded))
            LoadSelectedPlay(ScrimOffenseSide());
        if (!Has(CallFlag::DefenseLoaded))
            LoadSelectedPlay(ScrimDefenseSide());
    }

private:
    static constexpr int32_t kNoCpuSide = 255;

    /// The call clock ends: the computer's offense is about to call, or the play clock runs low.
    static void CallClockEnd()
    {
        Clear(CallFlag::CallClockRunning);
        pending::InstantReplayViewerClose();
    }

    /// Offline: the computer's offense calls once the play clock is down to its delay, the person's defence counting
    /// as called; otherwise the call clock ends under 10 seconds.
    static void OfflineCallClock(int32_t cpuSide)
    {
        if (cpuSide == ScrimOffenseSide()) {
            if (CpuShouldCallOffense())
                Set(CallFlag::DefenseIn);
            if (CpuShouldHurry())
                CallClockEnd();
        } else if (ClockTimerCount(ClockTimer::PlayClock) < kCallClockEnd) {
            CallClockEnd();
        }
    }

    /// Linked: while the user's menu is open his call timer counts, for an offense still to call at a kick-off or a
    /// defence still to call once the offense has; a closed menu has no timer.
    static void CountUserCallTimer(int32_t user, bool menuClosed, float steps)
    {
        if (menuClosed) {
            call.block->onlineCallTimer = 0;
            return;
        }
        const int32_t offense = ScrimOffenseSide();
        const int32_t defence = ScrimDefenseSide();
        if (user == offense && !Has(CallFlag::OffenseIn) && HasController(offense) && ScrimDown() == kDownKickOff)
            CountCallTimer(offense, steps);
        else if (user == defence && (Has(CallFlag::OffenseIn) || !HasController(offense)) &&
                 !Has(CallFlag::DefenseIn) && HasController(defence))
            CountCallTimer(defence, steps);
    }

    /// The user's side sends its call when it is not in yet and a controller plays it.
    static void SendUserCall(int32_t user)
    {
        if (user != ScrimOffenseSide() && user != ScrimDefenseSide())
            return;
        const bool offense = user == ScrimOffenseSide();
        if (!Has(offense ? CallFlag::OffenseIn : CallFlag::DefenseIn) && HasController(user))
            SendSelectedPlay(user);
    }

    /// Online, or once the play clock is down to its floor, a person's side is made to call.
    static void ForceHumanCall(int32_t cpuSide, int32_t user)
    {
        if (!Linked() && ClockTimerCount(ClockTimer::PlayClock) > CallClockFloor())
            return;
        if (Linked())
            SendUserCall(user);
        else if (!PlayPhasesInDrill())
            Set(cpuSide == ScrimOffenseSide() ? CallFlag::DefenseIn : CallFlag::OffenseIn);
    }
};

}  // namespace

PlayPhaseObject& DefaultPlayCallObject()
{
    static PlayCallObject object;
    return object;
}

void PlayCallPlaceSides()
{
    call.block->placed = {0, 0};
    // Each call places both sides afresh, also when no snap came since the last one (a quarter that ran out before
    // the snap, a foul before it): the huddle marks that the snap clears are cleared with the placed bytes.
    TeamToHuddleReset();
    const int32_t offense = ScrimOffenseSide();
    PlaceSide(offense);
    PlaceSide(1 - offense);
}

void PlayCallFinish(float)
{
    PlayCallPlaceSides();
    const int32_t offense = ScrimOffenseSide();
    // The officials take their positions for the snap, once the ball work queued before them is done.
    if (!PlayPhasesInDrill())
        RefereesQueueBasePositions();
    if (ClockTimerCount(ClockTimer::GameClock) > 0) {
        GameCameraSetMode(CameraModeForPlayKind());
        pending::GameCameraEndHeldShot();
    }
    pending::DeferredGameActionRun();
    LoadSelectedPlay(offense);
    Set(CallFlag::OffenseLoaded);
    if (!PlayPhasesInDrill() && !Linked() && !HasController(1 - offense)) {
        PlayScriptRegisters registers;
        RunDefenseScript(registers, kScript0);
    }
    LoadSelectedPlay(1 - offense);
    Set(CallFlag::DefenseLoaded);
    if (!Has(CallFlag::LinedUp)) {
        LoadSideMenu(offense, false);
        LoadSideMenu(1 - offense, false);
        LineUpSide(offense);
        LineUpSide(1 - offense);
        // The ratings are the play's afresh: each player's motivation goes on top of them.
        ApplyMotivation();
        Set(CallFlag::LinedUp);
        // Outside a drill the mode's class places its players once both sides are lined up; practice modes have no
        // class to ask.
        if (!PlayPhasesInDrill())
            if (GameClass* gameClass = GameClassForMode())
                gameClass->PlacePlayers();
    }
    SetPlayPhase(0, PlayPhase::PrePlay);
}

void SetOffenseCallChoice(OffenseCallChoice choice)
{
    call.offenseChoice = std::move(choice);
}

void MarkPlayCalled(int32_t side, int32_t play)
{
    Set(side == ScrimOffenseSide() ? CallFlag::OffenseIn : CallFlag::DefenseIn);
    if (play > 0)
        SelectPlayById(side, play);
}

void MarkPlayCalledAndLoad(int32_t side, int32_t play)
{
    Set(side == ScrimOffenseSide() ? CallFlag::OffenseIn : CallFlag::DefenseIn);
    SelectPlayById(side, play);
    LoadSelectedPlay(side);
    ReplaceSide(side, true);
}

void PlayCallOffenseCallArrived()
{
    if (!Linked() || call.block == nullptr)
        return;
    const int32_t defence = ScrimDefenseSide();
    if (Has(CallFlag::DefenseIn) || !HasController(defence))
        return;
    ClockFreezeTimer(ClockTimer::GameClock);
    ClockFreezeTimer(ClockTimer::PlayClock);
    if (pending::GetUserSide() == defence) {
        call.block->onlineCallTimer = kOnlineDefenceTimer;
        pending::HudCallClockWarning();
    }
}

bool SideCallIn(int32_t defense)
{
    const int32_t side = defense != 0 ? ScrimDefenseSide() : ScrimOffenseSide();
    return Has(defense != 0 ? CallFlag::DefenseIn : CallFlag::OffenseIn) || !HasController(side);
}

bool BothCallsIn()
{
    return SideCallIn(0) && SideCallIn(1);
}

bool HomeSideCallIn()
{
    return SideCallIn(ScrimOffenseSide() == 0 ? 0 : 1);
}

int32_t FirstCpuCallSide()
{
    if (!HasController(ScrimOffenseSide()))
        return ScrimOffenseSide();
    if (!HasController(ScrimDefenseSide()))
        return ScrimDefenseSide();
    return 255;
}

void LoadDefaultPlayLists()
{
    int32_t list = kListNormal;
    if (ScrimDown() == kDownKickOff)
        list = ScrimLastResultKind() == kSafetyResultKind ? kListSafetyKick : kListKickOff;
    SetPlayMenuType(ScrimOffenseSide(), list - kOffenseListOffset);
    SetPlayMenuType(ScrimDefenseSide(), list);
}

bool CpuShouldCallOffense()
{
    return call.block != nullptr && ClockTimerCount(ClockTimer::PlayClock) <= call.block->cpuDelay &&
           ScrimDown() != kDownKickOff && ScrimLastResultKind() != kSafetyResultKind && !PlayPhasesInDrill();
}

bool CpuShouldHurry()
{
    return call.block != nullptr && ClockTimerCount(ClockTimer::PlayClock) <= call.block->cpuDelay + kCpuHurryMargin &&
           ScrimDown() != kDownKickOff && ScrimLastResultKind() != kSafetyResultKind && !PlayPhasesInDrill();
}

int32_t CallClockFloor()
{
    const int32_t quarter = ClockQuarter();
    if ((quarter == 2 || quarter == 4) && ClockTimerCount(ClockTimer::GameClock) < kLateSeconds)
        return kLateFloor;
    return kNormalFloor;
}

bool IsPlayCallPhase()
{
    return CurrentPlayPhase() == PlayPhase::PlayCall;
}

void PlayCallSetCpuResult(int32_t result)
{
    if (call.block != nullptr)
        call.block->cpuCallResult = result;
}

int32_t PlayCallCpuResult()
{
    return call.block != nullptr ? call.block->cpuCallResult : 0;
}

void PlayCallClearHurryAllowed()
{
    if (call.block != nullptr)
        call.block->hurryAllowed = 0;
}

bool PlayCallHurryAllowed()
{
    return call.block != nullptr && call.block->hurryAllowed != 0;
}

void PlayCallSetAudibleLock(uint8_t lock)
{
    if (call.block != nullptr)
        call.block->audibleLock = lock;
}

uint8_t PlayCallAudibleLock()
{
    return call.block != nullptr ? call.block->audibleLock : 0;
}

bool PlayCallClockRunning()
{
    return Has(CallFlag::CallClockRunning);
}

void PlayCallSetDrillReady()
{
    Set(CallFlag::DrillReady);
}

void PlayCallClearPresentation()
{
    Clear(CallFlag::Presentation);
}

void PlayCallSetPresentation()
{
    Set(CallFlag::Presentation);
    SoundEventPost(16);
}

void PlayCallClearFlags()
{
    if (call.block != nullptr)
        call.block->flags = 0;
}

uint32_t PlayCallFlags()
{
    return call.block != nullptr ? call.block->flags : 0;
}

bool GameModeWithPlaybookRow()
{
    const auto type = static_cast<int32_t>(franchise::GetGameModeType());
    return type == 1 || type == 2 || type == 5;
}

void PlayCallVisibility(bool on)
{
    (void)BallsSetRenderFlag(on);  // whether the balls showed before is not needed
    pending::FieldMarkersAndOverlaysShow(on);
}

void SetCallMenuState(int32_t team, int32_t value)
{
    if (call.block != nullptr && (team == 0 || team == 1))
        call.block->menuState[static_cast<size_t>(team)] = value;
}

int32_t CallMenuState(int32_t team)
{
    return call.block != nullptr && (team == 0 || team == 1) ? call.block->menuState[static_cast<size_t>(team)] : 0;
}

bool CallMenuClosed(int32_t team)
{
    return CallMenuState(team) == 0;
}

void SetCallMenusOpen()
{
    if (call.block != nullptr)
        call.block->menuState = {1, 1};
}

void SetCallMenusGone()
{
    if (call.block != nullptr)
        call.block->menuState = {-1, -1};
}

void PlayCallClearPlaced()
{
    if (call.block != nullptr)
        call.block->placed = {0, 0};
}

tdb::DbResult LineUpLoadFailure()
{
    return lineUpFailure;
}

void LineUpLoadClear()
{
    lineUpFailure = tdb::DbResult::Ok;
}

}  // namespace match
