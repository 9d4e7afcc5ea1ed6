/*
 * Answers graphics calls from plain memory: most calls are first turned into a line of text by
 * Note, then state setters pass their values on to StateDevice and draws simply report success.
 * Creation calls hand out reference-counted objects backed by byte vectors, and those of the
 * default pool share one counter in the device. Reset refuses to run while that counter is above
 * zero, so callers must release such objects first. The device owns a back buffer and perhaps a
 * depth surface, and holds separate references on whichever surfaces are bound as targets.
 * ResetStates brings both bindings back to the device's own surfaces at construction, after a
 * reset and before destruction.
 */
#include "platform/graphics/recording_device.h"

#include "platform/graphics/buffer_bytes.h"

#include <algorithm>
#include <cstring>

namespace platform::gfx {
namespace {

// Gives the size that pitches and allocations are computed from. Formats without a case count as
// two bytes, which fits the 16-bit ones such as R5G6B5 and D16; a new format of another width
// needs its own case, or its surfaces get the wrong amount of memory.
uint32_t BytesPerPixel(Format format)
{
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::A8B8G8R8:
    case Format::X8B8G8R8:
    case Format::D24S8:
    case Format::D24X8:
    case Format::D32:
        return 4;
    case Format::R8G8B8:
        return 3;
    case Format::A8:
    case Format::L8:
    case Format::P8:
        return 1;
    default:
        return 2;
    }
}

// Takes an unsigned value, so flags print as 0 or 1. Signed arguments must go through
// std::to_string instead: a base vertex of -1 would print here as 18446744073709551615.
std::string Num(uint64_t n)
{
    return std::to_string(n);
}

// A plain block of pixels, standing alone or as a level of a texture whose count it holds.
class MemSurface final : public Surface {
public:
    MemSurface(SurfaceDesc desc, Resource* container, std::vector<uint8_t>* bytes, int32_t* live)
        : desc_(desc), container_(container), bytes_(bytes), live_(live)
    {
        // The bytes of a texture level live inside the texture, so the surface holds a reference
        // to keep them valid even after the caller has released the texture itself.
        if (container_ != nullptr)
            container_->AddRef();
        // With no bytes passed in, the surface stands alone and points at its own zero-filled
        // storage. That pointer leads into the same object, so a copied surface would still point
        // at the storage of the first.
        if (bytes_ == nullptr) {
            own_.resize(static_cast<size_t>(desc.width) * desc.height * BytesPerPixel(desc.format));
            bytes_ = &own_;
        }
        // Counts only surfaces that were given a counter. Texture levels get none, because the
        // texture they keep alive is already counted if it belongs to the default pool.
        if (live_ != nullptr)
            ++*live_;
    }
    ~MemSurface() override
    {
        // This may destroy the texture and the bytes with it, so nothing may touch bytes_
        // afterwards.
        if (container_ != nullptr)
            container_->Release();
        if (live_ != nullptr)
            --*live_;
    }
    [[nodiscard]] SurfaceDesc Desc() const override { return desc_; }
    // Returns a pointer straight into the stored bytes, so writes take effect at once and Unlock
    // has nothing to copy. The flags are ignored. The lock mark belongs to this surface object,
    // not to the pixels: two surfaces fetched for the same level can be locked at the same time.
    [[nodiscard]] Result Lock(LockedRect& out, const Rect* rect, uint32_t) override
    {
        if (locked_)
            return Result::InvalidCall;
        // Rows are packed with no padding. For a 64 pixel wide A8R8G8B8 surface the pitch is 256,
        // and a rectangle starting at left 3, top 2 begins at byte 2 * 256 + 3 * 4 = 524. The
        // pitch stays that of the whole surface, even for a partial lock.
        uint32_t pitch = desc_.width * BytesPerPixel(desc_.format);
        size_t start = rect ? static_cast<size_t>(rect->top) * pitch + rect->left * BytesPerPixel(desc_.format) : 0;
        out = {static_cast<int32_t>(pitch), bytes_->data() + start};
        locked_ = true;
        return Result::Ok;
    }
    Result Unlock() override
    {
        if (!locked_)
            return Result::InvalidCall;
        locked_ = false;
        return Result::Ok;
    }

private:
    SurfaceDesc desc_;
    Resource* container_;
    std::vector<uint8_t>* bytes_;
    std::vector<uint8_t> own_;
    int32_t* live_;
    bool locked_ = false;
};

// Storage shared by flat and cube textures: a flat one has a single face. The vectors are filled
// in the constructor and not resized later, which matters because level surfaces keep pointers to
// the inner byte vectors.
struct MemLevels {
    SurfaceDesc desc;
    std::vector<std::vector<std::vector<uint8_t>>> faces;  // face, level, bytes
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    int32_t* live = nullptr;

