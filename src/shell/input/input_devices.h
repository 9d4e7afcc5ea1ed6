// The input devices: the keyboard, the mouse read together with it, and the game controllers, found when the library
// starts and polled once a frame into one fixed-size state record each, which the pads and the controller mapping
// read. A driver table decides which device a driver takes: a keyboard driver, a keyboard-and-mouse driver and a
// controller driver. Controllers may come and go while the game runs; the hot-plug pass finds them. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace shell {

enum class DeviceStatus : uint32_t {
    Ok = 0,
    AlreadyStarted = 0x180001,
    NotStarted = 0x180002,
    NoHost = 0x180003,
    PollFailed = 0x180004,
    CloseFailed = 0x180005,
    NoDevice = 0x180006,
    NoDestination = 0x180007,
};

inline constexpr int32_t kMostDevices = 9;
inline constexpr int32_t kDeviceButtons = 86;
inline constexpr int32_t kDeviceDataBytes = 8;
/// Kind words: the class in the high half, the subtype in the low.
inline constexpr uint32_t kKeyboardKind = 0x2FFFF;
inline constexpr uint32_t kKeyboardMouseKind = 0x4FFFF;
/// A game controller: class 1, subtype 256, the subtype whose mapping row picks its sticks from what the device
/// offers.
inline constexpr uint32_t kControllerKind = 0x10100;
/// Button bits of the keyboard drivers: 83 keys, then three mouse buttons.
inline constexpr int32_t kMouseButtonBit = 83;
inline constexpr int32_t kKeyBits = 83;
/// A controller's state: its buttons in bits 0-16 and its axes in data bytes 0-7, as signed bytes (-127..127;
/// triggers 0..127), in the host's pad layout.

/// The byte offsets of a device state record.
inline constexpr size_t kStateIndexOffset = 0;
inline constexpr size_t kStateStampOffset = 4;
inline constexpr size_t kStateDataOffset = 8;
inline constexpr size_t kStateButtonOffset = kStateDataOffset + kDeviceDataBytes;

using StampCallback = uint32_t (*)(int32_t device);

struct DeviceConfig {
    int32_t maxDevices = kMostDevices;
    int32_t buttonBits = kDeviceButtons;
    int32_t dataBytes = kDeviceDataBytes;
    StampCallback stamp = nullptr;
};

DeviceStatus InputDevicesInit(const DeviceConfig& config);
DeviceStatus InputDevicesShutdown();
DeviceStatus InputDevicesRescan();
/// Takes in controllers plugged in or pulled out since the last pass. A controller that has gone reads as absent
/// and fails its polls, keeping its index; one that arrives takes the index of a controller that has gone, or
/// the next index while there is room. The indices that were filled come back, in order.
[[nodiscard]] std::vector<int32_t> InputDevicesHotPlug();
DeviceStatus InputDevicePoll(int32_t device);
/// An absent device copies nothing and succeeds.
DeviceStatus InputDeviceRead(int32_t device, std::span<uint8_t> destination);
/// Lets the device go: it reads as absent (status 0) and its state record as released, until a rescan finds it.
DeviceStatus InputDeviceClose(int32_t device);
/// Hands output data, such as a vibration block, to the device's driver. The keyboard drivers have no output, so
/// the data is taken and goes nowhere; a device that is absent or closed refuses it.
DeviceStatus InputDeviceWrite(int32_t device, std::span<const uint8_t> data);
[[nodiscard]] int32_t InputDeviceCount();
[[nodiscard]] size_t InputDeviceStateSize();
/// 0 absent, 1 found but not acquired, 2 acquired.
[[nodiscard]] uint32_t InputDeviceStatus(int32_t device);
[[nodiscard]] uint32_t InputDeviceType(int32_t device);
[[nodiscard]] bool InputDevicePresent(int32_t device);
/// Whether the device offers input n: for a controller, its axis n.
[[nodiscard]] bool InputDeviceHasInput(int32_t device, int32_t input);
[[nodiscard]] int32_t CountPresentInputDevices();

/// The bit of a PC key code in a keyboard state, or -1 for a key the table does not hold.
[[nodiscard]] int32_t KeyBitOf(uint8_t pcKeyCode);
[[nodiscard]] bool StateButton(std::span<const uint8_t> state, int32_t bit);

}  // namespace shell
