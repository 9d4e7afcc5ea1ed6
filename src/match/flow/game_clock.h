// The match's timers: the play clock, the game clock of the quarter and five others, with the quarter they belong
// to, all in the state block 'clck' so that a replay brings the clock back with the rest of the match. A timer's
// second lasts its tick in clock steps (60); between plays the play clock's and the game clock's seconds last an
// eighth longer. The block lives in the state group that the game's state module made; while there is none, every
// timer reads 0 and changes nothing.
#pragma once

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
