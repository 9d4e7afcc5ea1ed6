// The stock vertex pipelines and the pixel-shader names that the shader registries hold, each pipeline with the
// vertex format whose rings carry its vertices, and the light mode the vertex streams light by.
#pragma once

#include "render/pipelines/shader_registry.h"

#include <cstdint>
#include <span>

namespace render {

/// How the vertex streams light: by the fixed-function lights, by vertex-program constants, or not at all.
enum class LightMode : int32_t { FixedFunction = 0, VertexConstants = 1, Unlit = 2 };

/// The nineteen pixel-shader names, each with an empty set-up.
void RegisterPixelShaderNames(PassTable& pixel);
/// The stock pipelines with their formats for the device's capabilities and their stream-outs: copy, lit stock,
/// cluster, bump cluster and shadow cluster.
void RegisterStockPipelines(PassTable& vertex);
/// Light mode by vertex-program support; lights, specular, local viewer and renormalisation off, ambient black. The
/// office, the front end and a match start from here.
void SelectLightMode();
[[nodiscard]] LightMode CurrentLightMode();
void SetLightMode(LightMode mode);
/// Scene code asks before some passes; every pass is drawn.
[[nodiscard]] bool RenderSkipQuery(int32_t any);
/// The copy stream: vertexCount vertices of the current pipeline's format from source to the stream-out
/// destination; gives the count.
uint32_t CopyStream(uint32_t vertexCount, const void* source);

}  // namespace render
