// How a team that the computer runs makes cap and roster room: injured reserve first, releases only when they are
// enough, and surplus releases only from positions that carry more than they need.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/cap_relief.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Runs the computer's cap relief and surplus release on the fixture's league and checks the
// results in the PLAY, INJY and TEAM tables. Setup starts the subsystems, fixes the random seed
// and the options, then picks a team and counts its players as the baseline. A test that switches
// to another team must count again, because the helpers and later comparisons use the team and
// players members. SurplusSavingsFloor supplies an amount that releases can surely reach.
class CapReliefTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(FranStartSubsystems(), DbResult::Ok);
        FranRandomReseed(5);
        ASSERT_EQ(DbExec("update MOPT set MOEN = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update GOPT set OINR = 1, OSCP = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEST = 0"_q), DbResult::Ok);
        team = LeagueTeams()[3];
        players = Count();
    }
    void TearDown() override
    {
        EXPECT_EQ(FranStopSubsystems(), tdb::DbResult::Ok);
        test::FranchiseTest::TearDown();
    }

    int32_t Count() { return DbCount("select * from PLAY where TGID = ?"_q, team); }

    // Works the payroll out anew, without reserve pay but with cap charges, and compares it with
    // the stored TMSA. This catches a release or a move to injured reserve that leaves the stored
    // figure behind. The default of -1 stands for a missing team row.
    void ExpectPayrollFresh()
    {
        int32_t fresh = 0;
        ASSERT_EQ(TeamPayroll(team, ReservePay::LeftOut, CapCharge::Counted, fresh), DbResult::Ok);
        EXPECT_EQ(DbValueOr(-1, "select TMSA from TEAM where TGID = ?"_q, team), fresh);
    }

    /// The team's dearest players but its best, hurt for the season; dearest first.
    std::vector<std::pair<PlayerId, int32_t>> Injure(int32_t count)
    {
        std::vector<std::pair<PlayerId, int32_t>> hurt;
        PlayerId player = kNoPlayer;
        int32_t capFigure = 0;
        DbScan rows("select PGID into ?, PCSA into ? from PLAY where TGID = ? order by PCSA desc"_q, &player,
                    &capFigure, team);
        // The size is tested first, so no row is fetched beyond the count. The injuries are
        // inserted only after this scan is done.
        while (std::ssize(hurt) < count && rows.Next())
            hurt.emplace_back(player, capFigure);
        EXPECT_EQ(rows.Result(), DbResult::Ok);
        for (const auto& [each, figure] : hurt)
            EXPECT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJT = 1, INJL = 254, INIR = 0"_q, each, team),
                      DbResult::Ok);
        return hurt;
    }

    TeamId team = kNoTeam;
    int32_t players = 0;
};

TEST_F(CapReliefTest, InjuredReserveComesFirstAndReleasesNobodyWhenItIsEnough)
{
    // More injured players than a short list would hold.
    const auto hurt = Injure(10);
    // One more than the dearest player's figure, so a single move to reserve falls short and a
    // second is needed. With figures of 900 and 700 the amount is 901 and the sum freed is 1600.
    const int32_t amount = hurt[0].second + 1;
    int32_t freed = 0;
    ASSERT_EQ(CpuCapRelief(team, PosScheme::Roster, std::nullopt, amount, freed), DbResult::Ok);
    EXPECT_EQ(freed, hurt[0].second + hurt[1].second);
    // Players on injured reserve keep their PLAY row and team, so the count must not change.
    EXPECT_EQ(Count(), players);
    EXPECT_EQ(DbCount("select * from INJY where TGID = ? and INIR = 1"_q, team), 2);
    EXPECT_EQ(DbValueOr(0, "select INIR from INJY where PGID = ?"_q, hurt[0].first), 1);
    ExpectPayrollFresh();
}

/// What releasing only players beyond a position's roster need can surely free: at each position its cheapest players
/// beyond the need (whoever the team values least, he costs at least that much), and of all of them the five dearest.
int32_t SurplusSavingsFloor(TeamId team)
{
    constexpr size_t kMostReleases = 5;
    PerRosterPosition<std::vector<int32_t>> figures;
    PerRosterPosition<int32_t> holdouts{};
    Position position = Position::None;
    int32_t capFigure = 0;
    int32_t holdout = 0;
    DbScan rows("select PPOS into ?, PCSA into ?, PFHO into ? from PLAY where TGID = ?"_q, &position, &capFigure,
                &holdout, team);
    while (rows.Next()) {
        const size_t at = IndexOf(RosterPositionOf(position));
        figures[at].push_back(capFigure);
        // Any nonzero PFHO counts as one holdout, whatever its value.
        holdouts[at] += holdout != 0 ? 1 : 0;
    }
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    std::vector<int32_t> beyondNeed;
    for (const RosterPosition each : kRosterPositions) {
        std::vector<int32_t>& at = figures[IndexOf(each)];
        std::ranges::sort(at);
        // Holdouts are in the list but do not help to meet the need, so they are taken off too: 7
        // players, a need of 5 and 1 holdout leave 1 to spare. The result is signed, and a
        // position that is short goes negative and adds nothing in the loop below.
        const auto spare = std::ssize(at) - PosRosterNeed(each) - holdouts[IndexOf(each)];
        for (ptrdiff_t i = 0; i < spare; ++i)
            beyondNeed.push_back(at[static_cast<size_t>(i)]);
    }
    // Dearest first across all positions, so the sum below takes at most the five largest figures.
    std::ranges::sort(beyondNeed, std::greater());
    int32_t floor = 0;
    for (size_t i = 0; i < beyondNeed.size() && i < kMostReleases; ++i)
        floor += beyondNeed[i];
    return floor;
}

