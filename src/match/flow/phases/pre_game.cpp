#include "match/flow/phases/pre_game.h"

#include "match/assign/crew/scene_selection.h"
#include "match/control/joy_messages.h"
#include "match/control/side_control.h"
#include "match/flow/phases/coin_toss.h"
#include "match/flow/phases/phase_objects.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/game_class.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/screen_hooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/presnap/hot_routes.h"

#include "anim/layers.h"
#include "core/four_cc.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "pending/audio.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"
#include "pending/match_scene.h"
#include "pending/render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace match {
namespace {

using namespace core::literals;
using tdb::literals::operator""_q;

/// Where the officials wait, far off the field, while the teams are introduced.
constexpr float kOfficialsOffField = 290.0f;
/// Where the players wait, out of sight, between two steps of the line-up.
constexpr float kPlayersOffFieldX = 55.0f;
constexpr float kPlayersOffFieldY = -100.0f;
constexpr core::FourCc kPreGameTag = "preg"_cc;
constexpr uint8_t kNoActor = kNoSceneSlot;
/// The season week type of the championship, the one game with the special intro.
constexpr int32_t kChampionshipWeekType = 125;
/// Where the opening kick-off is placed.
constexpr float kKickOffSpotY = -20.0f;
constexpr uint8_t kNoActorMemory = 0;
constexpr int32_t kSkipFrame = kIntroSkipAfterFrame;
/// The sideline's bench figures that the intro hides and the pre-game's end shows again.
constexpr uint32_t kPreGameSidelineMask = 0x3FFFC0;
/// The screen transition of a toss decided at once, and of a line-up step's change: type 1, 20 frames.
constexpr int32_t kTransitionType = 1;
constexpr int32_t kTransitionFrames = 20;
/// The actor-resource row of the match's presentation scenes, held from the pre-game's start to its end; the
/// pre-game's actors are its scenes, one for each actor kind.
constexpr uint8_t kPresentationActorRow = 5;
/// The figure flag bit that shows a player.
constexpr uint32_t kFigureVisibleBit = 0;
/// The on-field objects that the skip and the exit show: 11 to 21.
constexpr uint16_t kFirstShownObject = 11;
constexpr uint16_t kLastShownObject = 21;

/// The intro's camera streams: the first of kind 1 (the camera layer's preferred intro) or 0 (the stadium's own
/// intro, variant 0, or one of 16), the second of kind 2 at frame 2; flags 2, or 4 online, with 0x30 and 0x10.
constexpr int32_t kPreferredIntroKind = 1;
constexpr int32_t kStadiumIntroKind = 0;
constexpr int32_t kSecondIntroKind = 2;
constexpr int32_t kIntroVariants = 16;
constexpr uint32_t kIntroStreamOffline = 2;
constexpr uint32_t kIntroStreamOnline = 4;
constexpr uint32_t kFirstIntroFlags = 0x30;
constexpr uint32_t kSecondIntroFlags = 0x10;
constexpr int32_t kSecondIntroFrame = 2;
/// The single intro actors of a normal match: kinds 0 and 1, side 0's role-0 player at (-5, -40) facing -50 degrees.
constexpr int32_t kFirstSingleActor = 0;
constexpr int32_t kSecondSingleActor = 1;
constexpr LineupPlayerRef kSingleActorPlayer = {0, 0, 0, {}};
constexpr SceneOrigin kSingleActorSpot = {-5.0f, -40.0f, -2330168};
/// What every pre-game actor asks for: request flags 5, options 1 and 1; the entrance kinds 4 and 5 alternate their
/// third option between 1 and 0.
constexpr uint32_t kActorRequestFlags = kSceneWideCasting | kSceneMovesMembers;
constexpr int32_t kEntranceKindFirst = 4;
constexpr int32_t kEntranceKindLast = 5;
/// A holding actor whose animation spans this many frames or fewer is done with its step.
constexpr uint32_t kHoldingSpanDone = 3;
/// The special intro's sound: stream 12 at level -1500; the intro is over when its second section passes 4,099,
/// the second section being switched in once the first passes 1,499.
constexpr int32_t kIntroSoundStream = 12;
constexpr int32_t kIntroSoundLevel = -1500;
constexpr int32_t kIntroSoundFirstSectionEnd = 1499;
constexpr int32_t kIntroSoundSecondSectionEnd = 4099;
/// The line-up steps wait this many frames for their sound before moving on.
constexpr int32_t kStepSoundFrames = 180;
/// The three waits for the scene's resources as a line-up step changes.
constexpr int32_t kStepResourceWaits = 3;
/// The intro camera's projection as the pre-game leaves it.
constexpr float kIntroFieldOfView = 45.0f;
constexpr float kIntroNearPlane = 0.1f;
constexpr float kIntroFarPlane = 1000.0f;

constexpr LineupPlayerRef kNoMorePlayers = {kLineupRoleEnd, 0, 0, {}};
constexpr LineupStep kEndStep = {kLineupScriptEnd, {{kNoMorePlayers}}, 0.0f, 0.0f, 0, 0, 0};

/// The two line-up sets. A normal match has no line-up steps; the special intro's entrance has four.
constexpr std::array<LineupStep, 1> kNormalScript = {{kEndStep}};
constexpr int32_t kQuarterTurn = 4194304;
constexpr std::array<LineupStep, 5> kSpecialScript = {{
    {4, {{{0, 0, 0, {}}, kNoMorePlayers}}, 25.0f, 60.0f, -kQuarterTurn, 0, 1},
    {5, {{{0, 0, 1, {}}, kNoMorePlayers}}, -25.0f, -60.0f, kQuarterTurn, 1, 1},
    {3, {{{0, 0, 0, {}}, kNoMorePlayers}}, 0.0f, 0.0f, 0, 0, 0},
    {2, {{{0, 0, 1, {}}, kNoMorePlayers}}, 0.0f, 0.0f, 0, 1, 0},
    kEndStep,
}};

constexpr std::array<LineupPlayerRef, 12> kNormalRolesTeam0 = {{{0, 0, 0, {}},
                                                                {3, 0, 0, {}},
                                                                {5, 0, 0, {}},
                                                                {6, 0, 0, {}},
                                                                {1, 0, 0, {}},
                                                                {2, 0, 0, {}},
                                                                {3, 1, 0, {}},
                                                                {4, 0, 0, {}},
                                                                {7, 0, 0, {}},
                                                                {8, 0, 0, {}},
                                                                {9, 0, 0, {}},
                                                                {kLineupRoleEnd, 0, 0, {}}}};
constexpr std::array<LineupPlayerRef, 12> kNormalRolesTeam1 = {{{12, 0, 1, {}},
                                                                {14, 0, 1, {}},
                                                                {13, 0, 1, {}},
                                                                {15, 0, 1, {}},
                                                                {10, 0, 1, {}},
                                                                {11, 0, 1, {}},
                                                                {12, 1, 1, {}},
                                                                {16, 0, 1, {}},
                                                                {16, 1, 1, {}},
                                                                {17, 0, 1, {}},
                                                                {18, 0, 1, {}},
                                                                {kLineupRoleEnd, 0, 1, {}}}};
constexpr std::array<LineupPlayerRef, 12> kSpecialRoles = {{{0, 0, 0, {}},
                                                            {3, 0, 0, {}},
                                                            {1, 0, 0, {}},
                                                            {14, 0, 0, {}},
                                                            {16, 0, 0, {}},
                                                            {3, 1, 0, {}},
                                                            {3, 2, 0, {}},
                                                            {3, 3, 0, {}},
                                                            {3, 4, 0, {}},
                                                            {3, 5, 0, {}},
                                                            {3, 6, 0, {}},
                                                            {kLineupRoleEnd, 0, 0, {}}}};

/// One of the two actor buffers, carved from the top of the main heap's free memory as the pre-game starts.
struct ActorBufferBlock {
    std::byte* base = nullptr;
    uint32_t size = 0;
};

struct PreGameModule {
    PreGameBlock* block = nullptr;
    /// Whether the pre-game holds a use of the presentation scenes' row (the row's use counts are outside any block,
    /// so this is too): only a use taken is given back.
    bool presentationRowHeld = false;
    /// The actor buffers are heap memory, which no block can hold; what they are for is the block's memory class.
    std::array<ActorBufferBlock, 2> buffers{};
    uint8_t specialIntroSound = 0;
};
PreGameModule pregame;

uint32_t PreGameSum(const PreGameBlock& b)
{
    FieldChecksum c;
    c.Add(b.state).Add(b.frameCount).Add(b.lineupScript).Add(b.introStream).Add(b.queuedIntroStream);
    c.Add(b.stepFrames).Add(b.currentActor).Add(b.nextActor).Add(b.previousActor).Add(b.setIndex);
    c.Add(b.setChosen).Add(b.stepActorStarted).Add(b.memoryClass).Add(b.specialIntro).Add(b.introFinished);
    return c.Add(b.stepIndex).Add(b.bufferRotation).Add(b.entranceOption).Add(b.openingReceiver).Value();
}

bool Online()
{
    return franchise::IsOnlineMatchMode();
}

bool PracticeMode()
{
    const franchise::GameModeType mode = franchise::GetGameModeType();
    return mode == franchise::GameModeType::Practice || mode == franchise::GameModeType::PracticeDrill;
}

/// Offline and without the special intro: a normal match's intro, with its two single actors.
bool NormalOfflineIntro()
{
    return !Online() && pregame.block->specialIntro == 0;
}

void ChooseSet()
{
    if (pregame.block == nullptr || pregame.block->setChosen != 0)
        return;
    pregame.block->setIndex = pregame.block->specialIntro != 0 ? 1 : 0;
    pregame.block->lineupScript = pregame.block->setIndex;
    pregame.block->setChosen = 1;
}

const LineupStep& StepAt(int32_t index)
{
    ChooseSet();
    const std::span<const LineupStep> script =
        pregame.block->lineupScript == 1 ? std::span<const LineupStep>(kSpecialScript) : kNormalScript;
    // A script always ends with its end record, past which no index is read.
    return script[std::min(static_cast<size_t>(std::max(index, 0)), script.size() - 1)];
}

void FreeActorBuffers()
{
    for (ActorBufferBlock& buffer : pregame.buffers) {
        if (buffer.base != nullptr)
            core::MemFree(buffer.base);
        buffer = {};
    }
}

/// The memory class from the main heap's largest free block; with class 1 or 2 the two buffers are taken from the
/// top of the heap, the first above the second. Heap memory is handed out, never merely pointed into, so that
/// nothing else is given the same bytes; when the heap cannot give both, there is no actor memory.
void DecideActorMemory()
{
    FreeActorBuffers();
    const ActorMemoryClass decided = ActorMemoryClassOf(core::MemLargestFree(core::MemHeapId::Main));
    pregame.block->memoryClass = decided.memoryClass;
    if (decided.memoryClass == kNoActorMemory)
        return;
    for (ActorBufferBlock& buffer : pregame.buffers) {
        buffer.base = static_cast<std::byte*>(
            core::MemAllocInHeap(core::MemHeapId::Main, decided.bufferSize, core::MemFlags::HighEnd));
        buffer.size = decided.bufferSize;
        if (buffer.base == nullptr) {
            FreeActorBuffers();
            pregame.block->memoryClass = kNoActorMemory;
            return;
        }
    }
}

/// The actor buffer that the next actor reads its animation into; the two take turns.
std::span<std::byte> TakeActorBuffer()
{
    ActorBufferBlock& buffer = pregame.buffers[pregame.block->bufferRotation & 1];
    pregame.block->bufferRotation ^= 1;
    return {buffer.base, buffer.base != nullptr ? buffer.size : 0};
}

void ReleaseActor(uint8_t& slot)
{
    if (slot != kNoActor)
        ActorSlotRelease(slot);
    slot = kNoActor;
}

void ReleaseActors()
{
    ReleaseActor(pregame.block->previousActor);
    ReleaseActor(pregame.block->currentActor);
    ReleaseActor(pregame.block->nextActor);
}

/// The next actor becomes the current one, the current the previous; the previous one goes.
void PromoteActors()
{
    PreGameBlock& b = *pregame.block;
    ReleaseActor(b.previousActor);
    b.previousActor = b.currentActor;
    b.currentActor = b.nextActor;
    b.nextActor = kNoActor;
}

/// An actor of the presentation row's scene of that kind into the next slot; kNoActor when none starts.
void RequestActor(int32_t kind, int32_t thirdOption)
{
    const std::span<std::byte> buffer = TakeActorBuffer();
    SceneRequest request;
    request.scene = kind;
    request.resourceRow = kPresentationActorRow;
    request.flags = kActorRequestFlags;
    request.options = {1, 1, thirdOption};
    pregame.block->nextActor = buffer.empty() ? kNoActor : ActorSlotStartInBuffer(request, buffer);
}

/// A single intro actor of a normal match: side 0's role-0 player at the intro's spot.
void StartSingleActor(int32_t kind)
{
    RequestActor(kind, 0);
    const uint8_t slot = pregame.block->nextActor;
    if (FieldPlayer* player = PlayerFindByRole(kSingleActorPlayer.side, static_cast<uint8_t>(kSingleActorPlayer.role),
                                               kSingleActorPlayer.nth))
        ActorSlotHand(slot, *player);
    ActorSlotPlace(slot, kSingleActorSpot);
}

/// The actor of a line-up step into the next slot; nothing for the end record.
void StartStepActor(int32_t index)
{
    const LineupStep& step = StepAt(index);
    if (step.actorKind == kLineupScriptEnd)
        return;
    if (pregame.block->memoryClass == 1 && Online()) {
        // Online a class-1 step starts no actor, yet uses its buffer's turn, so that the rotation stays in step.
        (void)TakeActorBuffer();
        return;
    }
    int32_t thirdOption = 1;
    if (step.actorKind >= kEntranceKindFirst && step.actorKind <= kEntranceKindLast) {
        thirdOption = pregame.block->entranceOption == 0 ? 1 : 0;
        pregame.block->entranceOption ^= 1;
    }
    RequestActor(step.actorKind, thirdOption);
}

void ShowFigure(FieldEntity& entity, bool visible)
{
    if (pending::SceneFigure* figure = pending::FigureAt(entity.figure)) {
        if (visible)
            figure->flags |= pending::kFigureVisible;
        else
            figure->flags &= static_cast<uint16_t>(~pending::kFigureVisible);
    }
}

void ShowOnFieldObjects()
{
    for (uint16_t object = kFirstShownObject; object <= kLastShownObject; ++object)
        if (pending::SceneFigure* figure = pending::FigureAt(object))
            figure->flags |= pending::kFigureVisible;
}

/// The first staff character of each team, hidden through the intro.
void ShowFirstStaff(bool visible)
{
    const StaffRoster* roster = GetStaffRoster();
    if (roster == nullptr)
        return;
    for (uint8_t side = 0; side < 2; ++side)
        if (StaffCharacter* first = roster->GroupMember(side, 0))
            ShowFigure(first->Entity(), visible);
}

/// The step's listed players, found by role, nth and side, and with the rest-of-side flag the rest of that side up
/// to 11 in all, shown and handed to the step's actor, which stands where the step says.
void PlaceStepPlayers(const LineupStep& step, uint8_t slot)
{
    std::array<FieldPlayer*, kPlayersPerSide> handed{};
    size_t count = 0;
    for (const LineupPlayerRef& ref : step.players) {
        if (ref.role == kLineupRoleEnd)
            break;
        FieldPlayer* player = PlayerFindByRole(ref.side, static_cast<uint8_t>(ref.role), ref.nth);
        if (player == nullptr || std::find(handed.begin(), handed.end(), player) != handed.end())
            continue;
        if (count == 0) {
            player->position = {step.x, step.y, 0.0f};
            player->heading = static_cast<core::Angle>(step.heading) & core::kAngleMask;
            ActorSlotPlace(slot, {step.x, step.y, step.heading});
        }
        handed[count++] = player;
    }
    if (step.restOfSide != 0)
        for (uint8_t index = 0; index < kPlayersPerSide && count < kPlayersPerSide; ++index) {
            FieldPlayer* player = PlayerRecordAt(step.side, index);
            if (player != nullptr && std::find(handed.begin(), handed.end(), player) == handed.end())
                handed[count++] = player;
        }
    for (size_t i = 0; i < count; ++i) {
        ShowFigure(*handed[i], true);
        ActorSlotHand(slot, *handed[i]);
    }
}

/// Between two line-up steps every player waits out of sight and the officials far off the field; in a drill both
/// sides stand on their formation spots instead.
void ClearTheField()
{
    if (PlayPhasesInDrill()) {
        PlayCallPlaceSides();
        return;
    }
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            if (FieldPlayer* player = PlayerRecordAt(side, index)) {
                player->position = {kPlayersOffFieldX, kPlayersOffFieldY, 0.0f};
                ShowFigure(*player, false);
                if (pending::SceneFigure* figure = pending::FigureAt(player->figure))
                    figure->position = player->position;
            }
    RefereesHide(kOfficialsOffField);
}

void HideBall()
{
    if (BallDrawObject* drawn = BallRenderObject(CurrentBall()))
        drawn->flags &= ~kBallDrawVisible;
}

/// The toss decides who receives the opening kick-off; the side in possession at a kick-off is the kicking side.
/// The ceremony's people then go back to their places.
void ApplyCoinToss()
{
    const int32_t receiver = CoinTossReceivingSide();
    pregame.block->openingReceiver = receiver;
    ScrimSetOffenseSide(1 - receiver);
    CoinTossEnd();
}

/// The players and the sideline's bench, shown once the intro or a line-up step no longer hides them.
void ShowPlayersAndSideline()
{
    PlayersSetFigureFlag(kFigureVisibleBit, true);
    (void)pending::SidelineSetVisible(kPreGameSidelineMask, true);  // whether they showed before is not needed
}

/// The players and the officials, outside a drill, and the sideline's bench.
void ShowTheField()
{
    (void)pending::SidelineSetVisible(kPreGameSidelineMask, true);  // whether they showed before is not needed
    if (!PlayPhasesInDrill()) {
        PlayersSetFigureFlag(kFigureVisibleBit, true);
        RefereesShow();
    }
}

/// The actors go and the intro camera's projection is set back.
void ReleaseActorsAndCamera()
{
    ReleaseActors();
    ActorSlotsReleaseAll();
    pending::IntroCameraProjectionReset(kIntroFieldOfView, kIntroNearPlane, kIntroFarPlane);
}

/// Every player's animation layers stop, so that none goes on with a clip of the intro's scenes.
void ResetPlayersAnimation()
{
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (FieldPlayer* player = PlayerRecordAt(side, i))
                anim::AnimLayersStopAll(player->layers, player->trackList, player->Tracks(), player);
}

void FinishPreGame()
{
    pregame.block->stepIndex = 0;
    ShowPlayersAndSideline();
    CaptainsLineup();
    ShowFirstStaff(true);
    ReleaseActors();
    ActorSlotsReleaseAll();
    ResetPlayersAnimation();
    pending::IntroCameraProjectionReset(kIntroFieldOfView, kIntroNearPlane, kIntroFarPlane);
    ShowTheField();
    pregame.block->introStream = -1;
    pregame.block->queuedIntroStream = -1;
    BallsSetRenderFlag(true);
    if (!CoinTossSetUp()) {
        pregame.block->state = PreGameState::CoinToss;
        return;
    }
    // Decided at once, the toss has no choices left to wait for: who receives is taken from it here, as the waiting
    // state takes it from a toss that ran.
    MatchScreenTransitionStart(kTransitionType, kTransitionFrames, 0);
    ApplyCoinToss();
    pregame.block->state = PreGameState::Done;
}

/// The line-up's first step once the intro is over: acted out offline, else the pre-game finishes.
void StartLineup()
{
    PreGameBlock& b = *pregame.block;
    pending::GameCameraMarkCut();
    if (NormalOfflineIntro())
        ReleaseActor(b.previousActor);
    const LineupStep& step = StepAt(b.stepIndex);
    if (step.actorKind == kLineupScriptEnd || Online()) {
        FinishPreGame();
        return;
    }
    b.state = PreGameState::WaitActor;
    PlaceStepPlayers(step, b.nextActor);
    HideBall();
    PromoteActors();
    StartStepActor(b.stepIndex + 1);
}

/// Whether the intro has run its course: online after its frames; offline with the special intro, when the sound
/// system is up, by the intro sound's position; otherwise after its frames.
bool IntroOver()
{
    if (Online() || pregame.block->specialIntro == 0 || !pending::SoundSystemReady())
        return pregame.block->frameCount >= kIntroFrames;
    const int32_t section = pending::SoundStreamSection(kIntroSoundStream);
    const int32_t position = pending::SoundStreamPosition(kIntroSoundStream);
    if (section == 0) {
        if (position > kIntroSoundFirstSectionEnd)
            pending::SoundStreamSwitchSection(kIntroSoundStream, 1);
        return false;
    }
    return position > kIntroSoundSecondSectionEnd;
}

void IntroStreamCheck()
{
    PreGameBlock& b = *pregame.block;
    const bool over = IntroOver();
    if (b.introStream != -1 && pending::CameraStreamRunning(b.introStream) && !over)
        return;
    if (b.queuedIntroStream == -1) {
        if (b.frameCount > kSecondIntroFrame && b.stepActorStarted == 0) {
            b.stepActorStarted = 1;
            StartStepActor(b.stepIndex);
        }
        if (!over)
            return;
        if (b.introStream != -1)
            pending::CameraStreamStop(b.introStream);
        b.introStream = -1;
        b.introFinished = 1;
        if (b.memoryClass == kNoActorMemory)
            FinishPreGame();
        else
            StartLineup();
        return;
    }
    if (b.introStream != -1)
        pending::CameraStreamStop(b.introStream);
    b.introStream = std::exchange(b.queuedIntroStream, -1);
    if (b.frameCount > kSecondIntroFrame && b.stepActorStarted == 0) {
        b.stepActorStarted = 1;
        if (NormalOfflineIntro())
            PromoteActors();
        StartStepActor(b.stepIndex);
    }
}

uint32_t IntroStreamFlags(uint32_t flags)
{
    return (Online() ? kIntroStreamOnline : kIntroStreamOffline) | flags;
}

void IntroUpdate()
{
    PreGameBlock& b = *pregame.block;
    if (b.introFinished == 0) {
        if (b.currentActor != kNoActor)
            (void)ActorSlotStep(b.currentActor);  // a single actor that has played holds until it is released
        IntroStreamCheck();
    }
    if (b.frameCount != kSecondIntroFrame || b.state != PreGameState::Intro)
        return;
    // The camera's flights are presentation: their variant is the scene's draw, which no rule reads.
    const int32_t variant = core::RandomInRange(core::RandomStream::Scene, kIntroVariants);
    b.queuedIntroStream = pending::CameraStreamStart(kSecondIntroKind, variant, IntroStreamFlags(kSecondIntroFlags));
    if (NormalOfflineIntro())
        StartSingleActor(kSecondSingleActor);
}

/// Whether the current step's actor still plays its step.
bool StepActorBusy()
{
    const uint8_t slot = pregame.block->currentActor;
    if (slot == kNoActor || !ActorSlotStep(slot))
        return false;
    return !ActorSlotHolding(slot) || ActorSlotAnimSpan(slot) > kHoldingSpanDone;
}

void NextLineupStep()
{
    PreGameBlock& b = *pregame.block;
    ++b.stepIndex;
    b.stepFrames = 0;
    const LineupStep& step = StepAt(b.stepIndex);
    if (step.actorKind == kLineupScriptEnd) {
        FinishPreGame();
        return;
    }
    ClearTheField();
    PlaceStepPlayers(step, b.nextActor);
    PromoteActors();
    MatchScreenTransitionStart(kTransitionType, kTransitionFrames, 0);
    for (int32_t wait = 0; wait < kStepResourceWaits; ++wait)
        pending::SceneResourcesWait();
    StartStepActor(b.stepIndex + 1);
}

void LineupStepsUpdate()
{
    PreGameBlock& b = *pregame.block;
    const bool busy = StepActorBusy();
    ++b.stepFrames;
    bool moveOn = !busy;
    if (!Online() && pending::SoundSystemReady() && !pending::SoundStreamRunning(kIntroSoundStream) &&
        b.stepFrames > kStepSoundFrames)
        moveOn = true;
    if (moveOn)
        NextLineupStep();
}

/// State 2: once the step's actor holds its first pose the players show; an actor that never started ends its
/// step at once.
void WaitActorUpdate()
{
    const uint8_t slot = pregame.block->currentActor;
    if (slot != kNoActor && !(ActorSlotStep(slot) && ActorSlotHolding(slot)))
        return;
    ShowPlayersAndSideline();
    pregame.block->state = PreGameState::LineupSteps;
}

/// The practice modes wait only for the drill's screen.
void PracticeUpdate()
{
    ShowPlayersAndSideline();
    if (pending::DrillScreenReady()) {
        SetPlayPhase(0, PlayPhase::PlayCall);
        return;
    }
    if (pending::ScreenLevelsIdle()) {
        pending::DrillScreensStartDrill();
        SetPlayPhase(0, PlayPhase::PopupWait);
    }
}

void GiveBackPresentation()
{
    if (std::exchange(pregame.presentationRowHeld, false))
        ActorResourceRelease(kPresentationActorRow);
    FreeActorBuffers();
}

class PreGameObject final : public PlayPhaseObject {
public:
    void Register() override
    {
        core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, pregame.block, kPreGameTag);
        if (block == nullptr)
            return;
        core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<PreGameBlock, PreGameSum>});
        core::CommitStateBlock(*block);
        std::memset(pregame.block, 0, sizeof(*pregame.block));
        pregame.block->queuedIntroStream = -1;
        // No stream and no actor yet: a drill, which skips the intro's set-up, has none to stop or release.
        pregame.block->introStream = -1;
        pregame.block->currentActor = kNoActor;
        pregame.block->nextActor = kNoActor;
        pregame.block->previousActor = kNoActor;
        const bool franchise = franchise::GetGameModeType() == franchise::GameModeType::Franchise;
        pregame.block->specialIntro =
            franchise && static_cast<int32_t>(franchise::GetSeasonWeekType()) == kChampionshipWeekType ? 1 : 0;
        StaffSetHeadMark(0);
        pending::IntroSoundStart(kIntroSoundStream, kIntroSoundLevel);
        pregame.specialIntroSound = 0;
    }

    /// A match torn down before its pre-game has left gives back what the pre-game holds.
    void Unregister() override
    {
        GiveBackPresentation();
        pregame.block = nullptr;
    }

    void Enter(int32_t) override
    {
        ChooseSet();
        pregame.block->bufferRotation = 0;
        if (!pregame.presentationRowHeld)
            pregame.presentationRowHeld = ActorResourceLoad(kPresentationActorRow);
        ReplayRecorder::ResetMarks(CurrentReplayRecorder());
        QuarterChange();
        ClockStartTimer(ClockTimer::Elapsed, 0);
        ScrimSetFlag(ScrimBit::BreakFlag, false);
        pregame.block->introFinished = PracticeMode() ? 1 : 0;
        if (pregame.block->introFinished == 0)
            HideForTheIntro();
        pending::SceneFinishCollisionEffects();
        RulesSetDown(kDownKickOff);
        SetCallMenusOpen();
        JoyMsgListen(PreGameSkipInput);
        pending::SetOnFieldDrawFilter(false);
        DecideActorMemory();
        if (Online())
            pending::OnlineConnectionScreenRequest();
        // The mode's class readies the sideline and places the players as the pre-game starts.
        if (GameClass* gameClass = GameClassForMode()) {
            gameClass->PrepareSideline();
            gameClass->PlacePlayers();
        }
    }

    void Update(float) override
    {
        ChooseSet();
        if (PracticeMode()) {
            PracticeUpdate();
        } else {
            switch (pregame.block->state) {
            case PreGameState::Intro:
                IntroUpdate();
                break;
            case PreGameState::LineupSteps:
                LineupStepsUpdate();
                break;
            case PreGameState::WaitActor:
                WaitActorUpdate();
                break;
            case PreGameState::CoinToss:
                if (TossChoicesPending())
                    break;
                ApplyCoinToss();
                pregame.block->state = PreGameState::Done;
                break;
            case PreGameState::Done:
                SetPlayPhase(0, PlayPhase::Break);
                break;
            }
        }
        if (pregame.block != nullptr)
            ++pregame.block->frameCount;
    }

    void Exit(int32_t) override
    {
        ReleaseActorsAndCamera();
        SetSideControlType(0, SideControlType::Field);
        SetSideControlType(1, SideControlType::Field);
        // The field itself needs no reset by the in-game systems here: what they keep of a side lasts one play and
        // the play call sets it afresh, placing both sides (their huddle marks and placed bytes cleared first).
        (void)pending::SetPlayerDrawSwitch(true);  // the switch it replaced is not needed: the players play now
        pending::PreGameDisplaysShow(true);
        BallsSetRenderFlag(true);
        ShowFirstStaff(true);
        ShowTheField();
        // No audible or hot route of the ceremony's players is carried into the opening kick-off.
        AudiblesClear();
        HotRoutesClear();
        float spotY = kKickOffSpotY;
        PenaltyApplyKickYards(spotY);
        ScrimSetBallSpot(0, spotY);
        RulesSetDown(kDownKickOff);
        RefereesAfterPlay(nullptr);
        JoyMsgUnlisten(PreGameSkipInput);
        GiveBackPresentation();
        if (!PlayPhasesInDrill())
            ShowOnFieldObjects();
        pregame.block->stepFrames = 0;
        pregame.block->setChosen = 0;
        pregame.block->stepActorStarted = 0;
        pregame.block->lineupScript = 0;
        pregame.block->setIndex = 0;
        pregame.block->stepIndex = 0;
        pending::SetOnFieldDrawFilter(true);
    }

