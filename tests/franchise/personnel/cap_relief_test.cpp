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
        FranStopSubsystems();
        test::FranchiseTest::TearDown();
    }

    int32_t Count() { return DbCount("select * from PLAY where TGID = ?"_q, team); }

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
    const int32_t amount = hurt[0].second + 1;
    int32_t freed = 0;
    ASSERT_EQ(CpuCapRelief(team, PosScheme::Roster, std::nullopt, amount, freed), DbResult::Ok);
    EXPECT_EQ(freed, hurt[0].second + hurt[1].second);
    EXPECT_EQ(Count(), players);
    EXPECT_EQ(DbCount("select * from INJY where TGID = ? and INIR = 1"_q, team), 2);
    EXPECT_EQ(DbValueOr(0, "select INIR from INJY where PGID = ?"_q, hurt[0].first), 1);
    ExpectPayrollFresh();
}

TEST_F(CapReliefTest, ReleasesOnlyWhatIsEnoughAndKeepsTheRosterLegal)
{
    ASSERT_TRUE(RosterIsLegal(team));
    int32_t freed = 0;
    constexpr int32_t kFarTooMuch = 100'000;
    ASSERT_EQ(CpuCapRelief(team, PosScheme::Roster, std::nullopt, kFarTooMuch, freed), DbResult::Ok);
    EXPECT_LT(freed, kFarTooMuch);
    EXPECT_EQ(Count(), players);

    const int32_t before = DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team);
    constexpr int32_t kAmount = 300;
    ASSERT_EQ(CpuCapRelief(team, PosScheme::Roster, std::nullopt, kAmount, freed), DbResult::Ok);
    EXPECT_GE(freed, kAmount);
    EXPECT_LT(Count(), players);
    EXPECT_LE(DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team), before - kAmount);
    EXPECT_TRUE(RosterIsLegal(team));
    ExpectPayrollFresh();
}

TEST_F(CapReliefTest, SurplusReleasesComeFromCrowdedPositionsOrNotAtAll)
{
    RosterCounts counts;
    ASSERT_EQ(RosterCountByPosition(team, PosScheme::Roster, counts, RosterMeasure::Available), DbResult::Ok);
    int32_t surplus = 0;
    for (const RosterPosition position : kRosterPositions)
        surplus += std::max(counts.players[IndexOf(position)] - PosRosterNeed(position), 0);

    int32_t released = 0;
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
