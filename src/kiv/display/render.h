// Rendering, bounds and masks. The runtime draws nothing itself: walking the display lists it keeps the combined
// matrix and colour transform of the instance being drawn, hands them to the host, and asks the host to draw
// shapes and text layouts. Masks are drawn twice, opening before the siblings they cover and closing after the
// last of them. Every stack is a fixed array: a deeper push is refused and its pop skipped.
#pragma once

#include <cstdint>

#include "kiv/display/display_list.h"

namespace kiv {

/// Draw modes handed to the host.
enum class KivDrawMode : int32_t { EndMask = -1, Normal = 0, BeginMask = 1 };

inline constexpr uint32_t kDrawStackDepth = 16;
inline constexpr uint32_t kMaxOpenMasks = 32;

/// Bits of the runtime's render flag word.
namespace kiv_render {
/// Instances hand their combined transforms over as entries of the transform stack, where the host reads them,
/// in place of `SetTransform` and `SetColorTransform` calls.
inline constexpr uint32_t kTransformStackMode = 0x4;
}  // namespace kiv_render

/// Sets the render flag word (the host's install sets the transform-stack mode).
void KivSetRenderFlags(uint32_t flags);
[[nodiscard]] uint32_t KivRenderFlags();
/// Draws every level root that shows a movie, lowest level first.
void KivRenderLevels();
/// Draws one sprite's display list with its masks; children that are not masks take `mode`, so that the content
/// of a sprite drawn as a mask goes into the mask.
void KivDrawDisplayList(KivCIH& sprite, KivDrawMode mode = KivDrawMode::Normal);
/// Pushes refused since start for want of stack room.
[[nodiscard]] uint32_t KivDrawRefusals();
/// Back to the identity transform and empty stacks.
void KivResetDrawContext();

}  // namespace kiv
