// A drafted player's demand on the rookie scale, and how offers to him are judged, on the starter league.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/draft/rookie_contracts.h"
#include "support/franchise/franchise_fixture.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

class RookieContractsTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set FNDR = 7, MOEN = 0"_q), DbResult::Ok);
        ASSERT_EQ(DraftModuleOpen(), DbResult::Ok);
        ASSERT_EQ(DraftStart(), DbResult::Ok);
        ASSERT_EQ(DbExec("select PGID into ? from DRPL"_q, &rookie), DbResult::Ok);
        ASSERT_EQ(DbExec("update PLAY set POVR = 80 where PGID = ?"_q, rookie), DbResult::Ok);
    }

    void TearDown() override
    {
        DraftModuleClose();
        PosSchemesReset();
        FranchiseTest::TearDown();
    }

    void PickedAt(int32_t pick)
    {
        ASSERT_EQ(DbExec("update DRPL set DPNM = ? where PGID = ?"_q, pick, rookie), DbResult::Ok);
    }

    PlayerId rookie = kNoPlayer;
};

TEST_F(RookieContractsTest, TheScaleFallsWithThePickAndIsInterpolatedWithinARound)
{
    struct Case {
        int32_t pick;
        int32_t salary;
        int32_t bonus;
    };
    // 32 teams: the first pick, the first of row 3, and a seventh-round pick, which is not interpolated.
    constexpr Case kCases[] = {{0, 175, 199}, {10, 107, 114}, {200, 50, 50}};
    for (const Case& c : kCases) {
        RookieShares shares;
        ASSERT_EQ(RookieScaleShares(c.pick, shares), DbResult::Ok);
        EXPECT_EQ(shares.salary, c.salary) << "pick " << c.pick;
        EXPECT_EQ(shares.bonus, c.bonus) << "pick " << c.pick;
    }
    struct Lengths {
        int32_t pick;
        RookieLengths lengths;
    };
    constexpr Lengths kLengths[] = {
        {0, {6, 5, 7}}, {9, {5, 4, 7}}, {10, {4, 4, 6}}, {101, {3, 3, 3}}, {140, {1, 1, 7}}};
    for (const Lengths& c : kLengths) {
        RookieLengths lengths;
        ASSERT_EQ(RookieContractLengths(c.pick, lengths), DbResult::Ok);
        EXPECT_EQ(lengths.standard, c.lengths.standard) << "pick " << c.pick;
        EXPECT_EQ(lengths.shortest, c.lengths.shortest) << "pick " << c.pick;
        EXPECT_EQ(lengths.longest, c.lengths.longest) << "pick " << c.pick;
    }
}

TEST_F(RookieContractsTest, ALengthOutsideHisRangeMovesTheYearlyDemand)
{
    PickedAt(0);
    RookieTerms first;
    ASSERT_EQ(RookieContractDemand(rookie, std::nullopt, std::nullopt, true, first), DbResult::Ok);
    EXPECT_EQ(first.years, 6);
    EXPECT_GT(first.salary, 0);
    EXPECT_LE(first.bonus, first.salary);

    // A fourth-round pick (3, 3, 3) asked for four years wants 8 per cent more a year.
    PickedAt(101);
    RookieTerms usual;
    RookieTerms longer;
    ASSERT_EQ(RookieContractDemand(rookie, 0, 3, true, usual), DbResult::Ok);
    ASSERT_EQ(RookieContractDemand(rookie, 0, 4, true, longer), DbResult::Ok);
    ASSERT_GT(usual.salary, 0);
    EXPECT_NEAR(longer.salary / 4.0, usual.salary / 3.0 * 1.08, 2.0);
    // The rookie's own first pick outdoes him.
    EXPECT_GT(first.salary / first.years, usual.salary / usual.years);

    // A fifth-round pick takes any length at the same yearly demand.
    PickedAt(140);
    RookieTerms one;
    RookieTerms five;
    ASSERT_EQ(RookieContractDemand(rookie, 0, 1, true, one), DbResult::Ok);
    ASSERT_EQ(RookieContractDemand(rookie, 0, 5, true, five), DbResult::Ok);
    EXPECT_NEAR(five.salary / 5.0, one.salary, 2.0);
}

