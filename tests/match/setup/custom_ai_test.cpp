// The custom AI sliders and the computer's route memory: a slider of 50 changes nothing and 0 halves a blocking term,
// a knock-down chance stays within 0-100, a pair counts only under its route's kinds, and the memory has 22 records.
#include "match/people/field_player.h"
#include "match/setup/custom_ai.h"
#include "match/setup/game_options.h"

#include <gtest/gtest.h>

namespace match {
namespace {

constexpr int32_t kComputerSliders = 42;

class CustomAi : public testing::Test {
protected:
    void SetUp() override
    {
        for (int32_t i = 0; i < kSliderCount; ++i)
            OptgSet(kComputerSliders + i, 50);
        RouteMemoryReset();
    }
    void TearDown() override
    {
        CustomAiStop();
        for (int32_t i = 0; i < kSliderCount; ++i)
            OptgSet(kComputerSliders + i, 0);
        RouteMemoryReset();
    }
    static FieldPlayer Player(uint8_t side, uint8_t index)
    {
        FieldPlayer player;
        player.kind = EntityKind::Player;
        player.team = side;
        player.index = index;
        return player;
    }
};

TEST_F(CustomAi, SlidersScaleOnlyAwayFromTheMiddle)
{
    EXPECT_EQ(CustomAiKnockdown(1, 60), 60) << "without the buffer the input comes back";
    ASSERT_TRUE(CustomAiStart());
    BlockingFactors blocking;
    CustomAiBlocking(1, blocking);
    EXPECT_FLOAT_EQ(blocking.factors[0], 1.0f);
    OptgSet(kComputerSliders + static_cast<int32_t>(Slider::RunBlocking), 0);
    OptgSet(kComputerSliders + static_cast<int32_t>(Slider::Knockdowns), 100);
    CustomAiRefresh();
    CustomAiBlocking(1, blocking);
    EXPECT_FLOAT_EQ(blocking.factors[0], 0.5f);
    EXPECT_FLOAT_EQ(blocking.factors[2], 0.65f);
    EXPECT_EQ(CustomAiKnockdown(1, 80), 100);
    EXPECT_EQ(CustomAiKnockdown(1, -10), 0);
    EXPECT_EQ(CustomAiKnockdown(2, 80), 80) << "no third side";
}

TEST_F(CustomAi, APairCountsOnlyUnderTheKindsOfItsRouteType)
{
    const FieldPlayer receiver = Player(0, 2);
    const FieldPlayer defender = Player(1, 4);
    for (int32_t play = 0; play < 3; ++play) {
        RouteMemoryNote(receiver, defender);
        RouteMemoryCommit();
    }
    const RouteMemoryRecord* record = RouteMemoryFor(static_cast<uint8_t>(1 * kPlayersPerSide + 4));
    ASSERT_NE(record, nullptr);
    // Without a route type the pair has no kind and counts nowhere; the types of two kinds count in both.
    EXPECT_EQ(record->counters[1][0], 0);
    EXPECT_EQ(RouteKindsForType(23), (std::array<int32_t, 2>{2, 9}));
    EXPECT_EQ(RouteKindsForType(99), (std::array<int32_t, 2>{-1, -1}));
}

TEST_F(CustomAi, EveryDefenderFindsARecordUntilTwentyTwoAreTaken)
{
    for (uint8_t key = 0; key < kRouteMemoryRecords; ++key)
        ASSERT_NE(RouteMemoryFor(key), nullptr);
    EXPECT_EQ(RouteMemoryFor(100), nullptr);
    EXPECT_NE(RouteMemoryFor(3), nullptr) << "a claimed record is found again";
}

}  // namespace
}  // namespace match
