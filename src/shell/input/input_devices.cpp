#include "shell/input/input_devices.h"

#include "core/last_error.h"
#include "platform/window/game_controllers.h"
#include "platform/window/keyboard_state.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace shell {
namespace {

// The keys that have a bit, in bit order. F1 to F10, Num Lock and Scroll Lock have none.
constexpr uint8_t kKeyTable[] = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11,
    0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22,
    0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33,
    0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50,
    0x51, 0x52, 0x53, 0x9C, 0x9D, 0xB5, 0xB8, 0xC8, 0xCB, 0xCD, 0xD0, 0xC9, 0xD1, 0x57, 0x58,
};
static_assert(std::size(kKeyTable) == kKeyBits);

constexpr int8_t kMostMovement = 127;
constexpr uint32_t kAcquired = 2;

enum class Driver : uint8_t { Keyboard, KeyboardMouse, Controller };

/// A stick's full travel in the host's units, and in a state's signed bytes.
constexpr int32_t kHostAxisTravel = 32767;

struct Device {
    Driver driver = Driver::Keyboard;
    uint32_t status = 0;
    uint32_t kind = 0;
    /// The controller this device reads; none once it has been pulled out.
    platform::HostPadId pad = platform::kNoHostPad;
    /// Bit n when the device offers input n.
    uint32_t inputs = 0;
    /// The keys' press counts at this device's last poll: a key pressed since reads as down once, even when it was
    /// let go before the poll. Each device keeps its own, because the devices are polled apart (a pad at a time).
    std::array<uint32_t, kKeyBits> pressesSeen{};
};

struct Library {
    bool started = false;
    DeviceConfig config;
    size_t stride = 0;
    std::vector<Device> devices;
    std::vector<uint8_t> states;
};
Library library;

DeviceStatus Report(DeviceStatus status)
{
    core::SetLastErrorCode(static_cast<core::ErrorCode>(status));
    return status;
}

std::span<uint8_t> StateOf(int32_t device)
{
    return std::span(library.states).subspan(static_cast<size_t>(device) * library.stride, library.stride);
}

void SetBit(std::span<uint8_t> state, int32_t bit, bool on)
{
    uint8_t& byte =
        state[kStateDataOffset + static_cast<size_t>(library.config.dataBytes) + static_cast<size_t>(bit / 8)];
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    byte = on ? byte | mask : byte & static_cast<uint8_t>(~mask);
}

int8_t Clamp(int32_t movement)
{
    return static_cast<int8_t>(std::clamp<int32_t>(movement, -kMostMovement, kMostMovement));
}

