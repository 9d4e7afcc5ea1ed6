// The hand pose slots: a request runs its transition for its frames in sixteenth steps, a request during a transition
// jumps to the old target first, poses outside the model's table are refused, and the blend eases between the poses.
#include "match/assign/anim/second_layers.h"

#include "core/math/angle.h"

#include <gtest/gtest.h>

namespace match {
namespace {

class HandPoseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(core::AngleMathInit(), core::ErrorCode::Ok); }
    void TearDown() override { (void)core::AngleMathShutdown(); }
};

TEST_F(HandPoseTest, ATransitionRunsItsFramesAndEndsOnTheTarget)
{
    HandSlots slots{};
    HandSlotInit(0, slots[0], true);
    // Runs the init's own transition out first. A request made while it is still going would take
    // the path of the next test and jump to the old target.
    while (HandPoseStep(slots, 0)) {
    }
    ASSERT_EQ(slots[0].state, 0) << "the init's one-frame transition ends at rest";

    HandPoseRequest(slots, 5, 3, 0);
    EXPECT_EQ(slots[0].target, 5);
    int32_t steps = 0;
    while (HandPoseStep(slots, 0))
        ++steps;
    // Counts only the calls that returned true; the call that ended the loop is not a frame of the
    // transition.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(slots[0].current, 5);
    EXPECT_EQ(slots[0].duration, 0);
    EXPECT_FALSE(HandPoseStep(slots, 0)) << "at rest nothing runs";

    HandPoseRequest(slots, 5, 3, 0);
    EXPECT_EQ(slots[0].duration, 0) << "the pose it already shows changes nothing";
}

TEST_F(HandPoseTest, ARequestDuringTheInitJumpsToTheOldTargetAndTheTableLimitsThePoses)
{
    // The init's transition is left unfinished here on purpose, since the requests have to arrive
    // while the slot is still in it.
    HandSlots slots{};
    HandSlotInit(0, slots[1], true);
    HandPoseRequest(slots, 2, 0, 1);  // 0 frames take 1
    EXPECT_EQ(slots[1].duration, 1);
    // Pose 2 was never reached by stepping. The new request makes it the current pose, so the
    // blend toward 7 starts from there.
    HandPoseRequest(slots, 7, 10, 1);
    EXPECT_EQ(slots[1].current, 2) << "state 1 jumps to the old target";
    EXPECT_EQ(slots[1].target, 7);

    // Poses count from 0, so 13 is the last one of this table. The refused request leaves the
    // earlier target in place.
    HandPoseRequest(slots, 14, 5, 1);
    EXPECT_EQ(slots[1].target, 7) << "the 14-pose table has no pose 14";
    HandSlotInit(2, slots[0], true);
    // The duration is capped at 255, so 300 frames are shortened and do not wrap round to 44.
    HandPoseRequest(slots, 20, 300, 0);
    EXPECT_EQ(slots[0].target, 20) << "kind 2 has 26 poses";
    EXPECT_EQ(slots[0].duration, 255);
    HandSlotInit(4, slots[0], true);
    HandPoseRequest(slots, 1, 5, 0);
    EXPECT_EQ(slots[0].target, 0) << "kind 4 takes no pose";
}

TEST_F(HandPoseTest, TheBlendEasesFromTheCurrentPoseToTheTargetAndShowsTheCurrentOneAtRest)
{
    HandSlots slots{};
    // The last four values are current pose 3, target pose 9, a duration of 4 frames and a
    // progress of 32 sixteenths: 32 / (4 * 16) = 0.5.
    slots[0] = {0, 0, 3, 9, 4, 32};  // half way through a four-frame transition
    const HandBlendList half = HandPoseBlend(slots, 0);
    ASSERT_EQ(half.count, 2);
    EXPECT_EQ(half.entries[0].pose, 3);
    EXPECT_EQ(half.entries[1].pose, 9);
    EXPECT_NEAR(half.entries[1].weight, 0.5f, 1e-3f);
    EXPECT_NEAR(half.entries[0].weight + half.entries[1].weight, 1.0f, 1e-6f);
    EXPECT_EQ(half.entries[0].flag, 1) << "hand 0";

    // At rest the duration is 0 while the progress is still 16, so the blend has to test for rest
    // before it divides.
    slots[0] = {0, 0, 3, 3, 0, 16};
    const HandBlendList rest = HandPoseBlend(slots, 0);
    EXPECT_FLOAT_EQ(rest.entries[0].weight, 1.0f) << "no transition: no division by the duration";
    EXPECT_FLOAT_EQ(rest.entries[1].weight, 0.0f);
    EXPECT_EQ(HandShapeClass(slots, 0), 4);
}

}  // namespace
}  // namespace match
