// The sector weights by index: each player crowds the sector toward him by the radius that his own index gives (3
// yards for the first two and the fifth of a side, 1.5 for the third and fourth, none past them), whoever asks.
#include "match/engine/players/steering.h"

#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class SectorWeightsByIndex : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index)
                PlayerRecordAt(side, index)->position = {-20.0f + 2.0f * index, -40.0f + 20.0f * side, 0};
        }
    }
    void TearDown() override
    {
        ForgetPlayers();
        EngineStateTest::TearDown();
    }
};

TEST_F(SectorWeightsByIndex, EachNeighbourCrowdsByTheRadiusOfHisOwnIndex)
{
    // Player 7 of side 1 asks; side 0's player 0 stands a yard to his +x (sector 0), player 2 a yard to his +y
    // (sector 2) and player 8 a yard to his -x (sector 4), who adds nothing.
    FieldPlayer& asker = *PlayerRecordAt(1, 7);
    asker.position = {0, 0, 0};
    PlayerRecordAt(0, 0)->position = {1, 0, 0};
    PlayerRecordAt(0, 2)->position = {0, 1, 0};
    PlayerRecordAt(0, 8)->position = {-1, 0, 0};
    SectorWeightArray weights{};
    SectorWeights(weights, SectorKind::AllByIndex, asker);
    EXPECT_FLOAT_EQ(weights[0], 2.0f);
    EXPECT_FLOAT_EQ(weights[2], 0.5f);
    EXPECT_FLOAT_EQ(weights[4], 0.0f);
}

}  // namespace
}  // namespace match
