// Free ids, the match's copies of the players, and the ratings that a match hands back.
#include "franchise/data/position_ids.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/player_records.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace franchise {
namespace {

// Compares the results of calls on player records with queries on the fixture's database. The id
// test works out the free ids itself and expects the same ones in ascending order. The ratings
// test copies teams 1 and 2 into PLGA, renumbers them to the home and away slots, marks three
// players there and looks for the marks in PLAY after each copy back. The deletion test plants
// rows that refer to one player and checks which of them go with him.
class PlayerRecordsTest : public test::FranchiseTest {};

TEST_F(PlayerRecordsTest, FreeIdsAreTheLowestThatNobodyUses)
{
    std::set<int32_t> used;
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from PLAY"_q, &player);
    while (rows.Next())
        used.insert(player);
    std::vector<int32_t> ids;
    ASSERT_EQ(PlayerFreeIds("PLAY"_cc, 5, ids), DbResult::Ok);
    ASSERT_EQ(ids.size(), 5u);
    int32_t expected = 0;
    for (const int32_t id : ids) {
        // Walks up past the ids in use, so gaps count as free: with 0, 1 and 3 taken, the five ids
        // would be 2, 4, 5, 6 and 7.
        while (used.contains(expected))
            ++expected;
        EXPECT_EQ(id, expected);
        ++expected;
    }
    // The range spans three ids even with both ends counted, so a request for 10 can bring back 3
    // at most.
    ASSERT_EQ(PlayerFreeIdentities("PLAY"_cc, kFirstCreatedIdentity, kFirstCreatedIdentity + 2, 10, ids), DbResult::Ok);
    EXPECT_LE(ids.size(), 3u);
    for (const int32_t id : ids) {
        EXPECT_GE(id, kFirstCreatedIdentity);
        EXPECT_FALSE(DbExists("select * from PLAY where POID = ?"_q, id));
    }
}

TEST_F(PlayerRecordsTest, TheHomeOffenceAndTheAwayDefenceHandTheirRatingsBack)
{
    // Emptied first so that the count below sees just the rows that this copy writes.
    ASSERT_EQ(DbExec("delete from PLGA"_q), DbResult::Ok);
    ASSERT_EQ(MatchCopyPlayers(1, 2), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PLGA"_q), DbCount("select * from PLAY where TGID = 1 or TGID = 2"_q));
    ASSERT_EQ(AllowNoRow(DbExec("update PLGA set POID = PGID"_q)), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLGA set TGID = ? where TGID = 1"_q, kHomeSlotTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLGA set TGID = ? where TGID = 2"_q, kAwaySlotTeam), DbResult::Ok);

    PlayerId homeQuarterback = kNoPlayer;
    PlayerId awayQuarterback = kNoPlayer;
    PlayerId awayCornerback = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = 1 and PPOS = 0"_q, &homeQuarterback), DbResult::Ok);
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = 2 and PPOS = 0"_q, &awayQuarterback), DbResult::Ok);
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = 2 and PPOS = ?"_q, &awayCornerback, Position::CB),
              DbResult::Ok);
    // A speed of 1 is the mark that shows whether a rating came back, so the checks rest on these
    // players having another speed in PLAY beforehand.
    for (const PlayerId player : {homeQuarterback, awayQuarterback, awayCornerback})
        ASSERT_EQ(DbExec("update PLGA set PSPD = 1, PXSM = 0, PXMM = 0 where PGID = ?"_q, player), DbResult::Ok);

    ASSERT_EQ(MatchRatingsCopyBack(CopyBack::Split), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select PSPD from PLAY where PGID = ?"_q, homeQuarterback), 1);
    EXPECT_EQ(DbValueOr(0, "select PSPD from PLAY where PGID = ?"_q, awayCornerback), 1);
    EXPECT_NE(DbValueOr(0, "select PSPD from PLAY where PGID = ?"_q, awayQuarterback), 1);

    // The away quarterback's mark is still in PLGA, and copying back the home slot must not bring
    // it to PLAY either.
    ASSERT_EQ(MatchRatingsCopyBack(CopyBack::HomeSlot), DbResult::Ok);
    EXPECT_NE(DbValueOr(0, "select PSPD from PLAY where PGID = ?"_q, awayQuarterback), 1);
}

TEST_F(PlayerRecordsTest, ADeletedPlayerTakesHisInjuryAndHisStoriesWithHim)
{
    PlayerId player = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = 3"_q, &player), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = 3, INJL = 30, INJT = 159"_q, player), DbResult::Ok);
    // A story about him (type 0) and one that carries a number in its first reference (type 14).
    ASSERT_EQ(DbExec("insert into stNL set stKI = 1, stNI = 0, stET = 0, stR1 = ?"_q, player), DbResult::Ok);
    // Holds the same number in stR1 as the story above, but not as a player, so a deletion that
    // matched stR1 without looking at stET would take this row too.
    ASSERT_EQ(DbExec("insert into stNL set stKI = 2, stNI = 0, stET = 14, stR1 = ?"_q, player), DbResult::Ok);
    ASSERT_EQ(PlayerDelete(player), DbResult::Ok);
    EXPECT_FALSE(DbExists("select * from PLAY where PGID = ?"_q, player));
    EXPECT_FALSE(DbExists("select * from INJY where PGID = ?"_q, player));
    EXPECT_FALSE(DbExists("select * from stNL where stET = 0"_q));
    EXPECT_TRUE(DbExists("select * from stNL where stET = 14"_q));
}

}  // namespace
}  // namespace franchise