    MemLevels(uint32_t width, uint32_t height, uint32_t levels, uint32_t faceCount, SurfaceDesc d, int32_t* counter)
        : desc(d), live(counter)
    {
        // Counts the levels down to a single pixel along the longer edge. For 64 by 16 the edge
        // runs 64, 32, 16, 8, 4, 2, 1, which makes seven.
        uint32_t full = 1;
        for (uint32_t edge = std::max(width, height); edge > 1; edge >>= 1)
            ++full;
        // Zero asks for the full chain, and a larger request is cut to it: for 64 by 16, both 0
        // and 20 give 7 levels, while 3 stays 3.
        levels = levels == 0 ? full : std::min(levels, full);
        faces.resize(faceCount);
        // Each edge halves on its own and stops at one, so 64 by 16 goes 32x8, 16x4, 8x2, 4x1,
        // 2x1, 1x1. The size is widened to size_t before multiplying so that large textures do not
        // wrap at 32 bits.
        for (uint32_t i = 0; i < levels; ++i) {
            sizes.emplace_back(width, height);
            for (auto& face : faces)
                face.emplace_back(static_cast<size_t>(width) * height * BytesPerPixel(d.format));
            width = std::max(width / 2, 1u);
            height = std::max(height / 2, 1u);
        }
        if (live != nullptr)
            ++*live;
    }
    ~MemLevels()
    {
        if (live != nullptr)
            --*live;
    }
    // Copies the description of the top level and replaces just the size, so format, usage and
    // pool are the same at each level. A level out of range yields an empty description rather
    // than an error.
    [[nodiscard]] SurfaceDesc Level(uint32_t level) const
    {
        if (level >= sizes.size())
            return {};
        SurfaceDesc d = desc;
        d.width = sizes[level].first;
        d.height = sizes[level].second;
        return d;
    }
};

class MemTexture final : public Texture {
public:
    MemTexture(uint32_t w, uint32_t h, uint32_t levels, SurfaceDesc d, int32_t* live)
        : levels_(w, h, levels, 1, d, live)
    {}
    [[nodiscard]] uint32_t LevelCount() const override { return static_cast<uint32_t>(levels_.sizes.size()); }
    [[nodiscard]] SurfaceDesc LevelDesc(uint32_t level) const override { return levels_.Level(level); }
    // Makes a new surface object on each call, and the caller owns its reference. While the caller
    // holds it, the texture stays alive, so a level of a default pool texture still blocks Reset
    // after the texture itself was released.
    [[nodiscard]] Surface* SurfaceLevel(uint32_t level) override
    {
        if (level >= LevelCount())
            return nullptr;
        return new MemSurface(levels_.Level(level), this, &levels_.faces[0][level], nullptr);
    }

private:
    MemLevels levels_;
};

class MemCube final : public CubeTexture {
public:
    MemCube(uint32_t edge, uint32_t levels, SurfaceDesc d, int32_t* live)
        : levels_(edge, edge, levels, kCubeFaceCount, d, live)
    {}
    [[nodiscard]] uint32_t LevelCount() const override { return static_cast<uint32_t>(levels_.sizes.size()); }
    [[nodiscard]] SurfaceDesc LevelDesc(uint32_t level) const override { return levels_.Level(level); }
    [[nodiscard]] Surface* FaceSurface(CubeFace face, uint32_t level) override
    {
        // The unsigned cast lets one upper-bound check also reject a negative face value, which
        // wraps to a large number.
        auto f = static_cast<uint32_t>(face);
        if (level >= LevelCount() || f >= kCubeFaceCount)
            return nullptr;
        return new MemSurface(levels_.Level(level), this, &levels_.faces[f][level], nullptr);
    }

private:
    MemLevels levels_;
};

/// Memory that locks write into, counted among the default pool's objects when it belongs to it.
template <class Interface>
class MemBuffer : public Interface {
public:
    MemBuffer(uint32_t size, int32_t* live) : bytes_(size), live_(live)
    {
        if (live_ != nullptr)
            ++*live_;
    }
    ~MemBuffer() override
    {
        if (live_ != nullptr)
            --*live_;
    }
    [[nodiscard]] uint32_t Size() const override { return bytes_.Size(); }
    // Range and lock-state rules are left to BufferBytes; the flags are dropped here.
    [[nodiscard]] Result Lock(uint32_t offset, uint32_t size, void*& out, uint32_t) override
    {
        return bytes_.Lock(offset, size, out);
    }
    Result Unlock() override
    {
        // BufferBytes::Unlock needs somewhere to report the written range. There is no second copy
        // to update, so the span is not read.
        std::span<const uint8_t> written;
        return bytes_.Unlock(written);
    }

private:
    BufferBytes bytes_;
    int32_t* live_;
};

class MemVertexBuffer final : public MemBuffer<VertexBuffer> {
public:
    using MemBuffer::MemBuffer;
};

class MemIndexBuffer final : public MemBuffer<IndexBuffer> {
public:
    MemIndexBuffer(uint32_t size, Format format, int32_t* live) : MemBuffer(size, live), format_(format) {}
    [[nodiscard]] Format IndexFormat() const override { return format_; }

private:
    Format format_;
};

class MemDeclaration final : public VertexDeclaration {
public:
    // Copies the elements, since a span does not own them and the caller's array may be gone by
    // the time Elements is read.
    explicit MemDeclaration(std::span<const VertexElement> e) : elements_(e.begin(), e.end()) {}
    [[nodiscard]] std::span<const VertexElement> Elements() const override { return elements_; }

private:
    std::vector<VertexElement> elements_;
};

// Carries no program. It exists so that a successful creation returns a distinct, non-null object
// that can be bound and released.
class MemShader final : public Shader {};

// Objects outside the default pool get null and are therefore not counted. For the others the
// pointer leads into the device, and their destructors write through it, so they must be destroyed
// before the device is.
int32_t* LiveCounter(Pool pool, int32_t& counter)
{
    return pool == Pool::Default ? &counter : nullptr;
}

// Writes a fixed word instead of the address, which would differ from run to run and make recorded
// lines impossible to compare with expected text.
std::string Ptr(const void* p)
{
    return p == nullptr ? "null" : "object";
}

}  // namespace

