// A trade made while a pick is on the clock: the picks change hands, the clock follows the pick, and the picks and
// teams are marked as having traded up or down.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/steps/trade_steps.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

class TradeStepsTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        up = LeagueTeams()[0];
        down = LeagueTeams()[1];
        for (const auto query :
             {"delete from DRPK"_q, "delete from DRTM"_q, "delete from DRIN"_q, "delete from TRST"_q})
            ASSERT_EQ(DbExec(query), DbResult::Ok);
        // The second team is on the clock with the first pick; the first holds the twentieth.
        ASSERT_EQ(DbExec("insert into DRPK set DPNM = 0, DPID = ?, DPOD = ?, DPUD = 0, DPDN = 0"_q, down, down),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("insert into DRPK set DPNM = 20, DPID = ?, DPOD = ?, DPUD = 0, DPDN = 0"_q, up, up),
                  DbResult::Ok);
        for (const TeamId team : {up, down})
            ASSERT_EQ(DbExec("insert into DRTM set TGID = ?, DTTP = 0, DGRA = 14, TDRP = 0"_q, team), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into DRIN set DRST = 1, DPNM = 0, TGID = ?"_q, down), DbResult::Ok);
    }

    void TearDown() override
    {
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    TeamId up = kNoTeam;
    TeamId down = kNoTeam;
};

TEST_F(TradeStepsTest, ATradeUpOnTheClockMovesThePicksAndMarksBothSides)
{
    TradeOffer offer;
    offer.offered.team = up;
    ASSERT_TRUE(TradeOfferAddPick(offer, 20, TradeOfferSide::Offering));
    offer.wanted.team = down;
    ASSERT_TRUE(TradeOfferAddPick(offer, 0, TradeOfferSide::Wanted));

    ASSERT_EQ(DraftDayTradeCarryOut(offer), DbResult::Ok);
    EXPECT_EQ(DbValueOr(kNoTeam, "select DPID from DRPK where DPNM = 0"_q), up);
    EXPECT_EQ(DbValueOr(kNoTeam, "select DPID from DRPK where DPNM = 20"_q), down);
    EXPECT_EQ(DbValueOr(0, "select DPUD from DRPK where DPNM = 20"_q), 1);
    EXPECT_EQ(DbValueOr(0, "select DPDN from DRPK where DPNM = 0"_q), 1);
    EXPECT_EQ(DbCount("select * from DRTM where DTTP = 1"_q), 2);
    EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from DRIN"_q), up);
    EXPECT_EQ(DbCount("select * from TRST"_q), 0);
}

}  // namespace
