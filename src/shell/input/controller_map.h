// The controller mapping: between a device's raw state and a pad's 30 control values. Each controller slot has a
// type taken from its device and a mapping row that says which raw button or axis drives each of its 16 logical
// buttons and 4 axes. The frame sampler maps the raw state through the row, writes the mapped buttons and axes back
// over the low bits and bytes of the raw state, and derives the control values with the input remapping table.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace shell {

inline constexpr int32_t kSlotTypeKeyboard = 0;
inline constexpr int32_t kSlotTypeKeyboardMouse = 1;
inline constexpr int32_t kSlotTypeReserved = 12;
inline constexpr int32_t kSlotTypeNone = 13;

struct PadState {
    uint16_t buttons = 0;
    std::array<int8_t, 4> axes{};
};

[[nodiscard]] int32_t ControllerSlotType(int32_t slot);
/// Clears the rows and the forced buttons, and enables every slot.
void InitControllerRows();
void FreeControllerRows();
/// A fresh copy of the default row of the slot's type, and the standard control table for its 30 controls.
void BindControllerRow(int32_t slot);
/// Every slot with a device gets a fresh copy of its default row again.
void ReloadControllerRows();
enum class RowSuspension : uint8_t { Suspend, Resume };
/// While suspended a slot's row maps nothing, so its controller drives nothing; its row waits in one shared place,
/// and a resume puts back what waits there (a row that maps nothing, before any suspension).
void SuspendControllerRow(int32_t slot, RowSuspension suspension);
/// Frees the raw button `code` from every logical button that it drives, then, unless `entry` is -1, lets it drive
/// logical button `entry`.
void RemapControllerButton(int32_t slot, uint16_t code, int32_t entry);
void SetForcedButtons(int32_t slot, uint16_t mask);
[[nodiscard]] int32_t PadIndexForDevice(int32_t device);

/// The output block that the vibration of one device is sent in: the weak and the strong motor's strengths.
inline constexpr size_t kRumbleBlockSize = 12;
inline constexpr size_t kRumbleWeakByte = 8;
inline constexpr size_t kRumbleStrongByte = 9;
/// Once a frame: every device that may vibrate counts its motors down a frame, a motor whose frames are spent
/// stops, and the two strengths are sent to the device. Devices past the fourth have no record and are skipped.
void InputRumbleUpdate();

/// The raw state of the slot's device through its row.
[[nodiscard]] PadState MapDeviceState(int32_t slot, std::span<const uint8_t> raw);
void WritePadStateToRaw(std::span<uint8_t> raw, const PadState& state);

/// Reads the pad's device, maps its state through the pad's row and fills the control values; false, with the
/// values untouched, when the pad has no device or the device could not be read.
[[nodiscard]] bool ReadPadControls(int32_t pad, std::span<float> values);

}  // namespace shell
