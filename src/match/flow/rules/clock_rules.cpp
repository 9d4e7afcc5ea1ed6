// The clock's rules between and around plays: the run-off block, the frame's clock, the snap, the ready signal and
// the stop rules after a play, timeouts, the quarter's end and the two-minute warning.
#include "match/flow/records/game_info_copy.h"
#include "match/flow/rules/game_clock.h"
#include "match/people/staff_roster.h"

#include "match/control/side_control.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/fatigue.h"
#include "match/flow/phases/breaks.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/scoring_log.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/call_scripts.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_flags.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_by_play.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"
#include "match/setup/side_setup.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"

#include "core/four_cc.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "franchise/personnel/league/game_info.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/online.h"

#include <algorithm>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kRunoffTag = "clkr"_cc;
/// Option 4 of the option cache: an expired play clock is a delay foul.
constexpr int32_t kPlayClockOption = 4;
/// Option 0 of the option cache: the quarter length OQLN.
constexpr int32_t kQuarterLengthOption = 0;
constexpr int32_t kDelayOfGame = 1;
constexpr int32_t kTwoMinutes = 120;
constexpr int32_t kFiveMinutes = 300;
constexpr int32_t kLateRunoffSeconds = 10;
// The test against this is inclusive, so 1:59 left is late enough for the run-off and 2:00 is not.
constexpr int32_t kLateRunoffLimit = 119;
constexpr float kLateRunoffSpotY = 12.0f;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kLastRegulationQuarter = 4;
constexpr int32_t kHudWarningValue = 45;
/// The season week types in which an overtime may go on past one period.
constexpr int32_t kPlayoffWeekFirst = 50;
constexpr int32_t kPlayoffWeekLast = 125;
/// The delay foul's run-off spot test and the late-game stop rule, seconds.
constexpr int32_t kPenaltyClockStamp = 299;
// Compared with a plain greater-than: 45 seconds left falls under the two-minute side of the late
// foul test, 44 under the side that asks whether the fouler trails.
constexpr int32_t kDefensiveFoulLateSeconds = 44;
constexpr int32_t kOffenseScript3 = 3;

// The block pointer stays null until ClockRunoffInit has registered the block, so the accessors
// here test it first. The value for the display lies outside the block and takes no part in its
// checksum.
struct ClockRulesModule {
    ClockRunoff* block = nullptr;
    int16_t hudPlayClock = 0;
};
ClockRulesModule rules;

uint32_t Bits(RunoffBit bit)
{
    return static_cast<uint32_t>(bit);
}

// Without a block the bit is simply dropped, and Has then answers false, so the rules can run
// before the block exists.
void Set(RunoffBit bit)
{
    if (rules.block != nullptr)
        rules.block->flags |= Bits(bit);
}

void Clear(RunoffBit bit)
{
    if (rules.block != nullptr)
        rules.block->flags &= ~Bits(bit);
}

bool Has(RunoffBit bit)
{
    return rules.block != nullptr && (rules.block->flags & Bits(bit)) != 0;
}

// Serves two uses: with no second block it returns the checksum itself, with one it returns 1 when
// the two differ and 0 when they match. A field that is not added to the sum goes unnoticed in
// both, so a new field of the block belongs here too.
uint32_t RunoffChecksum(const void* data, const void* other)
{
    auto sum = [](const ClockRunoff& r) {
        FieldChecksum c;
        c.Add(r.flags).Add(r.caller).Add(r.stoppage).Add(r.timeoutsLeft[0]).Add(r.timeoutsLeft[1]);
        c.Add(r.timeoutCalled[0]).Add(r.timeoutCalled[1]).Add(r.firstSnap).Add(r.stepAccumulator);
        return c.Value();
    };
    const uint32_t mine = sum(*static_cast<const ClockRunoff*>(data));
    if (other == nullptr)
        return mine;
    return mine != sum(*static_cast<const ClockRunoff*>(other)) ? 1u : 0u;
}

int32_t GameClockSeconds()
{
    return ClockTimerCount(ClockTimer::GameClock);
}

bool DrillActive()
{
    return pending::PracticeDrillActive();
}

bool LiveBall()
{
    return CurrentPlayPhase() == PlayPhase::DuringPlay;
}

bool KickPlay()
{
    const PlayKind kind = CurrentPlayKind();
    return kind == PlayKind::KickOff || kind == PlayKind::KickBehind || kind == PlayKind::SafetyFreeKick ||
           kind == PlayKind::OnsideKick;
}

/// The delay foul's fouler: the offense's quarterback, else its first player.
FieldPlayer* DelayFouler()
{
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    FieldPlayer* quarterback = PlayerFindByRole(side, static_cast<uint8_t>(PositionCode::QB), 0);
    return quarterback != nullptr ? quarterback : PlayerRecordAt(side, 0);
}

