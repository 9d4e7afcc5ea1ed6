// Skeletons and the procedural work on poses: a skeleton image of a data file is checked and decoded once into the
// native record below (its bones, names, offsets from their parents, rest angles and hierarchy), then turns poses
// (three 16-bit angles per bone) into bone matrices along the hierarchy. A chain of bones can be bent by
// cyclic-coordinate-descent inverse kinematics until its end reaches a target (a hand to the ball, a foot to the
// ground), or its end bone aimed at a point (a head looking at something). Every bone comes after its parent, so
// that the bones can be posed in index order.
//
// Angles: pose angles are 65536 to the turn, rest angles 4096 to the turn, and the solver works in binary angles of
// 2^24 to the turn. Matrices are row-major with the position in the last row, a point transformed as p x M.
#pragma once

#include "core/last_error.h"
#include "core/math/matrix.h"
#include "core/math/quaternion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace anim {

inline constexpr uint32_t kMaxBones = 64;
inline constexpr uint32_t kBoneNameChars = 16;
/// The stored layout of a skeleton image.
inline constexpr uint32_t kSkelBoneCountAt = 2;
inline constexpr uint32_t kSkelRootNodeAt = 4;
inline constexpr uint32_t kSkelBoneTableAt = 8;
inline constexpr uint32_t kSkelBonesAt = 16;
inline constexpr uint32_t kSkelBoneBytes = 16;
inline constexpr uint32_t kSkelParentAt = 12;  ///< within a bone record, after the three floats
inline constexpr uint32_t kSkelRestAnglesAt = 1040;
inline constexpr uint32_t kSkelRestAngleBytes = 6;
inline constexpr uint32_t kSkelTableEntryBytes = 20;
inline constexpr uint32_t kSkelNodeHeaderBytes = 8;
inline constexpr uint8_t kSkelRelocated = 0x80;

struct SkeletonBone {
    std::string name;
    core::Vec3T offset{};                 ///< from the parent
    std::array<int16_t, 3> restAngles{};  ///< 4096 to the turn
    int16_t parent = -1;
    std::vector<uint8_t> children;  ///< in hierarchy order
    uint32_t data = 0;              ///< offset of the bone's data, which belongs to the character models
};

struct Skeleton {
    uint8_t flags = 0;
    uint8_t root = 0;
    std::vector<SkeletonBone> bones;
    std::vector<std::byte> bytes;
};

/// A pose to turn into matrices.
struct SkelPose {
    core::Vec3T root{};
    int32_t heading = 0;                 ///< binary angle about Y
    std::span<int16_t> angles;           ///< three per bone, 65536 to the turn
    std::span<core::Mat4> matrices;      ///< one per bone
    std::span<core::QuatT> quaternions;  ///< one per bone, for the quaternion forms
    std::array<uint8_t, 4> kind{};       ///< chooses the operation table of SkelRunOp
};

core::ErrorCode SkelLibStart();
core::ErrorCode SkelLibStop();
[[nodiscard]] bool SkelLibIsUp();

/// Checks and decodes the image once; AnimBankDamaged when its offsets, counts or hierarchy do not hold together.
[[nodiscard]] core::ErrorCode SkelRelocate(Skeleton& skeleton);
/// A copy of the bytes, decoded; null (with the last error) when they are refused.
[[nodiscard]] std::unique_ptr<Skeleton> SkelLoad(std::span<const std::byte> image);

