/*
 * Keeps the shared state for inverse kinematics, that is bone chains and base poses, and moves
 * per-person channels toward their targets. IkMgrStart must run before chains are registered,
 * since it resets everything that was there. The channels belong to the caller: one is bound to a
 * person, given a target, advanced by IkChannelsUpdate once per tick and released, after which it
 * blends out and turns inactive. The channel functions do not touch the shared state, so they work
 * on whatever array they are handed.
 */
#include "anim/ik_manager.h"

#include "anim/figure_skeleton.h"
#include "core/resource/resource_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace anim {
namespace {

// Indexed by the numeric value of IkProfile, so the rows must stay in the enum's order.
constexpr std::array<IkProfileFactors, 3> kProfiles = {{{0.05f, 0.02f}, {0.3f, 0.2f}, {0.5f, 0.5f}}};

struct ChainEntry {
    std::unique_ptr<BoneChain> chain;
    IkSolver solver = IkSolver::TwoBone;
};

struct IkState {
    bool running = false;
    std::array<ChainEntry, kIkChains> chains;
    uint32_t slots = 0;
    uint32_t jointsPerPose = 0;
    std::vector<IkJoint> poses;  ///< slot after slot
    std::vector<std::byte> settings;
};
IkState ik;

/// Each joint of a base pose starts as the bone of that number stands in the figure's rest pose; joints past the
/// figure's bones stand at its root.
std::vector<IkJoint> RestPoses(uint32_t slots, uint32_t joints)
{
    constexpr std::array<core::Vec3T, kFigureBoneCount> kRest = FigureRestPoints();
    std::vector<IkJoint> poses(size_t{slots} * joints);
    for (size_t i = 0; i < poses.size(); ++i) {
        // Poses lie slot after slot: with 40 joints per pose, index 43 is joint 3 of slot 1. With
        // 0 joints the vector is empty, so the remainder is never taken.
        const size_t joint = i % joints;
        if (joint < kRest.size())
            poses[i].place = kRest[joint];
    }
    return poses;
}

/// A count of ticks of 0 blends at once, as one of 1 does.
float StepOf(uint32_t ticks)
{
    return 1.0f / static_cast<float>(std::max(ticks, 1u));
}

}  // namespace

IkProfileFactors IkProfileOf(IkProfile profile)
{
    // A value past the table gets the last row.
    return kProfiles[std::min<size_t>(static_cast<size_t>(profile), kProfiles.size() - 1)];
}

void IkMgrStart(core::ResFileT* file, uint32_t poseItem, uint32_t slots)
{
    IkMgrStop();
    ik.running = true;
    // Only the item's size is used, to work out the joints per pose; the places come from the rest
    // pose. Without a file or such an item the poses have no joints.
    const uint32_t poseBytes =
        file != nullptr && poseItem < core::ResItemCount(file) ? core::ResGetItemSize(file, poseItem) : 0;
    ik.slots = slots;
    ik.jointsPerPose = poseBytes / kIkJointBytes;
    ik.poses = RestPoses(slots, ik.jointsPerPose);
    ik.settings = core::ResReadItemCopy(file, kIkSettingsItem);
}

void IkMgrStop()
{
    // Frees the chains and poses, so pointers from IkChain and spans from IkBasePose end their
    // life here.
    ik = IkState{};
}

bool IkMgrRunning()
{
    return ik.running;
}

uint32_t IkPoseSlots()
{
    return ik.slots;
}

std::span<const IkJoint> IkBasePose(uint32_t slot)
{
    if (!ik.running || slot >= ik.slots)
        return {};
    return std::span(ik.poses).subspan(size_t{slot} * ik.jointsPerPose, ik.jointsPerPose);
}

bool IkHasSettings()
{
    return !ik.settings.empty();
}

bool IkChainRegister(uint32_t index, const Skeleton& skeleton, std::string_view firstBone, std::string_view endBone,
                     IkSolver solver)
{
    if (!ik.running || index >= kIkChains)
        return false;
    ChainEntry& entry = ik.chains[index];
    // Cleared before the bones are looked up, so a failed registration leaves the entry empty and
    // does not keep the earlier chain.
    entry = ChainEntry{};
    const int32_t first = SkelFindBone(skeleton, firstBone);
    const int32_t end = SkelFindBone(skeleton, endBone);
    if (first < 0 || end < 0)
        return false;
    entry.chain = BoneChainBuild(skeleton, static_cast<uint8_t>(first), static_cast<uint8_t>(end), index);
    entry.solver = solver;
    return entry.chain != nullptr;
}