/// Answers the result bits as they stand after the play clock's expiry: a late run-off counts the clock again.
int32_t PlayClockOut(int32_t result)
{
    // A kick returns before anything is touched: no foul, no stopped timer, and the bits go back
    // as they came.
    if (KickPlay())
        return result;
    // The delay is a foul only before the snap; a play clock that runs out once the ball is live calls nothing.
    if (ClockQuarter() != kQuarterGameOver && ScrimDown() != kDownKickOff && !LiveBall())
        CallPenalty(DelayFouler(), kDelayOfGame, nullptr, 1.0f);
    // ArmPlayClock reads this bit to choose the longer count, so it is dropped here and the next
    // play clock gets the normal one.
    Clear(RunoffBit::TimeoutCalled);
    ClockStopTimer(ClockTimer::PlayClock);
    Set(RunoffBit::StoppedUntilSnap);
    const int32_t offense = ScrimOffenseSide();
    // A tied offense does not count as trailing and loses no seconds.
    const bool trails = ScrimScore(offense) < ScrimScore(1 - offense);
    if (GameClockSeconds() <= kLateRunoffLimit && trails && ClockTimeoutsLeft(offense) == 0 &&
        ScrimDown() != kDownTry && ScrimBallSpot().y <= kLateRunoffSpotY) {
        // With 1:50 left, an offense that trails, has no timeouts and has the ball at y 12 or
        // lower loses ten seconds. Advancing by zero steps then gives fresh result bits, and since
        // ClockTick goes on with those, a game clock emptied by the run-off can end the quarter in
        // the same tick.
        ClockTakeSeconds(ClockTimer::GameClock, kLateRunoffSeconds);
        return ClockAdvance(0);
    }
    return result;
}

void GameClockOut()
{
    // QuarterMayEnd is more than a question: in the second and fourth quarters and overtime it
    // also sets or clears QuarterEndWaits. It is skipped once the end has been taken, and the
    // waiting bit is read only after it.
    if (Has(RunoffBit::QuarterEndTaken) || !QuarterMayEnd() || Has(RunoffBit::QuarterEndWaits) || LiveBall())
        return;
    // A break holds the phases, so no post-play would begin to decide the quarter's end: taken now it would be
    // lost, and the quarter would go on at 0:00. It is taken once the break is over.
    if (BreakPending())
        return;
    ClockStopTimer(ClockTimer::GameClock);
    ClockStopTimer(ClockTimer::PlayClock);
    Set(RunoffBit::StoppedUntilSnap);
    RulesEndPlay();
    ExchangeClockFlag(0);
    // Keeps later ticks from taking the same end again while the clock stands at zero, and makes
    // CanCallTimeout refuse. QuarterStartReset lifts it.
    Set(RunoffBit::QuarterEndTaken);
    Clear(RunoffBit::LateRestart);
    PostPlayReviewDeclined();
}

void TwoMinuteWarning()
{
    const int32_t quarter = ClockQuarter();
    // A live ball returns without marking the warning as given, so it is only put off: a play
    // snapped at 2:04 and dead at 1:55 brings the warning at 1:55, on the first whole step after
    // it. WarningGiven then keeps it from coming again.
    if (GameClockSeconds() > kTwoMinutes || DrillActive() || (quarter != 2 && quarter != 4) || LiveBall() ||
        Has(RunoffBit::WarningGiven))
        return;
    ClockStopTimer(ClockTimer::GameClock);
    ClockStopTimer(ClockTimer::PlayClock);
    Set(RunoffBit::WarningGiven);
    Set(RunoffBit::StoppedUntilSnap);
    Clear(RunoffBit::LateRestart);
    RulesEndPlay();
    PostPlayTimeoutRequested();
}

void AllTicks60()
{
    for (int32_t timer = 0; timer < kClockTimerCount; ++timer)
        ClockSetTimerTick(static_cast<ClockTimer>(timer), kModuleClockTick);
}

void StopGameClockUntilSnap()
{
    // The stop alone would not hold, because ClockAtReady could restart the clock on a
    // RestartAtReady bit set earlier. StoppedUntilSnap overrules that bit until ClockAtSnap clears
    // it.
    ClockStopTimer(ClockTimer::GameClock);
    Set(RunoffBit::StoppedUntilSnap);
}

/// The franchise's week type, when a franchise game runs.
int32_t WeekTypeNumber()
{
    return static_cast<int32_t>(franchise::GetSeasonWeekType());
}

bool FranchiseGame()
{
    return franchise::GetGameModeType() == franchise::GameModeType::Franchise;
}

/// Starts a stopped play clock for the next snap, with the longer count after a timeout; a review and a break keep
/// it stopped.
void ArmPlayClock()
{
    if (!ClockTimerIsRunning(ClockTimer::PlayClock) && !ReviewRunning() && CurrentPlayPhase() != PlayPhase::Break)
        ClockStartTimer(ClockTimer::PlayClock,
                        Has(RunoffBit::TimeoutCalled) ? kPlayClockAfterTimeout : kPlayClockNormal);
}

}  // namespace

int32_t QuarterLengthFromOption(int32_t oqln)
{
    // The option counts from zero, so 0 gives 60 seconds and 4 gives 300. A negative value is
    // taken as 0, which keeps the length at a minute or more.
    return (std::max(oqln, 0) + 1) * kSecondsPerMinute;
}

