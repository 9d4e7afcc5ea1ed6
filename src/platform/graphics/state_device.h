// The part of a device that only keeps what the game set: render, stage and sampler states, the bound textures
// (each binding holds a count of its texture), the transforms, lights, material, viewport and scissor. Every back
// end keeps them alike, so reads give back what was set and a bad viewport or light index is refused the same way
// everywhere; a back end adds what it does with them.
#pragma once

#include "platform/graphics/device.h"

#include <array>
#include <cstdint>

namespace platform::gfx {

class StateDevice : public Device {
public:
    ~StateDevice() override;

    void SetRenderState(RenderState state, uint32_t value) override;
    [[nodiscard]] uint32_t GetRenderState(RenderState state) const override;
    void SetStageState(uint32_t stage, StageState type, uint32_t value) override;
    [[nodiscard]] uint32_t GetStageState(uint32_t stage, StageState type) const override;
    void SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) override;
    [[nodiscard]] uint32_t GetSamplerState(uint32_t sampler, SamplerState type) const override;
    /// Takes a count of the new texture and gives back the old one's; a stage past the last is ignored.
    void SetTexture(uint32_t stage, BaseTexture* texture) override;
    /// Slots that are none of the view, projection, texture or world matrices are not kept.
    void SetTransform(TransformSlot slot, const Matrix4& matrix) override;
    /// The identity for a slot that is not kept.
    [[nodiscard]] Matrix4 GetTransform(TransformSlot slot) const override;
    Result SetLight(uint32_t index, const Light& light) override;
    Result LightEnable(uint32_t index, bool on) override;
    void SetMaterial(const Material& material) override { material_ = material; }
    /// A viewport of no size, or a depth range outside 0..1 or reversed, is refused.
    Result SetViewport(const Viewport& viewport) override;
    [[nodiscard]] Viewport GetViewport() const override { return viewport_; }
    void SetScissorRect(const Rect& rect) override { scissor_ = rect; }
    [[nodiscard]] Rect GetScissorRect() const override { return scissor_; }

protected:
    /// The start states, no textures bound, identity transforms, no lights, and a viewport and scissor over the whole
    /// of a target of that size.
    void RestartStates(bool depthBuffer, uint32_t width, uint32_t height);
    /// Gives back the counts of every bound texture.
    void UnbindTextures();

    RenderStates renderStates_{};
    StageStates stageStates_{};
    SamplerStates samplerStates_{};
    std::array<BaseTexture*, kMaxSamplers> textures_{};
    Matrix4 view_;
    Matrix4 projection_;
    std::array<Matrix4, kWorldMatrixCount> world_{};
    std::array<Matrix4, kTextureTransformCount> textureMatrices_{};
    std::array<Light, kMaxLights> lights_{};
    std::array<bool, kMaxLights> lightOn_{};
    Material material_;
    Viewport viewport_;
    Rect scissor_;
};

}  // namespace platform::gfx
