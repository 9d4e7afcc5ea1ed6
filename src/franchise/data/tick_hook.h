// A hook that long franchise operations call at a steady rate, through the progress pump.
#pragma once

#include <cstdint>
#include <functional>

namespace franchise {

/// The hook is told how many ticks (1/60 s) have passed; at least `period` lie between two calls.
void FranSetTickHook(std::function<void(uint32_t elapsed)> hook, uint32_t period);
void FranClearTickHook();
/// Starts the period from now.
void FranTickReset();
/// Calls the hook if it is due. This is what a pipeline installs as its progress handler.
void FranTickHook();

}  // namespace franchise
