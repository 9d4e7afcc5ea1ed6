/*
 * Wraps the framework's graphics device in free functions that share one state record, Layer().
 * DeviceLayerInit borrows the device pointer and records capabilities and texture formats; from
 * then until DeviceLayerShutdown the wrappers forward to that device, and without one they do
 * nothing or return a neutral value or an error. A frame runs from DeviceBeginScene through the
 * draw calls to DeviceEndScene and DevicePresent, with the clear colour and shader lock put back
 * at the scene's end. Queries about caps, formats and the mouse go to the framework's app object
 * instead. Around a device reset, registered callbacks are told to drop and rebuild their
 * resources.
 */
#include "render/device/device_layer.h"

#include "render/device/adapters.h"
#include "render/device/app_framework.h"
#include "render/pipelines/shader_registry.h"
#include "render/textures/pixel_formats.h"

#include "core/real24.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace render {
namespace {

using gfx::Format;

// DeviceEndScene puts this colour back, so one given to SetClearColor lasts until the end of the
// scene.
constexpr uint32_t kDefaultClearColour = 0xFFFFFFFF;
// Equal to kDefaultMaxZ, so a cleared pixel lies at the far end of the default viewport range.
// Change the two together.
constexpr float kDefaultClearDepth = 0.99f;
constexpr float kDefaultMinZ = 0.01f;
constexpr float kDefaultMaxZ = 0.99f;

// A format's place in this list is its index for TextureFormatSupported and its bit in
// textureFormatSupport, so reordering changes what callers' indices mean. DetectTextureFormats
// keeps the bits in two 32-bit words, which leaves room for 64 formats.
constexpr std::array<Format, kTextureFormatCount> kTextureFormats = {
    Format::R8G8B8,       Format::A8R8G8B8,     Format::X8R8G8B8,      Format::R5G6B5,   Format::X1R5G5B5,
    Format::A1R5G5B5,     Format::A4R4G4B4,     Format::R3G3B2,        Format::A8,       Format::A8R3G3B2,
    Format::X4R4G4B4,     Format::A2B10G10R10,  Format::A8B8G8R8,      Format::X8B8G8R8, Format::G16R16,
    Format::A2R10G10B10,  Format::A16B16G16R16, Format::A8P8,          Format::P8,       Format::L8,
    Format::A8L8,         Format::A4L4,         Format::V8U8,          Format::L6V5U5,   Format::X8L8V8U8,
    Format::Q8W8V8U8,     Format::V16U16,       Format::A2W10V10U10,   Format::Uyvy,     Format::R8G8B8G8,
    Format::Yuy2,         Format::G8R8G8B8,     Format::Dxt1,          Format::Dxt2,     Format::Dxt3,
    Format::Dxt4,         Format::Dxt5,         Format::D16Lockable,   Format::D32,      Format::D15S1,
    Format::D24S8,        Format::D24X8,        Format::D24X4S4,       Format::D16,      Format::D32FLockable,
    Format::D24FS8,       Format::L16,          Format::VertexData,    Format::Index16,  Format::Index32,
    Format::Q16W16V16U16, Format::Multi2Argb8,  Format::R16F,          Format::G16R16F,  Format::A16B16G16R16F,
    Format::R32F,         Format::G32R32F,      Format::A32B32G32R32F, Format::CxV8U8,
};

struct FormatBits {
    Format format;
    uint32_t bits;
};
// FormatBitsPerPixel counts a format without a row here as 8 bits, so a new format of any other
// width needs its own row.
constexpr FormatBits kFormatBits[] = {
    {Format::R8G8B8, 24},
    {Format::A8R8G8B8, 32},
    {Format::X8R8G8B8, 32},
    {Format::A2B10G10R10, 32},
    {Format::A8B8G8R8, 32},
    {Format::X8B8G8R8, 32},
    {Format::G16R16, 32},
    {Format::A2R10G10B10, 32},
    {Format::X8L8V8U8, 32},
    {Format::Q8W8V8U8, 32},
    {Format::V16U16, 32},
    {Format::A2W10V10U10, 32},
    {Format::D32, 32},
    {Format::D24S8, 32},
    {Format::D24X8, 32},
    {Format::D24X4S4, 32},
    {Format::D32FLockable, 32},
    {Format::D24FS8, 32},
    {Format::Index32, 32},
    {Format::R32F, 32},
    {Format::G16R16F, 32},
    {Format::R5G6B5, 16},
    {Format::X1R5G5B5, 16},
    {Format::A1R5G5B5, 16},
    {Format::A4R4G4B4, 16},
    {Format::A8R3G3B2, 16},
    {Format::X4R4G4B4, 16},
    {Format::A8P8, 16},
    {Format::A8L8, 16},
    {Format::V8U8, 16},
    {Format::L6V5U5, 16},
    {Format::CxV8U8, 16},
    {Format::D16Lockable, 16},
    {Format::D15S1, 16},
    {Format::D16, 16},
    {Format::L16, 16},
    {Format::Index16, 16},
    {Format::R16F, 16},
    {Format::A16B16G16R16, 64},
    {Format::Q16W16V16U16, 64},
    {Format::A16B16G16R16F, 64},
    {Format::G32R32F, 64},
    {Format::A32B32G32R32F, 128},
};

struct LayerState {
    // Borrowed from the framework's app, which owns the device. This layer never releases it, and
    // it must be fetched again if the app replaces the device.
    gfx::Device* device = nullptr;
    uint32_t capFlags = 0;
    std::array<uint32_t, 2> textureFormatSupport{};
    TextureDepthMode textureDepthMode = TextureDepthMode::Automatic;
    bool textureCompression = false;
    uint32_t clearColour = 0;
    float clearDepth = kDefaultClearDepth;
    // Switches between 1 and 0 with each DevicePresent.
    uint8_t frameParity = 1;
    bool shaderSelectLock = false;
    gfx::VertexBuffer* boundStream = nullptr;
    int32_t baseVertex = 0;
    uint32_t stageCount = kShadowStages;
    // Open between DeviceLayerInit and DeviceLayerShutdown; outside that time
    // DeviceResetCallbackAdd ignores registrations.
    bool callbacksExist = false;
    std::vector<DeviceResetCallback> callbacks;  // the front is the newest
    // Starting at -1 makes the first CursorPositionChanged report a change, unless the mouse
    // really is at -1, -1.
    int32_t lastMouseX = -1;
    int32_t lastMouseY = -1;
};

// The state is built on the first call and lasts to the end of the program, so settings can be
// stored before DeviceLayerInit runs.
LayerState& Layer()
{
    static LayerState state;
    return state;
}

// A mask of several bits is answered with true when at least one of them is set, not when all are.
bool CapSet(uint32_t bit)
{
    return (Layer().capFlags & bit) != 0;
}

// Bits are added and never cleared here, so flags already set through SetDeviceCapFlag survive.
// With no device the flags stay as they were.
void BuildDeviceCapFlags()
{
    const gfx::Caps* caps = DeviceCaps();
    if (caps == nullptr)
        return;
    // Pairs a boolean field of the caps with its flag bit, so that one loop serves them all and a
    // new capability needs just another row.
    struct CapRow {
        bool gfx::Caps::*field;
        uint32_t bit;
    };
    constexpr CapRow kRows[] = {
        {&gfx::Caps::texturePowerOfTwo, kCapPow2Textures},
        {&gfx::Caps::textureSquareOnly, kCapSquareTextures},
        {&gfx::Caps::mipLodBias, kCapMipLodBias},
        {&gfx::Caps::destBlendInvSrcAlpha, kCapInvSrcAlphaBlend},
        {&gfx::Caps::alphaGouraudBlend, kCapGouraudAlphaBlend},
        {&gfx::Caps::textureWrap, kCapWrapAddressing},
        {&gfx::Caps::nPatches, kCapNPatches},
        {&gfx::Caps::cubeTextures, kCapCubeTextures},
        {&gfx::Caps::fogVertex, kCapVertexFog},
        {&gfx::Caps::fogZ, kCapZFog},
        {&gfx::Caps::depthBias, kCapDepthBias},
    };
    for (const CapRow& row : kRows)
        if (caps->*row.field)
            Layer().capFlags |= row.bit;
}

void DetectTextureFormats()
{
    LayerState& s = Layer();
    if (s.device == nullptr)
        return;
    // Cleared first, because the loop can set bits but not take back those of an earlier run.
    s.textureFormatSupport = {};
    for (uint32_t i = 0; i < kTextureFormatCount; ++i)
        if (CheckTextureFormat(kTextureFormats[i]))
            s.textureFormatSupport[i / 32] |= 1u << (i % 32);
}

}  // namespace