RecordingDevice::RecordingDevice(const PresentParams& params) : params_(params)
{
    caps.maxTextureWidth = 2048;
    caps.maxTextureHeight = 2048;
    modes = {{640, 480, 60, Format::R5G6B5},   {640, 480, 60, Format::X8R8G8B8}, {800, 600, 60, Format::R5G6B5},
             {800, 600, 60, Format::X8R8G8B8}, {1024, 768, 60, Format::R5G6B5},  {1024, 768, 60, Format::X8R8G8B8}};
    adapter.description = "recording device";
    // The back buffer is A8R8G8B8 whatever format the parameters ask for; only its size follows
    // them. It is made without a counter, so the device's own surface does not block a later
    // Reset.
    backBuffer_ = new MemSurface(
        {Format::A8R8G8B8, params.backBufferWidth, params.backBufferHeight, kUsageRenderTarget, Pool::Default}, nullptr,
        nullptr, nullptr);
    if (params.autoDepthStencil)
        depth_ = new MemSurface({params.depthStencilFormat, params.backBufferWidth, params.backBufferHeight,
                                 kUsageDepthStencil, Pool::Default},
                                nullptr, nullptr, nullptr);
    // Comes last because it binds the surfaces made above as the current targets.
    ResetStates();
}

RecordingDevice::~RecordingDevice()
{
    // Drops any targets the caller had bound and binds the device's own again. Each of these
    // surfaces then carries two device references, one for owning it and one for the binding, and
    // the loop below releases both.
    ResetStates();
    for (Surface* s : {colourTarget_, depthTarget_, backBuffer_, depth_})
        if (s != nullptr)
            s->Release();
}

void RecordingDevice::ResetStates()
{
    // Uses params_, so a caller that changes the parameters must store them before calling this.
    RestartStates(params_.autoDepthStencil, params_.backBufferWidth, params_.backBufferHeight);
    // Releases the bound targets before the pointers are overwritten, or those references would be
    // lost. During construction both are still null.
    for (Surface** held : {&colourTarget_, &depthTarget_})
        if (*held != nullptr)
            (*held)->Release();
    colourTarget_ = backBuffer_;
    if (colourTarget_ != nullptr)
        colourTarget_->AddRef();
    depthTarget_ = depth_;
    if (depthTarget_ != nullptr)
        depthTarget_->AddRef();
}

