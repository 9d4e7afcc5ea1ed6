// The custom AI sliders and the computer's route memory: a slider of 50 changes nothing and 0 halves a blocking term,
// a knock-down chance stays within 0-100, a pair counts only under the kinds of the route type that the receiver's
// play entry gives him, a route seen often enough is read once and then forgotten, and the memory has 22 records.
#include "../engine_fixture.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/setup/custom_ai.h"
#include "match/setup/game_options.h"
#include "match/setup/playbook_records.h"

#include <gtest/gtest.h>

namespace match {
namespace {

constexpr int32_t kComputerSliders = 42;

class CustomAi : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &AgreeingAssignTable());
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
        AssignTablesDestroy();
        EngineStateTest::TearDown();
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
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    const FieldPlayer receiver = Player(0, 2);
    const FieldPlayer defender = Player(1, 4);
    const RouteMemoryRecord* record = RouteMemoryFor(static_cast<uint8_t>(1 * kPlayersPerSide + 4));
    ASSERT_NE(record, nullptr);
    // Without a route type (role word 0) the pair has no kind and counts nowhere.
    for (int32_t n = 0; n < 3; ++n) {
        RouteMemoryNote(receiver, defender);
        RouteMemoryCommit();
    }
    for (const auto& counters : record->counters)
        EXPECT_EQ(counters, (std::array<uint8_t, 3>{0, 0, 0}));
    // The receiver's play entry gives his route type; type 23 counts under both its kinds, 2 and 9.
    play.players[receiver.index].role = 23;
    for (int32_t n = 0; n < 3; ++n) {
        RouteMemoryNote(receiver, defender);
        RouteMemoryNote(receiver, defender);  // the same pair twice in a play is noted once
        RouteMemoryCommit();
    }
    EXPECT_EQ(record->counters[2][0], 3);
    EXPECT_EQ(record->counters[9][0], 3);
    EXPECT_EQ(record->counters[1][0], 0);
    EXPECT_EQ(RouteKindsForType(99), (std::array<int32_t, 2>{-1, -1}));
    PlaybookBlockRelease();
}

TEST_F(CustomAi, ARouteSeenOftenEnoughIsReadOnceAndThenForgotten)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    FieldPlayer receiver = Player(0, 2);
    FieldPlayer defender = Player(1, 4);
    defender.ratings[17] = 0;               // the lowest tier: run against him 7 times, the route is read for certain
    play.players[receiver.index].role = 2;  // kind 1
    for (int32_t n = 0; n < 7; ++n) {
        RouteMemoryNote(receiver, defender);
        RouteMemoryCommit();
    }
    receiver.script[0].bytes = {20, 0, 1, 0};
    EXPECT_FALSE(RouteRead(receiver, defender)) << "a receiver on a route command is never read from memory";
    receiver.script[0].bytes = {19, 40, 32, 0};
    EXPECT_TRUE(RouteRead(receiver, defender));
    EXPECT_EQ(RouteMemoryFor(static_cast<uint8_t>(1 * kPlayersPerSide + 4))->counters[1][0], 0)
        << "the memory of a route read starts over";
    PlaybookBlockRelease();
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