using SkelNodeVisit = void (*)(const Skeleton& skeleton, uint8_t bone, void* data);
/// Depth first from the bone: the bone, then each child's subtree in order.
void SkelWalk(const Skeleton& skeleton, uint8_t bone, SkelNodeVisit visit, void* data);
void SkelForEachBone(const Skeleton& skeleton, void (*visit)(uint32_t boneData, void* data), void* data);
/// The first bone of that name, or -1.
[[nodiscard]] int32_t SkelFindBone(const Skeleton& skeleton, std::string_view name);
void SkelMirrorRestAngles(Skeleton& destination, const Skeleton& source);
void SkelAnglesToQuats(const Skeleton& skeleton, SkelPose& pose);
void SkelQuatsToAngles(const Skeleton& skeleton, SkelPose& pose);
/// Root position, heading, then every bone: its offset and its rotation after its parent's matrix.
void SkelPoseMatrices(const Skeleton& skeleton, SkelPose& pose);
void SkelPoseMatricesQ(const Skeleton& skeleton, SkelPose& pose);
/// Runs operation 0 of the table that the pose's kind bytes choose.
void SkelRunOp(const Skeleton& skeleton, SkelPose& pose);
/// The rotation by three 16-bit angles, about X, then Y, then Z, with a zero position.
[[nodiscard]] core::Mat4 EulerToMatrix(const std::array<int16_t, 3>& angles);

/// Per listed bone: where its parent and it lie, and its radius.
struct BoneSphere {
    core::Vec3T parent{};
    core::Vec3T bone{};
    float radius = 0;
    float radiusSquared = 0;
};
void SkelBoneSpheres(const Skeleton& skeleton, std::span<const core::Mat4> matrices, std::span<const uint8_t> bones,
                     std::span<BoneSphere> out);

struct BoneChain {
    const Skeleton* skeleton = nullptr;
    uint32_t tag = 0;
    uint8_t firstSolved = 0;  ///< element index of the first bone the solver moves
    uint8_t endBone = 0;
    uint8_t results = 0;
    std::vector<uint8_t> bones;  ///< from the root to the end bone
};

/// One solved bone.
struct SolvedBone {
    std::array<int16_t, 3> angles{};
    uint8_t bone = 0;
};

/// Per bone: minimum and maximum offset from the rest angle of each axis, binary angles.
using JointLimits = std::array<int32_t, 6>;

/// Null when the end bone does not descend from the first bone to solve.
[[nodiscard]] std::unique_ptr<BoneChain> BoneChainBuild(const Skeleton& skeleton, uint8_t firstBone, uint8_t endBone,
                                                        uint32_t tag);
/// The world matrices of the elements from..to, each after the matrix before it (the first after parent).
void BoneChainMatrices(const BoneChain& chain, uint32_t from, uint32_t to, std::span<const int32_t> angles,
                       const core::Mat4& parent, std::span<core::Mat4> matrices);
/// The end bone's position, or the matrix of the given bone of the chain.
[[nodiscard]] core::Mat4 BoneChainEnd(const BoneChain& chain, const SkelPose& pose, std::optional<uint8_t> bone);
/// Bends the chain toward the target; the pose's angles change while write-back is on. The solved bones' count.
uint32_t BoneChainSolve(BoneChain& chain, std::span<SolvedBone> out, SkelPose& pose,
                        std::span<const JointLimits> limits, core::Vec3T target, uint32_t iterations);
/// Turns the end bone's forward axis toward the target; 1 when it turned.
uint32_t BoneChainAim(BoneChain& chain, std::span<SolvedBone> out, SkelPose& pose, core::Vec3T target);
void SkelSetLimits(bool on);
void SkelSetWriteBack(bool on);

/// The radius of each bone of the figure, for its collision spheres.
inline constexpr std::array<float, 32> kBoneRadii = {0.1f, 0.1f, 0.1f, 5.0f, 3.25f, 3.5f, 0.1f, 0.1f, 5.0f, 3.25f, 3.5f,
                                                     0.1f, 0.1f, 9.0f, 9.0f, 0.1f,  0.1f, 5.5f, 0.1f, 7.0f, 4.0f,  3.0f,
                                                     2.0f, 1.0f, 0.1f, 7.0f, 4.0f,  3.0f, 2.0f, 0.1f, 0.1f, 0.1f};

}  // namespace anim