// Compares prefixes only, so "DrawPrimitive" also counts the DrawPrimitiveUp lines. Ending the
// prefix with a space, as in "DrawPrimitive ", leaves just the one call.
size_t RecordingDevice::Count(std::string_view prefix) const
{
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [prefix](const std::string& c) { return c.starts_with(prefix); }));
}

bool RecordingDevice::CheckDepthFormat(Format format) const
{
    return format == Format::D16 || format == Format::D24S8 || format == Format::D24X8 || format == Format::D32;
}

// Checks run in a fixed order: live objects, then sample count, then planned failures. A refusal
// at any of them keeps the old parameters, surfaces and cooperative state, but the call is already
// recorded and the textures are already unbound.
Result RecordingDevice::Reset(const PresentParams& params)
{
    Note("Reset " + Num(params.backBufferWidth) + " " + Num(params.backBufferHeight) + " " +
         Num(static_cast<uint32_t>(params.backBufferFormat)) + " " + Num(params.multisampleType));
    // The device's own bindings do not keep objects alive across a reset: only the game's references count.
    UnbindTextures();
    // Counts default pool textures, cubes and buffers, plus surfaces from
    // CreateDepthStencilSurface. Anything still alive makes the reset fail until it is released.
    if (liveDefaultObjects != 0)
        return Result::InvalidCall;
    if (!CheckMultisampleType(params.backBufferFormat, params.windowed, params.multisampleType))
        return Result::NotAvailable;
    // Reached only by resets that pass the checks above, so a refused one does not use up a
    // planned failure. With resetFailures at 2, two valid resets report a lost device and the
    // third succeeds.
    if (resetFailures > 0) {
        --resetFailures;
        return Result::DeviceLost;
    }
    params_ = params;
    // Gives up the owning references only. A surface still bound as a target survives on its
    // binding reference until ResetStates swaps the targets below. Clearing the pointer matters
    // for depth_, which is not remade when the new parameters have no automatic depth buffer.
    for (Surface** own : {&backBuffer_, &depth_}) {
        if (*own != nullptr)
            (*own)->Release();
        *own = nullptr;
    }
    backBuffer_ = new MemSurface(
        {Format::A8R8G8B8, params.backBufferWidth, params.backBufferHeight, kUsageRenderTarget, Pool::Default}, nullptr,
        nullptr, nullptr);
    if (params.autoDepthStencil)
        depth_ = new MemSurface({params.depthStencilFormat, params.backBufferWidth, params.backBufferHeight,
                                 kUsageDepthStencil, Pool::Default},
                                nullptr, nullptr, nullptr);
    ResetStates();
    // Only a reset that got this far ends the lost state that ForceLost or a test has set.
    cooperative = Result::Ok;
    return Result::Ok;
}

void RecordingDevice::MakeCurrent(bool release)
{
    Note(release ? "MakeCurrent release" : "MakeCurrent");
}

void RecordingDevice::SetRenderState(RenderState state, uint32_t value)
{
    // The line is written before the value is passed on, so repeated and unchanged settings are
    // recorded too. The other state setters follow the same order.
    Note("SetRenderState " + Num(static_cast<uint32_t>(state)) + " " + Num(value));
    StateDevice::SetRenderState(state, value);
}

void RecordingDevice::SetStageState(uint32_t stage, StageState type, uint32_t value)
{
    Note("SetStageState " + Num(stage) + " " + Num(static_cast<uint32_t>(type)) + " " + Num(value));
    StateDevice::SetStageState(stage, type, value);
}

void RecordingDevice::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value)
{
    Note("SetSamplerState " + Num(sampler) + " " + Num(static_cast<uint32_t>(type)) + " " + Num(value));
    StateDevice::SetSamplerState(sampler, type, value);
}

void RecordingDevice::SetTexture(uint32_t stage, BaseTexture* texture)
{
    Note("SetTexture " + Num(stage) + " " + Ptr(texture));
    StateDevice::SetTexture(stage, texture);
}

