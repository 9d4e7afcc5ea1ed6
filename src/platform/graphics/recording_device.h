// A device that draws nothing and writes down every call that reaches it, for runs with no picture and for tests
// that must see which calls a layer above sends. It keeps the state it is given, so reads give back what was set,
// and its objects hold real memory, so locks work. Its capabilities, formats, losses and failed resets are set by
// whoever made it.
#pragma once

#include "platform/graphics/state_device.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace platform::gfx {

class RecordingDevice final : public StateDevice {
public:
    explicit RecordingDevice(const PresentParams& params);
    ~RecordingDevice() override;

    /// Every call so far, one line each: its name and its arguments as numbers.
    std::vector<std::string> calls;
    Caps caps;
    std::set<Format> textureFormats{Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5, Format::A1R5G5B5,
                                    Format::A4R4G4B4};
    std::vector<DisplayMode> modes;
    DisplayMode desktop{1024, 768, 60, Format::X8R8G8B8};
    AdapterIdentity adapter;
    uint32_t videoMemoryKb = 64 * 1024;
    /// The sample counts a back buffer may take besides none, each format alike.
    std::set<uint32_t> sampleCounts;
    /// What TestCooperativeLevel reports.
    Result cooperative = Result::Ok;
    /// Resets that fail before one succeeds.
    int32_t resetFailures = 0;
    /// Object creations that fail before they succeed again.
    int32_t createFailures = 0;
    /// Objects of the default pool alive now.
    int32_t liveDefaultObjects = 0;

    /// The calls whose line starts with the text.
    [[nodiscard]] size_t Count(std::string_view prefix) const;
    void ClearCalls() { calls.clear(); }

    [[nodiscard]] std::string LastError() const override { return {}; }
    [[nodiscard]] AdapterIdentity Adapter() const override { return adapter; }
    [[nodiscard]] const Caps& Capabilities() const override { return caps; }
    [[nodiscard]] DisplayMode DesktopMode() const override { return desktop; }
    [[nodiscard]] std::span<const DisplayMode> Modes() const override { return modes; }
    [[nodiscard]] bool CheckTextureFormat(Format format) const override { return textureFormats.contains(format); }
    [[nodiscard]] bool CheckDepthFormat(Format format) const override;
    [[nodiscard]] bool CheckMultisampleType(Format, bool, uint32_t samples) const override
    {
        return samples == 0 || sampleCounts.contains(samples);
    }
    [[nodiscard]] const PresentParams& Presentation() const override { return params_; }
    [[nodiscard]] uint32_t VideoMemoryKb() const override { return videoMemoryKb; }
    [[nodiscard]] Result TestCooperativeLevel() override { return cooperative; }
    [[nodiscard]] Result Reset(const PresentParams& params) override;
    void MakeCurrent(bool release) override;
    void ForceLost() override { cooperative = Result::DeviceNotReset; }

    void SetRenderState(RenderState state, uint32_t value) override;
    void SetStageState(uint32_t stage, StageState type, uint32_t value) override;
    void SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) override;
    void SetTexture(uint32_t stage, BaseTexture* texture) override;
    void SetTransform(TransformSlot slot, const Matrix4& matrix) override;
    Result SetLight(uint32_t index, const Light& light) override;
    Result LightEnable(uint32_t index, bool on) override;
    void SetMaterial(const Material& material) override;
    Result SetViewport(const Viewport& viewport) override;
    void SetScissorRect(const Rect& rect) override;
    void SetSoftwareVertexProcessing(bool on) override;
    void SetFvf(uint32_t fvf) override;
    void SetVertexDeclaration(VertexDeclaration* declaration) override;
    void SetVertexShader(Shader* shader) override;
    void SetPixelShader(Shader* shader) override;
    Result SetVertexShaderConstants(uint32_t first, std::span<const float> values) override;
    Result SetPixelShaderConstants(uint32_t first, std::span<const float> values) override;
    void SetStreamSource(VertexBuffer* buffer, uint32_t stride) override;
    void SetIndices(IndexBuffer* buffer) override;
    Result DrawPrimitive(Primitive type, uint32_t startVertex, uint32_t count) override;
    Result DrawIndexedPrimitive(Primitive type, int32_t baseVertex, uint32_t vertexCount, uint32_t startIndex,
                                uint32_t count) override;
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
    Result SetPaletteEntries(uint32_t palette, std::span<const uint32_t> entries) override;
    Result SetCurrentTexturePalette(uint32_t palette) override;
    void ShowCursor(bool show) override;
    [[nodiscard]] std::pair<int32_t, int32_t> MousePosition() const override { return mouse; }
    std::pair<int32_t, int32_t> mouse{0, 0};

private:
    void Note(std::string line) { calls.push_back(std::move(line)); }
    [[nodiscard]] bool FailCreate();
    void ResetStates();

    PresentParams params_;
    Surface* backBuffer_ = nullptr;
    Surface* depth_ = nullptr;
    Surface* colourTarget_ = nullptr;
    Surface* depthTarget_ = nullptr;
    bool inScene_ = false;
};

}  // namespace platform::gfx
