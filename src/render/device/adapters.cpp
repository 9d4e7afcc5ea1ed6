/*
 * Builds the table of adapters, devices and display modes from the one host device, and answers
 * later questions from it. D3DAppEnumerate lists the distinct modes and their formats, has each
 * device type choose vertex processing and a depth format for every format, and stores the modes
 * whose format passed. The mode and refresh-rate queries read the current device's stored modes,
 * so they find nothing before an enumeration has filled them. The sort done while listing decides
 * which entry a search that keeps its last match returns. The name functions at the end turn enum
 * values into text.
 */
#include "render/device/adapters.h"

#include "render/device/app_framework.h"
#include "render/device/device_layer.h"

#include <algorithm>
#include <cstdarg>

namespace render {
namespace {

using platform::gfx::Format;

// The attribute has GCC and Clang check each call's values against the format text. The result is
// built in a fixed 512-byte buffer, so anything past 511 characters is cut off.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    std::array<char, 512> buffer{};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    return buffer.data();
}

struct FormatNameRow {
    Format format;
    const char* name;
};
constexpr FormatNameRow kFormatNames[] = {
    {Format::Unknown, "D3DFMT_UNKNOWN"},
    {Format::R8G8B8, "D3DFMT_R8G8B8"},
    {Format::A8R8G8B8, "D3DFMT_A8R8G8B8"},
    {Format::X8R8G8B8, "D3DFMT_X8R8G8B8"},
    {Format::R5G6B5, "D3DFMT_R5G6B5"},
    {Format::X1R5G5B5, "D3DFMT_X1R5G5B5"},
    {Format::A1R5G5B5, "D3DFMT_A1R5G5B5"},
    {Format::A4R4G4B4, "D3DFMT_A4R4G4B4"},
    {Format::R3G3B2, "D3DFMT_R3G3B2"},
    {Format::A8, "D3DFMT_A8"},
    {Format::A8R3G3B2, "D3DFMT_A8R3G3B2"},
    {Format::X4R4G4B4, "D3DFMT_X4R4G4B4"},
    {Format::A2B10G10R10, "D3DFMT_A2B10G10R10"},
    {Format::A8B8G8R8, "D3DFMT_A8B8G8R8"},
    {Format::X8B8G8R8, "D3DFMT_X8B8G8R8"},
    {Format::G16R16, "D3DFMT_G16R16"},
    {Format::A2R10G10B10, "D3DFMT_A2R10G10B10"},
    {Format::A16B16G16R16, "D3DFMT_A16B16G16R16"},
    {Format::A8P8, "D3DFMT_A8P8"},
    {Format::P8, "D3DFMT_P8"},
    {Format::L8, "D3DFMT_L8"},
    {Format::A8L8, "D3DFMT_A8L8"},
    {Format::A4L4, "D3DFMT_A4L4"},
    {Format::V8U8, "D3DFMT_V8U8"},
    {Format::L6V5U5, "D3DFMT_L6V5U5"},
    {Format::X8L8V8U8, "D3DFMT_X8L8V8U8"},
    {Format::Q8W8V8U8, "D3DFMT_Q8W8V8U8"},
    {Format::V16U16, "D3DFMT_V16U16"},
    {Format::A2W10V10U10, "D3DFMT_A2W10V10U10"},
    {Format::Uyvy, "D3DFMT_UYVY"},
    {Format::R8G8B8G8, "D3DFMT_R8G8_B8G8"},
    {Format::Yuy2, "D3DFMT_YUY2"},
    {Format::G8R8G8B8, "D3DFMT_G8R8_G8B8"},
    {Format::Dxt1, "D3DFMT_DXT1"},
    {Format::Dxt2, "D3DFMT_DXT2"},
    {Format::Dxt3, "D3DFMT_DXT3"},
    {Format::Dxt4, "D3DFMT_DXT4"},
    {Format::Dxt5, "D3DFMT_DXT5"},
    {Format::D16Lockable, "D3DFMT_D16_LOCKABLE"},
    {Format::D32, "D3DFMT_D32"},
    {Format::D15S1, "D3DFMT_D15S1"},
    {Format::D24S8, "D3DFMT_D24S8"},
    {Format::D24X8, "D3DFMT_D24X8"},
    {Format::D24X4S4, "D3DFMT_D24X4S4"},
    {Format::D16, "D3DFMT_D16"},
    {Format::D32FLockable, "D3DFMT_D32F_LOCKABLE"},
    {Format::D24FS8, "D3DFMT_D24FS8"},
    {Format::L16, "D3DFMT_L16"},
    {Format::VertexData, "D3DFMT_VERTEXDATA"},
    {Format::Index16, "D3DFMT_INDEX16"},
    {Format::Index32, "D3DFMT_INDEX32"},
    {Format::Q16W16V16U16, "D3DFMT_Q16W16V16U16"},
    {Format::Multi2Argb8, "D3DFMT_MULTI2_ARGB8"},
    {Format::R16F, "D3DFMT_R16F"},
    {Format::G16R16F, "D3DFMT_G16R16F"},
    {Format::A16B16G16R16F, "D3DFMT_A16B16G16R16F"},
    {Format::R32F, "D3DFMT_R32F"},
    {Format::G32R32F, "D3DFMT_G32R32F"},
    {Format::A32B32G32R32F, "D3DFMT_A32B32G32R32F"},
    {Format::CxV8U8, "D3DFMT_CxV8U8"},
};

// Indexed by the primitive value less one, so the order is fixed: value 1 is the point list and
// value 6 the triangle fan.
constexpr const char* kPrimitiveNames[] = {"D3DPT_POINTLIST",    "D3DPT_LINELIST",      "D3DPT_LINESTRIP",
                                           "D3DPT_TRIANGLELIST", "D3DPT_TRIANGLESTRIP", "D3DPT_TRIANGLEFAN"};

struct BehaviourNameRow {
    uint32_t flag;
    const char* name;
};
constexpr BehaviourNameRow kBehaviourNames[] = {
    {kBehaviourFpuPreserve, "D3DCREATE_FPU_PRESERVE"},
    {kBehaviourMultithreaded, "D3DCREATE_MULTITHREADED"},
    {kBehaviourPureDevice, "D3DCREATE_PUREDEVICE"},
    {kBehaviourSoftwareVertexProcessing, "D3DCREATE_SOFTWARE_VERTEXPROCESSING"},
    {kBehaviourHardwareVertexProcessing, "D3DCREATE_HARDWARE_VERTEXPROCESSING"},
    {kBehaviourMixedVertexProcessing, "D3DCREATE_MIXED_VERTEXPROCESSING"},
};

// Only modes in these formats reach the mode list. The order also sets the order in which newly
// met formats are appended behind the desktop format.
constexpr Format kCandidateFormats[] = {Format::X8R8G8B8, Format::A2R10G10B10, Format::X1R5G5B5, Format::R5G6B5};

struct DepthCandidate {
    Format format;
    uint32_t maxDepth;
    uint32_t maxStencil;
};
// Order is preference, weakest first, because the search keeps the last match. A request for 16
// depth and 0 stencil bits skips only D15S1, and ends on D24S8 if the device accepts that.
constexpr DepthCandidate kDepthCandidates[] = {
    {Format::D16, 16, 0},   {Format::D24X8, 24, 0},   {Format::D32, 32, 0},
    {Format::D15S1, 15, 1}, {Format::D24X4S4, 24, 4}, {Format::D24S8, 24, 8},
};

// Shader versions hold the major number in the high byte and the minor in the low one, so 0x101 is
// 1.1 and 0x200 is 2.0, and comparing the plain numbers orders them.
constexpr uint32_t kVertexShader11 = 0x101;
constexpr uint32_t kPixelShader20 = 0x200;
constexpr uint32_t kVertexConstantsNeeded = 96;
constexpr uint32_t kStagesForCubeMaps = 4;
constexpr uint32_t kStartWidth = 640;
constexpr uint32_t kStartHeight = 480;

// The host has one device, which renders all that it lists; a reference device it has not.
bool CheckDeviceType(const platform::gfx::Device& device, DeviceType type, Format format)
{
    // Every type but Hal is refused here, which is how the reference device ends up with no
    // accepted format and no modes.
    if (type != DeviceType::Hal)
        return false;
    if (format == device.DesktopMode().format)
        return true;
    return std::any_of(device.Modes().begin(), device.Modes().end(),
                       [format](const platform::gfx::DisplayMode& m) { return m.format == format; });
}

bool Contains(const std::vector<Format>& formats, Format format)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// Collects the distinct modes that have a candidate format and fit the size limit, sorted, and
// fills the list of formats. The caller passes that list empty: its first entry must be the
// desktop format, as EnumerateDevice treats index 0 as such.
std::vector<platform::gfx::DisplayMode> ListModes(const platform::gfx::Device& device, DeviceLog& log,
                                                  std::vector<Format>& formats)
{
    std::vector<platform::gfx::DisplayMode> modes;
    size_t total = 1;
    for (Format candidate : kCandidateFormats)
        total += static_cast<size_t>(std::count_if(device.Modes().begin(), device.Modes().end(),
                                                   [candidate](const auto& m) { return m.format == candidate; }));
    log.Line(Printf("adapter has %zu modes (including desktop)", total));
    log.Line(Printf("desktop format is %s", FormatName(device.DesktopMode().format)));
    // Goes in first and unconditionally, so the desktop format is judged even if it is no
    // candidate or all its modes are filtered out.
    formats.push_back(device.DesktopMode().format);
    for (Format candidate : kCandidateFormats) {
        for (const platform::gfx::DisplayMode& mode : device.Modes()) {
            if (mode.format != candidate)
                continue;
            // Both limits are inclusive: 1600 x 1200 stays, while 1920 x 1080 goes because of its
            // width alone. A filtered mode does not add its format either.
            if (mode.width > kLargestModeWidth || mode.height > kLargestModeHeight) {
                log.Line(Printf("(filtering out %4u x %4u x %-15s @ %3u Hz)", mode.width, mode.height,
                                FormatName(mode.format), mode.refreshRate));
                continue;
            }
            if (std::find(modes.begin(), modes.end(), mode) != modes.end())
                continue;
            modes.push_back(mode);
            if (!Contains(formats, mode.format)) {
                formats.push_back(mode.format);
                log.Line(Printf("found format: %s", FormatName(mode.format)));
            }
        }
    }
    // Groups the modes by format, higher enum value first, and within a format by width, height
    // and refresh rate, all rising. D3DAppFindMode relies on this: the last mode that fits is the
    // widest of its format group, then the tallest, then the fastest.
    std::sort(modes.begin(), modes.end(), [](const auto& a, const auto& b) {
        if (a.format != b.format)
            return static_cast<uint32_t>(a.format) > static_cast<uint32_t>(b.format);
        if (a.width != b.width)
            return a.width < b.width;
        if (a.height != b.height)
            return a.height < b.height;
        return a.refreshRate < b.refreshRate;
    });
    return modes;
}

// The verdict on one format: refused by default, or accepted with a vertex processing flag and a
// depth format. The other two fields count only when accepted is set, since a late depth failure
// leaves the behaviour in place.
struct FormatChoice {
    bool accepted = false;
    uint32_t behaviour = 0;
    Format depth = Format::Unknown;
};

// The hardware road needs version 2.0 pixel programs, enough vertex constants, four stages and cube maps.
bool AcceptsHardware(D3DApp& app, const D3DDeviceInfo& info, Format format, DeviceLog& log)
{
    if (app.AcceptDeviceFor(info.caps, kBehaviourHardwareVertexProcessing, format) != kAppOk) {
        log.Line(Printf("do not have D3DCREATE_HARDWARE_VERTEXPROCESSING for format %s", FormatName(format)));
        return false;
    }
    log.Line(Printf("D3DCREATE_HARDWARE_VERTEXPROCESSING confirmed for format %s", FormatName(format)));
    if (info.caps.vertexShaderVersion < kVertexShader11) {
        log.Line("do not have version 1.1 vertex shader support");
        return false;
    }
    if (info.caps.vertexShaderConstants < kVertexConstantsNeeded)
        return false;
    log.Line("have version >= 96 vertex constants");
    if (info.caps.pixelShaderVersion < kPixelShader20) {
        log.Line("do not have version 2.0 pixel shader support");
        return false;
    }
    log.Line("has 2.0 pixel shaders");
    SetStageCount(info.caps.maxSimultaneousTextures);
    if (info.caps.maxSimultaneousTextures < kStagesForCubeMaps)
        return false;
    log.Line("can cubemap");
    return info.caps.cubeTextures;
}

// Judges one back-buffer format for one device: the type check, then hardware, mixed and software
// vertex processing in that order, then the depth buffer. The first kind of processing that is
// accepted wins.
FormatChoice ChooseFormat(D3DApp& app, const D3DDeviceInfo& info, Format format, bool firstFormat,
                          const std::vector<platform::gfx::DisplayMode>& modes, DeviceLog& log)
{
    FormatChoice choice;
    const platform::gfx::Device& device = *app.device;
    if (!CheckDeviceType(device, info.type, format)) {
        log.Line(Printf("CheckDeviceType FAILED: device type: %s, format %s, %s", DeviceTypeName(info.type),
                        FormatName(format), "full screen"));
        return choice;
    }
    log.Line(Printf("CheckDeviceType VERIFIED: device type %s, format %s, %s", DeviceTypeName(info.type),
                    FormatName(format), "full screen"));
    if (info.type == DeviceType::Hal) {
        log.Line("(HAL exists)");
        if (!modes.empty() && CheckDeviceType(device, info.type, modes.front().format) &&
            device.Capabilities().renderWindowed) {
            log.Line("(HAL is windowed compatible)");
            if (firstFormat)
                log.Line("(HAL is desktop compatible)");
        }
    }
    if (info.caps.hardwareTransform) {
        log.Line("have D3DDEVCAPS_HWTRANSFORMANDLIGHT");
        if (AcceptsHardware(app, info, format, log)) {
            choice = {true, kBehaviourHardwareVertexProcessing};
        } else if (app.AcceptDeviceFor(info.caps, kBehaviourMixedVertexProcessing, format) == kAppOk) {
            log.Line(Printf("D3DCREATE_MIXED_VERTEXPROCESSING confirmed for format %s", FormatName(format)));
            choice = {true, kBehaviourMixedVertexProcessing};
        } else {
            log.Line(Printf("do not have D3DCREATE_MIXED_VERTEXPROCESSING for format %s", FormatName(format)));
        }
    }
    if (!choice.accepted) {
        if (app.AcceptDeviceFor(info.caps, kBehaviourSoftwareVertexProcessing, format) == kAppOk) {
            log.Line(Printf("D3DCREATE_SOFTWARE_VERTEXPROCESSING confirmed for format %s", FormatName(format)));
            choice = {true, kBehaviourSoftwareVertexProcessing};
        } else {
            log.Line(Printf("do not have D3DCREATE_SOFTWARE_VERTEXPROCESSING for format %s", FormatName(format)));
            log.Line("");
            return choice;
        }
    }
    // A format that passed everything else is still refused when no depth format meets the
    // application's minimum, because its modes could not supply the depth buffer asked for.
    if (app.useDepthBuffer) {
        if (D3DAppFindDepthStencil(app, format, choice.depth)) {
            log.Line(
                Printf("found depth/stencil format %s for format %s", FormatName(choice.depth), FormatName(format)));
        } else {
            log.Line(Printf("could not find depth/stencil format for format %s", FormatName(format)));
            choice.accepted = false;
        }
    }
    return choice;
}

// Picks the first 640 x 480 mode in a 16-bit format, else the last one of that size, else index 0.
// With that size in a 32-bit format at indexes 0 and 1 and in R5G6B5 at 5, the answer is 5;
// without the R5G6B5 mode it is 1. For an empty list the 0 names no mode, and EnumerateDevice
// drops the device.
uint32_t StartMode(const std::vector<D3DModeInfo>& modes)
{
    int32_t last = -1;
    for (uint32_t i = 0; i < modes.size(); ++i) {
        if (modes[i].width != kStartWidth || modes[i].height != kStartHeight)
            continue;
        Format f = modes[i].format;
        if (f == Format::R5G6B5 || f == Format::X1R5G5B5 || f == Format::A1R5G5B5)
            return i;
        last = static_cast<int32_t>(i);
    }
    return last >= 0 ? static_cast<uint32_t>(last) : 0;
}

// Judges every format for one device type, then stores the modes whose format was accepted. The
// device joins the adapter only if at least one mode was stored, so each device in the table
// starts with a valid current mode.
void EnumerateDevice(D3DApp& app, D3DAdapterInfo& adapter, DeviceType type,
                     const std::vector<platform::gfx::DisplayMode>& modes, const std::vector<Format>& formats,
                     DeviceLog& log)
{
    D3DDeviceInfo info;
    info.type = type;
    info.caps = app.device->Capabilities();
    info.description = type == DeviceType::Hal ? "HAL" : "REF";
    log.Line(Printf("\ndevice %zu is %s:", adapter.devices.size(), DeviceTypeName(type)));
    log.Indent();
    SetStageCount(std::max(StageCount(), info.caps.maxSimultaneousTextures));
    std::vector<FormatChoice> choices;
    // Entry i of choices judges formats[i], and entry 0 is the desktop format. The mode loop and
    // the window check below depend on that pairing.
    for (size_t i = 0; i < formats.size(); ++i)
        choices.push_back(ChooseFormat(app, info, formats[i], i == 0, modes, log));
    log.Line("Confirmed modes:");
    log.Indent();
    for (const platform::gfx::DisplayMode& mode : modes) {
        for (size_t i = 0; i < formats.size(); ++i) {
            // The format list has no repeats, so a mode is stored at most once. Modes beyond
            // kMaxModesPerDevice are dropped without a log line.
            if (mode.format != formats[i] || !choices[i].accepted || type != DeviceType::Hal ||
                info.modes.size() >= kMaxModesPerDevice)
                continue;
            info.modes.push_back(
                {mode.width, mode.height, mode.format, mode.refreshRate, choices[i].behaviour, choices[i].depth});
            log.Text(Printf("%4u x %4u @ %3u Hz %18s / %12s  ", mode.width, mode.height, mode.refreshRate,
                            FormatName(mode.format), FormatName(choices[i].depth)) +
                     BehaviourNames(choices[i].behaviour) + "\n");
        }
    }
    log.Outdent();
    info.currentMode = StartMode(info.modes);
    // A window uses the desktop's format, so the desktop entry must have been accepted and the
    // device must be able to render windowed. Both flags then start as true; BuildPresentation
    // later reads windowed.
    if (!choices.empty() && choices[0].accepted && !modes.empty() &&
        CheckDeviceType(*app.device, type, modes.front().format) && app.device->Capabilities().renderWindowed) {
        info.canDoWindowed = true;
        info.windowed = true;
    }
    log.Outdent();
    if (info.modes.empty()) {
        log.Line("WARNING: did not find any modes for device");
        return;
    }
    // The move gives the contents of info away, so nothing may read it afterwards. A device past
    // kMaxDevicesPerAdapter is dropped without a log line.
    if (adapter.devices.size() < kMaxDevicesPerAdapter)
        adapter.devices.push_back(std::move(info));
}

}  // namespace

