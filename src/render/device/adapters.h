// The hardware the framework may draw with: each adapter, its devices, the display modes each device confirmed for
// a back-buffer format, with the vertex processing and depth-stencil format for that format. The enumeration fills
// these tables before the device is set up, decides which hardware is accepted, and writes every step to the
// device log, which stays silent unless a file is attached.
#pragma once

#include "platform/graphics/device.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace render {

class D3DApp;

/// Vertex processing of a device, as stored in a mode.
enum BehaviourFlag : uint32_t {
    kBehaviourFpuPreserve = 0x2,
    kBehaviourMultithreaded = 0x4,
    kBehaviourPureDevice = 0x10,
    kBehaviourSoftwareVertexProcessing = 0x20,
    kBehaviourHardwareVertexProcessing = 0x40,
    kBehaviourMixedVertexProcessing = 0x80,
};

enum class DeviceType : uint32_t { Hal = 1, Ref = 2, Software = 3 };

struct D3DModeInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    platform::gfx::Format format = platform::gfx::Format::Unknown;
    uint32_t refreshRate = 0;
    uint32_t behaviour = 0;
    platform::gfx::Format depthStencilFormat = platform::gfx::Format::Unknown;
};

constexpr uint32_t kMaxAdapters = 10;
constexpr uint32_t kMaxDevicesPerAdapter = 5;
constexpr uint32_t kMaxModesPerDevice = 1024;
constexpr uint32_t kLargestModeWidth = 1600;
constexpr uint32_t kLargestModeHeight = 1200;

struct D3DDeviceInfo {
    DeviceType type = DeviceType::Hal;
    platform::gfx::Caps caps;
    const char* description = "";
    bool canDoWindowed = false;
    std::vector<D3DModeInfo> modes;  ///< at most kMaxModesPerDevice
    uint32_t currentMode = 0;
    bool windowed = false;
    uint32_t multisampleType = 0;
};

struct D3DAdapterInfo {
    platform::gfx::AdapterIdentity identifier;
    platform::gfx::DisplayMode desktop;
    std::vector<D3DDeviceInfo> devices;  ///< at most kMaxDevicesPerAdapter
    uint32_t currentDevice = 0;
};

/// A diagnostic writer; with no file every write does nothing.
class DeviceLog {
public:
    DeviceLog() = default;
    /// Opens a named file for writing ("w") or appending ("a").
    DeviceLog(const std::string& path, const char* mode);
    ~DeviceLog();
    DeviceLog(const DeviceLog&) = delete;
    DeviceLog& operator=(const DeviceLog&) = delete;
    /// Four spaces per indent level, the text, and a line end.
    void Line(const std::string& text);
    void Text(const std::string& text);
    void Indent() { ++indent_; }
    void Outdent() { --indent_; }
    [[nodiscard]] bool Attached() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    int32_t indent_ = 0;
};

/// 0 when at least one device confirmed a mode; kNoCompatibleDevices or kNoHardwareDevice otherwise.
uint32_t D3DAppEnumerate(D3DApp& app, DeviceLog& log);
/// The last of the candidates, in order of preference, that the device accepts for the back-buffer format.
bool D3DAppFindDepthStencil(const D3DApp& app, platform::gfx::Format backBuffer, platform::gfx::Format& out);
/// The largest mode of the current device that fits, or -1; the fourth value is not read.
int32_t D3DAppFindMode(const D3DApp& app, int32_t width, int32_t height, int32_t bits, int32_t unused, int32_t refresh);
/// -1 for any argument matches everything.
bool D3DAppHasMode(const D3DApp& app, int32_t width, int32_t height, int32_t bits);
/// The refresh rates of the matching modes, at most kMaxRefreshRates, ended by -1.
std::vector<int32_t> D3DAppRefreshRates(const D3DApp& app, int32_t width, int32_t height, int32_t bits);
constexpr uint32_t kMaxRefreshRates = 65;

/// Selector 0 names primitive types, 1 formats.
const char* EnumName(uint32_t selector, uint32_t value);
/// Its name, or "(unknown)".
const char* FormatName(platform::gfx::Format format);
const char* DeviceTypeName(DeviceType type);
const char* MultisampleName(uint32_t type);
/// The names of the set flags, each followed by a blank.
std::string BehaviourNames(uint32_t flags);

}  // namespace render
