// The check that every trade passes, filing an offer, and carrying a trade out, on two teams of the starter league.
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/staff/trades/trade_check.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

/// The two teams of every trade here: the first two of the league that field players.
TeamId kA = kNoTeam;
TeamId kB = kNoTeam;

class TradeCheckTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        // Outside a season, whole contracts, rosters left to the computer, no cap, nobody injured: each test
        // switches on what it is about.
        ASSERT_EQ(DbExec("update MOIN set MISB = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set OFFT = 1, MOEC = 1"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update GOPT set OFSC = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from INJY"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from RFPL"_q), DbResult::Ok);
        std::vector<TeamId> fielding;
        TeamId team = kNoTeam;
        DbScan teams("select TGID into ? from TEAM where TGID <= ? order by TGID"_q, &team, kLastLeagueTeam);
        while (teams.Next() && fielding.size() < 2) {
            if (DbExists("select * from PLAY where TGID = ?"_q, team))
                fielding.push_back(team);
        }
        ASSERT_EQ(fielding.size(), 2U);
        kA = fielding[0];
        kB = fielding[1];
        ASSERT_EQ(DbExec("update PLAY set PCYL = 1, PCON = 2 where TGID = ? or TGID = ?"_q, kA, kB), DbResult::Ok);
        a = FieldPlayers(kA);
        b = FieldPlayers(kB);
        ASSERT_GE(a.size(), 3U);
        ASSERT_GE(b.size(), 3U);
    }

    void TearDown() override
    {
        PosSchemesReset();
        FranchiseTest::TearDown();
    }

    /// The team's players who neither kick nor punt.
    static std::vector<PlayerId> FieldPlayers(TeamId team)
    {
        std::vector<PlayerId> players;
        PlayerId player = kNoPlayer;
        int32_t position = 0;
        DbScan rows("select PGID into ?, PPOS into ? from PLAY where TGID = ? order by PGID"_q, &player, &position,
                    team);
        while (rows.Next()) {
            if (!IsKickerOrPunter(static_cast<Position>(position)))
                players.push_back(player);
        }
        return players;
    }

    static TradeOffer Offer(std::vector<PlayerId> given, std::vector<PlayerId> taken,
                            std::vector<int32_t> givenPicks = {}, std::vector<int32_t> takenPicks = {})
    {
        TradeOffer offer;
        offer.offered.team = kA;
        offer.wanted.team = kB;
        for (const PlayerId player : given)
            EXPECT_TRUE(TradeOfferAddPlayer(offer, player, TradeOfferSide::Offering));
        for (const PlayerId player : taken)
            EXPECT_TRUE(TradeOfferAddPlayer(offer, player, TradeOfferSide::Wanted));
        for (const int32_t pick : givenPicks)
            EXPECT_TRUE(TradeOfferAddPick(offer, pick, TradeOfferSide::Offering));
        for (const int32_t pick : takenPicks)
            EXPECT_TRUE(TradeOfferAddPick(offer, pick, TradeOfferSide::Wanted));
        return offer;
    }

    static int32_t Check(TradeOffer offer)
    {
        TradeCheckCode code = TradeCheckCode::Failed;
        EXPECT_EQ(TradeCheck(offer, code), DbResult::Ok);
        return static_cast<int32_t>(code);
    }

    /// Takes free agents in until the team counts exactly that many.
    static void RosterOf(TeamId team, int32_t size)
    {
        int32_t count = 0;
        ASSERT_EQ(DbExec("select count(*) into ? from PLAY where TGID = ?"_q, &count, team), DbResult::Ok);
        ASSERT_LE(count, size);
        std::vector<PlayerId> free;
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from PLAY where TGID = ?"_q, &player, kFreeAgentTeam);
        while (rows.Next())
            free.push_back(player);
        for (size_t i = 0; count < size && i < free.size(); ++i, ++count)
            ASSERT_EQ(DbExec("update PLAY set TGID = ?, PCYL = 1, PCON = 2 where PGID = ?"_q, team, free[i]),
                      DbResult::Ok);
        ASSERT_EQ(count, size);
    }

    std::vector<PlayerId> a;
    std::vector<PlayerId> b;
};

