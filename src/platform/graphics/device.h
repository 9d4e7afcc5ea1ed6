// The graphics device: the one interface through which the renderer reaches the host's graphics. Its model is a
// fixed-function device with programmable stages beside it: render, texture-stage and sampler states named by the
// numbers the renderer's tables store, transforms as rows (a point is a row, transformed as p x M), four-stage
// texture combining, directional lights, fog, alpha test, blending and stencil, and vertex and pixel programs
// with numbered constant registers.
//
// Picture conventions, the same on every back end: pixel (i, j) is sampled at its integer coordinates, so a
// screen-space quad from (-0.5, -0.5) to (w - 0.5, h - 0.5) maps a w x h texture texel for texel; row 0 is the top;
// projected depth runs from 0 at the near plane to 1 at the far plane and is then mapped into the viewport's depth
// range; a triangle is front-facing when its corners run clockwise on the screen; a 32-bit pixel is stored in
// memory as blue, green, red, alpha (a little-endian ARGB word).
//
// Objects that a device hands out are counted: each holder calls AddRef, each Release gives back the count left,
// and the object goes at 0. A device must be used from one thread at a time; a thread that takes it over from
// another calls MakeCurrent first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

/// What a device call came to. The lost states tell that the picture is gone until the device is reset.
enum class Result : int32_t {
    Ok = 0,
    DeviceLost,        ///< the device cannot draw now; try again later
    DeviceNotReset,    ///< the device can draw again once it is reset
    InvalidCall,       ///< bad arguments, or a call the object's state does not allow
    OutOfVideoMemory,  ///< the object could not be made
    NotAvailable,      ///< the device has no such feature or format
    Failed,            ///< the host refused, for a reason it named in the device's last error
};

/// Stored numbers: the renderer's tables of states hold them.
enum class RenderState : uint32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    FogColor = 34,
    FogTableMode = 35,
    FogStart = 36,    ///< a float's bits
    FogEnd = 37,      ///< a float's bits
    FogDensity = 38,  ///< a float's bits
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilZFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,
    Wrap0 = 128,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    PointSize = 154,
    MultisampleAntialias = 161,
    PatchEdgeStyle = 163,
    ColorWriteEnable = 168,
    TweenFactor = 170,
    BlendOp = 171,
    ScissorTestEnable = 174,
    DepthBias = 195,
};
constexpr uint32_t kRenderStateCount = 256;

enum class StageState : uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    TexCoordIndex = 11,
    TextureTransformFlags = 24,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
};
constexpr uint32_t kStageStateCount = 33;

enum class SamplerState : uint32_t {
    AddressU = 1,
    AddressV = 2,
    AddressW = 3,
    BorderColor = 4,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
    MipLodBias = 8,  ///< a float's bits
    MaxMipLevel = 9,
    MaxAnisotropy = 10,
};
constexpr uint32_t kSamplerStateCount = 14;

/// Texture stages and samplers a device offers at most; the fixed-function road combines kMaxBlendStages.
constexpr uint32_t kMaxSamplers = 16;
constexpr uint32_t kMaxBlendStages = 4;
constexpr uint32_t kMaxLights = 8;

enum class TextureOp : uint32_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Modulate4x = 6,
    Add = 7,
    AddSigned = 8,
    AddSigned2x = 9,
    Subtract = 10,
    AddSmooth = 11,
    BlendDiffuseAlpha = 12,
    BlendTextureAlpha = 13,
    BlendFactorAlpha = 14,
    BlendTextureAlphaPremultiplied = 15,
    BlendCurrentAlpha = 16,
    ModulateAlphaAddColor = 18,
    ModulateColorAddAlpha = 19,
    ModulateInvAlphaAddColor = 20,
    ModulateInvColorAddAlpha = 21,
    DotProduct3 = 24,
    MultiplyAdd = 25,
    Lerp = 26,
};

/// An argument is a source in its low bits and modifier flags above.
enum class TextureArg : uint32_t {
    Diffuse = 0,
    Current = 1,
    Texture = 2,
    Factor = 3,
    Specular = 4,
    Temp = 5,
};
constexpr uint32_t kTextureArgSourceMask = 0x0F;
constexpr uint32_t kTextureArgComplement = 0x10;
constexpr uint32_t kTextureArgAlphaReplicate = 0x20;

/// The high bits of TexCoordIndex: where a stage's coordinates come from when not from the vertex.
enum class TexCoordSource : uint32_t {
    Vertex = 0,
    CameraSpaceNormal = 0x10000,
    CameraSpacePosition = 0x20000,
    CameraSpaceReflection = 0x30000,
};
constexpr uint32_t kTexCoordIndexMask = 0xFFFF;
constexpr uint32_t kTexCoordSourceMask = 0xFFFF0000;

