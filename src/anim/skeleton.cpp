/*
 * Decodes skeleton images, poses their bones and bends chains of bones towards a target.
 * SkelRelocate checks the image and builds the bone tree; the pose functions then walk that tree
 * from the root, combining each bone's local matrix with its parent's, and write into arrays the
 * caller has already sized. BoneChainBuild picks the path from the root to one bone, and
 * BoneChainSolve, BoneChainAim and BoneChainEnd run a Solver on it. The Solver works on its own
 * widened copy of the pose's angles, so the pose changes only when Write copies results back. The
 * switches in state apply to every chain at once.
 */
#include "anim/skeleton.h"

#include "core/byte_view.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace anim {
namespace {

constexpr int kWiden = 8;  // a 16-bit angle shifted left by this is a binary angle
// One rest unit is 4096 binary units, or 16 units of the 16-bit pose angles (4096 / 256).
constexpr int32_t kRestToBinary = 4096;
constexpr float kAimMinForward = 0.2f;
constexpr float kAimSideThreshold = 1.5f;
constexpr float kAimMaxUp = 0.5f;
// A cosine: directions less than about 0.8 degrees apart count as aligned.
constexpr float kAimAligned = 0.9999f;
constexpr core::Vec3T kForward{0, 0, 1};
constexpr core::Vec3T kUp{0, 1, 0};
constexpr size_t kSkelOpSlots = 8;

// Shared by the whole library, not kept per skeleton or chain. Solver::Limit reads limits and
// Solver::Write reads writeBack; up is only reported by SkelLibIsUp and the start and stop calls.
struct {
    bool up = false;
    bool limits = false;
    bool writeBack = true;
} state;

using Angles24 = std::array<int32_t, 3>;

// The angles are held in x, y, z order but go to QuatFromEuler as z, y, x. QuatOf does the same,
// and AnglesOf gives x, y, z back; the three must stay in step.
core::Mat4 Local(const Angles24& angles, core::Vec3T offset)
{
    core::Mat4 m = core::Mat4Identity();
    // Normalised, so that the rotation keeps every bone's length exactly as the tables' sines allow.
    core::QuatToMatrix(m, core::QuatNormalize(core::QuatFromEuler(angles[2], angles[1], angles[0])));
    core::Mat4SetRow(m, core::kRowPosition, offset);
    return m;
}

// A bone the pose has no angles for gets zeros and so no rotation of its own. For the others, a
// stored 0x4000 becomes 0x400000.
Angles24 Widen(std::span<const int16_t> angles, uint32_t bone)
{
    const size_t at = static_cast<size_t>(bone) * 3;
    if (at + 2 >= angles.size())
        return {};
    return {angles[at] << kWiden, angles[at + 1] << kWiden, angles[at + 2] << kWiden};
}

// The heading turns about y and is a binary angle already, so unlike the bone angles it is not
// widened.
core::Mat4 RootMatrix(core::Vec3T root, int32_t heading)
{
    return Local({0, heading, 0}, root);
}

/// A world vector in the frame of a matrix's axes.
core::Vec3T IntoFrame(const core::Mat4& m, core::Vec3T v)
{
    // Dotting with the axis rows undoes the matrix's rotation as long as the rows are unit length
    // and at right angles. The position row is left out, so pass differences of points and not
    // points.
    return {core::Vec3Dot(v, core::Mat4Row(m, core::kRowX)), core::Vec3Dot(v, core::Mat4Row(m, core::kRowY)),
            core::Vec3Dot(v, core::Mat4Row(m, core::kRowZ))};
}

core::QuatT QuatOf(const Angles24& a)
{
    return core::QuatFromEuler(a[2], a[1], a[0]);
}

Angles24 AnglesOf(const core::QuatT& q)
{
    const core::EulerAngles e = core::QuatToEuler(core::QuatNormalize(q));
    return {e.x, e.y, e.z};
}

int32_t SignedDifference(int32_t a, int32_t b)
{
    // The mask brings the difference into one turn, and the upper half then becomes negative,
    // giving a range from minus a half turn up to just under a half turn. From 300 to 100 that is
    // -200, and from 100 below a full turn to 100 it is 200.
    const int32_t d = (a - b) & core::kAngleMask;
    return d >= core::kHalfTurn ? d - core::kFullTurn : d;
}

/// The shortest rotation from a to b (unit vectors); about the up axis when they are opposite.
core::QuatT RotationBetween(core::Vec3T a, core::Vec3T b)
{
    // Rounding can push the dot product of unit vectors just past 1, outside the range of the arc
    // cosine.
    const float dot = std::clamp(core::Vec3Dot(a, b), -1.0f, 1.0f);
    core::Vec3T axis = core::Vec3Normalize(core::Vec3Cross(a, b));
    // The cross product also vanishes when the vectors are equal; the angle is then 0, so the
    // choice of axis does not matter. BoneChainAim passes kForward, which is at right angles to
    // kUp, so opposite vectors get a true half turn.
    if (core::Vec3LengthSq(axis) == 0)
        axis = kUp;
    return core::QuatFromAxisAngle(axis, core::AngleAcos(dot));
}

// Reads the image into the record; false refuses it.
bool Decode(Skeleton& skeleton)
{
    const core::ByteView view = core::ByteView::ReadOnly(skeleton.bytes);
    skeleton.flags = view.U8(0);
    const uint16_t count = view.U16(kSkelBoneCountAt);
    const uint32_t rootNode = view.U32(kSkelRootNodeAt);
    const uint32_t table = view.U32(kSkelBoneTableAt);
    // The image must have room for the rest angles of kMaxBones bones, however few it uses. The
    // bone table lies at an offset of its own, so it is checked separately.
    if (count == 0 || count > kMaxBones || !view.Holds(0, kSkelRestAnglesAt + kMaxBones * kSkelRestAngleBytes) ||
        !view.Holds(table, static_cast<uint64_t>(count) * kSkelTableEntryBytes))
        return false;
    skeleton.bones.assign(count, {});
    for (uint32_t i = 0; i < count; ++i) {
        SkeletonBone& bone = skeleton.bones[i];
        const uint32_t at = kSkelBonesAt + i * kSkelBoneBytes;
        bone.offset = {std::bit_cast<float>(view.U32(at)), std::bit_cast<float>(view.U32(at + 4)),
                       std::bit_cast<float>(view.U32(at + 8))};
        bone.parent = static_cast<int16_t>(view.U16(at + kSkelParentAt));
        // This forces bone 0 to have no parent, and it means that following parents always ends,
        // which BoneChainBuild relies on.
        if (bone.parent >= static_cast<int16_t>(i) || bone.parent < -1)
            return false;  // parents come first, so that bones can be posed in index order
        for (uint32_t axis = 0; axis < 3; ++axis)
            bone.restAngles[axis] =
                static_cast<int16_t>(view.U16(kSkelRestAnglesAt + i * kSkelRestAngleBytes + 2 * axis));
        const uint32_t entry = table + i * kSkelTableEntryBytes;
        bone.data = view.U32(entry);
        // A name ends at a zero byte or after kBoneNameChars, so one of full length needs no
        // terminator.
        for (uint32_t c = 0; c < kBoneNameChars && view.U8(entry + 4 + c) != 0; ++c)
            bone.name.push_back(static_cast<char>(view.U8(entry + 4 + c)));
    }
    // The hierarchy: each node's children must be the bones that name it as their parent, each met once.
    std::vector<bool> seen(count, false);
    // A stack of node offsets replaces recursion, so the depth of the tree in the file does not
    // use up the call stack.
    std::vector<uint32_t> pending{rootNode};
    bool first = true;
    while (!pending.empty()) {
        const uint32_t node = pending.back();
        pending.pop_back();
        const uint8_t children = view.U8(node);
        const uint8_t index = view.U8(node + 1);
        // A bone met twice is refused, which stops loops and shared nodes and limits the walk to
        // count nodes. Failed() is tested first, because the index means nothing after a failed
        // read.
        if (view.Failed() || index >= count || seen[index] || !view.Holds(node, kSkelNodeHeaderBytes + 4u * children))
            return false;
        seen[index] = true;
        if (first) {
            skeleton.root = index;
            first = false;
            // The first node popped is the root, and the pose functions start from it, so it must
            // be a bone without a parent.
            if (skeleton.bones[index].parent != -1)
                return false;
        }
        for (uint32_t c = 0; c < children; ++c) {
            const uint32_t child = view.U32(node + kSkelNodeHeaderBytes + 4 * c);
            const uint8_t childBone = view.U8(child + 1);
            // The child's own bone byte is read here so that its parent can be compared at once;
            // the rest of the child node is checked when it is popped.
            if (view.Failed() || childBone >= count || skeleton.bones[childBone].parent != index)
                return false;
            skeleton.bones[index].children.push_back(childBone);
            pending.push_back(child);
        }
    }
    return !view.Failed();
}

// The parent's matrix must be final before the children use it, hence the write before the
// recursion. A bone past the end of matrices stops its whole branch and leaves the old matrices
// there.
void PoseBone(const Skeleton& skeleton, SkelPose& pose, uint8_t bone, const core::Mat4& parent)
{
    if (bone >= pose.matrices.size())
        return;
    pose.matrices[bone] = core::Mat4Mul(parent, Local(Widen(pose.angles, bone), skeleton.bones[bone].offset));
    for (uint8_t child : skeleton.bones[bone].children)
        PoseBone(skeleton, pose, child, pose.matrices[bone]);
}

// Like PoseBone, but the quaternions are used as they are, without normalising, so the caller must
// supply unit ones. A bone without a quaternion stops its branch, whereas PoseBone treats missing
// angles as zero.
void PoseBoneQ(const Skeleton& skeleton, SkelPose& pose, uint8_t bone, const core::Mat4& parent)
{
    if (bone >= pose.matrices.size() || bone >= pose.quaternions.size())
        return;
    core::Mat4 local = core::Mat4Identity();
    core::QuatToMatrix(local, pose.quaternions[bone]);
    core::Mat4SetRow(local, core::kRowPosition, skeleton.bones[bone].offset);
    pose.matrices[bone] = core::Mat4Mul(parent, local);
    for (uint8_t child : skeleton.bones[bone].children)
        PoseBoneQ(skeleton, pose, child, pose.matrices[bone]);
}

using SkelOp = void (*)(const Skeleton&, SkelPose&);
using SkelOpTable = std::array<SkelOp, kSkelOpSlots>;
constexpr SkelOpTable kQuaternionOps = {nullptr, SkelAnglesToQuats, nullptr, nullptr, SkelQuatsToAngles};
constexpr SkelOpTable kMatrixOps = {nullptr, nullptr, SkelPoseMatrices, nullptr, nullptr, nullptr, SkelPoseMatricesQ};
constexpr SkelOpTable kNoOps = {};

/// The chain's working state: binary angles of every bone and the world matrices of its elements.
struct Solver {
    BoneChain& chain;
    const Skeleton& skeleton;
    std::array<int32_t, kMaxBones * 3> angles{};
    std::vector<core::Mat4> world;
    core::Mat4 root;

