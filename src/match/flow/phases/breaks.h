// The breaks of the game, overtime's set-up and the game's end. A break (phase 6) is the one before the first
// quarter, each quarter's end, half time, a timeout and the two-minute warning: while it is pending no other phase
// may start, and as it ends it chooses the next play call, the second half's kick-off, overtime or the end. Phase 9
// tosses the coin for overtime; phase 7 plays the ceremony chosen from the score and the season and then tears the
// match down. Headless, popups take their computer answer and the ceremony is skipped. Blocks 'qend', 'ovrt', 'gend'.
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

/// The 'gend' block.
struct GameEndBlock {
    PhaseStepQueue steps;
    int32_t ceremony;  ///< index of the chosen ceremony, -1 none
    int32_t state;
    int32_t frameCount;
    int32_t ceremonyIndex;
    uint8_t currentActor;
    uint8_t nextActor;
    uint8_t previousActor;
    uint8_t ceremonyChosen;
    uint8_t sidesSwapped;
    uint8_t spare0;
    uint8_t skip;
    uint8_t spare1;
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

/// 0 side 0 leads at its end, 1 otherwise, 2 and 3 the season's final, 4 a tie (no ceremony).
[[nodiscard]] int32_t ChooseGameEndCeremony();
[[nodiscard]] int32_t GameEndRoleList(int32_t side);
/// 0 side 0 leads, 1 side 1 leads, 2 tie.
[[nodiscard]] int32_t GameEndWinner();
void SkipGameEnd();
[[nodiscard]] int32_t GameEndActorIndex(int32_t index);
[[nodiscard]] float GameEndCameraBlend();
[[nodiscard]] int32_t GameEndState();

}  // namespace match
