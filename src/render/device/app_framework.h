// The application framework: the one object that owns the game window and the graphics device. It enumerates the
// hardware, picks the display mode and the vertex processing, sets the device up, survives device loss with a
// reset, switches between window and full screen, changes the resolution and turns failures into messages. The
// game's application class derives from it and fills in the operations it calls at fixed points. Its address is
// kept where the device layer and the rest of the renderer find it.
#pragma once

#include "platform/graphics/device.h"
#include "platform/graphics/opengl_device.h"
#include "render/device/adapters.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace render {

/// The framework's own results beside the device's; success is 0.
enum AppResult : uint32_t {
    kAppOk = 0,
    kAppFailed = 0x80004005,
    kAppOutOfMemory = 0x8007000E,
    kNoGraphics = 0x82000001,
    kNoCompatibleDevices = 0x82000003,
    kNoWindowedMode = 0x82000004,
    kNoHardwareDevice = 0x82000005,
    kMissingFeatures = 0x82000006,
    kCannotRenderWindowed = 0x82000007,
    kCannotRenderWindowedHere = 0x82000008,
    kMissingFeaturesHere = 0x82000009,
    kReferencesLeft = 0x8200000A,
    kMediaNotFound = 0x8200000B,
    kResetFailed = 0x8200000C,
    kOutOfVideoMemory = 0x8876017C,
    kNotAvailable = 0x8876091A,
    kInvalidCall = 0x8876086C,
    kDeviceLost = 0x88760868,
    kDeviceNotReset = 0x88760869,
};
[[nodiscard]] uint32_t AppResultOf(platform::gfx::Result result);

/// How bad a shown error is: only a fatal one is shown, and closes the program.
enum class ErrorKind : uint32_t { Note = 0, Fatal = 1 };

/// The timer's commands.
enum class TimerCommand : uint32_t { Reset = 0, Start, Stop, Advance, AbsoluteTime, AppTime, ElapsedTime };

struct MonitorInfo {
    uint32_t handle = 0;
    platform::gfx::Rect rect;
};
constexpr uint32_t kMaxMonitors = 10;
constexpr uint32_t kLostDeviceWaitMs = 200;
constexpr uint32_t kResetRetryWaitMs = 500;
/// A reset that keeps failing is given up after this many tries, and the program closes with a message.
constexpr uint32_t kResetRetryLimit = 20;

/// The hooks a window event reaches the framework by.
enum class WindowEvent : uint32_t {
    Minimised,
    Restored,
    Hidden,
    Shown,
    Close,
    SizeMoveStart,
    SizeMoveEnd,
    MenuOpen,
    MenuClose
};

/// Makes the device and its window; the OpenGL back end unless a test or a run with no picture sets another.
using DeviceFactory = std::function<std::unique_ptr<platform::gfx::Device>(
    const platform::gfx::WindowDesc&, const platform::gfx::PresentParams&, std::string& error)>;

class DeviceDialog;

class D3DApp {
public:
    D3DApp();
    virtual ~D3DApp();
    D3DApp(const D3DApp&) = delete;
    D3DApp& operator=(const D3DApp&) = delete;

    // What the game fills in; the base versions succeed and do nothing.
    virtual void ApplyWindowStyle(const D3DModeInfo& mode);
    /// Asked for each vertex-processing choice; a non-zero result refuses it.
    virtual uint32_t AcceptDeviceFor(const platform::gfx::Caps& caps, uint32_t behaviour, platform::gfx::Format format);
    virtual uint32_t InitOnce() { return kAppOk; }
    virtual uint32_t CreateDeviceObjects() { return kAppOk; }
    virtual uint32_t RestoreDeviceResources() { return kAppOk; }
    virtual uint32_t FrameStep() { return kAppOk; }
    virtual uint32_t FrameDraw() { return kAppOk; }
    virtual uint32_t ReleaseDeviceResources() { return kAppOk; }
    virtual uint32_t DestroyDeviceObjects() { return kAppOk; }
    virtual uint32_t CleanupOnce() { return kAppOk; }
    /// Where a fatal message goes: a message box on the host, and the error stream.
    virtual void ShowMessage(const std::string& text, const std::string& caption);
    /// Shows the device choice and lets the user change it; true for OK with a changed choice. The base shows the
    /// current choice in a message box and keeps it.
    virtual bool RunDeviceDialog(DeviceDialog& dialog);

    // Tables of the enumeration.
    std::array<D3DAdapterInfo, kMaxAdapters> adapters;
    uint32_t adapterCount = 0;
    uint32_t currentAdapter = 0;
    std::array<MonitorInfo, kMaxMonitors> monitors;
    uint32_t monitorCount = 0;

