/*
 * Stands between the renderer and the graphics device: it holds the device pointer, capability
 * bits, frame settings, state shadows and dynamic buffer rings in one LayerState that the
 * functions share. DeviceLayerInit must run first, since it takes the device from the application
 * and reads its states into the shadows. State changes then pass through cached setters that skip
 * repeats, draws apply the shaders before they reach the device, and the ring functions hand out
 * pieces of reusable buffers. With no device most calls do nothing or return a failure. After a
 * reset the shadows are brought back in line with the device.
 */
#include "render/device_layer.h"

#include "render/adapters.h"
#include "render/app_framework.h"
#include "render/pixel_formats.h"
#include "render/shader_registry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace render {
namespace {

using gfx::Format;

constexpr uint32_t kDepthBiasState = 195;
constexpr uint32_t kDefaultClearColour = 0xFFFFFFFF;
// Equal to kDefaultMaxZ, so a cleared depth buffer holds the far end of the default depth range.
constexpr float kDefaultClearDepth = 0.99f;
constexpr float kDefaultMinZ = 0.01f;
constexpr float kDefaultMaxZ = 0.99f;
// The rings are written by the processor and not read back, and each is refilled again and again,
// which is what these two flags announce.
constexpr uint32_t kUsageRing = gfx::kUsageDynamic | gfx::kUsageWriteOnly;

// The position of a format is its bit number in formatSupport and the index TextureFormatSupported
// takes, so reordering the list changes the meaning of both. Dxt1 is entry 32, which is bit 0 of
// the second word.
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

// Copied into LayerState at start-up, where ChangeRenderStateDefault can alter the copy. These
// constants stay as written.
constexpr RenderStateValue kDefaultRenderStates[] = {
    {7, 1},   {9, 2},  {14, 1}, {15, 0},          {25, 5},          {24, 0},  {19, 5},  {20, 6}, {22, 3},
    {23, 2},  {27, 0}, {28, 0}, {29, 0},          {52, 0},          {136, 1}, {137, 0}, {26, 0}, {161, 0},
    {163, 0}, {56, 8}, {57, 0}, {58, 0xFFFFFFFF}, {59, 0xFFFFFFFF}, {55, 1},  {53, 1},  {54, 1}, {kStateListEnd, 0},
};

constexpr StageStateValue kDefaultStageStates[] = {
    {0, 1, 4},
    {0, 2, 2},
    {0, 3, 1},
    {0, 4, 4},
    {0, 5, 2},
    {0, 6, 1},
    {0, 11, 0},
    {0, 24, 0},
    {1, 1, 1},
    {1, 2, 2},
    {1, 3, 1},
    {1, 4, 1},
    {1, 5, 2},
    {1, 6, 1},
    {1, 11, 1},
    {1, 24, 0},
    {0, kStateListEnd, 0},
};

constexpr StageStateValue kDefaultSamplerStates[] = {
    {0, 1, 3}, {0, 2, 3},  {0, 5, 2}, {0, 6, 2},  {0, 7, 2},
    {0, 8, 0}, {0, 10, 1}, {1, 1, 3}, {1, 2, 3},  {1, 5, 2},
    {1, 6, 2}, {1, 7, 2},  {1, 8, 0}, {1, 10, 1}, {0, kStateListEnd, 0},
};

struct Range {
    uint32_t first;
    uint32_t last;
};
// The states that ReadBackAllStates asks the device for. The gaps between ranges are numbers it
// does not query, whose shadows keep their last value.
constexpr Range kRenderReadBack[] = {{7, 9},     {14, 16},   {19, 20},   {22, 29},   {34, 38},
                                     {48, 48},   {52, 60},   {128, 137}, {139, 143}, {145, 148},
                                     {151, 152}, {154, 163}, {165, 168}, {170, 171}, {174, 174}};
constexpr Range kStageReadBack[] = {{1, 11}, {22, 24}, {26, 28}};
constexpr Range kSamplerReadBack[] = {{1, 13}};

struct FormatBits {
    Format format;
    uint32_t bits;
};
// Formats absent here are counted as 8 bits by FormatBitsPerPixel, so a new format of another size
// needs a row.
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

// Links a pixel code of the caller's data to the texture format with the same layout and to the
// bytes one source pixel takes.
struct PixelSource {
    int32_t code;
    Format format;
    uint32_t bytes;
};
constexpr PixelSource kPixelSources[] = {
    {kPixelPalette8, Format::P8, 1},       {kPixelRgb565, Format::R5G6B5, 2},     {kPixelArgb8888, Format::A8R8G8B8, 4},
    {kPixelArgb1555, Format::A1R5G5B5, 2}, {kPixelArgb4444, Format::A4R4G4B4, 2},
};

struct LayerState {
    // Borrowed from the application, which owns the device; the layer neither adds a reference nor
    // releases it.
    gfx::Device* device = nullptr;
    uint32_t capFlags = 0;
    // Two words give room for 64 formats, one bit each.
    std::array<uint32_t, 2> formatSupport{};
    TextureDepthMode textureDepthMode = TextureDepthMode::Automatic;
    bool textureCompression = false;
    int32_t textureMemoryTotal = 0;
    uint32_t clearColour = 0;
    float clearDepth = kDefaultClearDepth;
    // Flipped by each DevicePresent, so it is 1 and 0 in turn.
    uint8_t frameParity = 1;
    bool shaderSelectLock = false;
    // Stops render, stage and sampler changes while set. DeviceEndScene clears it, so suppression
    // does not outlast a frame.
    bool suppress = false;
    gfx::VertexBuffer* boundStream = nullptr;
    int32_t baseVertex = 0;
    gfx::Shader* pixelShader = nullptr;
    gfx::Shader* vertexShader = nullptr;
    gfx::VertexDeclaration* declaration = nullptr;
    uint32_t fvf = 0;
    std::array<gfx::BaseTexture*, kShadowStages> textures{};
    std::array<uint32_t, kShadowRenderStates> renderShadow{};
    std::array<std::array<uint32_t, kShadowStageTypes>, kShadowStages> stageShadow{};
    std::array<std::array<uint32_t, kShadowSamplerTypes>, kShadowStages> samplerShadow{};
    uint32_t stageCount = kShadowStages;
    std::vector<RenderStateValue> builtInRender{std::begin(kDefaultRenderStates), std::end(kDefaultRenderStates)};
    std::vector<StageStateValue> builtInStage{std::begin(kDefaultStageStates), std::end(kDefaultStageStates)};
    std::vector<StageStateValue> builtInSampler{std::begin(kDefaultSamplerStates), std::end(kDefaultSamplerStates)};
    // The three pointers are null while the built-in lists are in force. Otherwise they point into
    // memory of the caller, which must stay valid and end with kStateListEnd.
    const RenderStateValue* renderDefaults = nullptr;
    const StageStateValue* stageDefaults = nullptr;
    const StageStateValue* samplerDefaults = nullptr;
    // Separate from the list being empty: callbacks are accepted just between DeviceLayerInit and
    // DeviceLayerShutdown.
    bool callbacksExist = false;
    std::vector<DeviceResetCallback> callbacks;  // the front is the newest
    bool ringsStarted = false;
    bool ringsMade = false;
    std::vector<DynamicBuffer> rings;
    // Starts at -1, so a first cursor position of (0, 0) is reported as a change.
    int32_t lastMouseX = -1;
    int32_t lastMouseY = -1;
};

// Built on first use, so other static initialisers may call the layer in any order.
LayerState& Layer()
{
    static LayerState state;
    return state;
}

// The condition is checked at each call, so a change of the default list takes effect with the
// next lookup.
const RenderStateValue* CurrentRenderDefaults()
{
    return Layer().renderDefaults ? Layer().renderDefaults : Layer().builtInRender.data();
}
const StageStateValue* CurrentStageDefaults()
{
    return Layer().stageDefaults ? Layer().stageDefaults : Layer().builtInStage.data();
}
const StageStateValue* CurrentSamplerDefaults()
{
    return Layer().samplerDefaults ? Layer().samplerDefaults : Layer().builtInSampler.data();
}

// Stops at the end mark rather than at a length, so an unterminated list would be read past its
// end.
const RenderStateValue* FindRender(const RenderStateValue* list, uint32_t state)
{
    for (; list->state != kStateListEnd; ++list)
        if (list->state == state)
            return list;
    return nullptr;
}

const StageStateValue* FindStage(const StageStateValue* list, uint32_t stage, uint32_t type)
{
    for (; list->type != kStateListEnd; ++list)
        if (list->stage == stage && list->type == type)
            return list;
    return nullptr;
}

// Calls the function for each number, both ends included. Because of the inclusive test, a range
// must end below the largest 32-bit value or the inner loop would not stop.
template <class Each>
void ForRanges(std::span<const Range> ranges, Each each)
{
    for (const Range& r : ranges)
        for (uint32_t n = r.first; n <= r.last; ++n)
            each(n);
}

// With several bits in the mask, one of them being set is enough.
bool CapSet(uint32_t bit)
{
    return (Layer().capFlags & bit) != 0;
}

// Adds bits and clears none, so flags set earlier through SetDeviceCapFlag survive. The two
// hardware vertex flags have no row in the table and come from SetDeviceCapFlag alone. It reads
// the caps from the application, which is why it can run before the layer has its device pointer.
void BuildDeviceCapFlags()
{
    const gfx::Caps* caps = DeviceCaps();
    if (caps == nullptr)
        return;
    // A pointer to a member lets one loop test every capability; a new one needs just a row.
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
    // Cleared first, so that a second initialisation does not keep formats of an earlier device.
    s.formatSupport = {};
    for (uint32_t i = 0; i < kTextureFormatCount; ++i)
        if (CheckTextureFormat(kTextureFormats[i]))
            s.formatSupport[i / 32] |= 1u << (i % 32);
}

void SendRenderState(uint32_t state, uint32_t value)
{
    Layer().device->SetRenderState(static_cast<gfx::RenderState>(state), value);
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

// The device pointer must be in place before the read-back and the format detection, as both
// return early without it. Callbacks registered before this call are lost, so modules have to
// register afterwards.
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
    s.callbacks.reserve(kMaxResetCallbacks);
    s.callbacksExist = true;
}

// Forgets the device and its bindings without calling the callbacks and without releasing the
// dynamic buffers. The capability bits and settings keep their values.
void DeviceLayerShutdown()
{
    LayerState& s = Layer();
    s.callbacks.clear();
    s.callbacksExist = false;
    s.device = nullptr;
    s.textures.fill(nullptr);
    s.pixelShader = nullptr;
    s.vertexShader = nullptr;
    s.declaration = nullptr;
    s.fvf = 0;
}

// The newest callback goes to the front and is told first. A full list or an inactive layer drops
// the request silently, and the same callback added twice is called twice.
void DeviceResetCallbackAdd(DeviceResetCallback callback)
{
    LayerState& s = Layer();
    if (!s.callbacksExist || s.callbacks.size() >= kMaxResetCallbacks)
        return;
    s.callbacks.insert(s.callbacks.begin(), callback);
}

// Removes one entry, the newest if the callback was added more than once. An unknown callback is
// ignored.
void DeviceResetCallbackRemove(DeviceResetCallback callback)
{
    LayerState& s = Layer();
    auto found = std::find(s.callbacks.begin(), s.callbacks.end(), callback);
    if (found != s.callbacks.end())
        s.callbacks.erase(found);
}

// Passes true to each callback, newest first. One removed during the walk is still called this
// time, and one added waits for the next notification.
void DeviceNotifyInvalidate()
{
    // A copy, so that a callback that registers or removes another does not disturb the walk.
    std::vector<DeviceResetCallback> callbacks = Layer().callbacks;
    for (DeviceResetCallback callback : callbacks)
        callback(true);
}

// The counterpart of DeviceNotifyInvalidate: the same order, newest first, but with false.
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

// On false the outputs are left as they were. Either name pointer may be null when the caller does
// not want that name.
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

// Compares with the shadow, sends, then records. The early return for a missing device or
// suppression comes before the shadow, so it records just what was really sent.
void SetRenderStateCached(uint32_t state, uint32_t value)
{
    LayerState& s = Layer();
    if (state == kDepthBiasState || s.device == nullptr || s.suppress)
        return;
    if (state >= kShadowRenderStates) {
        SendRenderState(state, value);
        return;
    }
    if (s.renderShadow[state] == value)
        return;
    SendRenderState(state, value);
    s.renderShadow[state] = value;
}

// Unlike render states, a stage or type outside the shadow arrays is dropped rather than sent
// unrecorded.
void SetTextureStageStateCached(uint32_t stage, uint32_t type, uint32_t value)
{
    LayerState& s = Layer();
    if (s.device == nullptr || s.suppress || stage >= kShadowStages || type >= kShadowStageTypes)
        return;
    if (s.stageShadow[stage][type] == value)
        return;
    s.device->SetStageState(stage, static_cast<gfx::StageState>(type), value);
    s.stageShadow[stage][type] = value;
}

void SetSamplerStateCached(uint32_t sampler, uint32_t type, uint32_t value)
{
    LayerState& s = Layer();
    if (s.device == nullptr || s.suppress || sampler >= kShadowStages || type >= kShadowSamplerTypes)
        return;
    if (s.samplerShadow[sampler][type] == value)
        return;
    const gfx::Caps* caps = DeviceCaps();
    auto anisotropic = static_cast<uint32_t>(gfx::Filter::Anisotropic);
    auto linear = static_cast<uint32_t>(gfx::Filter::Linear);
    auto t = static_cast<gfx::SamplerState>(type);
    // The mip filter is judged by the same capability as the magnification filter; the
    // minification filter has its own below.
    if ((t == gfx::SamplerState::MagFilter || t == gfx::SamplerState::MipFilter) && value == anisotropic &&
        !(caps && caps->magAnisotropic))
        value = linear;
    if (t == gfx::SamplerState::MinFilter && value == anisotropic && !(caps && caps->minAnisotropic))
        value = linear;
    if (t == gfx::SamplerState::MipLodBias && !(caps && caps->mipLodBias))
        return;
    // Checks again with the lowered value. Otherwise each anisotropic request on a device without
    // it would send linear once more, as the shadow holds linear and not the value asked for.
    if (s.samplerShadow[sampler][type] == value)
        return;
    s.device->SetSamplerState(sampler, t, value);
    s.samplerShadow[sampler][type] = value;
}

void SuppressStateChanges(bool on)
{
    Layer().suppress = on;
}

// The shadow holds a bare pointer without a reference. If a texture is destroyed while recorded
// here and a new one gets the same address, the new one looks already bound, so unbind a texture
// before its last release.
void SetTextureCached(uint32_t stage, gfx::BaseTexture* texture)
{
    LayerState& s = Layer();
    if (stage >= kShadowStages || s.device == nullptr || s.textures[stage] == texture)
        return;
    s.device->SetTexture(stage, texture);
    s.textures[stage] = texture;
}

void SetPixelShaderCached(gfx::Shader* shader)
{
    LayerState& s = Layer();
    if (s.device == nullptr || s.pixelShader == shader)
        return;
    s.device->SetPixelShader(shader);
    s.pixelShader = shader;
}

void SetVertexDeclarationCached(gfx::VertexDeclaration* declaration)
{
    LayerState& s = Layer();
    if (s.device == nullptr || s.declaration == declaration)
        return;
    s.device->SetVertexDeclaration(declaration);
    s.declaration = declaration;
}

// Asking for the shader already bound costs nothing and leaves the vertex processing mode alone.
// The old shader is returned in each case, even without a device.
gfx::Shader* SetVertexShaderCached(gfx::Shader* shader)
{
    LayerState& s = Layer();
    gfx::Shader* previous = s.vertexShader;
    if (s.device == nullptr || previous == shader)
        return previous;
    s.vertexShader = shader;
    s.device->SetSoftwareVertexProcessing(!CapSet(kCapHardwareVertexShaders));
    s.device->SetVertexShader(shader);
    return previous;
}

// Goes to the device each time, without a comparison with the old FVF. The declaration is unbound
// just when the shadow holds one, and its shadow is cleared with it, so a later
// SetVertexDeclarationCached is not skipped.
uint32_t SetFVFCached(uint32_t fvf)
{
    LayerState& s = Layer();
    uint32_t previous = s.fvf;
    if (s.device == nullptr)
        return previous;
    s.device->SetSoftwareVertexProcessing(!CapSet(kCapHardwareVertexProcessing));
    SetVertexShaderCached(nullptr);
    if (s.declaration != nullptr) {
        s.device->SetVertexDeclaration(nullptr);
        s.declaration = nullptr;
    }
    s.device->SetFvf(fvf);
    s.fvf = fvf;
    return previous;
}

// Answers from the shadow without asking the device. A number out of range gives 0, which cannot
// be told apart from a state that holds 0.
uint32_t RenderStateShadow(uint32_t state)
{
    return state < kShadowRenderStates ? Layer().renderShadow[state] : 0;
}

uint32_t TextureStageStateShadow(uint32_t stage, uint32_t type)
{
    return stage < kShadowStages && type < kShadowStageTypes ? Layer().stageShadow[stage][type] : 0;
}

uint32_t SamplerStateShadow(uint32_t sampler, uint32_t type)
{
    return sampler < kShadowStages && type < kShadowSamplerTypes ? Layer().samplerShadow[sampler][type] : 0;
}

// Changes which list later lookups and resets use; nothing is sent until a reset or apply function
// runs.
void SetRenderStateDefaults(const RenderStateValue* list)
{
    Layer().renderDefaults = list;
}

void SetStageStateDefaults(const StageStateValue* list)
{
    Layer().stageDefaults = list;
}

void SetSamplerStateDefaults(const StageStateValue* list)
{
    Layer().samplerDefaults = list;
}

const RenderStateValue* BuiltInRenderStates()
{
    return Layer().builtInRender.data();
}

const StageStateValue* BuiltInStageStates()
{
    return Layer().builtInStage.data();
}

const StageStateValue* BuiltInSamplerStates()
{
    return Layer().builtInSampler.data();
}

uint32_t RenderStateDefault(uint32_t state)
{
    const RenderStateValue* entry = FindRender(CurrentRenderDefaults(), state);
    // The comparison avoids searching the built-in list a second time when it is already the
    // current one.
    if (entry == nullptr && CurrentRenderDefaults() != BuiltInRenderStates())
        entry = FindRender(BuiltInRenderStates(), state);
    return entry != nullptr ? entry->value : 0;
}

// Both stage and type must match. With the built-in list, type 1 gives 4 for stage 0, 1 for stage
// 1 and 0 for stage 2, which has no entries.
uint32_t StageStateDefault(uint32_t stage, uint32_t type)
{
    const StageStateValue* entry = FindStage(CurrentStageDefaults(), stage, type);
    if (entry == nullptr && CurrentStageDefaults() != BuiltInStageStates())
        entry = FindStage(BuiltInStageStates(), stage, type);
    return entry != nullptr ? entry->value : 0;
}

uint32_t SamplerStateDefault(uint32_t sampler, uint32_t type)
{
    const StageStateValue* entry = FindStage(CurrentSamplerDefaults(), sampler, type);
    if (entry == nullptr && CurrentSamplerDefaults() != BuiltInSamplerStates())
        entry = FindStage(BuiltInSamplerStates(), sampler, type);
    return entry != nullptr ? entry->value : 0;
}

// A change to the built-in list lasts as long as the program, since nothing copies the constants
// in again. The device is not told; ResetRenderState sends the new value.
bool ChangeRenderStateDefault(uint32_t state, uint32_t value)
{
    const RenderStateValue* entry = FindRender(CurrentRenderDefaults(), state);
    if (entry == nullptr)
        return false;
    // The current list is either the layer's own copy of the built-in one or a caller's list it handed over.
    const_cast<RenderStateValue*>(entry)->value = value;
    return true;
}

// Null is taken as an empty list. The entries are sent in list order, so the last of two entries
// for one state decides.
void ApplyRenderStates(const RenderStateValue* list)
{
    for (; list != nullptr && list->state != kStateListEnd; ++list)
        SetRenderStateCached(list->state, list->value);
}

void ApplyStageStates(const StageStateValue* list)
{
    for (; list != nullptr && list->type != kStateListEnd; ++list)
        SetTextureStageStateCached(list->stage, list->type, list->value);
}

void ApplySamplerStates(const StageStateValue* list)
{
    for (; list != nullptr && list->type != kStateListEnd; ++list)
        SetSamplerStateCached(list->stage, list->type, list->value);
}

void ResetRenderState(uint32_t state)
{
    SetRenderStateCached(state, RenderStateDefault(state));
}

void ResetStageState(uint32_t stage, uint32_t type)
{
    SetTextureStageStateCached(stage, type, StageStateDefault(stage, type));
}

// Uses just the state numbers of the list; its values are ignored in favour of the defaults. The
// same list can therefore be applied before drawing and handed here afterwards to undo it.
void ResetRenderStates(const RenderStateValue* list)
{
    for (; list != nullptr && list->state != kStateListEnd; ++list)
        ResetRenderState(list->state);
}

void ResetStageStates(const StageStateValue* list)
{
    for (; list != nullptr && list->type != kStateListEnd; ++list)
        ResetStageState(list->stage, list->type);
}

void ResetSamplerStates(const StageStateValue* list)
{
    for (; list != nullptr && list->type != kStateListEnd; ++list)
        SetSamplerStateCached(list->stage, list->type, SamplerStateDefault(list->stage, list->type));
}

// Touches the states named in the current lists. A state that appears just in the built-in list is
// not reset while a caller's list is in force.
void ApplyAllDefaults()
{
    ApplyRenderStates(CurrentRenderDefaults());
    ApplyStageStates(CurrentStageDefaults());
    ApplySamplerStates(CurrentSamplerDefaults());
}

namespace {
uint32_t& DepthBitsValue()
{
    static uint32_t bits = 0;
    return bits;
}
}  // namespace

// The depth size is taken once here and kept, so DepthBits goes on returning the old number until
// this runs again after a change of depth format.
void ApplyDefaultsAndDepthBits()
{
    ApplyAllDefaults();
    Format depth = DepthStencilFormat();
    DepthBitsValue() = depth == Format::Unknown ? 0 : FormatBitsPerPixel(depth);
}

uint32_t DepthBits()
{
    return DepthBitsValue();
}

// Runs at initialisation and after each reset. Callers that use their own default lists must
// install them again afterwards, because all three pointers return to null.
void ReadBackAllStates()
{
    LayerState& s = Layer();
    if (s.device == nullptr)
        return;
    ForRanges(kRenderReadBack, [&s](uint32_t state) {
        s.renderShadow[state] = s.device->GetRenderState(static_cast<gfx::RenderState>(state));
    });
    s.renderDefaults = nullptr;
    for (uint32_t stage = 0; stage < std::min(s.stageCount, kShadowStages); ++stage)
        ForRanges(kStageReadBack, [&s, stage](uint32_t type) {
            s.stageShadow[stage][type] = s.device->GetStageState(stage, static_cast<gfx::StageState>(type));
        });
    s.stageDefaults = nullptr;
    for (uint32_t sampler = 0; sampler < std::min(s.stageCount, kShadowStages); ++sampler)
        ForRanges(kSamplerReadBack, [&s, sampler](uint32_t type) {
            s.samplerShadow[sampler][type] = s.device->GetSamplerState(sampler, static_cast<gfx::SamplerState>(type));
        });
    s.samplerDefaults = nullptr;
}

bool DeviceCapFlag(uint32_t mask)
{
    return CapSet(mask);
}

// Sets or clears all bits of the mask together and leaves the others as they are.
void SetDeviceCapFlag(uint32_t mask, bool on)
{
    Layer().capFlags = on ? Layer().capFlags | mask : Layer().capFlags & ~mask;
}

uint32_t DeviceCapFlagsWord()
{
    return Layer().capFlags;
}

// The word is index / 32 and the bit index % 32: entry 34 is bit 2 of the second word. An index
// past the list counts as unsupported.
bool TextureFormatSupported(uint32_t index)
{
    return index < kTextureFormatCount && (Layer().formatSupport[index / 32] >> (index % 32) & 1) != 0;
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

// Needs the application to have a device, and returns null otherwise. The structure belongs to the
// application, so the pointer should not be kept beyond it.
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

// Gives 0 without caps, 1 when textures must be square, -1 when the caps report a ratio of 0, and
// the reported ratio otherwise.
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
    // Adding 1 and clearing the lowest bit rounds an odd number of megabytes up to even: 131,071
    // KB gives 127 and then 128, while 131,072 KB stays at 128.
    return (app->videoMemoryKb / 1024 + 1) & ~1u;
}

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

// The X8 and A8 layouts share one code, so the answer does not tell whether the top byte is alpha.
// X1R5G5B5 is unknown here, although FormatDescriptor accepts it.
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

// The formats the image converters can read and write. Null means pixels of that format cannot be
// converted, and callers test for it.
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

// A range test on the numeric values, which relies on the enumeration placing the wanted formats
// between R8G8B8 and A4R4G4B4.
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

// The number is stored as given. ReadBackAllStates caps it to the shadow size on use.
void SetStageCount(uint32_t count)
{
    Layer().stageCount = count;
}

uint32_t StageCount()
{
    return Layer().stageCount;
}

// Returns the old colour for a later restore. The setting lasts until DeviceEndScene, which puts
// kDefaultClearColour back, so a special colour has to be set again each frame.
uint32_t SetClearColor(uint32_t argb)
{
    uint32_t previous = Layer().clearColour;
    Layer().clearColour = argb;
    return previous;
}

void SetClearDepth(float z)
{
    Layer().clearDepth = z;
}

void ResetClearDepth()
{
    Layer().clearDepth = kDefaultClearDepth;
}

namespace {
// The stencil part is cleared just when the depth format has one, so that a clear does not name a
// plane the buffer lacks.
uint32_t StencilFlag()
{
    Format depth = DepthStencilFormat();
    bool stencil = depth == Format::D15S1 || depth == Format::D24S8 || depth == Format::D24X4S4;
    return stencil ? gfx::kClearStencil : 0;
}
}  // namespace

gfx::Result DeviceClear()
{
    LayerState& s = Layer();
    if (s.device == nullptr)
        return gfx::Result::InvalidCall;
    return s.device->Clear(gfx::kClearTarget | gfx::kClearDepth | StencilFlag(), s.clearColour, s.clearDepth, 0);
}

// Having no device or no depth buffer counts as success, as there is nothing to clear.
// DeviceClear, in contrast, reports a missing device.
gfx::Result DeviceClearDepth()
{
    LayerState& s = Layer();
    if (s.device == nullptr || DepthStencilFormat() == Format::Unknown)
        return gfx::Result::Ok;
    return s.device->Clear(gfx::kClearDepth | StencilFlag(), s.clearColour, s.clearDepth, 0);
}

// The optional clear covers depth and stencil but not colour. Its result is ignored, so the scene
// begins even when the clear failed.
gfx::Result DeviceBeginScene(bool clear)
{
    LayerState& s = Layer();
    if (s.device == nullptr)
        return gfx::Result::InvalidCall;
    if (clear) {
        (void)DeviceClearDepth();
        ResetViewportDepthRange();
    }
    return s.device->BeginScene();
}

// Ends the frame's temporary settings as well as the scene: suppression, the shader selection lock
// and the clear colour return to normal. This happens before the device check, so it holds without
// a device too.
gfx::Result DeviceEndScene()
{
    LayerState& s = Layer();
    SuppressStateChanges(false);
    s.shaderSelectLock = false;
    s.clearColour = kDefaultClearColour;
    s.boundStream = nullptr;
    return s.device != nullptr ? s.device->EndScene() : gfx::Result::InvalidCall;
}

// Returns the parity from before the flip: 1 for the first frame, then 0, then 1 again. The parity
// advances even if there is no device or the present fails.
uint8_t DevicePresent()
{
    LayerState& s = Layer();
    if (s.device != nullptr)
        (void)s.device->Present();
    uint8_t before = s.frameParity;
    s.frameParity ^= 1;
    return before;
}

void FrameParityReset()
{
    Layer().frameParity = 1;
}

namespace {
// Reads the viewport, lets the caller alter it and writes it back, so that setting the rectangle
// keeps the depth range and the other way round.
template <class Change>
void ChangeViewport(Change change)
{
    gfx::Device* device = Layer().device;
    if (device == nullptr)
        return;
    gfx::Viewport viewport = device->GetViewport();
    change(viewport);
    (void)device->SetViewport(viewport);
}
}  // namespace

// Fractions are cut off, so 10.9 becomes 10. The values must not be negative, as such a float has
// no defined conversion to an unsigned integer.
void SetViewportRect(float x, float y, float width, float height)
{
    ChangeViewport([&](gfx::Viewport& v) {
        v.x = static_cast<uint32_t>(x);
        v.y = static_cast<uint32_t>(y);
        v.width = static_cast<uint32_t>(width);
        v.height = static_cast<uint32_t>(height);
    });
}

// Leaves the outputs unchanged without a device, so callers should give them a value first.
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

// Cuts the rectangle to the viewport. With a viewport of 640 by 480 at the origin, (-10, 20) to
// (700, 500) becomes (0, 20) to (640, 480). The viewport must be set before the scissor, since a
// later viewport change does not cut it again.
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

// The caller has to release the surface it gets. Null stands for both a missing device and a
// failed request.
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

// Compares with the position of the previous call and then replaces it, so a movement is reported
// once. With two callers in a frame, just the first would see it.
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

// Tries the caller's parameters once and then, up to kResetAttempts in all, with A8R8G8B8 as the
// back buffer format. The caller's structure is changed by this, so it shows the format last
// tried. The callbacks are not called from here.
gfx::Result DeviceResetWithRetry(gfx::PresentParams& params)
{
    LayerState& s = Layer();
    if (s.device == nullptr)
        return gfx::Result::Failed;
    gfx::Result result = s.device->Reset(params);
    for (uint32_t attempt = 1; attempt < kResetAttempts && result != gfx::Result::Ok; ++attempt) {
        params.backBufferFormat = Format::A8R8G8B8;
        result = s.device->Reset(params);
    }
    // A reset brings the device back to its starting states and drops its bindings, so every shadow that could
    // differ from the device is made to agree with it: the read-back ones from the device, the others as empty.
    s.vertexShader = nullptr;
    // Clearing without a send is enough: a stale pointer would make the next setter take the
    // binding for present and skip it.
    s.pixelShader = nullptr;
    s.declaration = nullptr;
    s.textures.fill(nullptr);
    s.fvf = 0;
    s.boundStream = nullptr;
    ReadBackAllStates();
    return result;
}

// Shaders are applied just before the draw, so shader choices made since the last draw take effect
// here. The other draw functions follow the same order.
gfx::Result DevDrawPrimitive(gfx::Primitive type, uint32_t start, uint32_t count)
{
    ShadersApply();
    return Layer().device ? Layer().device->DrawPrimitive(type, start, count) : gfx::Result::InvalidCall;
}

gfx::Result DevDrawPrimitiveUP(gfx::Primitive type, uint32_t count, const void* vertices, uint32_t stride)
{
    ShadersApply();
    gfx::Result result =
        Layer().device ? Layer().device->DrawPrimitiveUp(type, count, vertices, stride) : gfx::Result::InvalidCall;
    // The vertices came from the caller's memory and not from a bound buffer, so the record of the
    // stream is dropped.
    Layer().boundStream = nullptr;
    return result;
}

gfx::Result DevDrawIndexedPrimitive(gfx::Primitive type, uint32_t, uint32_t vertexCount, uint32_t startIndex,
                                    uint32_t primitiveCount)
{
    ShadersApply();
    LayerState& s = Layer();
    // The base vertex is the one left by the last SetStreamBuffers call that passed an index
    // buffer.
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
    // The buffers are unbound because both vertices and indices come from the caller's memory.
    // SetStreamBuffers is needed again before the next draw from buffers.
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
    // Without an index buffer, the earlier indices and base vertex both stay in force, so a caller
    // can swap the vertices alone.
    if (indices != nullptr) {
        s.device->SetIndices(indices);
        s.baseVertex = baseVertex;
    }
}

gfx::Result DevCreateVertexDeclaration(std::span<const gfx::VertexElement> elements, gfx::VertexDeclaration*& out)
{
    // Cleared first, so the caller sees null and not an old pointer when there is no device.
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

// An empty source is refused here, before the device is asked. The output is null in that case.
gfx::Result DevCreateVertexShader(std::string_view source, gfx::Shader*& out)
{
    out = nullptr;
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

// A level count of 0 asks for the full mip chain and 1 for a single level. The result code is
// dropped, so callers judge success by the pointer.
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

// Sets the colour target first and goes on to depth just if that worked. A null depth surface
// keeps the current one. If the depth step fails, the new colour target stays set.
gfx::Result SetRenderTargetPair(gfx::Surface* colour, gfx::Surface* depth)
{
    gfx::Device* device = Layer().device;
    if (device == nullptr)
        return gfx::Result::InvalidCall;
    gfx::Result result = device->SetRenderTarget(colour);
    if (result == gfx::Result::Ok && depth != nullptr)
        result = device->SetDepthStencilSurface(depth);
    return result;
}

// Treats the red channel of the source as a height and writes a normal for each texel from the
// rise to the right and downward neighbours, scaled by the amplitude. Both level 0 surfaces must
// have the same size and a 32-bit RGB format; otherwise the result is InvalidCall.
gfx::Result ComputeNormalMap(gfx::Texture* texture, gfx::Texture* source, float amplitude)
{
    if (texture == nullptr || source == nullptr)
        return gfx::Result::InvalidCall;
    gfx::Surface* from = source->SurfaceLevel(0);
    gfx::Surface* to = texture->SurfaceLevel(0);
    gfx::Result result = gfx::Result::InvalidCall;
    gfx::SurfaceDesc in = from ? from->Desc() : gfx::SurfaceDesc{};
    gfx::SurfaceDesc out = to ? to->Desc() : gfx::SurfaceDesc{};
    bool formats = in.format == Format::A8R8G8B8 || in.format == Format::X8R8G8B8;
    formats = formats && (out.format == Format::A8R8G8B8 || out.format == Format::X8R8G8B8);
    gfx::LockedRect src;
    gfx::LockedRect dst;
    if (formats && in.width == out.width && in.height == out.height &&
        from->Lock(src, nullptr, gfx::kLockReadOnly) == gfx::Result::Ok) {
        if (to->Lock(dst, nullptr, 0) == gfx::Result::Ok) {
            // The coordinates are signed and the size is added before the remainder, so both x =
            // -1 and x = width land inside. Multiplying x by 4 relies on the 32-bit formats
            // checked above.
            auto height = [&](int64_t x, int64_t y) {
                // Edges wrap, as the map tiles.
                x = (x + in.width) % in.width;
                y = (y + in.height) % in.height;
                uint32_t texel;
                std::memcpy(&texel, static_cast<uint8_t*>(src.bits) + y * src.pitch + x * 4, 4);
                return ((texel >> 16) & 0xFF) / 255.0f;
            };
            for (uint32_t y = 0; y < out.height; ++y)
                for (uint32_t x = 0; x < out.width; ++x) {
                    float dx = (height(x + 1, y) - height(x, y)) * amplitude;
                    float dy = (height(x, y + 1) - height(x, y)) * amplitude;
                    // The 1 under the root keeps the length at 1 or more, so the divisions are
                    // defined and each component stays within -1 to 1.
                    float length = std::sqrt(dx * dx + dy * dy + 1.0f);
                    // Maps -1 to 1 onto 0 to 255 with rounding. A flat area gives 128, 128 and
                    // 255, which is the texel 0xFF8080FF. A rise of 1 to the right with amplitude
                    // 1 gives 37 for red and 218 for blue.
                    auto byte = [](float v) { return static_cast<uint32_t>((v * 0.5f + 0.5f) * 255.0f + 0.5f); };
                    uint32_t texel =
                        0xFF000000u | byte(-dx / length) << 16 | byte(-dy / length) << 8 | byte(1.0f / length);
                    std::memcpy(static_cast<uint8_t*>(dst.bits) + y * dst.pitch + x * 4, &texel, 4);
                }
            result = to->Unlock();
        }
        (void)from->Unlock();
    }
    ReleaseIfAny(from);
    ReleaseIfAny(to);
    return result;
}

void ReleaseIfAny(gfx::Resource* object)
{
    if (object != nullptr)
        object->Release();
}

// Drops one reference and returns how many are left. The first two calls cancel out.
uint32_t ReleaseReturningCount(gfx::Resource* object)
{
    if (object == nullptr)
        return 0;
    object->AddRef();
    object->Release();
    return object->Release();
}

// Records the lock for others to query through ShaderSelectLocked. DeviceEndScene clears it, so it
// has to be set again in each frame.
void ShaderSelectLock(bool on)
{
    Layer().shaderSelectLock = on;
}

bool ShaderSelectLocked()
{
    return Layer().shaderSelectLock;
}

// Adds the new texture to the memory total. It should be given up through ReleaseTextureCounted,
// as a plain release would leave its bytes in the total.
gfx::Texture* CreateTextureCounted(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, gfx::Format format,
                                   gfx::Pool pool)
{
    D3DApp* app = D3DAppInstance();
    if (app == nullptr || app->device == nullptr)
        return nullptr;
    gfx::Texture* texture = nullptr;
    if (app->device->CreateTexture(width, height, levels, usage, format, pool, texture) != gfx::Result::Ok)
        return nullptr;
    TextureMemoryAccount(texture, true);
    return texture;
}

// Sums the bytes of each level from its size and format. A 256 by 256 texture with 32 bits and two
// levels counts 262,144 + 65,536 = 327,680 bytes. The same sum is taken off on release, so the
// format table must give the same answer both times.
void TextureMemoryAccount(gfx::BaseTexture* texture, bool add)
{
    if (texture == nullptr)
        return;
    int64_t bytes = 0;
    for (uint32_t level = 0; level < texture->LevelCount(); ++level) {
        gfx::SurfaceDesc desc = texture->LevelDesc(level);
        bytes += int64_t{FormatBitsPerPixel(desc.format) / 8} * desc.width * desc.height;
    }
    Layer().textureMemoryTotal += static_cast<int32_t>(add ? bytes : -bytes);
}

uint32_t ReleaseTextureCounted(gfx::Texture* texture)
{
    if (texture == nullptr)
        return 0;
    texture->AddRef();
    // Taking and dropping an extra reference reveals the current count. If it is 1, the release
    // below destroys the texture, so its levels have to be measured now, while it still exists.
    if (texture->Release() == 1)
        TextureMemoryAccount(texture, false);
    return texture->Release();
}

int32_t TextureMemoryTotal()
{
    return Layer().textureMemoryTotal;
}

// Copies rows without converting, so the formats must be equal; NotAvailable tells the caller they
// are not. The smaller of the two sizes is copied, and the rest of a larger surface is left as it
// was.
gfx::Result LoadSurfaceFromMemory(gfx::Surface* surface, const void* source, gfx::Format format, uint32_t pitch,
                                  uint32_t width, uint32_t height)
{
    if (surface == nullptr || source == nullptr)
        return gfx::Result::InvalidCall;
    gfx::SurfaceDesc desc = surface->Desc();
    if (desc.format != format)
        return gfx::Result::NotAvailable;
    uint32_t bytes = FormatBitsPerPixel(format) / 8;
    gfx::LockedRect locked;
    gfx::Result result = surface->Lock(locked, nullptr, 0);
    if (result != gfx::Result::Ok)
        return result;
    uint32_t rows = std::min(height, desc.height);
    uint32_t rowBytes = std::min(width, desc.width) * bytes;
    // The two sides advance by their own pitch, since the locked surface may pad its rows
    // differently from the source. Copying everything in one block would skew the picture.
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch,
                    static_cast<const uint8_t*>(source) + y * pitch, rowBytes);
    return surface->Unlock();
}

// Expects the levels one after another in memory without padding, the largest first. Codes without
// a row in kPixelSources and null pixels give null. A compressed format is chosen just if it was
// asked for and the device supports it.
gfx::Texture* DeviceTextureFromPixels(const void* pixels, uint32_t width, uint32_t height, int32_t pixelCode,
                                      uint32_t levels, uint32_t conversion)
{
    const PixelSource* source = nullptr;
    for (const PixelSource& row : kPixelSources)
        if (row.code == pixelCode)
            source = &row;
    if (source == nullptr || pixels == nullptr)
        return nullptr;
    Format format = source->format;
    if (conversion == kConvertToDxt1 && TextureFormatSupported(kFormatIndexDxt1))
        format = Format::Dxt1;
    else if (conversion == kConvertToDxt3 && TextureFormatSupported(kFormatIndexDxt3))
        format = Format::Dxt3;
    gfx::Texture* texture = CreateTextureCounted(width, height, levels, 0, format, gfx::Pool::Managed);
    if (texture == nullptr)
        return nullptr;
    const auto* from = static_cast<const uint8_t*>(pixels);
    for (uint32_t level = 0; level < levels && level < texture->LevelCount(); ++level) {
        gfx::Surface* surface = texture->SurfaceLevel(level);
        if (surface != nullptr) {
            gfx::Result loaded =
                LoadSurfaceFromMemory(surface, from, source->format, width * source->bytes, width, height);
            surface->Release();
            // A level that cannot take the pixels (a compressed one: the layer has no encoder) spoils the whole
            // texture, which must not be drawn with what happened to be in its memory.
            if (loaded == gfx::Result::NotAvailable) {
                ReleaseTextureCounted(texture);
                return nullptr;
            }
        }
        // Moves to the next level by the size of this one, even if its surface was missing. An 8
        // by 2 image with 4 bytes a pixel takes 64 bytes, followed by 16 for 4 by 1, 8 for 2 by 1
        // and 4 for 1 by 1; neither side falls below 1.
        from += size_t{width} * height * source->bytes;
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return texture;
}

// A second call does nothing, so rings that already exist are not dropped without being released.
void DynamicBuffersEnable()
{
    LayerState& s = Layer();
    if (s.ringsStarted)
        return;
    s.ringsStarted = true;
    s.ringsMade = false;
    s.rings.clear();
}

// Does nothing unless DynamicBuffersEnable ran. The release comes first, as it unlocks and frees
// the buffers.
void DynamicBuffersShutdown()
{
    if (!Layer().ringsStarted)
        return;
    DynamicBuffersRelease();
    Layer().ringsStarted = false;
}

namespace {
// The size and kind are recorded even if no buffer can be made. Both buffer pointers then stay
// null, and DynamicBufferLock refuses such a ring.
void DynamicBufferCreate(const BufferRingDesc& desc, DynamicBuffer& ring)
{
    ring = {};
    ring.kind = desc.kind;
    ring.size = desc.size;
    gfx::Device* device = Layer().device;
    if (device == nullptr)
        return;
    // What the ring feeds decides which capability counts. Where the device lacks it, the vertices
    // are processed in software and the buffer has to be made for that.
    uint32_t governing =
        (desc.kind & kRingFeedsVertexShaders) ? kCapHardwareVertexShaders : kCapHardwareVertexProcessing;
    uint32_t usage = kUsageRing | (CapSet(governing) ? 0 : gfx::kUsageSoftwareProcessing);
    if (CapSet(kCapNPatches))
        usage |= gfx::kUsageNPatches;
    uint32_t type = (desc.kind & kRingTypeMask) >> kRingTypeShift;
    if (type == kRingTypeVertex)
        (void)device->CreateVertexBuffer(desc.size, usage, desc.fvf, gfx::Pool::Default, ring.vertex);
    else if (type == kRingTypeIndex)
        (void)device->CreateIndexBuffer(desc.size, usage, Format::Index16, gfx::Pool::Default, ring.index);
}
}  // namespace

// The list ends at its first null entry or at its length. If rings exist already, they are kept
// and just the count is returned, so new descriptions take effect after DynamicBuffersRelease.
uint32_t DynamicBuffersCreate(std::span<const BufferRingDesc* const> list)
{
    uint32_t count = 0;
    while (count < list.size() && list[count] != nullptr)
        ++count;
    LayerState& s = Layer();
    if (s.ringsMade)
        return count;
    s.rings.assign(count, DynamicBuffer{});
    for (uint32_t i = 0; i < count; ++i)
        DynamicBufferCreate(*list[i], s.rings[i]);
    s.ringsMade = true;
    return count;
}

// Unlocks each ring before releasing its buffers and then empties the list. Pointers from
// DynamicBufferAt are invalid afterwards, so callers must fetch them again.
void DynamicBuffersRelease()
{
    LayerState& s = Layer();
    for (DynamicBuffer& ring : s.rings) {
        DynamicBufferUnlock(&ring);
        ReleaseAndClear(ring.vertex);
        ReleaseAndClear(ring.index);
        ring.offset = 0;
    }
    s.rings.clear();
    s.ringsMade = false;
}

void DynamicBuffersRewind()
{
    for (DynamicBuffer& ring : Layer().rings)
        ring.offset = 0;
}

// Gives the caller a piece of the ring to write, starting at the current offset. The offset is not
// moved: call DynamicBufferAdvance with the bytes used, or the next lock returns the same place.
// Null means a missing buffer, a request larger than the ring or a failed lock.
void* DynamicBufferLock(DynamicBuffer* ring, uint32_t bytes, bool& wrapped)
{
    wrapped = false;
    if (ring == nullptr || (ring->vertex == nullptr && ring->index == nullptr) || bytes > ring->size)
        return nullptr;
    // Promises the device that data already written is left alone, so earlier draws may still be
    // reading the ring.
    uint32_t flags = gfx::kLockNoOverwrite;
    // Starts over at the front when the piece would reach the end. In a ring of 1000 bytes at
    // offset 900, 99 bytes still fit but 100 wrap. Discarding gives fresh memory, and wrapped
    // warns the caller that data placed earlier is gone.
    if (ring->offset == 0 || ring->offset + bytes >= ring->size) {
        ring->offset = 0;
        wrapped = true;
        flags = gfx::kLockDiscard;
    }
    void* data = nullptr;
    gfx::Result locked = ring->vertex ? ring->vertex->Lock(ring->offset, bytes, data, flags)
                                      : ring->index->Lock(ring->offset, bytes, data, flags);
    if (locked != gfx::Result::Ok)
        return nullptr;
    ring->flags |= kRingLocked;
    return data;
}

// Returns the ring even when the lock failed, so the pointer is what tells success. An index out
// of range gives null for both.
DynamicBuffer* DynamicBufferLockAt(uint32_t index, uint32_t bytes, void*& pointer, bool& wrapped)
{
    DynamicBuffer* ring = DynamicBufferAt(index);
    pointer = DynamicBufferLock(ring, bytes, wrapped);
    return ring;
}

// The flag makes this harmless on a ring that is not locked, which is why DynamicBuffersRelease
// can call it for each one.
void DynamicBufferUnlock(DynamicBuffer* ring)
{
    if (ring == nullptr || !(ring->flags & kRingLocked))
        return;
    if (ring->vertex)
        (void)ring->vertex->Unlock();
    else if (ring->index)
        (void)ring->index->Unlock();
    ring->flags &= ~kRingLocked;
}

// The sum is not checked against the size; the next lock does that and wraps. Advance by whole
// vertices or indices, so that the offset stays a multiple of the element size.
void DynamicBufferAdvance(DynamicBuffer* ring, uint32_t bytes)
{
    if (ring != nullptr)
        ring->offset += bytes;
}

uint32_t DynamicBufferOffset(const DynamicBuffer* ring)
{
    return ring ? ring->offset : 0;
}

void DynamicBufferSetOffset(DynamicBuffer* ring, uint32_t offset)
{
    if (ring != nullptr)
        ring->offset = offset;
}

void DynamicBufferRewindOne(DynamicBuffer* ring)
{
    DynamicBufferSetOffset(ring, 0);
}

uint32_t DynamicBufferCapacity(const DynamicBuffer* ring)
{
    return ring ? ring->size : 0;
}

uint32_t DynamicBufferSize(uint32_t index)
{
    return DynamicBufferCapacity(DynamicBufferAt(index));
}

// The pointer leads into the list itself and holds until the rings are released or created anew.
DynamicBuffer* DynamicBufferAt(uint32_t index)
{
    return index < Layer().rings.size() ? &Layer().rings[index] : nullptr;
}

uint32_t DynamicBufferCount()
{
    return static_cast<uint32_t>(Layer().rings.size());
}

// Without an index ring the device keeps its index buffer, and the base vertex given here is
// ignored.
void DynamicBufferBind(DynamicBuffer* vertexRing, uint32_t stride, DynamicBuffer* indexRing, int32_t baseVertex)
{
    SetStreamBuffers(vertexRing ? vertexRing->vertex : nullptr, stride, indexRing ? indexRing->index : nullptr,
                     baseVertex);
}

}  // namespace render
