// The pass kinds under which skivor figures enter the frame's cluster batch, and the sort key of each of their
// records. A figure's surfaces are blended by their alpha (so that hair and eyelashes may fray) with no culling;
// a fading figure is first drawn into the depth buffer alone, its alpha tested against its fade, so that only its
// nearest surfaces are then blended over the room. Each run of a pass kind draws with the vertex alpha its records
// were submitted with, and gives the scene's vertex alpha back afterwards.
#pragma once

#include "render/figures/figure_draw.h"
#include "render/models/cluster_batch.h"

#include <cstdint>
#include <optional>

namespace render {

enum class FigurePass : uint8_t {
    Group,   ///< the head's groups and the extra groups
    Record,  ///< the figure's records drawn whole
    Fading,  ///< depth only, alpha tested at the fade
};

/// The render states of the pass kind; the fading kind's alpha reference is the one set last.
[[nodiscard]] const RenderStateSet& FigurePassStates(FigurePass pass);
/// The fading kind tests alpha at fade x 240 from now on.
void FigurePassSetFade(float fade);
/// The fading kind's alpha reference.
[[nodiscard]] uint32_t FigurePassFadeReference();

/// The word of a record's per-draw block that holds the vertex alpha (0 to 255) its run is drawn with.
inline constexpr size_t kFigureAlphaWord = 5;

/// The two models a figure is drawn with.
enum class FigureModelPart : uint8_t { Body, Head };
/// Where a figure material's records sort in the batch, and under which kind they are drawn in colour.
struct FigureSubmission {
    FigurePass pass;
    uint32_t sortKey;
};
/// The body is drawn whole; of the head the eyes come first, then the face, the brows and the hair, what has no
/// surface of its own, and the headwear last.
[[nodiscard]] FigureSubmission FigureSubmissionOf(FigureModelPart part, std::optional<FigureSurface> surface);

}  // namespace render
