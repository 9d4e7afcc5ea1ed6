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

// Runs each test on the franchise database with a match group and a registered player block beside
// it, so a game record can be loaded into a player slot and the slot read back.
class PlayerRecordsTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The order matters: the group belongs to the registry, and it has to be open before the
        // random streams are made in it. The figures are reset before any player is loaded, so no
        // test sees another's figure options.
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
        // Tear-down runs the other way: the players are let go while their group still stands,
        // then the group, its registry and last the database fixture.
        ForgetPlayers();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    core::StateBlockGroup* group_ = nullptr;
};

// Any player of team 1 will do, since the expected values are read from his own roster row. That
// row is copied to PLGA, loaded into slot 4 of side 1, and the same slot then serves for the
// injury wraps.
TEST_F(PlayerRecordsTest, TheGameCopyOfAPlayerFillsHisMatchRecord)
{
    int32_t id = 0;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = 1"_q, &id), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PLGA * select * from PLAY where PGID = ?"_q, id), DbResult::Ok);
    // Changed in the game copy alone, so the flags checked after the load come from PLGA and not
    // from the roster row.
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
    // The database keeps the weight as an offset from 160, so a stored 45 loads as 205. The height
    // is divided by 72, so a stored 72 gives a scale of 1.
    EXPECT_FLOAT_EQ(player.weight, 160.0f + static_cast<float>(weight));
    EXPECT_FLOAT_EQ(player.motion.weight, player.weight) << "the motion code weighs him as loaded";
    EXPECT_FLOAT_EQ(player.scale, static_cast<float>(height) / 72.0f);
    // The base rating is the converted database value exactly, while the ratings in play are only
    // held to 1..255 below.
    EXPECT_EQ(player.baseRatings[static_cast<size_t>(Rating::Strength)], RatingFromDatabase(strength));
    EXPECT_EQ(player.gameFlags, 5) << "the wraps of his game record";
    for (const int16_t rating : player.ratings) {
        EXPECT_GE(rating, 1);
        EXPECT_LE(rating, 255);
    }
    // An injury from before the match puts on no wrap; one of this match that keeps him out a few plays does.
    FieldPlayer& injured = *PlayerRecordAt(1, 4);
    // Both injury rows carry type 17, so what makes the wrap is the IGAM row of this match, not
    // the type.
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = 1, INJT = 17"_q, id), DbResult::Ok);
    UpdatePlayerGameFlags(injured);
    EXPECT_EQ(injured.gameFlags, 5) << "an injury from before the match";
    ASSERT_EQ(DbExec("insert into IGAM set PGID = ?, INJT = 17, INJL = 5, IIIG = 1"_q, id), DbResult::Ok);
    UpdatePlayerGameFlags(injured);
    // The new bit is joined to the wraps he already has: 5 is 0x01 and 0x04, so adding 0x20 gives
    // 0x25, or 37.
    EXPECT_EQ(injured.gameFlags, 5 | 0x20) << "an odd wrist injury wraps the right wrist";
    int32_t stored = 0;
    ASSERT_EQ(DbExec("select PIEF into ? from PLGA where PGID = ?"_q, &stored, id), DbResult::Ok);
    EXPECT_EQ(stored, 5 | 0x20) << "the game record keeps the new wraps";

    // Slot 5 has not been filled before, so being left alone means it still holds the id of an
    // empty slot.
    StorePlayerFromGameRecord(1, 5, 0x7FFF);
    EXPECT_EQ(PlayerRecordAt(1, 5)->playerId, kNoPlayerId) << "a player without a game copy is left as he was";
}

// Works on hand-made ratings and a bare player rather than a loaded one; the database is needed
// only for the penalty row. The ratings are changed in place.
TEST_F(PlayerRecordsTest, GameRatingsLiftLowJumpingAndKeepEveryRatingWithinOneTo255)
{
    // A starter penalty row, made steep enough to take the rating past zero.
    int32_t playedAt = 0;
    int32_t ownPosition = 0;
    int32_t penalised = 0;
    ASSERT_EQ(DbExec("select spip into ?, spfp into ?, SPAZ into ? from SPPN"_q, &playedAt, &ownPosition, &penalised),
              DbResult::Ok);
    // The penalised rating and Jumping are set and checked in the same array, so they have to be
    // two different ratings.
    ASSERT_NE(penalised, static_cast<int32_t>(Rating::Jumping));
    ASSERT_EQ(DbExec("update SPPN set sppn = 250 where spip = ? and spfp = ? and SPAZ = ?"_q, playedAt, ownPosition,
                     penalised),
              DbResult::Ok);
    FieldPlayer player{};
    // These two positions pick the penalty row: the one he plays at matches spip and his own
    // matches spfp.
    player.playingPosition = static_cast<uint8_t>(playedAt);
    player.rosterPosition = static_cast<uint8_t>(ownPosition);
    Ratings ratings{};
    ratings.fill(100);
    ratings[static_cast<size_t>(penalised)] = 120;
    ratings[static_cast<size_t>(Rating::Jumping)] = 84;
    ComputePlayerGameRatings(ratings, 1, player);
    EXPECT_EQ(ratings[static_cast<size_t>(penalised)], 1) << "a penalty past zero leaves the lowest rating";
    EXPECT_EQ(ratings[static_cast<size_t>(Rating::Jumping)], 85) << "jumping below 85 is lifted to it";

    // The first call overwrote the array, so it is filled afresh. The steep penalty row is still
    // in the table, and only the matching positions keep it from applying.
    ratings.fill(100);
    ratings[static_cast<size_t>(Rating::Jumping)] = 255;
    player.playingPosition = player.rosterPosition;
    ComputePlayerGameRatings(ratings, 1, player);
    EXPECT_EQ(ratings[static_cast<size_t>(Rating::Jumping)], 255) << "the top of the jumping scale stays the top";
    EXPECT_GT(ratings[static_cast<size_t>(penalised)], 1) << "his own position costs nothing";
}

