// The OpenGL device's own class, shared by the files that build it: state as the game set it, the host objects
// that stand for it, and the programs made for the fixed-function states seen so far.
#pragma once

#include "platform/graphics/device.h"
#include "platform/graphics/fixed_function.h"
#include "platform/graphics/gl_objects.h"
#include "platform/graphics/opengl_device.h"
#include "platform/graphics/state_device.h"

#include <SDL2/SDL.h>

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gfx {

/// A linked program and where its uniforms are.
struct GlProgram {
    uint32_t id = 0;
    // Uniform locations by name. A negative location means that the program does not use the name,
    // and the host ignores a write to it.
    std::unordered_map<std::string, int32_t> locations;
    int32_t Location(const std::string& name);
};

/// One vertex input as the host reads it.
struct GlAttribute {
    uint32_t location = 0;
    // The component count from 1 to 4, or GL_BGRA for a colour whose bytes are stored blue first.
    int32_t size = 0;
    uint32_t type = 0;
    // Whether whole numbers are scaled to fractions: a byte of 255 reads as 1.0 when set and as
    // 255.0 when not.
    bool normalized = false;
    bool integer = false;
    // Bytes from the start of the vertex, not of the buffer.
    uint32_t offset = 0;
};

class OpenGlDevice final : public StateDevice {
public:
    OpenGlDevice() = default;
    ~OpenGlDevice() override;

    [[nodiscard]] bool Open(const WindowDesc& window, const PresentParams& params, std::string& error);

    [[nodiscard]] std::string LastError() const override { return lastError_; }
    [[nodiscard]] AdapterIdentity Adapter() const override { return adapter_; }
    [[nodiscard]] const Caps& Capabilities() const override { return caps_; }
    [[nodiscard]] DisplayMode DesktopMode() const override { return desktop_; }
    [[nodiscard]] std::span<const DisplayMode> Modes() const override { return modes_; }
    [[nodiscard]] bool CheckTextureFormat(Format format) const override;
    // Answers from the format alone, without asking the host.
    [[nodiscard]] bool CheckDepthFormat(Format format) const override { return IsDepthStencil(format); }
    [[nodiscard]] bool CheckMultisampleType(Format format, bool windowed, uint32_t samples) const override;
    [[nodiscard]] const PresentParams& Presentation() const override { return params_; }
    [[nodiscard]] uint32_t VideoMemoryKb() const override { return videoMemoryKb_; }

    [[nodiscard]] Result TestCooperativeLevel() override;
    [[nodiscard]] Result Reset(const PresentParams& params) override;
    void MakeCurrent(bool release) override;
    // Raises the flag that PrepareDraw tests first, so draws answer DeviceLost for as long as it
    // stays set.
    void ForceLost() override { lost_ = true; }

    void SetSoftwareVertexProcessing(bool on) override { softwareVertexProcessing_ = on; }

    void SetFvf(uint32_t fvf) override;
    // While a declaration is set it decides the vertex layout and the FVF code is not consulted.
    void SetVertexDeclaration(VertexDeclaration* declaration) override;
    // A null shader selects the fixed-function program for this half; the vertex and pixel halves
    // are chosen independently, so a game's shader may be paired with a generated one.
    void SetVertexShader(Shader* shader) override;
    void SetPixelShader(Shader* shader) override;
    Result SetVertexShaderConstants(uint32_t first, std::span<const float> values) override;
    Result SetPixelShaderConstants(uint32_t first, std::span<const float> values) override;
    void SetStreamSource(VertexBuffer* buffer, uint32_t stride) override;
    void SetIndices(IndexBuffer* buffer) override;

    Result DrawPrimitive(Primitive type, uint32_t startVertex, uint32_t count) override;
    Result DrawIndexedPrimitive(Primitive type, int32_t baseVertex, uint32_t vertexCount, uint32_t startIndex,
                                uint32_t count) override;
    // The two Up variants copy the caller's memory into the device's own stream buffers, and they
    // leave the stream source and the indices unset.
    Result DrawPrimitiveUp(Primitive type, uint32_t count, const void* vertices, uint32_t stride) override;
    Result DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount, uint32_t count, const void* indices,
                                  Format indexFormat, const void* vertices, uint32_t stride) override;

    Result Clear(uint32_t targets, uint32_t argb, float depth, uint32_t stencil) override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Present() override;

    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture*& out) override;
    Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                             CubeTexture*& out) override;
    Result CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer*& out) override;
    Result CreateIndexBuffer(uint32_t size, uint32_t usage, Format format, Pool pool, IndexBuffer*& out) override;
    Result CreateVertexDeclaration(std::span<const VertexElement> elements, VertexDeclaration*& out) override;
    Result CreateVertexShader(std::string_view source, Shader*& out) override;
    Result CreatePixelShader(std::string_view source, Shader*& out) override;
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface*& out) override;

    Result GetRenderTarget(Surface*& out) override;
    Result GetDepthStencilSurface(Surface*& out) override;
    Result GetBackBuffer(uint32_t index, Surface*& out) override;
    Result SetRenderTarget(Surface* surface) override;
    Result SetDepthStencilSurface(Surface* surface) override;
    Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                       Filter filter) override;

    // Palettes are not offered: both calls ignore their arguments and report NotAvailable.
    Result SetPaletteEntries(uint32_t, std::span<const uint32_t>) override { return Result::NotAvailable; }
    Result SetCurrentTexturePalette(uint32_t) override { return Result::NotAvailable; }
    void ShowCursor(bool show) override;
    [[nodiscard]] std::pair<int32_t, int32_t> MousePosition() const override;

    // For the objects of this device.
    DefaultPoolCount defaultPool;
    void ForgetShader(uint32_t serial);
    /// Reads a rectangle of a colour target (a render buffer or a texture face level) as 32-bit BGRA rows.
    void ReadTarget(Surface* target, uint32_t width, uint32_t height, uint8_t* out, int32_t pitch);
    /// Binds the texture on a unit kept for uploads, so drawing state is not disturbed.
    void BindForUpload(uint32_t target, uint32_t id);
    /// The render buffer to read a colour buffer's picture from: the buffer itself, or for a multisampled one a
    /// single-sampled copy of it made now.
    [[nodiscard]] uint32_t ResolvedColour(const GlBufferSurface& buffer);