private:
    /// Online and in the special intro the players and the bench stay hidden until the intro is over; the first
    /// staff character of each team stays out of sight and the officials wait off the field.
    static void HideForTheIntro()
    {
        pregame.block->currentActor = kNoActor;
        pregame.block->nextActor = kNoActor;
        pregame.block->previousActor = kNoActor;
        pregame.block->stepActorStarted = 0;
        const bool hidden = Online() || pregame.block->specialIntro != 0;
        (void)pending::SetPlayerDrawSwitch(!hidden);                       // the switch it replaced is not needed
        (void)pending::SidelineSetVisible(kPreGameSidelineMask, !hidden);  // nor whether they showed before
        pending::PreGameDisplaysShow(true);
        ShowFirstStaff(false);
        BallsSetRenderFlag(true);
        RefereesHide(kOfficialsOffField);
    }
};

}  // namespace

PlayPhaseObject& DefaultPreGameObject()
{
    static PreGameObject object;
    return object;
}

ActorMemoryClass ActorMemoryClassOf(size_t freeBytes)
{
    if (freeBytes >= kActorMemoryClass2Free)
        return {2, kActorBufferClass2};
    if (freeBytes < kActorMemoryClass1Free)
        return {0, 0};
    return {1, kActorBufferClass1};
}

