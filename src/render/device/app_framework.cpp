/*
 * Sets up, resets and tears down the render device, and keeps the window, the mode and the timer
 * in step with it. D3DAppCreate makes the device, enumerates it and hands over to
 * D3DAppCreateDevice, which picks a mode, builds the presentation and has the application create
 * its resources. Later changes go either through D3DAppReset, which keeps the device objects, or
 * through ReleaseAndRecreate, which destroys and creates them anew. The toggle, resolution, resize
 * and recreate paths lower the ready flag first and raise it only on success.
 */
#include "render/device/app_framework.h"

#include "platform/clock.h"
#include "platform/window/window_events.h"
#include "render/device/device_dialog.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"

#include <cstdio>

namespace render {
namespace {

using platform::gfx::Format;

// State that belongs to the process and not to one application object: a second D3DApp would share
// the pause count and the timer with the first.
struct FrameworkState {
    D3DApp* instance = nullptr;
    int32_t pauseCount = 0;
    // The timer: a base time, a stop time (0 while running) and the time of the last elapsed query.
    double timerBase = 0;
    double timerStop = 0;
    double timerLast = 0;
};

FrameworkState& Framework()
{
    static FrameworkState state;
    return state;
}

struct ErrorRow {
    uint32_t result;
    const char* text;
};
constexpr ErrorRow kErrorTexts[] = {
    {kAppOutOfMemory, "Not enough memory."},
    {kNoGraphics, "Could not initialize OpenGL 3.3. You may\nwant to check that the latest graphics\ndriver is "
                  "correctly installed on your\nsystem."},
    {kNoCompatibleDevices, "Could not find any compatible graphics\ndevices."},
    {kNoWindowedMode, "This application cannot run in a desktop\nwindow with the current display settings.\nPlease "
                      "change your desktop settings to a\n16- or 32-bit display mode and re-run this\napplication."},
    {kMissingFeatures, "This application requires functionality that is\nnot available on your graphics\nhardware."},
    {kCannotRenderWindowed, "Your graphics hardware cannot\nrender into a window."},
    {kCannotRenderWindowedHere, "Your graphics hardware cannot\nrender into a window with the current\ndesktop "
                                "display settings."},
    {kMissingFeaturesHere, "This application requires functionality that is\nnot available on your graphics\nhardware "
                           "with the current desktop display\nsettings."},
    {kReferencesLeft, "A graphics object has a non-zero reference\ncount (meaning things were not properly\ncleaned "
                      "up)."},
    {kMediaNotFound, "Could not load required media."},
    {kResetFailed, "Could not reset the graphics device."},
    {kOutOfVideoMemory, "Not enough video memory."},
    {kNotAvailable, "The device does not support the queried technique."},
    {kInvalidCall, "Internal graphics error."},
};

constexpr const char* kResetFailedText = "Could not reset the graphics device.";
// A desktop format whose enum value lies between these two, both included, allows a window; for
// any other D3DAppCreateDevice forces full screen.
constexpr uint32_t kDisplayFormatsFirst = static_cast<uint32_t>(Format::R8G8B8);
constexpr uint32_t kDisplayFormatsLast = static_cast<uint32_t>(Format::A4R4G4B4);
constexpr double kTimerStep = 0.1;

struct VendorException {
    uint32_t vendor;
    uint32_t firstDevice;
    uint32_t lastDevice;
};
// Hardware whose vertex programs are known to misdraw the game's shaders: they get mixed vertex processing.
constexpr VendorException kNoHardwareShaders[] = {
    {0x10DE, 0x321, 0x326}, {0x10DE, 0x343, 0x344}, {0x10DE, 0xFC, 0xFC}, {0x1002, 0x5960, 0x5964}};

D3DDeviceInfo* CurrentDevice(D3DApp& app)
{
    if (app.currentAdapter >= app.adapterCount)
        return nullptr;
    D3DAdapterInfo& adapter = app.adapters[app.currentAdapter];
    return adapter.currentDevice < adapter.devices.size() ? &adapter.devices[adapter.currentDevice] : nullptr;
}

const D3DModeInfo* CurrentMode(D3DApp& app)
{
    D3DDeviceInfo* device = CurrentDevice(app);
    return device != nullptr && device->currentMode < device->modes.size() ? &device->modes[device->currentMode]
                                                                           : nullptr;
}

double Now()
{
    return static_cast<double>(platform::Microseconds()) / 1e6;
}

// Derives the whole presentation from the mode and the window state. It starts by clearing it, so
// a size set by hand before is lost. In a window the size comes from clientRect and the colour
// format from the desktop, so ApplyWindowStyle has to run first; in full screen both come from the
// mode. The depth format is the mode's either way.
void BuildPresentation(D3DApp& app, const D3DModeInfo& mode)
{
    D3DDeviceInfo* device = CurrentDevice(app);
    platform::gfx::PresentParams& p = app.presentation;
    p = {};
    // The device's own flag wins over the application's, which is why callers that switch between
    // window and full screen set both.
    p.windowed = device != nullptr ? device->windowed : app.windowed;
    p.multisampleType = device != nullptr ? device->multisampleType : 0;
    p.autoDepthStencil = app.useDepthBuffer;
    p.depthStencilFormat = mode.depthStencilFormat;
    p.lockableBackBuffer = true;
    p.presentInterval = app.presentInterval;
    if (p.windowed) {
        p.backBufferWidth = static_cast<uint32_t>(app.clientRect.right - app.clientRect.left);
        p.backBufferHeight = static_cast<uint32_t>(app.clientRect.bottom - app.clientRect.top);
        p.backBufferFormat = app.adapters[app.currentAdapter].desktop.format;
    } else {
        p.backBufferWidth = mode.width;
        p.backBufferHeight = mode.height;
        p.backBufferFormat = mode.format;
    }
}

// Lowers the mode's vertex processing to what the hardware and the settings allow. A hardware mode
// (0x40) on a listed card becomes mixed (0x80), and with hardwareTnLAllowed off either becomes
// software (0x20). The outcome is also recorded in two flags, which D3DAppCreateDevice turns into
// device caps.
uint32_t ChooseBehaviour(D3DApp& app, const D3DModeInfo& mode)
{
    const platform::gfx::AdapterIdentity& id = app.adapters[app.currentAdapter].identifier;
    bool shadersAllowed = app.hardwareShadersAllowed;
    for (const VendorException& v : kNoHardwareShaders)
        if (id.vendorId == v.vendor && id.deviceId >= v.firstDevice && id.deviceId <= v.lastDevice)
            shadersAllowed = false;
    uint32_t behaviour = mode.behaviour;
    if (!shadersAllowed && (behaviour & kBehaviourHardwareVertexProcessing))
        behaviour = (behaviour & ~kBehaviourHardwareVertexProcessing) | kBehaviourMixedVertexProcessing;
    if (!app.hardwareTnLAllowed)
        behaviour = (behaviour & ~(kBehaviourHardwareVertexProcessing | kBehaviourMixedVertexProcessing)) |
                    kBehaviourSoftwareVertexProcessing;
    app.hardwareVertexShaders = (behaviour & kBehaviourHardwareVertexProcessing) != 0;
    app.hardwareOrMixed = (behaviour & (kBehaviourHardwareVertexProcessing | kBehaviourMixedVertexProcessing)) != 0;
    if (app.multithreaded)
        behaviour |= kBehaviourMultithreaded;
    return behaviour;
}

void LogPresentation(D3DApp& app)
{
    const platform::gfx::PresentParams& p = app.presentation;
    app.log.Line("adapter:         " + std::to_string(app.currentAdapter));
    app.log.Line(std::string("deviceType:      ") + DeviceTypeName(DeviceType::Hal));
    app.log.Line("behavior flags:  " + BehaviourNames(app.behaviourFlags));
    app.log.Line("presentation parameters:");
    app.log.Indent();
    app.log.Line("BackBufferWidth " + std::to_string(p.backBufferWidth));
    app.log.Line("BackBufferHeight " + std::to_string(p.backBufferHeight));
    app.log.Line(std::string("BackBufferFormat ") + FormatName(p.backBufferFormat));
    app.log.Line(std::string("Windowed ") + (p.windowed ? "1" : "0"));
    app.log.Line(std::string("AutoDepthStencilFormat ") + FormatName(p.depthStencilFormat));
    app.log.Line(std::string("MultiSampleType ") + MultisampleName(p.multisampleType));
    app.log.Outdent();
}

// Sets the device up for the presentation: the host's device is made with the window, and takes each new
// presentation by a reset.
platform::gfx::Result SetUpDevice(D3DApp& app)
{
    if (app.device == nullptr) {
        std::string error;
        platform::gfx::WindowDesc window{app.windowTitle, app.presentation.backBufferWidth,
                                         app.presentation.backBufferHeight, app.hiddenWindow};
        app.device = app.factory(window, app.presentation, error);
        if (app.device == nullptr) {
            app.hostError = error;
            return platform::gfx::Result::Failed;
        }
        return platform::gfx::Result::Ok;
    }
    return app.device->Reset(app.presentation);
}

uint32_t ReleaseAndRecreate(D3DApp& app)
{
    // Stays down if the creation fails, and in that case the fatal message has already requested
    // the close.
    app.ready = false;
    // The device is made again whatever the release steps answer: what they could not free goes with the old set-up.
    (void)app.ReleaseDeviceResources();
    (void)app.DestroyDeviceObjects();
    app.deviceReady = false;
    uint32_t result = D3DAppCreateDevice(app);
    if (result != kAppOk)
        return D3DAppShowError(app, result, ErrorKind::Fatal);
    app.ready = true;
    return kAppOk;
}

// The window must fit the monitor of the current adapter; a table without that monitor uses the first.
void D3DAppClampToMonitor(const D3DApp& app, uint32_t& width, uint32_t& height)
{
    if (app.monitorCount == 0)
        return;
    const MonitorInfo& monitor = app.monitors[app.currentAdapter < app.monitorCount ? app.currentAdapter : 0];
    // A rectangle whose right edge lies left of its left edge counts as width 0; converted as it
    // is, the negative width would become a huge unsigned one and clamp nothing.
    width = std::min(width, static_cast<uint32_t>(std::max(monitor.rect.right - monitor.rect.left, 0)));
    height = std::min(height, static_cast<uint32_t>(std::max(monitor.rect.bottom - monitor.rect.top, 0)));
}

void ClearAndPresentBlack()
{
    uint32_t previous = SetClearColor(0);
    (void)DeviceClear();
    (void)DevicePresent();
    SetClearColor(previous);
}

void RequestClose(D3DApp& app)
{
    app.closeRequested = true;
}

}  // namespace

uint32_t AppResultOf(platform::gfx::Result result)
{
    switch (result) {
    case platform::gfx::Result::Ok:
        return kAppOk;
    case platform::gfx::Result::DeviceLost:
        return kDeviceLost;
    case platform::gfx::Result::DeviceNotReset:
        return kDeviceNotReset;
    case platform::gfx::Result::InvalidCall:
        return kInvalidCall;
    case platform::gfx::Result::OutOfVideoMemory:
        return kOutOfVideoMemory;
    case platform::gfx::Result::NotAvailable:
        return kNotAvailable;
    case platform::gfx::Result::Failed:
        break;
    }
    return kAppFailed;
}

D3DApp::D3DApp()
{
    factory = platform::gfx::CreateOpenGlDevice;
    Framework().instance = this;
}

D3DApp::~D3DApp()
{
    // An application that is no longer the current instance must not clear the pointer, which by
    // then belongs to a later one.
    if (Framework().instance == this)
        Framework().instance = nullptr;
}

// In a window the client area takes the mode's size and the window rectangle keeps its top left
// corner: with left at 100, a mode 800 wide puts right at 900. In full screen neither rectangle
// changes.
void D3DApp::ApplyWindowStyle(const D3DModeInfo& mode)
{
    if (windowed) {
        clientRect = {0, 0, static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height)};
        windowRect.right = windowRect.left + clientRect.right;
        windowRect.bottom = windowRect.top + clientRect.bottom;
    }
}