    Solver(BoneChain& c, const SkelPose& pose)
        : chain(c), skeleton(*c.skeleton), world(c.bones.size()), root(RootMatrix(pose.root, pose.heading))
    {
        for (size_t i = 0; i < pose.angles.size() && i < angles.size(); ++i)
            angles[i] = pose.angles[i] << kWiden;
    }

    Angles24 AnglesOfBone(uint8_t bone) const
    {
        return {angles[bone * 3u], angles[bone * 3u + 1], angles[bone * 3u + 2]};
    }

    // The element before must be up to date, which is why From goes upwards through the chain.
    const core::Mat4& ParentOf(size_t element) const { return element == 0 ? root : world[element - 1]; }

    // Rebuilds this element and those after it. It has to follow any change of an angle that later
    // matrices depend on; earlier elements are not affected.
    void From(size_t element)
    {
        for (size_t e = element; e < world.size(); ++e) {
            const uint8_t bone = chain.bones[e];
            world[e] = core::Mat4Mul(ParentOf(e), Local(AnglesOfBone(bone), skeleton.bones[bone].offset));
        }
    }

    core::Vec3T End() const { return core::Mat4Row(world.back(), core::kRowPosition); }

    // Keeps each axis within a range around the rest angle. With a rest of 10 (40960) and an angle
    // of 50000 the offset is 9040; limits of -4096 and 4096 cut it to 4096, leaving 45056. The
    // lower limit must not exceed the upper one, as std::clamp demands. Bones past the end of
    // limits are free, so an empty span limits nothing.
    void Limit(uint8_t bone, std::span<const JointLimits> limits)
    {
        if (!state.limits || bone >= limits.size())
            return;
        for (uint32_t axis = 0; axis < 3; ++axis) {
            const int32_t rest = skeleton.bones[bone].restAngles[axis] * kRestToBinary;
            const int32_t offset = SignedDifference(angles[bone * 3u + axis], rest);
            const int32_t clamped = std::clamp(offset, limits[bone][axis * 2], limits[bone][axis * 2 + 1]);
            angles[bone * 3u + axis] = rest + clamped;
        }
    }

