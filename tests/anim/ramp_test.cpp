// Weight ramps: linear fades, timed cuts and pulses, stepped tick by tick.

#include "anim/ramp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace anim {
namespace {

class RampTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no ramp is stepped without its
    // kinds set up.
    void SetUp() override { ASSERT_EQ(RampKindsInit(kBuiltInRampKinds), core::ErrorCode::Ok); }
    void TearDown() override { RampKindsFree(); }
};

TEST_F(RampTest, LinearReachesItsTargetExactlyAndClampsThere)
{
    AnimRamp up;
    RampLinear(up, 0, 1, 10);
    // Two steps beyond the fade's ten show the clamp. The exact compare needs the value to land on
    // the target itself, since ten additions of 0.1f need not sum to 1.
    for (int i = 0; i < 12; ++i)
        RampStep(up, 1.0f);
    EXPECT_EQ(up.value, 1.0f);

    AnimRamp down;
    RampLinear(down, 1, 0, 3);
    for (int i = 0; i < 5; ++i)
        RampStep(down, 1.0f);
    EXPECT_EQ(down.value, 0.0f);
}

TEST_F(RampTest, KeepValueStartsTheFadeFromWhereTheWeightIs)
{
    AnimRamp ramp;
    RampSet(ramp, 0.4f, 0.4f, static_cast<int32_t>(RampKind::Constant), nullptr);
    // kRampKeep takes the present 0.4 as the start, so a fade to 0 over four ticks costs 0.1 a
    // tick and the first step gives 0.3.
    RampLinear(ramp, kRampKeep, 0, 4);
    EXPECT_FLOAT_EQ(ramp.value, 0.4f);
    RampStep(ramp, 1.0f);
    EXPECT_FLOAT_EQ(ramp.value, 0.3f);
    EXPECT_EQ(RampSet(ramp, kRampKeep, kRampKeep, static_cast<int32_t>(RampKind::Linear), nullptr), 0u);
    EXPECT_FLOAT_EQ(ramp.value, 0.3f);
}

TEST_F(RampTest, PulseRisesHoldsAndFalls)
{
    AnimRamp ramp;
    RampPulse(ramp, 0, 1, 4, 2);
    std::vector<float> values;
    for (int i = 0; i < 10; ++i) {
        RampStep(ramp, 1.0f);
        values.push_back(ramp.value);
    }
    // Rise, hold and fall take 4 + 2 + 4 ticks. Quarters are exact in binary, so the floats can be
    // compared for equality.
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0};
    EXPECT_EQ(values, expected);

    AnimRamp once;
    RampPulse(once, 0, 1, 4, 2);
    RampStep(once, 10.0f);
    PulsePayload payload;
    std::memcpy(&payload, once.payload.data(), sizeof(payload));
    EXPECT_EQ(payload.phase, 2);
    EXPECT_FLOAT_EQ(once.value, 0.0f);  // all of rise, hold and fall in one step
}

TEST_F(RampTest, PulseWithoutRiseTicksLeavesTheValueThenDropsToItsStart)
{
    AnimRamp ramp;
    RampPulse(ramp, 0.2f, 1, 0, 3);
    RampStep(ramp, 1.0f);
    EXPECT_FLOAT_EQ(ramp.value, 0.2f);
    ramp.value = 0.7f;  // wherever the weight stands when the hold runs out
    // The hold of 3 ticks is over after 1 + 4, and with no length to fall over, the value goes
    // straight to the start of 0.2.
    RampStep(ramp, 4.0f);
    EXPECT_FLOAT_EQ(ramp.value, 0.2f);
    AnimRamp still;
    RampLinear(still, 0.5f, 0.5f, 0);
    // Moved off the target so that the check below proves the step wrote 0.5.
    still.value = 0.1f;
    RampStep(still, 1.0f);
    EXPECT_FLOAT_EQ(still.value, 0.5f);  // a ramp of no length is at its target, not a NaN
}

TEST_F(RampTest, TimedCutDropsToZeroWhenItsTimeIsUp)
{
    AnimRamp ramp;
    const TimedCutPayload cut{2.0f};
    EXPECT_EQ(RampSet(ramp, 0.8f, 0.8f, static_cast<int32_t>(RampKind::TimedCut), &cut), sizeof(cut));
    RampStep(ramp, 1.0f);
    EXPECT_FLOAT_EQ(ramp.value, 0.8f);
    // The second tick uses up the cut's 2 ticks. The target stays at 0.8, so the zero comes from
    // the cut and not from reaching a target.
    RampStep(ramp, 1.0f);
    EXPECT_EQ(ramp.value, 0.0f);
    EXPECT_FLOAT_EQ(ramp.target, 0.8f);
}

}  // namespace
}  // namespace anim