// A failed open leaves the pointer null, which the writers treat like having no file at all.
// Nothing reports the failure; Attached is the way to find out.
DeviceLog::DeviceLog(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) {}

DeviceLog::~DeviceLog()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

void DeviceLog::Line(const std::string& text)
{
    if (file_ == nullptr)
        return;
    for (int32_t i = 0; i < indent_; ++i)
        std::fputs("    ", file_);
    std::fputs(text.c_str(), file_);
    std::fputs("\n", file_);
}

void DeviceLog::Text(const std::string& text)
{
    if (file_ != nullptr)
        std::fputs(text.c_str(), file_);
}

// Fills the application's adapter table and, for a windowed start, selects the device. It must run
// after the device exists, since the facts come from it, and before any mode query. Calling it
// again rebuilds the table from the first slot.
uint32_t D3DAppEnumerate(D3DApp& app, DeviceLog& log)
{
    uint32_t adapterCount = app.device != nullptr ? 1 : 0;
    log.Line(Printf("Checking %u adapters", adapterCount));
    if (adapterCount == 0)
        return kNoHardwareDevice;
    app.adapterCount = 0;
    bool anyMode = false;
    for (uint32_t ordinal = 0; ordinal < adapterCount && app.adapterCount < kMaxAdapters; ++ordinal) {
        D3DAdapterInfo& adapter = app.adapters[app.adapterCount];
        adapter = {};
        adapter.identifier = app.device->Adapter();
        adapter.desktop = app.device->DesktopMode();
        log.Line(Printf("\nAdapter %u (%s)", ordinal, adapter.identifier.description.c_str()));
        log.Indent();
        std::vector<Format> formats;
        std::vector<platform::gfx::DisplayMode> modes = ListModes(*app.device, log, formats);
        log.Line(Printf("adapter has %i devices, %zu formats", 2, formats.size()));
        for (DeviceType type : {DeviceType::Hal, DeviceType::Ref})
            EnumerateDevice(app, adapter, type, modes, formats, log);
        log.Outdent();
        for (const D3DDeviceInfo& device : adapter.devices)
            anyMode = anyMode || !device.modes.empty();
        if (!adapter.devices.empty())
            ++app.adapterCount;
    }
    if (!anyMode)
        return kNoHardwareDevice;
    if (app.adapterCount == 0)
        return kNoCompatibleDevices;
    // For a windowed start the first non-reference device that can run in a window becomes
    // current. If none can, the application is switched to full screen and barred from windowing,
    // and the call still succeeds.
    if (app.windowed) {
        for (uint32_t a = 0; a < app.adapterCount; ++a)
            for (uint32_t d = 0; d < app.adapters[a].devices.size(); ++d) {
                const D3DDeviceInfo& device = app.adapters[a].devices[d];
                if (device.type != DeviceType::Ref && device.windowed) {
                    app.currentAdapter = a;
                    app.adapters[a].currentDevice = d;
                    return kAppOk;
                }
            }
        app.windowed = false;
        app.windowingAllowed = false;
    }
    return kAppOk;
}

