/*
 * Turns the platform's clocks into a 60 Hz tick count and the time of day, sorts operating system
 * versions into classes, and measures the processor once. Only the tick count depends on the
 * shared state: SysInit starts it from zero, and it reads 0 again after SysShutdown. The other
 * calls work whether or not the system layer is up.
 */
#include "core/system.h"

#include "platform/clock.h"

#include <algorithm>
#include <atomic>
#include <string_view>

namespace core {
namespace {

constexpr uint32_t kMillisecondsPerSecond = 1000;

struct {
    std::atomic<bool> started;
    std::atomic<uint32_t> startTime;
} state;

struct OsClassRule {
    uint32_t platform;
    uint32_t major;
    uint32_t minor;
    std::string_view letters;  ///< any of these as the service-pack letter; empty for any letter at all
    SysOsClassT osClass;
};

/// The first rule that matches decides. The business line up to major version 4 is one class, below.
constexpr OsClassRule kOsClassRules[] = {
    {1, 4, 0, "BC", SysOsClassT::Consumer95Osr2}, {1, 4, 0, "", SysOsClassT::Consumer95},
    {1, 4, 10, "A", SysOsClassT::Consumer98Se},   {1, 4, 10, "", SysOsClassT::Consumer98},
    {1, 4, 90, "", SysOsClassT::ConsumerMe},      {2, 5, 0, "", SysOsClassT::Business5},
    {2, 5, 1, "", SysOsClassT::Business51},
};

// Cycles per microsecond equal megahertz: 1,500,000,000 cycles over 500,000 microseconds give
// 3000, and just under 50 million cycles per tick. Blocks the caller for the whole sleep.
CpuFacts MeasureCpu()
{
    constexpr uint32_t kMeasuredMilliseconds = 500;
    constexpr double kMicrosecondsPerTick = 16666.666;
    const uint64_t startTime = platform::Microseconds();
    const uint64_t startCycles = platform::Cycles();
    platform::Sleep(kMeasuredMilliseconds);
    const uint64_t cycles = platform::Cycles() - startCycles;
    // Divides by the time that really passed, since a sleep can overrun; the floor of 1 prevents a
    // division by zero.
    const uint64_t microseconds = std::max<uint64_t>(platform::Microseconds() - startTime, 1);
    const auto megahertz = static_cast<uint32_t>(cycles / microseconds);
    return {platform::CpuidProbe(), megahertz, static_cast<uint32_t>(megahertz * kMicrosecondsPerTick)};
}

}  // namespace

ErrorCode SysInit()
{
    if (state.started)
        return SetLastErrorCode(ErrorCode::SysAlreadyStarted);
    // Stored before the flag, so a thread that sees started also sees a valid start time.
    state.startTime = platform::Milliseconds();
    state.started = true;
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode SysShutdown()
{
    // The exchange lets just one of several simultaneous callers get Ok.
    return SetLastErrorCode(state.started.exchange(false) ? ErrorCode::Ok : ErrorCode::SysNotStarted);
}

uint32_t SysTicks60()
{
    if (!state.started)
        return 0;
    // Widened to 64 bits because the product with 60 would overflow 32 bits after about 20 hours.
    // Rounds down: 16 ms is 0 ticks, 17 ms is 1.
    const uint64_t elapsed = platform::Milliseconds() - state.startTime;
    return static_cast<uint32_t>(elapsed * kTicksPerSecond / kMillisecondsPerSecond);
}

void SysSleep(uint32_t milliseconds)
{
    platform::Sleep(milliseconds);
}

void SysYield()
{
    platform::Sleep(0);
}

SysTimeT SysLocalTime()
{
    constexpr int kFirstYear = 1900;
    // One reading serves both the seconds and the hundredths, so they can't disagree; a remainder
    // of 987 ms gives 98.
    const int64_t now = platform::WallMilliseconds();
    const std::tm local = platform::LocalTime(now / kMillisecondsPerSecond);
    return {.second = static_cast<uint8_t>(local.tm_sec),
            .minute = static_cast<uint8_t>(local.tm_min),
            .hour = static_cast<uint8_t>(local.tm_hour),
            .day = static_cast<uint8_t>(local.tm_mday),
            .month = static_cast<uint8_t>(local.tm_mon + 1),
            .year = static_cast<uint16_t>(local.tm_year + kFirstYear),
            .hundredths = static_cast<uint8_t>(now % kMillisecondsPerSecond / 10)};
}

int64_t SysTimeNow()
{
    return platform::WallMilliseconds() / kMillisecondsPerSecond;
}

SysOsClassT SysOsClassOf(const OsVersion& version)
{
    constexpr uint32_t kBusinessPlatform = 2;
    constexpr uint32_t kLastOldBusinessMajor = 4;
    if (version.platform == kBusinessPlatform && version.major <= kLastOldBusinessMajor)
        return SysOsClassT::Business4;
    for (const OsClassRule& rule : kOsClassRules) {
        // A version without a letter matches only rules with an empty list. For 1, 4.10, letter A
        // stops at Consumer98Se, while B falls through to Consumer98, so lettered rules must
        // precede the general one.
        const bool letterMatches =
            rule.letters.empty() ||
            (version.servicePackLetter && rule.letters.find(version.servicePackLetter) != std::string_view::npos);
        if (rule.platform == version.platform && rule.major == version.major && rule.minor == version.minor &&
            letterMatches)
            return rule.osClass;
    }
    return SysOsClassT::Unknown;
}

SysOsClassT SysOsClass()
{
    // A default version has platform 0, which matches no rule, so the result is Unknown.
    return SysOsClassOf({});
}

const CpuFacts& CpuProbe()
{
    // Initialised once; threads that arrive during the measurement wait for it.
    static const CpuFacts facts = MeasureCpu();
    return facts;
}

}  // namespace core
