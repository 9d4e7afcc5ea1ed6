/*
 * Keeps the table of ramp kinds and moves ramps through it. RampLinear and RampPulse build a
 * payload and hand it to RampSet, which asks the table how many bytes that kind reads; RampStep
 * looks the kind up again and calls its step function, which moves the value and writes back any
 * payload it counts down. The table must be made first: without it RampSet still stores value,
 * target and kind but copies no payload, and RampStep does nothing.
 */
#include "anim/ramp.h"

#include <cstring>
#include <vector>

namespace anim {
namespace {

enum PulsePhase : uint8_t { kRise = 0, kHold = 1, kFall = 2 };

struct Kind {
    RampStepFunction step = nullptr;
    size_t size = 0;
};

struct {
    std::vector<Kind> kinds;
    bool made = false;
} state;

// Copies the bytes out rather than casting the pointer, since a byte array promises neither the
// alignment nor the type of T. A step that changes its copy must hand it to StorePayload, or the
// change is lost.
template <typename T>
T PayloadOf(const AnimRamp& ramp)
{
    T value;
    std::memcpy(&value, ramp.payload.data(), sizeof(T));
    return value;
}

template <typename T>
void StorePayload(AnimRamp& ramp, const T& value)
{
    std::memcpy(ramp.payload.data(), &value, sizeof(T));
}

/// Moves the value toward the target and stops it there, coming from the side of start.
void MoveClamped(float& value, float start, float target, float delta)
{
    value += delta;
    if (start < target ? value > target : value < target)
        value = target;
}

void StepConstant(AnimRamp&, float) {}

void StepLinear(AnimRamp& ramp, float ticks)
{
    if (ramp.value == ramp.target)
        return;
    const auto payload = PayloadOf<LinearPayload>(ramp);
    if (payload.ticks == 0) {
        ramp.value = ramp.target;  // a ramp of no length is at its target at once, never a NaN weight
        return;
    }
    // The rate comes from the stored start, not the current value, so the speed is constant: from
    // 0 to 1 in 10 ticks, a step of 2 ticks adds 0.2.
    MoveClamped(ramp.value, payload.start, ramp.target,
                ticks * (ramp.target - payload.start) / static_cast<float>(payload.ticks));
}

// Leaves the value alone until the time runs out, then sets it to 0; the target plays no part.
void StepTimedCut(AnimRamp& ramp, float ticks)
{
    auto payload = PayloadOf<TimedCutPayload>(ramp);
    payload.time -= ticks;
    if (!(payload.time > 0))
        ramp.value = 0;
    StorePayload(ramp, payload);
}

// Ticks left over from one phase are spent in the next, so one long step lands where several short
// ones would. With start 0, target 1, rise 4 and hold 2, a step of 7 spends 4 rising to 1, 2
// holding and 1 falling, and ends at 0.75. The fall has no timer to end it: the clamp at the start
// holds the value there.
void StepPulse(AnimRamp& ramp, float ticks)
{
    auto p = PayloadOf<PulsePayload>(ramp);
    const auto rise = static_cast<float>(p.riseTicks);
    float dt = ticks;
    bool more = true;
    while (more) {
        more = false;
        if (p.phase == kRise) {
            p.timer -= dt;
            float inside = dt;
            if (p.timer < 0) {
                inside = dt + p.timer;
                dt = -p.timer;
                p.phase = kHold;
                p.timer = static_cast<float>(p.holdTicks);
                more = true;
            }
            if (p.riseTicks != 0)
                MoveClamped(ramp.value, p.start, ramp.target, inside * (ramp.target - p.start) / rise);
        } else if (p.phase == kHold) {
            p.timer -= dt;
            if (p.timer < 0) {
                dt = -p.timer;
                p.phase = kFall;
                p.timer = rise;
                more = true;
            }
        } else if (p.phase == kFall) {
            // A fall of no length drops to the start at once, as the step's unbounded move clamped there would.
            if (p.riseTicks == 0)
                ramp.value = p.start;
            else
                MoveClamped(ramp.value, ramp.target, p.start, dt * (p.start - ramp.target) / rise);
        }
    }
    StorePayload(ramp, p);
}

}  // namespace

core::ErrorCode RampKindsInit(uint32_t count)
{
    // Replaces the whole table; a count below four leaves the later built-in kinds out.
    state.kinds.assign(count, Kind{});
    const std::array<Kind, kBuiltInRampKinds> builtIn = {{
        {StepConstant, 0},
        {StepLinear, sizeof(LinearPayload)},
        {StepTimedCut, sizeof(TimedCutPayload)},
        {StepPulse, sizeof(PulsePayload)},
    }};
    for (uint32_t i = 0; i < count && i < kBuiltInRampKinds; ++i)
        state.kinds[i] = builtIn[i];
    state.made = true;
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

void RampKindsFree()
{
    state.kinds.clear();
    state.made = false;
}

namespace {
// Null for a negative or too large kind and while no table is made, so callers need only this one
// check.
const Kind* KindOf(int32_t kind)
{
    if (!state.made || kind < 0 || static_cast<size_t>(kind) >= state.kinds.size())
        return nullptr;
    return &state.kinds[static_cast<size_t>(kind)];
}
}  // namespace

size_t RampSet(AnimRamp& ramp, float value, float target, int32_t kind, const void* payload)
{
    // The comparison is exact, so -1 itself can't be set as a value or target here.
    if (value != kRampKeep)
        ramp.value = value;
    if (target != kRampKeep)
        ramp.target = target;
    ramp.kind = kind;
    const Kind* entry = KindOf(kind);
    if (!payload || !entry)
        return 0;
    std::memcpy(ramp.payload.data(), payload, entry->size);
    return entry->size;
}

void RampPayloadClear(int32_t kind, std::span<std::byte> destination)
{
    if (const Kind* entry = KindOf(kind))
        std::memset(destination.data(), 0, std::min(entry->size, destination.size()));
}

void RampStep(AnimRamp& ramp, float ticks)
{
    const Kind* entry = KindOf(ramp.kind);
    if (entry && entry->step)
        entry->step(ramp, ticks);
}

void RampLinear(AnimRamp& ramp, float start, float target, uint32_t ticks)
{
    // The start is settled before RampSet because the payload needs the real number, not the keep
    // marker.
    const float from = start == kRampKeep ? ramp.value : start;
    const LinearPayload payload{from, ticks};
    RampSet(ramp, from, target, static_cast<int32_t>(RampKind::Linear), &payload);
}

void RampPulse(AnimRamp& ramp, float start, float target, uint8_t rise, uint16_t hold)
{
    const float from = start == kRampKeep ? ramp.value : start;
    const PulsePayload payload{from, static_cast<float>(rise), rise, kRise, hold};
    RampSet(ramp, from, target, static_cast<int32_t>(RampKind::Pulse), &payload);
}

}  // namespace anim