// Writes to out only on success. The back-buffer format has no part in the answer, only the
// minimum bits and the device's word. For 24 depth and 8 stencil bits only D24S8 is large enough;
// for 32 and 8 nothing is.
bool D3DAppFindDepthStencil(const D3DApp& app, Format backBuffer, Format& out)
{
    (void)backBuffer;
    bool found = false;
    for (const DepthCandidate& c : kDepthCandidates) {
        if (app.minDepthBits > c.maxDepth || app.minStencilBits > c.maxStencil)
            continue;
        if (c.maxStencil == 0 && app.minStencilBits != 0)
            continue;
        if (app.device != nullptr && app.device->CheckDepthFormat(c.format)) {
            out = c.format;
            found = true;
        }
    }
    return found;
}

namespace {
// Null when either index is out of range, so each query has to check it. The pointer leads into
// the adapter's device list and holds only while that list is unchanged.
const D3DDeviceInfo* CurrentDevice(const D3DApp& app)
{
    if (app.currentAdapter >= app.adapterCount)
        return nullptr;
    const D3DAdapterInfo& adapter = app.adapters[app.currentAdapter];
    return adapter.currentDevice < adapter.devices.size() ? &adapter.devices[adapter.currentDevice] : nullptr;
}

bool Matches(int32_t wanted, uint32_t value)
{
    return wanted == -1 || static_cast<uint32_t>(wanted) == value;
}
}  // namespace

