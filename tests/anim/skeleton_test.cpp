// The figure skeleton as compiled, its posing, and IK chains bent toward targets.

#include "anim/figure_skeleton.h"
#include "anim/pose.h"
#include "anim/skeleton.h"
#include "anim_data.h"

#include "core/math/angle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace anim {
namespace {

// Loads the figure afresh for each test and ties a pose to the fixture's own arrays. Tests write
// angles_, call SkelPoseMatrices, and read the result from matrices_.
class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        image_ = data_.Item(kFigureSkeletonItem);
        skeleton_ = SkelLoad(image_);
        ASSERT_TRUE(skeleton_);
        // Three angles a bone, for X, Y and Z. Both arrays get their full size before the pose
        // refers to them; resizing one later could leave the pose pointing at freed memory.
        angles_.assign(kFigureBoneCount * 3, 0);
        matrices_.resize(kFigureBoneCount);
        pose_.root = {0, 1.0f, 0};
        pose_.angles = angles_;
        pose_.matrices = matrices_;
    }

    // Reads the matrices as last made, so after a change of angles, root or heading it gives the
    // old place until SkelPoseMatrices runs again.
    core::Vec3T At(uint32_t bone) const { return core::Mat4Row(matrices_[bone], core::kRowPosition); }

    testing::AnimData data_;
    std::vector<std::byte> image_;
    std::unique_ptr<Skeleton> skeleton_;
    std::vector<int16_t> angles_;
    std::vector<core::Mat4> matrices_;
    SkelPose pose_;
};

TEST_F(SkeletonTest, TheBonesTheMatchReliesOnSitAtTheirIndices)
{
    ASSERT_EQ(skeleton_->bones.size(), 35u);
    struct Case {
        const char* name;
        int32_t index;
    };
    for (const Case& c :
         {Case{"lhip", 1},       Case{"lknee", 2},      Case{"lankle", 3},     Case{"rknee", 6},  Case{"rankle", 7},
          Case{"low_torso", 9},  Case{"up_torso", 11},  Case{"neckhi", 12},    Case{"head", 13},  Case{"lshoulder", 15},
          Case{"lhand", 18},     Case{"lhold", 19},     Case{"rshoulder", 21}, Case{"rhand", 24}, Case{"rhold", 25},
          Case{"LFOOTBALL", 30}, Case{"RFOOTBALL", 31}, Case{"lball", 32},     Case{"rball", 33}, Case{"headend", 34}})
        EXPECT_EQ(SkelFindBone(*skeleton_, c.name), c.index) << c.name;
    EXPECT_EQ(SkelFindBone(*skeleton_, "tail"), -1);
    // A copy, so that the renamed bone does not touch the fixture's skeleton. With two bones of
    // one name, the lower index wins.
    Skeleton twins = *skeleton_;
    twins.bones[20].name = "lhand";
    EXPECT_EQ(SkelFindBone(twins, "lhand"), 18);  // the first of two
    // Mirroring twice must come back to the same bone. A mapping that did nothing would pass this
    // too, so the two checks below it show that sides are really swapped.
    for (uint32_t bone = 0; bone < kFigureBoneCount; ++bone)
        EXPECT_EQ(FigureMirror(FigureMirror(bone)), bone);
    EXPECT_EQ(FigureMirror(kBoneLeftKnee), kBoneRightKnee);
    EXPECT_EQ(FigureMirror(kBoneRightBall), kBoneLeftBall);
}

TEST_F(SkeletonTest, RelocatingTwiceChangesNothingAndDamageIsRefused)
{
    const std::vector<SkeletonBone> before = skeleton_->bones;
    // A second relocation has to rebuild the links and not add to them, or each bone would list
    // its children twice.
    EXPECT_EQ(SkelRelocate(*skeleton_), core::ErrorCode::Ok);
    ASSERT_EQ(skeleton_->bones.size(), before.size());
    EXPECT_EQ(skeleton_->bones[13].children, before[13].children);

    // Each kind of damage is done to its own copy of the image, so one refusal cannot be caused by
    // an earlier change.
    const auto damaged = [&](auto damage) {
        std::vector<std::byte> bytes = image_;
        damage(bytes);
        return SkelLoad(bytes) == nullptr;
    };
    EXPECT_TRUE(damaged([](std::vector<std::byte>& b) { b.resize(600); }));
    EXPECT_TRUE(damaged([](std::vector<std::byte>& b) { b[kSkelBoneCountAt] = std::byte{65}; }));
    // Bone 5 is given the later bone 9 as its parent. Posing in index order needs each parent's
    // matrix before its children's, so such a link must be refused.
    EXPECT_TRUE(damaged(
        [](std::vector<std::byte>& b) { b[kSkelBonesAt + 5 * kSkelBoneBytes + kSkelParentAt] = std::byte{9}; }));
    EXPECT_TRUE(damaged([](std::vector<std::byte>& b) { b[kSkelRootNodeAt + 1] = std::byte{0x7F}; }));
}

