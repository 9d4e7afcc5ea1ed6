/*
 * Backs textures, renderbuffers, vertex and index buffers and shaders with OpenGL objects. A
 * texture keeps a memory copy of each level of each face; locking a surface hands out a pointer
 * into that copy, and unlocking sends the whole level to OpenGL unless the lock was read-only.
 * Vertex and index buffers send only the written span, while a renderbuffer lock reads the picture
 * into a scratch copy. Default-pool textures and buffers, and surfaces marked as counted, raise
 * the device's live count when built and lower it when destroyed.
 */
#include "platform/graphics/gl_objects.h"

#include "platform/graphics/gl_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace platform::gfx {
namespace {

// The six cube face targets are consecutive values in OpenGL, so face 2 is
// GL_TEXTURE_CUBE_MAP_POSITIVE_Y; plain textures ignore the face.
uint32_t FaceTarget(TextureKind kind, uint32_t face)
{
    return kind == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
}

// A lock of a rectangle points at its first byte; the pitch stays that of whole rows.
void* RectStart(std::vector<uint8_t>& bytes, uint32_t pitch, uint32_t bytesPerPixel, const Rect* rect)
{
    if (rect == nullptr)
        return bytes.data();
    // With a pitch of 256 and 4 bytes per pixel, left 8 and top 2 give byte 2 * 256 + 8 * 4 = 544.
    return bytes.data() + static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * bytesPerPixel;
}

bool RectInside(const Rect* rect, uint32_t width, uint32_t height)
{
    // Negative edges are refused before the casts, which would turn them into huge unsigned
    // values. Empty rectangles pass, as left may equal right.
    return rect == nullptr ||
           (rect->left >= 0 && rect->top >= 0 && rect->left <= rect->right && rect->top <= rect->bottom &&
            static_cast<uint32_t>(rect->right) <= width && static_cast<uint32_t>(rect->bottom) <= height);
}

}  // namespace

GlTextureSurface::GlTextureSurface(GlTexture* owner, uint32_t face, uint32_t level)
    : owner_(owner), face_(face), level_(level)
{
    // Each surface holds one reference on outer for its whole life, because owner_ is a bare
    // pointer that is used until the destructor runs.
    owner_->outer->AddRef();
}

GlTextureSurface::~GlTextureSurface()
{
    owner_->outer->Release();
}

SurfaceDesc GlTextureSurface::Desc() const
{
    return owner_->LevelDesc(level_);
}

Result GlTextureSurface::Lock(LockedRect& out, const Rect* rect, uint32_t flags)
{
    GlLevel& level = owner_->LevelData(face_, level_);
    if (locked_ || !RectInside(rect, level.width, level.height))
        return Result::InvalidCall;
    // OpenGL may have drawn into a render target since the last lock, so the memory copy is
    // refreshed before it is handed out.
    if (owner_->IsRenderTarget())
        owner_->ReadBack(face_, level_);
    uint32_t pitch = level.width * owner_->Gl().bytesPerPixel;
    out.pitch = static_cast<int32_t>(pitch);
    out.bits = RectStart(level.bytes, pitch, owner_->Gl().bytesPerPixel, rect);
    locked_ = true;
    // Kept for Unlock, which takes no flags of its own and skips the upload after a read-only
    // lock.
    readOnly_ = (flags & kLockReadOnly) != 0;
    return Result::Ok;
}

Result GlTextureSurface::Unlock()
{
    if (!locked_)
        return Result::InvalidCall;
    locked_ = false;
    if (!readOnly_)
        owner_->Upload(face_, level_);
    return Result::Ok;
}

