#include "shell/input/pad_services.h"

#include "platform/threads.h"
#include "shell/input/controller_map.h"
#include "shell/input/input_devices.h"
#include "shell/input/pads.h"

#include <algorithm>
#include <array>
#include <vector>

namespace shell {
namespace {

constexpr int32_t kCallingThread = -1;
constexpr uint32_t kAcquired = 2;
/// Device kinds at or below this word name no device of their own.
constexpr uint32_t kLowestRealKind = 0xFFFF;

struct PadServices {
    std::array<bool, kPadCount> used{};
    std::array<PadSampler, kPadCount> savedSamplers{};
    std::array<PadBinding*, kPadCount> savedBindings{};
    std::vector<uint8_t> deviceState;
};
PadServices services;

bool IsSlot(int32_t slot)
{
    return slot >= 0 && slot < kPadCount;
}

}  // namespace

int32_t ControlValueCount()
{
    return kPadControls;
}

void ReplayPadHold(int32_t, std::span<float> previous, std::span<float> current)
{
    const size_t count = std::min({previous.size(), current.size(), static_cast<size_t>(kPadControls)});
    std::copy_n(current.begin(), count, previous.begin());
}

// A property set on a pad in range fails only while the pads are not started, and then there is no pad to set:
// the loops below drop that answer.
void PadsSetUserAll()
{
    for (int32_t pad = 0; pad < kPadCount; ++pad)
        (void)PadSetProperty(pad, PadProperty::Bindings, {.bindings = DefaultBindings()});
}

void BindControllerRowFor(int32_t slot)
{
    BindControllerRow(slot);
}

void PadsSaveProps()
{
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
        services.savedSamplers[static_cast<size_t>(pad)] = PadGetProperty(pad, PadProperty::Sampler).sampler;
        services.savedBindings[static_cast<size_t>(pad)] = PadGetProperty(pad, PadProperty::Bindings).bindings;
    }
}

void PadsRestoreProps()
{
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
        (void)PadSetProperty(pad, PadProperty::Sampler, {.sampler = services.savedSamplers[static_cast<size_t>(pad)]});
        (void)PadSetProperty(pad, PadProperty::Bindings,
                             {.bindings = services.savedBindings[static_cast<size_t>(pad)]});
    }
}

void MarkControllerUsed(int32_t slot)
{
    if (slot == kAllControllerSlots)
        services.used.fill(true);
    else if (IsSlot(slot))
        services.used[static_cast<size_t>(slot)] = true;
}

bool ControllerUsed(int32_t slot)
{
    return IsSlot(slot) && services.used[static_cast<size_t>(slot)];
}

void AttachInputDevice(int32_t device)
{
    const int32_t pad = PadIndexForDevice(device);
    // A device past the last pad has no pad to drive; the pad layer refuses it and nothing is attached.
    if (PadSetProperty(pad, PadProperty::Device, {.number = device}) != PadStatus::Ok)
        return;
    BindControllerRow(pad);
    (void)PadSetProperty(pad, PadProperty::Bindings, {.bindings = DefaultBindings()});  // the pad was just accepted
    (void)PadSetProperty(pad, PadProperty::Enabled, {.number = 1});                     // the same accepted pad
}

void InputHotPlugStep()
{
    for (int32_t device : InputDevicesHotPlug()) {
        if (PadsStarted())
            AttachInputDevice(device);
    }
}

bool InputDeviceUsable(int32_t device)
{
    return InputDevicePresent(device) && InputDevicePoll(device) == DeviceStatus::Ok &&
           InputDeviceStatus(device) == kAcquired && InputDeviceType(device) > kLowestRealKind;
}

int32_t InputModuleStart()
{
    services.deviceState.assign(InputDeviceStateSize(), 0);
    services.used.fill(false);
    InitControllerRows();
    return kPadControls;
}

void InputModuleStop()
{
    FreeControllerRows();
    services.deviceState = {};
}

std::span<uint8_t> InputModuleState()
{
    return services.deviceState;
}

void SetThreadName(std::string_view name, int32_t threadId)
{
    // Only the calling thread can be named on this host; a name for another thread has no one to take it.
    if (threadId == kCallingThread)
        platform::NameThisThread(name);
}

}  // namespace shell
