// Key-frame decoding and pose evaluation. A character's pose for a frame is the weighted mix of the key frames in its
// pose blend list: each key frame is decoded (raw or bit-packed, optionally mirrored left for right) and mixed front
// to back into the character's pose record; hand poses and face morphs mix the same way; and a pose becomes bone
// matrices along the skeleton. Rotations are 16-bit angles (65536 to the turn) blended in 16-bit lanes, so that a
// blend between two angles always takes the short way round. Nothing here allocates.
//
// A key frame: a flag byte (raw bone count in its low 6 bits, anchors A and B in bits 6 and 7), an extension byte
// (bits 16-17 and the signs of 18-bit root coordinates), heading, root x, height and z, the anchors (three values in
// 1024ths of a yard each), then the rotations: three 16-bit values per bone, or bit-packed channels read through the
// animation's channel layout. A packed frame's values are dequantised with the layout's base and range; for a
// mirrored frame the values move to their mirror bones and take the mirrored base and range, which carry the
// negation of the second and third angles.
#pragma once

#include "anim/bank_image.h"
#include "anim/blend_list.h"
#include "anim/skeleton.h"

#include "core/math/matrix.h"
#include "core/math/quaternion.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace anim {

inline constexpr uint32_t kPoseValues = kMaxBones * 3 + 6;  ///< a triple per bone and two spare triples
inline constexpr uint32_t kMaxRawBones = 64;
inline constexpr float kPositionUnit = 1.0f / 4096;  ///< root positions, in yards
inline constexpr float kAnchorUnit = 1.0f / 1024;
inline constexpr float kHeightThreshold = 1.159353f;
inline constexpr uint32_t kMorphCount = 64;

enum class AnchorMode : uint8_t { FromFrame = 0, AnchorA = 1, AnchorB = 2 };

/// Flag bits of a key frame's first byte and of its extension byte.
enum KeyFrameFlag : uint8_t {
    kFrameBoneCountMask = 0x3F,
    kFrameHasAnchorA = 0x40,
    kFrameHasAnchorB = 0x80,
    kExtXHighMask = 0x03,
    kExtXNegative = 0x04,
    kExtZHighShift = 3,
    kExtZNegative = 0x20,
    kExtWideRoot = 0x80,
};

struct KeyFrameHeaderT {
    uint8_t flags = 0;
    uint8_t extension = 0;
    int16_t heading = 0;
    int32_t x = 0;  ///< 4096ths of a yard
    int16_t height = 0;
    int32_t z = 0;
    std::array<int16_t, 3> anchorA{};
    std::array<int16_t, 3> anchorB{};
};

struct PoseRecord {
    uint16_t boneCount = kMaxBones;
    uint16_t anchorBone = 0;
    core::Vec3T root{};    ///< x, height, z in yards
    core::Vec3T anchor{};  ///< yards
    int32_t heading = 0;   ///< binary angle
    std::array<int32_t, 3> anchorRotation{};
    std::array<int16_t, kPoseValues> rotations{};
};

/// Context flag bits.
enum PoseContextFlag : uint32_t {
    kPoseOneFingerBone = 0x80,   ///< only the first finger bone is cleared by the heading blend
    kPoseKeepFingers = 0x10000,  ///< the heading blend leaves the finger bones alone
};

struct PoseContext {
    PoseRecord pose;
    PoseRecord scratch;
    float heightScale = 1.0f;
    AnchorMode anchorMode = AnchorMode::FromFrame;
    uint32_t flags = 0;
};

/// The header's length (10, plus 6 per anchor) and where the rotations start.
[[nodiscard]] uint32_t KeyFrameHeaderLength(uint8_t flags);
/// Unpacks the header; the rotations' offset, or nothing when the frame is shorter than its header.
[[nodiscard]] std::optional<uint32_t> KeyFrameHeader(KeyFrameHeaderT& out, std::span<const std::byte> frame);
/// Every channel, five at a time while five are left; indexed mode stores each at its target value.
void ChannelsRead(std::span<const std::byte> data, std::span<int16_t> values, const ChannelLayout& layout,
                  bool indexed);
void KeyFrameDecode(PoseRecord& pose, PoseBlendEntry& entry, float heightScale, AnchorMode mode,
                    const ChannelLayout* layout);
void KeyFrameDecodeMirrored(PoseRecord& pose, PoseBlendEntry& entry, float heightScale, AnchorMode mode,
                            const ChannelLayout* layout);
/// The list's entries mixed front to back into the context's pose.
void PoseEvaluate(PoseContext& context, PoseBlendList& list);

