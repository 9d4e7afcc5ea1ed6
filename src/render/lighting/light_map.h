// The stadium light map: at the start of a match scene the stadium's static geometry is drawn once from above, in
// black on white, and the picture becomes soft shadow maps: a square texture of the chosen size, one of half that
// size, and a 1024 x 1024 byte map in main memory over 400 x 400 yards around the field's centre (0 lit, 255 full
// shadow). The maps live from the build to the free; a second build keeps the maps that exist.
#pragma once

#include "core/math/vector.h"
#include "platform/graphics/device.h"

#include <cstdint>
#include <span>

namespace render {

constexpr uint32_t kCpuMapSide = 1024;
constexpr float kLightMapYards = 400.0f;
constexpr float kLightMapHalfYards = 200.0f;
constexpr uint8_t kFullLight = 255;
constexpr uint32_t kBlurTaps = 5;
constexpr int32_t kBlurWeightSum = 66;

/// The main map's side: the request, at most the back buffer's width and height.
[[nodiscard]] uint32_t LightMapSize(uint32_t requested, uint32_t backWidth, uint32_t backHeight);

/// Draws and keeps the maps that do not exist yet (nothing for strength 0 or a blur count of 0); the device's
/// render target is restored at the end.
void LightMapBuild(void* view, uint32_t requestedSize, uint8_t strength, uint32_t mainBlurCount);
void LightMapFree();
/// Forgets the main map and clears both texture records.
void LightMapReset();

/// 255 less the map's shadow at a ground point; 255 without a map.
[[nodiscard]] uint8_t LightMapValue(float x, float y);
/// At a point above the ground, moved along the projection factors by its height.
[[nodiscard]] uint8_t LightMapValueAt(core::Vec3T point);
/// The projection factors from the third row of scene matrix 0.
void LightMapSetProjection();

[[nodiscard]] bool LightMapBuilding();
[[nodiscard]] bool LightMapHasMain();
[[nodiscard]] uint8_t LightMapStrength();
[[nodiscard]] platform::gfx::Texture* LightMapHalfTexture();
[[nodiscard]] platform::gfx::Texture* LightMapMainTexture();

/// Steps of the build, on square ARGB texels: each texel black with alpha 255 - blue (inverted) or blue; the 5 x 5
/// blur of the alpha over the interior (the two-texel border keeps its unblurred alpha); and the CPU map from the
/// alphas of a 1024 x 1024 mask.
void LightMapMask(std::span<uint32_t> texels, bool invert);
void LightMapBlur(std::span<uint32_t> texels, uint32_t side, uint32_t count);
void LightMapKeepCpuMap(std::span<const uint32_t> mask);

}  // namespace render
