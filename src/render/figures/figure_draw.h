// The skinned draw of the skivor figures and head skivor characters: the shared body and base head of the skivor
// model file, and the separate hand models for a figure that wears them in place of its body's own hands, each
// cluster carried by its bone, placed by the character's world matrix and dressed in the colours of
// the person's looks (skin and hair from their palettes, the eyes, and the outfit's colour numbers). Each figure keeps
// its own material lists and a small texture for each surface it wears, rebuilt when its looks change and freed
// with the population. Its records join the frame's cluster batch, which draws them with the scene's camera and
// lights when the scene flushes it.
#pragma once

#include "render/figures/character.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_parts.h"
#include "render/models/model_image.h"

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

/// A figure leads a group of its own, or follows the group drawn before it and is drawn in that group's pose (the
/// pose of the group's first figure that was not culled), evaluating none of its own.
enum class FigureGroup : uint8_t { Leads, Follows };

/// The swap group of the body model that holds its own hands.
inline constexpr uint32_t kBodyHandsGroup = 10;
/// The swap group of the body model that holds its legs: trousers (variant 0) or shorts (variant 1).
inline constexpr uint32_t kBodyLegsGroup = 14;
/// The swap group of the hat model: hidden while the figure wears no hat.
inline constexpr uint32_t kHatSwapGroup = 5;
/// The hands a figure is drawn with: the variant that its body's own-hands group shows (kSwapHidden hides them),
/// and the displays of the separate hand models, left and right (a hand without a display, or whose display has no
/// view, is not worn).
struct FigureHands {
    int8_t bodyHands = 0;
    std::array<SkivorPartDisplay*, kSkivorHands> displays{};
};

/// Adds the figure of that change record to the frame's cluster batch where its character stands, in its bones'
/// pose when the character has one (else at rest), its head in the record's face shape, with vertex alpha from the
/// fade (0 to 1). Above 0.99 its records
/// wait in the batch for the scene's flush; at 0.99 or below the batch is flushed, the figure is drawn into the depth
/// buffer alone and flushed, then blended over what is behind it and flushed. False, with nothing drawn, when the
/// shared models are not loaded, the fade is 0 or less, or (culled by view) the frame's level-of-detail pass found
/// the figure's box off the screen. Without hands the figure shows its body's own.
bool FigureDraw(uint32_t record, const Character& character, float fade, FigureCulling culling = FigureCulling::ByView,
                FigureGroup group = FigureGroup::Leads, const FigureHands* hands = nullptr);
/// Every figure's drawing data (its surface textures and its models' materials) is built afresh at his next draw,
/// as after the scene's materials were bound anew.
void FigureLooksRefresh();
/// Frees every figure's materials and textures, empties the batch of what it still holds, and takes the figures off
/// the level-of-detail list; the figure models belong to the skivor model files.
void FigureDrawsRelease();

/// How many times the record's figure was drawn since the counts were reset.
[[nodiscard]] uint32_t FigureDrawCount(uint32_t record);
/// How many poses the draws evaluated since the counts were reset.
[[nodiscard]] uint32_t FigurePoseCount();
/// The shared head cache that the figures' shaped heads are written into for the frame: made once, at the first
/// figure with a face shape, and freed with the figures.
struct FigureHeadCacheState {
    bool made = false;
    uint32_t bytes = 0;
    uint32_t used = 0;
    uint32_t creations = 0;  ///< since the program started
};
[[nodiscard]] FigureHeadCacheState FigureHeadCache();
void FigureDrawCountsReset();

}  // namespace render
