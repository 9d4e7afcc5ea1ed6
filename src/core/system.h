// The game's own clock, in ticks of 1/60 second since SysInit, and the time of day. Any thread may read them.
#pragma once

#include "core/last_error.h"
#include "platform/processor.h"

#include <cstdint>

namespace core {

inline constexpr uint32_t kTicksPerSecond = 60;

struct SysTimeT {
    uint8_t second = 0;
    uint8_t minute = 0;
    uint8_t hour = 0;
    uint8_t day = 0;
    uint8_t month = 0;  ///< 1 to 12
    uint16_t year = 0;
    uint8_t hundredths = 0;
};

ErrorCode SysInit();
ErrorCode SysShutdown();

/// 0 while the system layer is down.
[[nodiscard]] uint32_t SysTicks60();

void SysSleep(uint32_t milliseconds);
void SysYield();

[[nodiscard]] SysTimeT SysLocalTime();

/// Seconds since the start of 1970, UTC.
[[nodiscard]] int64_t SysTimeNow();

/// What the host says of itself, in the terms of the platforms that the game's data knows.
struct OsVersion {
    uint32_t platform = 0;  ///< 1 for the consumer line, 2 for the business line
    uint32_t major = 0;
    uint32_t minor = 0;
    char servicePackLetter = 0;  ///< the second character of the service-pack text
};

/// The class of a system: 0 to 7 from the oldest to the newest known, -1 for one that is not known.
enum class SysOsClassT : int32_t {
    Unknown = -1,
    Consumer95,
    Consumer95Osr2,
    Consumer98,
    Consumer98Se,
    ConsumerMe,
    Business4,
    Business5,
    Business51,
};

[[nodiscard]] SysOsClassT SysOsClassOf(const OsVersion& version);

/// This host's class. No host we run on is one of the known systems.
[[nodiscard]] SysOsClassT SysOsClass();

struct CpuFacts {
    platform::CpuFeatures features;
    uint32_t megahertz = 0;
    uint32_t cyclesPerTick = 0;
};

/// The first call takes half a second to measure the clock.
[[nodiscard]] const CpuFacts& CpuProbe();

}  // namespace core