int32_t ClockModuleQuarterLength()
{
    // The default option stands in while the option cache is not ready, so a length can be had at
    // any time.
    return QuarterLengthFromOption(OptgReady() ? OptgGet(kQuarterLengthOption) : kDefaultQuarterOption);
}

int32_t ClockSecondsLeftInRegulation()
{
    const int32_t quarter = ClockQuarter();
    const int32_t left = GameClockSeconds();
    // Adds the full quarters still to come: in the second quarter of a 300-second game with 40
    // seconds left that is 40 + 300 * 2 = 640. The fourth quarter and overtime answer with the
    // clock alone.
    if (quarter >= 1 && quarter <= 3)
        return left + ClockTimerLength(ClockTimer::GameClock) * (kLastRegulationQuarter - quarter);
    return left;
}

int32_t ClockElapsedGameTime()
{
    // Further overtime periods keep the same quarter number, so their time is not added up. In the
    // third quarter of a 300-second game with 100 seconds left the answer is 300 * 3 - 100 = 800.
    const int32_t quarter = std::min(ClockQuarter(), kQuarterOvertime);
    const int32_t length = ClockTimerLength(ClockTimer::GameClock);
    // Before the first quarter the number is 0, and the product below would give a negative time.
    if (quarter == 0)
        return length - GameClockSeconds();
    return length * quarter - GameClockSeconds();
}

bool ClockLateInGame()
{
    const int32_t quarter = ClockQuarter();
    return (quarter == 4 || quarter == kQuarterOvertime) && GameClockSeconds() <= kFiveMinutes;
}

int32_t ClockAdvance(int32_t steps)
{
    // The rules are gathered afresh on each call, so a changed score or option counts from the
    // next step. Without a scrimmage block the scores are taken as equal.
    const ClockAdvanceRules advanceRules{.drill = DrillActive(),
                                         .playClockOption = OptgGet(kPlayClockOption) != 0,
                                         .scoresDiffer = ScrimBlockExists() && ScrimScore(0) != ScrimScore(1)};
    return ClockAdvanceTimers(steps, advanceRules);
}

void ClockTick(float steps)
{
    if (rules.block == nullptr)
        return;
    // Collects fractions of a step until a whole one is due. Updates of 0.4 give 0.4, 0.8 and 1.2;
    // the third advances the timers by one step and carries 0.2 over. It lies in the block, so it
    // is part of the checksum.
    float& accumulator = rules.block->stepAccumulator;
    accumulator += steps;
    if (accumulator < 1.0f)
        return;
    const auto whole = static_cast<int32_t>(accumulator);
    accumulator -= static_cast<float>(whole);
    int32_t result = 0;
    // Once the game is over the timers stand still, but the stoppage below goes on counting down.
    if (ClockQuarter() != kQuarterGameOver)
        result = ClockAdvance(whole);
    ClockLowerStoppage(whole);
    // The play clock has to come before the game clock, because PlayClockOut may answer with new
    // bits after a run-off and the test below must see those.
    if ((result & kClockPlayOut) != 0)
        result = PlayClockOut(result);
    if ((result & kClockGameOut) != 0)
        GameClockOut();
    TwoMinuteWarning();
}

void ClockAddPossessionTime(int32_t seconds)
{
    // The seconds go to the side on offense at the time of the call, so they have to be added
    // before possession changes hands.
    if (ScrimBlockExists())
        // A statistic that can't be written is the store's fault to report; the clock runs on regardless.
        TeamStatAddLogged(ScrimOffenseSide(), "tspt"_cc, seconds);
}

core::StateBlock* ClockRunoffInit()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, rules.block, kRunoffTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = RunoffChecksum});
    core::CommitStateBlock(*block);
    // Wiping the block comes before the timeouts are loaded, or the counts just read would be
    // lost.
    std::memset(rules.block, 0, sizeof(*rules.block));
    ClockTimeoutsFromGameInfo();
    // Lies outside the block, so the memset does not reach it.
    rules.hudPlayClock = 0;
    return block;
}

bool ClockRunoffExists()
{
    return rules.block != nullptr;
}

uint32_t ClockRunoffFlags(uint32_t mask)
{
    return rules.block != nullptr ? rules.block->flags & mask : 0;
}

bool ClockRunoffHas(RunoffBit bit)
{
    return Has(bit);
}

void ClockRunoffSetFlags(uint32_t mask)
{
    if (rules.block != nullptr)
        rules.block->flags |= mask;
}

void ClockRunoffClearFlags(uint32_t mask)
{
    if (rules.block != nullptr)
        rules.block->flags &= ~mask;
}

FieldEntity* ClockRunoffCaller()
{
    return rules.block != nullptr ? EntityFromHandle(rules.block->caller) : nullptr;
}

bool ClockRunoffHasCaller()
{
    return rules.block != nullptr && rules.block->caller != kNoEntity;
}