std::span<const gfx::Format, kTextureFormatCount> TextureFormatList()
{
    return kTextureFormats;
}

gfx::Device* LayerDevice()
{
    return Layer().device;
}

// The device pointer has to be stored before the steps after it, since DetectTextureFormats gives
// up when it is null. The capability flags can come earlier because they are read through the app
// and not through this pointer. Callbacks registered before this call are dropped.
void DeviceLayerInit()
{
    LayerState& s = Layer();
    BuildDeviceCapFlags();
    D3DApp* app = D3DAppInstance();
    s.device = app != nullptr ? app->device.get() : nullptr;
    ReadBackAllStates();
    DetectTextureFormats();
    s.boundStream = nullptr;
    s.callbacks.clear();
    // Room for the largest allowed number, so adding a callback never reallocates the list.
    s.callbacks.reserve(kMaxResetCallbacks);
    s.callbacksExist = true;
}

// Forgets the device without releasing it. Wrappers called afterwards find a null pointer and take
// their no-device path.
void DeviceLayerShutdown()
{
    LayerState& s = Layer();
    s.callbacks.clear();
    s.callbacksExist = false;
    s.device = nullptr;
    ForgetCachedBindings();
}

// Goes in at the front, so the newest is called first. A callback beyond the limit is dropped
// without a sign to the caller, and one added twice is called twice.
void DeviceResetCallbackAdd(DeviceResetCallback callback)
{
    LayerState& s = Layer();
    if (!s.callbacksExist || s.callbacks.size() >= kMaxResetCallbacks)
        return;
    s.callbacks.insert(s.callbacks.begin(), callback);
}