GlTexture::GlTexture(OpenGlDevice& device, TextureKind kind, uint32_t width, uint32_t height, uint32_t levels,
                     uint32_t usage, Format format, Pool pool, const GlFormat& gl)
    : device_(device), kind_(kind), usage_(usage), format_(format), pool_(pool), gl_(gl)
{
    // Counts the levels of a full chain: 256 by 64 gives 9, from 256 down to 1. Zero levels asks
    // for all of them, and larger requests are cut to that count.
    uint32_t full = 1;
    for (uint32_t edge = std::max(width, height); edge > 1; edge >>= 1)
        ++full;
    levels = levels == 0 ? full : std::min(levels, full);
    faces_.resize(kind == TextureKind::Cube ? kCubeFaceCount : 1);
    for (std::vector<GlLevel>& face : faces_) {
        uint32_t w = width;
        uint32_t h = height;
        for (uint32_t i = 0; i < levels; ++i) {
            face.push_back({w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * gl.bytesPerPixel)});
            w = std::max(w / 2, 1u);
            h = std::max(h / 2, 1u);
        }
    }
    glGenTextures(1, &id_);
    device_.BindForUpload(Target(), id_);
    // Without this limit a chain shorter than the full one would count as incomplete under
    // mipmapped filtering.
    glTexParameteri(Target(), GL_TEXTURE_MAX_LEVEL, static_cast<int32_t>(levels - 1));
    glTexParameteriv(Target(), GL_TEXTURE_SWIZZLE_RGBA, gl.swizzle.data());
    // Uploading the zeroed copies gives each level its storage and defined contents.
    for (uint32_t face = 0; face < faces_.size(); ++face)
        for (uint32_t level = 0; level < levels; ++level)
            Upload(face, level);
    if (pool_ == Pool::Default)
        ++device_.defaultPool.live;
}

GlTexture::~GlTexture()
{
    glDeleteTextures(1, &id_);
    if (pool_ == Pool::Default)
        --device_.defaultPool.live;
}

uint32_t GlTexture::Target() const
{
    return kind_ == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

SurfaceDesc GlTexture::LevelDesc(uint32_t level) const
{
    if (level >= Levels())
        return {};
    // All faces have the same level sizes, so the first answers for a cube too.
    const GlLevel& l = faces_[0][level];
    return {format_, l.width, l.height, usage_, pool_};
}

void GlTexture::Upload(uint32_t face, uint32_t level)
{
    const GlLevel& l = faces_[face][level];
    device_.BindForUpload(Target(), id_);
    // Rows are packed without padding: five pixels of 3 bytes take 15 bytes, where OpenGL's
    // default alignment of 4 would step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(FaceTarget(kind_, face), static_cast<int32_t>(level), gl_.internalFormat,
                 static_cast<int32_t>(l.width), static_cast<int32_t>(l.height), 0, gl_.format, gl_.type,
                 l.bytes.data());
}

void GlTexture::ReadBack(uint32_t face, uint32_t level)
{
    GlLevel& l = faces_[face][level];
    device_.BindForUpload(Target(), id_);
    uint32_t readFbo = 0;
    glGenFramebuffers(1, &readFbo);
    int32_t previous = 0;
    // Saved before the temporary framebuffer is bound, so that the earlier read binding can be put
    // back.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, FaceTarget(kind_, face), id_,
                           static_cast<int32_t>(level));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<int32_t>(l.width), static_cast<int32_t>(l.height), gl_.format, gl_.type,
                 l.bytes.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<uint32_t>(previous));
    glDeleteFramebuffers(1, &readFbo);
}

Surface* GlPlainTexture::SurfaceLevel(uint32_t level)
{
    return level < body_->Levels() ? new GlTextureSurface(body_, 0, level) : nullptr;
}

Surface* GlCubeTexture::FaceSurface(CubeFace face, uint32_t level)
{
    auto index = static_cast<uint32_t>(face);
    return index < kCubeFaceCount && level < body_->Levels() ? new GlTextureSurface(body_, index, level) : nullptr;
}

