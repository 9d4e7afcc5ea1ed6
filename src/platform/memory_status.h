// The host's memory as the start-up check reads it: physical memory in all and free, and the free swap that stands
// in for the page file. Zero for a figure that the host does not give.
#pragma once

#include <cstdint>

namespace platform {

struct MemoryStatus {
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
    uint64_t availableSwap = 0;
    /// The share of physical memory in use, in percent.
    uint32_t loadPercent = 0;
};

[[nodiscard]] MemoryStatus ReadMemoryStatus();

}  // namespace platform