// The default refuses nothing. An override that returns anything but kAppOk makes the enumeration
// try the next kind of vertex processing, or give the format up after the software one.
uint32_t D3DApp::AcceptDeviceFor(const platform::gfx::Caps&, uint32_t, platform::gfx::Format)
{
    return kAppOk;
}

void D3DApp::ShowMessage(const std::string& text, const std::string& caption)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // With no display there is no box to show; the error stream has it.
    (void)platform::ShowMessageBox(platform::MessageKind::Error, caption.c_str(), text.c_str());
}

D3DApp* D3DAppInstance()
{
    return Framework().instance;
}

// Brings the application up in a fixed order: device, enumeration, window rectangles, InitOnce,
// then D3DAppCreateDevice with the application's own resources. Each failure shows a fatal
// message, which also requests the close, and leaves no device behind.
uint32_t D3DAppCreate(D3DApp& app)
{
    // The host's device stands for both the graphics system and the device: it is made here with its window, at
    // the size asked for, and takes the chosen presentation when the device is set up.
    app.presentation = {};
    app.presentation.backBufferWidth = app.desiredWidth;
    app.presentation.backBufferHeight = app.desiredHeight;
    app.presentation.windowed = app.windowed;
    app.presentation.presentInterval = app.presentInterval;
    if (SetUpDevice(app) != platform::gfx::Result::Ok) {
        // What the host said goes with the message, so that the player can tell a missing driver from an old one.
        std::string text = D3DAppErrorText(app, kNoGraphics);
        if (!app.hostError.empty())
            text += "\n(" + app.hostError + ")";
        return D3DAppShowError(app, kNoGraphics, ErrorKind::Fatal, text.c_str());
    }
    uint32_t result = D3DAppEnumerate(app, app.log);
    if (result != kAppOk) {
        app.device.reset();
        return D3DAppShowError(app, result, ErrorKind::Fatal);
    }
    app.monitorCount = 1;
    const platform::gfx::DisplayMode desktop = app.device->DesktopMode();
    app.monitors[0] = {0, {0, 0, static_cast<int32_t>(desktop.width), static_cast<int32_t>(desktop.height)}};
    // The difference is made signed before it is halved. A desktop of 1920 and a window of 800
    // give 560; a desktop of 800 and a window of 1024 give -224, then -112, and max lifts that to
    // 0.
    int32_t left =
        app.centreWindow ? std::max<int32_t>(0, static_cast<int32_t>(desktop.width - app.desiredWidth) / 2) : 0;
    int32_t top =
        app.centreWindow ? std::max<int32_t>(0, static_cast<int32_t>(desktop.height - app.desiredHeight) / 2) : 0;
    app.windowRect = {left, top, left + static_cast<int32_t>(app.desiredWidth),
                      top + static_cast<int32_t>(app.desiredHeight)};
    app.clientRect = {0, 0, static_cast<int32_t>(app.desiredWidth), static_cast<int32_t>(app.desiredHeight)};
    result = app.InitOnce();
    if (result == kAppOk)
        result = D3DAppCreateDevice(app);
    if (result != kAppOk) {
        app.device.reset();
        app.deviceReady = false;
        return D3DAppShowError(app, result, ErrorKind::Fatal);
    }
    // Start also moves the mark of the last elapsed query to now, so the first elapsed time does
    // not include the set-up.
    D3DAppTimer(TimerCommand::Start);
    app.ready = true;
    return kAppOk;
}

