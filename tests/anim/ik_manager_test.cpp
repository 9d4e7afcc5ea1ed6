// The inverse-kinematics manager over the compiled animation data: its base poses at the figure's rest pose, its
// chains between the figure's named bones, and how a person's channel blends toward a target, turns to a new one
// and blends out again.

#include "anim/ik_manager.h"

#include "anim/figure_skeleton.h"
#include "anim_data.h"

#include "core/math/angle.h"

#include <gtest/gtest.h>

namespace anim {
namespace {

// Drives the manager and its channels through free functions over shared state: IkMgrStart sizes
// the base poses from a pack item, IkChainRegister fills a chain table that lasts only while the
// manager is up, and IkMgrStop empties both. The channel tests run without the manager, because
// Bind, SetTarget, Release and Update change a local IkChannels array in place. The fixture loads
// a fresh skeleton for each test, and its teardown stops the manager whatever state the test left
// it in.
class IkManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        skeleton_ = SkelLoad(data_.Item(kFigureSkeletonItem));
        ASSERT_TRUE(skeleton_);
    }
    // Some tests end with the manager up, some have stopped it and some never started it, so a
    // stop must also work when nothing is running.
    void TearDown() override { IkMgrStop(); }
    testing::AnimData data_;
    // Declared after data_, so it is destroyed before the file data it was loaded from.
    std::unique_ptr<Skeleton> skeleton_;
};

TEST_F(IkManagerTest, EachBasePoseHoldsTheItemsJointsAtTheFiguresRestPose)
{
    // The joint count comes from the item's size. It has to exceed the figure's bones because the
    // loop below reads the joint at index kFigureBoneCount.
    const uint32_t joints = core::ResGetItemSize(data_.File(), kFigureSkeletonItem) / kIkJointBytes;
    ASSERT_GT(joints, kFigureBoneCount);
    IkMgrStart(data_.File(), kFigureSkeletonItem, 24);
    ASSERT_TRUE(IkMgrRunning());
    EXPECT_EQ(IkPoseSlots(), 24u);
    constexpr auto kRest = FigureRestPoints();
    // The first and last of the 24 slots; slot 24 is already out of range and gives an empty span.
    for (const uint32_t slot : {0u, 23u}) {
        const std::span<const IkJoint> pose = IkBasePose(slot);
        ASSERT_EQ(pose.size(), joints) << slot;
        EXPECT_EQ(pose[kBoneNeck].place.y, kRest[kBoneNeck].y);
        EXPECT_EQ(pose[kBoneLeftShoulder].place.x, kRest[kBoneLeftShoulder].x);
        EXPECT_EQ(pose[kBoneLeftShoulder].angles, (std::array<int32_t, 3>{}));
        EXPECT_EQ(pose[kFigureBoneCount].place.y, 0.0f) << "past the figure's bones a joint stands at the root";
    }
    EXPECT_TRUE(IkBasePose(24).empty());
    EXPECT_EQ(IkHasSettings(), core::ResGetItemSize(data_.File(), kIkSettingsItem) > 0);
    IkMgrStop();
    EXPECT_FALSE(IkMgrRunning());
    EXPECT_TRUE(IkBasePose(0).empty());

    IkMgrStart(nullptr, kFigureSkeletonItem, 3);
    EXPECT_EQ(IkPoseSlots(), 3u) << "without the file the slots are there, with no joints";
    EXPECT_TRUE(IkBasePose(0).empty());
    EXPECT_FALSE(IkHasSettings());
}

TEST_F(IkManagerTest, ChainsRunBetweenTheFiguresNamedBonesWhileTheManagerIsUp)
{
    EXPECT_FALSE(IkChainRegister(0, *skeleton_, "low_torso", "neckhi", IkSolver::TwoBone)) << "the manager is down";
    IkMgrStart(data_.File(), kFigureSkeletonItem, 1);
    ASSERT_TRUE(IkChainRegister(0, *skeleton_, "low_torso", "neckhi", IkSolver::TwoBone));
    ASSERT_NE(IkChain(0), nullptr);
    EXPECT_EQ(IkChain(0)->endBone, kBoneNeck) << "the torso chain ends at the neck";
    ASSERT_TRUE(IkChainRegister(1, *skeleton_, "lshoulder", "lshoulder", IkSolver::OneJoint));
    EXPECT_EQ(IkChainSolver(1), IkSolver::OneJoint);
    // An end bone the skeleton does not know refuses the chain and leaves its slot empty.
    EXPECT_FALSE(IkChainRegister(2, *skeleton_, "rshoulder", "no_such_bone", IkSolver::OneJoint));
    EXPECT_EQ(IkChain(2), nullptr);
    EXPECT_FALSE(IkChainRegister(kIkChains, *skeleton_, "low_torso", "neckhi", IkSolver::TwoBone));
    IkMgrStop();
    EXPECT_EQ(IkChain(0), nullptr);
}

