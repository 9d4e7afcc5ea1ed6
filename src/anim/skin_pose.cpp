/*
 * Turns a character's bone rotations into the matrix palette its model is skinned with.
 * PoseKeepMapUpdate first reduces the view's cluster entries into the pose; PoseEvaluateBones then
 * takes a palette of that reduced length, so the order of the two matters. With room for world and
 * local matrices it blends them here through PoseBlendReduced, otherwise it hands bind and local
 * matrices to the bound build hook. The hooks and the scratch matrices are shared by all poses.
 */
#include "anim/skin_pose.h"

#include "anim/pose.h"

#include "core/math/matrix_library.h"

#include <algorithm>

namespace anim {
namespace {

constexpr float kWeightScale = 1.0f / kClusterWeightOne;
constexpr int kRestToPose = 4;  // rest angles are 4096 to the turn, pose angles 65536

// One scratch set serves all characters: each evaluation without bone matrices overwrites local,
// and bind too when the pose brings no bind matrices, so such evaluations must not overlap.
struct {
    PaletteTake take = nullptr;
    PaletteBuild build = nullptr;
    std::array<core::Mat4, kMaxBones> local{};
    std::array<core::Mat4, kMaxBones> bind{};
} state;

// Two passes: the first marks an entry dropped when its weight equals that of the last kept entry,
// the second points each dropped entry at that kept one. Full weights are never merged. Weights
// 4096, 4096, 2048, 2048, 1024 give keep 0, 1, 2, 2, 4, and entry 3 gets the weight kNotComputed.
void Rebuild(CharacterPose& pose, std::span<const ReducedBone> clusters)
{
    // The cap of 160 also keeps each index below kDropped (255), so a kept index cannot be
    // mistaken for the mark.
    const size_t n = std::min<size_t>(clusters.size(), kMaxClusterEntries);
    pose.reduced.assign(clusters.begin(), clusters.begin() + static_cast<std::ptrdiff_t>(n));
    pose.keep.assign(kMaxClusterEntries, 0);
    uint16_t keptWeight = 0;
    bool anyKept = false;
    for (size_t i = 0; i < n; ++i) {
        const uint16_t weight = clusters[i].weight;
        if (anyKept && weight != kClusterWeightOne && weight == keptWeight) {
            pose.keep[i] = kDropped;
            continue;
        }
        pose.keep[i] = static_cast<uint8_t>(i);
        keptWeight = weight;
        anyKept = true;
    }
    uint8_t lastKept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (pose.keep[i] != kDropped) {
            lastKept = pose.keep[i];
            continue;
        }
        pose.keep[i] = lastKept;
        pose.reduced[i].weight = kNotComputed;
    }
}

// Each matrix stays relative to the bone's parent; nothing is accumulated along the hierarchy. A
// rest angle of 1024, a quarter turn, becomes 16384; 2048 becomes 32768, which wraps to -32768 in
// 16 bits and is still the same half turn.
void BuildBind(const Skeleton& skeleton)
{
    for (size_t i = 0; i < skeleton.bones.size() && i < state.bind.size(); ++i) {
        const SkeletonBone& bone = skeleton.bones[i];
        state.bind[i] = EulerToMatrix({static_cast<int16_t>(bone.restAngles[0] << kRestToPose),
                                       static_cast<int16_t>(bone.restAngles[1] << kRestToPose),
                                       static_cast<int16_t>(bone.restAngles[2] << kRestToPose)});
        core::Mat4SetRow(state.bind[i], core::kRowPosition, bone.offset);
    }
}

}  // namespace

void PoseSetRendererHooks(PaletteTake take, PaletteBuild build)
{
    state.take = take;
    state.build = build;
}

void PoseInit(CharacterPose& pose, uint32_t, uint32_t)
{
    pose = CharacterPose{};
    pose.reduced.reserve(kMaxClusterEntries);
    pose.keep.assign(kMaxClusterEntries, 0);
}

