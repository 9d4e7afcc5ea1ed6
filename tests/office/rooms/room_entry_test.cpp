// What every room does as it is entered, on the starter franchise: the ranking of all skivors is built, which scores
// every skivor and keeps his best points, and taken down again; a ranking that a screen holds stays held.
#include "office/rooms/environment.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/personnel/league/league_structure.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <limits>

namespace office {
namespace {

using namespace tdb;
using franchise::DbResult;

class RoomEntry : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), DbResult::Ok);
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(franchise::LeagueTeamIdAt(0)));
        franchise::FranSkivorRankingReset();
        user_ = franchise::FranUserSkivorId();
        ASSERT_GE(user_, 0);
    }
    void TearDown() override
    {
        Office().Leave();
        franchise::FranSkivorRankingReset();
        franchise::FranUserSkivorReset();
        test::FranchiseTest::TearDown();
    }
    static OfficeEnvironment& Office() { return OfficeRoomAt(RoomIndex::Office); }
    franchise::SkivorId user_ = -1;
};

TEST_F(RoomEntry, EnteringARoomScoresEverySkivorAndHoldsNoRanking)
{
    // Below any score: a losing record scores below zero, and a skivor's best only ever rises to his score.
    constexpr int32_t kNeverScored = std::numeric_limits<int32_t>::min();
    ASSERT_EQ(DbExec("update SKVR set CMRP = ?"_q, kNeverScored), DbResult::Ok);
    Office().Enter();
    for (const franchise::SkivorId skivor : {user_, franchise::SkivorId{0}})
        EXPECT_GT(DbValueOr(kNeverScored, "select CMRP from SKVR where CCID = ?"_q, skivor), kNeverScored)
            << "skivor " << skivor;
    EXPECT_FALSE(franchise::FranSkivorRankingHeld()) << "the ranking built for the entry is taken down again";
}

TEST_F(RoomEntry, ARankingHeldElsewhereKeepsItsHoldAndItsOrder)
{
    ASSERT_EQ(franchise::FranSkivorRankingBuild(user_), DbResult::Ok);
    ASSERT_EQ(franchise::FranSkivorRankingSort(franchise::RankColumn::Playoffs, user_), DbResult::Ok);
    const std::vector<franchise::SkivorId> order(franchise::FranSkivorRankedIds().begin(),
                                                 franchise::FranSkivorRankedIds().end());
    Office().Enter();
    EXPECT_TRUE(franchise::FranSkivorRankingHeld());
    EXPECT_EQ(std::vector<franchise::SkivorId>(franchise::FranSkivorRankedIds().begin(),
                                               franchise::FranSkivorRankedIds().end()),
              order);
    ASSERT_EQ(franchise::FranSkivorRankingRelease(), DbResult::Ok);
    EXPECT_FALSE(franchise::FranSkivorRankingHeld()) << "the entry took no hold of its own";
}

}  // namespace
}  // namespace office
