// Steps over every team of the league: the stored jersey numbers, refreshed from the players that each team has now,
// and the head skivors' career rows of a new season.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/season/steps/team_steps.h"
#include "support/franchise/franchise_fixture.h"

#include <array>
#include <climits>

namespace franchise {
namespace {

// Thirteen bytes give 104 bits, one for each number from 0 to 103. Worn picks the byte by dividing
// the number by eight, so it relies on every PJEN being below 104.
constexpr size_t kJerseyBytes = 13;
using JerseyBytes = std::array<uint8_t, kJerseyBytes>;

class TeamStepsTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the subsystems, and TearDown goes the other way round.
        test::FranchiseTest::SetUp();
        ASSERT_EQ(FranStartSubsystems(), DbResult::Ok);
    }
    void TearDown() override
    {
        EXPECT_EQ(FranStopSubsystems(), tdb::DbResult::Ok);
        test::FranchiseTest::TearDown();
    }

    static JerseyBytes Stored(TeamId team)
    {
        JerseyBytes bytes{};
        EXPECT_EQ(DbExec("select JJNM into ? from TEAM where TGID = ?"_q, std::span<uint8_t>(bytes), team),
                  DbResult::Ok);
        return bytes;
    }

    /// One bit for each number that a player of the team wears, counted afresh from the roster.
    static JerseyBytes Worn(TeamId team)
    {
        // The bytes start at zero because the loop below only ever sets bits.
        JerseyBytes bytes{};
        int32_t number = 0;
        DbScan players("select PJEN into ? from PLAY where TGID = ?"_q, &number, team);
        while (players.Next()) {
            // A number of 0 means no jersey and sets no bit. Number 23 sets bit 7 of byte 2, as 23
            // / 8 is 2 with 7 left over.
            if (number > 0)
                bytes[static_cast<size_t>(number) / CHAR_BIT] |= static_cast<uint8_t>(1u << (number % CHAR_BIT));
        }
        EXPECT_EQ(players.Result(), DbResult::Ok);
        return bytes;
    }
};

TEST_F(TeamStepsTest, EveryLeagueTeamStoresTheNumbersItsPlayersWear)
{
    const std::span<const TeamId> teams = LeagueTeams();
    ASSERT_GE(teams.size(), 2u);
    // With every team's stored bytes wiped first, a match after the refresh can only come from the
    // refresh itself and not from what the league held before.
    const JerseyBytes cleared{};
    for (const TeamId team : teams)
        ASSERT_EQ(DbExec("update TEAM set JJNM = ? where TGID = ?"_q, std::span<const uint8_t>(cleared), team),
                  DbResult::Ok);
    // A number that nobody on the first team wears yet; 0 is no jersey number.
    const TeamId first = teams.front();
    // Whichever player of the team the select gives will do, so it names no order.
    int32_t player = 0;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, first), DbResult::Ok);
    int32_t unused = 1;
    while (DbExists("select * from PLAY where TGID = ? and PJEN = ?"_q, first, unused))
        ++unused;
    // This changes PLAY alone. The new number can reach TEAM only if the refresh reads the roster
    // as it is now.
    ASSERT_EQ(DbExec("update PLAY set PJEN = ? where PGID = ?"_q, unused, player), DbResult::Ok);

    ASSERT_EQ(TeamNamesRefresh(), DbResult::Ok);
    for (const TeamId team : teams) {
        EXPECT_EQ(Stored(team), Worn(team)) << "team " << team;
        // Without this, a team whose stored and worn numbers were both empty would pass the
        // comparison above.
        EXPECT_NE(Stored(team), cleared) << "team " << team;
    }
    const JerseyBytes stored = Stored(first);
    // The changed number is looked up by its own bit, so this part of the check does not lean on
    // Worn.
    EXPECT_TRUE(stored[static_cast<size_t>(unused) / CHAR_BIT] & (1u << (unused % CHAR_BIT)));
}

TEST_F(TeamStepsTest, EveryHeadSkivorGetsOneEmptyCareerRowASeason)
{
    // Counts teams that have a head, not rows of SKVR: a team without one adds nothing, and a team
    // adds at most one.
    const int32_t heads = [] {
        int32_t count = 0;
        for (const TeamId team : LeagueTeams())
            count += DbExists("select * from SKVR where TGID = ? and COPS = 0"_q, team) ? 1 : 0;
        return count;
    }();
    ASSERT_GT(heads, 0);
    const int32_t before = DbCount("select * from CHCA"_q);
    ASSERT_EQ(NewSeasonCareerRows(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from CHCA"_q), before + heads);
    // The second call falls in the same season, so it must succeed and still add no row.
    ASSERT_EQ(NewSeasonCareerRows(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from CHCA"_q), before + heads) << "one row a season";

    const TeamId first = LeagueTeams().front();
    int32_t head = 0;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &head, first), DbResult::Ok);
    // Both values start at -1, which neither check accepts, so a passing result has to come from
    // the row.
    int32_t wins = -1;
    int32_t team = -1;
    ASSERT_EQ(DbExec("select CCCW into ?, TGID into ? from CHCA where CCID = ?"_q, &wins, &team, head), DbResult::Ok);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(team, first);
}

}  // namespace
}  // namespace franchise
