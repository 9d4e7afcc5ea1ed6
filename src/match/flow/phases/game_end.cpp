#include "match/flow/phases/game_end.h"

#include "match/control/joy_messages.h"
#include "match/control/side_control.h"
#include "match/engine/players/engine_services.h"
#include "match/flow/phases/phase_objects.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_game.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/screen_hooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/side_setup.h"
#include "match/world/ball/ball.h"
#include "match/world/events/sound_hooks.h"

#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "pending/audio.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"
#include "pending/match_scene.h"
#include "pending/online.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;
using tdb::literals::operator""_q;

constexpr core::FourCc kGameEndTag = "gend"_cc;
constexpr int32_t kChampionshipWeekType = 125;
constexpr int32_t kGameEndFrameStep = 2;
constexpr float kGameEndBlend = 0.1f;
constexpr int32_t kNoCeremony = -1;
constexpr int32_t kReplayStopRecording = 3;
constexpr uint16_t kGameEndSoundEvent = 40;
/// The actor resource group that the ceremony's actors load from.
constexpr int32_t kCeremonyActorGroup = 2;
/// The screen level that the ceremony closes as it starts.
constexpr int32_t kCeremonyScreenLevel = 2;
/// The white screen transition between two steps.
constexpr int32_t kWhiteTransition = 5;
constexpr int32_t kWhiteTransitionFrames = 30;
constexpr uint32_t kWhiteTransitionColour = 0xFFFFFF;
/// The sound stream that the game end stops.
constexpr int32_t kGameEndSoundStream = 12;
/// Where the players wait while they have no part in a step, and the officials while the ceremony runs.
constexpr float kOffFieldX = 55.0f;
constexpr float kOffFieldY = -100.0f;
constexpr float kOfficialsOffField = 290.0f;
/// The bit of the figures' flag word that shows them.
constexpr uint32_t kFigureVisibleBit = 0;

/// A step's actor kind that ends the ceremony, and the places a step can name.
constexpr int32_t kCeremonyEnd = 10;
constexpr int32_t kPlaceOwnPosition = 50;
constexpr int32_t kPlaceActorMarker = 26;
constexpr int32_t kActorMarkerKind = 2;
/// The stadium spots that belong to one end each, a spot in front of the end and one beside it: with the sides
/// swapped 22 trades with 24 and 23 with 25.
constexpr int32_t kFirstEndSpot = 22;
constexpr int32_t kFirstEndSideSpot = 23;
constexpr int32_t kSecondEndSpot = 24;
constexpr int32_t kLastEndSpot = 25;
constexpr int32_t kEndSpotPairDistance = kSecondEndSpot - kFirstEndSpot;

// The game-end input's codes that cut the ceremony short: 0 and 6 to 13.
constexpr int32_t kInputCodeFirst = 0;
constexpr int32_t kInputCodeRangeLow = 6;
constexpr int32_t kInputCodeRangeHigh = 13;

// Formation roles that the ceremonies name.
constexpr int32_t kQuarterback = 0;
constexpr int32_t kHalfback = 1;
constexpr int32_t kReceiver = 3;
constexpr int32_t kTightEnd = 4;
constexpr int32_t kLinebacker = 13;

/// One step of a ceremony: its actor, the players it shows (ended by role 31), where they stand, and whether the
/// first of them holds the ball, the step takes the other actor buffer, the screen flashes white and the sideline
/// shows.
struct CeremonyStep {
    int32_t actorKind;
    std::array<LineupPlayerRef, 4> players;
    int32_t place;
    CeremonySpot spot;
    uint8_t ball;
    uint8_t otherBuffer;
    uint8_t transition;
    uint8_t sideline;
};

constexpr LineupPlayerRef kEndOfPlayers = {kLineupRoleEnd, 0, 0, {}};
constexpr LineupPlayerRef Winner(int32_t role, uint8_t nth = 0)
{
    return {role, nth, 0, {}};
}
constexpr LineupPlayerRef Loser(int32_t role, uint8_t nth = 0)
{
    return {role, nth, 1, {}};
}
constexpr CeremonyStep kEndStep = {kCeremonyEnd, {{kEndOfPlayers}}, 0, {}, 0, 0, 0, 0};

constexpr core::Angle kTowardPlusY = core::kQuarterTurn;
constexpr core::Angle kTowardMinusY = core::kHalfTurn + core::kQuarterTurn;