void PreGameIntroRequest()
{
    if (pregame.block == nullptr)
        return;
    PreGameBlock& b = *pregame.block;
    int32_t kind = kPreferredIntroKind;
    int32_t variant = pending::CameraPreferredIntro();
    if (variant < 0) {
        kind = kStadiumIntroKind;
        int32_t stadium = 0;
        int32_t ownIntro = 0;
        const bool read = franchise::DbExec("select SGID into ? from GINF"_q, &stadium) == franchise::DbResult::Ok &&
                          franchise::DbExec("select SSft into ? from STAD where SGID = ?"_q, &ownIntro, stadium) ==
                              franchise::DbResult::Ok;
        // A stadium that cannot be read has no intro of its own, and the camera flies one of the common ones.
        variant = read && ownIntro != 0 ? 0 : core::RandomInRange(core::RandomStream::Scene, kIntroVariants);
    }
    b.introStream = pending::CameraStreamStart(kind, variant, IntroStreamFlags(kFirstIntroFlags));
    if (NormalOfflineIntro()) {
        StartSingleActor(kFirstSingleActor);
        PromoteActors();
    }
    pending::SceneResourcesWait();
}

const LineupPlayerRef* PreGameCaptainRoles(int32_t team)
{
    ChooseSet();
    if (pregame.block != nullptr && pregame.block->setIndex == 1)
        return kSpecialRoles.data();
    return team == 1 ? kNormalRolesTeam1.data() : kNormalRolesTeam0.data();
}