    // One step of cyclic coordinate descent: turns a single bone so that the line from its pivot
    // to the chain's end points at the target. Both directions are taken in the parent's frame,
    // because the bone's angles are relative to the parent. For the last element the pivot is the
    // end itself, so u is zero and nothing turns.
    void Step(size_t element, core::Vec3T target, std::span<const JointLimits> limits)
    {
        const core::Vec3T pivot = core::Mat4Row(world[element], core::kRowPosition);
        const core::Mat4& parent = ParentOf(element);
        const core::Vec3T u = core::Vec3Normalize(IntoFrame(parent, core::Vec3Sub(End(), pivot)));
        const core::Vec3T v = core::Vec3Normalize(IntoFrame(parent, core::Vec3Sub(target, pivot)));
        const float dot = core::Vec3Dot(u, v);
        // Written as a negation so that a NaN also leaves here, along with directions that already
        // agree.
        if (core::Vec3LengthSq(u) == 0 || core::Vec3LengthSq(v) == 0 || !(dot < 1))
            return;
        // Two directions a rounding apart have no axis between them: there is nothing to turn.
        const core::Vec3T cross = core::Vec3Cross(v, u);
        if (core::Vec3LengthSq(cross) == 0)
            return;
        const core::Vec3T axis = core::Vec3Normalize(cross);
        // The axis comes from v cross u, the reverse of the turn wanted, and the negative angle
        // makes up for it. Changing only one of the two would turn the bone away from the target.
        const core::QuatT turn = core::QuatFromAxisAngle(axis, -core::AngleAcos(dot));
        const uint8_t bone = chain.bones[element];
        const Angles24 solved = AnglesOf(core::QuatMul(turn, QuatOf(AnglesOfBone(bone))));
        std::copy(solved.begin(), solved.end(), angles.begin() + bone * 3);
        // Limits come before the matrices are rebuilt, so that the next step starts from the
        // clamped pose.
        Limit(bone, limits);
        From(element);
    }