// Width, height and refresh rate are upper limits, but the bits must match exactly, and -1 is no
// wildcard here. With 640 x 480, 800 x 600 and 1024 x 768 stored at 32 bits and 60 Hz, a request
// for 900 x 700 at 32 bits and 75 Hz gives the index of 800 x 600.
int32_t D3DAppFindMode(const D3DApp& app, int32_t width, int32_t height, int32_t bits, int32_t, int32_t refresh)
{
    const D3DDeviceInfo* device = CurrentDevice(app);
    if (device == nullptr)
        return -1;
    int32_t found = -1;
    for (uint32_t i = 0; i < device->modes.size(); ++i) {
        const D3DModeInfo& m = device->modes[i];
        // Widening to 64 bits keeps the comparison signed: compared as unsigned, a negative limit
        // would count as huge and let every mode through.
        if (static_cast<int64_t>(m.width) <= width && static_cast<int64_t>(m.height) <= height &&
            static_cast<int64_t>(FormatBitsPerPixel(m.format)) == bits &&
            static_cast<int64_t>(m.refreshRate) <= refresh)
            found = static_cast<int32_t>(i);
    }
    return found;
}

bool D3DAppHasMode(const D3DApp& app, int32_t width, int32_t height, int32_t bits)
{
    const D3DDeviceInfo* device = CurrentDevice(app);
    if (device == nullptr)
        return false;
    return std::any_of(device->modes.begin(), device->modes.end(), [&](const D3DModeInfo& m) {
        return Matches(width, m.width) && Matches(height, m.height) && Matches(bits, FormatBitsPerPixel(m.format));
    });
}

