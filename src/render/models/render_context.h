// The render context: what is current while models are drawn. The model whose chunks are drawn and its material
// list, the applied material and pass object, the blend mode, the default texture that stands in where a material
// names none, fog, and depth bias. It is cleared at every scene and owns no memory. Applying the material that is
// already applied sends nothing; texture binds, sampler states and constants go through the device layer's caches.
#pragma once

#include "render/models/materials.h"
#include "render/models/model_image.h"

#include <array>
#include <cstdint>

namespace render {

/// Blend modes; the modes without a row of states (0, 3, 4) are only remembered.
enum class BlendMode : uint8_t {
    None = 0,
    Opaque = 1,
    Alpha = 2,
    Kept3 = 3,
    Kept4 = 4,
    Additive = 5,
    AlphaAdditive = 6,
    AlphaAdditive2 = 7,
    KeepDestination = 8,
    ColourAdditive = 9,
    Screen = 10,
};

inline constexpr uint32_t kDefaultAlphaRef = 60;
inline constexpr float kMaxDepthBias = 16.0f;

void ContextInit();
/// Pointers null, blend mode None, flag 0.
void ContextClear();
/// Cleared, the pose buffer flipped and the matrix buffer emptied, the default pass applied and the defaults set.
void ContextBeginScene();
/// Blend mode Opaque, no material, the render-state defaults.
void ContextResetBlend();
void ContextSetModel(const ModelContext* model);
[[nodiscard]] const ModelContext* ContextModel();
/// That level's chunks become current when the level has an image; otherwise the current model stays.
void ContextSetLodLevel(ModelLodSet& set, uint32_t level);
/// Handed to every stream-out operation of a draw.
void ContextSetUserValue(uintptr_t value);
[[nodiscard]] uintptr_t ContextUserValue();
void ContextSetMaterialList(const MaterialList* list);
[[nodiscard]] const MaterialList* ContextMaterialList();
/// Null is the default pass; a pass that is not the applied one runs its setup.
void ContextSetPass(PassObject* pass);
[[nodiscard]] PassObject* ContextPass();
[[nodiscard]] const Material* ContextMaterial();

/// Binds the material's pass, textures and slot constants, disables the later stages and sends its texture
/// transforms; null applies the default pass.
void MaterialApply(const Material* material);
/// The material at that index of the current list (none past its end or without a list).
void MaterialApplyIndex(int32_t index);
/// A null texture binds the default texture without palette; the texture's address modes go to the sampler.
void ContextBindSlot(uint32_t stage, TextureRecord* texture, ClutRecord* clut);
/// Null restores the built-in white texture.
void SetDefaultTexture(TextureRecord* texture);
[[nodiscard]] TextureRecord* DefaultTexture();
/// The texture matrix: scale (su, sv) and offset (tu, tv) of the coordinates.
void SetTextureTransform(float su, float sv, float tu, float tv);

void SetBlendMode(BlendMode mode);
[[nodiscard]] BlendMode CurrentBlendMode();
void SetDepthTest(platform::gfx::Compare function, bool write);
void SetDepthRange(float minZ, float maxZ);
void RestoreDepthRange();
void RenderStateDefaults();

/// Stores the switch and applies the fog; the state before, which callers restore after their drawing.
bool FogEnable(bool on);
/// Take effect at the next FogEnable.
void FogSetMode(platform::gfx::FogMode mode);
void FogSetRange(float start, float end);
/// The colour is sent at once; the other two are kept.
void FogSetColour(float a, float b, uint32_t colour);
void FogSetDensity(float density);
/// Vertex fog, else table fog over the fixed range.
void SetVertexFog(bool on);

/// A bias from 0 to 16 that pulls the drawing towards the eye: the device's depth bias when it has one, else a
/// scaled projection whose step suits the distance of the eye point.
void DepthBiasSet(float bias, const std::array<float, 3>& eyePoint);
void DepthBiasSetAt(float bias);
void DepthBiasClear();
/// Forgets the last bias, so the clear is sent even when the bias was 0.
void DepthBiasForceClear();
void DepthBiasUseDevice(bool on);

/// The renderer's start and stop: registries, pools, buffers and the context, in their order.
void RenderStart();
void RenderStop();

}  // namespace render