    bool windowed = true;
    bool windowingAllowed = true;
    bool centreWindow = false;
    bool active = false;
    bool ready = false;
    uint32_t videoMemoryKb = 0;
    bool frameMoving = true;
    bool singleStep = false;
    platform::gfx::PresentParams presentation;
    std::unique_ptr<platform::gfx::Device> device;
    /// True while device is made and set up; the object itself lives as long as the window.
    bool deviceReady = false;
    platform::gfx::Caps caps;
    platform::gfx::SurfaceDesc backBuffer;
    uint32_t behaviourFlags = 0;
    platform::gfx::Rect windowRect;
    platform::gfx::Rect clientRect;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    std::string windowTitle = "Strandel";
    bool useDepthBuffer = true;
    bool hardwareVertexShaders = false;
    bool hardwareOrMixed = false;
    bool selectionChanged = false;
    uint32_t minDepthBits = 16;
    uint32_t minStencilBits = 0;
    uint32_t desiredRefresh = 60;
    uint32_t presentInterval = 1;
    uint32_t desiredWidth = 400;
    uint32_t desiredHeight = 300;
    uint32_t desiredBits = 16;
    uint32_t desiredBitsSecond = 16;
    bool cursorShown = true;
    bool cursorWanted = true;
    bool hardwareShadersAllowed = true;
    bool hardwareTnLAllowed = true;
    bool multithreaded = false;
    /// Windows with no picture: a hidden window, for tests and runs that only need the device.
    bool hiddenWindow = false;
    DeviceFactory factory;
    /// Why the host could not make the device, as it said.
    std::string hostError;
    /// Set by a close of the window or a fatal error: the main loop ends.
    bool closeRequested = false;
    DeviceLog log;
};

/// The one framework object, or null.
[[nodiscard]] D3DApp* D3DAppInstance();

/// Makes the device and its window, enumerates and sets the device up; a failure has been shown.
uint32_t D3DAppCreate(D3DApp& app);
uint32_t D3DAppCreateDevice(D3DApp& app);
/// Releases the default pool's objects, resets, and makes them again.
uint32_t D3DAppReset(D3DApp& app);
/// The per-frame check: waits on a lost device and resets one that can be reset.
uint32_t D3DAppCheckDevice(D3DApp& app);
uint32_t D3DAppToggleFullscreen(D3DApp& app);
/// Stores whether the next applied mode is windowed, for the application and its current device.
void D3DAppRequestWindowed(D3DApp& app, bool windowed);
uint32_t D3DAppForceWindowed(D3DApp& app);
/// 1 when no mode fits, with nothing changed.
uint32_t D3DAppApplyResolution(D3DApp& app);
bool D3DAppSelectAdapterByGuid(D3DApp& app, const std::string& text);
/// The device dialog, from a window; a changed choice re-creates the device. Failed when full screen could not be
/// left (the program then closes); changed tells whether the choice changed.
uint32_t D3DAppSelectDevice(D3DApp& app, bool& changed);
void D3DAppReleaseAll(D3DApp& app);
void D3DAppClose(D3DApp& app);
/// The pause count after the change; ready while it is 0.
int32_t D3DAppPause(D3DApp& app, bool pause);
/// What the window tells the framework.
/// A window event; the end of a resize carries the client area's new size, which a windowed device that draws
/// then takes as its back buffer's through a reset (a reset that fails closes the program with a message).
void D3DAppWindowEvent(D3DApp& app, WindowEvent event, int32_t clientWidth = 0, int32_t clientHeight = 0);
bool D3DAppPresentationInfo(const D3DApp& app, uint32_t& width, uint32_t& height, platform::gfx::Format& format,
                            platform::gfx::Format& depth);
[[nodiscard]] platform::gfx::Format D3DAppDepthFormat(const D3DApp& app);
/// The identifier of an adapter, -1 for the current one; null for none.
const std::array<uint8_t, 16>* D3DAppAdapterGuid(const D3DApp& app, int32_t adapter);
/// "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}" of the 16 bytes read as a GUID.
std::string GuidToText(const std::array<uint8_t, 16>& guid);
void D3DAppMousePosition(const D3DApp& app, int32_t& x, int32_t& y);
[[nodiscard]] bool D3DAppCheckTextureFormat(const D3DApp& app, platform::gfx::Format format);
/// Gives the result back unchanged; a fatal one is shown with the program's title and closes it.
uint32_t D3DAppShowError(D3DApp& app, uint32_t result, ErrorKind kind, const char* text = nullptr);
/// The text that goes with a result.
std::string D3DAppErrorText(const D3DApp& app, uint32_t result);
/// Seconds; see TimerCommand.
double D3DAppTimer(TimerCommand command);
/// True once a close was asked for, by the window or by a fatal error.
[[nodiscard]] bool D3DAppCloseRequested(const D3DApp& app);

}  // namespace render