// Side 0 of a step is the winner's: the sides are swapped when side 1 won.
constexpr std::array<CeremonyStep, 2> kAtItsEndSteps = {{
    {0, {{Winner(kQuarterback), Winner(kHalfback), kEndOfPlayers}}, kFirstEndSpot, {}, 1, 0, 0, 1},
    kEndStep,
}};
constexpr std::array<CeremonyStep, 2> kMidfieldSteps = {{
    {1,
     {{Winner(kQuarterback), Winner(kHalfback), kEndOfPlayers}},
     kPlaceOwnPosition,
     {0, 30, kTowardPlusY},
     1,
     0,
     0,
     1},
    kEndStep,
}};
constexpr std::array<CeremonyStep, 9> kFinalSteps = {{
    {2, {{Winner(kQuarterback), kEndOfPlayers}}, kPlaceOwnPosition, {0, 0, kTowardPlusY}, 1, 0, 0, 0},
    {4, {{Winner(kQuarterback), Winner(kHalfback), kEndOfPlayers}}, kFirstEndSpot, {}, 0, 1, 1, 0},
    {5, {{Winner(kReceiver), Winner(kReceiver, 1), kEndOfPlayers}}, kFirstEndSideSpot, {}, 0, 1, 0, 0},
    {6, {{Loser(kQuarterback), kEndOfPlayers}}, kSecondEndSpot, {}, 0, 1, 1, 0},
    {7, {{Winner(kLinebacker), kEndOfPlayers}}, kLastEndSpot, {}, 0, 1, 0, 0},
    {8, {{Winner(kQuarterback), kEndOfPlayers}}, kPlaceActorMarker, {}, 0, 1, 1, 0},
    {9,
     {{Winner(kQuarterback), Winner(kHalfback), Winner(kTightEnd), kEndOfPlayers}},
     kPlaceOwnPosition,
     {0, -10, kTowardMinusY},
     0,
     1,
     0,
     1},
    {3, {{Winner(kQuarterback), kEndOfPlayers}}, kPlaceOwnPosition, {0, 0, kTowardPlusY}, 1, 1, 1, 1},
    kEndStep,
}};

/// The line-up of a ceremony's sides, ended by position 31.
constexpr std::array<LineupPair, 7> kWinnerRoles = {{{kQuarterback, 0},
                                                     {kHalfback, 0},
                                                     {kReceiver, 0},
                                                     {kReceiver, 1},
                                                     {kTightEnd, 0},
                                                     {kLinebacker, 0},
                                                     {kEndOfLineupList, 0}}};
constexpr std::array<LineupPair, 3> kLoserRoles = {{{kQuarterback, 0}, {kHalfback, 0}, {kEndOfLineupList, 0}}};

struct Ceremony {
    void (*start)();
    void (*step)(int32_t index);
    void (*finish)();
    std::span<const CeremonyStep> steps;
    std::array<std::span<const LineupPair>, 2> roles;
};

void CeremonyStart();
void CeremonyStepOp(int32_t index);
void CeremonyFinish();

/// Indexed by the ceremony index; the tie has none.
const std::array<Ceremony, 4> kCeremonies = {{
    {CeremonyStart, CeremonyStepOp, CeremonyFinish, kAtItsEndSteps, {kWinnerRoles, kLoserRoles}},
    {CeremonyStart, CeremonyStepOp, CeremonyFinish, kMidfieldSteps, {kWinnerRoles, kLoserRoles}},
    {CeremonyStart, CeremonyStepOp, CeremonyFinish, kFinalSteps, {kWinnerRoles, kLoserRoles}},
    {CeremonyStart, CeremonyStepOp, CeremonyFinish, kFinalSteps, {kWinnerRoles, kLoserRoles}},
}};

/// The block, and what the game end keeps beside it: the ceremony's step, the actor buffers and their rotation, the
/// game-end camera's flag, and the excitement level and winner flag that the ceremony plays with.
struct GameEndModule {
    GameEndBlock* block = nullptr;
    GameEndHooks hooks;
    uint8_t stepIndex = 0;
    uint8_t bufferRotation = 0;
    std::array<ActorBuffer, 2> buffers{};
    bool cameraFlag = false;
    int32_t excitement = 1;
    int32_t winner = 0;
};
GameEndModule gameEnd;

