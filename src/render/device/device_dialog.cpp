/*
 * Keeps a working copy of the framework's device choice, so a user can try adapters, devices and
 * modes before anything but the vertex-processing box takes effect. The list methods read the
 * framework's tables through the selected indices, and each Choose method changes one index and
 * takes along what depends on it. Changes of device, mode or window end in KeepMultisampleOffered,
 * because the sample counts on offer depend on all three. Accept compares the copy with the one
 * taken at the start and writes it back if they differ.
 */
#include "render/device/device_dialog.h"

#include "render/device/adapters.h"
#include "render/device/app_framework.h"

#include <algorithm>
#include <cstdio>

namespace render {
namespace {

namespace gfx = platform::gfx;

constexpr uint32_t kWideBits = 32;
constexpr uint32_t kNarrowBits = 16;
/// The fewest samples that make multisampling: one sample is none.
constexpr uint32_t kFewestSamples = 2;

uint32_t ModeBits(gfx::Format format)
{
    // The 24- and 32-bit layouts are listed as 32 bits, every other one as 16.
    const bool wide =
        format == gfx::Format::R8G8B8 || format == gfx::Format::A8R8G8B8 || format == gfx::Format::X8R8G8B8;
    return wide ? kWideBits : kNarrowBits;
}

}  // namespace

DeviceDialog::DeviceDialog(D3DApp& app) : app_(app)
{
    selection_.adapter = app.currentAdapter;
    const D3DAdapterInfo& adapter = app.adapters[app.currentAdapter];
    selection_.device = adapter.currentDevice;
    // An adapter whose current device is out of range, such as one with no devices, leaves mode 0,
    // windowed and no multisampling from the struct's defaults.
    if (selection_.device < adapter.devices.size()) {
        const D3DDeviceInfo& device = adapter.devices[selection_.device];
        selection_.mode = device.currentMode;
        selection_.windowed = device.windowed;
        selection_.multisample = device.multisampleType;
    }
    selection_.hardwareTnl = app.hardwareTnLAllowed;
    // Taken after every field is filled, since Accept compares all of them against this copy.
    initial_ = selection_;
    app.selectionChanged = false;
}

std::vector<std::string> DeviceDialog::AdapterTexts() const
{
    std::vector<std::string> texts;
    for (uint32_t a = 0; a < app_.adapterCount; ++a)
        texts.push_back(app_.adapters[a].identifier.description);
    return texts;
}

std::vector<std::string> DeviceDialog::DeviceTexts() const
{
    std::vector<std::string> texts;
    for (const D3DDeviceInfo& device : app_.adapters[selection_.adapter].devices)
        texts.emplace_back(device.description);
    return texts;
}

std::vector<std::string> DeviceDialog::ModeTexts() const
{
    std::vector<std::string> texts;
    const D3DAdapterInfo& adapter = app_.adapters[selection_.adapter];
    if (selection_.device >= adapter.devices.size())
        return texts;
    for (const D3DModeInfo& mode : adapter.devices[selection_.device].modes) {
        // Three numbers of at most ten digits, two separators of three characters and the
        // terminator need 37 bytes, so 48 never cuts a text short.
        char text[48];
        std::snprintf(text, sizeof text, "%u x %u x %u", mode.width, mode.height, ModeBits(mode.format));
        texts.emplace_back(text);
    }
    return texts;
}

std::vector<uint32_t> DeviceDialog::MultisampleCounts() const
{
    // Entry 0 is none even without a device, so the list is never empty and more than one entry
    // means there is a real choice.
    std::vector<uint32_t> counts{0};
    const D3DAdapterInfo& adapter = app_.adapters[selection_.adapter];
    if (app_.device == nullptr || selection_.device >= adapter.devices.size())
        return counts;
    const D3DDeviceInfo& device = adapter.devices[selection_.device];
    gfx::Format format = adapter.desktop.format;
    // A mode index outside the list keeps the desktop's format, as a window does.
    if (!selection_.windowed && selection_.mode < device.modes.size())
        format = device.modes[selection_.mode].format;
    for (uint32_t samples = kFewestSamples; samples <= gfx::kMostSamples; ++samples)
        if (app_.device->CheckMultisampleType(format, selection_.windowed, samples))
            counts.push_back(samples);
    return counts;
}

std::vector<std::string> DeviceDialog::MultisampleTexts() const
{
    std::vector<std::string> texts;
    for (uint32_t samples : MultisampleCounts())
        texts.push_back(samples == 0 ? std::string("none") : std::to_string(samples) + " samples");
    return texts;
}

void DeviceDialog::ChooseMultisample(uint32_t entry)
{
    // The entry is a place in the list, not a sample count: with counts 0, 2 and 4 offered, entry
    // 2 selects 4 samples.
    const std::vector<uint32_t> counts = MultisampleCounts();
    if (entry < counts.size())
        selection_.multisample = counts[entry];
}

void DeviceDialog::KeepMultisampleOffered()
{
    const std::vector<uint32_t> counts = MultisampleCounts();
    if (std::find(counts.begin(), counts.end(), selection_.multisample) == counts.end())
        selection_.multisample = 0;
}

bool DeviceDialog::WindowedEnabled() const
{
    const D3DAdapterInfo& adapter = app_.adapters[selection_.adapter];
    return selection_.device < adapter.devices.size() && adapter.devices[selection_.device].canDoWindowed;
}

void DeviceDialog::ChooseAdapter(uint32_t adapter)
{
    if (adapter >= app_.adapterCount)
        return;
    selection_.adapter = adapter;
    // The adapter must be stored first, because ChooseDevice looks the device up in the selected
    // adapter.
    ChooseDevice(app_.adapters[adapter].currentDevice);
}

void DeviceDialog::ChooseDevice(uint32_t device)
{
    const D3DAdapterInfo& adapter = app_.adapters[selection_.adapter];
    if (device >= adapter.devices.size())
        return;
    selection_.device = device;
    selection_.mode = adapter.devices[device].currentMode;
    selection_.windowed = adapter.devices[device].windowed;
    // The sample count is carried over from the device left behind, not read from the new one, so
    // it has to be checked against the new list.
    KeepMultisampleOffered();
}

void DeviceDialog::ChooseMode(uint32_t mode)
{
    const D3DAdapterInfo& adapter = app_.adapters[selection_.adapter];
    if (selection_.device < adapter.devices.size() && mode < adapter.devices[selection_.device].modes.size())
        selection_.mode = mode;
    KeepMultisampleOffered();
}

void DeviceDialog::SetWindowed(bool windowed)
{
    // Full screen can always be chosen, but a window is granted just when the selected device can
    // draw in one.
    selection_.windowed = windowed && WindowedEnabled();
    KeepMultisampleOffered();
}

void DeviceDialog::SetHardwareTnl(bool allowed)
{
    selection_.hardwareTnl = allowed;
    app_.hardwareTnLAllowed = allowed;
}

bool DeviceDialog::Accept()
{
    // Choosing something else and then going back counts as no change, since values are compared
    // and not clicks.
    if (selection_ == initial_)
        return false;
    app_.currentAdapter = selection_.adapter;
    // The choice is stored in the chosen adapter's and device's own entries, so other devices keep
    // their remembered mode, window and sample settings. Hardware vertex processing is not written
    // here because SetHardwareTnl already did it.
    D3DAdapterInfo& adapter = app_.adapters[selection_.adapter];
    adapter.currentDevice = selection_.device;
    D3DDeviceInfo& device = adapter.devices[selection_.device];
    device.currentMode = selection_.mode;
    device.windowed = selection_.windowed;
    device.multisampleType = selection_.multisample;
    app_.selectionChanged = true;
    return true;
}

}  // namespace render