// Takes out the newest entry if the callback was added more than once; an unknown callback changes
// nothing.
void DeviceResetCallbackRemove(DeviceResetCallback callback)
{
    LayerState& s = Layer();
    auto found = std::find(s.callbacks.begin(), s.callbacks.end(), callback);
    if (found != s.callbacks.end())
        s.callbacks.erase(found);
}

void DeviceNotifyInvalidate()
{
    // A copy, so that a callback that registers or removes another does not disturb the walk.
    std::vector<DeviceResetCallback> callbacks = Layer().callbacks;
    // True tells a callback that the device is about to lose its resources. Since the walk uses
    // the copy, a callback removed on the way is still called this time, and one added on the way
    // is not.
    for (DeviceResetCallback callback : callbacks)
        callback(true);
}

// Calls with false once resources can be made again. The order is newest first here too, not the
// reverse of the invalidate walk, so callbacks must not count on being restored in the order they
// registered.
void DeviceNotifyRestore()
{
    std::vector<DeviceResetCallback> callbacks = Layer().callbacks;
    for (DeviceResetCallback callback : callbacks)
        callback(false);
}

bool DeviceUsable()
{
    D3DApp* app = D3DAppInstance();
    return app != nullptr && D3DAppCheckDevice(*app) == kAppOk;
}

// When it returns false, none of the outputs have been written. Either name pointer may be null if
// the caller does not want that name.
bool DeviceDisplayInfo(uint32_t& width, uint32_t& height, const char** formatName, const char** depthName)
{
    D3DApp* app = D3DAppInstance();
    if (app == nullptr || !app->deviceReady)
        return false;
    width = app->presentation.backBufferWidth;
    height = app->presentation.backBufferHeight;
    if (formatName != nullptr)
        *formatName = FormatName(app->presentation.backBufferFormat);
    if (depthName != nullptr)
        *depthName = FormatName(DepthStencilFormat());
    return true;
}

bool DeviceCapFlag(uint32_t mask)
{
    return CapSet(mask);
}

void SetDeviceCapFlag(uint32_t mask, bool on)
{
    Layer().capFlags = on ? Layer().capFlags | mask : Layer().capFlags & ~mask;
}

uint32_t DeviceCapFlagsWord()
{
    return Layer().capFlags;
}

bool TextureFormatSupported(uint32_t index)
{
    // The range test comes first and keeps a bad index from reading past the two words. Entry 36
    // reads bit 4 of the second word, matching how DetectTextureFormats stored it.
    return index < kTextureFormatCount && (Layer().textureFormatSupport[index / 32] >> (index % 32) & 1) != 0;
}

