// The pose of each person on the field as the rules see it. A person's animation tracks, evaluated on the player
// skeleton of the animation data, give every bone its place, so that hands meet the ball, a foot meets a held ball
// and a knee touches the ground with no window open. A pose is worked out from the tracks when a bone is asked for,
// and kept only until the tracks move on: it is no state of its own, so a snapshot, a replay and a watched match all
// see the same bones. Without the skeleton (banks given by a test) no pose is known and every bone reads as the
// person's root.
#pragma once

#include "anim/skeleton.h"
#include "core/math/matrix.h"
#include "core/math/vector.h"

#include <cstdint>
#include <optional>
#include <span>

namespace match {

struct FieldEntity;

/// Reads the player skeleton from the animation data that the banks came from; false when the data has none or it
/// does not decode. With no animation data open (banks given by a test) nothing is read and the answer is true.
[[nodiscard]] bool FigurePosesStart();
void FigurePosesStop();
[[nodiscard]] bool FigurePosesKnown();
/// The bone's matrix in the person's own frame (the figure frame that the world matrix places), from his current
/// animation; nothing without a skeleton, for a bone the skeleton lacks or for a person with no tracks.
[[nodiscard]] std::optional<core::Mat4> EntityPoseBoneMatrix(const FieldEntity& entity, int32_t bone);
/// Every bone's matrix in the person's own frame, indexed by bone, for a reader of many bones at once; empty where
/// EntityPoseBoneMatrix has nothing. The span lasts until his tracks move on or another person's pose is read. A
/// reader of the first bones only names how many: the span holds those, and the rest are made when one asks.
[[nodiscard]] std::span<const core::Mat4> EntityPoseBoneMatrices(const FieldEntity& entity,
                                                                 uint32_t bones = anim::kMaxBones);
/// The root motion of one animation since it was last taken: the turn and the planar travel (field yards) that its
/// tracks ask of the person's facing and position. Each part is present only when a track of the animation takes
/// that part of its root out.
struct RootMotion {
    std::optional<int32_t> yaw;
    std::optional<core::Vec2T> shift;
};
/// Takes out the root motion that the tracks of one animation have given the person's root since it was last taken.
/// Unlike a bone's reading this moves the tracks' root marks on, so the animation stage calls it once a frame.
[[nodiscard]] RootMotion EntityTakeRootMotion(FieldEntity& person, uint16_t animation);

}  // namespace match