private:
    // What one draw learns from its vertex format; built afresh by PrepareDraw and not kept
    // between draws.
    struct DrawLayout;
    void ResetStates();
    void CreateBackBuffer();
    void DestroyBackBuffer();
    // False makes the draw fail with InvalidCall before any program is chosen.
    [[nodiscard]] bool BindTargets();
    void ApplyRasterState();
    void ApplyTextures(const FixedPixelKey* fixedKey);
    // False when neither a declaration nor a usable FVF position describes the vertex.
    [[nodiscard]] bool BuildLayout(uint32_t stride, DrawLayout& layout) const;
    // Finds or links the program for the current state. The pointer refers to an entry of
    // programs_, which keeps ownership; null means that compiling or linking failed.
    [[nodiscard]] GlProgram* SelectProgram(const DrawLayout& layout);
    void SetFixedUniforms(GlProgram& program, const DrawLayout& layout);
    void SetProgramUniforms(GlProgram& program);
    void BindAttributes(const DrawLayout& layout, uintptr_t base, uint32_t stride);
    // Everything a draw needs short of its index buffer and the draw call itself. It must succeed
    // before either is issued.
    [[nodiscard]] Result PrepareDraw(uint32_t stride, uintptr_t vertexBase, uint32_t bufferId);
    // The sources matter only for a half that has no game shader set; otherwise that shader's own
    // object is attached.
    [[nodiscard]] GlProgram* Link(const std::string& key, const std::string& vertex, const std::string& pixel);
    // Returns 0 on failure, which Link tests for.
    [[nodiscard]] uint32_t Compile(uint32_t kind, const std::string& source, std::string& log);
    [[nodiscard]] FixedPixelKey PixelKey() const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string lastError_;
    AdapterIdentity adapter_;
    Caps caps_;
    DisplayMode desktop_;
    std::vector<DisplayMode> modes_;
    PresentParams params_;
    uint32_t videoMemoryKb_ = 0;
    bool lost_ = false;
    bool inScene_ = false;
    bool softwareVertexProcessing_ = false;
    bool cursorShown_ = true;

    // Read only when declaration_ is null.
    uint32_t fvf_ = 0;
    VertexDeclaration* declaration_ = nullptr;
    GlShader* vertexShader_ = nullptr;
    GlShader* pixelShader_ = nullptr;
    // Four floats to a register. A draw with a vertex shader uploads all kVertexConstantRegisters
    // at once, so the vector must hold that many registers; the pixel constants follow the same
    // rule with their own count.
    std::vector<float> vertexConstants_;
    std::vector<float> pixelConstants_;
    GlVertexBuffer* stream_ = nullptr;
    // Bytes from one vertex to the next in stream_.
    uint32_t streamStride_ = 0;
    GlIndexBuffer* indices_ = nullptr;

    GlBufferSurface* backBuffer_ = nullptr;
    GlBufferSurface* autoDepth_ = nullptr;
    Surface* colourTarget_ = nullptr;
    // Null means no depth buffer, and then depth and stencil tests stay off whatever the render
    // states say.
    Surface* depthTarget_ = nullptr;
    uint32_t drawFbo_ = 0;
    uint32_t readFbo_ = 0;
    uint32_t maxSamples_ = 0;
    /// The single-sampled copy that a multisampled back buffer is resolved into, and its size.
    uint32_t resolveBuffer_ = 0;
    uint32_t resolveFbo_ = 0;
    uint32_t resolveWidth_ = 0;
    uint32_t resolveHeight_ = 0;
    // The one vertex array that draws use. It also records the index buffer binding, so it has to
    // be bound before that buffer is.
    uint32_t vao_ = 0;
    // Refilled by each draw from caller memory, together with streamIbo_ for the indices.
    uint32_t streamVbo_ = 0;
    uint32_t streamIbo_ = 0;
    // One sampler object for each unit, updated from the sampler states when a texture is bound
    // there.
    std::array<uint32_t, kMaxSamplers> samplers_{};
    // Serials stand for shaders in the keys of programs_, so two shaders sharing one would be
    // given each other's programs.
    uint32_t nextShaderSerial_ = 1;
    // Keyed by shader serials or by the raw bytes of the fixed-function keys. A map keeps its
    // entries in place when others are added, so pointers from SelectProgram outlast later links.
    std::map<std::string, GlProgram> programs_;
};

}  // namespace platform::gfx
