/*
 * Counts the match's seven timers in whole seconds, each made of a number of clock steps, and
 * keeps them in one state block. ClockInit fills the block, the setters change single timers, and
 * ClockTimerCountSteps takes the passing steps and counts the chosen timer down or, for the
 * elapsed timer, up. Timers are reached through one lookup that yields null without a block, so
 * the calls then do nothing or read 0.
 */
#include "match/flow/game_clock.h"

#include "core/crc32.h"
#include "core/four_cc.h"
#include "core/state/state_blocks.h"

#include <array>
#include <cstring>
#include <span>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kClockTag = "clck"_cc;
/// The play clock's and the game clock's seconds last this much longer between plays.
constexpr float kRunoffFactor = 0.125f;
constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kBreakSeconds = 120;
constexpr int32_t kShortBreakSeconds = 30;
constexpr uint32_t kFrozen = 0x1;

struct Timer {
    int32_t running;
    int32_t tick;       ///< clock steps a second
    int32_t count;      ///< whole seconds
    int32_t length;     ///< what a reload brings back
    int32_t remainder;  ///< steps left in this second
    float runoffFactor;
    uint32_t flags;
};

struct GameClock {
    int32_t quarter;
    std::array<Timer, kClockTimerCount> timers;
    int32_t resultFlags;
    int32_t previousQuarter;
};
// The 52 four-byte members make up the 208 bytes with no padding, so comparing or summing raw
// bytes sees only real values.
static_assert(sizeof(GameClock) == 208 && std::is_trivially_copyable_v<GameClock>);

GameClock* clock = nullptr;

Timer* TimerOf(ClockTimer timer)
{
    const auto index = static_cast<size_t>(timer);
    // A negative timer value turns into a huge index and fails the same bound as one that is too
    // large.
    return clock != nullptr && index < clock->timers.size() ? &clock->timers[index] : nullptr;
}

/// Two clocks differ when any of their bytes do; a replay that checks the match's state must see a changed second.
uint32_t CompareOrChecksum(const void* data, const void* other)
{
    // With no second block the result is a checksum of this one; with one it is 1 for different
    // and 0 for equal.
    if (other == nullptr)
        return core::Crc32(std::span(static_cast<const std::byte*>(data), sizeof(GameClock)));
    return std::memcmp(data, other, sizeof(GameClock)) != 0 ? 1u : 0u;
}

void CountDown(Timer& timer, int32_t steps, ClockPhase phase)
{
    // The product is cut to whole steps: a tick of 60 and a factor of 0.125 give 7, so a second
    // between plays lasts 67 steps.
    const int32_t slower = phase == ClockPhase::BetweenPlays
                               ? static_cast<int32_t>(static_cast<float>(timer.tick) * timer.runoffFactor)
                               : 0;
    // The second under way keeps its remaining steps, and only the seconds begun here get the
    // phase's length. With count 5, remainder 10 and 80 steps between plays, the count drops to 4
    // and then 3, and 3 steps come off the next 67, leaving 64.
    while (steps >= timer.remainder) {
        if (timer.count <= 0) {
            // At 0 the leftover steps are thrown away; otherwise the subtraction after the loop
            // would take the remainder to 0 or below.
            steps = 0;
            break;
        }
        steps -= timer.remainder;
        --timer.count;
        timer.remainder = timer.tick + slower;
    }
    timer.remainder -= steps;
}

void CountUp(Timer& timer, int32_t steps)
{
    while (steps >= timer.remainder) {
        steps -= timer.remainder;
        // The second after 86399 is 0, so the count stays below a full day.
        timer.count = timer.count + 1 == kSecondsPerDay ? 0 : timer.count + 1;
        timer.remainder = timer.tick;
    }
    timer.remainder -= steps;
}

}  // namespace