// Chooses the mode, sets the device up for it and has the application build its resources. It
// serves the first start and each recreation alike, so it works out the vertex processing flags
// anew each time.
uint32_t D3DAppCreateDevice(D3DApp& app)
{
    D3DDeviceInfo* device = CurrentDevice(app);
    if (device == nullptr)
        return kNoCompatibleDevices;
    int32_t found = D3DAppFindMode(app, static_cast<int32_t>(app.desiredWidth), static_cast<int32_t>(app.desiredHeight),
                                   static_cast<int32_t>(app.desiredBits), 0, static_cast<int32_t>(app.desiredRefresh));
    // When nothing fits, the device keeps the mode it had, which after the enumeration is the one
    // StartMode chose.
    if (found >= 0)
        device->currentMode = static_cast<uint32_t>(found);
    auto desktop = static_cast<uint32_t>(app.adapters[app.currentAdapter].desktop.format);
    if (desktop < kDisplayFormatsFirst || desktop > kDisplayFormatsLast) {
        app.windowed = false;
        app.windowingAllowed = false;
        // The device's flag has to go down as well, because the presentation is built from it.
        device->windowed = false;
    }
    app.hardwareVertexShaders = false;
    app.hardwareOrMixed = false;
    const D3DModeInfo* mode = CurrentMode(app);
    if (mode == nullptr)
        return kNoHardwareDevice;
    app.ApplyWindowStyle(*mode);
    BuildPresentation(app, *mode);
    // Adds the size of one desktop picture to what the device reports, in kilobytes: 32 bits at
    // 1024 x 768 are 4 * 1024 * 768 = 3145728 bytes, and the shift by 10 makes that 3072.
    app.videoMemoryKb =
        app.device->VideoMemoryKb() +
        (FormatBitsPerPixel(app.adapters[app.currentAdapter].desktop.format) / 8 *
             app.adapters[app.currentAdapter].desktop.width * app.adapters[app.currentAdapter].desktop.height >>
         10);
    app.behaviourFlags = ChooseBehaviour(app, *mode);
    LogPresentation(app);
    platform::gfx::Result made = SetUpDevice(app);
    const platform::gfx::DisplayMode& desk = app.adapters[app.currentAdapter].desktop;
    // A second try is made only when the back buffer is wider or taller than the desktop, now with
    // the desktop's size; otherwise it would just repeat the same request.
    if (made != platform::gfx::Result::Ok &&
        (desk.width < app.presentation.backBufferWidth || desk.height < app.presentation.backBufferHeight)) {
        app.presentation.backBufferWidth = desk.width;
        app.presentation.backBufferHeight = desk.height;
        made = SetUpDevice(app);
    }
    if (made != platform::gfx::Result::Ok) {
        app.ShowMessage("CreateDevice failed", "Error");
        return AppResultOf(made);
    }
    app.caps = app.device->Capabilities();
    // Both caps are cleared first, since a recreation may end with less than the last set-up had.
    // Hardware processing then sets both, mixed only the processing cap, and software neither.
    SetDeviceCapFlag(kCapHardwareVertexShaders | kCapHardwareVertexProcessing, false);
    if (app.hardwareVertexShaders)
        SetDeviceCapFlag(kCapHardwareVertexShaders | kCapHardwareVertexProcessing, true);
    else if (app.hardwareOrMixed)
        SetDeviceCapFlag(kCapHardwareVertexProcessing, true);
    app.deviceReady = true;
    platform::gfx::Surface* back = nullptr;
    if (app.device->GetBackBuffer(0, back) == platform::gfx::Result::Ok) {
        app.backBuffer = back->Desc();
        back->Release();
    }
    app.device->ShowCursor(app.cursorWanted);
    // Device objects, which a reset leaves alone, come first, then the resources that each reset
    // releases and restores. If either step fails both are undone, so overrides of the two release
    // calls must cope with resources that were never made.
    uint32_t result = app.CreateDeviceObjects();
    if (result == kAppOk)
        result = app.RestoreDeviceResources();
    if (result == kAppOk) {
        app.active = true;
        return kAppOk;
    }
    (void)app.ReleaseDeviceResources();
    (void)app.DestroyDeviceObjects();
    app.deviceReady = false;
    return result;
}