TEST_F(IkManagerTest, AChannelBlendsInTurnsToANewTargetWithoutRestartingAndBlendsOutFromWhereItIs)
{
    IkChannels channels;
    IkChannelsClear(channels);
    const int person = 0;
    const core::Vec3T ball{1, 2, 3};
    const core::Vec3T other{4, 5, 6};
    IkChannelBind(channels, 1, &person, 7, IkProfile::Brisk);
    EXPECT_EQ(channels[1].chain, 1);
    EXPECT_EQ(channels[1].poseSlot, 7u);

    // Over 4 ticks the step is 1/4, and the first step is taken at once, so the blend starts at
    // 0.25 and not at 0.
    IkChannelSetTarget(channels, 1, &ball, 4);
    IkChannel& channel = channels[1];
    EXPECT_TRUE(IkChannelIsActive(channels, 1));
    EXPECT_FLOAT_EQ(channel.blend, 0.25f);
    EXPECT_FLOAT_EQ(channel.blendStep, 0.25f);
    EXPECT_EQ(channel.current.z, 3.0f) << "it starts at its target's place";
    // Set by hand to a value that no run of quarter steps reaches, so a restarted blend would
    // show. The 10 ticks of the next call are ignored too, else the step would be 0.1.
    channel.blend = 0.6f;
    IkChannelSetTarget(channels, 1, &other, 10);
    EXPECT_EQ(channel.target, &other);
    EXPECT_FLOAT_EQ(channel.blend, 0.6f) << "a new target keeps the blend running";
    EXPECT_FLOAT_EQ(channel.blendStep, 0.25f);

    // Holds the same value as person, so only the address tells the two apart.
    const int someoneElse = 0;
    IkChannelBind(channels, 1, &someoneElse, 0, IkProfile::Quick);
    EXPECT_EQ(channel.person, &person) << "an active channel stays with its person";
    EXPECT_EQ(channel.profile, IkProfile::Quick);

    // After the release, blend counts the way out: it starts anew at 1/5 instead of going on from
    // 0.6.
    IkChannelRelease(channels, 1, 5);
    EXPECT_EQ(channel.target, nullptr);
    EXPECT_FLOAT_EQ(channel.blend, 0.2f);
    EXPECT_TRUE(IkChannelIsActive(channels, 1)) << "it is still blending out";
    // At 0.3 of the way out the channel is still 0.7 in, so taking it back starts at 1 - 0.3.
    channel.blend = 0.3f;
    IkChannelSetTarget(channels, 1, &ball, 2);
    EXPECT_FLOAT_EQ(channel.blend, 0.7f) << "taken back in from as far in as it still was";
    EXPECT_FLOAT_EQ(channel.blendStep, 0.5f);

    IkChannelSetTarget(channels, 0, &ball, 0);
    EXPECT_FLOAT_EQ(channels[0].blend, 1.0f) << "no ticks blend in at once";
    EXPECT_FALSE(IkChannelIsActive(channels, kIkChains));
}

TEST_F(IkManagerTest, EachTickAChannelFollowsItsTargetAtItsPaceBlendsOnAndEndsOnceLetGo)
{
    IkChannels channels;
    IkChannelsClear(channels);
    const int person = 0;
    const core::Vec3T start{0, 0, 0};
    core::Vec3T target = start;
    IkChannelBind(channels, 0, &person, 0, IkProfile::Quick);
    IkChannelSetTarget(channels, 0, &target, 4);
    IkChannel& channel = channels[0];
    // The channel keeps a pointer to the target, so moving the variable is enough for the next
    // update to follow it.
    target = {2, -2, 0};
    IkChannelsUpdate(channels);
    EXPECT_FLOAT_EQ(channel.blend, 0.5f);
    // The quick pace: the velocity eases half way to half the way left, so a quarter of the way is made at once.
    EXPECT_FLOAT_EQ(channel.current.x, 0.5f);
    EXPECT_FLOAT_EQ(channel.current.y, -0.5f);
    for (int tick = 0; tick < 40; ++tick)
        IkChannelsUpdate(channels);
    EXPECT_FLOAT_EQ(channel.blend, 1.0f) << "held at full";
    EXPECT_NEAR(channel.current.x, 2.0f, 1e-3f);
    EXPECT_LE(channel.current.x, 2.0f) << "never past its target";
    EXPECT_TRUE(IkChannelIsActive(channels, 0));
    // The release itself takes the first of the two steps, so a single update completes the blend
    // out.
    IkChannelRelease(channels, 0, 2);
    IkChannelsUpdate(channels);
    EXPECT_FALSE(IkChannelIsActive(channels, 0)) << "let go over two ticks, it ends on the second";
    const core::Vec3T held = channel.current;
    IkChannelsUpdate(channels);
    EXPECT_EQ(channel.current.x, held.x) << "an inactive channel rests";
}

}  // namespace
}  // namespace anim
