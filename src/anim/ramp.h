// Weight ramps: the small time-driven values that fade animation tracks and layers in and out. A ramp has a kind,
// whose step function moves its value, and a payload of bytes that only that kind reads. The kinds live in one table
// made at the animation set-up; kinds 0 to 3 are built in.
#pragma once

#include "core/last_error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace anim {

inline constexpr size_t kRampPayloadBytes = 12;
/// Passed for a value or target, it keeps the one the ramp has.
inline constexpr float kRampKeep = -1.0f;

enum class RampKind : int32_t { Constant = 0, Linear = 1, TimedCut = 2, Pulse = 3 };
inline constexpr uint32_t kBuiltInRampKinds = 4;

struct AnimRamp {
    float value = 0;
    float target = 0;
    int32_t kind = 0;
    std::array<std::byte, kRampPayloadBytes> payload{};
};

/// Payloads, in their stored layout.
struct LinearPayload {
    float start;
    uint32_t ticks;
};
struct TimedCutPayload {
    float time;
};
struct PulsePayload {
    float start;
    float timer;
    uint8_t riseTicks;  ///< also the fall
    uint8_t phase;
    uint16_t holdTicks;
};
static_assert(sizeof(PulsePayload) == kRampPayloadBytes);

using RampStepFunction = void (*)(AnimRamp& ramp, float ticks);

/// Kinds past the built-in four are empty. Sets the last error: AnimNoMemory when the table can't be had.
core::ErrorCode RampKindsInit(uint32_t count);
void RampKindsFree();

/// The bytes copied from the payload: as many as the kind reads. An unknown kind copies none.
size_t RampSet(AnimRamp& ramp, float value, float target, int32_t kind, const void* payload);
void RampPayloadClear(int32_t kind, std::span<std::byte> destination);
/// Nothing when the table is not made or the kind has no step.
void RampStep(AnimRamp& ramp, float ticks);
/// From start (kRampKeep: from where the value is) to the target over that many ticks.
void RampLinear(AnimRamp& ramp, float start, float target, uint32_t ticks);
/// Rises over rise ticks, holds for hold ticks, falls back over rise ticks.
void RampPulse(AnimRamp& ramp, float start, float target, uint8_t rise, uint16_t hold);

}  // namespace anim
