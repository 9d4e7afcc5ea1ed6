/*
 * Keeps the match's quarter and its seven timers in one state block. Methods reach a timer through
 * TimerOf, which gives null when the block is absent or the index is out of range, so setters then
 * do nothing and timer queries answer 0 or false. ClockInit comes first; afterwards
 * ClockAdvanceTimers moves the running timers it handles by a number of steps, works out the
 * result bits and stores them. Steps are taken from a timer's remainder, and its count changes
 * only when that is used up.
 */
#include "match/flow/rules/game_clock.h"

#include "match/flow/phases/play_phase.h"
#include "match/flow/records/game_info_copy.h"
#include "match/flow/state/scrimmage.h"

#include "core/crc32.h"
#include "core/four_cc.h"
#include "core/state/state_blocks.h"
#include "franchise/personnel/league/game_info.h"

#include <algorithm>

#include <array>
#include <cstring>
#include <span>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kClockTag = "clck"_cc;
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
// One int, seven timers of 28 bytes and two more ints make 4 + 196 + 8 = 208, so there is no
// padding. CompareOrChecksum reads the raw bytes, and padding could make equal clocks differ.
static_assert(sizeof(GameClock) == 208 && std::is_trivially_copyable_v<GameClock>);

GameClock* clock = nullptr;

Timer* TimerOf(ClockTimer timer)
{
    // A negative value becomes a very large size_t, so the one index test turns away both ends of
    // the range.
    const auto index = static_cast<size_t>(timer);
    return clock != nullptr && index < clock->timers.size() ? &clock->timers[index] : nullptr;
}

/// Two clocks differ when any of their bytes do; a replay that checks the match's state must see a changed second.
uint32_t CompareOrChecksum(const void* data, const void* other)
{
    // Without a second copy the answer is a checksum of the block; with one it is just 1 for
    // different or 0 for equal.
    if (other == nullptr)
        return core::Crc32(std::span(static_cast<const std::byte*>(data), sizeof(GameClock)));
    return std::memcmp(data, other, sizeof(GameClock)) != 0 ? 1u : 0u;
}

