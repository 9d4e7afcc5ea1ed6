// The league's conferences, divisions and teams as the lists hold them, against the tables they come from.
#include "franchise/personnel/league/league_structure.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace franchise {
namespace {

class LeagueStructureTest : public test::FranchiseTest {
protected:
    void TearDown() override
    {
        LeagueStructureFree();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(LeagueStructureTest, TheStarterLeagueHasTwoConferencesOfFourDivisionsOfFour)
{
    EXPECT_EQ(LeagueTeamIdAt(0), kNoTeam);
    EXPECT_FALSE(LeagueTeamIndexOf(1));
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    ASSERT_EQ(LeagueConfCount(), 2);
    ASSERT_EQ(LeagueDivCount(), 8);
    ASSERT_EQ(LeagueTeamCount(), 32);
    std::set<TeamId> seen;
    for (const int32_t conference : LeagueConferences()) {
        EXPECT_EQ(LeagueDivisionsOfConf(conference).size(), 4u);
        EXPECT_EQ(LeagueTeamsOfConf(conference).size(), 16u);
        for (const int32_t division : LeagueDivisionsOfConf(conference)) {
            EXPECT_EQ(LeagueDivConf(division), conference);
            const std::vector<TeamId> teams = LeagueTeamsOfDiv(division);
            ASSERT_EQ(teams.size(), 4u);
            for (const TeamId team : teams) {
                EXPECT_EQ(LeagueTeamDiv(team), division);
                EXPECT_EQ(LeagueTeamConf(team), conference);
                EXPECT_EQ(DbValueOr(-1, "select DGID from TEAM where TGID = ?"_q, team), division);
                EXPECT_TRUE(TeamIsLeagueType(team));
                seen.insert(team);
            }
        }
    }
    EXPECT_EQ(seen.size(), 32u);
    EXPECT_EQ(LeagueTeamIdAt(32), kNoTeam);
    EXPECT_FALSE(LeagueTeamIndexOf(kNoTeam));
    EXPECT_EQ(LeagueTeamConf(kFreeAgentTeam), kNoConference);

    // Teams follow the display order.
    int32_t previous = -1;
    for (const TeamId team : LeagueTeams()) {
        const int32_t order = DbValueOr(-1, "select TORD from TEAM where TGID = ?"_q, team);
        EXPECT_GT(order, previous);
        previous = order;
    }
}

TEST_F(LeagueStructureTest, AFreeAgentTypeTeamIsInNoList)
{
    const TeamId first = DbValueOr(kNoTeam, "select TGID from TEAM where TTYP = 0"_q);
    ASSERT_NE(first, kNoTeam);
    ASSERT_EQ(DbExec("update TEAM set TTYP = 1 where TGID = ?"_q, first), DbResult::Ok);
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    EXPECT_FALSE(LeagueTeamIndexOf(first));
    EXPECT_FALSE(TeamIsLeagueType(first));
    EXPECT_EQ(LeagueTypeOneTeam(), first);
}

}  // namespace
}  // namespace franchise
