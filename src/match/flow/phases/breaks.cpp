#include "match/flow/phases/breaks.h"
#include "match/engine/players/engine_services.h"
#include "match/people/staff_roster.h"

#include "match/control/joy_messages.h"
#include "match/control/side_control.h"
#include "match/engine/kicking/kick_launch.h"
#include "match/engine/players/fatigue.h"
#include "match/flow/phases/coin_toss.h"
#include "match/flow/phases/phase_objects.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_game.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_flags.h"
#include "match/flow/state/screen_hooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/event_list.h"

#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "franchise/data/text/ui_text.h"
#include "pending/audio.h"
#include "pending/match.h"
#include "pending/match_flow.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kBreakTag = "qend"_cc;
constexpr core::FourCc kOvertimeTag = "ovrt"_cc;
// The HUD's interrupt slots that the breaks show and hide.
constexpr int32_t kHudCoinTossSlot = 1;
constexpr int32_t kHudBreakSlot = 6;
/// The play-call menu's loading-item mode that makes none: the current item is dropped.
constexpr int32_t kLoadingItemNone = 5;
// The half time's popup: its texts, and its two buttons, to the break's screens or on with the break.
constexpr std::string_view kHalfTimeBody = "HT00";
constexpr std::string_view kHalfTimeTitle = "HT01";
constexpr std::string_view kBreakScreensButtonText = "PU05";
constexpr std::string_view kContinueButtonText = "CC13";
constexpr int32_t kBreakScreensButton = 0;
constexpr int32_t kContinueButton = 1;

struct BreakModule {
    BreakBlock* breakBlock = nullptr;
    OvertimeBlock* overtime = nullptr;
};
BreakModule breaks;

uint32_t QueueSum(FieldChecksum& c, const PhaseStepQueue& q)
{
    c.Add(q.count).Add(q.current);
    for (const PhaseStep& step : q.steps)
        c.Add(step.ops).Add(step.duration).AddBytes(step.data.data(), step.data.size());
    return c.Value();
}

uint32_t BreakSum(const BreakBlock& b)
{
    FieldChecksum c;
    QueueSum(c, b.steps);
    return c.Add(b.quarterAtEnter).Add(b.pending).Add(b.skipRequest).Value();
}

uint32_t OvertimeSum(const OvertimeBlock& b)
{
    FieldChecksum c;
    QueueSum(c, b.steps);
    return c.Add(b.state).Value();
}

bool TimeoutOrWarning()
{
    return TimeoutFlagged() || ClockRunoffHas(RunoffBit::WarningGiven);
}

/// The side that the user's controller plays, or none.
std::optional<int32_t> UserSide()
{
    const int32_t user = pending::GetUserSide();
    if (user == 0 || user == 1)
        return user;
    return std::nullopt;
}

bool UserSideOnField()
{
    const std::optional<int32_t> user = UserSide();
    return user && CurrentSideControlType(*user) == SideControlType::Field;
}

/// The break that a timeout or the warning began waits for the user's side to be back on the field. A user alone
/// against the computer, at a half time that nothing stopped, is asked first whether he goes to the break's screens.
void BreakDecision(BreakBlock& b)
{
    if (SideHasController(0) != SideHasController(1) && HalfTimeWithoutStops() && UserSideOnField()) {
        const std::string buttons = franchise::FormatText("%s|%s", franchise::LookupUiText(kBreakScreensButtonText),
                                                          franchise::LookupUiText(kContinueButtonText));
        MatchPopupRequest(MatchPopupKind::YesNo, franchise::LookupUiText(kHalfTimeTitle),
                          franchise::LookupUiText(kHalfTimeBody), buttons, BreakPopupAnswer);
        ClockFreezeTimer(ClockTimer::QuarterBreak);
        b.pending = BreakState::ClockRuns;
        return;
    }
    // A side nobody plays is always on the field.
    const SideControlType type = CurrentSideControlType(UserSide().value_or(0));
    if (type == SideControlType::Field || type == SideControlType::None)
        b.pending = BreakState::ClockRuns;
}

/// The listener that overtime's set-up keeps while it runs: it takes no input of its own.
void OvertimeInputListener(int32_t, int32_t, float) {}

/// The overtime's toss decides who receives its kick-off; the kicking side has the ball.
void ApplyOvertimeCoinToss()
{
    ScrimSetOffenseSide(1 - CoinTossReceivingSide());
}

}  // namespace

core::StateBlock* BreakBlockRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, breaks.breakBlock, kBreakTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<BreakBlock, BreakSum>});
    core::CommitStateBlock(*block);
    std::memset(breaks.breakBlock, 0, sizeof(*breaks.breakBlock));
    return block;
}

core::StateBlock* OvertimeBlockRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, breaks.overtime, kOvertimeTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<OvertimeBlock, OvertimeSum>});
    core::CommitStateBlock(*block);
    std::memset(breaks.overtime, 0, sizeof(*breaks.overtime));
    breaks.overtime->state = 1;
    return block;
}

