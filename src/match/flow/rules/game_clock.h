// The match's timers: the play clock, the game clock of the quarter and five others, with the quarter they belong
// to, all in the state block 'clck' so that a replay brings the clock back with the rest of the match. A timer's
// second lasts its tick in clock steps (60); between plays the play clock's and the game clock's seconds last an
// eighth longer. The block lives in the state group that the game's state module made; while there is none, every
// timer reads 0 and changes nothing.
#pragma once

#include "match/flow/state/play_result_fwd.h"

#include <array>
#include <cstdint>

namespace core {
struct StateBlock;
}

namespace match {

enum class ClockTimer : int32_t {
    PlayClock = 0,
    GameClock = 1,
    Elapsed = 2,  ///< game time counted up, back to 0 after a day
    QuarterBreak = 3,
    ShortBreak = 4,
    Spare = 5,
    QuarterLength = 6,
};
inline constexpr int32_t kClockTimerCount = 7;

/// Whether the steps fall in a play or between plays, where the play and game clocks run slower.
enum class ClockPhase : uint8_t { InPlay, BetweenPlays };

/// The quarter length and the tick that the clock module starts the clock with.
inline constexpr int32_t kModuleQuarterLength = 120;
inline constexpr int32_t kModuleClockTick = 60;

/// Registers the block with every timer stopped; null when there is no state group to hold it.
[[nodiscard]] core::StateBlock* ClockInit(int32_t quarterLength, int32_t tick);
[[nodiscard]] bool ClockBlockExists();

/// 0 before the game, 1 to 4, 5 overtime, 6 once it is over; 0 without the block.
[[nodiscard]] int32_t ClockQuarter();
[[nodiscard]] int32_t ClockPreviousQuarter();
/// Which time the clock gives the match's scoreboard: 1 while the break between quarters counts down, 0 while a
/// quarter (or overtime) is under way, 2 before the game and once it is over, when neither runs.
[[nodiscard]] int32_t ClockMode();

void ClockStopTimer(ClockTimer timer);
/// Seconds of 0 start the timer where it stands.
void ClockStartTimer(ClockTimer timer, int32_t seconds);
void ClockSetTimer(ClockTimer timer, int32_t seconds);
/// A frozen timer ignores the steps that pass.
void ClockFreezeTimer(ClockTimer timer);
void ClockThawTimer(ClockTimer timer);
void ClockSetQuarterLength(int32_t seconds);
void ClockSetTimerTick(ClockTimer timer, int32_t steps);

[[nodiscard]] int32_t ClockTimerCount(ClockTimer timer);
[[nodiscard]] int32_t ClockTimerLength(ClockTimer timer);
[[nodiscard]] int32_t ClockTimerTick(ClockTimer timer);
[[nodiscard]] bool ClockTimerIsRunning(ClockTimer timer);

/// Counts a timer down by that many steps (it stops at 0), or the elapsed timer up; a stopped timer is counted all
/// the same, for its caller decides when it runs.
void ClockTimerCountSteps(ClockTimer timer, int32_t steps, ClockPhase phase);

}  // namespace match

