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
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/presnap/hot_routes.h"

#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "pending/audio.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"
#include "pending/render.h"

#include <array>
#include <cstring>
#include <utility>

namespace match {
namespace {

using namespace core::literals;

/// Where the officials wait, far off the field, while the teams are introduced.
constexpr float kOfficialsOffField = 290.0f;
constexpr core::FourCc kPreGameTag = "preg"_cc;
constexpr uint8_t kNoActor = 255;
/// The season week type of the championship, the one game with the special intro.
constexpr int32_t kChampionshipWeekType = 125;
/// Where the opening kick-off is placed.
constexpr float kKickOffSpotY = -20.0f;
/// Actor memory: the classes and the free memory they need. A match without a scene has no actor memory.
constexpr uint8_t kNoActorMemory = 0;
constexpr int32_t kSkipFrame = kIntroSkipAfterFrame;
/// The sideline's bench figures that the intro hides and the pre-game's end shows again.
constexpr uint32_t kPreGameSidelineMask = 0x3FFFC0;
/// The screen transition of a toss decided at once: type 1, 20 frames.
constexpr int32_t kTossTransitionType = 1;
constexpr int32_t kTossTransitionFrames = 20;
/// The actor-resource row of the match's presentation scenes, held from the pre-game's start to its end.
constexpr uint8_t kPresentationActorRow = 5;
/// The figure flag bit that shows a player.
constexpr uint32_t kFigureVisibleBit = 0;

/// The two line-up sets. A normal match has no line-up steps; the special intro's captains and entrance follow.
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

struct PreGameModule {
    PreGameBlock* block = nullptr;
    /// Whether the pre-game holds a use of the presentation scenes' row (the row's use counts are outside any block,
    /// so this is too): only a use taken is given back.
    bool presentationRowHeld = false;
};
PreGameModule pregame;

uint32_t PreGameSum(const PreGameBlock& b)
{
    FieldChecksum c;
    c.Add(b.state).Add(b.frameCount).Add(b.lineupScript).Add(b.introStream).Add(b.queuedIntroStream);
    c.Add(b.stepFrames).Add(b.currentActor).Add(b.nextActor).Add(b.previousActor).Add(b.setIndex);
    c.Add(b.setChosen).Add(b.stepActorStarted).Add(b.memoryClass).Add(b.specialIntro).Add(b.introFinished);
    return c.Add(b.stepIndex).Add(b.openingReceiver).Value();
}

void ChooseSet()
{
    if (pregame.block == nullptr || pregame.block->setChosen != 0)
        return;
    pregame.block->setIndex = pregame.block->specialIntro != 0 ? 1 : 0;
    pregame.block->lineupScript = pregame.block->setIndex;
    pregame.block->setChosen = 1;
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

/// The players, the officials outside a drill, and the sideline's bench, shown again once the intro is over.
void ShowTheField()
{
    (void)pending::SidelineSetVisible(kPreGameSidelineMask, true);  // whether they showed before is not needed
    if (!PlayPhasesInDrill()) {
        PlayersSetFigureFlag(kFigureVisibleBit, true);
        RefereesShow();
    }
}

void FinishPreGame()
{
    pregame.block->stepIndex = 0;
    CaptainsLineup();
    ActorSlotsReleaseAll();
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
    pending::MatchScreenTransitionStart(kTossTransitionType, kTossTransitionFrames);
    ApplyCoinToss();
    pregame.block->state = PreGameState::Done;
}

void IntroUpdate()
{
    if (pregame.block->introFinished != 0)
        return;
    // No camera stream runs without a window; the intro lasts its frames.
    if (pregame.block->frameCount < kIntroFrames)
        return;
    pregame.block->introFinished = 1;
    if (pregame.block->memoryClass == kNoActorMemory)
        FinishPreGame();
    else
        pregame.block->state = PreGameState::LineupSteps;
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
        pregame.block->introStream = -1;
        pregame.block->currentActor = kNoActor;
        pregame.block->nextActor = kNoActor;
        pregame.block->previousActor = kNoActor;
        const bool franchise = franchise::GetGameModeType() == franchise::GameModeType::Franchise;
        pregame.block->specialIntro =
            franchise && static_cast<int32_t>(franchise::GetSeasonWeekType()) == kChampionshipWeekType ? 1 : 0;
    }
    void Unregister() override { pregame.block = nullptr; }

    void Enter(int32_t) override
    {
        if (!pregame.presentationRowHeld)
            pregame.presentationRowHeld = ActorResourceLoad(kPresentationActorRow);
        ReplayRecorder::ResetMarks(CurrentReplayRecorder());
        QuarterChange();
        ClockStartTimer(ClockTimer::Elapsed, 0);
        ScrimSetFlag(ScrimBit::BreakFlag, false);
        pregame.block->introFinished = PlayPhasesInDrill() ? 1 : 0;
        if (pregame.block->introFinished == 0) {
            pregame.block->currentActor = kNoActor;
            pregame.block->nextActor = kNoActor;
            pregame.block->previousActor = kNoActor;
            pregame.block->stepActorStarted = 0;
            // Online and in the special intro the players and the bench stay hidden until the intro is over.
            const bool hidden = franchise::IsOnlineMatchMode() || pregame.block->specialIntro != 0;
            (void)pending::SetPlayerDrawSwitch(!hidden);                       // the switch it replaced is not needed
            (void)pending::SidelineSetVisible(kPreGameSidelineMask, !hidden);  // nor whether they showed before
            BallsSetRenderFlag(true);
            RefereesHide(kOfficialsOffField);
        }
        pending::SceneFinishCollisionEffects();
        RulesSetDown(kDownKickOff);
        SetCallMenusOpen();
        JoyMsgListen(PreGameSkipInput);
        pending::SetOnFieldDrawFilter(false);
        pregame.block->memoryClass = kNoActorMemory;
        if (franchise::IsOnlineMatchMode())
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
        switch (pregame.block->state) {
        case PreGameState::Intro:
            IntroUpdate();
            break;
        case PreGameState::LineupSteps:
        case PreGameState::WaitActor:
            // Without actors a line-up step ends at once; the pre-game then finishes.
            FinishPreGame();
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
        if (pregame.block != nullptr)
            ++pregame.block->frameCount;
    }

    void Exit(int32_t) override
    {
        ActorSlotsReleaseAll();
        SetSideControlType(0, SideControlType::Field);
        SetSideControlType(1, SideControlType::Field);
        // The field itself needs no reset by the in-game systems here: what they keep of a side lasts one play and
        // the play call sets it afresh, placing both sides (their huddle marks and placed bytes cleared first).
        (void)pending::SetPlayerDrawSwitch(true);  // the switch it replaced is not needed: the players play now
        BallsSetRenderFlag(true);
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
        if (std::exchange(pregame.presentationRowHeld, false))
            ActorResourceRelease(kPresentationActorRow);
        pregame.block->stepFrames = 0;
        pregame.block->lineupScript = 0;
        pregame.block->setIndex = 0;
        pregame.block->stepIndex = 0;
        pending::SetOnFieldDrawFilter(true);
    }
};

}  // namespace

PlayPhaseObject& DefaultPreGameObject()
{
    static PreGameObject object;
    return object;
}

void PreGameIntroRequest()
{
    // The intro's camera streams and actors are the scene's; a match without one only counts the intro's frames.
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
        static_cast<int32_t>(pregame.block->state) > static_cast<int32_t>(PreGameState::WaitActor) ||
        franchise::IsOnlineMatchMode() || std::find(kSkipCodes.begin(), kSkipCodes.end(), code) == kSkipCodes.end())
        return;
    // Once a side has a controller only its controllers may skip; before that any controller may.
    if ((SideHasController(0) || SideHasController(1)) && pending::ControllerPlayerSide(controller) < 0)
        return;
    (void)pending::SetPlayerDrawSwitch(true);  // the switch it replaced is not needed: the intro is over
    pending::GameCameraMarkCut();
    StaffPlaceAllOnSideline();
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