void ClockRunoffSetCaller(const FieldEntity* entity)
{
    // A null entity withdraws the pending caller, which lets CanCallTimeout answer yes again if
    // its other tests pass.
    if (rules.block != nullptr)
        rules.block->caller = entity != nullptr ? entity->Handle() : kNoEntity;
}

int32_t ClockTimeoutsLeft(int32_t side)
{
    // A side other than 0 or 1 has no timeouts, and neither has anyone without a block.
    // CallTimeout and CanCallTimeout rely on this as their range check.
    return rules.block != nullptr && (side == 0 || side == 1) ? rules.block->timeoutsLeft[static_cast<size_t>(side)]
                                                              : 0;
}

bool ClockTimeoutCalled(int32_t side)
{
    return rules.block != nullptr && (side == 0 || side == 1) &&
           rules.block->timeoutCalled[static_cast<size_t>(side)] != 0;
}

void ClockTimeoutsGet(int32_t& side0, int32_t& side1)
{
    side0 = ClockTimeoutsLeft(0);
    side1 = ClockTimeoutsLeft(1);
}

// Writes the counts through to the game info as well. ClockResetStoppage reads them back from
// there, so a count changed only in the block would be undone by it.
void ClockTimeoutsSet(int32_t side0, int32_t side1)
{
    if (rules.block == nullptr)
        return;
    rules.block->timeoutsLeft = {side0, side1};
    ClockTimeoutsToGameInfo();
}

void ClockTimeoutsToGameInfo()
{
    if (rules.block == nullptr)
        return;
    GameInfoCopyField("GHTO"_cc, rules.block->timeoutsLeft[0]);
    GameInfoCopyField("GATO"_cc, rules.block->timeoutsLeft[1]);
}

void ClockTimeoutsFromGameInfo()
{
    if (rules.block == nullptr)
        return;
    int32_t home = 0;
    int32_t away = 0;
    // If either field can't be read both counts become 0, so one side never plays on with a real
    // count against a made-up one.
    if (franchise::GameInfoField("GHTO"_cc, home) != franchise::DbResult::Ok ||
        franchise::GameInfoField("GATO"_cc, away) != franchise::DbResult::Ok) {
        home = 0;
        away = 0;
    }
    rules.block->timeoutsLeft = {home, away};
}

void ClockLowerStoppage(int32_t steps)
{
    // Steps beyond what is left are cut off at zero, which is the value that the timeout and play
    // clock tests take as no stoppage.
    if (rules.block != nullptr && rules.block->stoppage > 0)
        rules.block->stoppage = std::max(0, rules.block->stoppage - steps);
}

// Drops a timeout that was asked for but not yet taken. The counts come from the game info, so a
// mere request costs nothing.
void ClockResetStoppage()
{
    if (rules.block == nullptr)
        return;
    rules.block->timeoutCalled = {0, 0};
    rules.block->stoppage = 0;
    ClockTimeoutsFromGameInfo();
    rules.block->caller = kNoEntity;
}

int16_t ClockHudPlayClock()
{
    return rules.hudPlayClock;
}

bool CanCallTimeout(int32_t side)
{
    if (rules.block == nullptr)
        return false;
    // 255 asks only whether a timeout is possible at all, without looking at either side's own
    // count. Other numbers outside 0 and 1 fail on the count of zero.
    if (side != 255) {
        if (ClockTimeoutsLeft(side) <= 0 || ClockTimeoutCalled(side))
            return false;
    }
    // A caller still waiting for TimeoutStart blocks a second request from either side, and a
    // stoppage must have run out before the next can be asked for.
    if (rules.block->caller != kNoEntity || !PostPlayUsesPreviousSpot() || Has(RunoffBit::QuarterEndTaken) ||
        rules.block->stoppage > 0)
        return false;
    switch (CurrentPlayPhase()) {
    case PlayPhase::DuringPlay:
    case PlayPhase::Break:
    case PlayPhase::GameEnd:
    case PlayPhase::OvertimeSetup:
    case PlayPhase::ChallengeReview:
        return false;
    default:
        return !DrillActive();
    }
}

bool CallTimeout(int32_t side)
{
    // A positive count also proves that the block exists and that the side is 0 or 1, which the
    // unchecked decrement below needs.
    if (ClockTimeoutsLeft(side) <= 0)
        return false;
    --rules.block->timeoutsLeft[static_cast<size_t>(side)];
    ClockTimeoutsToGameInfo();
    Set(RunoffBit::TimeoutCalled);
    return true;
}

void TimeoutRequest(int32_t controller)
{
    // Only this entry refuses while the match setup is paused; TimeoutRequestFor goes ahead
    // regardless.
    if (MatchSetupPaused())
        return;
    TimeoutRequestFor(controller);
}

