// The teams ranked in each statistic: shared ranks, the direction of a statistic, teams without games, and the
// texts of a value and its ranks.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/staff/league/team_ranks.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;

std::vector<TeamRankEntry> Entries(std::initializer_list<int32_t> values)
{
    std::vector<TeamRankEntry> entries;
    for (const int32_t value : values)
        entries.push_back({.value = value, .leagueRank = 0, .conferenceRank = 0});
    return entries;
}

void Sort(std::vector<TeamRankEntry>& entries)
{
    std::vector<TeamRankEntry*> pointers;
    for (TeamRankEntry& entry : entries)
        pointers.push_back(&entry);
    TeamRankSort(pointers, RankSlot::League);
}

TEST(TeamRankSortTest, ATieSharesTheRankOfItsFirstMember)
{
    constexpr size_t kSacksAllowed = 8;  // lower ranks first
    constexpr size_t kTotalYards = 0;
    TeamStatDirectionSet(kTotalYards);
    std::vector<TeamRankEntry> high = Entries({30, 25, 30});
    Sort(high);
    EXPECT_EQ(high[0].leagueRank, 1);
    EXPECT_EQ(high[2].leagueRank, 1);
    EXPECT_EQ(high[1].leagueRank, 3);
    EXPECT_EQ(high[0].leagueTie + high[2].leagueTie, 2);
    EXPECT_EQ(high[1].leagueTie, 0);

    TeamStatDirectionSet(kSacksAllowed);
    std::vector<TeamRankEntry> low = Entries({30, 25, 30, 40});
    low[3].conferenceRank = kNotRanked;
    Sort(low);
    EXPECT_EQ(low[1].leagueRank, 1);
    EXPECT_EQ(low[0].leagueRank, 2);
    EXPECT_EQ(low[2].leagueRank, 2);
    EXPECT_EQ(low[3].leagueRank, 0) << "a team without games is left as it is and takes no rank";

    // A larger field against a plain sort: every rank is one plus the number of better values.
    TeamStatDirectionSet(kTotalYards);
    std::vector<TeamRankEntry> many = Entries({5, 9, 1, 9, 3, 3, 3, 12, 0, 7, 9});
    Sort(many);
    for (const TeamRankEntry& entry : many) {
        const auto better = std::ranges::count_if(many, [&](const TeamRankEntry& o) { return o.value > entry.value; });
        EXPECT_EQ(entry.leagueRank, better + 1) << entry.value;
    }
}

class TeamRanksTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    }
    void TearDown() override
    {
        TeamRanksFree();
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }
};

TEST_F(TeamRanksTest, TheTextsShowTenthsSuffixesAndDashes)
{
    const size_t teams = LeagueTeams().size();
    std::vector<int32_t> values(teams * kTeamStatCount, 0);
    std::vector<int32_t> played(teams, 1);
    played[teams - 1] = 0;
    // Points a game: every team its own, the first 23.7 and best; the second 0.5.
    for (size_t team = 0; team < teams; ++team)
        values[team * kTeamStatCount + 4] = static_cast<int32_t>(100 + team);
    values[4] = 237;
    values[kTeamStatCount + 4] = 5;
    // Sacks allowed: everyone 3 but the first, with 2, so that the rest share rank 2.
    for (size_t team = 0; team < teams; ++team)
        values[team * kTeamStatCount + 8] = team == 0 ? 2 : 3;
    TeamRanksFill(values, played);
    ASSERT_TRUE(TeamRanksExist());

    EXPECT_EQ(TeamStatValueText(0, 0, 4), "23.7");
    EXPECT_EQ(TeamStatValueText(1, 0, 4), "0.5");
    TeamStatRow row;
    ASSERT_TRUE(TeamStatRowText(0, 0, 4, row));
    EXPECT_EQ(row.name, "Points Per Game");
    EXPECT_EQ(row.leagueRank, "1st");
    ASSERT_TRUE(TeamStatRowText(1, 0, 8, row));
    EXPECT_EQ(row.leagueRank, "2nd (t)");
    EXPECT_FALSE(TeamStatRowText(teams - 1, 0, 8, row));
    EXPECT_EQ(row.value, "-       ");
    int32_t rank = -5;
    EXPECT_FALSE(TeamStatLeagueRank(teams - 1, 0, 4, rank));
    EXPECT_EQ(rank, 0);

    // Ranks 11, 12 and 13 take "th", 21 "st": the points of team t rank it by 100 + t below the first.
    struct Case {
        int32_t rank;
        std::string_view text;
    };
    for (const Case& c : {Case{11, "11th"}, Case{12, "12th"}, Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}}) {
        for (size_t team = 0; team < teams; ++team) {
            if (TeamStatLeagueRank(team, 0, 4, rank) && rank == c.rank) {
                ASSERT_TRUE(TeamStatRowText(team, 0, 4, row));
                EXPECT_EQ(row.leagueRank, c.text);
            }
        }
    }
    // Conference ranks run within each conference.
    for (size_t team = 0; team < teams - 1; ++team) {
        ASSERT_TRUE(TeamStatRowText(team, 0, 4, row));
        EXPECT_FALSE(row.conferenceRank.empty());
    }
    TeamRanksFree();
    EXPECT_FALSE(TeamRanksExist());
}