// Rates come in the order of the stored modes and are not made unique, so a size offered in two
// formats of the same depth can list a rate twice. Without a current device the list is just the
// ending -1.
std::vector<int32_t> D3DAppRefreshRates(const D3DApp& app, int32_t width, int32_t height, int32_t bits)
{
    std::vector<int32_t> rates;
    const D3DDeviceInfo* device = CurrentDevice(app);
    if (device != nullptr)
        for (const D3DModeInfo& m : device->modes)
            if (rates.size() < kMaxRefreshRates - 1 && Matches(width, m.width) && Matches(height, m.height) &&
                Matches(bits, FormatBitsPerPixel(m.format)))
                rates.push_back(static_cast<int32_t>(m.refreshRate));
    rates.push_back(-1);
    return rates;
}

// The range check keeps value 0 from indexing before the primitive table and 7 from running past
// it; value 4 reads entry 3, the triangle list. A selector above 1 has its own text, so the two
// kinds of failure can be told apart.
const char* EnumName(uint32_t selector, uint32_t value)
{
    if (selector == 0)
        return value >= 1 && value <= std::size(kPrimitiveNames) ? kPrimitiveNames[value - 1] : "INVALID ENUM VALUE";
    if (selector == 1) {
        for (const FormatNameRow& row : kFormatNames)
            if (static_cast<uint32_t>(row.format) == value)
                return row.name;
        return "INVALID ENUM VALUE";
    }
    return "UNKNOWN ENUM TYPE";
}