GlBufferSurface::GlBufferSurface(OpenGlDevice& device, uint32_t width, uint32_t height, Format format, bool counted,
                                 uint32_t samples)
    : device_(device), samples_(samples), width_(width), height_(height), format_(format), counted_(counted)
{
    glGenRenderbuffers(1, &id_);
    glBindRenderbuffer(GL_RENDERBUFFER, id_);
    // Any format that is not depth gets RGBA8; D24S8, D24X8 and D32 share one 24-bit storage with
    // stencil.
    uint32_t storage = GL_RGBA8;
    if (format == Format::D16 || format == Format::D16Lockable)
        storage = GL_DEPTH_COMPONENT16;
    else if (IsDepthStencil(format))
        storage = GL_DEPTH24_STENCIL8;
    if (Multisampled())
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<int32_t>(samples), storage,
                                         static_cast<int32_t>(width), static_cast<int32_t>(height));
    else
        glRenderbufferStorage(GL_RENDERBUFFER, storage, static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (counted_)
        ++device_.defaultPool.live;
}

GlBufferSurface::~GlBufferSurface()
{
    glDeleteRenderbuffers(1, &id_);
    if (counted_)
        --device_.defaultPool.live;
}

SurfaceDesc GlBufferSurface::Desc() const
{
    return {format_, width_, height_, IsDepth() ? kUsageDepthStencil : kUsageRenderTarget, Pool::Default};
}

Result GlBufferSurface::Lock(LockedRect& out, const Rect* rect, uint32_t)
{
    if (locked_ || IsDepth() || !RectInside(rect, width_, height_))
        return Result::InvalidCall;
    uint32_t pitch = width_ * 4;
    lockCopy_.resize(static_cast<size_t>(pitch) * height_);
    // The whole surface is read even for a small rectangle, since RectStart offsets into a
    // full-size copy.
    device_.ReadTarget(this, width_, height_, lockCopy_.data(), static_cast<int32_t>(pitch));
    out.pitch = static_cast<int32_t>(pitch);
    out.bits = RectStart(lockCopy_, pitch, 4, rect);
    locked_ = true;
    return Result::Ok;
}

Result GlBufferSurface::Unlock()
{
    // A locked back buffer is read, never written back: the game only ever copies the picture out of it.
    if (!locked_)
        return Result::InvalidCall;
    locked_ = false;
    return Result::Ok;
}

template <class Interface>
GlBuffer<Interface>::GlBuffer(OpenGlDevice& device, uint32_t size, Pool pool)
    : device_(device), pool_(pool), bytes_(size)
{
    glGenBuffers(1, &id_);
    // Index data too is sent through the array target, so that no vertex array's element binding is touched.
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    if (pool_ == Pool::Default)
        ++device_.defaultPool.live;
}

template <class Interface>
GlBuffer<Interface>::~GlBuffer()
{
    glDeleteBuffers(1, &id_);
    if (pool_ == Pool::Default)
        --device_.defaultPool.live;
}

template <class Interface>
Result GlBuffer<Interface>::Lock(uint32_t offset, uint32_t size, void*& out, uint32_t)
{
    return bytes_.Lock(offset, size, out);
}

template <class Interface>
Result GlBuffer<Interface>::Unlock()
{
    std::span<const uint8_t> written;
    const Result result = bytes_.Unlock(written);
    if (result != Result::Ok)
        return result;
    // The written span lies inside the memory copy, so its distance from the start is also the
    // offset in the OpenGL buffer: a span beginning 48 bytes in is sent to offset 48.
    const auto offset = static_cast<intptr_t>(written.data() - bytes_.Bytes().data());
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    glBufferSubData(GL_ARRAY_BUFFER, offset, static_cast<intptr_t>(written.size()), written.data());
    return Result::Ok;
}

// The members are defined in this source file, so other files can link only against the kinds
// instantiated here.
template class GlBuffer<VertexBuffer>;
template class GlBuffer<IndexBuffer>;

GlShader::~GlShader()
{
    // The device is told the serial before the name is freed, since OpenGL may give a deleted name
    // to a later shader.
    device_.ForgetShader(serial_);
    glDeleteShader(id_);
}

}  // namespace platform::gfx
