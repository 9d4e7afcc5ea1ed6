// Faults that the franchise data must not have: a section opened inside another hands back what the outer one set,
// what a load brings in is what the rating views show, and the owner's funding that is raised is the one that his
// staff budget is worked out from.
#include "franchise/data/databases/databases.h"
#include "franchise/data/ids.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/work_section.h"
#include "franchise/personnel/league/league_structure.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/memory.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

constexpr TeamId kSomeTeam = 7;

/// The engine's heap and flags for its allocations, read by setting them and back.
std::pair<int32_t, uint32_t> EngineAllocation()
{
    const int32_t heap = tdb::DbSetAllocHeap(0);
    const uint32_t flags = tdb::DbSetAllocFlags(0);
    static_cast<void>(tdb::DbSetAllocHeap(heap));
    static_cast<void>(tdb::DbSetAllocFlags(flags));
    return {heap, flags};
}

TEST(WorkSection, ANestedSectionHandsBackWhatTheOuterOneSet)
{
    const auto before = EngineAllocation();
    {
        const WorkSection outer("Outer", core::MemHeapId::Db, core::MemFlags::HighEnd);
        const auto inOuter = EngineAllocation();
        EXPECT_EQ(inOuter.first, static_cast<int32_t>(core::MemHeapId::Db));
        {
            const WorkSection inner({}, core::MemHeapId::Main, core::MemFlags::BestFit);
            EXPECT_EQ(EngineAllocation().first, static_cast<int32_t>(core::MemHeapId::Main));
            EXPECT_EQ(EngineAllocation().second, static_cast<uint32_t>(core::MemFlags::BestFit));
        }
        EXPECT_EQ(EngineAllocation(), inOuter);
    }
    EXPECT_EQ(EngineAllocation(), before);
    DbSectionEnd();  // one end too many changes nothing
    EXPECT_EQ(EngineAllocation(), before);
}

TEST_F(FranchiseTest, RatingViewsShowWhatALoadBroughtIn)
{
    PlayerId player = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, kSomeTeam), DbResult::Ok);
    PlayRow players;
    const int32_t before = players.RatingView({.player = player})->attributes[0];
    const int32_t saved = before == 40 ? 41 : 40;
    // The saved file has one strength, the table another by the time the file is loaded again.
    ASSERT_EQ(DbExec("update PLAY set PSTR = ? where PGID = ?"_q, saved, player), DbResult::Ok);
    std::vector<uint8_t> image;
    ASSERT_EQ(DbSaveToMemory(kFranchiseDb, image), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PSTR = ? where PGID = ?"_q, saved + 1, player), DbResult::Ok);
    ASSERT_EQ(players.RatingView({.player = player})->attributes[0], saved + 1);

    const std::unique_ptr<DbIoOps> source = DbMemorySource(image);
    ASSERT_EQ(FranDbLoad(*source), DbResult::Ok);
    EXPECT_EQ(players.RatingView({.player = player})->attributes[0], saved);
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
    // The raise walks the league's loaded team list.
    ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    const DbResult raised = FranRaiseOwnerFunding();
    LeagueStructureFree();
    ASSERT_EQ(raised, DbResult::Ok);
    EXPECT_GT(FranOwnerOwnf(owner), 0);
    EXPECT_GT(FranOwnerSalaryBudget(kSomeTeam).plain, budget);
}

TEST_F(FranchiseTest, ASkivorsProgressionNeverWrapsBelowNothing)
{
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor, kSomeTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CMOS = 0, CSAS = 0, CPES = 0, CWES = 0, CQBS = 100 where CCID = ?"_q, skivor),
              DbResult::Ok);
    // Change 0 adds 63, 100 adds 127, -100 adds nothing and so does a change beyond the scale; the sum stops at 127.
    std::array<int8_t, kSkivorSkillCount> changes{};
    changes[1] = 100;
    changes[2] = -100;
    changes[3] = -128;
    changes[4] = 0;
    SkvrRow rows;
    ASSERT_EQ(rows.AddProgression(skivor, changes), DbResult::Ok);
    int32_t motivation = 0;
    int32_t strategy = 0;
    int32_t evaluation = 0;
    int32_t ethic = 0;
    int32_t quarterbacks = 0;
    ASSERT_EQ(
        DbExec("select CMOS into ?, CSAS into ?, CPES into ?, CWES into ?, CQBS into ? from SKVR where CCID = ?"_q,
               &motivation, &strategy, &evaluation, &ethic, &quarterbacks, skivor),
        DbResult::Ok);
    EXPECT_EQ(motivation, 63);
    EXPECT_EQ(strategy, 127);
    EXPECT_EQ(evaluation, 0);
    EXPECT_EQ(ethic, 0);
    EXPECT_EQ(quarterbacks, 127);
}

TEST_F(FranchiseTest, NothingToAverageGivesNothingRatherThanADivisionByZero)
{
    // The all-star teams have no players; a post whose weights are all 0 weighs nothing.
    const PlayRow players;
    EXPECT_EQ(players.TeamMeanAge(kFirstAllStarTeam), 0.0f);
    EXPECT_GT(players.TeamMeanAge(kSomeTeam), 21.0f);

    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor, kSomeTeam), DbResult::Ok);
    const OnDemandTable weights("CECI"_cc);
    ASSERT_EQ(DbExec("update CECI set CMWT = 0, CSWT = 0, CPEW = 0, CWEW = 0, CQKW = 0, CRKW = 0, CWKW = 0, CTKW = 0, "
                     "COKW = 0, CDLW = 0, CLKW = 0, CDKW = 0, CSKW = 0 where COPS = 0"_q),
              DbResult::Ok);
    FranRoleWeightsInvalidate();
    const SkvrRow rows;
    EXPECT_EQ(rows.OverallForRole(skivor, StaffPost::Head), 0);
    EXPECT_GT(rows.OverallForRole(skivor, StaffPost::OffensiveCoordinator), 0);
    FranRoleWeightsInvalidate();
}

}  // namespace