// Only records the request: the caller's handle and his side's mark. The count goes down later,
// when TimeoutStart finds the caller and passes his side to CallTimeout.
void TimeoutRequestFor(int32_t controller)
{
    const int32_t side = pending::MatchControllerSide(controller);
    if (side != 0 && side != 1)
        return;
    FieldPlayer* player = pending::ControllerPlayer(controller);
    if (player == nullptr)
        player = PlayerRecordAt(static_cast<uint8_t>(side), 0);
    // From here on the player's own team decides, not the controller's side, so the timeout is
    // charged to the team of the man who is recorded as its caller.
    if (player == nullptr || (player->team != 0 && player->team != 1) || !CanCallTimeout(player->team))
        return;
    const int32_t callers = player->team;
    // Makes CanCallTimeout refuse this side again until ClockAtSnap or ClockResetStoppage clears
    // the mark.
    rules.block->timeoutCalled[static_cast<size_t>(callers)] = 1;
    rules.block->caller = player->Handle();
    if (CurrentSideControlType(callers) == SideControlType::PlayCall)
        SetSideControlType(callers, SideControlType::Field);
    pending::HudRefresh();
}

bool TimeoutStart()
{
    // Saved first, because the play clock is started afresh further down and the count at the call
    // would be gone.
    rules.hudPlayClock = static_cast<int16_t>(ClockTimerCount(ClockTimer::PlayClock));
    // While the ball is live nothing is charged or stopped, and a pending caller stays pending,
    // yet the answer is true.
    if (LiveBall())
        return true;
    bool ok = true;
    // With no caller nobody is charged, but the stoppage below still runs.
    if (rules.block != nullptr && rules.block->caller != kNoEntity) {
        const FieldEntity* caller = EntityFromHandle(rules.block->caller);
        // A handle that no longer finds an entity charges the defense.
        const int32_t side = caller != nullptr ? caller->team : ScrimDefenseSide();
        if (side == 0 || side == 1)
            rules.block->timeoutCalled[static_cast<size_t>(side)] = 1;
        ok = (side == 0 || side == 1) && CallTimeout(side);
        // Cleared even when the timeout was refused, since a caller left here would block all
        // further requests.
        rules.block->caller = kNoEntity;
        // A linked match holds the stoppage back while the peer has not caught up with a refused timeout.
        if (!ok && pending::MatchNetworkWaitingForPeer())
            return false;
    }
    if (rules.block != nullptr)
        rules.block->stoppage = kTimeoutStoppageSteps;
    StopGameClockUntilSnap();
    RulesEndPlay();
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::StopClockAtEnd), true);
    // A review gets the normal count even if a timeout was called.
    if (ReviewRunning())
        ClockStartTimer(ClockTimer::PlayClock, kPlayClockNormal);
    else
        ClockStartTimer(ClockTimer::PlayClock,
                        Has(RunoffBit::TimeoutCalled) ? kPlayClockAfterTimeout : kPlayClockNormal);
    // Makes RulesBallSpotted leave the play clock alone until ClockAtSnap clears the bit;
    // ClockAtReady arms the clock without asking for it.
    Set(RunoffBit::TimeoutStoppage);
    Clear(RunoffBit::LateRestart);
    PlayCallClearHurryAllowed();
    FatigueRecoverAll(FatigueRecovery::Review);
    // A side without a controller learns of the timeout from the clock itself: the computer's timeout queries and its
    // call scripts read the timeouts left from this block, and no reaction of the computer keeps a notice of its own.
    return ok;
}

void ClockAtSnap()
{
    // QuarterEndTaken, WarningGiven and KeepTick are left out on purpose of the rule: they last
    // beyond a play. Were WarningGiven cleared here, the warning would come again after the next
    // play.
    ClockRunoffClearFlags(Bits(RunoffBit::StoppedUntilSnap) | Bits(RunoffBit::RestartAtReady) |
                          Bits(RunoffBit::TimeoutStoppage) | Bits(RunoffBit::QuarterEndWaits) |
                          Bits(RunoffBit::LateRestart) | Bits(RunoffBit::TimeoutCalled));
    if (rules.block != nullptr)
        rules.block->timeoutCalled = {0, 0};
    if (ClockTimerIsRunning(ClockTimer::PlayClock))
        ClockStopTimer(ClockTimer::PlayClock);
    AllTicks60();
    const int32_t down = ScrimDown();
    // A try and a kick-off do not start the game clock at the snap. A clock that is already
    // running is left as it is.
    if (!ClockTimerIsRunning(ClockTimer::GameClock) && down != kDownTry && down != kDownKickOff) {
        ClockStartTimer(ClockTimer::GameClock, 0);
        // QuarterChange sets this as the first quarter begins, and it is cleared here, so the
        // event is posted for the first timed snap only.
        if (rules.block != nullptr && rules.block->firstSnap != 0) {
            IGStatePostAt(static_cast<uint16_t>(EventCode::FirstTimedSnap), nullptr, 0, 0, 0);
            rules.block->firstSnap = 0;
        }
    }
}

