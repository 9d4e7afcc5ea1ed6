// The kick meter: the power, the two aims and the accuracy of the kick about to be launched, and the kick-off's
// countdown, in the state block 'kmtr'. The computer plans every kick into it, and the launch reads it back. The meter
// runs 0..163; up to 132 it is 0 to 100 percent, the rest is overflow, read back as a percent above 100. The
// countdown is off (-1) until a kick-off's wait begins; it then counts frames, and at 300 the kick-off is taken
// whether the kicker is ready or not.
#pragma once

#include <cstdint>

namespace match {

/// The block 'kmtr' (20 bytes).
struct KickMeterRecord {
    float aimX;         ///< sideways, -1..1
    float aimY;         ///< height, -1..1
    float power;        ///< 0..163; 132 is 100 percent
    float accuracy;     ///< -1..1
    int32_t countdown;  ///< -1 off; frames since it started
};
static_assert(sizeof(KickMeterRecord) == 20);

inline constexpr float kKickMeterFull = 163.0f;
inline constexpr float kKickMeterPowerTop = 132.0f;
inline constexpr int32_t kKickMeterCountdownOff = -1;
/// Frames of the kick-off's wait before it is taken.
inline constexpr int32_t kKickOffWaitFrames = 300;

/// Registers and commits the block with aim and power 0 and the countdown off; false when no match state group is
/// open.
bool KickMeterRegister();
/// The meter in its block; outside a match's state group (a rules test), the module's own record, unsnapshotted.
[[nodiscard]] KickMeterRecord& KickMeter();

/// Clears aim, power and accuracy, and shows the side the HUD's kick notice.
void KickMeterReset(int32_t side);
/// Starts the kick-off's wait. Only the user's kick-off wait in the player control starts it, and that is not built
/// yet, so nothing calls it.
void KickMeterStartCountdown();
/// Every frame of the match: on a kick-off whose kicker is ready, the countdown runs while it is on; at its end the
/// kick-off's timeout is taken and the countdown goes off. Nothing ticks it yet: the match's frame is to run it with
/// the user's kick-off wait, which starts the countdown and answers whether the kicker stands ready.
void KickMeterTick();

/// 0 to 100 percent fills the power range, above 100 the overflow; never past the meter's top.
void SetKickMeterPower(float percent);
/// The meter as a percent, never below the play's minimum (60 for a kick behind another command, else 50).
[[nodiscard]] float KickMeterPower();
/// The share of the overflow range that is filled, 0 below the top of the power range.
[[nodiscard]] float KickMeterOverpower();
void SetKickMeterAccuracy(float accuracy);
[[nodiscard]] float KickMeterAccuracy();
void SetKickMeterAim(float aimX, float aimY);
/// Either output may be null.
void KickMeterAim(float* aimX, float* aimY);

}  // namespace match
