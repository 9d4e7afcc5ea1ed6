// The teams' captains for the season.
#include "franchise/staff/league/season_records.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

// The two rows go in with team 3 before team 1 and must come back that way, so the reader keeps
// the order of the table and does not sort by team number.
TEST_F(FranchiseTest, CaptainsAreReadInTableOrderAndAnyOfTheThreePlacesCounts)
{
    ASSERT_EQ(CaptainsClear(), DbResult::Ok);
    std::vector<TeamCaptains> teams;
    ASSERT_EQ(CaptainsRead(teams), DbResult::Ok);
    EXPECT_TRUE(teams.empty()) << "an empty table reads as nothing";

    // Team 1 has a first captain only, its other places holding kNoPlayer. That is why 102 is no
    // captain, while 303 is found in the third place.
    ASSERT_EQ(DbExec("insert into TCPT set TGID = 3, CPT1 = 301, CPT2 = 302, CPT3 = 303"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TCPT set TGID = 1, CPT1 = 101, CPT2 = ?, CPT3 = ?"_q, kNoPlayer, kNoPlayer),
              DbResult::Ok);
    ASSERT_EQ(CaptainsRead(teams), DbResult::Ok);
    ASSERT_EQ(teams.size(), 2U);
    EXPECT_EQ(teams[0].team, 3);
    EXPECT_EQ(teams[0].captains, (std::array<PlayerId, 3>{301, 302, 303}));
    EXPECT_EQ(teams[1].captains, (std::array<PlayerId, 3>{101, kNoPlayer, kNoPlayer}));

    EXPECT_TRUE(CaptainIs(303)) << "the third captain";
    EXPECT_TRUE(CaptainIs(101));
    EXPECT_FALSE(CaptainIs(102));
    ASSERT_EQ(CaptainsClear(), DbResult::Ok);
    EXPECT_FALSE(CaptainIs(303));
}

}  // namespace
