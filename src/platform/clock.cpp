/*
 * Reads the steady, wall and cycle clocks from the host, or from a stored value while that clock
 * is fixed. Sleep moves a fixed steady clock on, so code that waits on time still makes progress.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <x86intrin.h>

namespace platform {
namespace {

struct FixedClock {
    void Set(std::optional<uint64_t> to)
    {
        // The value goes in before the flag, so a thread that sees a newly fixed clock also finds
        // its value.
        value = to.value_or(0);
        fixed = to.has_value();
    }

    std::atomic<bool> fixed;
    std::atomic<uint64_t> value;
};

struct {
    FixedClock steady;
    FixedClock wall;
    FixedClock cycles;
} state;

template <typename Unit, typename Clock>
int64_t Now()
{
    return std::chrono::duration_cast<Unit>(Clock::now().time_since_epoch()).count();
}

/// SplitMix64, so that neighbouring counts give unrelated readings.
uint64_t Scramble(uint64_t x)
{
    x = (x ^ x >> 30) * 0xBF58476D1CE4E5B9;
    x = (x ^ x >> 27) * 0x94D049BB133111EB;
    return x ^ x >> 31;
}

}  // namespace

uint64_t Microseconds()
{
    return state.steady.fixed ? state.steady.value.load() : Now<std::chrono::microseconds, std::chrono::steady_clock>();
}

uint32_t Milliseconds()
{
    // Wraps to 0 after 2^32 milliseconds, about 49.7 days, so compare readings by unsigned
    // subtraction.
    return static_cast<uint32_t>(Microseconds() / 1000);
}

uint64_t Cycles()
{
    constexpr uint64_t kStep = 0x9E3779B97F4A7C15;
    // The atomic += returns the new sum, so threads reading at once each get a different count to
    // scramble.
    return state.cycles.fixed ? Scramble(state.cycles.value += kStep) : __rdtsc();
}

int64_t WallMilliseconds()
{
    // A negative time was stored as unsigned; the cast brings it back.
    return state.wall.fixed ? static_cast<int64_t>(state.wall.value)
                            : Now<std::chrono::milliseconds, std::chrono::system_clock>();
}

std::tm LocalTime(int64_t wallSeconds)
{
    const std::time_t seconds = wallSeconds;
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

void Sleep(uint32_t milliseconds)
{
    // Sleep(5) adds 5000 microseconds. Widening first keeps long sleeps from overflowing 32 bits.
    if (state.steady.fixed)
        state.steady.value += uint64_t{milliseconds} * 1000;
    if (state.steady.fixed || milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void FixMicroseconds(std::optional<uint64_t> microseconds)
{
    state.steady.Set(microseconds);
}

void FixWallMilliseconds(std::optional<int64_t> milliseconds)
{
    state.wall.Set(milliseconds);
}

void FixCycles(std::optional<uint64_t> start)
{
    state.cycles.Set(start);
}

}  // namespace platform
