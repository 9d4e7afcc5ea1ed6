// The shell's services around the pads: the hold that a replay puts on every pad, the save and restore of the pads'
// samplers and bindings, the record of which controller slots have been used, whether an input device can be read,
// and the start and stop of the input module's own state. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

/// The control values of each pad.
[[nodiscard]] int32_t ControlValueCount();
/// A pad sampler for replays: every control keeps its value, as the current values become the previous ones.
void ReplayPadHold(int32_t pad, std::span<float> previous, std::span<float> current);
/// Gives every pad the shell's binding list.
void PadsSetUserAll();
void BindControllerRowFor(int32_t slot);
/// Keeps, and puts back, the sampler and the bindings of every pad.
void PadsSaveProps();
void PadsRestoreProps();

inline constexpr int32_t kAllControllerSlots = -1;
/// Marks a slot as used, or every slot for kAllControllerSlots.
void MarkControllerUsed(int32_t slot);
[[nodiscard]] bool ControllerUsed(int32_t slot);

/// Gives a found device its pad: the pad drives from it through a fresh mapping row, with the shell's bindings,
/// enabled.
void AttachInputDevice(int32_t device);
/// Once a frame: controllers plugged in since the last step get their pads; one pulled out reads as absent, so
/// that its pad's controls fall to rest and raise their releases.
void InputHotPlugStep();

/// Present, polled without fault, acquired and of a kind that names a real device.
[[nodiscard]] bool InputDeviceUsable(int32_t device);

/// The input module's start: a device state record, no slot used, the controller rows cleared; the number of
/// control values comes back. The stop frees the rows and the record.
int32_t InputModuleStart();
void InputModuleStop();
/// The device state record that the start made; empty while the module is stopped.
[[nodiscard]] std::span<uint8_t> InputModuleState();

/// Names a thread for a debugger; -1 names the calling thread, the only one a name can be given to here.
void SetThreadName(std::string_view name, int32_t threadId);

}  // namespace shell
