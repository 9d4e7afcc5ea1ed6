#include "shell/app/game_app.h"

#include "audio/front/cues.h"
#include "franchise/data/game_state.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/records/services/screenshots.h"
#include "office/rooms/environment.h"
#include "pending/online.h"
#include "platform/window/host_services.h"
#include "platform/window/keyboard_state.h"
#include "render/device/adapters.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/device/graphics_settings.h"
#include "shell/flow/frame_steps.h"
#include "shell/flow/groups.h"
#include "shell/flow/menus.h"
#include "shell/input/input_contexts.h"
#include "shell/input/pad_services.h"
#include "shell/input/pads.h"
#include "ui/movie/ui_host.h"
#include "ui/screens/keyboard_popup.h"

#include <algorithm>

namespace shell {
namespace {

using namespace core::literals;

constexpr uint32_t kGameWidth = 1024;
constexpr uint32_t kGameHeight = 768;
constexpr uint32_t kDefaultDepth = 32;
constexpr uint32_t kLowDepth = 16;
constexpr uint32_t kRefresh = 60;
constexpr size_t kMostPastedCharacters = 255;
/// PC key codes of the paste keys.
constexpr uint8_t kLeftControlKey = 0x1D;
constexpr uint8_t kRightControlKey = 0x9D;
constexpr uint8_t kVKey = 0x2F;

struct DisplayRequest {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t refresh = 0;
    uint32_t interval = 0;
    bool windowed = true;
    friend bool operator==(const DisplayRequest&, const DisplayRequest&) = default;
};

struct Window {
    std::array<UiInput, kUiQueueLength> queue{};
    size_t queued = 0;
    bool keyboardEnabled = false;
    bool mouseEnabled = false;
    uint32_t frames = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    bool leftHeld = false;
    bool rightHeld = false;
    bool leftChord = false;
    bool rightChord = false;
    bool pasteKeysDown = false;
    int32_t activations = 0;
    DisplayRequest display;
};
Window window;

void Push(const UiInput& input)
{
    if (window.queued < window.queue.size())
        window.queue[window.queued++] = input;
}

UiInput MouseInput(UiEvent type)
{
    UiInput input;
    input.type = type;
    const StagePoint at = PointerOnStage();
    input.x = at.x;
    input.y = at.y;
    return input;
}

void NotifyPadZero(UiEvent type)
{
    const PadValue value = PadGetProperty(0, PadProperty::Callback);
    if (value.callback != nullptr)
        value.callback(0, static_cast<uint32_t>(type), 1.0f);
}

int32_t Setting(franchise::FourCc column)
{
    return franchise::SettingsReadInt(franchise::kSystemOptions, column);
}

}  // namespace

GameApp::GameApp()
{
    windowTitle = "Strandel";
    desiredWidth = kGameWidth;
    desiredHeight = kGameHeight;
    minDepthBits = 8;
    desiredBits = kDefaultDepth;
    desiredBitsSecond = kDefaultDepth;
}

uint32_t GameApp::RestoreDeviceResources()
{
    render::DeviceNotifyRestore();
    return render::kAppOk;
}

uint32_t GameApp::ReleaseDeviceResources()
{
    render::DeviceNotifyInvalidate();
    return render::kAppOk;
}

GameApp& TheGameApp()
{
    static GameApp app;
    return app;
}

bool QueueWindowInput(const platform::WindowEvent& event)
{
    using platform::WindowMessage;
    UiInput key{.type = UiEvent::KeyDown,
                .key = event.key,
                .character = event.character,
                .control = event.control,
                .shift = event.shift,
                .alt = event.alt};
    switch (event.message) {
    case WindowMessage::KeyDown:
        Push(key);
        return true;
    case WindowMessage::KeyUp:
        key.type = UiEvent::KeyUp;
        Push(key);
        return true;
    case WindowMessage::LeftDown:
        if (window.rightHeld) {
            window.leftChord = true;
        } else {
            Push(MouseInput(UiEvent::LeftDown));
            NotifyPadZero(UiEvent::LeftDown);
        }
        window.leftHeld = true;
        return true;
    case WindowMessage::LeftUp:
        if (!window.leftChord) {
            Push(MouseInput(UiEvent::LeftUp));
            NotifyPadZero(UiEvent::LeftUp);
        }
        window.leftChord = false;
        window.leftHeld = false;
        return true;
    case WindowMessage::LeftDoubleClick:
        if (window.rightHeld) {
            window.leftChord = true;
        } else {
            Push(MouseInput(UiEvent::LeftDown));
            Push(MouseInput(UiEvent::LeftDoubleClick));
        }
        window.leftHeld = true;
        return true;
    case WindowMessage::RightDown:
        if (window.leftHeld)
            window.rightChord = true;
        else
            Push(MouseInput(UiEvent::RightDown));
        window.rightHeld = true;
        return true;
    case WindowMessage::RightUp:
        if (!window.rightChord)
            Push(MouseInput(UiEvent::RightUp));
        window.rightChord = false;
        window.rightHeld = false;
        return true;
    case WindowMessage::RightDoubleClick:
        if (window.leftHeld) {
            window.rightChord = true;
        } else {
            Push(MouseInput(UiEvent::RightDown));
            Push(MouseInput(UiEvent::RightDoubleClick));
        }
        window.rightHeld = true;
        return true;
    case WindowMessage::Wheel: {
        UiInput wheel = MouseInput(UiEvent::Wheel);
        wheel.wheel = event.wheel;
        Push(wheel);
        return true;
    }
    default:
        return false;
    }
}

void ResetWindowActivations()
{
    window.activations = 0;
}

int32_t WindowActivations()
{
    return window.activations;
}

namespace {

/// An online game ends once its window has been brought back more than this many times: side 1 has left it.
constexpr int32_t kMostOnlineActivations = 5;
constexpr int32_t kLeavingSide = 1;
constexpr int32_t kLeftEndCode = 2;
constexpr int32_t kMasterVolumeKind = 2;

void CountActivation()
{
    if (!franchise::IsOnlineMatchMode() || !pending::OnlineGameRunning())
        return;
    if (++window.activations > kMostOnlineActivations) {
        pending::RecordOnlineEnd(kLeftEndCode, kLeavingSide);
        pending::OnlineEndCheck();
    }
}

}  // namespace

void HandleWindowEvent(const platform::WindowEvent& event)
{
    using platform::WindowMessage;
    // F1 asks for a screenshot (outside an online match); the key then goes on to the screens as any other.
    if (event.message == WindowMessage::KeyDown)
        franchise::ScreenshotKeyDown(event.key);
    // Alt+Enter is the window's own command, not a key for the screens: it switches between the window and the
    // full screen.
    if (event.message == WindowMessage::KeyDown && event.alt && event.key == platform::kKeyEnter) {
        ToggleFullScreen();
        return;
    }
    if (event.message == WindowMessage::KeyUp && event.alt && event.key == platform::kKeyEnter)
        return;
    if (QueueWindowInput(event))
        return;
    GameApp& app = TheGameApp();
    switch (event.message) {
    case WindowMessage::MouseMove:
        if (app.active && app.ready) {
            window.mouseX = event.x;
            window.mouseY = event.y;
            // The office draws its room over the whole client area: the pick that a pointer move asks for casts its
            // ray through the same share of the view.
            office::OfficeSetPointer(static_cast<float>(event.x), static_cast<float>(event.y),
                                     static_cast<float>(app.clientRect.right - app.clientRect.left),
                                     static_cast<float>(app.clientRect.bottom - app.clientRect.top));
            // A move asks the office to pick what lies under the pointer, so that a click uses that object. Moves
            // are not queued (a burst of them would crowd out the clicks): the pick is asked for at once.
            if (window.mouseEnabled)
                NotifyPadZero(UiEvent::MouseMoved);
        }
        return;
    // Shown or restored, minimised or hidden: the game's own flag, and the framework's, by which it draws or not.
    case WindowMessage::Activated:
        app.inactive = false;
        render::D3DAppWindowEvent(app, render::WindowEvent::Restored);
        return;
    case WindowMessage::Deactivated:
        app.inactive = true;
        render::D3DAppWindowEvent(app, render::WindowEvent::Minimised);
        return;
    case WindowMessage::Resized:
        render::D3DAppWindowEvent(app, render::WindowEvent::SizeMoveEnd, event.x, event.y);
        return;
    // The window that has the keys is the one that is heard: the master volume follows the focus.
    // Coming back to the game from another program is the activation that an online game counts.
    case WindowMessage::FocusGained:
        app.inactive = false;
        CountActivation();
        if (audio::SndIsReady())
            audio::SndApplyAudioSetting(kMasterVolumeKind, franchise::GetGameSetting(franchise::Setting::MasterVolume));
        return;
    case WindowMessage::FocusLost:
        app.inactive = true;
        if (audio::SndIsReady())
            audio::SndApplyAudioSetting(kMasterVolumeKind, 0);
        return;
    case WindowMessage::CloseBox:
        // The game is left through its menus; its window cannot be closed from outside.
        return;
    default:
        return;
    }
}

void QueueText(std::string_view text)
{
    for (char character : text.substr(0, kMostPastedCharacters)) {
        if (window.queued == window.queue.size())
            DispatchUiInput();
        Push({.type = UiEvent::KeyDown, .key = 0, .character = character});
    }
}

void PumpMessages(bool acceptInput)
{
    while (std::optional<platform::WindowEvent> event = platform::PollWindowEvent()) {
        const bool isInput = event->message != platform::WindowMessage::Activated &&
                             event->message != platform::WindowMessage::Deactivated &&
                             event->message != platform::WindowMessage::FocusGained &&
                             event->message != platform::WindowMessage::FocusLost &&
                             event->message != platform::WindowMessage::CloseBox &&
                             event->message != platform::WindowMessage::Resized;
        if (!acceptInput && isInput)
            continue;
        HandleWindowEvent(*event);
    }
    // The pump is where the host learns of controllers plugged in or pulled out.
    InputHotPlugStep();
}

namespace {

/// A character that the keyboard popup takes: a printable one, or the backspace that erases the last. Enter and
/// Escape reach it as the pads' actions.
bool IsTypedCharacter(char character)
{
    constexpr unsigned char kBackspace = 0x08;
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kLastPrintable = 0x7E;
    const auto code = static_cast<unsigned char>(character);
    return code == kBackspace || (code >= kFirstPrintable && code <= kLastPrintable);
}

/// The keys that the movies read by their key codes and that no pad binding carries: the pages, the ends of a list
/// and Delete.
constexpr uint32_t kCodedKeys[] = {platform::kKeyPageUp, platform::kKeyPageDown, platform::kKeyEnd, platform::kKeyHome,
                                   platform::kKeyDelete};

/// A key's press or release as the menus take it. They read most keys as the pads' actions; only the keyboard popup
/// takes what they type, so that a typed character never doubles as a menu key elsewhere, and the keys that no pad
/// carries reach the movies by their key codes. Those codes are also characters' (Page Up's is '!'), so the popup
/// gets none of them.
void ForwardKey(const UiInput& input)
{
    if (ui::KeyboardPopupUp()) {
        if (input.type == UiEvent::KeyDown && IsTypedCharacter(input.character))
            MenusForwardInput(0, static_cast<uint32_t>(UiEvent::KeyDown),
                              static_cast<float>(static_cast<unsigned char>(input.character)));
        return;
    }
    if (std::ranges::find(kCodedKeys, input.key) != std::end(kCodedKeys))
        MenusForwardInput(0, static_cast<uint32_t>(input.type), static_cast<float>(input.key));
}

}  // namespace

bool DispatchUiInput()
{
    ++window.frames;
    bool handled = false;
    if (window.keyboardEnabled) {
        for (size_t i = 0; i < window.queued; ++i) {
            const UiInput& input = window.queue[i];
            switch (input.type) {
            case UiEvent::Ignore:
                continue;
            case UiEvent::KeyDown:
            case UiEvent::KeyUp:
                ForwardKey(input);
                handled = true;
                continue;
            default:
                break;
            }
            if (!window.mouseEnabled)
                continue;
            handled = true;
            switch (input.type) {
            case UiEvent::Wheel:
                MenusForwardInput(0, static_cast<uint32_t>(UiEvent::Wheel), static_cast<float>(input.wheel));
                break;
            case UiEvent::LeftDown:
            case UiEvent::LeftUp:
                MenusForwardPointer(0, static_cast<uint32_t>(UiEvent::LeftDown),
                                    input.type == UiEvent::LeftDown ? 1.0f : 0.0f, static_cast<int32_t>(input.x),
                                    static_cast<int32_t>(input.y));
                break;
            case UiEvent::MouseMoved:
                MenusForwardPointer(0, static_cast<uint32_t>(UiEvent::MouseMoved), 1.0f, static_cast<int32_t>(input.x),
                                    static_cast<int32_t>(input.y));
                NotifyPadZero(UiEvent::MouseMoved);
                break;
            default:
                break;
            }
        }
    }
    window.queued = 0;
    return handled;
}

std::span<const UiInput> QueuedUiInput()
{
    return std::span(window.queue).first(window.queued);
}

void EnableUiInput(bool keyboard, bool mouse)
{
    window.keyboardEnabled = keyboard;
    window.mouseEnabled = mouse;
    window.frames = 0;
}

StagePoint PointerOnStage()
{
    const GameApp& app = TheGameApp();
    const float width = std::max<float>(1.0f, static_cast<float>(app.clientRect.right - app.clientRect.left));
    const float height = std::max<float>(1.0f, static_cast<float>(app.clientRect.bottom - app.clientRect.top));
    // The menus draw their whole stage stretched over the client area, so the pointer lies on the stage at the share
    // of the stage that it lies at of the client: a click hits what is drawn under it, at the edges as in the middle.
    const ui::UiHost* host = ui::GetUiHost();
    const ui::UiHostDelegate stage = host != nullptr ? host->Delegate() : ui::UiHostDelegate{};
    return {static_cast<float>(window.mouseX) * stage.stageWidth / width,
            static_cast<float>(window.mouseY) * stage.stageHeight / height};
}

uint32_t UiInputFrames()
{
    return window.frames;
}

bool IsAppActive()
{
    const GameApp& app = TheGameApp();
    if (app.windowed)
        return !app.inactive;
    return app.deviceReady;
}

bool ChangeDisplayMode(uint32_t width, uint32_t height, uint32_t depth, uint32_t refresh, bool vsync, bool windowed)
{
    GameApp& app = TheGameApp();
    const DisplayRequest request{width, height, depth, refresh, vsync ? 1u : 0u, windowed && app.windowingAllowed};
    // The blocker learns the window's mode first, even when the mode is already set.
    platform::SendKeyBlocker(request.windowed);
    if (request == window.display)
        return true;
    window.display = request;
    app.desiredWidth = width;
    app.desiredHeight = height;
    app.desiredBits = depth;
    app.desiredBitsSecond = depth;
    app.desiredRefresh = refresh;
    app.presentInterval = request.interval;
    // Before the device exists the framework makes it as it was set up; the mode is kept for the next change.
    if (!app.deviceReady)
        return true;
    render::D3DAppRequestWindowed(app, request.windowed);
    if (render::D3DAppApplyResolution(app) == 1)
        return false;
    render::SetFpuControlWord(kFpuWord);
    // A full screen passes through the window once, so that the device takes the new mode whole.
    if (!request.windowed) {
        ToggleFullScreen();
        ToggleFullScreen();
    }
    return true;
}

/// The framework offers the mode; without a framework that has looked at its adapter, nothing can be ruled out.
bool ModeOffered(uint32_t width, uint32_t height, uint32_t depth)
{
    const render::D3DApp* app = render::D3DAppInstance();
    return app == nullptr || app->device == nullptr ||
           render::D3DAppHasMode(*app, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                 static_cast<int32_t>(depth));
}

bool ApplyDisplaySettings(DisplayVsync vsync)
{
    using namespace franchise;
    uint32_t width = static_cast<uint32_t>(Setting("ORSH"_cc));
    uint32_t height = static_cast<uint32_t>(Setting("ORSV"_cc));
    uint32_t depth = static_cast<uint32_t>(Setting("OVBD"_cc));
    const bool sync = vsync == DisplayVsync::Stored && Setting("OVVS"_cc) != 0;
    const bool windowed = Setting("OWMD"_cc) != 0 || TheGameApp().windowed;
    if (depth != kLowDepth)
        depth = kDefaultDepth;
    const bool stored = width != 0 && height != 0 && ModeOffered(width, height, depth);
    if (!stored) {
        width = kGameWidth;
        height = kGameHeight;
        depth = kDefaultDepth;
    }
    if (!ChangeDisplayMode(width, height, depth, kRefresh, sync, windowed)) {
        ChangeDisplayMode(kGameWidth, kGameHeight, kDefaultDepth, kRefresh, sync, windowed);
        return false;
    }
    return stored;
}

bool SetDisplayModeByIndex(int32_t index)
{
    using namespace franchise;
    if (index < 0 || index >= render::kDisplayModeEntries)
        return false;
    const render::DisplayModeEntry& mode = render::DisplayModeAt(index);
    DbResult written = SettingsWriteInt(kSystemOptions, "ORSH"_cc, mode.width);
    written = FirstFailure(written, SettingsWriteInt(kSystemOptions, "ORSV"_cc, mode.height));
    written = FirstFailure(written, SettingsWriteInt(kSystemOptions, "OVBD"_cc, mode.bits));
    if (written != DbResult::Ok)
        return false;
    // The front end's own screens always present at once; elsewhere the stored vertical sync holds.
    return ApplyDisplaySettings(IsMainFERunning() ? DisplayVsync::ForcedOff : DisplayVsync::Stored);
}

void ApplyDefaultDisplayMode()
{
    using namespace franchise;
    render::BuildDisplayModeList();
    const uint32_t depth = Setting("OVBD"_cc) == static_cast<int32_t>(kLowDepth) ? kLowDepth : kDefaultDepth;
    ChangeDisplayMode(kGameWidth, kGameHeight, depth, kRefresh, true, Setting("OWMD"_cc) != 0 || TheGameApp().windowed);
    (void)render::ReadTextureOptions();  // with no settings store the device keeps its defaults
    std::array<char, render::kDebugOptionsTextSize>& debug = render::DebugOptionsText();
    debug.fill('\0');
    std::string text;
    if (SettingsReadText(kSystemOptions, "ODBS"_cc, text) == DbResult::Ok)
        std::copy_n(text.begin(), std::min(text.size(), debug.size() - 1), debug.begin());
}

void ToggleFullScreen()
{
    GameApp& app = TheGameApp();
    if (!app.ready || !app.windowingAllowed || !IsAppActive())
        return;
    render::RenderLock();
    if (render::D3DAppToggleFullscreen(app) != render::kAppOk) {
        render::D3DAppShowError(app, render::kResetFailed, render::ErrorKind::Note);
    } else {
        // A store that fails leaves the mode as it is now, and the next start opens in the mode stored before.
        if (franchise::SettingsWriteInt(franchise::kSystemOptions, "OWMD"_cc, app.windowed ? 1 : 0) !=
            franchise::DbResult::Ok)
            app.log.Line("The window mode could not be stored");
        platform::SendKeyBlocker(app.windowed);
    }
    render::RenderUnlock();
    render::SetFpuControlWord(kFpuWord);
}

void PasteClipboardIfRequested()
{
    const bool down = (platform::HostKeyDown(kLeftControlKey) || platform::HostKeyDown(kRightControlKey)) &&
                      platform::HostKeyDown(kVKey);
    if (down && !window.pasteKeysDown && window.keyboardEnabled) {
        if (std::optional<std::string> text = platform::ClipboardText())
            QueueText(*text);
    }
    window.pasteKeysDown = down;
}

void CloseApplicationWindow()
{
    GameApp& app = TheGameApp();
    render::D3DAppClose(app);
}

}  // namespace shell