core::StateBlock* ClockInit(int32_t quarterLength, int32_t tick)
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, clock, kClockTag);
    if (block == nullptr)
        return nullptr;
    auto& fresh = *static_cast<GameClock*>(core::StateBlockData(*block));
    // Both tables are indexed in the order of ClockTimer. Their entries for GameClock and
    // QuarterLength are not used, as those two take quarterLength instead.
    constexpr std::array<int32_t, kClockTimerCount> kFirstCount = {1, 0, 1, 1, 1, 1, 0};
    constexpr std::array<int32_t, kClockTimerCount> kLength = {1, 0, 1, kBreakSeconds, kShortBreakSeconds, 1, 0};
    for (size_t i = 0; i < fresh.timers.size(); ++i) {
        const bool quarterTimer =
            i == static_cast<size_t>(ClockTimer::GameClock) || i == static_cast<size_t>(ClockTimer::QuarterLength);
        fresh.timers[i] = {.running = 0,
                           .tick = tick,
                           .count = quarterTimer ? quarterLength : kFirstCount[i],
                           .length = quarterTimer ? quarterLength : kLength[i],
                           .remainder = tick,
                           .runoffFactor = i <= static_cast<size_t>(ClockTimer::GameClock) ? kRunoffFactor : 0.0f,
                           .flags = 0};
    }
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = CompareOrChecksum});
    core::CommitStateBlock(*block);
    return block;
}

bool ClockBlockExists()
{
    return clock != nullptr;
}

int32_t ClockQuarter()
{
    return clock != nullptr ? clock->quarter : 0;
}

int32_t ClockPreviousQuarter()
{
    return clock != nullptr ? clock->previousQuarter : 0;
}

void ClockStopTimer(ClockTimer timer)
{
    if (Timer* t = TimerOf(timer))
        t->running = 0;
}

void ClockStartTimer(ClockTimer timer, int32_t seconds)
{
    Timer* t = TimerOf(timer);
    if (t == nullptr)
        return;
    // With seconds given, the timer starts on a full second; with 0 it goes on from the part of a
    // second where it stopped.
    if (seconds != 0) {
        t->count = seconds;
        t->remainder = t->tick;
    }
    t->running = 1;
}

void ClockSetTimer(ClockTimer timer, int32_t seconds)
{
    if (Timer* t = TimerOf(timer)) {
        t->count = seconds;
        t->remainder = t->tick;
    }
}

void ClockFreezeTimer(ClockTimer timer)
{
    // Freezing leaves the running state alone, so a frozen timer can still report that it is
    // running.
    if (Timer* t = TimerOf(timer))
        t->flags |= kFrozen;
}

void ClockThawTimer(ClockTimer timer)
{
    if (Timer* t = TimerOf(timer))
        t->flags &= ~kFrozen;
}

void ClockSetQuarterLength(int32_t seconds)
{
    if (Timer* t = TimerOf(ClockTimer::GameClock))
        t->length = seconds;
}

void ClockSetTimerTick(ClockTimer timer, int32_t steps)
{
    // The new tick applies from the next second. With 45 steps left, a change from 60 to 30 still
    // lets those 45 run out first.
    if (Timer* t = TimerOf(timer))
        t->tick = steps;
}

int32_t ClockTimerCount(ClockTimer timer)
{
    const Timer* t = TimerOf(timer);
    return t != nullptr ? t->count : 0;
}

int32_t ClockTimerLength(ClockTimer timer)
{
    const Timer* t = TimerOf(timer);
    return t != nullptr ? t->length : 0;
}

int32_t ClockTimerTick(ClockTimer timer)
{
    const Timer* t = TimerOf(timer);
    return t != nullptr ? t->tick : 0;
}

bool ClockTimerIsRunning(ClockTimer timer)
{
    const Timer* t = TimerOf(timer);
    return t != nullptr && t->running == 1;
}

void ClockTimerCountSteps(ClockTimer timer, int32_t steps, ClockPhase phase)
{
    Timer* t = TimerOf(timer);
    // A tick of 0 or less must not get through, because a second without steps would use up
    // nothing and CountUp would never leave its loop.
    if (t == nullptr || steps <= 0 || t->tick <= 0 || (t->flags & kFrozen) != 0)
        return;
    if (timer == ClockTimer::Elapsed)
        CountUp(*t, steps);
    else
        CountDown(*t, steps, phase);
}

}  // namespace match
