// Faults that the franchise data must not have: what a load brings in is what the rating views show, and the owner's
// funding that is raised is the one that his staff budget is worked out from.
#include "franchise/data/databases/databases.h"
#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

constexpr TeamId kSomeTeam = 7;

TEST_F(FranchiseTest, RatingViewsShowWhatALoadBroughtIn)
{
    PlayerId player = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, kSomeTeam), DbResult::Ok);
    PlayRow players;
    const int32_t before = players.RatingView({.player = player})->attributes[0];
    const int32_t changed = before == 40 ? 41 : 40;
    // The view stays as it was cached; the saved file has the new strength.
    ASSERT_EQ(DbExec("update PLAY set PSTR = ? where PGID = ?"_q, changed, player), DbResult::Ok);
    ASSERT_EQ(players.RatingView({.player = player})->attributes[0], before);
    std::vector<uint8_t> image;
    ASSERT_EQ(DbSaveToMemory(kFranchiseDb, image), DbResult::Ok);

    const std::unique_ptr<DbIoOps> source = DbMemorySource(image);
    ASSERT_EQ(FranDbLoad(*source), DbResult::Ok);
    EXPECT_EQ(players.RatingView({.player = player})->attributes[0], changed);
}

TEST_F(FranchiseTest, EveryOwnersBudgetPaysHisStaffAndARaiseOfFundingLiftsTheBudget)
{
    for (TeamId team = 1; team <= 32; ++team)
        EXPECT_LE(FranTeamStaffSalary(team), FranOwnerSalaryBudget(team).plain) << "team " << team;

    // The meanest owner, with a staff that costs more than his budget: the funding that the budget reads rises.
    const OwnerId owner = FranOwnerOfTeam(kSomeTeam);
    ASSERT_EQ(FranSetOwnerOwnf(owner, 0), DbResult::Ok);
    const int32_t budget = FranOwnerSalaryBudget(kSomeTeam).plain;
    ASSERT_EQ(DbExec("update SKVR set CSAL = ? where TGID = ? and COPS = 1"_q, budget, kSomeTeam), DbResult::Ok);
    ASSERT_GT(FranTeamStaffSalary(kSomeTeam), budget);
    ASSERT_EQ(FranRaiseOwnerFunding(), DbResult::Ok);
    EXPECT_GT(FranOwnerOwnf(owner), 0);
    EXPECT_GT(FranOwnerSalaryBudget(kSomeTeam).plain, budget);
}

}  // namespace
