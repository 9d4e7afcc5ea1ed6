// The core that every animated person of a scene shares: its skeleton and bone matrices, the world matrix built from
// position and heading, placement on a field that may be mirrored for the half, eye blinks, eye-look texture offsets
// and the face-expression state. A character's bone matrices and rest positions are its own, made at init and freed
// by `CharacterFree`; the skeletons are the caller's and must outlive it.
#pragma once

#include "anim/pose.h"
#include "anim/skeleton.h"
#include "core/math/angle.h"
#include "core/math/matrix.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace render {

/// Bits of a character's flag word.
enum CharacterFlag : uint32_t {
    kCharacterShown = 0x1,
    kCharacterNoBlink = 0x80,
    kCharacterFrozen = 0x100,
    kCharacterPosePending = 0x10,
    kCharacterSecondAttachment = 0x20,
    kCharacterCarried = 0x2000,
    kCharacterReplayPose = 0x20000,
    kCharacterReplayHold = 0x40000,
};

/// Rest positions are kept as whole sixteenths.
inline constexpr float kRestPositionScale = 16.0f;
/// The two fixed words of a pose header.
inline constexpr uint16_t kPoseHeaderFirst = 256;
inline constexpr uint16_t kPoseHeaderSecond = 514;

/// What the pose evaluation reads of a skeleton: its bone count (plus one) and rest positions.
struct PoseHeader {
    uint32_t boneSlots = 0;  ///< bones + 1
    uint16_t first = kPoseHeaderFirst;
    uint16_t second = kPoseHeaderSecond;
    std::vector<std::array<int16_t, 3>> restPositions;
};

struct CharacterAttachment {
    bool enabled = false;
    const anim::Skeleton* skeleton = nullptr;
    uint32_t boneCount = 0;
    PoseHeader pose;
    std::vector<int16_t> buffer;
};

/// Where an attached thing (a headset, a cap) sits: a bone of the character, an offset and three turns.
struct AttachSite {
    int32_t bone = -1;  ///< -1: bound to nothing
    core::Vec3T offset{};
    std::array<core::Angle, 3> angles{};  ///< about x, y and z
};

struct FacePose {
    uint8_t selector = 0;
    std::array<float, 3> values{};
    std::array<float, 3> moreValues{};
};

struct Character {
    uint32_t flags = 0;
    core::Vec3T position{};
    core::Angle heading = 0;  ///< 24-bit binary angle
    std::array<float, 2> scale{1.0f, 1.0f};
    float scaleExtra = 0;
    PoseHeader pose;
    const anim::Skeleton* skeleton = nullptr;
    std::vector<core::Mat4> boneMatrices;  ///< two a bone: world, then local
    std::array<CharacterAttachment, 2> attachments;
    core::Mat4 world = core::Mat4Identity();
    core::Vec3T carriedOffset{};
    core::Angle carriedAngle = 0;
    // blinking
    uint32_t blinkBone = 0;  ///< 0: the character does not blink
    int16_t blinkTimer = 0;
    std::span<float> boneScales;  ///< where the blink writes its scale, one a bone
    // the face
    FacePose face;
    std::optional<std::array<float, anim::kMorphCount>> morphWeights;  ///< when the model has morph targets
};

/// What a character asks of the game: whether the field is mirrored for this half in a running match, the length of
/// this frame in 60 Hz ticks, and the building of its per-frame matrices. The shell binds them; until then the field
/// is never mirrored, a frame is one tick and no matrices are built.
struct CharacterHooks {
    bool (*fieldMirrored)() = nullptr;
    int32_t (*frameTicks)() = nullptr;
    void (*frameMatrices)(Character& character) = nullptr;
};
void CharacterSetHooks(const CharacterHooks& hooks);

/// Shown, at scale 1; with a skeleton, room for two matrices a bone and its rest positions. An attachment left out
/// is disabled.
void CharacterInit(Character& character, const anim::Skeleton* skeleton, const anim::Skeleton* firstAttachment,
                   const anim::Skeleton* secondAttachment);
void CharacterFree(Character& character);

/// Position, then the heading turned a quarter about z, then a quarter about x (the models stand on their z axis);
/// a carried character also takes its carried offset and turn.
void CharacterWorldMatrix(Character& character);
/// Takes the placement, turned over for a mirrored field, and rebuilds the world matrix.
void FigureSetPlacement(Character& character, core::Vec3T position, core::Angle heading);

struct BonePoint {
    core::Vec3T point{};
    core::Mat4 orientation = core::Mat4Identity();
};
/// The bone's place in the character's own space; none for a bone it lacks.
[[nodiscard]] std::optional<BonePoint> CharacterBoneMatrixPoint(const Character& character, uint32_t bone);
/// The same in the world, through the world matrix.
[[nodiscard]] std::optional<BonePoint> CharacterBoneWorldPoint(const Character& character, uint32_t bone);
/// The zero point and no turn for a site bound to no bone.
[[nodiscard]] BonePoint CharacterAttachPoint(const Character& character, const AttachSite& site);

/// Drops the pending pose.
void CharacterResetPoseFlag(Character& character);

/// Counts the blink down by the frame; past its end the next blink is 30 to 509 ticks away.
void CharacterFrame(Character& character);
/// Holds off a blink that is about to start.
void CharacterBlinkDelay(Character& character);
void CharacterBlinkNow(Character& character);
/// Writes the blink bone's scale: the blink table's step while the blink runs, else 0.
void CharacterBlinkScale(Character& character);

struct FaceExpression {
    uint8_t selector = 0;
    uint8_t kind = 0;
    std::vector<anim::MorphSource> sources;  ///< empty: the record holds no expression
    std::array<float, 3> values{};
    std::array<float, 3> moreValues{};  ///< read from kind 2 on
};
void CharacterFaceState(Character& character, const FaceExpression& expression);

/// The straight line between (low, at low) and (high, at high), held at its ends; 0 when high equals low.
[[nodiscard]] float LinearMapClamped(float x, float high, float atHigh, float low, float atLow);

/// An eye's turn, 16-bit.
struct EyeAngles {
    int16_t yaw = 0;
    int16_t pitch = 0;
};
struct EyeLook {
    std::array<float, 2> u{};
    std::array<float, 2> v{};
};
/// Texture offsets of the two eyes' looks.
[[nodiscard]] EyeLook EyeLookOffsets(const std::array<EyeAngles, 2>& eyes);
/// Zeros unless the object's eye-look bit (bit 7 of its flags) is set.
[[nodiscard]] EyeLook EyeLookOffsetsOf(uint32_t objectFlags, const std::array<EyeAngles, 2>& eyes);

}  // namespace render