namespace {

/// The sides change ends at a quarter's end, the spotted ball made dead again when the change leaves it off the spot.
void ChangeEndsAtBreak()
{
    ScrimChangeEnds(CameraRefresh::Yes, NegateSituation::No);
    // The change of ends moves the balls with the world but leaves the spot where it was, so a ball spotted before it
    // now lies off the spot. It is a dead ball again, for the fetch and the spot queued as the break ended to carry
    // back: left spotted, the snap would not wait for them and would put it in play where the mirror left it. At a
    // kick nobody fetches it, and the kick's own set-up places it.
    BallRecord* ball = CurrentBall();
    const FieldPoint spot = ScrimBallSpot();
    if (ScrimDown() != kDownKickOff && ball != nullptr && ball->state == static_cast<int32_t>(BallState::Spotted) &&
        (ball->position.x != spot.x || ball->position.y != spot.y))
        BallSetState(*ball, static_cast<int32_t>(BallState::Dead), 0);
}

}  // namespace

void BreakEnter(int32_t)
{
    BreakBlock& b = *breaks.breakBlock;
    pending::HudInterruptShow(kHudBreakSlot, 0);
    for (int32_t side = 0; side < 2; ++side)
        if (CurrentSideControlType(side) == SideControlType::PlayCall && SideHasController(side))
            SetSideControlType(side, SideControlType::Field);
    const bool stoppage = TimeoutOrWarning();
    b.pending = stoppage ? BreakState::WaitControl : BreakState::ClockRuns;
    b.skipRequest = 0;
    (void)HeartbeatTakeActive(MatchHeartbeat());  // a break ends the beat whether or not one ran
    RefereeFlagsReset();
    IGStateClearEvents();
    pending::SoundDirectorQuarter(ClockQuarter());
    StepQueueClear(b.steps);
    if (!stoppage)
        FatigueRecoverAll(FatigueRecovery::QuarterEnd);
    b.quarterAtEnter = ClockQuarter();
    // Outside drills the break is marked for the sideline walk. What the in-game systems keep of a side lasts one play
    // and is set afresh as the next line-up begins, so a side has nothing of its own to be reset here.
    if (!PlayPhasesInDrill())
        ScrimSetFlag(ScrimBit::BreakFlag, true);
    for (uint8_t side = 0; side < 2; ++side)
        if (StaffCharacter* head = StaffFindByRole(side, 0))
            head->StaffPlaceOnSideline();
    pending::SceneFinishCollisionEffects();
    if (!stoppage) {
        if (b.quarterAtEnter == 2)
            FatigueRecoverAll(FatigueRecovery::HalfTime);
        InjuriesAge(b.quarterAtEnter == 2 ? franchise::InjuryStage::HalfTime : franchise::InjuryStage::Quarter);
        ExchangeClockFlag(0);
        // The play before a quarter's end cannot be challenged across it; after a timeout or the warning it still can.
        ChallengeClearPossible();
    }
    if (b.quarterAtEnter >= 4 && ScrimScore(0) != ScrimScore(1))
        pending::CrowdBreakReaction();
    const bool online = franchise::IsOnlineMatchMode();
    const int32_t length =
        stoppage ? ClockTimerLength(ClockTimer::ShortBreak) : ClockTimerLength(ClockTimer::QuarterBreak);
    ClockSetTimer(ClockTimer::QuarterBreak, online ? 0 : length);
    ClockStartTimer(ClockTimer::QuarterBreak, 0);
    ClockThawTimer(ClockTimer::QuarterBreak);
    ClockStopTimer(ClockTimer::PlayClock);
    pending::PlayCallMenuLoadingItem(kLoadingItemNone);
    ScrimSetHurryUp(0, 0);
    ScrimSetHurryUp(1, 0);
    pending::PauseMenuSetCallback(BreakPauseCallback);
}

void BreakUpdate(float)
{
    BreakBlock& b = *breaks.breakBlock;
    const bool clockOut = ClockTimerCount(ClockTimer::QuarterBreak) <= 0;
    if ((clockOut || b.skipRequest == 1) && b.pending != BreakState::Ending && b.pending != BreakState::Leaving)
        b.pending = BreakState::Ending;
    switch (b.pending) {
    case BreakState::WaitControl:
        BreakDecision(b);
        break;
    case BreakState::Ending:
        b.pending = BreakState::Leaving;
        break;
    case BreakState::Leaving:
        BreakLeave();
        break;
    default:
        break;
    }
}