bool CheckTextureFormat(gfx::Format format)
{
    D3DApp* app = D3DAppInstance();
    return app != nullptr && D3DAppCheckTextureFormat(*app, format);
}

bool HardwareVertexShaders()
{
    D3DApp* app = D3DAppInstance();
    return app != nullptr && app->hardwareVertexShaders;
}

bool HardwareOrMixedVertexProcessing()
{
    D3DApp* app = D3DAppInstance();
    return app != nullptr && app->hardwareOrMixed;
}

// Null until the app has a device, so callers must test it. The pointer leads into the app object
// itself and is no longer valid once the app is gone.
const gfx::Caps* DeviceCaps()
{
    D3DApp* app = D3DAppInstance();
    return app != nullptr && app->device != nullptr ? &app->caps : nullptr;
}

void MaxTextureSize(uint32_t& width, uint32_t& height)
{
    const gfx::Caps* caps = DeviceCaps();
    width = caps ? caps->maxTextureWidth : 0;
    height = caps ? caps->maxTextureHeight : 0;
}

// Gives 0 without a device, 1 when textures must be square, and otherwise the device's largest
// ratio. A reported ratio of 0 is turned into -1 to keep it apart from the no-device answer.
void TextureAspectLimit(int32_t& limit)
{
    const gfx::Caps* caps = DeviceCaps();
    if (caps == nullptr) {
        limit = 0;
        return;
    }
    if (caps->textureSquareOnly)
        limit = 1;
    else
        limit = caps->maxTextureAspectRatio == 0 ? -1 : static_cast<int32_t>(caps->maxTextureAspectRatio);
}

uint32_t MaxAnisotropy()
{
    const gfx::Caps* caps = DeviceCaps();
    return caps ? caps->maxAnisotropy : 0;
}

uint32_t VideoMemoryMB()
{
    D3DApp* app = D3DAppInstance();
    if (app == nullptr)
        return 0;
    // Whole megabytes with an odd number rounded up to even: 65535 KB is 63 MB and gives 64, while
    // 65536 KB is 64 MB and stays 64.
    return (app->videoMemoryKb / 1024 + 1) & ~1u;
}

// Unknown also means that the device is not ready yet. StencilFlag and DeviceClearDepth rely on
// this to leave out planes that are not there.
gfx::Format DepthStencilFormat()
{
    D3DApp* app = D3DAppInstance();
    return app != nullptr && app->deviceReady ? D3DAppDepthFormat(*app) : Format::Unknown;
}

void SetTextureDepthMode(TextureDepthMode mode)
{
    Layer().textureDepthMode = mode;
}

TextureDepthMode TextureDepthModeSetting()
{
    return Layer().textureDepthMode;
}

void SetTextureCompression(bool on)
{
    Layer().textureCompression = on;
}

bool TextureCompression()
{
    return Layer().textureCompression;
}

uint32_t FormatBitsPerPixel(gfx::Format format)
{
    for (const FormatBits& row : kFormatBits)
        if (row.format == format)
            return row.bits;
    return 8;
}

// X1R5G5B5 has no code here although FormatDescriptor does describe it, so the two functions
// cannot stand in for each other.
int32_t FormatToPixelCode(gfx::Format format)
{
    switch (format) {
    case Format::R8G8B8:
        return kPixelRgb888;
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return kPixelArgb8888;
    case Format::R5G6B5:
        return kPixelRgb565;
    case Format::A1R5G5B5:
        return kPixelArgb1555;
    case Format::A4R4G4B4:
        return kPixelArgb4444;
    case Format::A8:
        return kPixelAlpha8;
    case Format::P8:
        return kPixelPalette8;
    default:
        return kPixelUnknown;
    }
}

// Null means no descriptor, and callers must expect it: A8 and P8 have a pixel code but no
// descriptor. The layouts with an unused top byte or bit share the descriptor of their alpha
// twins.
const PixelFormat* FormatDescriptor(gfx::Format format)
{
    switch (format) {
    case Format::R8G8B8:
        return &kFormatRgb24Device;
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return &kFormatArgb32;
    case Format::R5G6B5:
        return &kFormatRgb565;
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
        return &kFormatArgb1555;
    case Format::A4R4G4B4:
        return &kFormatArgb4444;
    default:
        return nullptr;
    }
}