TEST_F(TeamRanksTest, TheTableIsBuiltFromTheSeasonStatisticsOfTheTeamsThatHavePlayed)
{
    const std::span<const TeamId> teams = LeagueTeams();
    ASSERT_GE(teams.size(), 4u);
    ASSERT_EQ(DbExec("delete from TSSE"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TSWI = 0, TSLO = 0, TSTI = 0"_q), DbResult::Ok);
    // Every team has four games and a row, but the one before the last has no row and the last no games. Rushing
    // yards rise with the list position, sacks allowed fall; points a game come from TEAM's TSPF.
    const size_t ranked = teams.size() - 2;
    for (size_t i = 0; i < teams.size(); ++i) {
        const auto n = static_cast<int32_t>(i);
        if (i <= ranked) {
            ASSERT_EQ(
                DbExec("update TEAM set TSWI = 2, TSLO = 1, TSTI = 1, TSPF = ? where TGID = ?"_q, 40 + n, teams[i]),
                DbResult::Ok);
        }
        if (i != ranked) {
            ASSERT_EQ(
                DbExec("insert into TSSE set TGID = ?, tsor = ?, tssa = ?"_q, teams[i], i < ranked ? n : 5000, 100 - n),
                DbResult::Ok);
        }
    }
    ASSERT_EQ(TeamRanksBuild(), DbResult::Ok);
    ASSERT_TRUE(TeamRanksExist());

    constexpr int32_t kOffence = 0;
    constexpr int32_t kRushingYards = 3;
    constexpr int32_t kPointsPerGame = 4;
    constexpr int32_t kSacksAllowed = 8;
    for (size_t i = 0; i < ranked; ++i) {
        int32_t rank = 0;
        ASSERT_TRUE(TeamStatLeagueRank(i, kOffence, kRushingYards, rank)) << i;
        EXPECT_EQ(rank, static_cast<int32_t>(ranked - i)) << "more yards rank higher";
        ASSERT_TRUE(TeamStatLeagueRank(i, kOffence, kSacksAllowed, rank)) << i;
        EXPECT_EQ(rank, static_cast<int32_t>(ranked - i)) << "fewer sacks allowed rank higher";
        EXPECT_EQ(TeamStatValueText(i, kOffence, kPointsPerGame),
                  std::to_string((40 + i) * 10 / 4 / 10) + "." + std::to_string((40 + i) * 10 / 4 % 10));
    }
    int32_t rank = 0;
    EXPECT_FALSE(TeamStatLeagueRank(ranked, kOffence, kRushingYards, rank)) << "no row";
    EXPECT_FALSE(TeamStatLeagueRank(ranked + 1, kOffence, kRushingYards, rank)) << "no games, for all its yards";
}

}  // namespace
