// The match's clock: ticks are fed in, and whole simulation steps are handed out and counted.
// It lives in the state block 'timg'. While that does not exist, feeding does nothing and every answer is 0.
#pragma once

#include <cstdint>

namespace core {

struct StateBlock;

enum class StepMode : int32_t { Fixed, AllAtOnce };

struct StepCounter {
    StepMode mode = StepMode::Fixed;
    int32_t step = 1;
    int32_t last = 0;  ///< what the last take handed out
    int32_t pending = 0;
};

void StepCounterAdd(StepCounter& counter, int32_t ticks);

/// One step if that many ticks are pending, else 0; or, all at once, whatever is pending.
int32_t StepCounterTake(StepCounter& counter);

/// Null when the block can't be registered, or the step is not positive.
[[nodiscard]] StateBlock* TickClockRegister(int32_t ticksPerStep);

void TickClockAddTime(int32_t ticks);

/// The ticks of one step, or 0 when none is due.
int32_t TickClockStep();

/// Whole steps since the start.
[[nodiscard]] uint32_t TickClockElapsed();
[[nodiscard]] int32_t TickClockLastStep();
[[nodiscard]] int32_t TickClockPending();

}  // namespace core