TEST_F(SkeletonTest, TheRestPoseStacksTheBoneOffsets)
{
    // With all angles zero nothing turns, and a bone's place is the root plus the offsets down to
    // it: the ankle stands at 1.0 - 0.05 - 0.45 - 0.45 = 0.05.
    SkelPoseMatrices(*skeleton_, pose_);
    const core::Vec3T ankle = At(kBoneLeftAnkle);
    EXPECT_NEAR(ankle.x, 0.1f, 1e-6f);
    EXPECT_NEAR(ankle.y, 1.0f - 0.05f - 0.45f - 0.45f, 1e-6f);
    // A quarter turn of heading turns the figure's left (+X) to face -Z.
    pose_.heading = core::kQuarterTurn;
    SkelPoseMatrices(*skeleton_, pose_);
    EXPECT_NEAR(At(kBoneLeftAnkle).z, -0.1f, 1e-5f);
    EXPECT_NEAR(At(kBoneLeftAnkle).x, 0, 1e-5f);
}

TEST_F(SkeletonTest, PosingInIndexOrderAgreesWithTheHierarchyWalk)
{
    // Multiplying by a large odd number scatters the angles but gives the same ones in each run:
    // index 0 gives -2048, and index 1 gives 2531 - 2048 = 483.
    for (size_t i = 0; i < angles_.size(); ++i)
        angles_[i] = static_cast<int16_t>(static_cast<int32_t>(i * 2654435761u >> 20) - 2048);
    // The other walk starts from an identity matrix, so the fixture's root height of 1 has to go
    // before the two can agree.
    pose_.root = {};
    SkelPoseMatrices(*skeleton_, pose_);
    std::vector<core::Mat4> world(kFigureBoneCount);
    std::vector<core::QuatT> quaternions(kFigureBoneCount);
    BoneMatricesFromAngles(quaternions, world, *skeleton_, kFigureBoneCount, angles_, core::Mat4Identity());
    for (uint32_t bone = 0; bone < kFigureBoneCount; ++bone) {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(world[bone][row][column], matrices_[bone][row][column], 1e-5f) << bone;
        core::Mat4 fromQuaternion = core::Mat4Identity();
        // The quaternions are world orientations like the matrices, not turns relative to the
        // parent. They carry no position, so only the three rotation rows are compared.
        core::QuatToMatrix(fromQuaternion, quaternions[bone]);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(fromQuaternion[row][column], world[bone][row][column], 1e-4f) << bone;
    }
}

TEST_F(SkeletonTest, KeptLocalMatricesPoseExactlyAsFreshOnes)
{
    // A run of poses in which every third bone holds still and the others turn about one axis at a time; the kept
    // matrices must give the very floats that making every matrix afresh gives, made in one call or as the first
    // bones and later the rest, at a split that moves from pose to pose.
    BoneLocalsKept kept;
    // Kept matrices belong to one run of calls, so the split run has its own and cannot profit
    // from what the whole run has stored.
    BoneLocalsKept keptSplit;
    std::vector<core::Mat4> fresh(kFigureBoneCount);
    std::vector<core::Mat4> reused(kFigureBoneCount);
    std::vector<core::Mat4> split(kFigureBoneCount);
    const core::Mat4 root = core::Mat4Identity();
    for (uint32_t step = 0; step < 7; ++step) {
        for (size_t i = 0; i < angles_.size(); ++i) {
            const bool moves = (i / 3) % 3 != 0;  // every third bone holds still
            // From one step to the next just one axis changes: Y at step 1, Z at step 2, X at step
            // 3, and so on round. Adding 3 before subtracting the axis keeps the unsigned value
            // from going below zero.
            const auto phase = static_cast<uint32_t>(moves ? (step + 3 - i % 3) / 3 : 0);
            angles_[i] = static_cast<int16_t>(static_cast<int32_t>((i + 7 * phase) * 2654435761u >> 20) - 2048);
        }
        BoneMatricesFromAngles({}, fresh, *skeleton_, kFigureBoneCount, angles_, root);
        BoneMatricesFromAnglesKept(reused, *skeleton_, kFigureBoneCount, angles_, root, kept);
        // The split goes 1, 6, 11 and onward. It stays between 1 and one less than the bone count,
        // so both calls have bones to make.
        const uint32_t first = 1 + step * 5 % (kFigureBoneCount - 1);
        BoneMatricesFromAnglesKept(split, *skeleton_, first, angles_, root, keptSplit);
        // The last argument says where to resume. The bones before it must already be in the same
        // output array, since later bones build on their parents' matrices.
        BoneMatricesFromAnglesKept(split, *skeleton_, kFigureBoneCount, angles_, root, keptSplit, first);
        for (uint32_t bone = 0; bone < kFigureBoneCount; ++bone)
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column) {
                    // Compared for equality, with no tolerance: reuse may save work but must not
                    // change a single float.
                    ASSERT_EQ(reused[bone][row][column], fresh[bone][row][column])
                        << "step " << step << ", bone " << bone;
                    ASSERT_EQ(split[bone][row][column], fresh[bone][row][column])
                        << "step " << step << ", split at " << first << ", bone " << bone;
                }
    }
}

