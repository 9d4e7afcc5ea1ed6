// A blocker's hold time: whole seconds in the top three bits and thirty-firsts of a second below, counted down by 2
// each update and written back into the command as the time left.
#include "match/steps/line/pass_block.h"

#include <gtest/gtest.h>

namespace match {
namespace {

TEST(BlockHold, AHoldOf0x25EndsAfterThirtyFiveUpdates)
{
    int32_t ticks = HoldTimeTicks(0x25, false);
    EXPECT_EQ(ticks, 69);
    int32_t updates = 0;
    while (ticks >= 1) {
        ticks -= 2;
        ++updates;
        if (ticks >= 1) {
            EXPECT_GE(HoldTimeCode(ticks), 1) << updates;
        }
    }
    EXPECT_EQ(updates, 35);
    EXPECT_EQ(HoldTimeCode(ticks), 0);
}

TEST(BlockHold, TheSecondsAreIgnoredWhenTheConditionAsksAndZeroMeansNoLimit)
{
    EXPECT_EQ(HoldTimeTicks(0x25, true), 9);
    EXPECT_EQ(HoldTimeTicks(0, false), 0);
    EXPECT_EQ(HoldTimeTicks(0xFF, false), 7 * 60 + 60);
}

}  // namespace
}  // namespace match