uint32_t QueueSum(FieldChecksum& c, const PhaseStepQueue& q)
{
    c.Add(q.count).Add(q.current);
    for (const PhaseStep& step : q.steps)
        c.Add(step.ops).Add(step.duration).AddBytes(step.data.data(), step.data.size());
    return c.Value();
}

uint32_t GameEndSum(const GameEndBlock& b)
{
    FieldChecksum c;
    QueueSum(c, b.steps);
    c.Add(b.ceremony).Add(b.state).Add(b.frameCount).Add(b.ceremonyIndex).Add(b.currentActor).Add(b.nextActor);
    return c.Add(b.previousActor).Add(b.ceremonyChosen).Add(b.sidesSwapped).Add(b.skip).Value();
}

const Ceremony* ChosenCeremony()
{
    const GameEndBlock* b = gameEnd.block;
    if (b == nullptr || b->ceremony < 0 || b->ceremony >= static_cast<int32_t>(kCeremonies.size()))
        return nullptr;
    return &kCeremonies[static_cast<size_t>(b->ceremony)];
}

bool ChampionshipGame()
{
    return franchise::GetGameModeType() == franchise::GameModeType::Franchise &&
           static_cast<int32_t>(franchise::GetSeasonWeekType()) == kChampionshipWeekType;
}

void SetState(GameEndStage state)
{
    gameEnd.block->state = static_cast<int32_t>(state);
}

void ReleaseSlot(uint8_t& slot)
{
    if (slot != kNoCeremonyActor && gameEnd.hooks.actorRelease != nullptr)
        gameEnd.hooks.actorRelease(slot);
    slot = kNoCeremonyActor;
}

void ReleaseActors()
{
    GameEndBlock& b = *gameEnd.block;
    ReleaseSlot(b.previousActor);
    ReleaseSlot(b.currentActor);
    ReleaseSlot(b.nextActor);
}

void SidelineShow(bool visible)
{
    (void)pending::SidelineSetVisible(kCeremonySidelineMask, visible);  // whether they showed before is not needed
}

/// A season record that cannot be read counts as no games, whose share is 1.
std::array<int32_t, 3> SeasonRecord(int32_t side)
{
    int32_t wins = 0;
    int32_t ties = 0;
    int32_t losses = 0;
    if (franchise::DbExec("select TSWI into ?, TSTI into ?, TSLO into ? from TEAM where TGID = ?"_q, &wins, &ties,
                          &losses, SideSetupOf(side).teamId) != franchise::DbResult::Ok)
        return {};
    return {wins, ties, losses};
}

ExcitementInputs CurrentExcitementInputs()
{
    ExcitementInputs in;
    in.gameModeType = static_cast<int32_t>(franchise::GetGameModeType());
    in.weekType = static_cast<int32_t>(franchise::GetSeasonWeekType());
    for (int32_t side = 0; side < 2; ++side) {
        in.score[static_cast<size_t>(side)] = ScrimScore(side);
        in.controller[static_cast<size_t>(side)] = SideHasControllerStrict(side);
        in.record[static_cast<size_t>(side)] = SeasonRecord(side);
    }
    return in;
}

float WinShare(const std::array<int32_t, 3>& record)
{
    const int32_t games = record[0] + record[1] + record[2];
    return games == 0 ? 1.0f : static_cast<float>(record[0]) / static_cast<float>(games);
}

/// The spot a step's players stand at, with the stadium's ends turned by the field's direction and the sides.
std::optional<CeremonySpot> StepSpot(const CeremonyStep& step, uint8_t slot)
{
    if (step.place == kPlaceOwnPosition)
        return step.spot;
    if (step.place == kPlaceActorMarker)
        return gameEnd.hooks.actorMarker != nullptr ? gameEnd.hooks.actorMarker(slot, kActorMarkerKind) : std::nullopt;
    int32_t place = step.place;
    if (gameEnd.block->sidesSwapped != 0 && place >= kFirstEndSpot && place <= kLastEndSpot)
        place += place < kFirstEndSpot + kEndSpotPairDistance ? kEndSpotPairDistance : -kEndSpotPairDistance;
    const std::optional<pending::StadiumSpotPlace> named = pending::StadiumSpot(place);
    if (!named)
        return std::nullopt;
    CeremonySpot spot{named->x, named->y, named->heading};
    if (ScrimFieldMirrored()) {
        spot.x = -spot.x;
        spot.y = -spot.y;
        spot.heading = (spot.heading + core::kHalfTurn) & core::kAngleMask;
    }
    return spot;
}