// Applies app.presentation, which the caller has filled, to the existing device. A refused release
// ends the call before the device is touched; a failed restore ends it with the device already
// reset.
uint32_t D3DAppReset(D3DApp& app)
{
    uint32_t result = app.ReleaseDeviceResources();
    if (result != kAppOk)
        return result;
    platform::gfx::Result reset = DeviceResetWithRetry(app.presentation);
    // The first attempt comes before the loop and is counted by tries, so kResetRetryLimit is the
    // total number of attempts: a limit of 3 would give three attempts with two waits between
    // them.
    for (uint32_t tries = 1; reset != platform::gfx::Result::Ok; ++tries) {
        if (tries >= kResetRetryLimit)
            return kResetFailed;
        platform::Sleep(kResetRetryWaitMs);
        reset = DeviceResetWithRetry(app.presentation);
    }
    ClearAndPresentBlack();
    platform::gfx::Surface* back = nullptr;
    if (app.device->GetBackBuffer(0, back) == platform::gfx::Result::Ok) {
        app.backBuffer = back->Desc();
        back->Release();
    }
    result = app.RestoreDeviceResources();
    if (result != kAppOk)
        return result;
    // A stopped application is given a single step after the reset. Start followed by Stop leaves
    // the application time where it was: with base 0 and stop 5, at clock 9 Start moves the base
    // to 4 and Stop sets the stop to 9, which is still 5.
    if (!app.frameMoving) {
        app.singleStep = true;
        D3DAppTimer(TimerCommand::Start);
        D3DAppTimer(TimerCommand::Stop);
    }
    GfxSetScreenWidth(static_cast<int32_t>(app.backBuffer.width));
    GfxSetScreenHeight(static_cast<int32_t>(app.backBuffer.height));
    FrameParityReset();
    ClearAndPresentBlack();
    return kAppOk;
}

