#include "match/people/figure_pose.h"

#include "anim/bank_table.h"
#include "anim/blend_list.h"
#include "anim/layers.h"
#include "anim/people_clips.h"
#include "anim/pose.h"
#include "anim/skeleton.h"
#include "anim/tracks.h"
#include "core/resource/resource_file.h"
#include "match/people/entity.h"
#include "match/world/people/anim_services.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace match {
namespace {

/// One person's last pose and the animation state it was worked out from. The bones' matrices are made in skeleton
/// order as far as a reader asks for them, and the rest from the same angles when one asks for more.
struct CachedPose {
    std::vector<std::byte> source;
    std::vector<core::Mat4> matrices;  ///< the bones' matrices in the figure frame, the first `posed` of them made
    uint32_t posed = 0;
    core::Mat4 root = core::Mat4Identity();
    std::array<int16_t, anim::kPoseValues> rotations{};
    anim::BoneLocalsKept locals;
};

struct FigurePoses {
    std::unique_ptr<anim::Skeleton> skeleton;
    /// Whether every bone's parent comes before it and the pose holds angles for all, so that every matrix is made
    /// from this pose's own; otherwise a bone may read its parent's matrix before it is made, or be left unmade, and
    /// the matrices must then start as the identity.
    bool parentsFirst = false;
    std::unordered_map<EntityHandle, CachedPose> cache;
    anim::PoseContext context;
};
FigurePoses poses;

template <typename T>
void Append(std::vector<std::byte>& out, const T& value)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

/// The bytes a pose is worked out from: the track list, every track and the layers. Equal bytes give an equal pose.
/// They are written over the old ones, whose room is kept.
void PoseSource(FieldEntity& person, std::vector<std::byte>& source)
{
    source.clear();
    const anim::AnimTrackList* list = person.TrackList();
    const anim::AnimLayers* layers = person.Layers();
    if (list == nullptr || layers == nullptr)
        return;
    Append(source, *list);
    for (const anim::AnimTrack& track : person.Tracks())
        Append(source, track);
    Append(source, *layers);
    Append(source, person.lookValues);
}

/// Whether the person's animation state is, byte for byte, the one the cached pose was worked out from: the test of
/// PoseSource without building its bytes, which the rules ask for many times a frame and which mostly holds.
bool SameSource(FieldEntity& person, const std::vector<std::byte>& cached)
{
    const anim::AnimTrackList* list = person.TrackList();
    const anim::AnimLayers* layers = person.Layers();
    if (list == nullptr || layers == nullptr)
        return false;
    size_t at = 0;
    const auto same = [&](const auto& value) {
        constexpr size_t kSize = sizeof(value);
        if (at + kSize > cached.size() || std::memcmp(cached.data() + at, &value, kSize) != 0)
            return false;
        at += kSize;
        return true;
    };
    if (!same(*list))
        return false;
    for (const anim::AnimTrack& track : person.Tracks())
        if (!same(track))
            return false;
    return same(*layers) && same(person.lookValues) && at == cached.size();
}

bool Evaluate(FieldEntity& person, CachedPose& cached)
{
    const anim::AnimTrackList* list = person.TrackList();
    const anim::AnimLayers* layers = person.Layers();
    if (list == nullptr || layers == nullptr || person.Tracks().empty())
        return false;
    anim::PoseBlendList& blend = anim::AnimBuildBlendList(*list, person.Tracks(), *layers);
    poses.context = {};
    anim::PoseEvaluate(poses.context, blend);
    // The clip's root carries the pelvis's height; its travel is the person's own placement, which the world matrix
    // already holds.
    cached.root = core::Mat4Identity();
    core::Mat4SetRow(cached.root, core::kRowPosition, {0, poses.context.pose.root.y, 0});
    cached.rotations = poses.context.pose.rotations;
    ApplyLookTurns(person, cached.rotations);
    // Only the bones' places in the figure frame are asked for, so their local matrices are not kept. Every matrix
    // is made afresh before it is read where the parents come first, so the last pose's need not be cleared.
    if (!poses.parentsFirst || cached.matrices.size() != poses.skeleton->bones.size())
        cached.matrices.assign(poses.skeleton->bones.size(), core::Mat4Identity());
    cached.posed = 0;
    return true;
}

/// Makes the matrices of the pose's bones up to `bones`, those before it being made already.
void PoseBones(CachedPose& cached, uint32_t bones)
{
    bones = std::min(bones, static_cast<uint32_t>(cached.matrices.size()));
    if (bones <= cached.posed)
        return;
    anim::BoneMatricesFromAnglesKept(cached.matrices, *poses.skeleton, bones, cached.rotations, cached.root,
                                     cached.locals, cached.posed);
    cached.posed = bones;
}

/// Whether a playing track of the animation takes its root's turn or travel out; most of what plays (the run cycle,
/// stances, shuffles) moves no root, and their frames need no decoding for it.
bool TakesRootMotion(anim::AnimTracks tracks, uint16_t animation)
{
    constexpr uint8_t kRootOut = anim::kTrackRootYawOut | anim::kTrackRootShiftOut;
    for (const anim::AnimTrack& track : tracks)
        if (track.state != anim::TrackState::Free && track.animId == animation && (track.flags & kRootOut) != 0)
            return true;
    return false;
}

}  // namespace