    // Copies the angles of the elements from first on into out, as far as it has room. Bones that
    // do not fit in out are not written to the pose either.
    uint32_t Write(std::span<SolvedBone> out, SkelPose& pose, size_t first)
    {
        uint32_t written = 0;
        for (size_t e = first; e < chain.bones.size() && written < out.size(); ++e) {
            const uint8_t bone = chain.bones[e];
            SolvedBone& record = out[written++];
            record.bone = bone;
            for (uint32_t axis = 0; axis < 3; ++axis) {
                // The shift drops the low 8 bits, rounding down, and the cast wraps the angle into
                // 16 bits: 45056 becomes 176.
                record.angles[axis] = static_cast<int16_t>(angles[bone * 3u + axis] >> kWiden);
                if (state.writeBack && bone * 3u + axis < pose.angles.size())
                    pose.angles[bone * 3u + axis] = record.angles[axis];
            }
        }
        chain.results = static_cast<uint8_t>(written);
        return written;
    }
};

}  // namespace

// The library counts as up after this in either case; a second start only changes the code. Starts
// are not counted, so one stop ends them all.
core::ErrorCode SkelLibStart()
{
    const bool wasUp = std::exchange(state.up, true);
    return core::SetLastErrorCode(wasUp ? core::ErrorCode::SkelAlreadyStarted : core::ErrorCode::Ok);
}

