// The parts of a career by years in the league, and the expected development of a rating over the years ahead.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/players/career_phase.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

TEST(CareerYearsTest, ALateStarterCountsFromTwentyFour)
{
    EXPECT_EQ(CareerYearsEffective(30, 3), 6);
    EXPECT_EQ(CareerYearsEffective(27, 3), 3);
    EXPECT_EQ(CareerYearsEffective(24, 0), 0);
}

class CareerPhaseTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        spans = std::make_unique<OnDemandTable>("PRCP"_cc);
        fits = std::make_unique<OnDemandTable>("PFOA"_cc);
        ASSERT_EQ(spans->Result(), DbResult::Ok);
        ASSERT_EQ(fits->Result(), DbResult::Ok);
        ASSERT_EQ(DbExec("update PRCP set PCIY = 3, PCPY = 5 where PDRP = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from PFOA"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into PFOA set PDRP = 0, PYRP = 4, PYER = 2, PGOP = 90"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into PFOA set PDRP = 0, PYRP = 17, PYER = 1, PGOP = 50"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into PFOA set PDRP = 0, PYRP = 0, PYER = 3, PGOP = 120"_q), DbResult::Ok);
        ASSERT_EQ(CareerSpansLoad(), DbResult::Ok);
        ASSERT_EQ(YearsFitLoad(), DbResult::Ok);
    }
    void TearDown() override
    {
        CareerSpansFree();
        YearsFitFree();
        fits.reset();
        spans.reset();
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }

    std::unique_ptr<OnDemandTable> spans;
    std::unique_ptr<OnDemandTable> fits;
};

TEST_F(CareerPhaseTest, ThreeYearsOfImprovingAndFiveAtThePeak)
{
    const std::array<std::array<int32_t, 2>, 4> cases{{{2, 0}, {3, 1}, {7, 1}, {8, 2}}};
    for (const auto& [years, phase] : cases)
        EXPECT_EQ(CareerPhase(RosterPosition::QB, 22 + years, years), static_cast<CareerStage>(phase)) << years;
    // A late starter is further on than his years in the league say.
    EXPECT_EQ(CareerPhase(RosterPosition::QB, 29, 2), CareerStage::Peak);
    EXPECT_EQ(CareerPhase(RosterPosition::QB, 32, 2), CareerStage::Declining);
}

TEST_F(CareerPhaseTest, ARatingIsScaledByTheExpectedDevelopment)
{
    EXPECT_EQ(YearsFitScale(2, Position::QB, 75, 4), 68);
    EXPECT_EQ(YearsFitScale(0, Position::QB, 75, 4), 75);
    EXPECT_EQ(YearsFitScale(1, Position::QB, 80, 20), 40);  // the row of 17 years
    // To the end of his improving years: three years from his first.
    EXPECT_EQ(YearsFitScaleToStage(CareerStage::Improving, Position::QB, 50, 0), 60);
}

}  // namespace
}  // namespace franchise