/// Every player off the field, out of sight and still, and the officials and the field's extras hidden.
void ClearTheField()
{
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* player = PlayerRecordAt(side, index);
            if (player == nullptr)
                continue;
            player->position = {kOffFieldX, kOffFieldY, 0.0f};
            player->speed = 0;
            player->request.speed = 0;
            if (pending::SceneFigure* figure = pending::FigureAt(player->figure)) {
                figure->position = player->position;
                figure->flags &= static_cast<uint16_t>(~pending::kFigureVisible);
            }
        }
    }
    RefereesHide(kOfficialsOffField);
    pending::FieldExtrasHide();
}

/// The step's players resolved and handed to the step's actor, the first of them at the step's spot; the ball is
/// his and shows when the step says so.
void PlaceStepPlayers(const CeremonyStep& step, uint8_t slot)
{
    const GameEndBlock& b = *gameEnd.block;
    const bool championship = ChampionshipGame();
    FieldPlayer* first = nullptr;
    for (size_t i = 0; i < step.players.size() && step.players[i].role != kLineupRoleEnd; ++i) {
        const LineupPlayerRef& ref = step.players[i];
        const auto side = static_cast<uint8_t>(b.sidesSwapped != 0 ? 1 - ref.side : ref.side);
        const uint8_t nth = championship && i == 0 ? 0 : ref.nth;
        FieldPlayer* player = PlayerFindByRole(side, static_cast<uint8_t>(ref.role), nth);
        if (player == nullptr)
            continue;
        if (first == nullptr)
            first = player;
        if (gameEnd.hooks.actorHand != nullptr)
            gameEnd.hooks.actorHand(slot, player->Handle());
    }
    if (first != nullptr)
        if (const std::optional<CeremonySpot> spot = StepSpot(step, slot)) {
            first->position = {spot->x, spot->y, 0.0f};
            first->heading = spot->heading;
            if (gameEnd.hooks.actorPlace != nullptr)
                gameEnd.hooks.actorPlace(slot, *spot);
        }
    BallRecord* ball = CurrentBall();
    const bool showBall = step.ball != 0 && first != nullptr && ball != nullptr;
    if (showBall)
        BallGiveTo(*ball, *first);
    if (BallDrawObject* drawn = BallRenderObject(ball)) {
        if (showBall)
            drawn->flags |= kBallDrawVisible;
        else
            drawn->flags &= ~kBallDrawVisible;
    }
}

/// The actor of a step into the next slot; nothing for the end.
void StartStepActor(int32_t index)
{
    const Ceremony* ceremony = ChosenCeremony();
    if (ceremony == nullptr || index >= static_cast<int32_t>(ceremony->steps.size()))
        return;
    const CeremonyStep& step = ceremony->steps[static_cast<size_t>(index)];
    if (step.actorKind == kCeremonyEnd)
        return;
    if (step.otherBuffer != 0)
        gameEnd.bufferRotation = static_cast<uint8_t>(gameEnd.bufferRotation ^ 1);
    CeremonyActorRequest request;
    request.kind = step.actorKind;
    request.excitement = gameEnd.excitement;
    request.winner = gameEnd.winner;
    request.buffer = gameEnd.buffers[gameEnd.bufferRotation];
    gameEnd.block->nextActor =
        gameEnd.hooks.actorStart != nullptr ? gameEnd.hooks.actorStart(request) : kNoCeremonyActor;
}

/// The next actor becomes the one that plays; the one that played before it goes.
void PromoteNextActor()
{
    GameEndBlock& b = *gameEnd.block;
    ReleaseSlot(b.previousActor);
    b.previousActor = b.currentActor;
    b.currentActor = b.nextActor;
    b.nextActor = kNoCeremonyActor;
}

void CeremonyStart()
{
    const GameEndBlock& b = *gameEnd.block;
    ListLineup(GameEndRoleList(0), GameEndRoleList(1));
    const Ceremony* ceremony = ChosenCeremony();
    ClearTheField();
    StartStepActor(0);
    PlaceStepPlayers(ceremony->steps.front(), b.nextActor);
}

