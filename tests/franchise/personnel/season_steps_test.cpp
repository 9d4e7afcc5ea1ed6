// The captains named as the preseason ends: a team without captains gets its three, an empty place is filled by a
// player who holds no other, and a full set stays as it is.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/season_steps.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace franchise {
namespace {

class SeasonStepsTest : public test::FranchiseTest {
protected:
    void TearDown() override
    {
        LeagueStructureFree();
        test::FranchiseTest::TearDown();
    }
};

std::array<PlayerId, 3> CaptainsOf(TeamId team)
{
    std::array<PlayerId, 3> captains{-1, -1, -1};
    EXPECT_EQ(DbExec("select CPT1 into ?, CPT2 into ?, CPT3 into ? from TCPT where TGID = ?"_q, &captains[0],
                     &captains[1], &captains[2], team),
              DbResult::Ok)
        << team;
    return captains;
}

TEST_F(SeasonStepsTest, CaptainsAreNamedWhereTheyAreMissing)
{
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    const TeamId without = LeagueTeamIdAt(0);
    const TeamId gap = LeagueTeamIdAt(1);
    const TeamId full = LeagueTeamIdAt(2);
    ASSERT_EQ(DbExec("delete from TCPT"_q), DbResult::Ok);
    // Two of the gap team's players hold places; the third is empty.
    std::vector<PlayerId> players;
    PlayerId player = kNoPlayer;
    DbScan scan("select PGID into ? from PLAY where TGID = ?"_q, &player, gap);
    while (scan.Next() && players.size() < 2)
        players.push_back(player);
    ASSERT_EQ(players.size(), 2u);
    ASSERT_EQ(
        DbExec("insert into TCPT set TGID = ?, CPT1 = ?, CPT2 = ?, CPT3 = ?"_q, gap, players[0], kNoPlayer, players[1]),
        DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TCPT set TGID = ?, CPT1 = 1, CPT2 = 2, CPT3 = 3"_q, full), DbResult::Ok);

    ASSERT_EQ(CaptainsPreseasonStep(), DbResult::Ok);

    for (const TeamId team : {without, gap}) {
        const auto captains = CaptainsOf(team);
        std::set<PlayerId> distinct;
        for (const PlayerId captain : captains) {
            ASSERT_NE(captain, kNoPlayer) << team;
            EXPECT_TRUE(distinct.insert(captain).second) << team << ": " << captain << " twice";
            EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, captain), team);
        }
    }
    const auto kept = CaptainsOf(gap);
    EXPECT_EQ(kept[0], players[0]);
    EXPECT_EQ(kept[2], players[1]);
    EXPECT_EQ(CaptainsOf(full), (std::array<PlayerId, 3>{1, 2, 3}));
    EXPECT_EQ(DbCount("select * from TCPT"_q), LeagueTeamCount());
}

}  // namespace
}  // namespace franchise