core::ErrorCode SkelLibStop()
{
    const bool wasUp = std::exchange(state.up, false);
    return core::SetLastErrorCode(wasUp ? core::ErrorCode::Ok : core::ErrorCode::SkelNotStarted);
}

bool SkelLibIsUp()
{
    return state.up;
}

// Calling it again on a decoded skeleton does nothing. The mark is set after Decode, because
// Decode overwrites the flags with the image's first byte. On failure the bones are cleared, so
// that no half-read tree can be posed.
core::ErrorCode SkelRelocate(Skeleton& skeleton)
{
    if ((skeleton.flags & kSkelRelocated) != 0)
        return core::ErrorCode::Ok;
    if (!Decode(skeleton)) {
        skeleton.bones.clear();
        return core::SetLastErrorCode(core::ErrorCode::AnimBankDamaged);
    }
    skeleton.flags |= kSkelRelocated;
    return core::ErrorCode::Ok;
}

std::unique_ptr<Skeleton> SkelLoad(std::span<const std::byte> image)
{
    auto skeleton = std::make_unique<Skeleton>();
    skeleton->bytes.assign(image.begin(), image.end());
    if (SkelRelocate(*skeleton) != core::ErrorCode::Ok)
        return nullptr;
    return skeleton;
}

// Visits a bone before its children and keeps to their stored order. The visit function must not
// be null.
void SkelWalk(const Skeleton& skeleton, uint8_t bone, SkelNodeVisit visit, void* data)
{
    if (bone >= skeleton.bones.size())
        return;
    visit(skeleton, bone, data);
    for (uint8_t child : skeleton.bones[bone].children)
        SkelWalk(skeleton, child, visit, data);
}

void SkelForEachBone(const Skeleton& skeleton, void (*visit)(uint32_t boneData, void* data), void* data)
{
    for (const SkeletonBone& bone : skeleton.bones)
        visit(bone.data, data);
}

