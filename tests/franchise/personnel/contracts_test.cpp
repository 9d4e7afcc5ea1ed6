// Money units, the league's pay scales and the contract fields of players, on the compiled starter league.
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/season/calendar.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

using Amounts = YearlyAmounts;

// Contract arithmetic is checked from the bare split of terms into seasons up to a team's
// commitment in later years. The first tests need no database and compare pure functions with
// worked cases. The salary table tests write money into the league's rows and read it back in
// units, which shows where rounding and limits apply. The player tests store a whole contract,
// call the functions that read or rebuild it, and compare the results season by season.
// Throughout, the current season follows from the length less the years left, so those two fields
// have to agree with the yearly amounts.
TEST(ContractSplitTest, EscalatingAndEvenSplitsFollowTheirWorkedCases)
{
    struct Case {
        ContractTerms terms;
        Amounts salaries;
    };
    // Each season but the last is rounded to the nearest unit and the last takes what remains. For
    // 1,000 with a bonus of 200, the 800 of salary over 3.99 gives 200.5 and 260.7, so 201 and
    // 261, and the last season gets 800 - 462 = 338.
    const Case cases[] = {
        {{100, 10, 3}, {26, 30, 34, 0, 0, 0, 0}},
        // No bonus: equal seasons, the remainder in the last.
        {{100, 0, 3}, {33, 33, 34, 0, 0, 0, 0}},
        // One season: the whole salary in season 0.
        {{500, 100, 1}, {400, 0, 0, 0, 0, 0, 0}},
        // A bonus of a fifth or more escalates by 1.3: weights 1, 1.3, 1.69 over 3.99.
        {{1000, 200, 3}, {201, 261, 338, 0, 0, 0, 0}},
        {{1000, 500, 3}, {125, 163, 212, 0, 0, 0, 0}},
        // An impossible length splits nothing.
        {{100, 10, 8}, {}},
        {{100, 10, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContractSplitEscalating(c.terms), c.salaries) << c.terms.total << " " << c.terms.bonus;

    // Unlike the escalating split, the even one drops fractions: 10 / 3 gives 3 twice, and the
    // last season takes the other 4.
    EXPECT_EQ(ContractSplitEven(10, 3), (Amounts{3, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(ContractSplitEven(7, 7), (Amounts{1, 1, 1, 1, 1, 1, 1}));
    // A length of 0 yields zeros and must not reach the division.
    EXPECT_EQ(ContractSplitEven(7, 0), Amounts{});

    // A season's cap figure is its salary and its share of the bonus.
    EXPECT_EQ(ContractSeasonCharge({100, 10, 3}, 1), 26 + 3);
    // Seasons are counted from 1 here, while the yearly arrays start at 0: season 3 is the third
    // amount, 34, with the last bonus share, 4. A season past the end costs nothing.
    EXPECT_EQ(ContractSeasonCharge({100, 10, 3}, 3), 34 + 4);
    EXPECT_EQ(ContractSeasonCharge({100, 10, 3}, 4), 0);
}

TEST(ContractSplitTest, SplitsAddUpToTheTermsForEveryLength)
{
    for (int32_t years = 1; years <= kMaxContractYears; ++years) {
        // The three terms cover no bonus, one below a fifth of the total and one of half, so equal
        // seasons and both rates of growth are tried. The odd amounts leave remainders at most
        // lengths.
        for (const ContractTerms terms : {ContractTerms{9'731, 0, years}, ContractTerms{9'731, 1'201, years},
                                          ContractTerms{52'000, 26'000, years}}) {
            const Amounts salaries = ContractSplitEscalating(terms);
            const Amounts bonuses = ContractSplitEven(terms.bonus, years);
            int32_t salarySum = 0;
            int32_t bonusSum = 0;
            for (int32_t season = 0; season < kMaxContractYears; ++season) {
                salarySum += salaries[season];
                bonusSum += bonuses[season];
                if (season >= years) {
                    EXPECT_EQ(salaries[season], 0);
                    EXPECT_EQ(bonuses[season], 0);
                } else if (season > 0) {
                    // Rounding may leave the last season one short of the one before it.
                    EXPECT_GE(salaries[season] + 1, salaries[season - 1]);
                }
            }
            // Rounding may move units between seasons but must not create or lose any, because the
            // cap figures are made from these amounts.
            EXPECT_EQ(salarySum, terms.total - terms.bonus);
            EXPECT_EQ(bonusSum, terms.bonus);
        }
    }
}

TEST(MoneyTextTest, ShowsMillionsWithTwoTruncatedDecimalsAndThousandsBelow)
{
    // Digits are cut, not rounded: 2,345,678 shows 2.34, and 999,999 stays at $999K and does not
    // become a million. The sign is taken before the cut, so -999 still shows a minus before 0K.
    const std::pair<int32_t, std::string_view> cases[] = {
        {2'345'678, "$2.34M"}, {-1'500'000, "$- 1.50M"}, {999'999, "$999K"}, {0, "$0K"},
        {-999, "$- 0K"},       {1'000'000, "$1.00M"},    {-2'000, "$- 2K"},
    };
    for (const auto& [money, text] : cases)
        EXPECT_EQ(MoneyText(money), text) << money;
}

class SalaryTablesTest : public test::FranchiseTest {};

TEST_F(SalaryTablesTest, MoneyUnitsRoundHalfUpAndTheCapIsInUnits)
{
    ASSERT_EQ(DbExec("update SLRI set SAMU = 10000, SCAD = 80000000"_q), DbResult::Ok);
    int32_t cap = 0;
    // 80,000,000 of money at 10,000 a unit makes 8,000 units; SalaryCapMoney gives the same cap
    // undivided.
    ASSERT_EQ(SalaryCapUnits(cap), DbResult::Ok);
    EXPECT_EQ(cap, 8'000);
    EXPECT_EQ(SalaryCapMoney(), 80'000'000);
    int32_t units = 0;
    // 14,999 is just under one and a half units and gives 1, while 15,000 is exactly one and a
    // half and gives 2.
    ASSERT_EQ(MoneyToSalaryUnits(14'999, units), DbResult::Ok);
    EXPECT_EQ(units, 1);
    ASSERT_EQ(MoneyToSalaryUnits(15'000, units), DbResult::Ok);
    EXPECT_EQ(units, 2);
    int32_t money = 0;
    ASSERT_EQ(SalaryToMoney(37, money), DbResult::Ok);
    EXPECT_EQ(money, 370'000);
}

// The unit is a divisor, so 0 has to be refused before any conversion. The functions differ in
// what they leave: the cap is set to 0, while the amount to clamp and the tiers keep what the
// caller put in them. The starting values of 1, 500 and 7 make both outcomes visible.
TEST_F(SalaryTablesTest, AMoneyUnitOfNothingIsRefusedAndLeavesZeros)
{
    ASSERT_EQ(DbExec("update SLRI set SAMU = 0"_q), DbResult::Ok);
    int32_t cap = 1;
    EXPECT_NE(SalaryCapUnits(cap), DbResult::Ok);
    EXPECT_EQ(cap, 0);
    int32_t units = 500;
    EXPECT_NE(SalaryClampUnits(3, units), DbResult::Ok);
    EXPECT_EQ(units, 500);
    PayTiers tiers{};
    tiers.typical[0] = 7;
    EXPECT_NE(PositionSalaryTiers(RosterPosition::QB, tiers), DbResult::Ok);
    EXPECT_EQ(tiers.typical[0], 7);
}

TEST_F(SalaryTablesTest, MinimumSalaryStopsGrowingAfterEighteenSeasons)
{
    ASSERT_EQ(DbExec("update SLRI set SAMU = 10000, SMAD = 16000000"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SAYP set SMID = 1230000 where PYRP = 18"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SAYP set SMID = 455000 where PYRP = 2"_q), DbResult::Ok);
    int32_t units = 0;
    // Service of 25 years uses the row for 18: 1,230,000 / 10,000 = 123.
    ASSERT_EQ(SalaryMinUnits(25, units), DbResult::Ok);
    EXPECT_EQ(units, 123);
    ASSERT_EQ(SalaryMinUnits(2, units), DbResult::Ok);
    // 455,000 is 45.5 units, which rounds up to 46 and becomes the lower limit of the clamps
    // below.
    EXPECT_EQ(units, 46);

    // Both limits are themselves allowed: 46 and 1,600 pass unchanged, 10 is raised to the minimum
    // and 2,000 is cut to the maximum.
    const std::pair<int32_t, int32_t> clamps[] = {{10, 46}, {46, 46}, {900, 900}, {1'600, 1'600}, {2'000, 1'600}};
    for (const auto& [given, clamped] : clamps) {
        units = given;
        ASSERT_EQ(SalaryClampUnits(2, units), DbResult::Ok);
        EXPECT_EQ(units, clamped) << given;
    }
}

TEST_F(SalaryTablesTest, TiersAreReadInUnitsForOneAndForAllPositions)
{
    ASSERT_EQ(DbExec("update SLRI set SAMU = 10000"_q), DbResult::Ok);
    // The amounts fall on half units on purpose: 100.5 becomes 101 and 1.5 becomes 2, so cutting
    // the fraction would be noticed.
    ASSERT_EQ(DbExec("update SADP set SIDO = 1005000, SBLA = 15000 where PDRP = ? and SRRI = 4"_q, RosterPosition::TE),
              DbResult::Ok);
    PayTiers one{};
    ASSERT_EQ(PositionSalaryTiers(RosterPosition::TE, one), DbResult::Ok);
    EXPECT_EQ(one.typical[4], 101);
    EXPECT_EQ(one.lowestBonus[4], 2);
    PerRosterPosition<PayTiers> all{};
    ASSERT_EQ(AllPositionSalaryTiers(all), DbResult::Ok);
    // The reading for one position and the reading for all of them must convert alike, or a
    // player's worth would depend on which was used.
    EXPECT_EQ(all[IndexOf(RosterPosition::TE)].typical, one.typical);
    for (const PayTiers& tiers : all) {
        for (size_t tier = 0; tier < tiers.typical.size(); ++tier) {
            EXPECT_GT(tiers.typical[tier], 0);
            EXPECT_LE(tiers.lowest[tier], tiers.typical[tier]);
            EXPECT_LE(tiers.typical[tier], tiers.highest[tier]);
        }
    }
}

TEST_F(SalaryTablesTest, ProjectionGrowsBySeasonAndStopsBeforeTheEndYear)
{
    ASSERT_EQ(DbExec("update SAYR set SLIP = 3 where SEYR = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SAYR set SLIP = 10 where SEYR = 2"_q), DbResult::Ok);
    int32_t amount = 100;
    // The growth of years 1 and 2 is applied and that of year 3 is not. Each step is rounded to
    // whole units before the next one starts from it.
    ASSERT_EQ(SalaryProject(1, 3, amount), DbResult::Ok);
    // 100 -> (10300 + 50) x 0.01 = 103 -> (11330 + 50) x 0.01 = 113
    EXPECT_EQ(amount, 113);
    amount = 100;
    // With the start at the end year, or after it as in the next case, no step is taken and the
    // amount stays as given.
    ASSERT_EQ(SalaryProject(3, 3, amount), DbResult::Ok);
    EXPECT_EQ(amount, 100);
    amount = 100;
    ASSERT_EQ(SalaryProject(5, 1, amount), DbResult::Ok);
    EXPECT_EQ(amount, 100);
}

class PlayerContractTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // Player and team come from the same row, so the team totals read later do include this
        // player.
        ASSERT_EQ(DbExec("select PGID into ?, TGID into ? from PLAY where TGID = 3"_q, &player, &team), DbResult::Ok);
    }
    void TearDown() override
    {
        // The clock source is shared by the whole process; left in place, it would go on giving
        // the test's date to later tests.
        CalSetClockSource(nullptr);
        test::FranchiseTest::TearDown();
    }

    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
};

// Lives outside the test because the lambda that serves as clock captures nothing. It is read at
// every call, so assigning it moves the date without setting the source again.
Slot gClock = 0;

TEST_F(PlayerContractTest, DeadMoneyBeforeJuneFirstLeavesTheLaterSeasonsFar)
{
    PlayerContract contract = ContractFromTerms({1'000, 400, 4});
    // One amount for every season makes the split easy to read: with 2 of 4 seasons left, 200 of
    // the bonus is unpaid.
    contract.bonuses = {100, 100, 100, 100, 0, 0, 0};
    contract.yearsLeft = 2;
    ASSERT_EQ(PlayerContractStore(player, contract), DbResult::Ok);

    CalSetClockSource([] { return gClock; });
    gClock = CalDateToSlot(CalCalendarYear(), kMay, 20);
    DeadMoney dead;
    ASSERT_EQ(PlayerDeadMoney(player, dead), DbResult::Ok);
    // In May this season's 100 is near and the following season's 100 is far.
    EXPECT_EQ(dead.near, 100);
    EXPECT_EQ(dead.far, 100);

    // June 1 itself already counts as the later period: the whole 200 is near and nothing is left
    // over.
    gClock = CalDateToSlot(CalCalendarYear(), kJune, 1);
    ASSERT_EQ(PlayerDeadMoney(player, dead), DbResult::Ok);
    EXPECT_EQ(dead.near, 200);
    EXPECT_EQ(dead.far, 0);

    ASSERT_EQ(PlayerContractClear(player), DbResult::Ok);
    ASSERT_EQ(PlayerDeadMoney(player, dead), DbResult::Ok);
    EXPECT_EQ(dead.near + dead.far, 0);
}

TEST_F(PlayerContractTest, ATeamsCommitmentReadsEachContractsSeasonAtTheOffset)
{
    int32_t before = 0;
    // This total leaves the given player out and the other one counts everybody, so their
    // difference is what he alone costs.
    ASSERT_EQ(TeamSalaryInYear(team, 0, player, before), DbResult::Ok);
    int32_t all = 0;
    ASSERT_EQ(TeamSalaryInYearAll(team, 0, all), DbResult::Ok);
    EXPECT_GE(all, before);

    // Three seasons, in the second: this season reads PSA1 + PSB1, the next PSA2 + PSB2, and then nothing.
    PlayerContract contract = ContractFromTerms({3'000, 300, 3});
    contract.yearsLeft = 2;
    ASSERT_EQ(PlayerContractStore(player, contract), DbResult::Ok);
    PlayerContract read;
    ASSERT_EQ(PlayerContractRead(player, read), DbResult::Ok);
    EXPECT_EQ(read.salaries, contract.salaries);
    // Two seasons are left at 300 / 3 = 100 each.
    EXPECT_EQ(read.RemainingBonus(), 200);

    // Three seasons with two left start at index 3 - 2 = 1. Offset 1 reads index 2, and offset 2
    // is past the end of the contract, so it costs 0.
    const int32_t seasons[][2] = {
        {0, contract.salaries[1] + contract.bonuses[1]}, {1, contract.salaries[2] + contract.bonuses[2]}, {2, 0}};
    for (const auto& [offset, charge] : seasons) {
        int32_t without = 0;
        int32_t with = 0;
        ASSERT_EQ(TeamSalaryInYear(team, offset, player, without), DbResult::Ok);
        ASSERT_EQ(TeamSalaryInYearAll(team, offset, with), DbResult::Ok);
        EXPECT_EQ(with - without, charge) << offset;
        EXPECT_EQ(read.ChargeIn(offset), charge);
    }

    // A contract without seasons left adds to no season.
    contract.yearsLeft = 0;
    ASSERT_EQ(PlayerContractStore(player, contract), DbResult::Ok);
    int32_t without = 0;
    ASSERT_EQ(TeamSalaryInYear(team, 0, player, without), DbResult::Ok);
    ASSERT_EQ(TeamSalaryInYearAll(team, 0, all), DbResult::Ok);
    EXPECT_EQ(all, without);
}

TEST_F(PlayerContractTest, RebuildingSpreadsTheStoredTermsAnewAndClearingEndsAHoldout)
{
    PlayerContract contract = ContractFromTerms({100, 10, 3});
    // Deliberately unlike any split of these terms, so the check after the rebuild shows that the
    // amounts were worked out again and not kept.
    contract.salaries = {1, 2, 3, 4, 5, 6, 7};
    contract.yearsLeft = 2;
    ASSERT_EQ(PlayerContractStore(player, contract), DbResult::Ok);
    ASSERT_EQ(ContractRowsRebuild(player), DbResult::Ok);
    PlayerContract read;
    ASSERT_EQ(PlayerContractRead(player, read), DbResult::Ok);
    EXPECT_EQ(read.salaries, (Amounts{26, 30, 34, 0, 0, 0, 0}));
    // The second of three seasons is running, so the figure is the salary of 30 with a bonus share
    // of 3. The years left are not reset by a rebuild.
    EXPECT_EQ(read.capFigure, 30 + 3);
    EXPECT_EQ(read.yearsLeft, 2);

    ASSERT_EQ(DbExec("update PLAY set PFHO = 1 where PGID = ?"_q, player), DbResult::Ok);
    ASSERT_EQ(PlayerContractClear(player), DbResult::Ok);
    ASSERT_EQ(PlayerContractRead(player, read), DbResult::Ok);
    EXPECT_EQ(read.terms, ContractTerms{});
    EXPECT_EQ(read.salaries, Amounts{});
    // The fallback of 1 keeps a player that is not found from passing as one whose holdout has
    // ended.
    EXPECT_EQ(DbValueOr(1, "select PFHO from PLAY where PGID = ?"_q, player), 0);
}

}  // namespace
}  // namespace franchise
