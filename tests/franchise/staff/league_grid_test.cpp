// The league grid of the schedule: each team once, in its conference, division and last season's place, and a league
// of any other size refused.
#include "franchise/staff/league/league_grid.h"
#include "support/franchise/franchise_fixture.h"

#include <set>

namespace {

using namespace franchise;
using test::FranchiseTest;

using LeagueGridTest = FranchiseTest;

// The finishing order of one division is rewritten first, so the grid can be right only if it
// reads last season's places and does not simply keep the order of the ids. After that every slot
// of the grid is checked against TEAM.
TEST_F(LeagueGridTest, EveryTeamHasOnePlaceByConferenceDivisionAndLastSeasonsFinish)
{
    // One division's places turned round: the team with the highest id won it last season.
    const TeamId first = DbValueOr(kNoTeam, "select TGID from TEAM where TGID <= ?"_q, kLastLeagueTeam);
    const int32_t division = DbValueOr(-1, "select DGID from TEAM where TGID = ?"_q, first);
    std::vector<TeamId> members;
    TeamId member = kNoTeam;
    DbScan rows("select TGID into ? from TEAM where DGID = ? and TGID <= ? order by TGID"_q, &member, division,
                kLastLeagueTeam);
    while (rows.Next())
        members.push_back(member);
    // Next also returns false when a scan fails, so the result is checked before the list is taken
    // as complete.
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    ASSERT_EQ(members.size(), static_cast<size_t>(kGridPlaces));
    // TPDS counts from 0 for the division's winner. The lowest id gets 3 and the highest 0, and
    // with exactly four members `3 - i` cannot drop below zero. TAth is set for the lowest id
    // alone, and the grid should show it as the holiday host.
    for (size_t i = 0; i < members.size(); ++i)
        ASSERT_EQ(DbExec("update TEAM set TPDS = ?, TAth = ? where TGID = ?"_q, static_cast<int32_t>(3 - i),
                         i == 0 ? 1 : 0, members[i]),
                  DbResult::Ok);

    LeagueGrid grid;
    ASSERT_EQ(LeagueGridLoad(grid), DbResult::Ok);
    ASSERT_EQ(grid.teams.size(), kGridTeams);
    ASSERT_EQ(grid.sharingGroups.size(), kGridTeams);
    std::set<TeamId> seen;
    for (int32_t c = 0; c < kGridConferences; ++c) {
        for (int32_t d = 0; d < kGridDivisions; ++d) {
            for (int32_t p = 0; p < kGridPlaces; ++p) {
                // The index holds positions in `grid.teams`, not team ids, and an empty slot has
                // to be ruled out before the number is used as a subscript.
                const int16_t at = grid.index[static_cast<size_t>(c)][static_cast<size_t>(d)][static_cast<size_t>(p)];
                ASSERT_NE(at, kNoGridEntry);
                const LeagueGridTeam& team = grid.teams[static_cast<size_t>(at)];
                EXPECT_EQ(team.conference, c);
                EXPECT_EQ(team.division, d);
                // The conference's number within the grid and its CGID in the database are
                // separate values, so each is checked against its own source.
                EXPECT_EQ(team.conferenceId, DbValueOr(-1, "select CGID from TEAM where TGID = ?"_q, team.team));
                EXPECT_EQ(team.shortName,
                          DbValueOr(std::string(), "select TSNA from TEAM where TGID = ?"_q, team.team));
                seen.insert(team.team);
            }
        }
    }
    // A team sitting in two slots would be stored once in the set and leave it short of the full
    // count.
    EXPECT_EQ(seen.size(), kGridTeams);
    const auto entryOf = [&](TeamId team) {
        return *std::ranges::find_if(grid.teams, [team](const LeagueGridTeam& e) { return e.team == team; });
    };
    // The members were read in id order, so the last one was given TPDS 0 and the first TPDS 3.
    const LeagueGridTeam winner = entryOf(members.back());
    const LeagueGridTeam last = entryOf(members.front());
    EXPECT_EQ(winner.place, 1);
    EXPECT_EQ(last.place, 4);
    EXPECT_TRUE(last.holidayHost);
    EXPECT_FALSE(winner.holidayHost);
    const auto& places = grid.index[static_cast<size_t>(winner.conference)][static_cast<size_t>(winner.division)];
    // Places count from 1 in a team's entry but from 0 in the index, so the winner with place 1
    // sits in slot 0 and the last team in slot 3.
    EXPECT_EQ(grid.teams[static_cast<size_t>(places[0])].team, members.back());
    EXPECT_EQ(grid.teams[static_cast<size_t>(places[3])].team, members.front());
}

// The size is wrong by one in each direction. The load between the two cases must succeed, which
// ties the first refusal to the added row and shows that a grid can be filled after a refused
// load.
TEST_F(LeagueGridTest, ALeagueOfThirtyOneOrThirtyThreeTeamsIsRefused)
{
    LeagueGrid grid;
    ASSERT_EQ(DbExec("insert into TEAM set TGID = 900, CGID = 0, DGID = 0"_q), DbResult::Ok);
    EXPECT_EQ(LeagueGridLoad(grid), DbResult::BadArgument);
    ASSERT_EQ(DbExec("delete from TEAM where TGID = 900"_q), DbResult::Ok);
    ASSERT_EQ(LeagueGridLoad(grid), DbResult::Ok);
    const TeamId first = DbValueOr(kNoTeam, "select TGID from TEAM where TGID <= ?"_q, kLastLeagueTeam);
    // One of the regular teams goes this time, which leaves a slot that nobody can fill.
    ASSERT_EQ(DbExec("delete from TEAM where TGID = ?"_q, first), DbResult::Ok);
    EXPECT_EQ(LeagueGridLoad(grid), DbResult::BadArgument);
}

}  // namespace