// Asks the device for its state and repairs what it can. A lost device is only waited for and
// reported, so the caller has to ask again later; one that can be reset is reset, and the desired
// resolution is then applied again.
uint32_t D3DAppCheckDevice(D3DApp& app)
{
    if (app.device == nullptr || !app.deviceReady)
        return kInvalidCall;
    platform::gfx::Result level = app.device->TestCooperativeLevel();
    if (level == platform::gfx::Result::Ok)
        return kAppOk;
    if (level == platform::gfx::Result::DeviceLost) {
        platform::Sleep(kLostDeviceWaitMs);
        return kDeviceLost;
    }
    if (level == platform::gfx::Result::DeviceNotReset) {
        // The desktop may have changed in the meantime, and a windowed back buffer takes its
        // format, so both are refreshed before the reset reads the presentation.
        if (app.windowed) {
            app.adapters[app.currentAdapter].desktop = app.device->DesktopMode();
            app.presentation.backBufferFormat = app.adapters[app.currentAdapter].desktop.format;
        }
        uint32_t result = D3DAppReset(app);
        if (result == kResetFailed) {
            D3DAppShowError(app, result, ErrorKind::Fatal, kResetFailedText);
            return result;
        }
        // The reset's result is the answer; a resolution that cannot be applied has shown its own fatal message.
        (void)D3DAppApplyResolution(app);
        return result;
    }
    return AppResultOf(level);
}

// Switches between window and full screen by a reset. Going to a window needs windowingAllowed and
// a size clamped to the monitor; a device that cannot render windowed is left to
// D3DAppForceWindowed, which may pick another one.
uint32_t D3DAppToggleFullscreen(D3DApp& app)
{
    uint32_t width = app.desiredWidth;
    uint32_t height = app.desiredHeight;
    if (!app.windowed) {
        if (!app.windowingAllowed)
            return kAppFailed;
        D3DAppClampToMonitor(app, width, height);
    }
    int32_t found = D3DAppFindMode(app, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                   static_cast<int32_t>(app.desiredBits), 0, static_cast<int32_t>(app.desiredRefresh));
    D3DDeviceInfo* device = CurrentDevice(app);
    if (device == nullptr)
        return kAppFailed;
    if (found >= 0)
        device->currentMode = static_cast<uint32_t>(found);
    if (!app.windowed && !device->canDoWindowed)
        return D3DAppForceWindowed(app);
    app.ready = false;
    app.windowed = !app.windowed;
    device->windowed = app.windowed;
    const D3DModeInfo* mode = CurrentMode(app);
    if (mode == nullptr)
        return kAppFailed;
    app.ApplyWindowStyle(*mode);
    BuildPresentation(app, *mode);
    if (D3DAppReset(app) != kAppOk) {
        // Here app.windowed already holds the new state, so this is a failed switch to a window.
        // Recreating everything is the second attempt, and its result is the answer.
        if (app.windowed)
            return D3DAppForceWindowed(app);
        // The full screen could not be had: the window comes back as it was, and the toggle still reports its
        // failure, rather than leaving a device that is neither.
        (void)D3DAppForceWindowed(app);  // its own failure shows in the flags it leaves; the toggle failed anyway
        return kAppFailed;
    }
    app.ready = true;
    return kAppOk;
}

