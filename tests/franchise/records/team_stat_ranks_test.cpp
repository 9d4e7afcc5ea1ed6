// The league's teams ranked in their season statistics, in the league and in their division: the highest or the
// lowest first by the statistic, level teams sharing a rank and marked, and a team that has not played left out.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/league/team_stat_ranks.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace franchise {
namespace {

constexpr size_t kPassingYards = 2;
constexpr size_t kSacksAllowed = 8;
constexpr size_t kYardsAllowed = 13;

struct Team {
    TeamId id;
    int32_t division;
    int32_t passing;
    int32_t sacks;
    bool played;
};

/// One more than the played teams (of the division, when one is given) that stand strictly better.
int32_t Expected(const std::vector<Team>& teams, const Team& own, int32_t Team::*value, bool lowestFirst,
                 int32_t division)
{
    if (!own.played)
        return TeamStatRank::kUnranked;
    int32_t rank = 1;
    for (const Team& other : teams) {
        if (!other.played || (division >= 0 && other.division != division))
            continue;
        rank += lowestFirst ? other.*value < own.*value : other.*value > own.*value;
    }
    return rank;
}

class TeamStatRanksTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    }
    void TearDown() override
    {
        TeamStatRanksFree();
        LeagueStructureFree();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(TeamStatRanksTest, RanksEachStatisticInTheLeagueAndTheDivisionSharingLevelRanks)
{
    const std::span<const TeamId> league = LeagueTeams();
    ASSERT_GT(league.size(), 8u);
    std::vector<Team> teams;
    ASSERT_EQ(AllowNoRow(DbExec("delete from TSSE"_q)), DbResult::Ok);
    for (size_t i = 0; i < league.size(); ++i) {
        // Values repeat, so that teams are level; the last team has not played.
        const Team team{league[i], LeagueTeamDiv(league[i]), 3000 + 100 * static_cast<int32_t>(i % 6),
                        20 + static_cast<int32_t>(i % 4), i + 1 < league.size()};
        teams.push_back(team);
        ASSERT_EQ(DbExec("insert into TSSE set TGID = ?, tsop = ?, tssa = ?, tsdp = ?, tsdy = ?"_q, team.id,
                         team.passing, team.sacks, 2500 + static_cast<int32_t>(i), 1500),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update TEAM set TSWI = ?, TSLO = ?, TSTI = 0 where TGID = ?"_q, team.played ? 9 : 0,
                         team.played ? 7 : 0, team.id),
                  DbResult::Ok);
    }

    ASSERT_EQ(TeamStatRanksBuild(), DbResult::Ok);
    const std::span<const TeamStatRanks> ranking = TeamStatRanking();
    ASSERT_EQ(ranking.size(), league.size());
    for (size_t i = 0; i < teams.size(); ++i) {
        const Team& team = teams[i];
        SCOPED_TRACE(team.id);
        const TeamStatRank& passing = ranking[i][kPassingYards];
        const TeamStatRank& sacks = ranking[i][kSacksAllowed];
        EXPECT_EQ(passing.value, team.passing);
        EXPECT_EQ(passing.leagueRank, Expected(teams, team, &Team::passing, false, -1));
        EXPECT_EQ(passing.divisionRank, Expected(teams, team, &Team::passing, false, team.division));
        EXPECT_EQ(sacks.leagueRank, Expected(teams, team, &Team::sacks, true, -1)) << "fewest sacks first";
        EXPECT_EQ(sacks.divisionRank, Expected(teams, team, &Team::sacks, true, team.division));
        if (team.played) {
            // Six passing figures among more than six teams: every played team shares its rank.
            EXPECT_TRUE(passing.leagueTie);
        }
        EXPECT_EQ(ranking[i][kYardsAllowed].value, 2500 + static_cast<int32_t>(i) + 1500)
            << "the yards allowed are the passing and rushing yards allowed";
    }
}

}  // namespace
}  // namespace franchise