namespace match {

struct FieldEntity;
struct FieldPlayer;

/// Result bits of ClockAdvance.
inline constexpr int32_t kClockGameOut = 0x1;  ///< the game clock ran out, or overtime is decided
inline constexpr int32_t kClockPlayOut = 0x2;

inline constexpr int32_t kQuarterOvertime = 5;
inline constexpr int32_t kQuarterGameOver = 6;
/// The play clock's starts.
inline constexpr int32_t kPlayClockNormal = 40;
inline constexpr int32_t kPlayClockAfterTimeout = 60;
inline constexpr int32_t kPlayClockRunoff = 25;
inline constexpr int32_t kTimeoutsPerHalf = 3;
/// Clock steps of a timeout's stoppage.
inline constexpr int32_t kTimeoutStoppageSteps = 240;

/// The stop-and-run rules between plays, in the run-off block 'clkr'.
enum class RunoffBit : uint32_t {
    StoppedUntilSnap = 1u << 0,
    RestartAtReady = 1u << 1,
    WarningGiven = 1u << 2,  ///< the two-minute warning of this half has been given, or is not due
    TimeoutStoppage = 1u << 3,
    QuarterEndTaken = 1u << 4,
    QuarterEndWaits = 1u << 5,
    OvertimeMark = 1u << 6,
    KeepTick = 1u << 7,
    LateRestart = 1u << 8,
    TimeoutCalled = 1u << 9,
    InjuryStoppage = 1u << 10,  ///< the game clock was stopped for an injury of this play
};

/// The 'clkr' block.
struct ClockRunoff {
    uint32_t flags;
    uint32_t caller;  ///< entity reference word of the timeout caller
    int32_t stoppage;
    std::array<int32_t, 2> timeoutsLeft;
    std::array<uint8_t, 2> timeoutCalled;
    uint8_t firstSnap;  ///< the first timed snap of the game is still to come
    uint8_t spare;
    /// The clock steps handed over but not yet counted; kept with the rest so that a restored match counts alike.
    float stepAccumulator;
};

void ClockSetQuarter(int32_t quarter);
[[nodiscard]] int32_t ClockResultFlags();
void ClockSetResultFlags(int32_t mask);
/// Count + 1, and a whole second to go.
void ClockTimerStepUp(ClockTimer timer);
[[nodiscard]] int32_t ClockSecondsLeftInRegulation();
[[nodiscard]] int32_t ClockElapsedGameTime();
[[nodiscard]] bool ClockLateInGame();
/// Counts the steps into the running timers and answers the result bits.
int32_t ClockAdvance(int32_t steps);
/// The frame's clock: whole steps are counted in, and the play clock's delay, the quarter's end and the two-minute
/// warning are called.
void ClockTick(float steps);
void ClockAddPossessionTime(int32_t seconds);

[[nodiscard]] core::StateBlock* ClockRunoffInit();
[[nodiscard]] bool ClockRunoffExists();
[[nodiscard]] uint32_t ClockRunoffFlags(uint32_t mask);
[[nodiscard]] bool ClockRunoffHas(RunoffBit bit);
void ClockRunoffSetFlags(uint32_t mask);
void ClockRunoffClearFlags(uint32_t mask);
[[nodiscard]] FieldEntity* ClockRunoffCaller();
[[nodiscard]] bool ClockRunoffHasCaller();
void ClockRunoffSetCaller(const FieldEntity* entity);
[[nodiscard]] int32_t ClockTimeoutsLeft(int32_t side);
[[nodiscard]] bool ClockTimeoutCalled(int32_t side);
void ClockTimeoutsGet(int32_t& side0, int32_t& side1);
/// Also writes the game-info record.
void ClockTimeoutsSet(int32_t side0, int32_t side1);
void ClockTimeoutsToGameInfo();
void ClockTimeoutsFromGameInfo();
void ClockLowerStoppage(int32_t steps);
void ClockResetStoppage();
[[nodiscard]] int16_t ClockHudPlayClock();

/// 255 asks for no particular side.
[[nodiscard]] bool CanCallTimeout(int32_t side);
/// Takes one of the side's timeouts; false when it has none.
bool CallTimeout(int32_t side);
/// A controller's timeout, unless the game is paused.
void TimeoutRequest(int32_t controller);
void TimeoutRequestFor(int32_t controller);
/// The post-play's start of a called timeout; false when the network refuses it.
bool TimeoutStart();

void ClockAtSnap();
void ClockAtReady();
/// The ball is spotted for the next snap: the play clock is armed, unless it already runs, a review is on or the
/// match is in a break. The ready signal arms it the same way on every frame before the snap.
void RulesBallSpotted();
void ClockAfterPlay(const PlayResult& result);
void ClockStopRulesFromEvents();
void ClockStopRuleLate();
/// An injury on the field stops the running game clock, once a play and never in a drill, until the ready signal
/// before the next snap; the snap's reset lets the next play's injury stop it again.
void InjuryClockStop();
void InjuryClockReset();

/// The end of a quarter: the next quarter, overtime or the game's end, and the phase that carries it out.
void QuarterChange();
[[nodiscard]] bool QuarterMayEnd();
void QuarterStartReset();
void ClockBreakStart();
void ClockWarningPossible(const FieldEntity* entity);
void ClockAiTimeoutQuery();
void ClockAiHumanQuery();

/// What ClockAdvance takes from the rest of the match: a drill reloads the game clock; the play-clock option makes
/// an expired play clock a foul; a score that breaks an overtime tie ends it.
struct ClockAdvanceRules {
    bool drill = false;
    bool playClockOption = true;
    bool scoresDiffer = false;
};
/// The timers' part of ClockAdvance, with the match's answers given.
int32_t ClockAdvanceTimers(int32_t steps, const ClockAdvanceRules& rules);
/// The game clock back to the quarter's length.
void ClockReloadGameClock();
/// Takes seconds off a timer, not below 0, and starts a whole second.
void ClockTakeSeconds(ClockTimer timer, int32_t seconds);

/// The clock module's quarter length from the game option OQLN (minutes less one): (OQLN + 1) x 60 seconds.
[[nodiscard]] int32_t QuarterLengthFromOption(int32_t oqln);
/// The game option's default, a quarter of 15 minutes.
inline constexpr int32_t kDefaultQuarterOption = 14;
/// The quarter length the clock module starts the clock with: the game option as the option cache holds it, or the
/// option's default before the cache is filled.
[[nodiscard]] int32_t ClockModuleQuarterLength();

}  // namespace match