void CeremonyStepOp(int32_t index)
{
    PromoteNextActor();
    StartStepActor(index + 1);
}

void CeremonyFinish()
{
    ReleaseActors();
}

/// State 0: with a ceremony and the memory for its actors, its first actor starts.
void StartCeremony(GameEndBlock& b)
{
    ScreenLevelClose(kCeremonyScreenLevel);
    const Ceremony* ceremony = ChosenCeremony();
    const ActorBuffer free = gameEnd.hooks.actorMemoryFree != nullptr ? gameEnd.hooks.actorMemoryFree() : ActorBuffer{};
    if (ceremony == nullptr || free.size < kCeremonyMemoryNeeded) {
        SetState(GameEndStage::Presentation);
        return;
    }
    const uint32_t top = free.base + free.size;
    gameEnd.buffers[0] = {top - kCeremonyBufferSize, kCeremonyBufferSize};
    gameEnd.buffers[1] = {top - 2 * kCeremonyBufferSize, kCeremonyBufferSize};
    b.currentActor = kNoCeremonyActor;
    b.nextActor = kNoCeremonyActor;
    b.previousActor = kNoCeremonyActor;
    gameEnd.stepIndex = 0;
    const ExcitementInputs in = CurrentExcitementInputs();
    gameEnd.excitement = CeremonyExcitement(in);
    gameEnd.winner = CeremonyWinnerFlag(in);
    ceremony->start();
    SetState(GameEndStage::NextActor);
}

/// State 1: once the first actor has loaded it plays.
void FirstActorLoaded(GameEndBlock& b)
{
    if (b.nextActor != kNoCeremonyActor && gameEnd.hooks.actorLoading != nullptr &&
        gameEnd.hooks.actorLoading(b.nextActor))
        return;
    const Ceremony& ceremony = *ChosenCeremony();
    ceremony.step(gameEnd.stepIndex);
    SidelineShow(ceremony.steps[gameEnd.stepIndex].sideline != 0);
    SetState(GameEndStage::ActorPlays);
}

/// State 2: once an actor has played, the next step's players take the field with its actor, or the ceremony ends.
void ActorPlays(GameEndBlock& b)
{
    if (b.currentActor != kNoCeremonyActor && gameEnd.hooks.actorStep != nullptr &&
        gameEnd.hooks.actorStep(b.currentActor))
        return;
    const Ceremony& ceremony = *ChosenCeremony();
    ++gameEnd.stepIndex;
    const CeremonyStep& step = ceremony.steps[gameEnd.stepIndex];
    if (step.actorKind == kCeremonyEnd) {
        ceremony.finish();
        SetState(GameEndStage::Presentation);
        return;
    }
    if (step.transition != 0)
        MatchScreenTransitionStart(kWhiteTransition, kWhiteTransitionFrames, kWhiteTransitionColour);
    SidelineShow(step.sideline != 0);
    ClearTheField();
    PlaceStepPlayers(step, b.nextActor);
    PromoteNextActor();
    StartStepActor(gameEnd.stepIndex + 1);
}

/// State 3: the field as the end-of-game screens find it, the sides handed to them, and online the game's end.
void EndPresentation()
{
    pending::FieldPresentationReset();
    StaffPlaceAllOnSideline();
    pending::StadiumObjectsReset();
    SidelineShow(false);
    PlayersSetFigureFlag(kFigureVisibleBit, false);
    pending::SoundStreamStop(kGameEndSoundStream);
    pending::IntroSoundListStop();
    SetSideControlType(0, SideControlType::QuarterBreak);
    SetSideControlType(1, SideControlType::QuarterBreak);
    if (franchise::IsOnlineMatchMode())
        pending::OnlineGameEndForMachine();
    SetState(GameEndStage::Screens);
}