TEST_F(CapReliefTest, ReleasesOnlyWhatIsEnoughAndKeepsTheRosterLegal)
{
    // Whichever team has the most to spare, asked for all that its spare players surely cover.
    const auto teams = LeagueTeams();
    // The floor serves as the projection, so teams are compared by what they can spare; on a tie
    // the earlier team is taken.
    team = *std::ranges::max_element(teams, {}, SurplusSavingsFloor);
    players = Count();
    const int32_t amount = SurplusSavingsFloor(team);
    ASSERT_GT(amount, 0) << "no team carries a player beyond a position's roster need";
    ASSERT_TRUE(RosterIsLegal(team));
    int32_t freed = 0;
    constexpr int32_t kFarTooMuch = 100'000;
    // An amount that cannot be reached still returns Ok, but nobody may be released for a partial
    // saving. This runs first so that the same baseline count serves the request that succeeds.
    ASSERT_EQ(CpuCapRelief(team, PosScheme::Roster, std::nullopt, kFarTooMuch, freed), DbResult::Ok);
    EXPECT_LT(freed, kFarTooMuch);
    EXPECT_EQ(Count(), players);

    const int32_t before = DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team);
    ASSERT_EQ(CpuCapRelief(team, PosScheme::Roster, std::nullopt, amount, freed), DbResult::Ok);
    EXPECT_GE(freed, amount);
    EXPECT_LT(Count(), players);
    // Releases come in whole players and may overshoot, so the payroll must fall by at least the
    // amount, not by exactly that.
    EXPECT_LE(DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team), before - amount);
    EXPECT_TRUE(RosterIsLegal(team));
    ExpectPayrollFresh();
}

TEST_F(CapReliefTest, EveryTeamFreesTheWholeAmountOrReleasesNobody)
{
    // Only the last resort, one player whose saving alone is enough, may cost a position that the team needs.
    constexpr int32_t kAmount = 300;
    for (const TeamId each : LeagueTeams()) {
        SCOPED_TRACE(each);
        team = each;
        players = Count();
        ASSERT_TRUE(RosterIsLegal(team));
        const int32_t before = DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team);
        int32_t freed = 0;
        ASSERT_EQ(CpuCapRelief(team, PosScheme::Roster, std::nullopt, kAmount, freed), DbResult::Ok);
        const int32_t released = players - Count();
        const int32_t after = DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team);
        // Ok covers both outcomes, so the player count tells them apart. With nobody released, the
        // sum freed must be short of the amount and the payroll untouched.
        if (released == 0) {
            EXPECT_LT(freed, kAmount);
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_GE(freed, kAmount);
        EXPECT_LE(after, before - kAmount);
        // The roster was legal before the call, so only the release can have broken it, and that
        // is accepted for one player alone.
        if (!RosterIsLegal(team)) {
            EXPECT_EQ(released, 1);
        }
        ExpectPayrollFresh();
    }
}

TEST_F(CapReliefTest, SurplusReleasesComeFromCrowdedPositionsOrNotAtAll)
{
    RosterCounts counts;
    ASSERT_EQ(RosterCountByPosition(team, PosScheme::Roster, counts, RosterMeasure::Available), DbResult::Ok);
    int32_t surplus = 0;
    // Each position is clamped at 0 so that a shortage does not hide a surplus elsewhere: 6
    // players for a need of 4 and 5 for a need of 6 give 2, not 1.
    for (const RosterPosition position : kRosterPositions)
        surplus += std::max(counts.players[IndexOf(position)] - PosRosterNeed(position), 0);

    int32_t released = 0;
    // One more than the whole surplus is refused outright: the call returns Ok and releases
    // nobody, rather than as many as it could. The baseline count therefore still holds for the
    // next request.
    ASSERT_EQ(RosterSurplusRelease(team, PosScheme::Roster, surplus + 1, released), DbResult::Ok);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(Count(), players);

    ASSERT_EQ(RosterSurplusRelease(team, PosScheme::Roster, 2, released), DbResult::Ok);
    EXPECT_EQ(released, 2);
    EXPECT_EQ(Count(), players - 2);
    EXPECT_TRUE(RosterIsLegal(team));
    ExpectPayrollFresh();
}

}  // namespace
}  // namespace franchise