const BoneChain* IkChain(uint32_t index)
{
    return index < kIkChains ? ik.chains[index].chain.get() : nullptr;
}

IkSolver IkChainSolver(uint32_t index)
{
    return index < kIkChains ? ik.chains[index].solver : IkSolver::TwoBone;
}

void IkChannelsClear(IkChannels& channels)
{
    channels = {};
}

void IkChannelBind(IkChannels& channels, uint32_t index, const void* person, uint32_t poseSlot, IkProfile profile)
{
    if (index >= kIkChains)
        return;
    IkChannel& channel = channels[index];
    // An active channel, even one blending out, keeps its person and pose slot; only the profile
    // changes. Bind before setting the first target, because the update skips a channel without a
    // person.
    if (!channel.active) {
        channel.person = person;
        channel.poseSlot = poseSlot;
        channel.target = nullptr;
        channel.chain = static_cast<uint8_t>(index);
    }
    channel.profile = profile;
}

// The channel stores the pointer and reads through it on every update, so the target must stay
// alive until it is replaced or released.
void IkChannelSetTarget(IkChannels& channels, uint32_t index, const core::Vec3T* target, uint32_t ticks)
{
    if (index >= kIkChains || target == nullptr)
        return;
    IkChannel& channel = channels[index];
    // Swapping targets leaves the blend alone and ignores the ticks; the current point travels on
    // from where it is.
    if (channel.target != nullptr) {
        channel.target = target;
        return;
    }
    // A fresh channel starts right at the target, so only its blend has to grow.
    if (!channel.active) {
        channel.blend = StepOf(ticks);
        channel.current = *target;
        channel.velocity = {};
        channel.active = true;
    } else {
        // It was blending out: it blends back in from as far in as it still is.
        channel.blend = 1 - channel.blend;
    }
    channel.blendStep = StepOf(ticks);
    channel.target = target;
}

void IkChannelRelease(IkChannels& channels, uint32_t index, uint32_t ticks)
{
    if (index >= kIkChains || channels[index].target == nullptr)
        return;
    IkChannel& channel = channels[index];
    channel.target = nullptr;
    // From here the blend counts how far out the channel is. With 4 ticks it starts at 0.25 and
    // reaches 1 on the third update, which ends the channel.
    channel.blend = StepOf(ticks);
    channel.blendStep = StepOf(ticks);
}

void IkChannelSetOffset(IkChannels& channels, uint32_t index, core::Vec3T offset)
{
    if (index < kIkChains)
        channels[index].offset = offset;
}

bool IkChannelIsActive(const IkChannels& channels, uint32_t index)
{
    return index < kIkChains && channels[index].active;
}

// Moves the value one step, easing the velocity toward a set share of the distance left. From 0 to
// 10 with both factors 0.5, the first step is 2.5, and the second is 2.5 + (3.75 - 2.5) * 0.5 =
// 3.125, giving 5.625.
bool SmoothApproach(float& value, float& velocity, float target, float speed, float acceleration)
{
    const float left = target - value;
    const float most = std::fabs(left) * speed;
    velocity += (left * speed - velocity) * acceleration;
    // Keeps old speed from carrying the value too far when the target has moved close; at distance
    // 0 the velocity becomes 0. The speed must not be negative, or the bounds would be reversed.
    velocity = std::clamp(velocity, -most, most);
    value += velocity;
    // A step that lands on or beyond the target stops there.
    if ((target - value) * left <= 0) {
        value = target;
        velocity = 0;
        return true;
    }
    return false;
}

void IkChannelsUpdate(IkChannels& channels)
{
    for (IkChannel& channel : channels) {
        if (!channel.active || channel.person == nullptr)
            continue;
        // While blending out the current point stays where it was, since there is no target left
        // to follow.
        if (channel.target != nullptr) {
            const IkProfileFactors pace = IkProfileOf(channel.profile);
            const core::Vec3T& target = *channel.target;
            // Arriving asks nothing of its own: the channel goes on following its target, which may move again.
            (void)SmoothApproach(channel.current.x, channel.velocity.x, target.x, pace.speed, pace.acceleration);
            (void)SmoothApproach(channel.current.y, channel.velocity.y, target.y, pace.speed, pace.acceleration);
            (void)SmoothApproach(channel.current.z, channel.velocity.z, target.z, pace.speed, pace.acceleration);
        }
        // The same counter runs up for both directions; whether a target is set tells which one it
        // is.
        channel.blend = std::min(1.0f, channel.blend + channel.blendStep);
        if (channel.target == nullptr && channel.blend >= 1.0f)
            channel.active = false;
    }
}

}  // namespace anim
