/*
 * Lends the animation system two functions, one that takes palette room from the pose buffer and
 * one that fills it, which stay in force from PoseHooksBind to PoseHooksUnbind.
 */
#include "render/models/pose_hooks.h"

#include "render/models/mesh_drawing.h"

#include <vector>

namespace render {

static_assert(sizeof(anim::ReducedBone) == sizeof(PoseBone), "a cluster entry and a pose bone share one layout");

std::span<core::Mat4> PoseTakePalette(uint32_t count)
{
    MatrixSpan span;
    if (!PoseSpanAlloc(span, count))
        return {};
    return {span.matrices, span.count};
}

void PoseBuildPalette(std::span<core::Mat4> palette, std::span<const core::Mat4> bind,
                      std::span<const anim::ReducedBone> reduced, std::span<const core::Mat4> local)
{
    std::vector<PoseBone> bones;
    bones.reserve(reduced.size());
    for (const anim::ReducedBone& entry : reduced)
        bones.push_back({entry.bone, entry.parent, entry.weight});
    // The span only wraps the caller's palette, so PoseBuild writes straight into it and nothing
    // has to be copied back.
    const MatrixSpan span{palette.data(), static_cast<uint32_t>(palette.size())};
    PoseBuild(span, bind, bones, local);
}

void PoseHooksBind()
{
    anim::PoseSetRendererHooks(PoseTakePalette, PoseBuildPalette);
}

void PoseHooksUnbind()
{
    anim::PoseSetRendererHooks(nullptr, nullptr);
}

}  // namespace render
