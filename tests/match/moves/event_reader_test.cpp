// The event reader started at an event of a script: the event's values that follow it, one or two words each, and
// nothing read from a script that never meets the event.
#include "anim/script.h"
#include "match/world/people/anim_services.h"

#include <gtest/gtest.h>

#include <array>

namespace match {
namespace {

TEST(EventReader, StartedAtAnEventItReadsTheValuesThatFollowIt)
{
    constexpr uint16_t kEvent = anim::kWordEventFirst | 0x005;
    constexpr uint16_t kOtherEvent = anim::kWordEventFirst | 0x006;
    // Key 0, the event with a one-word value 7 and a two-word value (1 << 16) + 2, key 1, the end.
    const anim::AnimScript script{0, 0, {0, kEvent, 7, anim::kWordHasOperand | 1, 2, 1, anim::kWordEnd}};
    anim::AnimCursor cursor;
    std::array<int32_t, 2> values{};
    ASSERT_TRUE(AnimStartWithEvents(cursor, &script, kEvent, values));
    EXPECT_EQ(values, (std::array<int32_t, 2>{7, (1 << 16) + 2}));

    std::array<int32_t, 1> untouched{-5};
    EXPECT_FALSE(AnimStartWithEvents(cursor, &script, kOtherEvent, untouched));
    EXPECT_EQ(untouched[0], -5);
    EXPECT_TRUE(AnimStartWithEvents(cursor, &script, kEvent, {})) << "with no values asked for, only the start";
    EXPECT_FALSE(AnimStartWithEvents(cursor, nullptr, kEvent, values));
}

}  // namespace
}  // namespace match
