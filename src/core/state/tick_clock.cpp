#include "core/state/tick_clock.h"

#include "core/crc32.h"
#include "core/state/state_blocks.h"

#include <cstring>

namespace core {
namespace {

/// It holds no address, so two peers' clocks have the same checksum, and it is its own compact record.
struct TickClock {
    uint32_t start;
    uint32_t total;
    uint32_t fed;
    StepCounter counter;
};

TickClock* tickClock = nullptr;

uint32_t CompareOrChecksum(const void* data, const void* other)
{
    const auto* a = static_cast<const TickClock*>(data);
    const auto* b = static_cast<const TickClock*>(other);
    if (!b)
        return Crc32(std::as_bytes(std::span(a, 1)));
    return a->fed != b->fed || a->total != b->total || a->start != b->start || a->counter.last != b->counter.last;
}

constexpr StateBlockSaveCallbacks kSaveCallbacks = {
    .save = [](const void* data, std::byte* record) { std::memcpy(record, data, sizeof(TickClock)); },
    .recordSize = [] { return sizeof(TickClock); },
    .restore = [](void* data, const std::byte* record) { std::memcpy(data, record, sizeof(TickClock)); },
};

}  // namespace

void StepCounterAdd(StepCounter& counter, int32_t ticks)
{
    counter.pending += ticks;
}

int32_t StepCounterTake(StepCounter& counter)
{
    switch (counter.mode) {
    case StepMode::AllAtOnce:
        counter.last = counter.pending;
        break;
    case StepMode::Fixed:
        counter.last = counter.pending >= counter.step ? counter.step : 0;
        break;
    default:  // a mode that no counter is made with (a damaged snapshot) hands out nothing
        counter.last = 0;
        break;
    }
    counter.pending -= counter.last;
    return counter.last;
}

StateBlock* TickClockRegister(int32_t ticksPerStep)
{
    StateBlock* block = ticksPerStep > 0 ? RegisterStateBlock(kMatchGroup, tickClock, "timg"_cc) : nullptr;
    if (!block)
        return nullptr;
    // A clock registered for a new match starts at zero, whatever the block's memory held before.
    *static_cast<TickClock*>(StateBlockData(*block)) = {.counter = {.step = ticksPerStep}};
    StateBlockSetCallbacks(*block, {.compareOrChecksum = CompareOrChecksum});
    StateBlockSetSaveCallbacks(*block, kSaveCallbacks);
    CommitStateBlock(*block);
    return block;
}

void TickClockAddTime(int32_t ticks)
{
    if (!tickClock || ticks <= 0 || tickClock->fed + ticks < tickClock->fed)
        return;
    tickClock->fed += ticks;
    StepCounterAdd(tickClock->counter, ticks);
}

int32_t TickClockStep()
{
    if (!tickClock)
        return 0;
    tickClock->total += StepCounterTake(tickClock->counter);
    return tickClock->counter.last;
}

uint32_t TickClockElapsed()
{
    return tickClock ? (tickClock->total - tickClock->start) / tickClock->counter.step : 0;
}

int32_t TickClockLastStep()
{
    return tickClock ? tickClock->counter.last : 0;
}

int32_t TickClockPending()
{
    return tickClock ? tickClock->counter.pending : 0;
}

}  // namespace core
