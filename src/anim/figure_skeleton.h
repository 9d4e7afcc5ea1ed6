// The figure skeleton that every person shares, on the field and in the office: its bones by index and name, their
// places in the rest pose (yards from the parent, the figure facing +Z with +Y up and its left at +X), and the
// mirror table that swaps left for right. The match reads bones by these indices (hands, ball points, knees, head)
// and by name; the content compiler writes the skeleton image from this table.
#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace anim {

enum FigureBone : uint8_t {
    kBonePelvis = 0,
    kBoneLeftHip = 1,
    kBoneLeftKnee = 2,
    kBoneLeftAnkle = 3,
    kBoneLeftToe = 4,
    kBoneRightHip = 5,
    kBoneRightKnee = 6,
    kBoneRightAnkle = 7,
    kBoneRightToe = 8,
    kBoneLowTorso = 9,
    kBoneMidTorso = 10,
    kBoneUpTorso = 11,
    kBoneNeck = 12,
    kBoneHead = 13,
    kBoneLeftClavicle = 14,
    kBoneLeftShoulder = 15,
    kBoneLeftElbow = 16,
    kBoneLeftWrist = 17,
    kBoneLeftHand = 18,  ///< anchor bone of anchor B
    kBoneLeftHold = 19,  ///< where a ball held in the left hand sits
    kBoneRightClavicle = 20,
    kBoneRightShoulder = 21,
    kBoneRightElbow = 22,
    kBoneRightWrist = 23,
    kBoneRightHand = 24,  ///< anchor bone of anchor A
    kBoneRightHold = 25,
    kBoneLeftFingers = 26,  ///< the four finger bones are posed by hand poses, not by the clips
    kBoneLeftThumb = 27,
    kBoneRightFingers = 28,
    kBoneRightThumb = 29,
    kBoneLeftTuck = 30,  ///< where a ball tucked against the left forearm sits
    kBoneRightTuck = 31,
    kBoneLeftBall = 32,  ///< the ball of the left foot, which kicks and marks a low foot
    kBoneRightBall = 33,
    kBoneHeadEnd = 34,  ///< the top of the head
    kFigureBoneCount = 35,
};

struct FigureBoneDef {
    std::string_view name;
    int8_t parent;
    core::Vec3T offset;
};

inline constexpr std::array<FigureBoneDef, kFigureBoneCount> kFigureBones = {{
    {"pelvis", -1, {0, 0, 0}},
    {"lhip", kBonePelvis, {0.1f, -0.05f, 0}},
    {"lknee", kBoneLeftHip, {0, -0.45f, 0}},
    {"lankle", kBoneLeftKnee, {0, -0.45f, 0}},
    {"ltoe", kBoneLeftAnkle, {0, -0.05f, 0.15f}},
    {"rhip", kBonePelvis, {-0.1f, -0.05f, 0}},
    {"rknee", kBoneRightHip, {0, -0.45f, 0}},
    {"rankle", kBoneRightKnee, {0, -0.45f, 0}},
    {"rtoe", kBoneRightAnkle, {0, -0.05f, 0.15f}},
    {"low_torso", kBonePelvis, {0, 0.1f, 0}},
    {"mid_torso", kBoneLowTorso, {0, 0.15f, 0}},
    {"up_torso", kBoneMidTorso, {0, 0.15f, 0}},
    {"neckhi", kBoneUpTorso, {0, 0.15f, 0}},
    {"head", kBoneNeck, {0, 0.1f, 0}},
    {"lclavicle", kBoneUpTorso, {0.05f, 0.12f, 0}},
    {"lshoulder", kBoneLeftClavicle, {0.15f, 0, 0}},
    {"lelbow", kBoneLeftShoulder, {0, -0.3f, 0}},
    {"lwrist", kBoneLeftElbow, {0, -0.28f, 0}},
    {"lhand", kBoneLeftWrist, {0, -0.05f, 0}},
    {"lhold", kBoneLeftHand, {0, -0.06f, 0.02f}},
    {"rclavicle", kBoneUpTorso, {-0.05f, 0.12f, 0}},
    {"rshoulder", kBoneRightClavicle, {-0.15f, 0, 0}},
    {"relbow", kBoneRightShoulder, {0, -0.3f, 0}},
    {"rwrist", kBoneRightElbow, {0, -0.28f, 0}},
    {"rhand", kBoneRightWrist, {0, -0.05f, 0}},
    {"rhold", kBoneRightHand, {0, -0.06f, 0.02f}},
    {"lfingers", kBoneLeftHand, {0, -0.07f, 0}},
    {"lthumb", kBoneLeftHand, {0, -0.03f, 0.03f}},
    {"rfingers", kBoneRightHand, {0, -0.07f, 0}},
    {"rthumb", kBoneRightHand, {0, -0.03f, 0.03f}},
    {"LFOOTBALL", kBoneLeftElbow, {0, -0.15f, 0.08f}},
    {"RFOOTBALL", kBoneRightElbow, {0, -0.15f, 0.08f}},
    {"lball", kBoneLeftAnkle, {0, -0.05f, 0.1f}},
    {"rball", kBoneRightAnkle, {0, -0.05f, 0.1f}},
    {"headend", kBoneHead, {0, 0.14f, 0.02f}},
}};

/// The figure models stand the pelvis this high (yards) over their origin, which is the ground under the figure.
inline constexpr float kFigurePelvisHeight = 1.0f;

/// Each bone's place in the rest pose, in the figure models' space: the offsets down the skeleton from the pelvis.
[[nodiscard]] constexpr std::array<core::Vec3T, kFigureBoneCount> FigureRestPoints()
{
    std::array<core::Vec3T, kFigureBoneCount> points{};
    for (size_t b = 0; b < kFigureBones.size(); ++b) {
        const FigureBoneDef& bone = kFigureBones[b];
        const core::Vec3T base =
            bone.parent < 0 ? core::Vec3T{0, kFigurePelvisHeight, 0} : points[static_cast<size_t>(bone.parent)];
        points[b] = {base.x + bone.offset.x, base.y + bone.offset.y, base.z + bone.offset.z};
    }
    return points;
}

/// For each bone, the bone that mirrors it; bones on the middle line mirror themselves.
[[nodiscard]] constexpr uint8_t FigureMirror(uint32_t bone)
{
    constexpr std::array<std::array<uint8_t, 2>, 5> kRanges = {{{kBoneLeftHip, kBoneRightHip},
                                                                {kBoneLeftClavicle, kBoneRightClavicle},
                                                                {kBoneLeftFingers, kBoneRightFingers},
                                                                {kBoneLeftTuck, kBoneRightTuck},
                                                                {kBoneLeftBall, kBoneRightBall}}};
    constexpr std::array<uint8_t, 5> kLengths = {4, 6, 2, 1, 1};
    for (size_t r = 0; r < kRanges.size(); ++r) {
        const uint32_t left = kRanges[r][0];
        const uint32_t right = kRanges[r][1];
        if (bone >= left && bone < left + kLengths[r])
            return static_cast<uint8_t>(right + (bone - left));
        if (bone >= right && bone < right + kLengths[r])
            return static_cast<uint8_t>(left + (bone - right));
    }
    return static_cast<uint8_t>(bone);
}

}  // namespace anim