bool FigurePosesStart()
{
    FigurePosesStop();
    core::ResFileT* file = anim::AnimBankResContext();
    if (file == nullptr)
        return true;
    if (anim::kPlayerSkeletonItem >= core::ResItemCount(file))
        return false;
    const std::vector<std::byte> image = core::ResReadItemCopy(file, anim::kPlayerSkeletonItem);
    if (image.empty())
        return false;
    poses.skeleton = anim::SkelLoad(image);
    if (poses.skeleton == nullptr)
        return false;
    // A skeleton of more bones than a pose holds angles for leaves the last of them unmade, as the identity.
    poses.parentsFirst = poses.skeleton->bones.size() <= anim::kPoseValues / 3;
    for (size_t bone = 0; bone < poses.skeleton->bones.size(); ++bone)
        poses.parentsFirst = poses.parentsFirst && poses.skeleton->bones[bone].parent < static_cast<int32_t>(bone);
    return true;
}

void FigurePosesStop()
{
    poses.skeleton.reset();
    poses.cache.clear();
}

bool FigurePosesKnown()
{
    return poses.skeleton != nullptr;
}

std::span<const core::Mat4> EntityPoseBoneMatrices(const FieldEntity& entity, uint32_t bones)
{
    if (poses.skeleton == nullptr)
        return {};
    // Reading a pose changes nothing of the person: his parts are only read.
    FieldEntity& person = const_cast<FieldEntity&>(entity);
    CachedPose& cached = poses.cache[entity.Handle()];
    if (cached.matrices.empty() || !SameSource(person, cached.source)) {
        PoseSource(person, cached.source);
        if (cached.source.empty())
            return {};
        if (!Evaluate(person, cached)) {
            cached = {};
            return {};
        }
    }
    PoseBones(cached, bones);
    return std::span<const core::Mat4>(cached.matrices).first(std::min<size_t>(bones, cached.matrices.size()));
}

RootMotion EntityTakeRootMotion(FieldEntity& person, uint16_t animation)
{
    RootMotion motion;
    const anim::AnimTrackList* list = person.TrackList();
    const anim::AnimLayers* layers = person.Layers();
    if (list == nullptr || layers == nullptr || !TakesRootMotion(person.Tracks(), animation))
        return motion;
    anim::PoseBlendList& blend = anim::AnimBuildBlendList(*list, person.Tracks(), *layers);
    // The roots of the key frames come with the pose's decoding.
    poses.context = {};
    anim::PoseEvaluate(poses.context, blend);
    int32_t yaw = 0;
    if (anim::AnimBlendRootYaw(*list, person.Tracks(), blend, yaw, animation, false) != 0)
        motion.yaw = yaw;
    core::Vec2T shift{};
    if (anim::AnimBlendRootShift(*list, person.Tracks(), blend, shift, animation, false) != 0)
        motion.shift = shift;
    return motion;
}

std::optional<core::Mat4> EntityPoseBoneMatrix(const FieldEntity& entity, int32_t bone)
{
    if (poses.skeleton == nullptr || bone < 0 || static_cast<size_t>(bone) >= poses.skeleton->bones.size())
        return std::nullopt;
    const std::span<const core::Mat4> matrices = EntityPoseBoneMatrices(entity, static_cast<uint32_t>(bone) + 1);
    if (matrices.empty())
        return std::nullopt;
    return matrices[static_cast<size_t>(bone)];
}

}  // namespace match