class GameEndObject final : public PlayPhaseObject {
public:
    void Register() override
    {
        core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, gameEnd.block, kGameEndTag);
        if (block == nullptr)
            return;
        core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<GameEndBlock, GameEndSum>});
        core::CommitStateBlock(*block);
        std::memset(gameEnd.block, 0, sizeof(*gameEnd.block));
        gameEnd.block->ceremony = kNoCeremony;
        gameEnd.block->currentActor = kNoCeremonyActor;
        gameEnd.block->nextActor = kNoCeremonyActor;
        gameEnd.block->previousActor = kNoCeremonyActor;
    }
    void Unregister() override { gameEnd.block = nullptr; }

    void Enter(int32_t) override
    {
        GameEndBlock& b = *gameEnd.block;
        (void)HeartbeatTakeActive(MatchHeartbeat());  // the game end ends the beat whether or not one ran
        if (PlayPhasesInDrill())
            b.skip = 1;
        if (gameEnd.hooks.actorsReleaseAll != nullptr)
            gameEnd.hooks.actorsReleaseAll();
        b.currentActor = kNoCeremonyActor;
        b.nextActor = kNoCeremonyActor;
        b.previousActor = kNoCeremonyActor;
        gameEnd.cameraFlag = false;
        gameEnd.bufferRotation = 0;
        if (gameEnd.hooks.groupReserve != nullptr)
            gameEnd.hooks.groupReserve(kCeremonyActorGroup);
        RefereeFlagsReset();
        SetCallMenusGone();
        StepQueueClear(b.steps);
        b.frameCount = 0;
        JoyMsgListen(GameEndInputListener);
        SoundEventPost(kGameEndSoundEvent);
        if (b.skip == 0)
            SoundGameEnd();
        ReplayRecorder::Signal(CurrentReplayRecorder(), kReplayStopRecording);
        (void)ChooseGameEndCeremony();  // chosen once here and kept in the block for the roles
        if (BallDrawObject* ball = BallRenderObject(CurrentBall()))
            ball->flags &= ~kBallDrawVisible;
        if (b.skip != 0)
            SetState(GameEndStage::Down);
    }

    void Update(float) override
    {
        GameEndBlock& b = *gameEnd.block;
        b.frameCount += kGameEndFrameStep;
        switch (static_cast<GameEndStage>(b.state)) {
        case GameEndStage::Start:
            StartCeremony(b);
            break;
        case GameEndStage::NextActor:
            FirstActorLoaded(b);
            break;
        case GameEndStage::ActorPlays:
            ActorPlays(b);
            break;
        case GameEndStage::Presentation:
            EndPresentation();
            break;
        case GameEndStage::Screens: {
            // The end-of-game screens wait for the user; a match without one goes on at once.
            const int32_t user = pending::GetUserSide();
            if ((user == 0 || user == 1) && CurrentSideControlType(user) == SideControlType::QuarterBreak)
                break;
            pending::SoundStreamStop(kGameEndSoundStream);
            SetState(GameEndStage::Down);
            break;
        }
        case GameEndStage::Down:
            MatchPhasesEnd();
            break;
        }
    }

    void Exit(int32_t) override
    {
        GameEndBlock& b = *gameEnd.block;
        JoyMsgUnlisten(GameEndInputListener);
        ReleaseActors();
        if (gameEnd.hooks.groupRelease != nullptr)
            gameEnd.hooks.groupRelease(kCeremonyActorGroup);
        b.ceremony = kNoCeremony;
        b.ceremonyIndex = 0;
        b.ceremonyChosen = 0;
        b.sidesSwapped = 0;
    }
};

}  // namespace

PlayPhaseObject& DefaultGameEndObject()
{
    static GameEndObject object;
    return object;
}

void SetGameEndHooks(const GameEndHooks& hooks)
{
    gameEnd.hooks = hooks;
}

