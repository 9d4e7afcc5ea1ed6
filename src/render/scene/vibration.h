// Controller vibration requests: for each of four controller devices the strength and remaining frames of its two
// motors, which devices may vibrate (from the match's controller assignments and each side's setting), and the
// requests that game code makes. A request never lowers a stronger vibration that is running. The countdown and the
// sending to the devices belong to the input code, which reads and writes the records here.
#pragma once

#include <array>
#include <cstdint>

namespace render {

constexpr uint32_t kVibrationDevices = 4;

struct Motor {
    uint16_t strength = 0;
    uint16_t frames = 0;
};
struct VibrationDevice {
    Motor weak;    ///< motor 0
    Motor strong;  ///< motor 1
    int32_t device = 0;
    int32_t spare = 0;
    std::array<uint8_t, 2> sent{};
};

void VibrationReset();
/// Devices of the match's controllers take their side's setting; the global enable stays off.
void VibrationSetupFromMatch();
void VibrationEnableAll();
void VibrationDisableAll();
void VibrationSetActive(bool on);
[[nodiscard]] bool VibrationActive();
[[nodiscard]] bool VibrationDeviceEnabled(uint32_t device);
/// Motor 1 takes the strength and frames unless it runs stronger.
void VibrateStrong(int32_t pad, uint16_t strength, uint16_t frames);
/// Motor 0 takes strength 1 and the frames unless it runs above 1.
void VibrateWeak(int32_t pad, uint16_t frames);
void VibrationStop(int32_t pad);
void VibrationStopAll();
/// The record of a device, for the input code.
[[nodiscard]] VibrationDevice& VibrationRecord(uint32_t device);

/// The controller device of a logical pad, negative when it has none. The input code binds it; while nothing is
/// bound no pad has a device, so no request reaches a motor.
using PadDeviceQuery = int32_t (*)(int32_t pad);
void VibrationSetPadDeviceQuery(PadDeviceQuery query);
/// A side's match setting of that index (0 home, 1 away), kept by the match's set-up, which the shell binds; while
/// nothing is bound every setting reads 0, so no device is switched on from the match.
using SideSettingQuery = uint16_t (*)(int32_t side, int32_t index);
void VibrationSetSideSettingQuery(SideSettingQuery query);

}  // namespace render
