// The league's conferences, divisions and teams as the lists in memory answer them, against the starter league's
// tables read directly.
#include "franchise/personnel/league/league_structure.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace franchise {
namespace {

// Loads the conference, division and team lists into memory and compares their answers with TEAM
// and with each other. The lists can be asked by place or by id, and the tests check that both
// ways agree. LeagueStructureLoad must come before any question and needs the database, so it
// follows the base SetUp, and the lists are freed before the base fixture goes.
class LeagueStructureTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    }
    void TearDown() override
    {
        LeagueStructureFree();
        test::FranchiseTest::TearDown();
    }
};

/// The league's teams of a division in display order, from TEAM itself.
std::vector<TeamId> DivisionTeams(int32_t division)
{
    std::vector<TeamId> teams;
    TeamId team = kNoTeam;
    // TTYP = 0 keeps to the league's own teams, and TORD gives the order that the list in memory
    // has to reproduce.
    DbScan rows("select TGID into ? from TEAM where DGID = ? and TTYP = 0 order by TORD"_q, &team, division);
    while (rows.Next())
        teams.push_back(team);
    // Next also returns false on an error, so the result tells a finished scan from a broken one.
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    return teams;
}

TEST_F(LeagueStructureTest, EachDivisionListsItsTeamsInDisplayOrder)
{
    // These counts drive the loops below, so the test stops here if they are wrong; with empty
    // lists the loops would check nothing.
    ASSERT_EQ(LeagueConfCount(), 2);
    ASSERT_EQ(LeagueDivCount(), 8);
    ASSERT_EQ(LeagueTeamCount(), 32);
    int32_t teamsSeen = 0;
    for (int32_t conference = 0; conference < LeagueConfCount(); ++conference) {
        // A place in the list and an id are different things: the place is turned into an id
        // first, and the questions about a conference take the id.
        const int32_t id = LeagueConfIdAt(conference);
        EXPECT_EQ(LeagueDivCountInConf(id), 4);
        EXPECT_EQ(LeagueTeamCountInConf(id), 16);
        // Places count from 0, so 4 and 16 are the first ones past the end and must give the
        // sentinel.
        EXPECT_EQ(LeagueDivOfConfAt(id, 4), kNoDivision);
        EXPECT_EQ(LeagueTeamOfConfAt(id, 16), kNoTeam);
        for (int32_t n = 0; n < LeagueDivCountInConf(id); ++n) {
            const int32_t division = LeagueDivOfConfAt(id, n);
            EXPECT_EQ(LeagueDivConf(division), id);
            const std::vector<TeamId> expected = DivisionTeams(division);
            ASSERT_EQ(LeagueTeamCountInDiv(division), static_cast<int32_t>(expected.size()));
            for (size_t place = 0; place < expected.size(); ++place)
                EXPECT_EQ(LeagueTeamOfDivAt(division, static_cast<int32_t>(place)), expected[place]);
            EXPECT_EQ(LeagueTeamOfDivAt(division, static_cast<int32_t>(expected.size())), kNoTeam);
            teamsSeen += static_cast<int32_t>(expected.size());
        }
    }
    // Each division is checked on its own, so the sum is what shows that no team is missing from
    // the divisions.
    EXPECT_EQ(teamsSeen, LeagueTeamCount());
    for (int32_t index = 0; index < LeagueTeamCount(); ++index) {
        const TeamId team = LeagueTeamIdAt(index);
        // The same fact is reached by place and by team id, so a slip in either lookup shows up as
        // a difference.
        EXPECT_EQ(LeagueTeamConfAt(index), LeagueTeamConf(team));
        EXPECT_EQ(LeagueTeamDivAt(index), LeagueTeamDiv(team));
    }
    for (int32_t index = 0; index < LeagueDivCount(); ++index)
        EXPECT_EQ(LeagueDivConfAt(index), LeagueDivConf(LeagueDivIdAt(index)));
}

TEST_F(LeagueStructureTest, WhatIsNotThereReadsAsItsSentinel)
{
    // The count itself is the first place past the end, and -1 below covers the other side.
    EXPECT_EQ(LeagueTeamIdAt(LeagueTeamCount()), kNoTeam);
    EXPECT_EQ(LeagueTeamConfAt(-1), kNoConference);
    EXPECT_EQ(LeagueTeamDivAt(LeagueTeamCount()), kNoDivision);
    EXPECT_EQ(LeagueDivConfAt(LeagueDivCount()), kNoConference);
    EXPECT_FALSE(LeagueTeamIndexOf(kNoTeam));
    // The free agents' team is in no list.
    const TeamId pool = LeagueTypeOneTeam();
    // Checked first, since kNoTeam would also be found in no list and the checks after it would
    // prove nothing.
    ASSERT_NE(pool, kNoTeam);
    EXPECT_FALSE(TeamIsLeagueType(pool));
    EXPECT_FALSE(LeagueTeamIndexOf(pool));

    LeagueStructureFree();
    // Freed lists answer like empty ones, with zero counts and sentinels, rather than failing.
    EXPECT_EQ(LeagueTeamCount(), 0);
    EXPECT_EQ(LeagueTeamCountInConf(0), 0);
    EXPECT_EQ(LeagueTeamOfDivAt(0, 0), kNoTeam);
    // One list loads alone.
    ASSERT_EQ(LeagueDivLoad(), DbResult::Ok);
    EXPECT_EQ(LeagueDivCount(), 8);
    // Loading the divisions must not bring the teams back with them.
    EXPECT_EQ(LeagueTeamCount(), 0);
}

}  // namespace
}  // namespace franchise