/// TextureTransformFlags: the count of transformed coordinates (0 = no transform), and a projection flag.
constexpr uint32_t kTextureTransformCountMask = 0xFF;
constexpr uint32_t kTextureTransformProjected = 0x100;

enum class Blend : uint32_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11,
    BothSrcAlpha = 12,
    BothInvSrcAlpha = 13,
};
enum class BlendOp : uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };
enum class Compare : uint32_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};
enum class StencilOp : uint32_t {
    Keep = 1,
    Zero = 2,
    Replace = 3,
    IncrementClamp = 4,
    DecrementClamp = 5,
    Invert = 6,
    Increment = 7,
    Decrement = 8
};
/// The winding that is culled, as seen on the screen.
enum class Cull : uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class FogMode : uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };
enum class MaterialSource : uint32_t { Material = 0, Diffuse = 1, Specular = 2 };
enum class ShadeMode : uint32_t { Flat = 1, Gouraud = 2 };
enum class FillMode : uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
enum class AddressMode : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };
enum class Filter : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
enum class Primitive : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6
};

/// Stored numbers. The four-character formats are their codes as little-endian words.
enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    R3G3B2 = 27,
    A8 = 28,
    A8R3G3B2 = 29,
    X4R4G4B4 = 30,
    A2B10G10R10 = 31,
    A8B8G8R8 = 32,
    X8B8G8R8 = 33,
    G16R16 = 34,
    A2R10G10B10 = 35,
    A16B16G16R16 = 36,
    A8P8 = 40,
    P8 = 41,
    L8 = 50,
    A8L8 = 51,
    A4L4 = 52,
    V8U8 = 60,
    L6V5U5 = 61,
    X8L8V8U8 = 62,
    Q8W8V8U8 = 63,
    V16U16 = 64,
    A2W10V10U10 = 67,
    D16Lockable = 70,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    L16 = 81,
    D32FLockable = 82,
    D24FS8 = 83,
    VertexData = 100,
    Index16 = 101,
    Index32 = 102,
    Q16W16V16U16 = 110,
    R16F = 111,
    G16R16F = 112,
    A16B16G16R16F = 113,
    R32F = 114,
    G32R32F = 115,
    A32B32G32R32F = 116,
    CxV8U8 = 117,
    Uyvy = 0x59565955,
    R8G8B8G8 = 0x47424752,
    Yuy2 = 0x32595559,
    G8R8G8B8 = 0x42475247,
    Dxt1 = 0x31545844,
    Dxt2 = 0x32545844,
    Dxt3 = 0x33545844,
    Dxt4 = 0x34545844,
    Dxt5 = 0x35545844,
    Multi2Argb8 = 0x3154454D,
};

/// Flexible vertex format bits: which fields a vertex has, in this order in memory.
namespace fvf {
constexpr uint32_t kPositionMask = 0x400E;
constexpr uint32_t kXyz = 0x002;
constexpr uint32_t kXyzRhw = 0x004;  ///< already on the screen, in pixels, with 1/w
constexpr uint32_t kXyzB1 = 0x006;   ///< kXyzB1..kXyzB5: position and 1..5 blend weights
constexpr uint32_t kXyzB5 = 0x00E;
constexpr uint32_t kXyzW = 0x4002;
constexpr uint32_t kNormal = 0x010;
constexpr uint32_t kPointSize = 0x020;
constexpr uint32_t kDiffuse = 0x040;
constexpr uint32_t kSpecular = 0x080;
constexpr uint32_t kTexCountMask = 0xF00;
constexpr uint32_t kTexCountShift = 8;
constexpr uint32_t kLastBetaUbyte4 = 0x1000;
constexpr uint32_t kLastBetaColor = 0x8000;
/// Two bits per coordinate set above kTexSizeShift: 0 two floats, 1 three, 2 four, 3 one.
constexpr uint32_t kTexSizeShift = 16;
}  // namespace fvf

/// Vertex declarations: one element per field of a stream.
enum class DeclType : uint8_t {
    Float1 = 0,
    Float2 = 1,
    Float3 = 2,
    Float4 = 3,
    Color = 4,  ///< four bytes of an ARGB word, read as 0..1
    Ubyte4 = 5,
    Short2 = 6,
    Short4 = 7,
    Ubyte4N = 8,
    Short2N = 9,
    Short4N = 10,
    Unused = 17,
};
enum class DeclUsage : uint8_t {
    Position = 0,
    BlendWeight = 1,
    BlendIndices = 2,
    Normal = 3,
    PointSize = 4,
    TexCoord = 5,
    Tangent = 6,
    Binormal = 7,
    PositionT = 9,
    Color = 10,
    Fog = 11,
    Depth = 12,
};
struct VertexElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    DeclType type = DeclType::Unused;
    uint8_t method = 0;
    DeclUsage usage = DeclUsage::Position;
    uint8_t usageIndex = 0;
};
constexpr uint16_t kDeclEndStream = 0xFF;