// Sets the flags and nothing else: the change takes effect at the next BuildPresentation, for
// instance in a following D3DAppApplyResolution.
void D3DAppRequestWindowed(D3DApp& app, bool windowed)
{
    app.windowed = windowed;
    if (D3DDeviceInfo* device = CurrentDevice(app))
        device->windowed = windowed;
}

// Keeps the current device if it can render in a window, otherwise moves to the first one in the
// table that can, and fails with nothing changed when none can. Resources and device objects are
// rebuilt even when the device stays the same.
uint32_t D3DAppForceWindowed(D3DApp& app)
{
    D3DDeviceInfo* device = CurrentDevice(app);
    if (device == nullptr || !device->canDoWindowed) {
        bool chosen = false;
        for (uint32_t a = 0; a < app.adapterCount && !chosen; ++a)
            for (uint32_t d = 0; d < app.adapters[a].devices.size() && !chosen; ++d)
                if (app.adapters[a].devices[d].canDoWindowed) {
                    app.currentAdapter = a;
                    app.adapters[a].currentDevice = d;
                    chosen = true;
                }
        if (!chosen)
            return kAppFailed;
        device = CurrentDevice(app);
    }
    device->windowed = true;
    app.windowed = true;
    return ReleaseAndRecreate(app);
}

// Finds the best mode for the desired size and resets to it. In a window the desktop's bits
// replace the desired ones, because the back buffer takes the desktop's format.
uint32_t D3DAppApplyResolution(D3DApp& app)
{
    int32_t bits = static_cast<int32_t>(app.desiredBits);
    uint32_t width = app.desiredWidth;
    uint32_t height = app.desiredHeight;
    if (app.windowed) {
        bits = static_cast<int32_t>(FormatBitsPerPixel(app.adapters[app.currentAdapter].desktop.format));
        D3DAppClampToMonitor(app, width, height);
    }
    int32_t found = D3DAppFindMode(app, static_cast<int32_t>(width), static_cast<int32_t>(height), bits, 0,
                                   static_cast<int32_t>(app.desiredRefresh));
    D3DDeviceInfo* device = CurrentDevice(app);
    // No mode fits: the call fails with the mode, the ready flag and the device left as they were.
    if (found < 0 || device == nullptr)
        return 1;
    device->currentMode = static_cast<uint32_t>(found);
    const D3DModeInfo* mode = CurrentMode(app);
    app.ApplyWindowStyle(*mode);
    app.ready = false;
    BuildPresentation(app, *mode);
    uint32_t result = D3DAppReset(app);
    if (result != kAppOk) {
        D3DAppShowError(app, result, ErrorKind::Fatal, kResetFailedText);
        return result;
    }
    app.ready = true;
    return result;
}

// The text must equal the output of GuidToText, braces and upper-case hex digits included. An
// adapter that is already current counts as success without a rebuild.
bool D3DAppSelectAdapterByGuid(D3DApp& app, const std::string& text)
{
    for (uint32_t a = 0; a < app.adapterCount; ++a) {
        if (GuidToText(app.adapters[a].identifier.identifier) != text)
            continue;
        if (a == app.currentAdapter)
            return true;
        app.currentAdapter = a;
        return ReleaseAndRecreate(app) == kAppOk;
    }
    return false;
}

// The base version offers no choice: it shows the present selection as a message and answers
// false, which D3DAppSelectDevice takes as nothing to apply. The index checks leave out any part
// whose list is shorter than the selection.
bool D3DApp::RunDeviceDialog(DeviceDialog& dialog)
{
    const DeviceSelection& choice = dialog.Selection();
    const std::vector<std::string> adapters = dialog.AdapterTexts();
    const std::vector<std::string> devices = dialog.DeviceTexts();
    const std::vector<std::string> modes = dialog.ModeTexts();
    std::string text = "Rendering device: ";
    if (choice.adapter < adapters.size())
        text.append(adapters[choice.adapter]);
    if (choice.device < devices.size())
        text.append(" (").append(devices[choice.device]).append(")");
    text.append("\nRendering mode: ");
    if (choice.windowed)
        text.append("desktop window");
    else if (choice.mode < modes.size())
        text.append(modes[choice.mode]);
    ShowMessage(text, "Select Device");
    return false;
}

uint32_t D3DAppSelectDevice(D3DApp& app, bool& changed)
{
    changed = false;
    // Full screen is left before the dialog opens, and the application stays windowed if the
    // dialog is then dismissed.
    if (!app.windowed && D3DAppToggleFullscreen(app) != kAppOk) {
        std::string text(kResetFailedText);
        text.append("\n").append(app.windowTitle).append(" will now exit.");
        app.ShowMessage(text, app.windowTitle);
        RequestClose(app);
        return kAppFailed;
    }
    DeviceDialog dialog(app);
    if (!app.RunDeviceDialog(dialog))
        return kAppOk;
    if (const D3DDeviceInfo* device = CurrentDevice(app))
        app.windowed = device->windowed;
    uint32_t result = ReleaseAndRecreate(app);
    if (result != kAppOk)
        return result;
    if (!app.frameMoving) {
        app.singleStep = true;
        D3DAppTimer(TimerCommand::Start);
        D3DAppTimer(TimerCommand::Stop);
    }
    changed = app.selectionChanged;
    return kAppOk;
}