TEST_F(SkeletonTest, BonesKeptBeforeTheSplitWhenTheKeptRoomGrowsPoseExactlyInTheNextPose)
{
    // A first pose asked for its first bones, then for all: the kept room grows while the first bones are already
    // made. In the next pose each of those bones turns from an angle to its bitwise complement (-1 to 0), which must
    // not pass for unmoved.
    constexpr uint32_t kFirst = 12;
    BoneLocalsKept kept;
    std::vector<core::Mat4> split(kFigureBoneCount);
    std::vector<core::Mat4> fresh(kFigureBoneCount);
    const core::Mat4 root = core::Mat4Identity();
    // In 16 bits -1 has all bits set and its complement is 0, so the later change to 0 is the very
    // case the kept angles have to notice.
    for (uint32_t bone = 0; bone < kFirst; ++bone)
        angles_[bone * 3] = -1;
    BoneMatricesFromAnglesKept(split, *skeleton_, kFirst, angles_, root, kept);
    BoneMatricesFromAnglesKept(split, *skeleton_, kFigureBoneCount, angles_, root, kept, kFirst);
    std::fill(angles_.begin(), angles_.end(), int16_t{0});
    // Made in one call from bone 0, so the first bones are checked against what was kept when they
    // were made before the room grew. One unit is only about 0.0055 of a degree, which a tolerance
    // would hide.
    BoneMatricesFromAnglesKept(split, *skeleton_, kFigureBoneCount, angles_, root, kept);
    BoneMatricesFromAngles({}, fresh, *skeleton_, kFigureBoneCount, angles_, root);
    for (uint32_t bone = 0; bone < kFigureBoneCount; ++bone)
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                ASSERT_EQ(split[bone][row][column], fresh[bone][row][column]) << "bone " << bone;
}

TEST_F(SkeletonTest, AnArmChainReachesItsTargetAndKeepsItsLengths)
{
    std::unique_ptr<BoneChain> chain = BoneChainBuild(*skeleton_, kBoneLeftShoulder, kBoneLeftHand, 1);
    ASSERT_TRUE(chain);
    const std::array<uint8_t, 4> joints = {kBoneLeftShoulder, kBoneLeftElbow, kBoneLeftWrist, kBoneLeftHand};
    // The joint places and the target are both read from the matrices, so the rest pose must be
    // made before either is measured.
    SkelPoseMatrices(*skeleton_, pose_);
    std::array<float, 3> lengths{};
    for (size_t i = 0; i + 1 < joints.size(); ++i)
        lengths[i] = core::Vec3Distance(At(joints[i]), At(joints[i + 1]));
    const core::Vec3T target = core::Vec3Add(At(kBoneLeftShoulder), {0.2f, 0.2f, 0.4f});
    std::array<SolvedBone, 8> solved;
    // No limits are passed here. The count covers each joint from shoulder to hand, both ends
    // included, which makes 4 entries, with the elbow second.
    const uint32_t count = BoneChainSolve(*chain, solved, pose_, {}, target, 20);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(solved[1].bone, kBoneLeftElbow);
    // Solving changes the pose's angles, so the matrices are made again before the hand is
    // measured. Joints only turn, so each segment must keep its length.
    SkelPoseMatrices(*skeleton_, pose_);
    EXPECT_LT(core::Vec3Distance(At(kBoneLeftHand), target), 0.01f);
    for (size_t i = 0; i + 1 < joints.size(); ++i)
        EXPECT_NEAR(core::Vec3Distance(At(joints[i]), At(joints[i + 1])), lengths[i], 1e-5f);
}

