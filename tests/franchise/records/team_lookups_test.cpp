// The league's rating scale: a team is strong within ten points of the scale's high edge and weak within ten of its
// low edge, by each of its overall, offence and defence ratings; the scale lives from its start to its stop.
#include "franchise/data/on_demand.h"
#include "franchise/records/league/team_lookups.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

class TeamRatingScale : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(TeamRatingScaleStart(), DbResult::Ok);
    }

    void TearDown() override
    {
        TeamRatingScaleStop();
        test::FranchiseTest::TearDown();
    }

    static constexpr TeamId kTeam = 4;
};

// The starter scale has the edges 95 and 66 on every rating.
TEST_F(TeamRatingScale, MarginOfTenOnBothEdges)
{
    struct Case {
        int32_t rating;
        RatingBand band;
    };
    const Case cases[] = {{99, RatingBand::Strong}, {85, RatingBand::Strong}, {84, RatingBand::Middle},
                          {77, RatingBand::Middle}, {76, RatingBand::Weak},   {0, RatingBand::Weak}};
    for (const Case& c : cases) {
        EXPECT_EQ(RatingScaleBand(RatingCategory::Overall, c.rating), c.band) << c.rating;
        EXPECT_EQ(RatingScaleBand(RatingCategory::Defence, c.rating), c.band) << c.rating;
    }
}

TEST_F(TeamRatingScale, ClassesFollowTheTeamsThreeRatings)
{
    ASSERT_EQ(DbExec("update TEAM set TROV = 90, TROF = 80, TRDE = 70 where TGID = ?"_q, kTeam), DbResult::Ok);
    TeamSides<RatingClass> classes;
    ASSERT_EQ(TeamRatingClass(kTeam, classes), DbResult::Ok);
    EXPECT_EQ(classes.overall, RatingClass::Strong);
    EXPECT_EQ(classes.offence, RatingClass::Middle);
    EXPECT_EQ(classes.defence, RatingClass::Weak);
}

TEST_F(TeamRatingScale, UnknownTeamHasNoClassAndReportsTheRead)
{
    TeamSides<RatingClass> classes{RatingClass::Strong, RatingClass::Strong, RatingClass::Strong};
    EXPECT_NE(TeamRatingClass(kNoTeam, classes), DbResult::Ok);
    EXPECT_EQ(classes.overall, RatingClass::Unknown);
    EXPECT_EQ(classes.offence, RatingClass::Unknown);
    EXPECT_EQ(classes.defence, RatingClass::Unknown);
}

TEST_F(TeamRatingScale, ScaleRowsEditedBeforeTheStartMoveTheEdges)
{
    TeamRatingScaleStop();
    ASSERT_EQ(DbLoadTable("TPRS"_cc), DbResult::Ok);
    ASSERT_EQ(DbExec("update TPRS set HRDE = 80, LRDE = 40 where TPRT = 10"_q), DbResult::Ok);
    // The start leaves a table that was there already and reads the edited rows.
    ASSERT_EQ(TeamRatingScaleStart(), DbResult::Ok);
    EXPECT_EQ(RatingScaleBand(RatingCategory::Overall, 70), RatingBand::Strong);
    EXPECT_EQ(RatingScaleBand(RatingCategory::Overall, 51), RatingBand::Middle);
    EXPECT_EQ(RatingScaleBand(RatingCategory::Overall, 50), RatingBand::Weak);
    EXPECT_EQ(RatingScaleBand(RatingCategory::Offence, 70), RatingBand::Weak);
}

}  // namespace
}  // namespace franchise
