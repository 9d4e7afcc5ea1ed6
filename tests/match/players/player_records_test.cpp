// A player's match record from the franchise's game copy of him: appearance, body and the ratings as loaded.
#include "match/people/player_ratings.h"
#include "match/people/players_block.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "pending/match_people.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using namespace tdb::literals;
using tdb::DbResult;

class PlayerRecordsTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 4 << 20, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
        pending::FiguresReset();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    }
    void TearDown() override
    {
        ForgetPlayers();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(PlayerRecordsTest, TheGameCopyOfAPlayerFillsHisMatchRecord)
{
    int32_t id = 0;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = 1"_q, &id), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PLGA * select * from PLAY where PGID = ?"_q, id), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLGA set PIEF = 5 where PGID = ?"_q, id), DbResult::Ok);
    std::string last;
    int32_t jersey = 0;
    int32_t weight = 0;
    int32_t height = 0;
    int32_t strength = 0;
    ASSERT_EQ(
        DbExec("select PLNA into ?, PJEN into ?, PWGT into ?, PHGT into ?, PSTR into ? from PLAY where PGID = ?"_q,
               &last, &jersey, &weight, &height, &strength, id),
        DbResult::Ok);

    StorePlayerFromGameRecord(1, 4, id);
    const FieldPlayer& player = *PlayerRecordAt(1, 4);
    EXPECT_EQ(player.playerId, id);
    EXPECT_STREQ(player.lastName.data(), last.c_str());
    EXPECT_EQ(player.jerseyNumber, jersey);
    EXPECT_FLOAT_EQ(player.weight, 160.0f + static_cast<float>(weight));
    EXPECT_FLOAT_EQ(player.motion.weight, player.weight) << "the motion code weighs him as loaded";
    EXPECT_FLOAT_EQ(player.scale, static_cast<float>(height) / 72.0f);
    EXPECT_EQ(player.baseRatings[static_cast<size_t>(Rating::Strength)], RatingFromDatabase(strength));
    EXPECT_EQ(player.gameFlags, 5) << "the wraps of his game record";
    for (const int16_t rating : player.ratings) {
        EXPECT_GE(rating, 1);
        EXPECT_LE(rating, 255);
    }
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = 1, INJT = 17"_q, id), DbResult::Ok);
    FieldPlayer& injured = *PlayerRecordAt(1, 4);
    UpdatePlayerGameFlags(injured);
    EXPECT_EQ(injured.gameFlags, 5 | 0x20) << "an odd wrist injury wraps the right wrist";
    int32_t stored = 0;
    ASSERT_EQ(DbExec("select PIEF into ? from PLGA where PGID = ?"_q, &stored, id), DbResult::Ok);
    EXPECT_EQ(stored, 5 | 0x20) << "the game record keeps the new wraps";

    StorePlayerFromGameRecord(1, 5, 0x7FFF);
    EXPECT_EQ(PlayerRecordAt(1, 5)->playerId, kNoPlayerId) << "a player without a game copy is left as he was";
}

TEST_F(PlayerRecordsTest, GameRatingsLiftLowJumpingAndKeepEveryRatingWithinOneTo255)
{
    // A starter penalty row, made steep enough to take the rating past zero.
    int32_t playedAt = 0;
    int32_t ownPosition = 0;
    int32_t penalised = 0;
    ASSERT_EQ(DbExec("select spip into ?, spfp into ?, SPAZ into ? from SPPN"_q, &playedAt, &ownPosition, &penalised),
              DbResult::Ok);
    ASSERT_NE(penalised, static_cast<int32_t>(Rating::Jumping));
    ASSERT_EQ(DbExec("update SPPN set sppn = 250 where spip = ? and spfp = ? and SPAZ = ?"_q, playedAt, ownPosition,
                     penalised),
              DbResult::Ok);
    FieldPlayer player{};
    player.playingPosition = static_cast<uint8_t>(playedAt);
    player.rosterPosition = static_cast<uint8_t>(ownPosition);
    Ratings ratings{};
    ratings.fill(100);
    ratings[static_cast<size_t>(penalised)] = 120;
    ratings[static_cast<size_t>(Rating::Jumping)] = 84;
    ComputePlayerGameRatings(ratings, 1, player);
    EXPECT_EQ(ratings[static_cast<size_t>(penalised)], 1) << "a penalty past zero leaves the lowest rating";
    EXPECT_EQ(ratings[static_cast<size_t>(Rating::Jumping)], 85) << "jumping below 85 is lifted to it";

    ratings.fill(100);
    ratings[static_cast<size_t>(Rating::Jumping)] = 255;
    player.playingPosition = player.rosterPosition;
    ComputePlayerGameRatings(ratings, 1, player);
    EXPECT_EQ(ratings[static_cast<size_t>(Rating::Jumping)], 255) << "the top of the jumping scale stays the top";
    EXPECT_GT(ratings[static_cast<size_t>(penalised)], 1) << "his own position costs nothing";
}

}  // namespace
}  // namespace match