/// Whether pose blends follow cubic curves through the neighbouring keys, or blend straight.
void PoseSetCubicKeys(bool on);
/// D = S + (D - S) x w: the root orientation through quaternions, then the bones.
void PoseBlend(const PoseRecord& source, PoseRecord& destination, const PoseRecord* previous, const PoseRecord* next,
               float w);
/// Also the root position, anchor vector and anchor rotation, then PoseBlend.
void PoseLerp(PoseRecord& destination, const PoseRecord& source, const PoseRecord* previous, const PoseRecord* next,
              float w);
/// One triple from the target (w = 0) to the current key (w = 1), through the neighbouring keys when it moves far.
void KeyInterpolateCubic(const int16_t* previous, const int16_t* current, const int16_t* next, int16_t* target,
                         float w);

struct HeadingSource {
    bool enabled = false;
    float weight = 0;        ///< only sources at weight 0 take part
    float sourceWeight = 0;  ///< times the animation's value: the contribution
    std::array<int32_t, 3> angles{};
};
void PoseHeadingBlend(PoseContext& context, std::span<const HeadingSource> sources, float animationValue);

struct HandPoseList {
    enum Flag : uint8_t { kMirrored = 0x01 };
    struct Entry {
        uint16_t pose = 0;
        float weight = 0;
    };
    uint8_t flags = 0;
    std::span<const Entry> entries;
};
/// The first hand pose copied into the rotations, each further one mixed in by one minus its weight.
void HandPoseApply(std::span<const std::span<const int16_t>> poses, const HandPoseList& list, PoseRecord& pose,
                   uint32_t firstValue);

/// A morph source: a count, then entries of a morph number (low 6 bits) and a weight (upper 10 bits).
void MorphWeightsRead(std::span<const uint16_t> source, std::span<float, kMorphCount> out);
struct MorphSource {
    std::span<const uint16_t> source;
    float factor = 0;
};
void MorphWeightsMix(std::span<float, kMorphCount> out, std::span<const MorphSource> list);
void MorphWeightsClear(std::span<float, kMorphCount> out);
void FloatsLerp(std::span<float> values, std::span<const float> targets, float t);
/// Heights above the threshold are stretched by the scale.
[[nodiscard]] float HeightScale(float height, float scale);

/// The world matrices from three 16-bit angles per bone; the root follows the transform. With quaternions wanted,
/// each bone's is its parent's times its own, normalised.
void BoneMatricesFromAngles(std::span<core::QuatT> quaternions, std::span<core::Mat4> world, const Skeleton& skeleton,
                            uint32_t count, std::span<const int16_t> angles, const core::Mat4& transform);
/// The local matrices of one figure's bones and the angles they were made from, kept between its poses: a bone whose
/// angles have not moved keeps its matrix, which the angles alone decide.
struct BoneLocalsKept {
    std::vector<std::array<int16_t, 3>> angles;
    std::vector<core::Mat4> locals;
};
/// BoneMatricesFromAngles without quaternions, each local matrix made again only where its bone's angles moved.
/// From bone `first` on: the bones before it were made by an earlier call on the same angles, so that a pose whose
/// first bones alone are asked for can be finished later with the very floats that one call would have given.
void BoneMatricesFromAnglesKept(std::span<core::Mat4> world, const Skeleton& skeleton, uint32_t count,
                                std::span<const int16_t> angles, const core::Mat4& transform, BoneLocalsKept& kept,
                                uint32_t first = 0);
/// Keeps each quaternion on the side of the previous frame's, so that blends between frames stay short.
void BoneMatricesFromAnglesQ(std::span<core::QuatT> quaternions, std::span<core::Mat4> world, const Skeleton& skeleton,
                             uint32_t count, std::span<const int16_t> angles, const core::Mat4& transform);
/// World matrices, then the local ones after them: room for twice the bone count.
void BoneMatricesFromPose(std::span<core::Mat4> matrices, const Skeleton& skeleton, const PoseRecord& pose,
                          const core::Mat4& transform);

// Four-lane 16-bit arithmetic. w is a weight from 0 to 1, taken as w x 4095 truncated.
void LanesLerp(std::span<int16_t> out, std::span<const int16_t> to, std::span<const int16_t> from, float w);
void LanesDequantise(std::span<int16_t> out, std::span<const int16_t> in, std::span<const int16_t> base,
                     std::span<const int16_t> range);
void LanesDequantiseLerp(std::span<int16_t> out, std::span<const int16_t> in, std::span<const int16_t> base,
                         std::span<const int16_t> range, float w);
/// a + (w x (b - a)) >> 12, w already in 4096ths.
void ShortsLerp(std::span<const int16_t> a, std::span<const int16_t> b, std::span<int16_t> out, int32_t w);

}  // namespace anim
