/*
 * Reads the page counts and the free swap from the system and works out the share of physical
 * memory in use.
 */
#include "platform/memory_status.h"

#include <sys/sysinfo.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr uint64_t kPercent = 100;

uint64_t Pages(int name)
{
    // sysconf answers -1 for a figure it cannot give, which becomes 0 bytes here.
    const long pages = sysconf(name);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
}

}  // namespace

MemoryStatus ReadMemoryStatus()
{
    MemoryStatus status;
    status.totalPhysical = Pages(_SC_PHYS_PAGES);
    status.availablePhysical = Pages(_SC_AVPHYS_PAGES);
    struct sysinfo info {};
    if (sysinfo(&info) == 0)
        status.availableSwap = static_cast<uint64_t>(info.freeswap) * info.mem_unit;
    // A total of 8000 with 2000 available gives 6000 * 100 / 8000 = 75; the test keeps out a
    // division by zero and an unsigned wrap.
    if (status.totalPhysical != 0 && status.availablePhysical <= status.totalPhysical)
        status.loadPercent =
            static_cast<uint32_t>((status.totalPhysical - status.availablePhysical) * kPercent / status.totalPhysical);
    return status;
}

}  // namespace platform
