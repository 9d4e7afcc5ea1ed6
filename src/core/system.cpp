#include "core/system.h"

#include "platform/clock.h"

#include <atomic>

namespace core {
namespace {

constexpr uint32_t kMillisecondsPerSecond = 1000;

struct {
    std::atomic<bool> started;
    std::atomic<uint32_t> startTime;
} state;

CpuFacts MeasureCpu()
{
    constexpr uint32_t kMeasuredMilliseconds = 10;
    constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;
    const uint64_t startTime = platform::Microseconds();
    const uint64_t startCycles = platform::Cycles();
    platform::Sleep(kMeasuredMilliseconds);
    const uint64_t cycles = platform::Cycles() - startCycles;
    const auto megahertz = static_cast<uint32_t>(cycles / (platform::Microseconds() - startTime));
    return {platform::CpuidProbe(), megahertz,
            static_cast<uint32_t>(megahertz * kMicrosecondsPerSecond / kTicksPerSecond)};
}

}  // namespace

ErrorCode SysInit()
{
    if (state.started)
        return SetLastErrorCode(ErrorCode::SysAlreadyStarted);
    state.startTime = platform::Milliseconds();
    state.started = true;
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode SysShutdown()
{
    return SetLastErrorCode(state.started.exchange(false) ? ErrorCode::Ok : ErrorCode::SysNotStarted);
}

uint32_t SysTicks60()
{
    if (!state.started)
        return 0;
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

const CpuFacts& CpuProbe()
{
    static const CpuFacts facts = MeasureCpu();
    return facts;
}

}  // namespace core