/// Transform slots; world matrix n is kWorld + n.
enum class TransformSlot : uint32_t { View = 2, Projection = 3, Texture0 = 16, World = 256 };
constexpr uint32_t kTextureTransformCount = 8;
constexpr uint32_t kWorldMatrixCount = 4;

struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

struct ColorValue {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };
struct Light {
    LightType type = LightType::Directional;
    ColorValue diffuse;
    ColorValue specular;
    ColorValue ambient;
    Vector3 position;
    Vector3 direction;
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0;
    float attenuation1 = 0;
    float attenuation2 = 0;
    float theta = 0;
    float phi = 0;
};
struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0;
};

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0;
    float maxZ = 1;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Clear targets.
constexpr uint32_t kClearTarget = 0x1;
constexpr uint32_t kClearDepth = 0x2;
constexpr uint32_t kClearStencil = 0x4;

/// Lock flags.
constexpr uint32_t kLockReadOnly = 0x10;
constexpr uint32_t kLockNoOverwrite = 0x1000;
constexpr uint32_t kLockDiscard = 0x2000;

/// Usage flags of created objects.
constexpr uint32_t kUsageRenderTarget = 0x1;
constexpr uint32_t kUsageDepthStencil = 0x2;
constexpr uint32_t kUsageWriteOnly = 0x8;
constexpr uint32_t kUsageSoftwareProcessing = 0x10;
constexpr uint32_t kUsageNPatches = 0x100;
constexpr uint32_t kUsageDynamic = 0x200;

/// Where an object lives: Default objects are lost at a reset and must be made again; Managed ones survive it.
enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2, Scratch = 3 };

enum class CubeFace : uint32_t { PositiveX = 0, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };
constexpr uint32_t kCubeFaceCount = 6;

/// What a device can do, as the renderer asks it.
struct Caps {
    bool texturePowerOfTwo = false;
    bool textureSquareOnly = false;
    bool mipLodBias = true;
    bool destBlendInvSrcAlpha = true;
    bool alphaGouraudBlend = true;
    bool textureWrap = true;
    bool nPatches = false;
    bool cubeTextures = true;
    bool fogVertex = true;
    bool fogZ = true;
    bool depthBias = true;
    bool magAnisotropic = false;
    bool minAnisotropic = false;
    bool renderWindowed = true;
    bool hardwareTransform = true;  ///< transforms and lights vertices itself
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureAspectRatio = 0;
    uint32_t maxAnisotropy = 1;
    uint32_t maxSimultaneousTextures = kMaxBlendStages;
    uint32_t maxActiveLights = kMaxLights;
    uint32_t vertexShaderVersion = 0;  ///< major << 8 | minor
    uint32_t pixelShaderVersion = 0;
    uint32_t vertexShaderConstants = 0;
};

/// The most samples per pixel a back buffer may ask for.
constexpr uint32_t kMostSamples = 16;

/// The picture a device presents, and how.
struct PresentParams {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::X8R8G8B8;
    bool windowed = true;
    bool autoDepthStencil = true;
    Format depthStencilFormat = Format::D24S8;
    uint32_t presentInterval = 1;
    bool lockableBackBuffer = true;
    /// Samples per pixel of the back buffer and its depth buffer: 0 for none, else 2 to kMostSamples.
    uint32_t multisampleType = 0;
    friend bool operator==(const PresentParams&, const PresentParams&) = default;
};

/// The host's name for its graphics and one of its modes.
struct AdapterIdentity {
    std::string driver;
    std::string description;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    std::array<uint8_t, 16> identifier{};
};
struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::Unknown;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct SurfaceDesc {
    Format format = Format::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t usage = 0;
    Pool pool = Pool::Managed;
};
struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

/// Counted objects of a device.
class Resource {
public:
    virtual ~Resource() = default;
    uint32_t AddRef() { return ++references_; }
    /// The count left; the object is gone when it is 0.
    uint32_t Release();
    [[nodiscard]] uint32_t References() const { return references_; }

private:
    uint32_t references_ = 1;
};

