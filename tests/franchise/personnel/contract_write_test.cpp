// Asking terms, tenders and offer scores, and a new contract with the player's own team: its splits, the unpaid bonus
// that it takes over, the team's payroll, the franchise tag and the end of a holdout.
#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/contract_write.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/records/money/payroll.h"
#include "franchise/season/range_tables.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Signing is followed from the terms a player asks for to the rows that a signed contract leaves
// behind. The fixture loads the position schemes and range tables and turns one player of the team
// into a quarterback of known rating and service, so his pay comes from table rows that the tests
// can set. Signing tests store an old contract or a flag, sign, and then read back the player, the
// team and the side tables. The other tests set pay rows or lengths and check preferences, tenders
// and offer scores without signing. Payroll is compared by difference, so it has to be stored
// before the signing that changes it.
constexpr int32_t kUnit = 10'000;
// The player is taken from this team and signs with it again, so its payroll loses his old figure
// and gains the new one.
constexpr TeamId kTeam = 12;

class ContractWriteTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(RangeTablesInit(), DbResult::Ok);
        ASSERT_EQ(DbExec("update SLRI set SAMU = ?"_q, kUnit), DbResult::Ok);
        DbScan players("select PGID into ? from PLAY where TGID = ?"_q, &player, kTeam);
        // Takes the first row only; any player of the team will do, because the update below
        // overwrites the fields that matter.
        ASSERT_TRUE(players.Next());
        // A rating of 70 falls exactly on a tier, the SADP row with SRRI = 4, so no interpolation
        // mixes in a neighbouring row. Service of 4 years selects the SAYP row that the tender
        // test sets.
        ASSERT_EQ(DbExec("update PLAY set PPOS = 0, POVR = 70, PYRP = 4, PCPH = 0, PFHO = 0 where PGID = ?"_q, player),
                  DbResult::Ok);
    }
    void TearDown() override
    {
        RangeTablesShutdown();
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }

    PlayerContract Read() const
    {
        PlayerContract contract;
        EXPECT_EQ(PlayerContractRead(player, contract), DbResult::Ok);
        return contract;
    }
    static int32_t Payroll() { return DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, kTeam); }

    /// Four seasons with two to run, 300 of bonus in each.
    void OldContract() const
    {
        PlayerContract old = ContractFromTerms({4'000, 1'200, 4});
        old.yearsLeft = 2;
        // Two of four seasons are left, so the current season has index 4 - 2 = 2.
        old.capFigure = old.salaries[2] + old.bonuses[2];
        ASSERT_EQ(PlayerContractStore(player, old), DbResult::Ok);
        // Has to follow the store of the contract: the payroll must already contain the old cap
        // figure, or the difference checked after signing would not come out.
        ASSERT_EQ(TeamPayrollStore(kTeam), DbResult::Ok);
    }

    PlayerId player = kNoPlayer;
};