// Tests a range of enum values, so it depends on the numeric order of Format: a value inserted
// between R8G8B8 and A4R4G4B4 would count as a display format.
bool IsDisplayRgbFormat(gfx::Format format)
{
    auto n = static_cast<uint32_t>(format);
    return n >= static_cast<uint32_t>(Format::R8G8B8) && n <= static_cast<uint32_t>(Format::A4R4G4B4);
}

bool IsDepthFormat(gfx::Format format)
{
    switch (format) {
    case Format::D16Lockable:
    case Format::D32:
    case Format::D15S1:
    case Format::D24S8:
    case Format::D24X8:
    case Format::D24X4S4:
    case Format::D16:
        return true;
    default:
        return false;
    }
}

void SetStageCount(uint32_t count)
{
    Layer().stageCount = count;
}

uint32_t StageCount()
{
    return Layer().stageCount;
}

// Returns the colour it replaces, so a caller can put it back after a clear of its own.
uint32_t SetClearColor(uint32_t argb)
{
    uint32_t previous = Layer().clearColour;
    Layer().clearColour = argb;
    return previous;
}

// Unlike the clear colour, this depth is not put back at the end of a scene; it stays until
// ResetClearDepth or another call.
void SetClearDepth(float z)
{
    Layer().clearDepth = z;
}

void ResetClearDepth()
{
    Layer().clearDepth = kDefaultClearDepth;
}

namespace {
// In Direct3D a clear that names the stencil fails when the depth buffer has none, so the flag is
// added just for the formats here that carry stencil bits.
uint32_t StencilFlag()
{
    Format depth = DepthStencilFormat();
    bool stencil = depth == Format::D15S1 || depth == Format::D24S8 || depth == Format::D24X4S4;
    return stencil ? gfx::kClearStencil : 0;
}
}  // namespace

// Clears colour and depth together, and stencil to 0 where there is one. A missing device is an
// error here, while DeviceClearDepth treats it as nothing to do.
gfx::Result DeviceClear()
{
    LayerState& s = Layer();
    if (s.device == nullptr)
        return gfx::Result::InvalidCall;
    return s.device->Clear(gfx::kClearTarget | gfx::kClearDepth | StencilFlag(), s.clearColour, s.clearDepth, 0);
}

gfx::Result DeviceClearDepth()
{
    LayerState& s = Layer();
    if (s.device == nullptr || DepthStencilFormat() == Format::Unknown)
        return gfx::Result::Ok;
    return s.device->Clear(gfx::kClearDepth | StencilFlag(), s.clearColour, s.clearDepth, 0);
}

// The clear flag covers depth and stencil but not colour; a caller that wants the colour target
// cleared uses DeviceClear.
gfx::Result DeviceBeginScene(bool clear)
{
    LayerState& s = Layer();
    if (s.device == nullptr)
        return gfx::Result::InvalidCall;
    if (clear) {
        // A depth clear fails only on a lost device, which the frame's device check has already let through or
        // will catch at the next frame; the scene itself still begins, so that its end stays paired.
        (void)DeviceClearDepth();
        // Undoes a depth range narrowed during an earlier scene. A scene begun without a clear
        // keeps the range it finds.
        ResetViewportDepthRange();
    }
    return s.device->BeginScene();
}

// The per-scene settings are put back before the device is tested, so they return to their
// defaults even when there is no device to end the scene on.
gfx::Result DeviceEndScene()
{
    LayerState& s = Layer();
    SuppressStateChanges(false);
    s.shaderSelectLock = false;
    s.clearColour = kDefaultClearColour;
    s.boundStream = nullptr;
    return s.device != nullptr ? s.device->EndScene() : gfx::Result::InvalidCall;
}

uint8_t DevicePresent()
{
    LayerState& s = Layer();
    // A present fails only on a lost device; the framework's device check before the next frame finds the loss and
    // waits or resets, so the parity still turns with the frame that was drawn.
    if (s.device != nullptr)
        (void)s.device->Present();
    // The caller gets the parity of the frame just shown, not of the next: after FrameParityReset,
    // successive calls return 1, 0, 1. It turns even with no device.
    uint8_t before = s.frameParity;
    s.frameParity ^= 1;
    return before;
}

void FrameParityReset()
{
    Layer().frameParity = 1;
}

