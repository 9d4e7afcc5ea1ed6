// Player motivation: it is added to the ratings it moves (not Poise, nor the ratings from Zone Coverage on) within
// 1..255, and it decays toward 0 play by play, faster for a player of little poise.
#include "match/engine/players/motivation.h"

#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class Motivation : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        RegisterMotivationState();
        ASSERT_NE(GetMotivationState(), nullptr);
        MotivationState& state = *GetMotivationState();
        state.count = 2;
        state.records[0] = {40, 0, 11, 40, 0, 3, 0};
        state.records[1] = {-30, 0, 12, 95, 1, 12, 0};
    }
    void TearDown() override
    {
        ForgetPlayers();
        EngineStateTest::TearDown();
    }
};

TEST_F(Motivation, ItMovesTheRatingsItShouldWithinTheirRange)
{
    FieldPlayer& player = *PlayerRecordAt(0, 0);
    player.playerId = 11;
    player.ratings.fill(230);
    player.ratings[0] = 250;
    ApplyMotivationToSide(0);
    EXPECT_EQ(player.ratings[0], 255);
    EXPECT_EQ(player.ratings[4], 255);
    EXPECT_EQ(player.ratings[20], 230);
    EXPECT_EQ(player.ratings[28], 230);
    FieldPlayer& other = *PlayerRecordAt(0, 1);
    other.playerId = 12;
    other.ratings.fill(20);
    ApplyMotivationToSide(0);
    EXPECT_EQ(other.ratings[1], 1);
}

TEST_F(Motivation, ItDecaysTowardZeroByPoiseAndNeverPassesIt)
{
    // Side 0 has the ball: the receiver (slot 0, an offensive position) decays at the full step of poise 40, 10 a
    // play; the tackle of slot 1 (a defender of the side without the ball) at his own full step.
    DecayMotivation(0);
    EXPECT_EQ(MotivationOf(11), 30);
    const int8_t after = MotivationOf(12);
    EXPECT_GT(after, -30);
    EXPECT_LE(after, 0);
    for (int32_t play = 0; play < 10; ++play)
        DecayMotivation(0);
    EXPECT_EQ(MotivationOf(11), 0);
    EXPECT_EQ(MotivationOf(12), 0);
}

TEST_F(Motivation, ALowPoisePlayersLowMotivationStopsAtTheLimit)
{
    // Poise 0 gives a step of 15, 3 once the negative motivation takes its 12 off: it sinks, but no lower than -50.
    MotivationState& state = *GetMotivationState();
    state.records[1] = {-48, 0, 12, 0, 0, 3, 0};
    for (int32_t play = 0; play < 60; ++play)
        DecayMotivation(0);
    EXPECT_EQ(MotivationOf(12), -kMotivationLimit);
}

TEST_F(Motivation, AnUnknownPlayerHasNone)
{
    EXPECT_EQ(FindMotivation(99), nullptr);
    EXPECT_EQ(MotivationOf(99), 0);
    EXPECT_EQ(AdjustMotivation(99, TalkKind::CpuStrong, nullptr), 0);
}

}  // namespace
}  // namespace match
