// What a skivor asks for a post: his base by market value and the user's trust, the length, and the carousel's floors.
#include "franchise/data/people_queries.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/season/range_tables.h"
#include "franchise/staff/skivors/skivor_value.h"
#include "franchise/staff/skivors/staff_model.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Takes one skivor out of work, gives him a known starting value and asks the demand functions for
// his price. Base returns the raw figure for a team and post, Demand the full one for a contract
// length at a computer team, and the tests work out what they expect from Base and the post's
// salary range. The range tables and staff constants are loaded before any of these calls and
// released again in TearDown.
class SkivorDemandTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(RangeTablesInit(), DbResult::Ok);
        ASSERT_EQ(StaffConstantsLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, kFreeAgentTeam), DbResult::Ok);
        // No record: the basic value of a newcomer, 0.9 of the post's typical salary.
        ASSERT_EQ(DbExec("delete from OCIS where CCID = ?"_q, skivor), DbResult::Ok);
        ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where CCID = ?"_q, skivor), DbResult::Ok);
        // One row with SCSS = 0 means that the carousel is not running, so its floors stay out of
        // the demand until a test sets 1.
        ASSERT_EQ(DbExec("delete from OCSI"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OCSI set SCSS = 0"_q), DbResult::Ok);
        // Any team but the user's will do, since trust changes what the user is asked. The figure
        // for a computer team is the neutral one that the tests compare with.
        computerTeam = FranUserTeamId() == 0 ? 1 : 0;
    }

    void TearDown() override
    {
        StaffConstantsClear();
        RangeTablesShutdown();
        FranchiseTest::TearDown();
    }

    // The helpers use EXPECT because the ASSERT macros return from the function and so don't
    // compile in one that returns a value.
    static SalaryRange Range(StaffPost post)
    {
        SalaryRange range;
        EXPECT_EQ(SkivorSalaryRange(post, range), DbResult::Ok);
        return range;
    }

    int32_t Base(TeamId team, StaffPost post) const
    {
        // If the call fails without writing a salary, -1 can't be taken for a demand of nothing.
        int32_t salary = -1;
        EXPECT_EQ(SkivorDemandBase(skivor, team, post, salary), DbResult::Ok);
        return salary;
    }

    SkivorDemand Demand(StaffPost post, int32_t length) const
    {
        SkivorDemand demand;
        EXPECT_EQ(SkivorSalaryDemand(skivor, computerTeam, post, length, demand), DbResult::Ok);
        return demand;
    }

    SkivorId skivor = kNoSkivor;
    TeamId computerTeam = 0;
};

TEST_F(SkivorDemandTest, TheUserPaysMoreTheLessTheSkivorTrustsHim)
{
    const int32_t base = Base(computerTeam, StaffPost::Quarterbacks);
    // The cast drops the fraction, and the demand must do the same for the two to be equal: a
    // typical salary of 333 gives 299.7 and so 299.
    ASSERT_EQ(base, static_cast<int32_t>(Range(StaffPost::Quarterbacks).typical * 0.9F));
    ASSERT_GT(base, 0);
    struct Case {
        int32_t trust;
        double factor;
    };
    // Trust of 50 is neutral, 0 adds 30 percent and 99 takes 30 percent off. From a base of 200
    // the user is asked about 260, 200 and 140, each within a tolerance of 3.
    for (const Case c : {Case{0, 1.3}, Case{50, 1.0}, Case{99, 0.7}}) {
        ASSERT_EQ(DbExec("update SKVR set TRUS = ? where CCID = ?"_q, c.trust, skivor), DbResult::Ok);
        EXPECT_NEAR(Base(FranUserTeamId(), StaffPost::Quarterbacks), base * c.factor, base * 0.01 + 1) << c.trust;
    }
}

TEST_F(SkivorDemandTest, EachSeasonAwayFromTheStandardLengthCostsAFifthWithinThePostsRange)
{
    for (const StaffPost post : {StaffPost::Head, StaffPost::OffensiveCoordinator, StaffPost::Quarterbacks}) {
        const StaffContractYears years = SkivorContractYearsRange(post);
        const SalaryRange range = Range(post);
        const int32_t base = Base(computerTeam, post);
        const SkivorDemand standard = Demand(post, years.standard);
        EXPECT_EQ(standard.salary, std::clamp(base, range.lowest, range.highest));
        const SkivorDemand twoAway = Demand(post, years.standard + 2);
        // Two seasons away add two fifths, and the range is applied after that: a base of 200
        // becomes 280, or 250 in a post whose highest salary is 250. Clamping before the factor
        // would let the demand leave the range.
        EXPECT_NEAR(twoAway.salary, std::clamp(static_cast<int32_t>(base * 1.4), range.lowest, range.highest), 1);
        EXPECT_LE(twoAway.salary, range.highest);
    }
}