void PoseFree(CharacterPose& pose)
{
    pose.reduced = {};
    pose.keep = {};
    // Forgetting the view makes the next PoseKeepMapUpdate rebuild the lists even for the view
    // used last.
    pose.lastView = nullptr;
}

// Only spans are stored, so the matrices must outlive their use by the pose. PoseInit resets both,
// so the sources are set after it.
void PoseSetSources(CharacterPose& pose, std::span<const core::Mat4> boneSource, std::span<const core::Mat4> bindPose)
{
    pose.boneSource = boneSource;
    pose.bindPose = bindPose;
}

void PoseKeepMapUpdate(CharacterPose& pose, const SkinView* view)
{
    // Views are told apart by address alone: entries changed inside the same view are not picked
    // up until lastView is reset.
    if (!view || view == pose.lastView)
        return;
    Rebuild(pose, view->clusters);
    pose.lastView = view;
}

void PoseEvaluateBones(const SkinView* view, CharacterPose& pose, std::span<const int16_t> rotations,
                       std::span<core::Mat4> boneMatrices)
{
    if (!view || view->clusters.empty() || !view->skeleton || !state.take)
        return;
    const Skeleton& skeleton = *view->skeleton;
    const auto bones = static_cast<uint32_t>(std::min<size_t>(skeleton.bones.size(), kMaxBones));
    pose.palette = state.take(static_cast<uint32_t>(pose.reduced.size()));
    pose.paletteLength = static_cast<uint32_t>(pose.palette.size());
    if (pose.palette.empty())
        return;
    // The caller's span is split in halves: with 20 bones it must hold 40 matrices, world in 0 to
    // 19 and local in 20 to 39. A shorter span takes the renderer's path below.
    if (boneMatrices.size() >= 2ull * bones) {
        const std::span<core::Mat4> world = boneMatrices.first(bones);
        const std::span<core::Mat4> local = boneMatrices.subspan(bones, bones);
        BoneMatricesFromAngles({}, world, skeleton, bones, rotations, core::Mat4Identity());
        // Stops at the last bone with all three angles, so a short rotation list is never read
        // past its end.
        for (uint32_t i = 0; i < bones && i * 3 + 2 < rotations.size(); ++i) {
            local[i] = EulerToMatrix({rotations[i * 3], rotations[i * 3 + 1], rotations[i * 3 + 2]});
            core::Mat4SetRow(local[i], core::kRowPosition, skeleton.bones[i].offset);
        }
        PoseBlendReduced(pose, world, pose.reduced, local);
        return;
    }
    // These local matrices carry rotation only; the bones' offsets reach the build hook through
    // the bind matrices made by BuildBind.
    for (uint32_t i = 0; i < bones && i * 3 + 2 < rotations.size(); ++i)
        state.local[i] = EulerToMatrix({rotations[i * 3], rotations[i * 3 + 1], rotations[i * 3 + 2]});
    std::span<const core::Mat4> bind = pose.bindPose;
    if (bind.empty()) {
        BuildBind(skeleton);
        bind = std::span(state.bind).first(bones);
    }
    if (state.build)
        state.build(pose.palette, bind, pose.reduced, std::span(state.local).first(bones));
}

void PoseBlendReduced(CharacterPose& pose, std::span<const core::Mat4> source, std::span<const ReducedBone> reduced,
                      std::span<const core::Mat4> local)
{
    const vektal::Exports& vek = core::Vek();
    // Entry 0 is not written here. A dropped entry leaves its palette slot untouched, since the
    // keep map names the entry whose result stands for it. A weight of 2048 becomes a blend factor
    // of 0.5.
    for (size_t i = 1; i < reduced.size() && i < pose.palette.size(); ++i) {
        const ReducedBone& entry = reduced[i];
        if (entry.weight == kNotComputed || entry.bone >= source.size() || entry.bone >= local.size())
            continue;
        vek.VekBlendRot(&pose.palette[i], &source[entry.bone], &local[entry.bone],
                        static_cast<float>(entry.weight) * kWeightScale);
    }
}

}  // namespace anim