// Takes things down in order: resources, device objects, the device, then CleanupOnce. The device
// has to outlive the first two steps, which give up what was made on it. A second call finds no
// device and only runs CleanupOnce again.
void D3DAppReleaseAll(D3DApp& app)
{
    app.active = false;
    app.ready = false;
    if (app.device != nullptr) {
        (void)app.ReleaseDeviceResources();
        (void)app.DestroyDeviceObjects();
        app.deviceReady = false;
        app.device.reset();
    }
    (void)app.CleanupOnce();
}

void D3DAppClose(D3DApp& app)
{
    D3DAppReleaseAll(app);
    RequestClose(app);
}

// Pauses nest. The ready flag returns only when the last one ends, and the timer is touched only
// by the outermost pause and resume: two pauses and two resumes count 1, 2, 1, 0 with one stop and
// one start. With frameMoving off the timer is left alone.
int32_t D3DAppPause(D3DApp& app, bool pause)
{
    FrameworkState& s = Framework();
    // A resume with nothing paused (a menu closed that the framework never saw open) must not leave the count
    // below zero, where the application would never be ready again.
    if (!pause && s.pauseCount == 0)
        return 0;
    s.pauseCount += pause ? 1 : -1;
    app.ready = s.pauseCount == 0;
    if (pause && s.pauseCount == 1 && app.frameMoving)
        D3DAppTimer(TimerCommand::Stop);
    if (!pause && s.pauseCount == 0 && app.frameMoving)
        D3DAppTimer(TimerCommand::Start);
    return s.pauseCount;
}

namespace {

/// The client area came to a new size: a windowed device that draws takes it as its back buffer's.
void ResizeEnded(D3DApp& app, int32_t clientWidth, int32_t clientHeight)
{
    if (!app.active || !app.windowed || clientWidth <= 0 || clientHeight <= 0)
        return;
    // The old size is read before clientRect is overwritten; it tells a plain move, which needs no
    // reset, from a real change of size.
    const int32_t oldWidth = app.clientRect.right - app.clientRect.left;
    const int32_t oldHeight = app.clientRect.bottom - app.clientRect.top;
    app.clientRect = {0, 0, clientWidth, clientHeight};
    app.windowRect.right = app.windowRect.left + clientWidth;
    app.windowRect.bottom = app.windowRect.top + clientHeight;
    if (app.device == nullptr || (clientWidth == oldWidth && clientHeight == oldHeight))
        return;
    app.ready = false;
    app.presentation.backBufferWidth = static_cast<uint32_t>(clientWidth);
    app.presentation.backBufferHeight = static_cast<uint32_t>(clientHeight);
    if (D3DAppReset(app) != kAppOk) {
        std::string text(kResetFailedText);
        text.append("\n").append(app.windowTitle).append(" will now exit.");
        app.ShowMessage(text, app.windowTitle);
        RequestClose(app);
        return;
    }
    app.ready = true;
}

}  // namespace

// The client size is read only for SizeMoveEnd. Minimising and hiding just clear the active flag
// and leave the device alone, whereas Close releases everything before the close is requested.
void D3DAppWindowEvent(D3DApp& app, WindowEvent event, int32_t clientWidth, int32_t clientHeight)
{
    switch (event) {
    case WindowEvent::Minimised:
    case WindowEvent::Hidden:
        app.active = false;
        break;
    case WindowEvent::Restored:
    case WindowEvent::Shown:
        app.active = true;
        break;
    case WindowEvent::Close:
        D3DAppClose(app);
        break;
    case WindowEvent::SizeMoveStart:
        if (app.frameMoving)
            D3DAppTimer(TimerCommand::Stop);
        break;
    case WindowEvent::SizeMoveEnd:
        if (app.frameMoving)
            D3DAppTimer(TimerCommand::Start);
        ResizeEnded(app, clientWidth, clientHeight);
        break;
    case WindowEvent::MenuOpen:
        D3DAppPause(app, true);
        break;
    case WindowEvent::MenuClose:
        D3DAppPause(app, false);
        break;
    }
}

bool D3DAppPresentationInfo(const D3DApp& app, uint32_t& width, uint32_t& height, Format& format, Format& depth)
{
    if (app.device == nullptr)
        return false;
    width = app.presentation.backBufferWidth;
    height = app.presentation.backBufferHeight;
    format = app.presentation.backBufferFormat;
    depth = D3DAppDepthFormat(app);
    return true;
}