bool PreGameSpecialIntro()
{
    return pregame.block != nullptr && pregame.block->specialIntro != 0;
}

void PreGameSkipInput(int32_t controller, int32_t code, float value)
{
    constexpr std::array<int32_t, 7> kSkipCodes = {0, 6, 7, 8, 9, 12, 13};
    if (pregame.block == nullptr || value == 0 || pregame.block->frameCount <= kSkipFrame ||
        static_cast<int32_t>(pregame.block->state) > static_cast<int32_t>(PreGameState::WaitActor) || Online() ||
        std::find(kSkipCodes.begin(), kSkipCodes.end(), code) == kSkipCodes.end())
        return;
    // Once a side has a controller only its controllers may skip; before that any controller may.
    if ((SideHasController(0) || SideHasController(1)) && pending::MatchControllerSide(controller) < 0)
        return;
    (void)pending::SetPlayerDrawSwitch(true);  // the switch it replaced is not needed: the intro is over
    (void)pending::SidelineSetVisible(kPreGameSidelineMask, true);
    pending::GameCameraMarkCut();
    StaffPlaceAllOnSideline();
    ShowOnFieldObjects();
    pending::CrowdSoundStop();
    if (PlayPhasesInDrill()) {
        pregame.block->introFinished = 1;
        return;
    }
    FinishPreGame();
}

int32_t PreGameOpeningReceiver()
{
    return pregame.block != nullptr ? pregame.block->openingReceiver : 0;
}

}  // namespace match