void RecordingDevice::SetTransform(TransformSlot slot, const Matrix4& matrix)
{
    Note("SetTransform " + Num(static_cast<uint32_t>(slot)));
    StateDevice::SetTransform(slot, matrix);
}

Result RecordingDevice::SetLight(uint32_t index, const Light& light)
{
    Note("SetLight " + Num(index));
    // The result comes from StateDevice, so a light it refuses still leaves a line in the record.
    return StateDevice::SetLight(index, light);
}

Result RecordingDevice::LightEnable(uint32_t index, bool on)
{
    Note("LightEnable " + Num(index) + " " + Num(on));
    return StateDevice::LightEnable(index, on);
}

void RecordingDevice::SetMaterial(const Material& material)
{
    Note("SetMaterial");
    StateDevice::SetMaterial(material);
}

Result RecordingDevice::SetViewport(const Viewport& v)
{
    Note("SetViewport " + Num(v.x) + " " + Num(v.y) + " " + Num(v.width) + " " + Num(v.height));
    return StateDevice::SetViewport(v);
}

void RecordingDevice::SetScissorRect(const Rect& r)
{
    // Rectangle edges are signed, hence std::to_string rather than Num.
    Note("SetScissorRect " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
         " " + std::to_string(r.bottom));
    StateDevice::SetScissorRect(r);
}

void RecordingDevice::SetSoftwareVertexProcessing(bool on)
{
    Note("SetSoftwareVertexProcessing " + Num(on));
}

void RecordingDevice::SetFvf(uint32_t fvf)
{
    // From here through the index buffer setter, calls are only recorded. The device takes no
    // reference on the shaders, declarations and buffers passed in, so binding one does not keep
    // it alive.
    Note("SetFvf " + Num(fvf));
}

void RecordingDevice::SetVertexDeclaration(VertexDeclaration* declaration)
{
    Note("SetVertexDeclaration " + Ptr(declaration));
}

void RecordingDevice::SetVertexShader(Shader* shader)
{
    Note("SetVertexShader " + Ptr(shader));
}

void RecordingDevice::SetPixelShader(Shader* shader)
{
    Note("SetPixelShader " + Ptr(shader));
}

Result RecordingDevice::SetVertexShaderConstants(uint32_t first, std::span<const float> values)
{
    // Records the number of four-float registers, not of floats: 12 values print as 3, and a
    // leftover short of four is not shown. The values themselves are not kept.
    Note("SetVertexShaderConstants " + Num(first) + " " + Num(values.size() / 4));
    return Result::Ok;
}

Result RecordingDevice::SetPixelShaderConstants(uint32_t first, std::span<const float> values)
{
    Note("SetPixelShaderConstants " + Num(first) + " " + Num(values.size() / 4));
    return Result::Ok;
}

void RecordingDevice::SetStreamSource(VertexBuffer* buffer, uint32_t stride)
{
    Note("SetStreamSource " + Ptr(buffer) + " " + Num(stride));
}

void RecordingDevice::SetIndices(IndexBuffer* buffer)
{
    Note("SetIndices " + Ptr(buffer));
}

Result RecordingDevice::DrawPrimitive(Primitive type, uint32_t startVertex, uint32_t count)
{
    // Succeeds without checking for an open scene or bound buffers; the line is the only effect.
    Note("DrawPrimitive " + Num(static_cast<uint32_t>(type)) + " " + Num(startVertex) + " " + Num(count));
    return Result::Ok;
}

Result RecordingDevice::DrawIndexedPrimitive(Primitive type, int32_t baseVertex, uint32_t vertexCount,
                                             uint32_t startIndex, uint32_t count)
{
    Note("DrawIndexedPrimitive " + Num(static_cast<uint32_t>(type)) + " " + std::to_string(baseVertex) + " " +
         Num(vertexCount) + " " + Num(startIndex) + " " + Num(count));
    return Result::Ok;
}

Result RecordingDevice::DrawPrimitiveUp(Primitive type, uint32_t count, const void*, uint32_t stride)
{
    // The vertex data is neither read nor recorded, so tests can see the count and stride but not
    // the vertices.
    Note("DrawPrimitiveUp " + Num(static_cast<uint32_t>(type)) + " " + Num(count) + " " + Num(stride));
    return Result::Ok;
}