namespace {
// Reads the whole viewport, lets the caller change some fields and writes it all back. This way
// SetViewportRect keeps the depth range and SetViewportDepthRange keeps the rectangle.
template <class Change>
void ChangeViewport(Change change)
{
    gfx::Device* device = Layer().device;
    if (device == nullptr)
        return;
    gfx::Viewport viewport = device->GetViewport();
    change(viewport);
    // Callers rely on no result here: a viewport the device refuses leaves the one it had.
    (void)device->SetViewport(viewport);
}
}  // namespace

void SetViewportRect(float x, float y, float width, float height)
{
    ChangeViewport([&](gfx::Viewport& v) {
        v.x = core::TruncateTo<uint32_t>(x);
        v.y = core::TruncateTo<uint32_t>(y);
        v.width = core::TruncateTo<uint32_t>(width);
        v.height = core::TruncateTo<uint32_t>(height);
    });
}

// With no device the outputs are left as they were, so callers should give them a value
// beforehand. GetViewportDepthRange and GetScissor behave the same way.
void GetViewportRect(float& x, float& y, float& width, float& height)
{
    gfx::Device* device = Layer().device;
    if (device == nullptr)
        return;
    gfx::Viewport v = device->GetViewport();
    x = static_cast<float>(v.x);
    y = static_cast<float>(v.y);
    width = static_cast<float>(v.width);
    height = static_cast<float>(v.height);
}

void SetViewportDepthRange(float minZ, float maxZ)
{
    ChangeViewport([&](gfx::Viewport& v) {
        v.minZ = minZ;
        v.maxZ = maxZ;
    });
}

void GetViewportDepthRange(float& minZ, float& maxZ)
{
    gfx::Device* device = Layer().device;
    if (device == nullptr)
        return;
    gfx::Viewport v = device->GetViewport();
    minZ = v.minZ;
    maxZ = v.maxZ;
}

void ResetViewportDepthRange()
{
    SetViewportDepthRange(kDefaultMinZ, kDefaultMaxZ);
}

// Sets the overlap of the request and the current viewport: in a 640 by 480 viewport at 0, 0, the
// request -10, 20, 700, 100 becomes 0, 20, 640, 100. A later change of viewport does not adjust
// the scissor, so set the viewport first.
void SetScissorClipped(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    gfx::Device* device = Layer().device;
    if (device == nullptr)
        return;
    gfx::Viewport v = device->GetViewport();
    gfx::Rect r{std::max(left, static_cast<int32_t>(v.x)), std::max(top, static_cast<int32_t>(v.y)),
                std::min(right, static_cast<int32_t>(v.x + v.width)),
                std::min(bottom, static_cast<int32_t>(v.y + v.height))};
    device->SetScissorRect(r);
}

void GetScissor(gfx::Rect& rect)
{
    if (Layer().device != nullptr)
        rect = Layer().device->GetScissorRect();
}

gfx::Surface* GetBackBufferSurface(uint32_t index)
{
    gfx::Surface* surface = nullptr;
    if (Layer().device != nullptr)
        (void)Layer().device->GetBackBuffer(index, surface);
    return surface;
}

gfx::Format BackBufferFormat()
{
    D3DApp* app = D3DAppInstance();
    return app != nullptr ? app->presentation.backBufferFormat : Format::Unknown;
}

// Asking uses up the change: a second call without movement in between returns false, so two
// independent callers would hide movements from each other. The position is written whenever a
// device exists, changed or not.
bool CursorPositionChanged(int32_t& x, int32_t& y)
{
    D3DApp* app = D3DAppInstance();
    if (app == nullptr || app->device == nullptr)
        return false;
    LayerState& s = Layer();
    x = app->mouseX;
    y = app->mouseY;
    bool changed = x != s.lastMouseX || y != s.lastMouseY;
    s.lastMouseX = x;
    s.lastMouseY = y;
    return changed;
}

// Does not run the reset callbacks. In Direct3D a reset fails while resources in the default pool
// are still held, so DeviceNotifyInvalidate has to come before it and DeviceNotifyRestore after it
// succeeds.
gfx::Result DeviceResetWithRetry(gfx::PresentParams& params)
{
    LayerState& s = Layer();
    if (s.device == nullptr)
        return gfx::Result::Failed;
    gfx::Result result = s.device->Reset(params);
    // Counting starts at 1 because the first try, with the caller's own format, is already made;
    // kResetAttempts is the total. The fallback format is written into the caller's parameters and
    // remains there after the return.
    for (uint32_t attempt = 1; attempt < kResetAttempts && result != gfx::Result::Ok; ++attempt) {
        params.backBufferFormat = Format::A8R8G8B8;
        result = s.device->Reset(params);
    }
    // A reset brings the device back to its starting states and drops its bindings, so every shadow that could
    // differ from the device is made to agree with it: the read-back ones from the device, the others as empty.
    ForgetCachedBindings();
    s.boundStream = nullptr;
    ReadBackAllStates();
    return result;
}