// The match is exact and the lowest index wins. Names are cut at kBoneNameChars when decoded, so a
// longer name is never found.
int32_t SkelFindBone(const Skeleton& skeleton, std::string_view name)
{
    for (size_t i = 0; i < skeleton.bones.size(); ++i)
        if (skeleton.bones[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

// Negating y and z while keeping x mirrors a rotation from left to right: {100, 200, -50} becomes
// {100, -200, 50}. Bones are paired by index, and any without a partner keep their angles.
void SkelMirrorRestAngles(Skeleton& destination, const Skeleton& source)
{
    for (size_t i = 0; i < destination.bones.size() && i < source.bones.size(); ++i) {
        const auto& rest = source.bones[i].restAngles;
        destination.bones[i].restAngles = {rest[0], static_cast<int16_t>(-rest[1]), static_cast<int16_t>(-rest[2])};
    }
}

void SkelAnglesToQuats(const Skeleton& skeleton, SkelPose& pose)
{
    for (uint32_t i = 0; i < skeleton.bones.size() && i < pose.quaternions.size(); ++i)
        pose.quaternions[i] = QuatOf(Widen(pose.angles, i));
}

// Stops at the first bone that either array lacks. The low 8 bits are lost, so angles sent through
// SkelAnglesToQuats and back may differ slightly.
void SkelQuatsToAngles(const Skeleton& skeleton, SkelPose& pose)
{
    for (uint32_t i = 0; i < skeleton.bones.size() && i < pose.quaternions.size() && i * 3 + 2 < pose.angles.size();
         ++i) {
        const Angles24 a = AnglesOf(pose.quaternions[i]);
        for (uint32_t axis = 0; axis < 3; ++axis)
            pose.angles[i * 3 + axis] = static_cast<int16_t>(a[axis] >> kWiden);
    }
}

// Matrices are indexed by bone and are in world space, since the walk starts from the pose's root
// position and heading.
void SkelPoseMatrices(const Skeleton& skeleton, SkelPose& pose)
{
    if (!skeleton.bones.empty())
        PoseBone(skeleton, pose, skeleton.root, RootMatrix(pose.root, pose.heading));
}

void SkelPoseMatricesQ(const Skeleton& skeleton, SkelPose& pose)
{
    if (!skeleton.bones.empty())
        PoseBoneQ(skeleton, pose, skeleton.root, RootMatrix(pose.root, pose.heading));
}

void SkelRunOp(const Skeleton& skeleton, SkelPose& pose)
{
    const bool first = (pose.kind[1] & 1) != 0;
    const bool fourth = (pose.kind[3] & 1) != 0;
    const SkelOpTable& table = first && fourth ? kQuaternionOps : first ? kMatrixOps : kNoOps;
    if (table[0])
        table[0](skeleton, pose);
}

core::Mat4 EulerToMatrix(const std::array<int16_t, 3>& angles)
{
    return Local({angles[0] << kWiden, angles[1] << kWiden, angles[2] << kWiden}, {0, 0, 0});
}

void SkelBoneSpheres(const Skeleton& skeleton, std::span<const core::Mat4> matrices, std::span<const uint8_t> bones,
                     std::span<BoneSphere> out)
{
    for (size_t i = 0; i < bones.size() && i < out.size(); ++i) {
        const uint8_t bone = bones[i];
        // A bone out of range leaves its place in out untouched, so that out[i] still belongs to
        // bones[i].
        if (bone >= skeleton.bones.size() || bone >= matrices.size())
            continue;
        const int16_t parent = skeleton.bones[bone].parent;
        const float radius = bone < kBoneRadii.size() ? kBoneRadii[bone] : 0;
        out[i].bone = core::Mat4Row(matrices[bone], core::kRowPosition);
        // A parent's index is below its child's, so its matrix exists whenever the bone's does. A
        // bone without a parent gets its own position at both ends.
        out[i].parent =
            parent >= 0 ? core::Mat4Row(matrices[static_cast<size_t>(parent)], core::kRowPosition) : out[i].bone;
        out[i].radius = radius;
        out[i].radiusSquared = radius * radius;
    }
}

// Climbs from the end bone by parent links, putting each bone in front, so the chain starts at the
// top of the tree. If 5 hangs from 3, 3 from 1 and 1 from 0, first bone 1 and end bone 5 give {0,
// 1, 3, 5} and a firstSolved of 1. Null when firstBone is not on that path. The chain keeps a
// pointer to the skeleton, which must outlive it.
std::unique_ptr<BoneChain> BoneChainBuild(const Skeleton& skeleton, uint8_t firstBone, uint8_t endBone, uint32_t tag)
{
    if (endBone >= skeleton.bones.size())
        return nullptr;
    auto chain = std::make_unique<BoneChain>();
    chain->skeleton = &skeleton;
    chain->tag = tag;
    chain->endBone = endBone;
    for (int32_t bone = endBone; bone >= 0; bone = skeleton.bones[static_cast<size_t>(bone)].parent)
        chain->bones.insert(chain->bones.begin(), static_cast<uint8_t>(bone));
    const auto first = std::find(chain->bones.begin(), chain->bones.end(), firstBone);
    if (first == chain->bones.end())
        return nullptr;
    chain->firstSolved = static_cast<uint8_t>(first - chain->bones.begin());
    return chain;
}

// Here from and to are places in the chain, with to included, and matrices is indexed the same
// way, while angles is indexed by bone and already binary. The parent passed in must be the matrix
// of the element before from.
void BoneChainMatrices(const BoneChain& chain, uint32_t from, uint32_t to, std::span<const int32_t> angles,
                       const core::Mat4& parent, std::span<core::Mat4> matrices)
{
    core::Mat4 previous = parent;
    for (uint32_t e = from; e <= to && e < chain.bones.size() && e < matrices.size(); ++e) {
        const uint8_t bone = chain.bones[e];
        const Angles24 a = bone * 3u + 2 < angles.size()
                               ? Angles24{angles[bone * 3u], angles[bone * 3u + 1], angles[bone * 3u + 2]}
                               : Angles24{};
        matrices[e] = core::Mat4Mul(previous, Local(a, chain.skeleton->bones[bone].offset));
        previous = matrices[e];
    }
}

core::Mat4 BoneChainEnd(const BoneChain& chain, const SkelPose& pose, std::optional<uint8_t> bone)
{
    // The cast is needed because Solver holds a changeable reference to the chain; only Write uses
    // it to change anything, and it is not called here.
    Solver solver(const_cast<BoneChain&>(chain), pose);
    solver.From(0);
    if (bone) {
        const auto at = std::find(chain.bones.begin(), chain.bones.end(), *bone);
        if (at != chain.bones.end())
            return solver.world[static_cast<size_t>(at - chain.bones.begin())];
    }
    // A bone that is not in the chain gives the end bone's matrix, just as no bone does.
    return solver.world.back();
}

// Runs every round in full, without stopping early when the target is reached. Zero rounds still
// write out the current angles.
uint32_t BoneChainSolve(BoneChain& chain, std::span<SolvedBone> out, SkelPose& pose,
                        std::span<const JointLimits> limits, core::Vec3T target, uint32_t iterations)
{
    if (chain.bones.empty())
        return 0;
    Solver solver(chain, pose);
    solver.From(0);
    for (uint32_t round = 0; round < iterations; ++round)
        for (size_t e = chain.bones.size(); e-- > chain.firstSolved;)
            solver.Step(e, target, limits);
    return solver.Write(out, pose, chain.firstSolved);
}

// Turns the end bone alone so that its z axis points at the target; joint limits are not applied.
// Returns 0 and writes nothing when it is already aligned.
uint32_t BoneChainAim(BoneChain& chain, std::span<SolvedBone> out, SkelPose& pose, core::Vec3T target)
{
    if (chain.bones.empty())
        return 0;
    Solver solver(chain, pose);
    solver.From(0);
    const core::Mat4& end = solver.world.back();
    core::Vec3T d = IntoFrame(end, core::Vec3Sub(target, core::Mat4Row(end, core::kRowPosition)));
    // A target beside or behind the bone is brought forward before aiming: x = 0.4 with z = -3
    // gets a z of 0.6, and from 1.5 sideways z is fixed at 0.2.
    if (d.z < kAimMinForward)
        d.z = std::fabs(d.x) < kAimSideThreshold ? 1 - std::fabs(d.x) : kAimMinForward;
    // Only the upward part is capped, and before normalising, so the cap is a length and not an
    // angle.
    d.y = std::min(d.y, kAimMaxUp);
    d = core::Vec3Normalize(d);
    if (!(core::Vec3Dot(d, kForward) < kAimAligned))
        return 0;
    const uint8_t bone = chain.endBone;
    // The turn was found in the bone's own frame, so it goes on the right of the old rotation;
    // Step works in the parent's frame and puts its turn on the left.
    const Angles24 turned = AnglesOf(core::QuatMul(QuatOf(solver.AnglesOfBone(bone)), RotationBetween(kForward, d)));
    std::copy(turned.begin(), turned.end(), solver.angles.begin() + bone * 3);
    return solver.Write(out, pose, chain.bones.size() - 1);
}

// Off by default. While off, BoneChainSolve ignores the limits passed to it.
void SkelSetLimits(bool on)
{
    state.limits = on;
}

// On by default. While off, the solved angles reach the caller only through out and the pose stays
// as it was.
void SkelSetWriteBack(bool on)
{
    state.writeBack = on;
}

}  // namespace anim