void WriteWord(std::span<uint8_t> state, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        state[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool Full()
{
    return static_cast<int32_t>(library.devices.size()) >= library.config.maxDevices;
}

/// Gives a device record the controller it reads.
void TakeController(Device& device, platform::HostPadId pad)
{
    const std::optional<platform::HostPadState> state = platform::ReadHostPad(pad);
    device = Device{Driver::Controller, kAcquired, kControllerKind, pad, state ? state->axesOffered : 0u};
}

/// Keyboards first, then every other device, as the driver table asks: the keyboard, the mouse read with it, and
/// the controllers in the order they were plugged in. A device that no driver takes, or that finds no room, is
/// skipped.
void Enumerate()
{
    library.devices.clear();
    std::ranges::fill(library.states, uint8_t{0});
    for (int32_t device = 0; device < library.config.maxDevices; ++device)
        WriteWord(StateOf(device), kStateIndexOffset, static_cast<uint32_t>(device));
    if (platform::HostInputAvailable()) {
        const Driver drivers[] = {Driver::Keyboard, Driver::KeyboardMouse};
        for (Driver driver : drivers) {
            if (Full())
                return;
            Device& found = library.devices.emplace_back(
                Device{driver, kAcquired, driver == Driver::Keyboard ? kKeyboardKind : kKeyboardMouseKind});
            // Presses made before the device was found are not its to report.
            for (size_t bit = 0; bit < found.pressesSeen.size(); ++bit)
                found.pressesSeen[bit] = platform::HostKeyPresses(kKeyTable[bit]);
        }
    }
    platform::RefreshHostPads();
    for (platform::HostPadId pad : platform::HostPads()) {
        if (Full())
            return;
        TakeController(library.devices.emplace_back(), pad);
    }
}

/// The controller's buttons and axes into its state record; false once it has been pulled out.
bool PollController(const Device& device, std::span<uint8_t> state)
{
    const std::optional<platform::HostPadState> pad = platform::ReadHostPad(device.pad);
    if (!pad)
        return false;
    for (size_t button = 0; button < platform::kPadButtons; ++button)
        SetBit(state, static_cast<int32_t>(button), pad->buttons[button]);
    const size_t axes = std::min(platform::kPadAxes, static_cast<size_t>(library.config.dataBytes));
    for (size_t axis = 0; axis < axes; ++axis)
        state[kStateDataOffset + axis] = static_cast<uint8_t>(Clamp(pad->axes[axis] * kMostMovement / kHostAxisTravel));
    return true;
}

/// Lets a device go: absent, and its state record cleared but for its index.
void Release(int32_t device)
{
    library.devices[static_cast<size_t>(device)].status = 0;
    std::span<uint8_t> state = StateOf(device);
    std::fill(state.begin() + kStateStampOffset, state.end(), uint8_t{0});
}

bool IsDevice(int32_t device)
{
    return device >= 0 && device < static_cast<int32_t>(library.devices.size());
}

}  // namespace

int32_t KeyBitOf(uint8_t pcKeyCode)
{
    const auto* found = std::ranges::find(kKeyTable, pcKeyCode);
    return found == std::end(kKeyTable) ? -1 : static_cast<int32_t>(found - std::begin(kKeyTable));
}

bool StateButton(std::span<const uint8_t> state, int32_t bit)
{
    const size_t byte = kStateButtonOffset + static_cast<size_t>(bit / 8);
    return bit >= 0 && byte < state.size() && (state[byte] & (1u << (bit % 8))) != 0;
}

DeviceStatus InputDevicesInit(const DeviceConfig& config)
{
    if (library.started)
        return Report(DeviceStatus::AlreadyStarted);
    constexpr size_t kWord = 4;
    library.config = config;
    const size_t raw = static_cast<size_t>(config.dataBytes) + static_cast<size_t>((config.buttonBits + 7) / 8) + 8;
    library.stride = (raw + kWord - 1) / kWord * kWord;
    library.states.assign(library.stride * static_cast<size_t>(config.maxDevices), 0);
    for (int32_t device = 0; device < config.maxDevices; ++device)
        WriteWord(StateOf(device), kStateIndexOffset, static_cast<uint32_t>(device));
    library.started = true;
    Enumerate();
    return Report(DeviceStatus::Ok);
}

DeviceStatus InputDevicesShutdown()
{
    if (!library.started)
        return Report(DeviceStatus::NotStarted);
    library = Library{};
    return Report(DeviceStatus::Ok);
}

DeviceStatus InputDevicesRescan()
{
    if (!library.started)
        return Report(DeviceStatus::NotStarted);
    Enumerate();
    return Report(DeviceStatus::Ok);
}

DeviceStatus InputDevicePoll(int32_t device)
{
    if (!library.started)
        return Report(DeviceStatus::NotStarted);
    if (!IsDevice(device))
        return Report(DeviceStatus::NoDevice);
    std::span<uint8_t> state = StateOf(device);
    Device& polled = library.devices[static_cast<size_t>(device)];
    // A device that has been let go has nothing to read from until a rescan finds it again.
    if (polled.status == 0)
        return Report(DeviceStatus::PollFailed);
    if (polled.driver == Driver::Controller) {
        if (!PollController(polled, state))
            return Report(DeviceStatus::PollFailed);
        if (library.config.stamp != nullptr)
            WriteWord(state, kStateStampOffset, library.config.stamp(device));
        return Report(DeviceStatus::Ok);
    }
    for (int32_t bit = 0; bit < kKeyBits; ++bit) {
        const uint32_t presses = platform::HostKeyPresses(kKeyTable[bit]);
        const bool tapped = presses != polled.pressesSeen[static_cast<size_t>(bit)];
        polled.pressesSeen[static_cast<size_t>(bit)] = presses;
        SetBit(state, bit, tapped || platform::HostKeyDown(kKeyTable[bit]));
    }
    if (library.devices[static_cast<size_t>(device)].driver == Driver::KeyboardMouse) {
        const platform::HostMouse mouse = platform::PollHostMouse();
        for (int32_t button = 0; button < 3; ++button)
            SetBit(state, kMouseButtonBit + button, mouse.buttons[button]);
        state[kStateDataOffset] = static_cast<uint8_t>(Clamp(mouse.dx));
        state[kStateDataOffset + 1] = static_cast<uint8_t>(Clamp(mouse.dy));
        state[kStateDataOffset + 2] = static_cast<uint8_t>(Clamp(mouse.wheel));
    }
    if (library.config.stamp != nullptr)
        WriteWord(state, kStateStampOffset, library.config.stamp(device));
    return Report(DeviceStatus::Ok);
}

DeviceStatus InputDeviceRead(int32_t device, std::span<uint8_t> destination)
{
    if (!library.started)
        return Report(DeviceStatus::NotStarted);
    if (destination.empty())
        return Report(DeviceStatus::NoDestination);
    // A slot that no device fills reads as nothing; an index past every slot is no device at all.
    if (device < 0 || device >= library.config.maxDevices)
        return Report(DeviceStatus::NoDevice);
    if (!IsDevice(device))
        return Report(DeviceStatus::Ok);
    if (destination.size() < library.stride)
        return Report(DeviceStatus::NoDevice);
    // The driver reads only a device it holds; one let go clears its own record and reports the failed read.
    if (library.devices[static_cast<size_t>(device)].status == 0) {
        Release(device);
        return Report(DeviceStatus::NoDevice);
    }
    std::ranges::copy(StateOf(device), destination.begin());
    return Report(DeviceStatus::Ok);
}

DeviceStatus InputDeviceClose(int32_t device)
{
    if (!library.started)
        return Report(DeviceStatus::NotStarted);
    if (!IsDevice(device))
        return Report(DeviceStatus::NoDevice);
    Release(device);
    return Report(DeviceStatus::Ok);
}

DeviceStatus InputDeviceWrite(int32_t device, std::span<const uint8_t> data)
{
    if (!library.started)
        return Report(DeviceStatus::NotStarted);
    if (!IsDevice(device) || library.devices[static_cast<size_t>(device)].status == 0)
        return Report(DeviceStatus::NoDevice);
    if (data.empty())
        return Report(DeviceStatus::NoDestination);
    const Device& written = library.devices[static_cast<size_t>(device)];
    // The keyboard drivers have no motor or light to write to; a controller runs its motors from the vibration
    // block's two strengths, and a controller without motors takes the block as the keyboards do.
    constexpr size_t kWeakByte = 8;
    constexpr size_t kStrongByte = 9;
    if (written.driver == Driver::Controller && data.size() > kStrongByte) {
        // A pad without motors, or one pulled out since the last pass, has nothing to run: the block is spent.
        (void)platform::RumbleHostPad(written.pad, data[kWeakByte], data[kStrongByte]);
    }
    return Report(DeviceStatus::Ok);
}

int32_t InputDeviceCount()
{
    return static_cast<int32_t>(library.devices.size());
}

size_t InputDeviceStateSize()
{
    return library.stride;
}

uint32_t InputDeviceStatus(int32_t device)
{
    return library.started && IsDevice(device) ? library.devices[static_cast<size_t>(device)].status : 0;
}

uint32_t InputDeviceType(int32_t device)
{
    return library.started && IsDevice(device) ? library.devices[static_cast<size_t>(device)].kind : 0;
}

bool InputDevicePresent(int32_t device)
{
    return InputDeviceStatus(device) != 0;
}

bool InputDeviceHasInput(int32_t device, int32_t input)
{
    constexpr int32_t kInputBits = 32;
    return library.started && IsDevice(device) && input >= 0 && input < kInputBits &&
           (library.devices[static_cast<size_t>(device)].inputs & (1u << input)) != 0;
}

std::vector<int32_t> InputDevicesHotPlug()
{
    std::vector<int32_t> filled;
    if (!library.started)
        return filled;
    platform::RefreshHostPads();
    const std::vector<platform::HostPadId> attached = platform::HostPads();
    for (int32_t device = 0; device < InputDeviceCount(); ++device) {
        Device& held = library.devices[static_cast<size_t>(device)];
        if (held.driver == Driver::Controller && held.pad != platform::kNoHostPad &&
            std::ranges::find(attached, held.pad) == attached.end()) {
            Release(device);
            held.pad = platform::kNoHostPad;
        }
    }
    for (platform::HostPadId pad : attached) {
        // A controller that a close let go stays let go until a rescan, although it is still plugged in.
        if (std::ranges::find(library.devices, pad, &Device::pad) != library.devices.end())
            continue;
        const auto gone = std::ranges::find_if(library.devices, [](const Device& d) {
            return d.driver == Driver::Controller && d.pad == platform::kNoHostPad;
        });
        if (gone == library.devices.end() && Full())
            break;
        Device& taken = gone != library.devices.end() ? *gone : library.devices.emplace_back();
        TakeController(taken, pad);
        filled.push_back(static_cast<int32_t>(&taken - library.devices.data()));
    }
    return filled;
}

int32_t CountPresentInputDevices()
{
    return static_cast<int32_t>(std::ranges::count_if(library.devices, [](const Device& d) { return d.status != 0; }));
}

}  // namespace shell
