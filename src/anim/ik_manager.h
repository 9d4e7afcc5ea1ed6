// The inverse-kinematics manager: the three bone chains through which a person's torso and shoulders are bent toward
// a target (the torso from "low_torso" to "neckhi" with the two-bone solver, each shoulder alone with the one-joint
// solver), the base poses that the solved joints start from, and the three channels of a person, each of which
// blends one chain in toward a target and out again over a number of ticks.
//
// The manager is up from IkMgrStart to IkMgrStop; a person's channels live in the person's record and are only
// ever touched through the operations below. Main thread only.
#pragma once

#include "anim/skeleton.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace core {
struct ResFileT;
}

namespace anim {

inline constexpr uint32_t kIkChains = 3;
/// The data file's item of the chains' solver settings, read at start.
inline constexpr uint32_t kIkSettingsItem = 26;
/// A base pose joint: three angles and a place, six 32-bit values.
inline constexpr uint32_t kIkJointBytes = 24;

enum class IkChainId : uint8_t { Torso = 0, LeftShoulder = 1, RightShoulder = 2 };
enum class IkSolver : uint8_t { TwoBone = 0, OneJoint = 1 };

struct IkJoint {
    std::array<int32_t, 3> angles{};
    core::Vec3T place{};
};
static_assert(sizeof(IkJoint) == kIkJointBytes);

/// How fast a channel's values follow its target: the same speed and acceleration for all three.
enum class IkProfile : uint8_t { Slow = 0, Brisk = 1, Quick = 2 };
struct IkProfileFactors {
    float speed;
    float acceleration;
};
[[nodiscard]] IkProfileFactors IkProfileOf(IkProfile profile);

/// One chain bent for one person. The target is a point of the caller's that must outlive the channel's use of it.
struct IkChannel {
    const void* person = nullptr;
    uint32_t poseSlot = 0;
    uint8_t chain = 0;
    float blend = 0;  ///< 0 .. 1: how far the solved joints have replaced the animated ones
    float blendStep = 0;
    const core::Vec3T* target = nullptr;
    core::Vec3T current{};
    core::Vec3T velocity{};
    core::Vec3T offset{};
    bool active = false;
    IkProfile profile = IkProfile::Slow;
};
using IkChannels = std::array<IkChannel, kIkChains>;

/// Builds the chain table, `slots` base poses of (size of `poseItem` / 24) joints each, all at the figure's rest
/// pose, and reads the solver settings; the file's missing items leave poses without joints and no settings. A
/// manager already up is stopped first.
void IkMgrStart(core::ResFileT* file, uint32_t poseItem, uint32_t slots);
void IkMgrStop();
[[nodiscard]] bool IkMgrRunning();
[[nodiscard]] uint32_t IkPoseSlots();
[[nodiscard]] std::span<const IkJoint> IkBasePose(uint32_t slot);
[[nodiscard]] bool IkHasSettings();

/// Builds chain `index` of the skeleton between the two named bones (the first solved one and the end); false, with
/// the chain left empty, when the manager is down, the index is out of range or a bone is missing or out of order.
bool IkChainRegister(uint32_t index, const Skeleton& skeleton, std::string_view firstBone, std::string_view endBone,
                     IkSolver solver);
[[nodiscard]] const BoneChain* IkChain(uint32_t index);
[[nodiscard]] IkSolver IkChainSolver(uint32_t index);

void IkChannelsClear(IkChannels& channels);
/// An inactive channel is given to the person and pose slot, with no target; the profile is set either way.
void IkChannelBind(IkChannels& channels, uint32_t index, const void* person, uint32_t poseSlot, IkProfile profile);
/// Starts or turns the channel toward the target over `ticks`: a channel with a target only changes its target; an
/// inactive one starts at its target's place, still; an active one being released blends back in from where it is.
void IkChannelSetTarget(IkChannels& channels, uint32_t index, const core::Vec3T* target, uint32_t ticks);
/// The channel lets its target go and blends out over `ticks`; nothing without a target.
void IkChannelRelease(IkChannels& channels, uint32_t index, uint32_t ticks);
void IkChannelSetOffset(IkChannels& channels, uint32_t index, core::Vec3T offset);
[[nodiscard]] bool IkChannelIsActive(const IkChannels& channels, uint32_t index);

/// Moves `value` toward `target`: its velocity eases by the acceleration factor toward the speed factor's share of
/// the way left, is never more than that share, and never carries it past the target. True once it is there.
bool SmoothApproach(float& value, float& velocity, float target, float speed, float acceleration);
/// One tick of the person's channels: each active channel with a person follows its target with its current values
/// (at its profile's pace) and blends on by its step up to 1; one let go ends there, inactive.
void IkChannelsUpdate(IkChannels& channels);

}  // namespace anim
