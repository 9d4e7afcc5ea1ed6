// What a player is worth, and the league's bounds on a contract, from the worked cases of the pay rules.
#include "franchise/personnel/contracts/contract_amounts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Pay figures worked out by hand are checked against the league tables and the contract fields of
// one player. The fixture sets the money unit, the maximum salary and the minimum for one length
// of service, so the tests can speak in small whole units while the tables hold money. A test then
// alters the rows its case depends on, calls the contract functions and compares the total, bonus
// and length that come back. Table changes have to come before the call that reads them, and a
// SalaryTiersHold keeps tiers already read from following a later change.
constexpr int32_t kUnit = 10'000;
// Picks the SAYP row that SetMinimum writes and is also the service passed to the functions under
// test; the two must agree, or the minimum set here would not be the one applied.
constexpr int32_t kYearsPro = 4;

TEST(TierInterpolateTest, RunsStraightBetweenTiersAndStopsAtTheEnds)
{
    TierList tiers{100, 200, 300, 400, 500, 700, 800, 900, 1000, 1100};
    // Tiers stand ten rating points apart from 30, so 70 is tiers[4] and 80 is tiers[5]. A rating
    // of 77 lies seven tenths of the way from 500 to 700: 500 + 140 = 640.
    EXPECT_EQ(TierInterpolate(tiers, 77), 640);
    EXPECT_EQ(TierInterpolate(tiers, 75), 600);
    EXPECT_EQ(TierInterpolate(tiers, 70), 500);
    EXPECT_EQ(TierInterpolate(tiers, 12), 100);
    EXPECT_EQ(TierInterpolate(tiers, 30), 100);
    // The last tier stands at 120, so 119 is still interpolated: 1000 + 9 x 10 = 1090. From 120
    // upwards the result stays at 1100.
    EXPECT_EQ(TierInterpolate(tiers, 119), 1090);
    EXPECT_EQ(TierInterpolate(tiers, 150), 1100);
    tiers[1] = 105;
    EXPECT_EQ(TierInterpolate(tiers, 35), 103);  // 102.5 rounds up
}

TEST(ContractBonusHeavyTest, MoreThanAThirdOfTheTotal)
{
    EXPECT_TRUE(ContractBonusHeavy({900, 301, 3}));
    // Exactly a third is not heavy: 300 of 900 fails where 301 passes.
    EXPECT_FALSE(ContractBonusHeavy({900, 300, 3}));
}

class ContractAmountsTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        // Both columns hold money, so the maximum of 2,000 units is written multiplied by the
        // unit.
        ASSERT_EQ(DbExec("update SLRI set SAMU = ?, SMAD = ?"_q, kUnit, 2'000 * kUnit), DbResult::Ok);
        SetMinimum(100);
        ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = 4"_q, &player), DbResult::Ok);
    }
    void TearDown() override
    {
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }

    static void SetMinimum(int32_t units)
    {
        ASSERT_EQ(DbExec("update SAYP set SMID = ? where PYRP = ?"_q, units * kUnit, kYearsPro), DbResult::Ok);
    }

    PlayerId player = kNoPlayer;
};