void InjuryClockStop()
{
    // A clock that already stands needs no stoppage, and setting RestartAtReady for it could start
    // a clock that the play's end had stopped for another reason.
    if (rules.block == nullptr || DrillActive() || Has(RunoffBit::InjuryStoppage) ||
        !ClockTimerIsRunning(ClockTimer::GameClock))
        return;
    // The officials' stoppage for the injured man ends at the ready signal, as it does after a play that ran out of
    // bounds; a play whose own end keeps the clock stopped until the snap still does.
    ClockStopTimer(ClockTimer::GameClock);
    ClockRunoffSetFlags(Bits(RunoffBit::InjuryStoppage) | Bits(RunoffBit::RestartAtReady));
}

void InjuryClockReset()
{
    // RestartAtReady is left set, so the clock stopped for the injury can still start at the ready
    // signal.
    ClockRunoffClearFlags(Bits(RunoffBit::InjuryStoppage));
}

void ClockAtReady()
{
    const int32_t quarter = ClockQuarter();
    const int32_t left = GameClockSeconds();
    const int32_t down = ScrimDown();
    if (!ClockTimerIsRunning(ClockTimer::GameClock) && !Has(RunoffBit::StoppedUntilSnap) &&
        Has(RunoffBit::RestartAtReady) && down != kDownTry && down != kDownKickOff) {
        // In the second quarter the clock restarts with 2:00 or more left, in the fourth and
        // overtime with 5:00 or more. At 4:10 in the fourth it therefore waits for ClockAtSnap,
        // unless LateRestart was set for a late defensive foul.
        bool allowed = true;
        if (quarter == 2)
            allowed = left >= kTwoMinutes;
        else if (quarter == 4 || quarter == kQuarterOvertime)
            allowed = left >= kFiveMinutes;
        if (allowed || Has(RunoffBit::LateRestart))
            ClockStartTimer(ClockTimer::GameClock, 0);
    }
    // The play clock is armed whether or not the game clock was started.
    ArmPlayClock();
}

void RulesBallSpotted()
{
    // A timeout's stoppage keeps the play clock still until it has run out; the ready signal arms it then.
    if (Has(RunoffBit::TimeoutStoppage) || (rules.block != nullptr && rules.block->stoppage > 0))
        return;
    ArmPlayClock();
}

void ClockAfterPlay(const PlayResult& result)
{
    // Any result type but 0, or a change of possession since the snap, holds the game clock until
    // the next snap.
    if (result.resultType != 0 || ScrimOffenseSide() != ScrimSnapOffenseSide())
        StopGameClockUntilSnap();
    const bool changed = ScrimOffenseSide() != ScrimSnapOffenseSide();
    const bool foul = (PenaltyFlags() & static_cast<uint8_t>(PenaltyStateFlag::Pending)) != 0;
    // A called timeout alone does not give the longer count here; a pending foul, the timeout's
    // stoppage, a change of possession or a coming kick-off has to join it.
    const bool longClock = Has(RunoffBit::TimeoutCalled) &&
                           (foul || Has(RunoffBit::TimeoutStoppage) || changed || result.down == kDownKickOff);
    ClockSetTimer(ClockTimer::PlayClock, longClock ? kPlayClockAfterTimeout : kPlayClockNormal);
    ClockStartTimer(ClockTimer::PlayClock, 0);
    // After a warning given during the quarter the ticks are left as they are until ClockAtSnap
    // sets them. A quarter that began at 2:00 or less carries both bits and has them set here too.
    if (!(Has(RunoffBit::WarningGiven) && !Has(RunoffBit::KeepTick)))
        AllTicks60();
}

void ClockStopRuleLate()
{
    const int32_t quarter = ClockQuarter();
    const int32_t left = GameClockSeconds();
    if (quarter == 2 && left < kTwoMinutes)
        Set(RunoffBit::StoppedUntilSnap);
    else if (quarter == 4 || quarter == kQuarterOvertime)
        Set(left > kPenaltyClockStamp ? RunoffBit::RestartAtReady : RunoffBit::StoppedUntilSnap);
    else
        Set(RunoffBit::RestartAtReady);
}

