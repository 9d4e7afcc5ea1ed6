// Sideline strategies: the other choice of an instruction replaces it in place, a game-long instruction replaces a
// per-play one, a full table overwrites its oldest entry, and a player's list takes a player's instruction over his
// group's.
#include "match/people/players_block.h"
#include "match/world/presnap/strategies.h"

#include "../world_fixture.h"

namespace match {
namespace {

constexpr int32_t kPlayerId = 321;
constexpr int32_t kCornerGroup = 3;

class Strategies : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_EQ(StrategyModuleInit(), franchise::DbResult::Ok);  // no game mode here: a clear table, nothing loaded
    }
    void TearDown() override
    {
        ASSERT_EQ(StrategyModuleInit(), franchise::DbResult::Ok);  // no game mode here: a clear table, nothing loaded
        WorldFixture::TearDown();
    }
    static int32_t Used()
    {
        int32_t used = 0;
        for (int32_t i = 0; i < kStrategyEntries; ++i)
            used += StrategyEntryAt(i).code != kNoStrategy ? 1 : 0;
        return used;
    }
};

TEST_F(Strategies, TheOtherChoiceReplacesAnInstructionInPlace)
{
    EXPECT_TRUE(StrategyAddPlayer(1, 1, kPlayerId, 34));
    EXPECT_FALSE(StrategyAddPlayer(1, 1, kPlayerId, 34)) << "the same instruction again changes nothing";
    EXPECT_TRUE(StrategyAddPlayer(1, 1, kPlayerId, 35));
    EXPECT_EQ(Used(), 1);
    EXPECT_EQ(StrategyEntryAt(0).code, 35);
    EXPECT_EQ(StrategyDurationOfPlayer(16, kPlayerId, 1, 35), 1);
    // A choice for this play and the other held for the game stand side by side; each tells its own duration.
    EXPECT_TRUE(StrategyAddPlayer(1, 2, kPlayerId + 1, 34));
    EXPECT_TRUE(StrategyAddPlayer(1, 1, kPlayerId + 1, 35));
    EXPECT_EQ(Used(), 3);
    EXPECT_EQ(StrategyDurationOfPlayer(16, kPlayerId + 1, 1, 34), 2);
    EXPECT_EQ(StrategyDurationOfPlayer(16, kPlayerId + 1, 1, 35), 1);
}

TEST_F(Strategies, AGameLongInstructionReplacesAPerPlayOne)
{
    EXPECT_TRUE(StrategyAddGroup(0, 2, kCornerGroup, 36));
    EXPECT_TRUE(StrategyAddGroup(0, 1, kCornerGroup, 36));
    EXPECT_EQ(Used(), 1);
    EXPECT_EQ(StrategyDurationOfGroup(0, 36, kCornerGroup), 1);
    EXPECT_TRUE(StrategyAddGroup(0, 2, kCornerGroup, 36)) << "a per-play one does not replace a game-long one";
    EXPECT_EQ(Used(), 2);
    PlayerStrategyClearPerPlay();
    EXPECT_EQ(Used(), 1);
}

TEST_F(Strategies, AFullTableOverwritesItsOldestEntry)
{
    for (int32_t i = 0; i < kStrategyEntries; ++i)
        ASSERT_TRUE(StrategyAddPlayer(0, 1, 1000 + i, 22));
    EXPECT_TRUE(StrategyAddPlayer(0, 1, 5000, 22));
    EXPECT_EQ(Used(), kStrategyEntries);
    EXPECT_EQ(StrategyEntryAt(0).playerId, 5000);
    EXPECT_EQ(StrategyDurationOfPlayer(3, 1000, 0, 22), 255);
}

TEST_F(Strategies, APlayersInstructionBeatsHisGroupsInHisList)
{
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    FieldPlayer* corner = PlayerRecordAt(1, 5);
    ASSERT_NE(corner, nullptr);
    corner->playingPosition = 16;
    corner->playerId = kPlayerId;
    ASSERT_TRUE(StrategyAddGroup(1, 1, kCornerGroup, 34));
    ASSERT_TRUE(StrategyAddPlayer(1, 1, kPlayerId, 35));
    ASSERT_TRUE(StrategyAddGroup(1, 1, kCornerGroup, 37));
    StrategyListsFill();
    EXPECT_EQ(corner->strategy.codes[0], 35);
    EXPECT_EQ(corner->strategy.codes[1], 37);
    EXPECT_EQ(corner->strategy.codes[2], kNoStrategy);
    EXPECT_TRUE(ConditionListHas(corner->strategy.codes, 37));
    ForgetPlayers();
}

}  // namespace
}  // namespace match