/// A picture in memory: a level of a texture, a face of a cube, the back buffer or a depth buffer.
class Surface : public Resource {
public:
    [[nodiscard]] virtual SurfaceDesc Desc() const = 0;
    /// The whole surface, or the rectangle, with the pitch of whole rows. A read-only lock changes nothing.
    [[nodiscard]] virtual Result Lock(LockedRect& out, const Rect* rect, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
};

enum class TextureKind : uint8_t { Plain, Cube };

class BaseTexture : public Resource {
public:
    [[nodiscard]] virtual TextureKind Kind() const = 0;
    [[nodiscard]] virtual uint32_t LevelCount() const = 0;
    [[nodiscard]] virtual SurfaceDesc LevelDesc(uint32_t level) const = 0;
};

class Texture : public BaseTexture {
public:
    [[nodiscard]] TextureKind Kind() const override { return TextureKind::Plain; }
    /// A counted surface of the level, null past the last level.
    [[nodiscard]] virtual Surface* SurfaceLevel(uint32_t level) = 0;
};

class CubeTexture : public BaseTexture {
public:
    [[nodiscard]] TextureKind Kind() const override { return TextureKind::Cube; }
    [[nodiscard]] virtual Surface* FaceSurface(CubeFace face, uint32_t level) = 0;
};

class VertexBuffer : public Resource {
public:
    [[nodiscard]] virtual uint32_t Size() const = 0;
    /// The bytes from offset on; a size of 0 means to the end.
    [[nodiscard]] virtual Result Lock(uint32_t offset, uint32_t size, void*& out, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
};

class IndexBuffer : public Resource {
public:
    [[nodiscard]] virtual uint32_t Size() const = 0;
    [[nodiscard]] virtual Format IndexFormat() const = 0;
    [[nodiscard]] virtual Result Lock(uint32_t offset, uint32_t size, void*& out, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
};

class VertexDeclaration : public Resource {
public:
    [[nodiscard]] virtual std::span<const VertexElement> Elements() const = 0;
};

/// A vertex or pixel program, compiled from the source text the device's back end reads.
class Shader : public Resource {};

/// One device, with the window it presents into.
class Device {
public:
    virtual ~Device() = default;

    /// What the host said about its last failure, for logs and messages.
    [[nodiscard]] virtual std::string LastError() const = 0;
    [[nodiscard]] virtual AdapterIdentity Adapter() const = 0;
    [[nodiscard]] virtual const Caps& Capabilities() const = 0;
    [[nodiscard]] virtual DisplayMode DesktopMode() const = 0;
    /// The full-screen modes of the display, in the host's order.
    [[nodiscard]] virtual std::span<const DisplayMode> Modes() const = 0;
    [[nodiscard]] virtual bool CheckTextureFormat(Format format) const = 0;
    [[nodiscard]] virtual bool CheckDepthFormat(Format format) const = 0;
    /// Whether a back buffer of that format, in a window or not, can take that many samples per pixel; 0 (none)
    /// always can.
    [[nodiscard]] virtual bool CheckMultisampleType(Format format, bool windowed, uint32_t samples) const = 0;
    [[nodiscard]] virtual const PresentParams& Presentation() const = 0;
    [[nodiscard]] virtual uint32_t VideoMemoryKb() const = 0;

    /// Ok while the device can draw; DeviceNotReset once it can again after a Reset.
    [[nodiscard]] virtual Result TestCooperativeLevel() = 0;
    /// Default-pool objects must all be released first, else it fails.
    [[nodiscard]] virtual Result Reset(const PresentParams& params) = 0;
    /// Takes the device onto the calling thread; another thread that used it gives it up with Release = true.
    virtual void MakeCurrent(bool release) = 0;
    /// Loses the device as the host may at any time (another program takes the display): for tests of recovery.
    virtual void ForceLost() = 0;

    virtual void SetRenderState(RenderState state, uint32_t value) = 0;
    [[nodiscard]] virtual uint32_t GetRenderState(RenderState state) const = 0;
    virtual void SetStageState(uint32_t stage, StageState type, uint32_t value) = 0;
    [[nodiscard]] virtual uint32_t GetStageState(uint32_t stage, StageState type) const = 0;
    virtual void SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) = 0;
    [[nodiscard]] virtual uint32_t GetSamplerState(uint32_t sampler, SamplerState type) const = 0;
    virtual void SetTexture(uint32_t stage, BaseTexture* texture) = 0;
    virtual void SetTransform(TransformSlot slot, const Matrix4& matrix) = 0;
    [[nodiscard]] virtual Matrix4 GetTransform(TransformSlot slot) const = 0;
    virtual Result SetLight(uint32_t index, const Light& light) = 0;
    virtual Result LightEnable(uint32_t index, bool on) = 0;
    virtual void SetMaterial(const Material& material) = 0;
    virtual Result SetViewport(const Viewport& viewport) = 0;
    [[nodiscard]] virtual Viewport GetViewport() const = 0;
    virtual void SetScissorRect(const Rect& rect) = 0;
    [[nodiscard]] virtual Rect GetScissorRect() const = 0;
    virtual void SetSoftwareVertexProcessing(bool on) = 0;

