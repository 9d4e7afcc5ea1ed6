/*
 * Runs one shared hook at intervals: FranTickHook is polled and calls it once the period has
 * passed since the last call or FranTickReset.
 */
#include "franchise/data/tick_hook.h"

#include "core/system.h"

namespace franchise {
namespace {

struct TickHookState {
    std::function<void(uint32_t)> hook;
    uint32_t period = 0;
    uint32_t last = 0;
};

TickHookState state;

}  // namespace

void FranSetTickHook(std::function<void(uint32_t elapsed)> hook, uint32_t period)
{
    state.hook = std::move(hook);
    state.period = period;
}

void FranClearTickHook()
{
    state.hook = {};
    state.period = 0;
}

void FranTickReset()
{
    state.last = core::SysTicks60();
}

void FranTickHook()
{
    if (!state.hook)
        return;
    const uint32_t now = core::SysTicks60();
    // Unsigned subtraction holds across a wrap of the counter: from 0xFFFFFFF0 to 0x10 are 32
    // ticks.
    const uint32_t elapsed = now - state.last;
    if (elapsed < state.period)
        return;
    // Noted before the call, so the hook's own running time counts towards the next period.
    state.last = now;
    state.hook(elapsed);
}

}  // namespace franchise
