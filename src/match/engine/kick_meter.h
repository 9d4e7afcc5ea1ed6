// The kick meter: the power, the two aims and the accuracy of the kick about to be launched, in the state block
// 'kmtr'. The computer plans every kick into it, and the launch reads it back. The meter runs 0..163; up to 132 it
// is power 0..100, the rest is overpower, read back as power above 100.
#pragma once

#include <cstdint>

namespace match {

/// The block 'kmtr' (20 bytes).
struct KickMeterRecord {
    float aimX;      ///< sideways, -1..1
    float aimY;      ///< height, -1..1
    float meter;     ///< 0..163
    float accuracy;  ///< -1..1
    int32_t timer;   ///< the match flow's
};
static_assert(sizeof(KickMeterRecord) == 20);

inline constexpr float kKickMeterFull = 163.0f;
inline constexpr float kKickMeterPowerTop = 132.0f;

/// Registers and commits the block; false when no match state group is open.
bool KickMeterBlockRegister();
/// The meter in its block; outside a match's state group (a rules test), the module's own record, unsnapshotted.
[[nodiscard]] KickMeterRecord& KickMeter();

void SetKickMeterPower(float power);
void SetKickMeterAccuracy(float accuracy);
void SetKickMeterAim(float aimX, float aimY);
void KickMeterAim(float& aimX, float& aimY);
/// The meter as a power, never below the play's minimum.
[[nodiscard]] float KickMeterPower();
/// The share of the overpower range that is filled, 0 below the top of the power range.
[[nodiscard]] float KickMeterOverpower();
[[nodiscard]] float KickMeterAccuracy();
/// Clears aim, meter and accuracy (the timer stays).
void KickMeterClear();

}  // namespace match