void BreakLeave()
{
    BreakBlock& b = *breaks.breakBlock;
    pending::HudInterruptHide(kHudBreakSlot);
    b.pending = BreakState::None;
    b.skipRequest = 0;
    const int32_t quarter = ClockQuarter();
    const bool timeLeft = ClockTimerCount(ClockTimer::GameClock) > 0;
    if (quarter == kQuarterGameOver && !timeLeft) {
        SetPlayPhase(0, PlayPhase::GameEnd);
        return;
    }
    if (quarter != kQuarterGameOver) {
        ClockStopTimer(ClockTimer::QuarterBreak);
        ClockStopTimer(ClockTimer::PlayClock);
        ClockAtReady();
    }
    if (TimeoutFlagged() || quarter == kQuarterGameOver) {
        RefereesAfterPlay(nullptr);
        SetPlayPhase(0, PlayPhase::PlayCall);
        return;
    }
    switch (quarter) {
    case 3:
        RefereesToBasePositions();
        // The side that received the opening kick-off kicks off the second half, and the toss's choice of ends
        // for the half is applied.
        ScrimSetOffenseSide(PreGameOpeningReceiver());
        TossApplyDirectionSecondHalf();
        SetUpKickoff();
        SetPlayPhase(0, PlayPhase::PlayCall);
        RefereesAfterPlay(nullptr);
        break;
    case kQuarterOvertime:
        SetPlayPhase(0, PlayPhase::OvertimeSetup);
        break;
    default:
        RefereesAfterPlay(nullptr);
        SetPlayPhase(0, PlayPhase::PlayCall);
        for (int32_t side = 0; side < 2; ++side)
            if (SideHasController(side) && CurrentSideControlType(side) == SideControlType::Field)
                SetSideControlType(side, SideControlType::PlayCall);
        break;
    }
}

void BreakExit(int32_t)
{
    IGStateClearEvents();
    pending::DeferredGameActionClear();
    if (!TimeoutOrWarning())
        ChangeEndsAtBreak();
    pending::PauseMenuClearCallback();
    pending::HudInterruptHide(kHudCoinTossSlot);
}

bool BreakPending()
{
    return breaks.breakBlock != nullptr && breaks.breakBlock->pending != BreakState::None;
}

void BreakSkip()
{
    if (breaks.breakBlock != nullptr)
        breaks.breakBlock->skipRequest = 1;
}

int32_t BreakQuarter()
{
    return breaks.breakBlock != nullptr ? breaks.breakBlock->quarterAtEnter : 0;
}

int32_t BreakHudKind()
{
    if (!BreakPending())
        return -1;
    return ClockRunoffHas(RunoffBit::TimeoutCalled) ? 1 : 0;
}

bool TimeoutFlagged()
{
    return ClockTimeoutCalled(0) || ClockTimeoutCalled(1);
}

void HoldBreakClock()
{
    if (breaks.breakBlock == nullptr)
        return;
    ClockFreezeTimer(ClockTimer::QuarterBreak);
    breaks.breakBlock->pending = BreakState::ClockFrozen;
}

void ReleaseBreakClock()
{
    if (breaks.breakBlock == nullptr)
        return;
    ClockThawTimer(ClockTimer::QuarterBreak);
    breaks.breakBlock->pending = BreakState::ClockRuns;
}

void BreakPauseCallback(int32_t opened)
{
    if (opened != 0)
        HoldBreakClock();
    else
        ReleaseBreakClock();
}

bool HalfTimeWithoutStops()
{
    return BreakQuarter() == 2 && !TimeoutFlagged() && !ClockRunoffHas(RunoffBit::WarningGiven);
}

void HalfTimeStatsOffer()
{
    if (HalfTimeWithoutStops())
        RequestStatsScreen();
}

void RequestStatsScreen()
{
    if (UserSideOnField())
        pending::MatchStatsScreenRequest();
}

void BreakPopupAnswer(int32_t button)
{
    if (button == kBreakScreensButton) {
        if (const std::optional<int32_t> user = UserSide())
            SetSideControlType(*user, SideControlType::QuarterBreak);
        return;
    }
    if (button != kContinueButton)
        return;
    ClockThawTimer(ClockTimer::QuarterBreak);
    if (breaks.breakBlock != nullptr)
        breaks.breakBlock->pending = BreakState::ClockRuns;
    if (HalfTimeWithoutStops())
        RequestStatsScreen();
}

void OvertimeEnter(int32_t)
{
    IGStateClearEvents();
    StepQueueClear(breaks.overtime->steps);
    breaks.overtime->state = 0;
    JoyMsgListen(OvertimeInputListener);
}

void OvertimeUpdate(float)
{
    OvertimeBlock& b = *breaks.overtime;
    switch (b.state) {
    case 0:
        b.state = ClockRunoffHas(RunoffBit::OvertimeMark) ? 1 : 4;
        break;
    case 1:
        RulesSetDown(kDownKickOff);
        (void)CoinTossSetUp();  // decided at once or not, state 2 waits for it
        b.state = 2;
        break;
    case 2:
        if (!TossChoicesPending())
            b.state = 3;
        break;
    case 3:
        ApplyOvertimeCoinToss();
        SetUpKickoff();
        CoinTossEnd();
        b.state = 4;
        break;
    default:
        RefereesAfterPlay(nullptr);
        SetPlayPhase(0, PlayPhase::PlayCall);
        break;
    }
}

void OvertimeExit(int32_t)
{
    IGStateClearEvents();
    JoyMsgUnlisten(OvertimeInputListener);
    SetSideControlType(0, SideControlType::Field);
    SetSideControlType(1, SideControlType::Field);
}

}  // namespace match
