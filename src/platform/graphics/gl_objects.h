// The device's objects on OpenGL. Every object keeps its bytes in memory as well, so that a lock is a plain pointer
// and a managed object can be given back to the host after a reset without the game's help.
#pragma once

#include "platform/graphics/buffer_bytes.h"
#include "platform/graphics/device.h"
#include "platform/graphics/gl_formats.h"

#include <cstdint>
#include <vector>

namespace platform::gfx {

class OpenGlDevice;

/// Counts the objects of the default pool that are alive, which a reset requires to be none.
struct DefaultPoolCount {
    int32_t live = 0;
};

struct GlLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bytes;
};

class GlTexture;

class GlTextureSurface final : public Surface {
public:
    GlTextureSurface(GlTexture* owner, uint32_t face, uint32_t level);
    ~GlTextureSurface() override;
    [[nodiscard]] SurfaceDesc Desc() const override;
    [[nodiscard]] Result Lock(LockedRect& out, const Rect* rect, uint32_t flags) override;
    Result Unlock() override;
    [[nodiscard]] GlTexture* Owner() const { return owner_; }
    [[nodiscard]] uint32_t Face() const { return face_; }
    [[nodiscard]] uint32_t Level() const { return level_; }

private:
    GlTexture* owner_;
    uint32_t face_;
    uint32_t level_;
    bool locked_ = false;
    bool readOnly_ = false;
};

/// A plain or cube texture; a plain one has one face.
class GlTexture {
public:
    GlTexture(OpenGlDevice& device, TextureKind kind, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
              Format format, Pool pool, const GlFormat& gl);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    [[nodiscard]] uint32_t Id() const { return id_; }
    [[nodiscard]] uint32_t Target() const;
    [[nodiscard]] uint32_t Levels() const { return static_cast<uint32_t>(faces_[0].size()); }
    [[nodiscard]] SurfaceDesc LevelDesc(uint32_t level) const;
    [[nodiscard]] GlLevel& LevelData(uint32_t face, uint32_t level) { return faces_[face][level]; }
    [[nodiscard]] const GlFormat& Gl() const { return gl_; }
    [[nodiscard]] OpenGlDevice& Device() const { return device_; }
    [[nodiscard]] TextureKind Kind() const { return kind_; }
    [[nodiscard]] bool IsRenderTarget() const { return (usage_ & kUsageRenderTarget) != 0; }
    /// Sends one level's bytes to the host.
    void Upload(uint32_t face, uint32_t level);
    /// Fills one level's bytes from the host, after drawing into it.
    void ReadBack(uint32_t face, uint32_t level);
    /// The counted object that the game holds, which this one belongs to.
    BaseTexture* outer = nullptr;

private:
    OpenGlDevice& device_;
    TextureKind kind_;
    uint32_t usage_;
    Format format_;
    Pool pool_;
    GlFormat gl_;
    uint32_t id_ = 0;
    std::vector<std::vector<GlLevel>> faces_;
};

class GlPlainTexture final : public Texture {
public:
    explicit GlPlainTexture(GlTexture* body) : body_(body) { body_->outer = this; }
    ~GlPlainTexture() override { delete body_; }
    [[nodiscard]] uint32_t LevelCount() const override { return body_->Levels(); }
    [[nodiscard]] SurfaceDesc LevelDesc(uint32_t level) const override { return body_->LevelDesc(level); }
    [[nodiscard]] Surface* SurfaceLevel(uint32_t level) override;
    [[nodiscard]] GlTexture* Body() const { return body_; }

private:
    GlTexture* body_;
};

class GlCubeTexture final : public CubeTexture {
public:
    explicit GlCubeTexture(GlTexture* body) : body_(body) { body_->outer = this; }
    ~GlCubeTexture() override { delete body_; }
    [[nodiscard]] uint32_t LevelCount() const override { return body_->Levels(); }
    [[nodiscard]] SurfaceDesc LevelDesc(uint32_t level) const override { return body_->LevelDesc(level); }
    [[nodiscard]] Surface* FaceSurface(CubeFace face, uint32_t level) override;
    [[nodiscard]] GlTexture* Body() const { return body_; }

private:
    GlTexture* body_;
};

/// The back buffer or a depth-stencil buffer: a render buffer of the host.
class GlBufferSurface final : public Surface {
public:
    /// More than one sample makes a multisampled buffer, which is read through the device's resolve.
    GlBufferSurface(OpenGlDevice& device, uint32_t width, uint32_t height, Format format, bool counted,
                    uint32_t samples = 0);
    ~GlBufferSurface() override;
    [[nodiscard]] SurfaceDesc Desc() const override;
    [[nodiscard]] Result Lock(LockedRect& out, const Rect* rect, uint32_t flags) override;
    Result Unlock() override;
    [[nodiscard]] uint32_t Id() const { return id_; }
    [[nodiscard]] bool IsDepth() const { return IsDepthStencil(format_); }
    [[nodiscard]] bool Multisampled() const { return samples_ > 1; }

private:
    OpenGlDevice& device_;
    uint32_t samples_;
    uint32_t width_;
    uint32_t height_;
    Format format_;
    bool counted_;
    uint32_t id_ = 0;
    std::vector<uint8_t> lockCopy_;
    bool locked_ = false;
};

/// A buffer object of the host with the memory copy that locks write into; an unlock sends the locked bytes on.
template <class Interface>
class GlBuffer : public Interface {
public:
    GlBuffer(OpenGlDevice& device, uint32_t size, Pool pool);
    ~GlBuffer() override;
    [[nodiscard]] uint32_t Size() const override { return bytes_.Size(); }
    [[nodiscard]] Result Lock(uint32_t offset, uint32_t size, void*& out, uint32_t flags) override;
    Result Unlock() override;
    [[nodiscard]] uint32_t Id() const { return id_; }

private:
    OpenGlDevice& device_;
    Pool pool_;
    uint32_t id_ = 0;
    BufferBytes bytes_;
};

class GlVertexBuffer final : public GlBuffer<VertexBuffer> {
public:
    using GlBuffer::GlBuffer;
};

class GlIndexBuffer final : public GlBuffer<IndexBuffer> {
public:
    GlIndexBuffer(OpenGlDevice& device, uint32_t size, Format format, Pool pool)
        : GlBuffer(device, size, pool), format_(format)
    {}
    [[nodiscard]] Format IndexFormat() const override { return format_; }

private:
    Format format_;
};

class GlDeclaration final : public VertexDeclaration {
public:
    explicit GlDeclaration(std::span<const VertexElement> elements) : elements_(elements.begin(), elements.end()) {}
    [[nodiscard]] std::span<const VertexElement> Elements() const override { return elements_; }

private:
    std::vector<VertexElement> elements_;
};

class GlShader final : public Shader {
public:
    GlShader(OpenGlDevice& device, uint32_t id, uint32_t serial) : device_(device), id_(id), serial_(serial) {}
    ~GlShader() override;
    [[nodiscard]] uint32_t Id() const { return id_; }
    /// Unique for the device's life, so programs linked from it are found again by it.
    [[nodiscard]] uint32_t Serial() const { return serial_; }

private:
    OpenGlDevice& device_;
    uint32_t id_;
    uint32_t serial_;
};

}  // namespace platform::gfx
