// The people's IK requests and attention: a person turns his head toward another (a referee toward the ball, a
// player toward an opponent) and reaches with an arm toward a point. Each FieldEntity has three double-buffered
// requests (head, left arm, right arm) whose target is named by a callback kind and two parameter words; every
// frame a request is re-evaluated, handed to the person's IK channels and released when the target swings too far
// behind the body. An idle person picks somebody in front of him and looks at his head for a while. The body
// capsules from which the collision world tests contact between people are built here too.
#pragma once

#include "core/math/angle.h"
#include "core/math/vector.h"
#include "match/people/entity.h"

#include <array>
#include <cstdint>

namespace match {

inline constexpr int32_t kHeadBone = 13;
inline constexpr std::array<int32_t, 2> kNeckBones = {29, 28};
inline constexpr core::Angle kNeckYawClamp = 1398101;
inline constexpr uint32_t kHeadLookBlendFrames = 6;
inline constexpr core::Angle kIkReleaseAngle = 5126371;
inline constexpr uint32_t kIkReleaseFrames = 6;
inline constexpr uint32_t kAttentionReleaseFrames = 15;
inline constexpr core::Angle kPlayerHeadLimit = 0x23604D;
inline constexpr core::Angle kOtherHeadLimit = 0x200000;
inline constexpr core::Angle kLookCone = 1398101;
inline constexpr size_t kLookCandidates = 29;
/// The neck pitch limits of the figures' neck-limit index 1-9; 0 is no limit.
inline constexpr std::array<core::Angle, 9> kNeckPitchLimits = {-726453, -1002858, -1708572, -1708572, -519021,
                                                                -726453, -1708572, -1708572, -1708572};

/// Fills the inactive entry of the request and makes it active; returns the entry.
IkTargetEntry& IkRequestStart(uint8_t option, const core::Vec3T& start, IkRequest& request, anim::IkChannels& channels,
                              IkTargetKind callback, uint32_t frames, uint16_t channel);
std::array<int32_t, 2>& StartHeadLook(FieldEntity& entity, IkTargetKind callback, uint32_t frames, uint8_t option);
std::array<int32_t, 2>& StartArmReach(FieldEntity& entity, IkTargetKind callback, bool right, uint32_t frames,
                                      uint8_t option);
void HeadLookAtEntityBone(FieldEntity& entity, EntityHandle target, int32_t bone, uint32_t frames, uint8_t option);
void ArmReachToEntityBone(FieldEntity& entity, EntityHandle target, int32_t bone, bool right, uint32_t frames,
                          uint8_t option);
/// The world position of the bone of the person the parameters name; false when he does not resolve.
bool EntityBoneTarget(const FieldEntity& entity, core::Vec3T& point, const std::array<int32_t, 2>& parameters);
/// Flips an active request's half, clears it and lets the channel blend out over the frames.
void EntityIkRequestFlip(FieldEntity& entity, IkRequestSlot request, uint32_t frames);
void ReleaseHeadLook(FieldEntity& entity);
/// Re-evaluates one request; whether it is still in use.
bool IkRequestUpdate(FieldEntity& entity, IkRequestSlot request);
/// Once a frame for every person with IK.
void EntityIkUpdate(FieldEntity& entity);
void ChooseLookTarget(FieldEntity& entity);
/// Whether the person has no look target.
bool UpdateLookTarget(FieldEntity& entity);
/// Head-look and point requests at a bone of another person, as the command handlers ask for them.
void IkLookAt(FieldEntity& entity, EntityHandle target, int32_t bone, uint32_t frames, uint8_t option);
void IkPointAt(FieldEntity& entity, EntityHandle target, int32_t bone, bool right, uint32_t frames, uint8_t option);
/// Clears the three requests and channels (after a full restore).
void EntityIkClear(FieldEntity& entity);

/// A capsule of a body: two end points and a radius.
struct BodyCapsule {
    core::Vec3T a{};
    core::Vec3T b{};
    float radius = 0;
};
inline constexpr size_t kBodyCapsules = 11;
using BodyCapsules = std::array<BodyCapsule, kBodyCapsules>;
/// Rebuilds the capsules of one body from its figure's bones.
void PlayerBodyCapsules(const FieldEntity& entity, BodyCapsules& capsules);
void RefereeBodyCapsules(const FieldEntity& entity, BodyCapsules& capsules);

}  // namespace match
