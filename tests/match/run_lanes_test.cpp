// Running lanes: with nobody ahead of the carrier the field between the sidelines is one lane on the desired
// heading; a single defender in the way splits it into two; and segment crossings count touching ends.
#include "match/engine/players/run_lanes.h"

#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "engine_fixture.h"

namespace match {
namespace {

class RunLanes : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.position = {-20.0f + 2.0f * index, -40.0f, 0};
                player.script = {};
            }
        }
        carrier_ = PlayerRecordAt(0, 0);
        carrier_->position = {0, 0, 0};
        carrier_->heading = 0x400000;
    }
    void TearDown() override
    {
        ForgetPlayers();
        EngineStateTest::TearDown();
    }
    FieldPlayer* carrier_ = nullptr;
};

TEST_F(RunLanes, WithNobodyAheadTheWholeFieldIsOneLaneOnTheDesiredHeading)
{
    RunLaneMap map{};
    constexpr int32_t kDesired = 0x3C0000;
    FindRunLanes(*carrier_, map, kDesired);
    EXPECT_EQ(map.edgeCount, 2u);
    ASSERT_EQ(map.laneCount, 1u);
    EXPECT_FLOAT_EQ(map.edges[0].x, -26.666666f);
    EXPECT_FLOAT_EQ(map.edges[1].x, 26.666666f);
    EXPECT_FLOAT_EQ(map.edges[0].y, 5.0f);
    EXPECT_EQ(map.lanes[0].heading, kDesired);
    EXPECT_EQ(BestRunLane(map), &map.lanes[0]);
}

TEST_F(RunLanes, ADefenderAheadSplitsTheFieldAroundHim)
{
    FieldPlayer& defender = *PlayerRecordAt(1, 0);
    defender.position = {0, 3, 0};
    defender.heading = 0xC00000;
    RunLaneMap map{};
    FindRunLanes(*carrier_, map, 0x400000);
    EXPECT_EQ(map.edgeCount, 4u);
    EXPECT_EQ(map.edges[1].flags & kEdgeOpponent, kEdgeOpponent);
    // The lane through the defender himself is never kept.
    for (uint32_t i = 0; i < map.laneCount; ++i)
        EXPECT_FALSE(map.lanes[i].left == &map.edges[1] && map.lanes[i].right == &map.edges[2]);
}

TEST_F(RunLanes, SegmentsThatTouchCross)
{
    EXPECT_TRUE(SegmentsCross({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_TRUE(SegmentsCross({0, 0}, {2, 0}, {2, 0}, {3, 5}));
    EXPECT_FALSE(SegmentsCross({0, 0}, {1, 0}, {0, 1}, {1, 1}));
}

}  // namespace
}  // namespace match