const char* FormatName(Format format)
{
    for (const FormatNameRow& row : kFormatNames)
        if (row.format == format)
            return row.name;
    return "(unknown)";
}

const char* DeviceTypeName(DeviceType type)
{
    switch (type) {
    case DeviceType::Hal:
        return "D3DDEVTYPE_HAL";
    case DeviceType::Ref:
        return "D3DDEVTYPE_REF";
    case DeviceType::Software:
        return "D3DDEVTYPE_SW";
    }
    return "(unknown)";
}

// 0 means none and 2 to 16 are sample counts, so 2 reads entry 0 and 16 reads entry 14. 1 has no
// name here and gives "(unknown)".
const char* MultisampleName(uint32_t type)
{
    constexpr const char* kNames[] = {
        "D3DMULTISAMPLE_2_SAMPLES",  "D3DMULTISAMPLE_3_SAMPLES",  "D3DMULTISAMPLE_4_SAMPLES",
        "D3DMULTISAMPLE_5_SAMPLES",  "D3DMULTISAMPLE_6_SAMPLES",  "D3DMULTISAMPLE_7_SAMPLES",
        "D3DMULTISAMPLE_8_SAMPLES",  "D3DMULTISAMPLE_9_SAMPLES",  "D3DMULTISAMPLE_10_SAMPLES",
        "D3DMULTISAMPLE_11_SAMPLES", "D3DMULTISAMPLE_12_SAMPLES", "D3DMULTISAMPLE_13_SAMPLES",
        "D3DMULTISAMPLE_14_SAMPLES", "D3DMULTISAMPLE_15_SAMPLES", "D3DMULTISAMPLE_16_SAMPLES"};
    if (type == 0)
        return "D3DMULTISAMPLE_NONE";
    return type >= 2 && type <= 16 ? kNames[type - 2] : "(unknown)";
}

std::string BehaviourNames(uint32_t flags)
{
    std::string names;
    for (const BehaviourNameRow& row : kBehaviourNames)
        if (flags & row.flag)
            names += std::string(row.name) + " ";
    return names;
}

}  // namespace render