// Loads one player twice into the same slot, first at position 3 in cold weather and then as a
// kicker in fair weather, and reads the figure's options after each load.
TEST_F(PlayerRecordsTest, TheFigureTakesHisBodyHisLooksForTheWeatherHisWrapsAndHisShoulders)
{
    int32_t id = 0;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = 1"_q, &id), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PLGA * select * from PLAY where PGID = ?"_q, id), DbResult::Ok);
    // A body half a stock body lighter overall and half again as muscular in the arms; a face mask 3; the left
    // shoulder's pad bits 2-3 set to 1 with stray high bits, the right shoulder low bits 1; sleeves in the cold only.
    ASSERT_EQ(DbExec("update PLGA set PSBS = 206, PMAS = 50, PFMK = 3, PLSH = 245, PRSH = 13, PTSL = 2, PGSL = 0, "
                     "TLWR = 3, PLWR = 4, IZIS = 7, PIEF = 0x41, PPOS = 3 where PGID = ?"_q,
                     id),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update GINF set GWTH = 1"_q), DbResult::Ok);  // a cold-weather kind: the T set

    StorePlayerFromGameRecord(0, 2, id);
    const FieldPlayer& player = *PlayerRecordAt(0, 2);
    const pending::SceneFigure& figure = *pending::FigureAt(player.figure);
    EXPECT_EQ(figure.bodyWeights[0], 0);
    EXPECT_EQ(figure.bodyWeights[1], -64 * 32) << "-50 percent: trunc(-50 x 128 / 100) x 32";
    EXPECT_EQ(figure.bodyWeights[2], 64 * 32);
    EXPECT_EQ(figure.options[19][0], 4) << "the face mask is one on";
    EXPECT_EQ(player.EquipmentOf(Equipment::PLSH), 5) << "the left shoulder keeps its low four bits";
    EXPECT_EQ(player.EquipmentOf(Equipment::PRSH), 5) << "the right takes the left's pad bits";
    EXPECT_EQ(figure.options[22][0], 2) << "the cold-weather sleeves";
    EXPECT_EQ(figure.options[22][1], 7);
    // TLWR is 3 here, yet the option is 0 because the sleeves hide the band.
    EXPECT_EQ(figure.options[5][0], 0) << "sleeves cover the wrist";
    EXPECT_EQ(figure.options[37][0], 0) << "no bare arms in cold weather";
    EXPECT_EQ(figure.options[11][0], 1) << "knee wrap, left";
    EXPECT_EQ(figure.options[9][0], 2) << "elbow wrap, left";
    EXPECT_EQ(figure.options[9][1], 7);
    // The 5 kept for the left shoulder is split in two: 5 & 3 is 1 and 5 >> 2 is 1.
    EXPECT_EQ(figure.options[13][0], 1) << "shoulder low bits";
    EXPECT_EQ(figure.options[13][1], 1) << "shoulder pad bits";

    // A kicker's shoulders are bare on his kicking side; fair weather takes the other set.
    ASSERT_EQ(DbExec("update PLGA set PPOS = 19, PHAN = 0 where PGID = ?"_q, id), DbResult::Ok);
    ASSERT_EQ(DbExec("update GINF set GWTH = 0"_q), DbResult::Ok);
    // The figure reference taken after the first load is read again below, so this load has to
    // update the slot's figure in place rather than give him another.
    StorePlayerFromGameRecord(0, 2, id);
    EXPECT_EQ(figure.options[13][0], 0);
    EXPECT_EQ(figure.options[13][1], 1) << "the left shoulder's pad bits";
    EXPECT_EQ(figure.options[14][1], 2) << "bare";
    EXPECT_EQ(figure.options[22][0], 0) << "no sleeves in fair weather";
    EXPECT_EQ(figure.options[5][0], 4) << "so the wrist band shows";
    EXPECT_EQ(figure.options[37][0], 1);
}

}  // namespace
}  // namespace match