int32_t CeremonyExcitement(const ExcitementInputs& in)
{
    constexpr int32_t kCloseMargin = 7;
    constexpr int32_t kFairMargin = 14;
    constexpr float kLopsidedShare = 0.62f;
    constexpr float kPoorShare = 0.38f;
    const int32_t margin = std::abs(in.score[0] - in.score[1]);
    const bool tie = margin == 0;
    switch (static_cast<franchise::GameModeType>(in.gameModeType)) {
    case franchise::GameModeType::Exhibition:
    case franchise::GameModeType::Practice:
    case franchise::GameModeType::Online:
    case franchise::GameModeType::PracticeDrill:
        if (tie)
            return 1;
        return margin <= kCloseMargin ? 3 : margin <= kFairMargin ? 2 : 1;
    case franchise::GameModeType::Franchise:
        break;
    default:
        return core::RandomBetween(core::RandomStream::Scene, 1, 3);
    }
    const auto week = static_cast<franchise::WeekType>(in.weekType);
    if (week == franchise::WeekType::Championship)
        return 2;
    if (tie || week == franchise::WeekType::Preseason || week == franchise::WeekType::AllStar)
        return 1;
    if (in.weekType >= static_cast<int32_t>(franchise::WeekType::WildCard) &&
        in.weekType <= static_cast<int32_t>(franchise::WeekType::Championship))
        return 3;
    if (!in.controller[0] && !in.controller[1])
        return core::RandomBetween(core::RandomStream::Scene, 1, 3);
    // The leader's share when a person plays each side, else that of the side a person plays.
    const int32_t leader = in.score[0] > in.score[1] ? 0 : 1;
    const int32_t side = in.controller[0] && in.controller[1] ? leader : in.controller[0] ? 0 : 1;
    const float share = WinShare(in.record[static_cast<size_t>(side)]);
    if (share >= kLopsidedShare || share <= kPoorShare)
        return 3;
    return core::RandomBetween(core::RandomStream::Scene, 1, 2);
}

int32_t CeremonyWinnerFlag(const ExcitementInputs& in)
{
    if (in.weekType == kChampionshipWeekType || in.score[0] == in.score[1])
        return 0;
    const size_t leader = in.score[0] > in.score[1] ? 0 : 1;
    if (in.controller[leader])
        return 1;
    if (in.controller[1 - leader])
        return 0;
    return core::RandomBetween(core::RandomStream::Scene, 0, 1);
}

int32_t GameEndWinner()
{
    return ScrimLeadingSide();
}

int32_t ChooseGameEndCeremony()
{
    if (gameEnd.block == nullptr)
        return kTieCeremony;
    GameEndBlock& b = *gameEnd.block;
    if (b.ceremonyChosen != 0)
        return b.ceremonyIndex;
    const int32_t leader = ScrimLeadingSide();
    int32_t index = kTieCeremony;
    if (ChampionshipGame()) {
        // On a tie the leader is side 2, which no controller plays.
        index = SideHasControllerStrict(leader) ? 2 : 3;
    } else if (leader != 2 || MatchSetupForcesDecidedEnd()) {
        const bool atItsEnd = (leader == 0 && ScrimFieldMirrored()) || (leader == 1 && !ScrimFieldMirrored());
        index = atItsEnd ? 0 : 1;
    }
    b.ceremonyIndex = index;
    b.ceremony = index == kTieCeremony ? kNoCeremony : index;
    b.ceremonyChosen = 1;
    b.state = 0;
    return index;
}

std::span<const LineupPair> GameEndRoleList(int32_t side)
{
    (void)ChooseGameEndCeremony();  // the block keeps the choice that the lists read
    const Ceremony* ceremony = ChosenCeremony();
    if (ceremony == nullptr || side < 0 || side > 1)
        return {};
    if (ScrimLeadingSide() == 1) {
        gameEnd.block->sidesSwapped = 1;
        side = 1 - side;
    }
    return ceremony->roles[static_cast<size_t>(side)];
}

void SkipGameEnd()
{
    if (gameEnd.block != nullptr)
        gameEnd.block->skip = 1;
}

int32_t GameEndActorIndex(int32_t index)
{
    return index;
}

float GameEndCameraBlend()
{
    return kGameEndBlend;
}

int32_t GameEndState()
{
    return gameEnd.block != nullptr ? gameEnd.block->state : 0;
}

int32_t GameEndStepIndex()
{
    return gameEnd.stepIndex;
}

int32_t GameEndExcitement()
{
    return gameEnd.excitement;
}

int32_t GameEndWinnerFlag()
{
    return gameEnd.winner;
}

void GameEndInputListener(int32_t, int32_t code, float)
{
    GameEndBlock* b = gameEnd.block;
    const bool cuts = code == kInputCodeFirst || (code >= kInputCodeRangeLow && code <= kInputCodeRangeHigh);
    if (b == nullptr || !cuts || b->frameCount <= kGameEndInputAfterFrame ||
        b->state > static_cast<int32_t>(GameEndStage::ActorPlays))
        return;
    ReleaseActors();
    pending::CrowdSoundStop();
    gameEnd.cameraFlag = false;
    SetState(GameEndStage::Presentation);
}

}  // namespace match
