// The device layer: everything the game draws reaches the graphics device through these free functions over one
// process-wide state (there is one device). It keeps shadows of render, texture-stage and sampler states, of
// textures, shaders, the vertex declaration and the vertex format, so that a state reaches the device only when it
// changes; lists of default states that can be replaced, applied and restored as a whole; a capability word and a
// texture-format support set computed once per device; dynamic vertex and index buffers used as rings; the texture
// memory made through it; the callbacks told around a device reset; and the clear, scene and present steps.
//
// It runs on the thread that draws, under the render lock or the loading screen's lock, and takes no lock itself.
#pragma once

#include "platform/graphics/device.h"

#include <array>
#include <cstdint>
#include <span>

namespace render {

namespace gfx = platform::gfx;
struct PixelFormat;

/// A render state and its value; a list ends at kStateListEnd.
struct RenderStateValue {
    uint32_t state;
    uint32_t value;
};
/// A texture-stage or sampler state: its stage (or sampler), type and value; a list ends at type kStateListEnd.
struct StageStateValue {
    uint32_t stage;
    uint32_t type;
    uint32_t value;
};
constexpr uint32_t kStateListEnd = 0xFFFFFFFF;

/// The shadows' sizes: the renderer uses no render state above the scissor test.
constexpr uint32_t kShadowRenderStates = 175;
constexpr uint32_t kShadowStageTypes = 29;
constexpr uint32_t kShadowSamplerTypes = 14;
constexpr uint32_t kShadowStages = 16;

/// Bits of the capability word.
enum DeviceCap : uint32_t {
    kCapPow2Textures = 0x2,
    kCapSquareTextures = 0x4,
    kCapMipLodBias = 0x10,
    kCapInvSrcAlphaBlend = 0x20,
    kCapGouraudAlphaBlend = 0x40,
    kCapWrapAddressing = 0x80,
    kCapHardwareVertexShaders = 0x8000,
    kCapHardwareVertexProcessing = 0x10000,
    kCapNPatches = 0x20000,
    kCapCubeTextures = 0x40000,
    kCapVertexFog = 0x80000,
    kCapZFog = 0x100000,
    kCapDepthBias = 0x200000,
};

/// Positions in the texture-format list that other parts of the renderer test.
enum TextureFormatIndex : uint32_t {
    kFormatIndexA8R8G8B8 = 1,
    kFormatIndexX8R8G8B8 = 2,
    kFormatIndexR5G6B5 = 3,
    kFormatIndexX1R5G5B5 = 4,
    kFormatIndexA4R4G4B4 = 6,
    kFormatIndexP8 = 18,
    kFormatIndexDxt1 = 32,
    kFormatIndexDxt3 = 34,
};
constexpr uint32_t kTextureFormatCount = 59;
/// The formats whose support is tested, in the order of the support bits.
[[nodiscard]] std::span<const gfx::Format, kTextureFormatCount> TextureFormatList();

/// The texture depth the settings ask for.
enum class TextureDepthMode : int32_t { Automatic = 0, Bits16 = 1, Bits32 = 2 };

/// Pixel codes of the game's images: bits per pixel, with flags for alpha layouts.
enum PixelCode : int32_t {
    kPixelPalette8 = 9,
    kPixelRgb565 = 16,
    kPixelRgb888 = 24,
    kPixelArgb8888 = 32,
    kPixelArgb1555 = 144,
    kPixelArgb4444 = 272,
    kPixelAlpha8 = 520,
    kPixelUnknown = -1,
};
/// Conversion codes that ask for block compression of an image.
constexpr uint32_t kConvertToDxt1 = 0x404;
constexpr uint32_t kConvertToDxt3 = 0x508;

/// The kind bits of a dynamic buffer: its type, and whether vertex programs read it.
constexpr uint32_t kRingFeedsVertexShaders = 0x4;
constexpr uint32_t kRingTypeShift = 4;
constexpr uint32_t kRingTypeMask = 0x30;
constexpr uint32_t kRingTypeVertex = 1;
constexpr uint32_t kRingTypeIndex = 2;

/// The description of one ring, as the buffer table gives it.
struct BufferRingDesc {
    uint32_t ring = 0;
    uint32_t size = 0;  ///< bytes
    uint32_t kind = 0;
    uint32_t fvf = 0;  ///< vertex rings only
    uint32_t stride = 0;
};

/// One ring: a dynamic buffer written from its offset on, and started again when full.
struct DynamicBuffer {
    gfx::VertexBuffer* vertex = nullptr;
    gfx::IndexBuffer* index = nullptr;
    uint32_t offset = 0;
    uint32_t flags = 0;  ///< kRingLocked
    uint32_t size = 0;
    uint32_t kind = 0;
};
constexpr uint32_t kRingLocked = 0x1;

/// Told true before a reset, to release what lives in the default pool, and false after, to make it again.
using DeviceResetCallback = void (*)(bool invalidate);
constexpr uint32_t kMaxResetCallbacks = 32;

// Life cycle and notification.

/// Takes the device from the framework, reads its capabilities, formats and states back and makes the callback
/// list. Run again when the framework has made a new device.
void DeviceLayerInit();
void DeviceLayerShutdown();
/// The newest registration is told first; a function may be registered more than once; a full list drops it.
void DeviceResetCallbackAdd(DeviceResetCallback callback);
/// Takes out the newest registration of that function.
void DeviceResetCallbackRemove(DeviceResetCallback callback);
void DeviceNotifyInvalidate();
void DeviceNotifyRestore();
/// True when the framework's device check passes; that check may wait, and may reset the device.
[[nodiscard]] bool DeviceUsable();
/// False with no device; the names are those of the back-buffer and depth formats.
bool DeviceDisplayInfo(uint32_t& width, uint32_t& height, const char** formatName, const char** depthName);
/// The device the layer works on, or null.
[[nodiscard]] gfx::Device* LayerDevice();

// State caches.

void SetRenderStateCached(uint32_t state, uint32_t value);
void SetTextureStageStateCached(uint32_t stage, uint32_t type, uint32_t value);
/// May substitute a filter or drop a bias the device cannot do.
void SetSamplerStateCached(uint32_t sampler, uint32_t type, uint32_t value);
/// While on, no state reaches the device, and the shadows keep their old values.
void SuppressStateChanges(bool on);
void SetTextureCached(uint32_t stage, gfx::BaseTexture* texture);
void SetPixelShaderCached(gfx::Shader* shader);
void SetVertexDeclarationCached(gfx::VertexDeclaration* declaration);
/// The shader bound before; a change chooses software vertex processing as the capabilities say.
gfx::Shader* SetVertexShaderCached(gfx::Shader* shader);
/// Always sent: unbinds any vertex program and declaration. Gives the format bound before.
uint32_t SetFVFCached(uint32_t fvf);
[[nodiscard]] uint32_t RenderStateShadow(uint32_t state);
[[nodiscard]] uint32_t TextureStageStateShadow(uint32_t stage, uint32_t type);
[[nodiscard]] uint32_t SamplerStateShadow(uint32_t sampler, uint32_t type);

// Default lists.

/// Null selects the built-in list. The list stays the caller's and must outlive its use.
void SetRenderStateDefaults(const RenderStateValue* list);
void SetStageStateDefaults(const StageStateValue* list);
void SetSamplerStateDefaults(const StageStateValue* list);
/// The current list's value, else the built-in list's, else 0.
[[nodiscard]] uint32_t RenderStateDefault(uint32_t state);
[[nodiscard]] uint32_t StageStateDefault(uint32_t stage, uint32_t type);
[[nodiscard]] uint32_t SamplerStateDefault(uint32_t sampler, uint32_t type);
/// Changes the current list's first entry for the state; false when it has none. The built-in list is the
/// layer's own copy, so changing it changes no constant.
bool ChangeRenderStateDefault(uint32_t state, uint32_t value);
void ApplyRenderStates(const RenderStateValue* list);
void ApplyStageStates(const StageStateValue* list);
void ApplySamplerStates(const StageStateValue* list);
void ResetRenderState(uint32_t state);
void ResetStageState(uint32_t stage, uint32_t type);
/// Sets each named state to its default; the values in the list are not read.
void ResetRenderStates(const RenderStateValue* list);
void ResetStageStates(const StageStateValue* list);
void ResetSamplerStates(const StageStateValue* list);
void ApplyAllDefaults();
/// Also reads the depth buffer's bits.
void ApplyDefaultsAndDepthBits();
/// Refills the three shadows from the device; the current defaults become the built-in lists.
void ReadBackAllStates();
/// Forgets the shaders, declaration, format and textures believed bound: the device dropped its bindings (a reset)
/// or is gone.
void ForgetCachedBindings();
[[nodiscard]] const RenderStateValue* BuiltInRenderStates();
[[nodiscard]] const StageStateValue* BuiltInStageStates();
[[nodiscard]] const StageStateValue* BuiltInSamplerStates();

// Capabilities and formats.

[[nodiscard]] bool DeviceCapFlag(uint32_t mask);
void SetDeviceCapFlag(uint32_t mask, bool on);
[[nodiscard]] uint32_t DeviceCapFlagsWord();
[[nodiscard]] bool TextureFormatSupported(uint32_t index);
[[nodiscard]] bool CheckTextureFormat(gfx::Format format);
[[nodiscard]] bool HardwareVertexShaders();
[[nodiscard]] bool HardwareOrMixedVertexProcessing();
[[nodiscard]] const gfx::Caps* DeviceCaps();
void MaxTextureSize(uint32_t& width, uint32_t& height);
/// 1 for square-only textures, -1 when the device sets no limit.
void TextureAspectLimit(int32_t& limit);
[[nodiscard]] uint32_t MaxAnisotropy();
/// Rounded down to an even number of megabytes.
[[nodiscard]] uint32_t VideoMemoryMB();
[[nodiscard]] gfx::Format DepthStencilFormat();
[[nodiscard]] uint32_t DepthBits();
void SetTextureDepthMode(TextureDepthMode mode);
[[nodiscard]] TextureDepthMode TextureDepthModeSetting();
void SetTextureCompression(bool on);
[[nodiscard]] bool TextureCompression();
[[nodiscard]] uint32_t FormatBitsPerPixel(gfx::Format format);
[[nodiscard]] int32_t FormatToPixelCode(gfx::Format format);
/// The converter's description of the format's layout, or null for a layout it has none for.
[[nodiscard]] const PixelFormat* FormatDescriptor(gfx::Format format);
[[nodiscard]] bool IsDisplayRgbFormat(gfx::Format format);
[[nodiscard]] bool IsDepthFormat(gfx::Format format);
/// The number of texture stages the states are read back for.
void SetStageCount(uint32_t count);
[[nodiscard]] uint32_t StageCount();

// Frame steps.

/// The colour set before.
uint32_t SetClearColor(uint32_t argb);
void SetClearDepth(float z);
void ResetClearDepth();
gfx::Result DeviceClear();
gfx::Result DeviceClearDepth();
gfx::Result DeviceBeginScene(bool clear);
gfx::Result DeviceEndScene();
/// The frame parity before the present, which toggles it.
uint8_t DevicePresent();
void FrameParityReset();
void SetViewportRect(float x, float y, float width, float height);
void GetViewportRect(float& x, float& y, float& width, float& height);
void SetViewportDepthRange(float minZ, float maxZ);
void GetViewportDepthRange(float& minZ, float& maxZ);
void ResetViewportDepthRange();
/// The rectangle limited to the viewport.
void SetScissorClipped(int32_t left, int32_t top, int32_t right, int32_t bottom);
void GetScissor(gfx::Rect& rect);
/// A counted surface of the back buffer, or null.
gfx::Surface* GetBackBufferSurface(uint32_t index);
[[nodiscard]] gfx::Format BackBufferFormat();
/// True, with the position, when the mouse moved since the last call.
bool CursorPositionChanged(int32_t& x, int32_t& y);
/// Retries a failed reset with a 32-bit back buffer, at most kResetAttempts calls, then re-reads the shadows.
gfx::Result DeviceResetWithRetry(gfx::PresentParams& params);
constexpr uint32_t kResetAttempts = 11;

// Draws and pipeline objects.

gfx::Result DevDrawPrimitive(gfx::Primitive type, uint32_t start, uint32_t count);
gfx::Result DevDrawPrimitiveUP(gfx::Primitive type, uint32_t count, const void* vertices, uint32_t stride);
gfx::Result DevDrawIndexedPrimitive(gfx::Primitive type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                    uint32_t primitiveCount);
gfx::Result DevDrawIndexedPrimitiveUP(gfx::Primitive type, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t primitiveCount, const void* indices, gfx::Format indexFormat,
                                      const void* vertices, uint32_t stride);
void SetStreamBuffers(gfx::VertexBuffer* vertices, uint32_t stride, gfx::IndexBuffer* indices, int32_t baseVertex);
gfx::Result DevCreateVertexDeclaration(std::span<const gfx::VertexElement> elements, gfx::VertexDeclaration*& out);
gfx::Result DevSetPixelShaderConstantF(uint32_t first, std::span<const float> values);
gfx::Result DevSetVertexShaderConstantF(uint32_t first, std::span<const float> values);
void DevSetMaterial(const gfx::Material& material);
gfx::Result DevSetLight(uint32_t index, const gfx::Light& light);
gfx::Result DevLightEnable(uint32_t index, bool on);
void DevSetSoftwareVertexProcessing(bool on);
gfx::Result DevSetPaletteEntries(uint32_t palette, std::span<const uint32_t> entries);
gfx::Result DevSetCurrentTexturePalette(uint32_t palette);
void DevSetTransform(gfx::TransformSlot slot, const gfx::Matrix4& matrix);
/// Only with a device and a source.
gfx::Result DevCreateVertexShader(std::string_view source, gfx::Shader*& out);
gfx::Result DevCreatePixelShader(std::string_view source, gfx::Shader*& out);
/// The whole chain of levels, or one.
gfx::CubeTexture* DevCreateCubeTexture(uint32_t edge, bool mipChain, uint32_t usage, gfx::Format format,
                                       gfx::Pool pool);
/// Counted surfaces.
gfx::Surface* CubeFaceSurface(gfx::CubeTexture* cube, gfx::CubeFace face, uint32_t level);
gfx::Surface* GetRenderTargetSurface();
gfx::Surface* CurrentDepthStencil();
gfx::Result SetRenderTargetPair(gfx::Surface* colour, gfx::Surface* depth);
/// A normal map from the red channel of a height texture, scaled by the amplitude.
gfx::Result ComputeNormalMap(gfx::Texture* texture, gfx::Texture* source, float amplitude);
void ReleaseIfAny(gfx::Resource* object);
template <class T>
void ReleaseAndClear(T*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}
/// The references left after the caller's is given up, 0 for null.
uint32_t ReleaseReturningCount(gfx::Resource* object);
void ShaderSelectLock(bool on);
[[nodiscard]] bool ShaderSelectLocked();

// Textures and texture memory.

/// Counts the texture's bytes in the texture memory; null without a framework or when it cannot be made.
gfx::Texture* CreateTextureCounted(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, gfx::Format format,
                                   gfx::Pool pool);
void TextureMemoryAccount(gfx::BaseTexture* texture, bool add);
/// The references left; the bytes leave the count with the last one.
uint32_t ReleaseTextureCounted(gfx::Texture* texture);
/// A managed texture of the pixels' own format, its levels following each other in memory; null for an unknown
/// pixel code or when the texture cannot be made.
gfx::Texture* DeviceTextureFromPixels(const void* pixels, uint32_t width, uint32_t height, int32_t pixelCode,
                                      uint32_t levels, uint32_t conversion);
[[nodiscard]] int32_t TextureMemoryTotal();
/// Copies rows of a format into a surface of the same format; NotAvailable for any other pair.
gfx::Result LoadSurfaceFromMemory(gfx::Surface* surface, const void* source, gfx::Format format, uint32_t pitch,
                                  uint32_t width, uint32_t height);

// Dynamic buffers.

void DynamicBuffersEnable();
void DynamicBuffersShutdown();
/// Makes every ring of the null-ended list once; gives the count.
uint32_t DynamicBuffersCreate(std::span<const BufferRingDesc* const> list);
void DynamicBuffersRelease();
void DynamicBuffersRewind();
/// The ring, with the locked bytes and whether it started again.
DynamicBuffer* DynamicBufferLockAt(uint32_t index, uint32_t bytes, void*& pointer, bool& wrapped);
/// Null for a ring whose buffer could not be made: the caller then skips its geometry.
void* DynamicBufferLock(DynamicBuffer* ring, uint32_t bytes, bool& wrapped);
void DynamicBufferUnlock(DynamicBuffer* ring);
void DynamicBufferAdvance(DynamicBuffer* ring, uint32_t bytes);
[[nodiscard]] uint32_t DynamicBufferOffset(const DynamicBuffer* ring);
void DynamicBufferSetOffset(DynamicBuffer* ring, uint32_t offset);
void DynamicBufferRewindOne(DynamicBuffer* ring);
[[nodiscard]] uint32_t DynamicBufferCapacity(const DynamicBuffer* ring);
[[nodiscard]] uint32_t DynamicBufferSize(uint32_t index);
[[nodiscard]] DynamicBuffer* DynamicBufferAt(uint32_t index);
[[nodiscard]] uint32_t DynamicBufferCount();
void DynamicBufferBind(DynamicBuffer* vertexRing, uint32_t stride, DynamicBuffer* indexRing, int32_t baseVertex);

}  // namespace render