void ClockStopRulesFromEvents()
{
    bool stop = false;
    bool afterSnap = false;
    bool foulBeforeSnap = false;
    const int32_t quarter = ClockQuarter();
    // Events are taken in list order, so a later one can overrule an earlier one. The loop only
    // sets bits and notes whether to stop; the game clock itself is stopped after it, so the
    // penalty case can still see it running.
    for (int32_t i = 0; i < IGStateEventCount(); ++i) {
        const IGStateEvent& event = *IGStateEventAt(i);
        switch (static_cast<EventCode>(event.code)) {
        case EventCode::Snap:
            afterSnap = true;
            break;
        case EventCode::PuntDowned:
        case EventCode::KickOffGained:
        case EventCode::Interception:
        case EventCode::Incomplete:
        case EventCode::EndsChanged:
            Set(RunoffBit::StoppedUntilSnap);
            stop = true;
            break;
        case EventCode::Penalty: {
            Clear(RunoffBit::LateRestart);
            const bool code2 = event.detailA == static_cast<uint32_t>(PenaltyKind::Offside);
            if (afterSnap) {
                // A foul after the snap is judged by the time stamped on its event, not by the
                // clock as it stands now. In the fourth quarter a stamp of 300 allows a start at
                // the ready signal, one of 299 does not.
                const int32_t stamp = event.clockStamp;
                if (quarter == 2)
                    Set(stamp >= kTwoMinutes ? RunoffBit::RestartAtReady : RunoffBit::StoppedUntilSnap);
                else if (quarter == 4 || quarter == kQuarterOvertime)
                    Set(stamp > kPenaltyClockStamp ? RunoffBit::RestartAtReady : RunoffBit::StoppedUntilSnap);
                else
                    Set(RunoffBit::RestartAtReady);
                stop = true;
                // After the snap only an offside, or a foul that follows one from before the snap,
                // goes on to the late test below.
                if (!code2 && !foulBeforeSnap)
                    break;
            } else {
                foulBeforeSnap = true;
            }
            const bool lateQuarter = quarter == 2 || quarter == 4 || quarter == kQuarterOvertime;
            if (lateQuarter && ClockTimerIsRunning(ClockTimer::GameClock) && PenaltyDefensiveFoul() != 0) {
                const int32_t left = GameClockSeconds();
                const int32_t fouler = PenaltySide();
                const bool foulerTrails = (fouler == 0 || fouler == 1) && ScrimScore(fouler) < ScrimScore(1 - fouler);
                // With 45 to 119 seconds left a defensive foul keeps the clock going whoever
                // leads; with 44 or fewer only if the fouling side trails. So 90 seconds passes,
                // 30 passes for a trailing side, and 150 does not.
                const bool keepsRunning = left > kDefensiveFoulLateSeconds ? left < kTwoMinutes : foulerTrails;
                if (keepsRunning) {
                    // ClockAtReady tests all three bits: StoppedUntilSnap would block the restart,
                    // RestartAtReady asks for it, and LateRestart passes the limits that apply
                    // late in a half.
                    Clear(RunoffBit::StoppedUntilSnap);
                    Set(RunoffBit::LateRestart);
                    Set(RunoffBit::RestartAtReady);
                    // Also cancels a stop noted by an earlier event; a later event may ask for one
                    // again.
                    stop = false;
                    break;
                }
            }
            stop = true;
            break;
        }
        case EventCode::ReviewResult:
            // A review's result counts as a dead ball only while ResultA is set, and then shares
            // the case below.
            if (!ChallengeFlagSet(ChallengeFlag::ResultA))
                break;
            [[fallthrough]];
        case EventCode::BallDead:
            // A dead ball with a subject follows the late rule for the quarter, one without waits
            // for the snap. Before any snap in the list the clock is stopped but no restart bit is
            // chosen.
            if (afterSnap) {
                if (event.subject != kNoEntity)
                    ClockStopRuleLate();
                else
                    Set(RunoffBit::StoppedUntilSnap);
            }
            stop = true;
            break;
        default:
            break;
        }
    }
    if (stop)
        ClockStopTimer(ClockTimer::GameClock);
    // The play clock stops whatever the events were.
    ClockStopTimer(ClockTimer::PlayClock);
}

bool QuarterMayEnd()
{
    if (DrillActive() || LiveBall() || !PostPlayUsesPreviousSpot())
        return false;
    const int32_t quarter = ClockQuarter();
    // A try is still played with no time left, except in overtime, where it does not hold up the
    // end.
    if (ScrimDown() == kDownTry && quarter != kQuarterOvertime)
        return false;
    if (quarter == 2 || quarter == 4 || quarter == kQuarterOvertime) {
        // A defensive foul keeps the period open. The bit makes GameClockOut hold off as well,
        // until a later call finds no such foul or ClockAtSnap clears it.
        if (PenaltyDefensiveFoul() != 0) {
            Set(RunoffBit::QuarterEndWaits);
            return false;
        }
        Clear(RunoffBit::QuarterEndWaits);
    }
    return true;
}