TEST_F(SkivorDemandTest, WhileTheCarouselRunsHeAsksAboveHisOfferAndHisSalary)
{
    ASSERT_EQ(DbExec("update OCSI set SCSS = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OWSC where CCID = ?"_q, skivor), DbResult::Ok);
    // The standing offer of 500 is for another post than the one asked about below, so the floor
    // must hold across posts.
    ASSERT_EQ(DbExec("insert into OWSC set CCID = ?, CEPO = ?, CSAL = 500, SCOT = ?"_q, skivor,
                     static_cast<int32_t>(StaffPost::GeneralManager), computerTeam),
              DbResult::Ok);
    const int32_t base =
        Demand(StaffPost::Quarterbacks, SkivorContractYearsRange(StaffPost::Quarterbacks).standard).base;
    // The floor is one above the offer: a base of 300 or of exactly 500 gives 501, while a base of
    // 700 stays 700.
    EXPECT_EQ(Demand(StaffPost::Quarterbacks, SkivorContractYearsRange(StaffPost::Quarterbacks).standard).salary,
              base <= 500 ? 501 : base);

    // A head skivor under contract elsewhere asks more than he earns for another head post.
    ASSERT_EQ(DbExec("update OWSC set CSAL = 0 where CCID = ?"_q, skivor), DbResult::Ok);
    const int32_t headLength = SkivorContractYearsRange(StaffPost::Head).standard;
    // His pay is set from his own base, read before he is put under contract, so that the contract
    // is sure to be the larger figure. With a base of 3000 he earns 4000 and must ask 4001.
    const int32_t earns = Demand(StaffPost::Head, headLength).base + 1000;
    ASSERT_EQ(
        DbExec("update SKVR set TGID = ?, COPS = 0, CCYL = 2, CSAL = ? where CCID = ?"_q, computerTeam, earns, skivor),
        DbResult::Ok);
    EXPECT_EQ(Demand(StaffPost::Head, headLength).salary, earns + 1);
    // Out of the pool, as a contracted skivor of a league team is, the contract floor alone applies.
    ASSERT_EQ(DbExec("delete from OWSC where CCID = ?"_q, skivor), DbResult::Ok);
    EXPECT_EQ(Demand(StaffPost::Head, headLength).salary, earns + 1);
    // A special teams coordinator moving to offensive coordinator does not.
    ASSERT_EQ(DbExec("update SKVR set COPS = 3 where CCID = ?"_q, skivor), DbResult::Ok);
    const int32_t coordinatorLength = SkivorContractYearsRange(StaffPost::OffensiveCoordinator).standard;
    // He still has his contract and its salary here, so a demand equal to the base shows that the
    // floor was not applied to this move.
    const SkivorDemand moving = Demand(StaffPost::OffensiveCoordinator, coordinatorLength);
    EXPECT_EQ(moving.salary, moving.base);
}

TEST_F(SkivorDemandTest, APayrollCoveringASeasonOfHisBaseAffordsHimAndAnUnreadDemandIsReported)
{
    const StaffPost post = StaffPost::Quarterbacks;
    const TeamId team = DbValueOr(kNoTeam, "select TGID from TEAM where TGID != ?"_q, FranUserTeamId());
    ASSERT_NE(team, kNoTeam);
    int32_t season = 0;
    ASSERT_EQ(SkivorDemandPerSeason(skivor, team, post, season), DbResult::Ok);
    ASSERT_GT(season, 0);
    // The limit is inclusive: if one season of him costs 300, a TMSA of 300 affords him and 299
    // does not.
    for (const auto& [payroll, expected] : {std::pair{season, true}, std::pair{season - 1, false}}) {
        ASSERT_EQ(DbExec("update TEAM set TMSA = ? where TGID = ?"_q, payroll, team), DbResult::Ok);
        // Starting from the wrong answer makes a call that returns Ok without writing its result
        // fail.
        bool affordable = !expected;
        EXPECT_EQ(SkivorAffordable(team, skivor, post, affordable), DbResult::Ok);
        EXPECT_EQ(affordable, expected) << payroll;
    }
    // Without the season his market value can't be read; a demand of nothing would be one that any team affords.
    ASSERT_EQ(DbExec("delete from SEAI"_q), DbResult::Ok);
    // Starts as true, so the false expected below must have been written by the failing call.
    bool affordable = true;
    EXPECT_EQ(SkivorAffordable(team, skivor, post, affordable), DbResult::NoRow);
    EXPECT_FALSE(affordable);
}

TEST_F(SkivorDemandTest, AnOfferOfHisDemandScoresAHundred)
{
    const StaffPost post = StaffPost::Quarterbacks;
    const int32_t length = SkivorContractYearsRange(post).standard;
    StaffTerms offer{skivor, computerTeam, post, Demand(post, length).salary, length};
    int32_t score = 0;
    ASSERT_EQ(SkivorOfferScore(offer, 0, 0, 150, score), DbResult::Ok);
    EXPECT_EQ(score, 100);
    // Whole-number halving can lose a fraction: 301 becomes 150, or 49.8 percent, hence the
    // tolerance of 1.
    offer.salary /= 2;
    ASSERT_EQ(SkivorOfferScore(offer, 0, 0, 150, score), DbResult::Ok);
    EXPECT_NEAR(score, 50, 1);

    // A coordinator of a league team is considered for head skivor, and the special teams are beneath him.
    int32_t season = 0;
    ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &season), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set TGID = ?, COPS = 1, CCYL = 2 where CCID = ?"_q, computerTeam, skivor),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = 1, SEYR = ?"_q, skivor, computerTeam, season),
              DbResult::Ok);
    StaffPost considered = StaffPost::None;
    ASSERT_EQ(SkivorEvaluationPosition(skivor, considered), DbResult::Ok);
    EXPECT_EQ(considered, StaffPost::Head);
    const StaffTerms special{skivor, computerTeam, StaffPost::SpecialTeams, 1000000, 3};
    // The huge salary can't help, because a post beneath the one he is considered for gets the
    // score passed as the third argument. Passing 7 instead of the 0 used above shows that the
    // result is this argument and not a computed score.
    ASSERT_EQ(SkivorOfferScore(special, 0, 7, 150, score), DbResult::Ok);
    EXPECT_EQ(score, 7);
}

}  // namespace
