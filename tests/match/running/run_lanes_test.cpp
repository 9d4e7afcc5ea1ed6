// Running lanes: with nobody ahead of the carrier the field between the sidelines is one lane on the desired
// heading; a single defender in the way splits it into two; a player ahead who is not locked with his man is an
// obstacle of his own facing; the facing-away test reads the point's distances; and segment crossings count
// touching ends.
#include "match/engine/players/run_lanes.h"

#include "match/engine/blocking/block_state.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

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

TEST_F(RunLanes, AnUnlockedPlayerAheadGivesEdgesOfHisOwnFacingAndNamesHisManAsTheObstaclesSecond)
{
    // A blocker ahead who is only assigned to a defender far behind the play is no engaged pair: his own obstacle,
    // facing his way, with the defender as its second man.
    FieldPlayer& blocker = *PlayerRecordAt(0, 1);
    FieldPlayer& defender = *PlayerRecordAt(1, 1);
    blocker.position = {2, 3, 0};
    blocker.heading = 0x400000;
    defender.heading = 0xC00000;
    SetEngagementState(blocker, EngagementState::Assigned);
    blocker.engagement.opponent = defender.Handle();
    RunLaneMap map{};
    FindRunLanes(*carrier_, map, 0x400000);
    ASSERT_EQ(map.edgeCount, 4u);
    for (const LaneEdge* edge : {&map.edges[1], &map.edges[2]}) {
        EXPECT_EQ(edge->flags, kEdgeTeammate);
        EXPECT_EQ(edge->facing, 0x400000);
        EXPECT_EQ(edge->handleA, blocker.Handle());
        EXPECT_EQ(edge->handleB, defender.Handle());
        EXPECT_EQ(edge->positionA, &blocker.position);
    }
}

TEST_F(RunLanes, AnEdgeFacesAwayFromAPointBeyondItsPlayerThatIsNearerHimThanHisMan)
{
    // A at the origin, his man B a yard to +x; the point a yard to -x lies 180 degrees round A from B, one yard
    // from A and two from B. The passed distances stand in only when no point is given.
    const core::Vec2T beyond{-1, 0};
    const core::Vec2T between{0.5f, 0};
    struct Case {
        const core::Vec2T* point;
        int32_t angleToPoint;
        float distanceB;
        float distanceA;
        bool facesAway;
    };
    const Case cases[] = {
        {&beyond, 0, 0.5f, 9.0f, true},
        {&between, 0x800000, 9.0f, 0.1f, false},
        {nullptr, 0x800000, 2.0f, 1.0f, true},
        {nullptr, 0x800000, 1.0f, 2.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdgeFacesAway({0, 0}, c.angleToPoint, c.point, {1, 0}, 0, c.distanceB, c.distanceA), c.facesAway)
            << c.distanceB;
}

TEST_F(RunLanes, SegmentsThatTouchCross)
{
    EXPECT_TRUE(SegmentsCross({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_TRUE(SegmentsCross({0, 0}, {2, 0}, {2, 0}, {3, 5}));
    EXPECT_FALSE(SegmentsCross({0, 0}, {1, 0}, {0, 1}, {1, 1}));
}

}  // namespace
}  // namespace match