TEST_F(TradeCheckTest, ALegalSwapMayGoAheadAndTheFirstBrokenRuleDecides)
{
    EXPECT_EQ(Check(Offer({a[0]}, {b[0]})), 1);
    // Ownership comes before contracts, and each names the item's place in its list.
    EXPECT_EQ(Check(Offer({a[0], b[1]}, {b[0]})), 16);
    EXPECT_EQ(Check(Offer({a[0]}, {b[0], b[1], a[1]})), 29);
    ASSERT_EQ(DbExec("update PLAY set PCYL = 0 where PGID = ?"_q, b[1]), DbResult::Ok);
    EXPECT_EQ(Check(Offer({a[0]}, {b[0], b[1]})), 40);
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?"_q, a[1]), DbResult::Ok);
    EXPECT_EQ(Check(Offer({a[0], a[1]}, {b[0]})), 43);
    // The user answers for his own team.
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where TGID = ? and COPS = 0"_q, kB), DbResult::Ok);
    EXPECT_EQ(Check(Offer({a[0]}, {b[0]})), 2);
}

TEST_F(TradeCheckTest, RostersAndPickHoldingsHaveTheirLimits)
{
    RosterOf(kA, 55);
    EXPECT_EQ(Check(Offer({a[0]}, {b[0], b[1]})), 9);
    EXPECT_EQ(Check(Offer({a[0], a[1]}, {b[0], b[1]})), 1);

    // A holds ten picks and would get one more than it gives.
    ASSERT_EQ(DbExec("update DRPK set DPID = ?"_q, kNoTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update DRPK set DPID = ? where DPNM < 10"_q, kA), DbResult::Ok);
    ASSERT_EQ(DbExec("update DRPK set DPID = ? where DPNM = 100"_q, kB), DbResult::Ok);
    EXPECT_EQ(Check(Offer({a[0]}, {b[0]}, {}, {100})), 11);
    EXPECT_EQ(Check(Offer({a[0]}, {b[0]}, {0}, {100})), 1);
    // A pick that the other side does not own.
    EXPECT_EQ(Check(Offer({a[0]}, {b[0]}, {0}, {100, 5})), 31);
}

TEST_F(TradeCheckTest, TheCapStopsOnlyATradeThatRaisesAPayrollAboveIt)
{
    // a[0] is in the second year of three: 500 of salary and 200 of proration this season.
    ASSERT_EQ(DbExec("update PLAY set PCON = 3, PCYL = 2, PSA1 = 500, PSB1 = 200 where PGID = ?"_q, a[0]),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PCON = 3, PCYL = 2, PSA1 = 0, PSB1 = 0 where PGID = ?"_q, b[0]), DbResult::Ok);
    ASSERT_EQ(DbExec("update GOPT set OFSC = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where TGID = ? and COPS = 0"_q, kB), DbResult::Ok);
    int32_t cap = 0;
    ASSERT_EQ(SalaryCapUnits(cap), DbResult::Ok);
    ASSERT_GT(cap, 1000);
    ASSERT_EQ(DbExec("update TEAM set TMSA = ? where TGID = ?"_q, cap - 600, kB), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TMSA = ? where TGID = ?"_q, cap + 1000, kA), DbResult::Ok);
    // With whole contracts the receiver takes on 700, else only the salary of 500.
    EXPECT_EQ(Check(Offer({a[0]}, {b[0]})), 8);
    ASSERT_EQ(DbExec("update MOPT set OFFT = 0"_q), DbResult::Ok);
    EXPECT_EQ(Check(Offer({a[0]}, {b[0]})), 2);
    // A, far over the cap, may shed money but not take more on.
    ASSERT_EQ(DbExec("update PLAY set PSA1 = 800 where PGID = ?"_q, b[0]), DbResult::Ok);
    EXPECT_EQ(Check(Offer({a[0]}, {b[0]})), 7);
}

TEST_F(TradeCheckTest, AnOfferWithNothingOnOneSideIsNotFiled)
{
    TradeOffer offer = Offer({a[0]}, {});
    TradeCheckCode code = TradeCheckCode::Allowed;
    ASSERT_EQ(TradeOfferStore(offer, TradeStoreCheck::Check, code), DbResult::Ok);
    EXPECT_EQ(code, TradeCheckCode::Failed);
    int32_t stored = -1;
    ASSERT_EQ(DbExec("select count(*) into ? from TRST"_q, &stored), DbResult::Ok);
    EXPECT_EQ(stored, 0);

    offer = Offer({a[0]}, {b[0]});
    ASSERT_EQ(TradeOfferStore(offer, TradeStoreCheck::Check, code), DbResult::Ok);
    EXPECT_EQ(code, TradeCheckCode::Allowed);
    ASSERT_EQ(DbExec("select count(*) into ? from TRST"_q, &stored), DbResult::Ok);
    EXPECT_EQ(stored, 1);
    // One that fails its check is not filed.
    offer = Offer({b[1]}, {b[0]});
    ASSERT_EQ(TradeOfferStore(offer, TradeStoreCheck::Check, code), DbResult::Ok);
    EXPECT_EQ(code, TradeCheckCode::OfferedPlayerGone);
    ASSERT_EQ(DbExec("select count(*) into ? from TRST"_q, &stored), DbResult::Ok);
    EXPECT_EQ(stored, 1);
}

TEST_F(TradeCheckTest, ATradeMovesPlayersAndPicksAndLeavesTheBonusBehind)
{
    // Contracts are not reworked after the trade.
    ASSERT_EQ(DbExec("update MOPT set OFFT = 0, MOEC = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PCON = 3, PCYL = 2, PSA1 = 500, PSB1 = 200, PSB2 = 200, PSBO = 600, PCSA = 700 "
                     "where PGID = ?"_q,
                     a[0]),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update DRPK set DPID = ? where DPNM = 3"_q, kB), DbResult::Ok);
    DeadMoney dead;
    ASSERT_EQ(PlayerDeadMoney(a[0], dead), DbResult::Ok);
    EXPECT_EQ(dead.near + dead.far, 400);  // the proration of the two seasons that he still has
    int32_t near = 0, far = 0;
    ASSERT_EQ(DbExec("select TCP1 into ?, TCP2 into ? from TEAM where TGID = ?"_q, &near, &far, kA), DbResult::Ok);

    ASSERT_EQ(TradeExecute(Offer({a[0]}, {b[0]}, {}, {3})), DbResult::Ok);
    int32_t team = 0, charge = 0, bonus = 0, left = 0;
    ASSERT_EQ(DbExec("select TGID into ?, PCSA into ?, PSBO into ?, PSB2 into ? from PLAY where PGID = ?"_q, &team,
                     &charge, &bonus, &left, a[0]),
              DbResult::Ok);
    EXPECT_EQ(team, kB);
    EXPECT_EQ(charge, 500);
    EXPECT_EQ(bonus, 0);
    EXPECT_EQ(left, 0);
    ASSERT_EQ(DbExec("select TGID into ? from PLAY where PGID = ?"_q, &team, b[0]), DbResult::Ok);
    EXPECT_EQ(team, kA);
    ASSERT_EQ(DbExec("select DPID into ? from DRPK where DPNM = 3"_q, &team), DbResult::Ok);
    EXPECT_EQ(team, kA);
    int32_t nearAfter = 0, farAfter = 0;
    ASSERT_EQ(DbExec("select TCP1 into ?, TCP2 into ? from TEAM where TGID = ?"_q, &nearAfter, &farAfter, kA),
              DbResult::Ok);
    EXPECT_EQ(nearAfter - near, dead.near);
    EXPECT_EQ(farAfter - far, dead.far);
}

}  // namespace