TEST_F(ContractWriteTest, ANewContractTakesOverTheUnpaidBonus)
{
    OldContract();
    const int32_t payroll = Payroll();
    // Read before signing, which replaces the figure.
    const int32_t oldFigure = Read().capFigure;
    const ContractTerms terms{6'000, 800, 4};
    ASSERT_EQ(ContractSign(player, kTeam, terms), DbResult::Ok);
    const PlayerContract signed_ = Read();
    EXPECT_EQ(signed_.terms, terms);
    EXPECT_EQ(signed_.yearsLeft, 4);
    EXPECT_EQ(signed_.salaries, ContractSplitEscalating(terms));
    // The new bonus gives 800 / 4 = 200 a season, and the unpaid 2 x 300 = 600 gives another 150.
    EXPECT_EQ(signed_.bonuses, (YearlyAmounts{350, 350, 350, 350, 0, 0, 0}));
    // The terms read back keep the bonus of 800 as agreed; the 150 carried over from the old
    // contract appears in the yearly bonuses and the cap figure only.
    EXPECT_EQ(signed_.capFigure, ContractSeasonCharge(terms) + 150);
    EXPECT_EQ(Payroll(), payroll + signed_.capFigure - oldFigure);
    // The payroll that was kept up agrees with one counted afresh.
    ASSERT_EQ(TeamPayrollStore(kTeam), DbResult::Ok);
    EXPECT_EQ(Payroll(), payroll + signed_.capFigure - oldFigure);
    EXPECT_GT(DbValueOr(0, "select PVTS from PLAY where PGID = ?"_q, player), 0);
}

TEST_F(ContractWriteTest, KeepingTheOldBonusWeighsOnThisSeasonOnly)
{
    OldContract();
    const ContractTerms terms{6'000, 800, 4};
    ASSERT_EQ(ContractSignKeepBonus(player, kTeam, terms), DbResult::Ok);
    const PlayerContract signed_ = Read();
    // Here the yearly bonuses hold the new 200 alone. The share of the old bonus, 600 / 4 = 150,
    // enters the cap figure without being written into the later seasons.
    EXPECT_EQ(signed_.bonuses, ContractSplitEven(800, 4));
    EXPECT_EQ(signed_.capFigure, ContractSeasonCharge(terms) + 150);
}

TEST_F(ContractWriteTest, AFranchiseTagIsOneSeasonWithoutBonusAndUsesUpTheTag)
{
    // The tag starts unused and PFTA empty, so the flag and the row found afterwards can only come
    // from the tagging.
    ASSERT_EQ(DbExec("update TEAM set TUFT = 0 where TGID = ?"_q, kTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from PFTA"_q), DbResult::Ok);
    ASSERT_EQ(FranchiseTagSign(player, kTeam, 1'500), DbResult::Ok);
    EXPECT_EQ(Read().terms, (ContractTerms{1'500, 0, 1}));
    EXPECT_EQ(DbValueOr(0, "select TUFT from TEAM where TGID = ?"_q, kTeam), 1);
    EXPECT_TRUE(DbExists("select * from PFTA where PGID = ? and TGID = ?"_q, player, kTeam));
    // An ordinary contract signed after the tag does not give the tag back: TUFT stays at 1.
    ASSERT_EQ(ContractSign(player, kTeam, {3'000, 0, 2}), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select TUFT from TEAM where TGID = ?"_q, kTeam), 1);
}

TEST_F(ContractWriteTest, SigningEndsAHoldout)
{
    ASSERT_EQ(DbExec("update PLAY set PFHO = 1 where PGID = ?"_q, player), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PLIA set TGID = ?, PGID = ?, PIRE = 3"_q, kTeam, player), DbResult::Ok);
    ASSERT_EQ(ContractSign(player, kTeam, {2'000, 0, 2}), DbResult::Ok);
    // The fallback of 1 makes the check fail if no row is found, where a fallback of 0 would pass
    // unnoticed.
    EXPECT_EQ(DbValueOr(1, "select PFHO from PLAY where PGID = ?"_q, player), 0);
    EXPECT_FALSE(DbExists("select * from PLIA where PGID = ?"_q, player));
    // Eight seasons are one more than the seven a contract has room for, and the signing is
    // refused.
    EXPECT_EQ(ContractSign(player, kTeam, {2'000, 0, 8}), DbResult::BadArgument);
}

TEST_F(ContractWriteTest, LengthPreferenceFollowsTheOverall)
{
    const std::array<std::array<int32_t, 2>, 3> open{{{59, 1}, {60, 2}, {75, 3}}};
    // A position whose table leaves every length open.
    ASSERT_EQ(DbExec("update PLAY set PCPH = 0 where PGID = ?"_q, player), DbResult::Ok);
    for (const auto& [overall, preferred] : open) {
        // The expected lengths of 2 and 3 hold only where the position's range leaves the choice
        // open, so the range is looked up first. A bound of 0 counts as no bound, as does 1 for
        // the low end and the longest contract for the high end.
        const YearRange range = PositionRange(0, RangeKind::Improving);
        const LengthPreference preference = ContractLengthPreference(CareerStage::Improving, overall, Position::QB);
        // Below 60 the answer is one season and the bounds are fully open, whatever the table says
        // for the position.
        if (overall < 60) {
            EXPECT_EQ(preference.preferred, 1);
            EXPECT_EQ(preference.shortest, 1);
            EXPECT_EQ(preference.longest, kMaxContractYears);
        } else if ((range.low == 0 || range.low == 1) && (range.high == 0 || range.high == kMaxContractYears)) {
            EXPECT_EQ(preference.preferred, preferred) << overall;
        } else {
            // With a narrower range the exact preference depends on the league's data, so only its
            // place between the bounds is checked.
            EXPECT_GE(preference.preferred, preference.shortest);
            EXPECT_LE(preference.preferred, preference.longest);
        }
    }
    // A declining player who signs for longer than he likes asks less.
    const LengthPreference range{2, 1, 3};
    // The preference is 2 seasons within 1 to 3. Three seasons is above the preferred length but
    // still in range and takes off 5; five is past the longest and takes off 10. An improving
    // player adds 10 for one season and nothing for the 2 he prefers.
    EXPECT_EQ(ContractLengthSurcharge(CareerStage::Declining, range, 3), -5);
    EXPECT_EQ(ContractLengthSurcharge(CareerStage::Declining, range, 5), -10);
    EXPECT_EQ(ContractLengthSurcharge(CareerStage::Improving, range, 1), 10);
    EXPECT_EQ(ContractLengthSurcharge(CareerStage::Improving, range, 2), 0);
}

TEST_F(ContractWriteTest, TheTenderIsTheNearestOfTheFourTiesToTheLower)
{
    // The highest tender is not a whole number of units: it counts in whole units, the rest dropped.
    ASSERT_EQ(DbExec("update SLRI set RFA1 = ?, RFA2 = ?, RFA3 = ?, RFA4 = ?"_q, 100 * kUnit, 200 * kUnit, 300 * kUnit,
                     400 * kUnit + kUnit * 3 / 4),
              DbResult::Ok);
    // A minimum of 10 units is below every value tried, so it cannot lift the smaller ones.
    ASSERT_EQ(DbExec("update SAYP set SMID = ? where PYRP = 4"_q, 10 * kUnit), DbResult::Ok);
    // Without a usual bonus the player's value is the typical salary alone, and SIDO sets it
    // directly.
    ASSERT_EQ(DbExec("update SADP set SBID = 0 where PDRP = 0 and SRRI = 4"_q), DbResult::Ok);
    // 250 lies midway between 200 and 300 and takes the lower; 260 is nearer to 300. Values of 50
    // and 500 lie outside the tenders and take the first and the last. The last tender is 400.75
    // units and counts as 400, where rounding would give 401.
    const std::array<std::array<int32_t, 2>, 5> cases{{{250, 200}, {260, 300}, {500, 400}, {50, 100}, {400, 400}}};
    for (const auto& [value, tender] : cases) {
        ASSERT_EQ(DbExec("update SADP set SIDO = ? where PDRP = 0 and SRRI = 4"_q, value * kUnit), DbResult::Ok);
        ContractTerms ask;
        ASSERT_EQ(RfaTenderFor(player, ask), DbResult::Ok);
        EXPECT_EQ(ask, (ContractTerms{tender, 0, 1})) << value;
    }
}

TEST_F(ContractWriteTest, AnOfferScoresTheMeanOfItsSharesOfTheAskWithinTheBounds)
{
    ASSERT_EQ(DbExec("delete from FAPL"_q), DbResult::Ok);
    // The order matters: the second pass sets the position's bonuses to 0 and nothing restores
    // them within the test.
    for (const bool withBonus : {true, false}) {
        // A player whose position pays no signing bonus asks for none, as a near-minimum free agent does.
        if (!withBonus) {
            ASSERT_EQ(DbExec("update SADP set SBID = 0 where PDRP = 0"_q), DbResult::Ok);
        }
        ContractTerms ask;
        ASSERT_EQ(FaAskingTerms(player, {}, AskBasis::Fresh, SalaryFloor::Applied, ask), DbResult::Ok);
        ASSERT_GT(ask.total, 0);
        // Confirms the premise of the pass, since the expected scores differ with and without a
        // bonus in the ask.
        ASSERT_EQ(ask.bonus != 0, withBonus);
        int32_t score = 0;
        ASSERT_EQ(FaOfferScore(player, ask, {0, 0, 1000}, score), DbResult::Ok);
        EXPECT_EQ(score, 100) << "his own ask meets it, bonus " << ask.bonus;
        // The last number of the bounds caps the score: a full match of 100 is held at 60.
        ASSERT_EQ(FaOfferScore(player, ask, {0, 0, 60}, score), DbResult::Ok);
        EXPECT_EQ(score, 60);
        // Half the total: the mean of 50 and 100 percent with a bonus, 50 percent alone without one.
        ContractTerms half = ask;
        half.total = ask.total / 2;
        // The first number, 10, is added to the mean: 75 + 10 = 85 with a bonus, 50 + 10 = 60
        // without. A share of a bonus of 0 has no meaning, so it is left out of the mean. The
        // tolerance of 1 covers an odd total halved in whole numbers.
        ASSERT_EQ(FaOfferScore(player, half, {10, 0, 1000}, score), DbResult::Ok);
        EXPECT_NEAR(score, withBonus ? 85 : 60, 1) << "bonus " << ask.bonus;
    }
}

}  // namespace
}  // namespace franchise