void QuarterChange()
{
    ClockStopTimer(ClockTimer::GameClock);
    const int32_t old = ClockQuarter();
    // Stored before the quarter number moves on, so the scores are filed under the quarter that
    // has just ended.
    if (FranchiseGame() && old >= 1 && old <= kQuarterOvertime)
        QuarterScoresStore(ScrimScore(1), old, ScrimScore(0));
    int32_t next = old;
    bool ended = false;
    switch (old) {
    // Quarter 0 is the time before the first quarter. It sets the timeouts and leads straight into
    // play, without a break.
    case 0:
        ClockTimeoutsSet(kTimeoutsPerHalf, kTimeoutsPerHalf);
        if (rules.block != nullptr)
            rules.block->firstSnap = 1;
        next = 1;
        break;
    case 1:
        next = 2;
        break;
    case 2:
        // The second half starts with full timeouts. Going into overtime sets none here, so the
        // counts of the second half carry over.
        ClockTimeoutsSet(kTimeoutsPerHalf, kTimeoutsPerHalf);
        Clear(RunoffBit::WarningGiven);
        Clear(RunoffBit::KeepTick);
        next = 3;
        break;
    case 3:
        next = 4;
        break;
    case 4:
        // A tied game goes on into overtime; any other ends.
        if (ScrimScore(0) == ScrimScore(1)) {
            next = kQuarterOvertime;
            break;
        }
        SetPlayPhase(0, PlayPhase::GameEnd);
        SetSideControlType(0, SideControlType::Field);
        SetSideControlType(1, SideControlType::Field);
        next = kQuarterGameOver;
        ended = true;
        break;
    case kQuarterOvertime: {
        ChallengeInit();
        const int32_t week = WeekTypeNumber();
        const bool playoff = FranchiseGame() && week >= kPlayoffWeekFirst && week <= kPlayoffWeekLast;
        const bool online = franchise::IsOnlineMatchMode();
        // Another period follows only for a tied franchise game in the playoff weeks, or a tied
        // online game outside the franchise. Otherwise the game ends, even with the scores level.
        if (ScrimScore(0) != ScrimScore(1) || (FranchiseGame() && !playoff) || (!FranchiseGame() && !online)) {
            SetPlayPhase(0, PlayPhase::GameEnd);
            next = kQuarterGameOver;
            ended = true;
        } else {
            Clear(RunoffBit::OvertimeMark);
        }
        break;
    }
    // Any other quarter number leaves with nothing changed but the stopped game clock.
    default:
        return;
    }
    const bool breakFollows = (old >= 1 && old <= 3) || (old == 4 && !ended) || (old == kQuarterOvertime && !ended);
    if (breakFollows)
        SetPlayPhase(0, PlayPhase::Break);
    if (!ended) {
        // Has to come before the two-minute test at the end, which reads the seconds of the new
        // period.
        ClockReloadGameClock();
        if (next == 1 || next == 3 || next == kQuarterOvertime)
            ScrimSetLastResultKind(0);
    }
    ClockSetQuarter(next);
    PbpPeriodLines(old, next, {ScrimScore(0), ScrimScore(1)}, {ClockTimeoutCalled(0), ClockTimeoutCalled(1)});
    Clear(RunoffBit::WarningGiven);
    Clear(RunoffBit::KeepTick);
    // The first overtime period starts with its own coin toss and kick-off; a further one plays on.
    if (old == 4 && next == kQuarterOvertime)
        Set(RunoffBit::OvertimeMark);
    // A quarter that starts at 2:00 or less has its warning marked as given, so none interrupts
    // it. A length option of 1 gives 120 seconds and falls under this, one of 2 gives 180 and does
    // not.
    if (GameClockSeconds() > kTwoMinutes || DrillActive())
        return;
    Set(RunoffBit::WarningGiven);
    Set(RunoffBit::KeepTick);
}

void QuarterStartReset()
{
    ClockStopTimer(ClockTimer::PlayClock);
    Set(RunoffBit::StoppedUntilSnap);
    ClockStopTimer(ClockTimer::GameClock);
    (void)QuarterMayEnd();  // marks a quarter's end that waits; the reset itself goes on either way
    // Lets GameClockOut take the end of the new quarter and lifts this bar to timeouts.
    Clear(RunoffBit::QuarterEndTaken);
    SoundEventPost(12);
}

void ClockBreakStart()
{
    PostPlaySetClockByte(0);
    FatigueRecoverAll(FatigueRecovery::Review);
    SetPlayPhase(0, PlayPhase::Break);
}

void ClockWarningPossible(const FieldEntity* entity)
{
    if (Has(RunoffBit::KeepTick) || ScrimState() != 0 || !Has(RunoffBit::WarningGiven) || GameClockSeconds() <= 0)
        return;
    int32_t sub = 0;
    BallGetState(CurrentBall(), &sub);
    if (sub == 1 || sub == 2)
        return;
    // Puts the entity in as the pending caller, so CanCallTimeout refuses until TimeoutStart or a
    // reset clears it.
    ClockRunoffSetCaller(entity);
    rules.hudPlayClock = kHudWarningValue;
}

void ClockAiTimeoutQuery()
{
    if (!PostPlayUsesPreviousSpot())
        return;
    PlayScriptRegisters registers;
    if (!SideHasController(ScrimOffenseSide()))
        RunOffenseScript(registers, kOffenseScript3);
    // The defense is asked only if it may call a timeout; the offense's script runs without that
    // test.
    if (!SideHasController(ScrimDefenseSide()) && CanCallTimeout(ScrimDefenseSide()))
        RunDefenseScript(registers, kOffenseScript3);
}

void ClockAiHumanQuery()
{
    // Only sides that a person plays are asked; until the players can be controlled no side is.
    if (!PostPlayUsesPreviousSpot())
        return;
    PlayScriptRegisters registers;
    if (SideHasController(ScrimOffenseSide()))
        RunOffenseScript(registers, kOffenseScript3);
    // Mirrors ClockAiTimeoutQuery for the sides that have a controller, with the same extra test
    // for the defense.
    if (SideHasController(ScrimDefenseSide()) && CanCallTimeout(ScrimDefenseSide()))
        RunDefenseScript(registers, kOffenseScript3);
}

}  // namespace match
