// Character pose records for skinning: per model instance, the bone list that turns a pose's rotations into the
// palette of matrices the model is skinned with, reduced so that consecutive cluster entries of equal weight are
// computed once. The palette comes from the renderer's per-frame matrix pool, and without the character's bone
// matrices the renderer builds it; both are hooks that the renderer binds, so that poses are worked out with no window.
#pragma once

#include "anim/skeleton.h"

#include "core/math/matrix.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace anim {

inline constexpr uint32_t kMaxClusterEntries = 160;
inline constexpr uint16_t kClusterWeightOne = 4096;
inline constexpr uint16_t kNotComputed = 0xFFFF;
inline constexpr uint8_t kCopyBone = 255;
inline constexpr uint8_t kDropped = 255;

/// A cluster entry of a model as stored: the source bone (kCopyBone: copy), its parent entry and a 4096ths weight.
struct ReducedBone {
    uint8_t bone = 0;
    uint8_t parent = 0;
    uint16_t weight = 0;
};

/// What a pose record needs of the renderer's model view: its cluster entries and the skeleton it is attached to.
struct SkinView {
    std::span<const ReducedBone> clusters;
    const Skeleton* skeleton = nullptr;
};

struct CharacterPose {
    std::span<core::Mat4> palette;  ///< this frame's, from the renderer's pool
    std::vector<uint8_t> keep;      ///< per cluster entry, the entry whose result it uses
    uint32_t paletteLength = 0;
    std::vector<ReducedBone> reduced;
    std::span<const core::Mat4> bindPose;    ///< or empty: built from the skeleton's rest pose
    std::span<const core::Mat4> boneSource;  ///< the character's bone matrices
    const SkinView* lastView = nullptr;
    uint32_t rendererWord = 0;
};

/// The renderer's per-frame matrix pool; an empty span when it has no room.
using PaletteTake = std::span<core::Mat4> (*)(uint32_t count);
/// The renderer's palette from bind matrices, the reduced list and local matrices.
using PaletteBuild = void (*)(std::span<core::Mat4> palette, std::span<const core::Mat4> bind,
                              std::span<const ReducedBone> reduced, std::span<const core::Mat4> local);
void PoseSetRendererHooks(PaletteTake take, PaletteBuild build);

/// Room for the reduced list and the keep map; the last view forgotten.
void PoseInit(CharacterPose& pose, uint32_t boneCount, uint32_t flag);
void PoseFree(CharacterPose& pose);
void PoseSetSources(CharacterPose& pose, std::span<const core::Mat4> boneSource, std::span<const core::Mat4> bindPose);
/// Rebuilds the reduced list and keep map only when the view is new.
void PoseKeepMapUpdate(CharacterPose& pose, const SkinView* view);
/// This frame's palette: blended from the bone matrices when given (world, then local, twice the bone count),
/// else built by the renderer from the rotations.
void PoseEvaluateBones(const SkinView* view, CharacterPose& pose, std::span<const int16_t> rotations,
                       std::span<core::Mat4> boneMatrices);
/// palette[i] = the source matrix of the entry's bone blended toward its local matrix by the entry's weight.
void PoseBlendReduced(CharacterPose& pose, std::span<const core::Mat4> source, std::span<const ReducedBone> reduced,
                      std::span<const core::Mat4> local);

}  // namespace anim