Result RecordingDevice::DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount, uint32_t count, const void*,
                                               Format, const void*, uint32_t stride)
{
    Note("DrawIndexedPrimitiveUp " + Num(static_cast<uint32_t>(type)) + " " + Num(vertexCount) + " " + Num(count) +
         " " + Num(stride));
    return Result::Ok;
}

Result RecordingDevice::Clear(uint32_t targets, uint32_t argb, float depth, uint32_t stencil)
{
    // The colour prints in decimal and the depth with six decimals: opaque black with depth 1 and
    // stencil 0 ends the line with "4278190080 1.000000 0".
    Note("Clear " + Num(targets) + " " + Num(argb) + " " + std::to_string(depth) + " " + Num(stencil));
    return Result::Ok;
}

Result RecordingDevice::BeginScene()
{
    Note("BeginScene");
    // Scenes do not nest: a second begin without an end is refused, though it is still recorded.
    if (inScene_)
        return Result::InvalidCall;
    inScene_ = true;
    return Result::Ok;
}

Result RecordingDevice::EndScene()
{
    Note("EndScene");
    if (!inScene_)
        return Result::InvalidCall;
    inScene_ = false;
    return Result::Ok;
}

Result RecordingDevice::Present()
{
    Note("Present");
    // Any state other than Ok comes out as DeviceLost. After ForceLost, TestCooperativeLevel
    // reports DeviceNotReset while this still reports DeviceLost.
    return cooperative == Result::Ok ? Result::Ok : Result::DeviceLost;
}

// Uses up one planned failure per call. With createFailures at 2, the next two creations that ask
// here fail and the third goes through. Textures, cubes and buffers ask; declarations, shaders and
// depth surfaces do not.
bool RecordingDevice::FailCreate()
{
    if (createFailures <= 0)
        return false;
    --createFailures;
    return true;
}

Result RecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                      Pool pool, Texture*& out)
{
    Note("CreateTexture " + Num(width) + " " + Num(height) + " " + Num(levels) + " " + Num(usage) + " " +
         Num(static_cast<uint32_t>(format)) + " " + Num(static_cast<uint32_t>(pool)));
    out = nullptr;
    // FailCreate stands first, so a planned failure is used up even when the arguments would have
    // been refused anyway. The caller gets the same result in either case, with out already null.
    if (FailCreate() || !textureFormats.contains(format) || width == 0 || height == 0)
        return Result::NotAvailable;
    out = new MemTexture(width, height, levels, {format, width, height, usage, pool},
                         LiveCounter(pool, liveDefaultObjects));
    return Result::Ok;
}

Result RecordingDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                          CubeTexture*& out)
{
    Note("CreateCubeTexture " + Num(edge) + " " + Num(levels) + " " + Num(usage) + " " +
         Num(static_cast<uint32_t>(format)));
    out = nullptr;
    if (FailCreate() || !textureFormats.contains(format) || edge == 0)
        return Result::NotAvailable;
    out = new MemCube(edge, levels, {format, edge, edge, usage, pool}, LiveCounter(pool, liveDefaultObjects));
    return Result::Ok;
}

Result RecordingDevice::CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer*& out)
{
    Note("CreateVertexBuffer " + Num(size) + " " + Num(usage) + " " + Num(fvf) + " " +
         Num(static_cast<uint32_t>(pool)));
    out = nullptr;
    // Buffers report a planned failure or a zero size as exhausted video memory, unlike textures,
    // which report NotAvailable.
    if (FailCreate() || size == 0)
        return Result::OutOfVideoMemory;
    out = new MemVertexBuffer(size, LiveCounter(pool, liveDefaultObjects));
    return Result::Ok;
}

Result RecordingDevice::CreateIndexBuffer(uint32_t size, uint32_t usage, Format format, Pool pool, IndexBuffer*& out)
{
    Note("CreateIndexBuffer " + Num(size) + " " + Num(usage) + " " + Num(static_cast<uint32_t>(format)) + " " +
         Num(static_cast<uint32_t>(pool)));
    out = nullptr;
    if (FailCreate() || size == 0)
        return Result::OutOfVideoMemory;
    out = new MemIndexBuffer(size, format, LiveCounter(pool, liveDefaultObjects));
    return Result::Ok;
}

Result RecordingDevice::CreateVertexDeclaration(std::span<const VertexElement> elements, VertexDeclaration*& out)
{
    Note("CreateVertexDeclaration " + Num(elements.size()));
    out = new MemDeclaration(elements);
    return Result::Ok;
}