void CountDown(Timer& timer, int32_t steps, ClockPhase phase)
{
    // The longer second applies from the next reload of the remainder, not to the second under
    // way. With a tick of 60 and a factor of 0.125, 7.5 is cut to 7 and a second lasts 67 steps.
    const int32_t slower = phase == ClockPhase::BetweenPlays
                               ? static_cast<int32_t>(static_cast<float>(timer.tick) * timer.runoffFactor)
                               : 0;
    while (steps >= timer.remainder) {
        // At 0 the leftover steps are dropped and the remainder stays, so the count is not taken
        // below 0.
        if (timer.count <= 0) {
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
    // One call can cross several seconds: with a tick of 60, a remainder of 20 and 90 steps, 20
    // end the first second, 60 the next, and the last 10 leave a remainder of 50. A tick of 0
    // would never end the loop; ClockTimerCountSteps returns before that.
    while (steps >= timer.remainder) {
        steps -= timer.remainder;
        timer.count = timer.count + 1 == kSecondsPerDay ? 0 : timer.count + 1;
        timer.remainder = timer.tick;
    }
    timer.remainder -= steps;
}

/// Play phases 2 and 5 lie between plays, where the clocks' seconds last longer.
ClockPhase PhaseNow()
{
    const PlayPhase phase = CurrentPlayPhase();
    return phase == PlayPhase::PrePlay || phase == PlayPhase::PlayCall ? ClockPhase::BetweenPlays : ClockPhase::InPlay;
}

}  // namespace

core::StateBlock* ClockInit(int32_t quarterLength, int32_t tick)
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, clock, kClockTag);
    if (block == nullptr)
        return nullptr;
    auto& fresh = *static_cast<GameClock*>(core::StateBlockData(*block));
    const float runoff = DefaultMatchRules().clockRunoffFactor;
    // The zeros of the game clock and the quarter length are replaced by quarterLength below. The
    // two break timers start with a count of 1; their 120 and 30 seconds stand only in the length.
    constexpr std::array<int32_t, kClockTimerCount> kFirstCount = {1, 0, 1, 1, 1, 1, 0};
    constexpr std::array<int32_t, kClockTimerCount> kLength = {1, 0, 1, kBreakSeconds, kShortBreakSeconds, 1, 0};
    for (size_t i = 0; i < fresh.timers.size(); ++i) {
        const bool quarterTimer =
            i == static_cast<size_t>(ClockTimer::GameClock) || i == static_cast<size_t>(ClockTimer::QuarterLength);
        // Only indices 0 and 1, the play clock and the game clock, get the run-off factor; with 0
        // the others keep the same second in both phases.
        fresh.timers[i] = {.running = 0,
                           .tick = tick,
                           .count = quarterTimer ? quarterLength : kFirstCount[i],
                           .length = quarterTimer ? quarterLength : kLength[i],
                           .remainder = tick,
                           .runoffFactor = i <= static_cast<size_t>(ClockTimer::GameClock) ? runoff : 0.0f,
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

int32_t ClockMode()
{
    constexpr int32_t kQuarterTime = 0;
    constexpr int32_t kBreakTime = 1;
    constexpr int32_t kNoTime = 2;
    constexpr int32_t kOvertime = 5;
    // A running break wins over the quarter number, which may lie within 1 to 5 at the same time.
    if (ClockTimerIsRunning(ClockTimer::QuarterBreak))
        return kBreakTime;
    const int32_t quarter = ClockQuarter();
    return quarter >= 1 && quarter <= kOvertime ? kQuarterTime : kNoTime;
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
    // A given number of seconds also begins a whole second; with 0 the timer goes on in the middle
    // of the second it was stopped in.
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
    // Only the reload value changes. The count goes on as it was until ClockReloadGameClock or a
    // drill's reload copies the length into it.
    if (Timer* t = TimerOf(ClockTimer::GameClock))
        t->length = seconds;
}

void ClockSetTimerTick(ClockTimer timer, int32_t steps)
{
    // The second under way keeps its remainder; the new tick counts from the next reload.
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
    if (t == nullptr || steps <= 0 || t->tick <= 0 || (t->flags & kFrozen) != 0)
        return;
    if (timer == ClockTimer::Elapsed)
        CountUp(*t, steps);
    else
        CountDown(*t, steps, phase);
}

}  // namespace match

namespace match {

void ClockSetQuarter(int32_t quarter)
{
    if (clock == nullptr)
        return;
    // Saved before the next line overwrites it: going from quarter 2 to 3 leaves 2 here.
    clock->previousQuarter = clock->quarter;
    clock->quarter = quarter;
    // The bit belongs to the quarter just left; ClockResultFlags would otherwise report it until
    // the next advance.
    clock->resultFlags &= ~kClockGameOut;
    GameInfoCopyField("GQTR"_cc, quarter);
}

int32_t ClockResultFlags()
{
    return clock != nullptr ? clock->resultFlags : 0;
}

void ClockSetResultFlags(int32_t mask)
{
    // Bits added here last only until ClockAdvanceTimers next replaces the whole word.
    if (clock != nullptr)
        clock->resultFlags |= mask;
}

void ClockTimerStepUp(ClockTimer timer)
{
    if (Timer* t = TimerOf(timer)) {
        ++t->count;
        t->remainder = t->tick;
    }
}

void ClockReloadGameClock()
{
    if (Timer* t = TimerOf(ClockTimer::GameClock)) {
        t->count = t->length;
        t->remainder = t->tick;
    }
}

void ClockTakeSeconds(ClockTimer timer, int32_t seconds)
{
    if (Timer* t = TimerOf(timer)) {
        // Taking 25 seconds from 20 leaves 0, not -5; ClockAdvanceTimers tests the game clock for
        // exactly 0.
        t->count = std::max(0, t->count - seconds);
        t->remainder = t->tick;
    }
}

int32_t ClockAdvanceTimers(int32_t steps, const ClockAdvanceRules& rules)
{
    if (clock == nullptr)
        return 0;
    const ClockPhase phase = PhaseNow();
    Timer& game = clock->timers[static_cast<size_t>(ClockTimer::GameClock)];
    Timer& play = clock->timers[static_cast<size_t>(ClockTimer::PlayClock)];
    if (game.running == 1) {
        const int32_t before = game.count;
        ClockTimerCountSteps(ClockTimer::GameClock, steps, phase);
        if (game.count != before)
            ClockAddPossessionTime(1);
    }
    int32_t result = 0;
    // Tested even when the clock is stopped, so a clock standing at 0 reports its bit on each
    // call. The play clock below reports only on the call in which it reaches 0.
    if (game.count == 0) {
        if (rules.drill) {
            game.count = game.length;
            game.remainder = game.tick;
        } else {
            result = kClockGameOut;
        }
    }
    if (play.running == 1) {
        const int32_t before = play.count;
        ClockTimerCountSteps(ClockTimer::PlayClock, steps, phase);
        if (play.count == 0 && before != 0) {
            if (!rules.drill && rules.playClockOption)
                result |= kClockPlayOut;
            else
                ClockSetTimer(ClockTimer::PlayClock, play.length);
        }
    }
    // The short break, the spare and the quarter-length timer are not moved by this method, even
    // when they run.
    if (clock->timers[static_cast<size_t>(ClockTimer::Elapsed)].running == 1)
        ClockTimerCountSteps(ClockTimer::Elapsed, steps, phase);
    if (clock->timers[static_cast<size_t>(ClockTimer::QuarterBreak)].running == 1)
        ClockTimerCountSteps(ClockTimer::QuarterBreak, steps, phase);
    // Overtime ends once the scores differ, whatever is left on the clock.
    if (clock->quarter == kQuarterOvertime && rules.scoresDiffer)
        result |= kClockGameOut;
    clock->resultFlags = result;
    return result;
}

}  // namespace match
