/*
 * Holds what the game set in arrays and fields indexed by state, stage or slot number. Each index
 * from a caller is checked before it reaches an array: the setters without a result drop a bad
 * one, while the light and viewport setters answer InvalidCall. The texture slots own something,
 * one count for each binding, so this code changes them only by swapping counts in SetTexture or
 * through UnbindTextures, which both the restart and the destructor use.
 */
#include "platform/graphics/state_device.h"

namespace platform::gfx {
namespace {

constexpr uint32_t Number(TransformSlot slot)
{
    return static_cast<uint32_t>(slot);
}

/// Where a numbered slot of a run of matrices falls in it, or the run's size when outside.
constexpr uint32_t IndexIn(TransformSlot slot, TransformSlot first, uint32_t count)
{
    // For a run of 4 that starts at 10, slot 12 gives 2, while 9 and 14 both give 4, which callers
    // take as "not in this run".
    const uint32_t n = Number(slot);
    return n >= Number(first) && n < Number(first) + count ? n - Number(first) : count;
}

}  // namespace

StateDevice::~StateDevice()
{
    // The derived back end is already destroyed when this runs, so one whose textures need its
    // context must have called UnbindTextures itself before.
    UnbindTextures();
}

void StateDevice::SetRenderState(RenderState state, uint32_t value)
{
    if (static_cast<uint32_t>(state) < kRenderStateCount)
        renderStates_[static_cast<uint32_t>(state)] = value;
}

uint32_t StateDevice::GetRenderState(RenderState state) const
{
    return static_cast<uint32_t>(state) < kRenderStateCount ? renderStates_[static_cast<uint32_t>(state)] : 0;
}

void StateDevice::SetStageState(uint32_t stage, StageState type, uint32_t value)
{
    if (stage < kMaxSamplers && static_cast<uint32_t>(type) < kStageStateCount)
        stageStates_[stage][static_cast<uint32_t>(type)] = value;
}

uint32_t StateDevice::GetStageState(uint32_t stage, StageState type) const
{
    if (stage < kMaxSamplers && static_cast<uint32_t>(type) < kStageStateCount)
        return stageStates_[stage][static_cast<uint32_t>(type)];
    return 0;
}

void StateDevice::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value)
{
    if (sampler < kMaxSamplers && static_cast<uint32_t>(type) < kSamplerStateCount)
        samplerStates_[sampler][static_cast<uint32_t>(type)] = value;
}

uint32_t StateDevice::GetSamplerState(uint32_t sampler, SamplerState type) const
{
    if (sampler < kMaxSamplers && static_cast<uint32_t>(type) < kSamplerStateCount)
        return samplerStates_[sampler][static_cast<uint32_t>(type)];
    return 0;
}

void StateDevice::SetTexture(uint32_t stage, BaseTexture* texture)
{
    if (stage >= kMaxSamplers)
        return;
    if (texture != nullptr)
        texture->AddRef();
    // The new count is taken before the old one is given back: when the same texture is bound
    // again, this binding may hold its last count.
    if (textures_[stage] != nullptr)
        textures_[stage]->Release();
    textures_[stage] = texture;
}

void StateDevice::SetTransform(TransformSlot slot, const Matrix4& matrix)
{
    if (slot == TransformSlot::View)
        view_ = matrix;
    else if (slot == TransformSlot::Projection)
        projection_ = matrix;
    else if (const uint32_t t = IndexIn(slot, TransformSlot::Texture0, kTextureTransformCount);
             t < kTextureTransformCount)
        textureMatrices_[t] = matrix;
    else if (const uint32_t w = IndexIn(slot, TransformSlot::World, kWorldMatrixCount); w < kWorldMatrixCount)
        world_[w] = matrix;
}

Matrix4 StateDevice::GetTransform(TransformSlot slot) const
{
    if (slot == TransformSlot::View)
        return view_;
    if (slot == TransformSlot::Projection)
        return projection_;
    if (const uint32_t t = IndexIn(slot, TransformSlot::Texture0, kTextureTransformCount); t < kTextureTransformCount)
        return textureMatrices_[t];
    if (const uint32_t w = IndexIn(slot, TransformSlot::World, kWorldMatrixCount); w < kWorldMatrixCount)
        return world_[w];
    return {};
}

Result StateDevice::SetLight(uint32_t index, const Light& light)
{
    if (index >= kMaxLights)
        return Result::InvalidCall;
    lights_[index] = light;
    return Result::Ok;
}

Result StateDevice::LightEnable(uint32_t index, bool on)
{
    if (index >= kMaxLights)
        return Result::InvalidCall;
    // The switch is kept apart from the light's values, so SetLight alone does not turn a light
    // on.
    lightOn_[index] = on;
    return Result::Ok;
}

Result StateDevice::SetViewport(const Viewport& viewport)
{
    const Viewport& v = viewport;
    // Together the depth tests keep 0 <= minZ <= maxZ <= 1; an equal pair such as 0.5 and 0.5
    // passes. A refused viewport leaves the previous one in force.
    if (v.width == 0 || v.height == 0 || v.minZ < 0.0f || v.maxZ > 1.0f || v.minZ > v.maxZ)
        return Result::InvalidCall;
    viewport_ = viewport;
    return Result::Ok;
}

void StateDevice::RestartStates(bool depthBuffer, uint32_t width, uint32_t height)
{
    StartStates(renderStates_, stageStates_, samplerStates_, depthBuffer);
    // The slots hold counts, so they cannot just be filled with empty values like the arrays
    // below.
    UnbindTextures();
    view_ = {};
    projection_ = {};
    world_.fill({});
    textureMatrices_.fill({});
    lights_.fill({});
    lightOn_.fill(false);
    material_ = {};
    viewport_ = {0, 0, width, height, 0.0f, 1.0f};
    scissor_ = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

void StateDevice::UnbindTextures()
{
    // The loop variable is a reference so that the slot itself is cleared; a later call, such as
    // the destructor's after a restart, then finds null and releases nothing twice.
    for (BaseTexture*& texture : textures_) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
}

}  // namespace platform::gfx