Format D3DAppDepthFormat(const D3DApp& app)
{
    if (app.device != nullptr) {
        platform::gfx::Surface* depth = nullptr;
        if (app.device->GetDepthStencilSurface(depth) == platform::gfx::Result::Ok && depth != nullptr) {
            Format format = depth->Desc().format;
            depth->Release();
            return format;
        }
    }
    return app.presentation.autoDepthStencil ? app.presentation.depthStencilFormat : Format::Unknown;
}

// A negative index stands for the current adapter; one past the table gives null. The pointer
// leads into the adapter table, so a new enumeration changes what it points to.
const std::array<uint8_t, 16>* D3DAppAdapterGuid(const D3DApp& app, int32_t adapter)
{
    uint32_t index = adapter < 0 ? app.currentAdapter : static_cast<uint32_t>(adapter);
    return index < app.adapterCount ? &app.adapters[index].identifier.identifier : nullptr;
}

// The first three groups are stored with the low byte first, and the last eight bytes are printed
// as they stand: bytes 00 to 0F give {03020100-0504-0706-0809-0A0B0C0D0E0F}. That is 38
// characters, which with the closing zero fits the buffer of 40.
std::string GuidToText(const std::array<uint8_t, 16>& g)
{
    // g[3] is made unsigned before the shift: as an int, a value of 0x80 or more moved up by 24
    // would run into the sign bit.
    uint32_t data1 = g[0] | g[1] << 8 | g[2] << 16 | static_cast<uint32_t>(g[3]) << 24;
    uint32_t data2 = g[4] | g[5] << 8;
    uint32_t data3 = g[6] | g[7] << 8;
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3,
                  g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15]);
    return text.data();
}

void D3DAppMousePosition(const D3DApp& app, int32_t& x, int32_t& y)
{
    x = app.device != nullptr ? app.mouseX : 0;
    y = app.device != nullptr ? app.mouseY : 0;
}

bool D3DAppCheckTextureFormat(const D3DApp& app, Format format)
{
    return app.device != nullptr && app.device->CheckTextureFormat(format);
}

std::string D3DAppErrorText(const D3DApp& app, uint32_t result)
{
    if (result == kNoHardwareDevice)
        return app.windowTitle +
               " requires 3D hardware-acceleration.\n\nNo hardware-accelerated graphics devices were found.\n";
    for (const ErrorRow& row : kErrorTexts)
        if (row.result == result)
            return row.text;
    return "Generic application error. Enable\n";
}

// A result that is not fatal passes through without a message. A fatal one is shown, with the
// given text in place of the table's if there is one, and requests the close. The result comes
// back unchanged, so callers can end with this call.
uint32_t D3DAppShowError(D3DApp& app, uint32_t result, ErrorKind kind, const char* text)
{
    if (kind != ErrorKind::Fatal)
        return result;
    std::string message = text != nullptr ? std::string(text) : D3DAppErrorText(app, result);
    message += "\n" + app.windowTitle + " will now exit.";
    app.ShowMessage(message, app.windowTitle);
    RequestClose(app);
    return result;
}

// One clock, in seconds, driven by commands. While it is stopped, timerStop holds the frozen time;
// 0 there marks a running timer. The control commands answer 0, and a value outside the enum gives
// -1.
double D3DAppTimer(TimerCommand command)
{
    FrameworkState& s = Framework();
    // A stopped timer answers with its stop time, so a second Stop keeps the first one. Start
    // needs the real clock to measure the pause, and AbsoluteTime asks for the real clock itself.
    double now = s.timerStop != 0 && command != TimerCommand::Start && command != TimerCommand::AbsoluteTime
                     ? s.timerStop
                     : Now();
    switch (command) {
    case TimerCommand::Reset:
        s.timerBase = now;
        s.timerLast = now;
        s.timerStop = 0;
        return 0;
    case TimerCommand::Start:
        // The base moves on by the length of the stop, so the pause is not counted: base 10, stop
        // 15 and a start at 18 give base 13, and the application time is 5 as before.
        if (s.timerStop != 0)
            s.timerBase += now - s.timerStop;
        s.timerStop = 0;
        s.timerLast = now;
        return 0;
    case TimerCommand::Stop:
        s.timerStop = now;
        s.timerLast = now;
        return 0;
    case TimerCommand::Advance:
        // On a stopped timer this moves the frozen time on by 0.1 seconds, which the next AppTime
        // and ElapsedTime see as one step.
        s.timerStop += kTimerStep;
        return 0;
    case TimerCommand::AbsoluteTime:
        return now;
    case TimerCommand::AppTime:
        return now - s.timerBase;
    case TimerCommand::ElapsedTime: {
        // Measured from the latest ElapsedTime, Start, Stop or Reset. Asking moves the mark, so
        // two users of this command would each get only a part of the time.
        double elapsed = now - s.timerLast;
        s.timerLast = now;
        return elapsed;
    }
    }
    return -1;
}

bool D3DAppCloseRequested(const D3DApp& app)
{
    return app.closeRequested;
}

}  // namespace render