TEST_F(SkeletonTest, ATargetAtTheEndLeavesTheAnglesAlone)
{
    std::unique_ptr<BoneChain> chain = BoneChainBuild(*skeleton_, kBoneRightShoulder, kBoneRightHand, 2);
    // Bends the elbow by about 22 degrees (4000 of the 65536 units in a turn), so that the chain
    // starts from a pose other than rest.
    angles_[kBoneRightElbow * 3] = -4000;
    SkelPoseMatrices(*skeleton_, pose_);
    const std::vector<int16_t> before = angles_;
    std::array<SolvedBone, 8> solved;
    // The target is exactly where the hand already is, so there is nothing to correct and the
    // angles must stay the same to the unit.
    BoneChainSolve(*chain, solved, pose_, {}, At(kBoneRightHand), 5);
    EXPECT_EQ(angles_, before);
}

TEST_F(SkeletonTest, LimitsStopAJointAtItsMaximum)
{
    std::unique_ptr<BoneChain> chain = BoneChainBuild(*skeleton_, kBoneLeftElbow, kBoneLeftHand, 3);
    // Limits are 256 times finer than the 16-bit angles. 0x800000 is thus half a turn, which
    // leaves the other bones free to turn either way.
    std::vector<JointLimits> limits(kFigureBoneCount,
                                    JointLimits{-0x800000, 0x7FFFFF, -0x800000, 0x7FFFFF, -0x800000, 0x7FFFFF});
    limits[kBoneLeftElbow] = {-0x100000, 0x100000, 0, 0, 0, 0};  // about X only, a sixteenth of a turn each way
    // Limits are switched for the whole program and not for one chain, so they are turned off
    // again right after the solve, before the checks.
    SkelSetLimits(true);
    SkelPoseMatrices(*skeleton_, pose_);
    const core::Vec3T target = core::Vec3Add(At(kBoneLeftElbow), {0, 0, 0.4f});  // straight forward: a quarter turn
    std::array<SolvedBone, 8> solved;
    BoneChainSolve(*chain, solved, pose_, limits, target, 10);
    SkelSetLimits(false);
    // 0x100000 >> 8 is 4096, a sixteenth of 65536. The target asks for 16384, so the joint must
    // stop at its limit; Y has a range of zero and cannot move at all.
    EXPECT_EQ(std::abs(static_cast<int32_t>(angles_[kBoneLeftElbow * 3])), 0x100000 >> 8);
    EXPECT_EQ(angles_[kBoneLeftElbow * 3 + 1], 0);
}

TEST_F(SkeletonTest, AimingBehindStillLooksForward)
{
    // Start and end are the same bone, so the chain holds the head alone, and aiming turns just
    // that one bone.
    std::unique_ptr<BoneChain> chain = BoneChainBuild(*skeleton_, kBoneHead, kBoneHead, 4);
    SkelPoseMatrices(*skeleton_, pose_);
    const core::Vec3T behind = core::Vec3Add(At(kBoneHead), {0, 0, -3});
    std::array<SolvedBone, 2> out;
    EXPECT_EQ(BoneChainAim(*chain, out, pose_, behind), 0u);  // straight behind reads as straight ahead
    // Behind and to the side: the forward part becomes 1 - 0.5, so the head turns half way round to that side.
    const core::Vec3T side = core::Vec3Add(At(kBoneHead), {0.5f, 0, -1});
    // One result is expected, and the chain keeps the same number. An ASSERT, because without a
    // result the facing checked below would be that of the rest pose.
    ASSERT_EQ(BoneChainAim(*chain, out, pose_, side), 1u);
    EXPECT_EQ(chain->results, 1);
    SkelPoseMatrices(*skeleton_, pose_);
    // The Z row is the way the head faces. With 0.5 to the side and 0.5 forward it turns 45
    // degrees, so both parts are sqrt(0.5), about 0.707.
    const core::Vec3T forward = core::Mat4Row(matrices_[kBoneHead], core::kRowZ);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);
}

}  // namespace
}  // namespace anim