TEST_F(RookieContractsTest, AnOfferOfHisDemandIsAcceptedAndScoresAHundred)
{
    PickedAt(40);
    RookieTerms demand;
    ASSERT_EQ(RookieContractDemand(rookie, std::nullopt, std::nullopt, true, demand), DbResult::Ok);
    int32_t score = 0;
    ASSERT_EQ(RookieOfferScore(rookie, demand, 0, 0, 150, score), DbResult::Ok);
    EXPECT_EQ(score, 100);
    RookieTerms half = demand;
    half.salary /= 2;
    ASSERT_EQ(RookieOfferScore(rookie, half, 0, 0, 150, score), DbResult::Ok);
    EXPECT_LT(score, 100);
    // An offer without a bonus is judged against the demand for no bonus: its salary alone meets it.
    RookieTerms noBonus;
    ASSERT_EQ(RookieContractDemand(rookie, 0, demand.years, true, noBonus), DbResult::Ok);
    ASSERT_EQ(noBonus.bonus, 0);
    ASSERT_EQ(RookieOfferScore(rookie, noBonus, 0, 0, 150, score), DbResult::Ok);
    EXPECT_EQ(score, 100);

    TeamId team = kNoTeam;
    ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update GOPT set OFSC = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from PLAY where TGID = ?"_q, team), DbResult::Ok);
    RookieOfferState state = RookieOfferState::Failed;
    ASSERT_EQ(RookieOfferSubmit(rookie, team, demand, true, state), DbResult::Ok);
    EXPECT_EQ(state, RookieOfferState::Accepted);
    int32_t status = -1;
    ASSERT_EQ(RookieOfferStatus(rookie, team, status), DbResult::Ok);
    EXPECT_EQ(status, 0);
    // A low offer to a pick whose range is fixed at three years is refused, and not recorded.
    PickedAt(101);
    RookieTerms low{1, 0, 3};
    ASSERT_EQ(RookieOfferWithdraw(rookie, team), DbResult::Ok);
    ASSERT_EQ(RookieOfferSubmit(rookie, team, low, true, state), DbResult::Ok);
    EXPECT_EQ(state, RookieOfferState::Rejected);
    ASSERT_EQ(RookieOfferStatus(rookie, team, status), DbResult::Ok);
    EXPECT_EQ(status, 255);
}

// A recorded offer is carried out on its own terms: he joins the team under them, the offer observer hears of the
// signing, and the offer is gone.
TEST_F(RookieContractsTest, ARecordedOfferSignsHimOnItsTerms)
{
    PickedAt(12);
    TeamId team = kNoTeam;
    ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update GOPT set OFSC = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from PLAY where TGID = ?"_q, team), DbResult::Ok);
    RookieTerms demand;
    ASSERT_EQ(RookieContractDemand(rookie, std::nullopt, std::nullopt, true, demand), DbResult::Ok);
    RookieOfferState state = RookieOfferState::Failed;
    ASSERT_EQ(RookieOfferSubmit(rookie, team, demand, true, state), DbResult::Ok);
    ASSERT_EQ(state, RookieOfferState::Accepted);

    std::vector<int32_t> heard;
    DraftSetOfferObserver([&](PlayerId, TeamId, int32_t request) {
        heard.push_back(request);
        return DbResult::Ok;
    });
    const DbResult executed = RookieOfferExecute(rookie, team);
    DraftSetOfferObserver({});
    ASSERT_EQ(executed, DbResult::Ok);
    EXPECT_EQ(heard, std::vector<int32_t>{28});
    EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, rookie), team);
    EXPECT_EQ(DbValueOr(0, "select PCON from PLAY where PGID = ?"_q, rookie), demand.years);
    EXPECT_FALSE(DbExists("select * from DROS where PGID = ?"_q, rookie));
    // Without an offer there is nothing to carry out.
    EXPECT_EQ(RookieOfferExecute(rookie, team), DbResult::NoRow);
}

}  // namespace