TEST_F(ContractAmountsTest, TheLargestBonusIsFortyPercentAndLeavesTheMinimumSalary)
{
    const std::array<std::array<int32_t, 4>, 4> cases{{
        // total, length, minimum, bonus
        {1'000, 4, 100, 400},
        {1'000, 4, 200, 200},
        {1'000, 3, 100, 399},
        {1'000, 4, 250, 0},
    }};
    // The bonus is the smaller of 40 % of the total and what is left after a minimum salary for
    // every season, then brought down to a whole amount per season. For 1,000 over 3 seasons, 400
    // gives 133 a season and so 399; over 4 seasons at a minimum of 200, only 1,000 - 800 = 200 is
    // left.
    for (const auto& [total, years, minimum, expected] : cases) {
        SetMinimum(minimum);
        // Starts at a value that no case expects, so the case of 0 proves that the bonus was
        // written.
        int32_t bonus = -1;
        ASSERT_EQ(ContractMaxBonus(total, years, kYearsPro, bonus), DbResult::Ok);
        EXPECT_EQ(bonus, expected) << total << " " << years << " " << minimum;
    }
}

TEST_F(ContractAmountsTest, HeldTiersMatchTheTableAndAreDroppedWithTheLastHold)
{
    PerRosterPosition<PayTiers> fresh{};
    // Read before any hold exists, as the reference for what the held tiers must contain.
    ASSERT_EQ(AllPositionSalaryTiers(fresh), DbResult::Ok);
    const auto quarterback = static_cast<RosterPosition>(0);
    const int32_t before = fresh[0].typical[4];
    {
        // A damaged money unit is reported inside a hold too, and is not kept once mended.
        const SalaryTiersHold outer;
        ASSERT_EQ(DbExec("update SLRI set SAMU = 0"_q), DbResult::Ok);
        PayTiers tiers;
        EXPECT_EQ(PositionSalaryTiers(quarterback, tiers), DbResult::BadArgument);
        ASSERT_EQ(DbExec("update SLRI set SAMU = ?"_q, kUnit), DbResult::Ok);
        for (const RosterPosition position : kRosterPositions) {
            ASSERT_EQ(PositionSalaryTiers(position, tiers), DbResult::Ok);
            EXPECT_EQ(tiers.typical, fresh[IndexOf(position)].typical);
            EXPECT_EQ(tiers.lowestBonus, fresh[IndexOf(position)].lowestBonus);
        }
        // Changes the table behind the hold. One unit more than before is enough to tell a held
        // tier from one read again.
        ASSERT_EQ(DbExec("update SADP set SIDO = ? where PDRP = 0 and SRRI = 4"_q, (before + 1) * kUnit), DbResult::Ok);
        {
            // Holds nest: the end of this inner one must not drop the tiers while the outer one
            // lives, so the next read still gives the old figure.
            const SalaryTiersHold inner;
        }
        ASSERT_EQ(PositionSalaryTiers(quarterback, tiers), DbResult::Ok);
        EXPECT_EQ(tiers.typical[4], before);
    }
    PayTiers tiers;
    // With the outer hold gone the table is read again, and the changed tier shows.
    ASSERT_EQ(PositionSalaryTiers(quarterback, tiers), DbResult::Ok);
    EXPECT_EQ(tiers.typical[4], before + 1);
}

TEST_F(ContractAmountsTest, ValueTradesBonusForSalaryTwoForOne)
{
    // A quarterback at the tier of 70: typical 900 a season with a usual bonus of 150; minimum 300, maximum 2,000.
    ASSERT_EQ(DbExec("update SADP set SIDO = ?, SBID = ? where PDRP = 0 and SRRI = 4"_q, 900 * kUnit, 150 * kUnit),
              DbResult::Ok);
    SetMinimum(300);
    // The bonus of 300 over 3 seasons is 100 a season, 50 short of the usual 150. The missing 50
    // comes back twice over as salary, which makes 800 + 100 + 100 = 1,000 a season and 3,000 in
    // all.
    ContractValuation valuation{Position::QB, 70, kYearsPro, 300, 3};
    int32_t total = 0;
    ASSERT_EQ(ContractValue(valuation, total), DbResult::Ok);
    EXPECT_EQ(total, (800 + 2 * 50 + 100) * 3);

    int32_t bonus = 0;
    // The last number is a percentage of the usual bonus: 150 x 3 seasons is 450 at 100 and 225 at
    // 50.
    ASSERT_EQ(ContractValueBonus(Position::QB, 70, 3, 100, bonus), DbResult::Ok);
    EXPECT_EQ(bonus, 450);
    ASSERT_EQ(ContractValueBonus(Position::QB, 70, 3, 50, bonus), DbResult::Ok);
    EXPECT_EQ(bonus, 225);

    // A bonus far above the usual: 700 - 2 x 550 is below the minimum, which holds unless it is ignored.
    valuation.bonus = 2'100;
    ASSERT_EQ(ContractValue(valuation, total), DbResult::Ok);
    EXPECT_EQ(total, (300 + 700) * 3);
    // Without the floor the salary stops at 0 and does not turn negative, so the total is the
    // bonus alone: 700 x 3 = 2,100.
    valuation.floor = SalaryFloor::Ignored;
    ASSERT_EQ(ContractValue(valuation, total), DbResult::Ok);
    EXPECT_EQ(total, (0 + 700) * 3);
    ContractTerms terms{total, valuation.bonus, 3};
    ASSERT_EQ(ContractClampTotal(kYearsPro, terms), DbResult::Ok);
    EXPECT_EQ(terms.total, 2'100);
    EXPECT_EQ(terms.bonus, 840);  // 40 % of the total
}

TEST_F(ContractAmountsTest, ARaiseIsATenthOfThePressureWithinTenAndTwentyPercent)
{
    // A tenth of the pressure is the raise in percent: 150 gives 15 %, 30 gives 3 % and is lifted
    // to 10 %, 900 gives 90 % and is held at 20 %. The bonus of 300 grows by the same share.
    const std::array<std::array<int32_t, 3>, 3> cases{{{150, 1'150, 345}, {30, 1'100, 330}, {900, 1'200, 360}}};
    for (const auto& [pressure, total, bonus] : cases) {
        ContractTerms terms{1'000, 300, 3};
        ASSERT_EQ(ContractRaise(pressure, kYearsPro, terms), DbResult::Ok);
        EXPECT_EQ(terms, (ContractTerms{total, bonus, 3})) << pressure;
    }
    // Past the maximum salary of every season the total is cut, and the bonus with it.
    ContractTerms rich{6'000, 2'400, 3};
    // A pressure of 200 asks for 20 %, or 7,200, but three seasons at the maximum of 2,000 allow
    // 6,000. The bonus then stops at 40 % of that, 2,400.
    ASSERT_EQ(ContractRaise(200, kYearsPro, rich), DbResult::Ok);
    EXPECT_EQ(rich.total, 6'000);
    EXPECT_EQ(rich.bonus, 2'400);
}

TEST_F(ContractAmountsTest, AContractPayingOverAThirdMoreThanAskedIsCutToTheMark)
{
    // He is paid 6,000 over 3 seasons, 2,000 each, against 4,500 asked, 1,500 each. The mark is
    // 133 % of the ask, 1,995 a season, and the cut terms cover the 2 seasons left: 3,990.
    ASSERT_EQ(DbExec("update PLAY set PTSA = 6000, PSBO = 0, PCON = 3, PCYL = 2, PVTS = 4500, PVSB = 0, PVCO = 3 "
                     "where PGID = ?"_q,
                     player),
              DbResult::Ok);
    bool fair = true;
    ContractTerms terms;
    ASSERT_EQ(ContractValueCap(player, fair, terms), DbResult::Ok);
    EXPECT_FALSE(fair);
    EXPECT_EQ(terms, (ContractTerms{3'990, 0, 2}));

    // At 4,600 the mark for three seasons is about 6,118, above the 6,000 paid, so the terms come
    // back whole, with their full length of 3.
    ASSERT_EQ(DbExec("update PLAY set PVTS = 4600 where PGID = ?"_q, player), DbResult::Ok);
    ASSERT_EQ(ContractValueCap(player, fair, terms), DbResult::Ok);
    EXPECT_TRUE(fair);
    EXPECT_EQ(terms, (ContractTerms{6'000, 0, 3}));
}

TEST_F(ContractAmountsTest, ARestructureCarriesTheUnpaidBonusAlong)
{
    PlayerContract old = ContractFromTerms({3'000, 1'200, 4});
    old.bonuses = {300, 300, 300, 300, 0, 0, 0};
    old.yearsLeft = 2;
    ASSERT_EQ(PlayerContractStore(player, old), DbResult::Ok);
    PlayerContract preview;
    // Two seasons of 300 are unpaid, so 600 joins the new 400 and 1,000 is spread over 4 seasons
    // at 250. The salaries are split from the new terms alone, without the carried 600.
    ASSERT_EQ(ContractRestructurePreview(player, {4'000, 400, 4}, preview), DbResult::Ok);
    EXPECT_EQ(preview.bonuses, (YearlyAmounts{250, 250, 250, 250, 0, 0, 0}));
    EXPECT_EQ(preview.salaries, ContractSplitEscalating({4'000, 400, 4}));
    // A length of 0 spreads nothing and shows the stored bonuses. They are still the old ones, so
    // the first preview did not write to the player.
    ASSERT_EQ(ContractRestructurePreview(player, {4'000, 400, 0}, preview), DbResult::Ok);
    EXPECT_EQ(preview.bonuses, old.bonuses);
}

}  // namespace
}  // namespace franchise