Result RecordingDevice::CreateVertexShader(std::string_view source, Shader*& out)
{
    Note("CreateVertexShader " + Num(source.size()));
    // Any non-empty text is accepted without being compiled; empty text gives null and Failed. The
    // record holds only the length of the source.
    out = source.empty() ? nullptr : new MemShader;
    return out != nullptr ? Result::Ok : Result::Failed;
}

Result RecordingDevice::CreatePixelShader(std::string_view source, Shader*& out)
{
    Note("CreatePixelShader " + Num(source.size()));
    out = source.empty() ? nullptr : new MemShader;
    return out != nullptr ? Result::Ok : Result::Failed;
}

Result RecordingDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface*& out)
{
    Note("CreateDepthStencilSurface " + Num(width) + " " + Num(height) + " " + Num(static_cast<uint32_t>(format)));
    // Counted regardless of any pool argument, as there is none to choose, so the caller must
    // release it before Reset can succeed.
    out = new MemSurface({format, width, height, kUsageDepthStencil, Pool::Default}, nullptr, nullptr,
                         &liveDefaultObjects);
    return Result::Ok;
}

Result RecordingDevice::GetRenderTarget(Surface*& out)
{
    // The caller receives a reference of its own and must release it. This getter and the two
    // below leave no line in the record.
    out = colourTarget_;
    if (out != nullptr)
        out->AddRef();
    return out ? Result::Ok : Result::NotAvailable;
}

Result RecordingDevice::GetDepthStencilSurface(Surface*& out)
{
    out = depthTarget_;
    if (out != nullptr)
        out->AddRef();
    return out ? Result::Ok : Result::NotAvailable;
}

Result RecordingDevice::GetBackBuffer(uint32_t index, Surface*& out)
{
    // There is a single back buffer, so any index but 0 gives null and InvalidCall.
    out = index == 0 ? backBuffer_ : nullptr;
    if (out != nullptr)
        out->AddRef();
    return out ? Result::Ok : Result::InvalidCall;
}

Result RecordingDevice::SetRenderTarget(Surface* surface)
{
    Note("SetRenderTarget " + Ptr(surface));
    if (surface == nullptr)
        return Result::InvalidCall;
    // The new surface gains its reference before the old one loses its own. If both are the same
    // surface and the binding holds the last reference, the reverse order would destroy it.
    surface->AddRef();
    if (colourTarget_ != nullptr)
        colourTarget_->Release();
    colourTarget_ = surface;
    SurfaceDesc d = surface->Desc();
    // A new target brings the viewport back to its full size and depth range. This writes the
    // state directly, so no SetViewport line appears; a caller wanting a smaller viewport must set
    // it after the target.
    viewport_ = {0, 0, d.width, d.height, 0.0f, 1.0f};
    return Result::Ok;
}

Result RecordingDevice::SetDepthStencilSurface(Surface* surface)
{
    Note("SetDepthStencilSurface " + Ptr(surface));
    // Null is allowed here, unlike for the colour target, and leaves no depth surface bound.
    // GetDepthStencilSurface then reports NotAvailable.
    if (surface != nullptr)
        surface->AddRef();
    if (depthTarget_ != nullptr)
        depthTarget_->Release();
    depthTarget_ = surface;
    return Result::Ok;
}

Result RecordingDevice::StretchRect(Surface* source, const Rect*, Surface* dest, const Rect*, Filter filter)
{
    Note("StretchRect " + Num(static_cast<uint32_t>(filter)));
    // No pixels are copied and the rectangles are not recorded, so the destination keeps its old
    // contents even though Ok is returned.
    return source != nullptr && dest != nullptr ? Result::Ok : Result::InvalidCall;
}

Result RecordingDevice::SetPaletteEntries(uint32_t palette, std::span<const uint32_t> entries)
{
    Note("SetPaletteEntries " + Num(palette) + " " + Num(entries.size()));
    // Palettes are recorded but refused, so a caller sees a device without palette support.
    return Result::NotAvailable;
}

Result RecordingDevice::SetCurrentTexturePalette(uint32_t palette)
{
    Note("SetCurrentTexturePalette " + Num(palette));
    return Result::NotAvailable;
}

void RecordingDevice::ShowCursor(bool show)
{
    Note("ShowCursor " + Num(show));
}

}  // namespace platform::gfx
