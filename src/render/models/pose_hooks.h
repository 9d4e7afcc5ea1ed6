// The renderer's side of character skinning: the animation system works out poses with no window and asks the
// renderer, through two hooks, for this frame's palette room and for a palette built from bind and local matrices.
// Binding them here keeps the animation code free of the renderer.
#pragma once

#include "anim/skin_pose.h"

#include "core/math/matrix.h"

#include <cstdint>
#include <span>

namespace render {

/// This frame's room for a palette, from the pose buffer's current half; empty when the half is full.
[[nodiscard]] std::span<core::Mat4> PoseTakePalette(uint32_t count);
/// The palette built from the bind matrices toward the local ones, entry by entry, as the pose buffer builds it.
void PoseBuildPalette(std::span<core::Mat4> palette, std::span<const core::Mat4> bind,
                      std::span<const anim::ReducedBone> reduced, std::span<const core::Mat4> local);
/// Gives the animation system the two hooks above.
void PoseHooksBind();
/// Takes them back, as the renderer stops.
void PoseHooksUnbind();

}  // namespace render