gfx::Result DevDrawPrimitive(gfx::Primitive type, uint32_t start, uint32_t count)
{
    // ShadersApply comes before the draw in all four draw wrappers, so that the shader state it
    // sets is in place when the device draws.
    ShadersApply();
    return Layer().device ? Layer().device->DrawPrimitive(type, start, count) : gfx::Result::InvalidCall;
}

// In Direct3D a draw from the caller's memory leaves the vertex stream unset, so SetStreamBuffers
// is needed before the next DevDrawPrimitive.
gfx::Result DevDrawPrimitiveUP(gfx::Primitive type, uint32_t count, const void* vertices, uint32_t stride)
{
    ShadersApply();
    gfx::Result result =
        Layer().device ? Layer().device->DrawPrimitiveUp(type, count, vertices, stride) : gfx::Result::InvalidCall;
    Layer().boundStream = nullptr;
    return result;
}

// The unnamed parameter is not used. The base vertex comes from the last SetStreamBuffers call
// that passed an index buffer, and Direct3D adds it to each index: with a base of 100, index 5
// reads vertex 105.
gfx::Result DevDrawIndexedPrimitive(gfx::Primitive type, uint32_t, uint32_t vertexCount, uint32_t startIndex,
                                    uint32_t primitiveCount)
{
    ShadersApply();
    LayerState& s = Layer();
    return s.device ? s.device->DrawIndexedPrimitive(type, s.baseVertex, vertexCount, startIndex, primitiveCount)
                    : gfx::Result::InvalidCall;
}

gfx::Result DevDrawIndexedPrimitiveUP(gfx::Primitive type, uint32_t, uint32_t vertexCount, uint32_t primitiveCount,
                                      const void* indices, gfx::Format indexFormat, const void* vertices,
                                      uint32_t stride)
{
    ShadersApply();
    LayerState& s = Layer();
    if (s.device == nullptr)
        return gfx::Result::InvalidCall;
    // Both buffers are unbound before drawing from the caller's memory, so a buffered draw
    // afterwards has to bind its vertices and indices again.
    s.device->SetStreamSource(nullptr, stride);
    s.device->SetIndices(nullptr);
    s.boundStream = nullptr;
    return s.device->DrawIndexedPrimitiveUp(type, vertexCount, primitiveCount, indices, indexFormat, vertices, stride);
}

void SetStreamBuffers(gfx::VertexBuffer* vertices, uint32_t stride, gfx::IndexBuffer* indices, int32_t baseVertex)
{
    LayerState& s = Layer();
    if (s.device == nullptr)
        return;
    s.device->SetStreamSource(vertices, stride);
    s.boundStream = vertices;
    // Null indices leave both the bound index buffer and the base vertex alone, and the baseVertex
    // argument is then ignored.
    if (indices != nullptr) {
        s.device->SetIndices(indices);
        s.baseVertex = baseVertex;
    }
}

gfx::Result DevCreateVertexDeclaration(std::span<const gfx::VertexElement> elements, gfx::VertexDeclaration*& out)
{
    // Cleared before anything can fail, so a caller never mistakes an old pointer for a new
    // object. The two shader creators do the same.
    out = nullptr;
    return Layer().device ? Layer().device->CreateVertexDeclaration(elements, out) : gfx::Result::InvalidCall;
}

gfx::Result DevSetPixelShaderConstantF(uint32_t first, std::span<const float> values)
{
    return Layer().device ? Layer().device->SetPixelShaderConstants(first, values) : gfx::Result::InvalidCall;
}

gfx::Result DevSetVertexShaderConstantF(uint32_t first, std::span<const float> values)
{
    return Layer().device ? Layer().device->SetVertexShaderConstants(first, values) : gfx::Result::InvalidCall;
}

