// The skinned draw of the skivor figures and head skivor characters: the shared body and base head of the skivor
// model file, each cluster carried by its bone, placed by the character's world matrix and dressed in the colours of
// the person's looks (skin and hair from their palettes, the eyes, and the outfit's colour numbers). Each figure keeps
// its own material lists and a small texture for each surface it wears, rebuilt when its looks change and freed
// with the population. The draw uses the vertex pipeline, camera and lights that the scene around it set up.
#pragma once

#include "render/figures/character.h"
#include "render/figures/skivor_looks.h"
#include "render/model_image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace render {

/// What a figure's materials are dressed as.
enum class FigureSurface : uint8_t { Skin, Hair, Eye, Brow, Shirt, Trousers, Shoes, Headwear, Count };
inline constexpr size_t kFigureSurfaces = static_cast<size_t>(FigureSurface::Count);
/// One colour a surface, 0xAARRGGBB.
using FigureSwatches = std::array<uint32_t, kFigureSurfaces>;

/// The surface a skivor material is drawn as; none for a material that figures do not wear.
[[nodiscard]] std::optional<FigureSurface> FigureSurfaceOf(std::string_view material);
/// The colours of the looks: skin, hair and eyes by their colour numbers, the shirt, trousers, shoes and headwear
/// by the outfit's. A colour number that names no colour gives that surface's plain tone.
[[nodiscard]] FigureSwatches FigureSwatchesOf(const SkivorAppearance& looks);

/// Whether a figure may be left out where the frame's level-of-detail pass found it outside the view: figures of
/// the scene are, a figure drawn into a menu's box with a camera of its own is not.
enum class FigureCulling : uint8_t { ByView, Never };

/// Every figure is a candidate of the lighter characters' level-of-detail list from its first draw until the
/// figures are released, measured by this box about its feet (minimum x, y, z, maximum x, y, z in yards).
inline constexpr BoundingBox kFigureBox{{-0.5f, 0, -0.5f}, {0.5f, 2.0f, 0.5f}};

/// Draws the figure of that change record where its character stands, in its bones' pose when the character has
/// one (else at rest), with vertex alpha from the fade (0 to 1); below 0.99 it is drawn into the depth buffer first
/// and then blended over what is behind it. False, with nothing drawn, when the shared models are not loaded, the
/// fade is 0 or less, or (culled by view) the frame's level-of-detail pass found the figure's box off the screen.
bool FigureDraw(uint32_t record, const Character& character, float fade, FigureCulling culling = FigureCulling::ByView);
/// Frees every figure's materials and textures and takes the figures off the level-of-detail list; the figure
/// models belong to the skivor model files.
void FigureDrawsRelease();

/// How many times the record's figure was drawn since the counts were reset.
[[nodiscard]] uint32_t FigureDrawCount(uint32_t record);
void FigureDrawCountsReset();

}  // namespace render