    virtual void SetFvf(uint32_t fvf) = 0;
    virtual void SetVertexDeclaration(VertexDeclaration* declaration) = 0;
    virtual void SetVertexShader(Shader* shader) = 0;
    virtual void SetPixelShader(Shader* shader) = 0;
    virtual Result SetVertexShaderConstants(uint32_t first, std::span<const float> values) = 0;
    virtual Result SetPixelShaderConstants(uint32_t first, std::span<const float> values) = 0;
    virtual void SetStreamSource(VertexBuffer* buffer, uint32_t stride) = 0;
    virtual void SetIndices(IndexBuffer* buffer) = 0;

    virtual Result DrawPrimitive(Primitive type, uint32_t startVertex, uint32_t count) = 0;
    /// Indices are read from startIndex on and added to baseVertex.
    virtual Result DrawIndexedPrimitive(Primitive type, int32_t baseVertex, uint32_t vertexCount, uint32_t startIndex,
                                        uint32_t count) = 0;
    /// From memory: the stream and index bindings are dropped afterwards.
    virtual Result DrawPrimitiveUp(Primitive type, uint32_t count, const void* vertices, uint32_t stride) = 0;
    virtual Result DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount, uint32_t count, const void* indices,
                                          Format indexFormat, const void* vertices, uint32_t stride) = 0;

    virtual Result Clear(uint32_t targets, uint32_t argb, float depth, uint32_t stencil) = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    virtual Result Present() = 0;

    virtual Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                 Pool pool, Texture*& out) = 0;
    virtual Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                     CubeTexture*& out) = 0;
    virtual Result CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer*& out) = 0;
    virtual Result CreateIndexBuffer(uint32_t size, uint32_t usage, Format format, Pool pool, IndexBuffer*& out) = 0;
    virtual Result CreateVertexDeclaration(std::span<const VertexElement> elements, VertexDeclaration*& out) = 0;
    /// The source is the back end's own program text; a program that does not compile gives Failed.
    virtual Result CreateVertexShader(std::string_view source, Shader*& out) = 0;
    virtual Result CreatePixelShader(std::string_view source, Shader*& out) = 0;
    virtual Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface*& out) = 0;

    /// Counted surfaces of the current targets.
    virtual Result GetRenderTarget(Surface*& out) = 0;
    virtual Result GetDepthStencilSurface(Surface*& out) = 0;
    virtual Result GetBackBuffer(uint32_t index, Surface*& out) = 0;
    /// A surface made with kUsageRenderTarget (a texture level or cube face), or the back buffer.
    virtual Result SetRenderTarget(Surface* surface) = 0;
    virtual Result SetDepthStencilSurface(Surface* surface) = 0;
    /// Copies between two surfaces of the device, resampled by point or linear filtering.
    virtual Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                               Filter filter) = 0;

    /// Palettes: a back end may have none, and say so.
    virtual Result SetPaletteEntries(uint32_t palette, std::span<const uint32_t> entries) = 0;
    virtual Result SetCurrentTexturePalette(uint32_t palette) = 0;
    virtual void ShowCursor(bool show) = 0;
    /// The last mouse position inside the window, in back-buffer pixels.
    [[nodiscard]] virtual std::pair<int32_t, int32_t> MousePosition() const = 0;
};

using RenderStates = std::array<uint32_t, kRenderStateCount>;
using StageStates = std::array<std::array<uint32_t, kStageStateCount>, kMaxSamplers>;
using SamplerStates = std::array<std::array<uint32_t, kSamplerStateCount>, kMaxSamplers>;

/// The states a device starts with, and returns to at every reset, on every back end.
void StartStates(RenderStates& render, StageStates& stages, SamplerStates& samplers, bool depthBuffer);

/// A display that lists no size but its desktop's (a virtual one, or one that cannot switch) still takes a window
/// of any smaller size and scales a smaller full-screen picture to itself: the common sizes below the desktop are
/// added to its list, so that a program asking for one is not given the desktop's size. Other lists stay as they are.
void OfferCommonSizes(std::vector<DisplayMode>& modes, const DisplayMode& desktop);

/// A float state's bits, and back.
inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    __builtin_memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline float BitsFloat(uint32_t bits)
{
    float value;
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace platform::gfx
