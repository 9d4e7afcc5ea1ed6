// The breaks of the game, overtime's set-up and the game's end. A break (phase 6) is the one before the first
// quarter, each quarter's end, half time, a timeout and the two-minute warning: while it is pending no other phase
// may start, and as it ends it chooses the next play call, the second half's kick-off, overtime or the end. Phase 9
// tosses the coin for overtime; phase 7, the game's end, has a file of its own. Headless, popups take their computer
// answer. Blocks 'qend' and 'ovrt'.
#pragma once

#include "match/flow/phases/phase_steps.h"

#include <array>
#include <cstdint>

namespace core {
struct StateBlock;
}

namespace match {

enum class BreakState : int32_t { None = 0, WaitControl = 1, ClockRuns = 2, ClockFrozen = 3, Ending = 4, Leaving = 5 };

/// The 'qend' block.
struct BreakBlock {
    PhaseStepQueue steps;
    int32_t quarterAtEnter;
    BreakState pending;
    int32_t spare0;
    int32_t skipRequest;
    int32_t spare1;
};

/// The 'ovrt' block.
struct OvertimeBlock {
    PhaseStepQueue steps;
    int32_t state;
};

/// The break clock's lengths, seconds.
inline constexpr int32_t kQuarterBreakSeconds = 120;
inline constexpr int32_t kShortBreakSeconds = 30;

[[nodiscard]] core::StateBlock* BreakBlockRegister();
[[nodiscard]] core::StateBlock* OvertimeBlockRegister();
void BreakEnter(int32_t argument);
void BreakUpdate(float steps);
void BreakExit(int32_t argument);
void BreakLeave();
[[nodiscard]] bool BreakPending();
void BreakSkip();
[[nodiscard]] int32_t BreakQuarter();
[[nodiscard]] int32_t BreakHudKind();
[[nodiscard]] bool TimeoutFlagged();
void HoldBreakClock();
void ReleaseBreakClock();
void BreakPauseCallback(int32_t opened);
[[nodiscard]] bool HalfTimeWithoutStops();
void HalfTimeStatsOffer();
void RequestStatsScreen();
void BreakPopupAnswer(int32_t button);

void OvertimeEnter(int32_t argument);
void OvertimeUpdate(float steps);
void OvertimeExit(int32_t argument);

}  // namespace match