// Has no result to return, so a missing device passes unnoticed, whereas DevSetLight answers
// InvalidCall.
void DevSetMaterial(const gfx::Material& material)
{
    if (Layer().device)
        Layer().device->SetMaterial(material);
}

gfx::Result DevSetLight(uint32_t index, const gfx::Light& light)
{
    return Layer().device ? Layer().device->SetLight(index, light) : gfx::Result::InvalidCall;
}

gfx::Result DevLightEnable(uint32_t index, bool on)
{
    return Layer().device ? Layer().device->LightEnable(index, on) : gfx::Result::InvalidCall;
}

void DevSetSoftwareVertexProcessing(bool on)
{
    if (Layer().device)
        Layer().device->SetSoftwareVertexProcessing(on);
}

gfx::Result DevSetPaletteEntries(uint32_t palette, std::span<const uint32_t> entries)
{
    return Layer().device ? Layer().device->SetPaletteEntries(palette, entries) : gfx::Result::InvalidCall;
}

gfx::Result DevSetCurrentTexturePalette(uint32_t palette)
{
    return Layer().device ? Layer().device->SetCurrentTexturePalette(palette) : gfx::Result::InvalidCall;
}

void DevSetTransform(gfx::TransformSlot slot, const gfx::Matrix4& matrix)
{
    if (Layer().device)
        Layer().device->SetTransform(slot, matrix);
}

gfx::Result DevCreateVertexShader(std::string_view source, gfx::Shader*& out)
{
    out = nullptr;
    // Empty source is refused here and never reaches the device.
    if (Layer().device == nullptr || source.empty())
        return gfx::Result::InvalidCall;
    return Layer().device->CreateVertexShader(source, out);
}

gfx::Result DevCreatePixelShader(std::string_view source, gfx::Shader*& out)
{
    out = nullptr;
    if (Layer().device == nullptr || source.empty())
        return gfx::Result::InvalidCall;
    return Layer().device->CreatePixelShader(source, out);
}

gfx::CubeTexture* DevCreateCubeTexture(uint32_t edge, bool mipChain, uint32_t usage, gfx::Format format, gfx::Pool pool)
{
    gfx::CubeTexture* cube = nullptr;
    if (Layer().device != nullptr)
        (void)Layer().device->CreateCubeTexture(edge, mipChain ? 0 : 1, usage, format, pool, cube);
    return cube;
}

gfx::Surface* CubeFaceSurface(gfx::CubeTexture* cube, gfx::CubeFace face, uint32_t level)
{
    return cube != nullptr ? cube->FaceSurface(face, level) : nullptr;
}

gfx::Surface* GetRenderTargetSurface()
{
    gfx::Surface* surface = nullptr;
    if (Layer().device != nullptr)
        (void)Layer().device->GetRenderTarget(surface);
    return surface;
}

gfx::Surface* CurrentDepthStencil()
{
    gfx::Surface* surface = nullptr;
    if (Layer().device != nullptr)
        (void)Layer().device->GetDepthStencilSurface(surface);
    return surface;
}

gfx::Result SetRenderTargetPair(gfx::Surface* colour, gfx::Surface* depth)
{
    gfx::Device* device = Layer().device;
    if (device == nullptr)
        return gfx::Result::InvalidCall;
    gfx::Result result = device->SetRenderTarget(colour);
    // The depth surface is set just when the colour target was accepted. A null depth leaves the
    // current depth surface bound instead of removing it, and if setting the depth fails the new
    // colour target stays in place.
    if (result == gfx::Result::Ok && depth != nullptr)
        result = device->SetDepthStencilSurface(depth);
    return result;
}

void ReleaseIfAny(gfx::Resource* object)
{
    if (object != nullptr)
        object->Release();
}

// Gives up one reference in all, since the first AddRef and Release cancel out. From a count of 3
// it goes to 4, 3 and 2, and returns 2. A return of 0 means the object is gone or was null, so the
// pointer must not be used again.
uint32_t ReleaseReturningCount(gfx::Resource* object)
{
    if (object == nullptr)
        return 0;
    object->AddRef();
    object->Release();
    return object->Release();
}

// Stores the flag for others to ask about through ShaderSelectLocked. DeviceEndScene clears it, so
// a lock has to be taken again in each scene.
void ShaderSelectLock(bool on)
{
    Layer().shaderSelectLock = on;
}

bool ShaderSelectLocked()
{
    return Layer().shaderSelectLock;
}

}  // namespace render
