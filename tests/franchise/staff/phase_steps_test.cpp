// The step lists that run between the stages of a season, and the roster steps around them: what runs in which
// stage and mode, and what is left behind when a step fails.
#include "franchise/data/databases/databases.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/range_tables.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/skivors/staff_model.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "franchise/staff/steps/phase_steps.h"
#include "franchise/staff/steps/roster_steps.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

// Most tests set the stage in SEAI, plant rows that a step should change or leave alone, run a
// step list and count what remains. Where a loop covers two stages, the rows are planted again on
// each turn, so one stage's effect does not reach the next.
class PhaseStepsTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        FranSetOpenMode(FranOpenMode::Resume);
        ASSERT_EQ(RangeTablesInit(), DbResult::Ok);
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
    }

    // The range tables, set up first, are shut down after the league structure and the depth
    // tables; the base fixture goes last.
    void TearDown() override
    {
        LeagueStructureFree();
        DepthTablesClose();
        RangeTablesShutdown();
        FranchiseTest::TearDown();
    }

    /// The seasons left on the contracts of all skivors of league teams.
    static int64_t SkivorYearsLeft()
    {
        return DbValueOr(int64_t{0}, "select sum(CCYL) from SKVR where TGID <= ?"_q, kLastLeagueTeam);
    }

    // Counts all chart rows of a team, whatever the position, so a single emptied or refilled slot
    // shows up in the total.
    static int64_t DepthRows(TeamId team) { return DbCount("select * from DCHT where TGID = ?"_q, team); }
};

TEST_F(PhaseStepsTest, SkivorContractsCountDownOnlyAfterARegularSeason)
{
    for (const ScheduleStage stage : {ScheduleStage::Season, ScheduleStage::Preseason}) {
        SCOPED_TRACE(static_cast<int32_t>(stage));
        ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, stage), DbResult::Ok);
        // Every contract is set back to 3 years on each turn; otherwise the preseason turn would
        // start from what the season turn had already counted down.
        ASSERT_EQ(DbExec("update SKVR set CCYL = 3, CCLN = 3 where TGID <= ?"_q, kLastLeagueTeam), DbResult::Ok);
        const int64_t skivors = DbCount("select * from SKVR where TGID <= ?"_q, kLastLeagueTeam);
        // With no skivors, before - skivors would equal before, and the season case would pass
        // without any contract having changed.
        ASSERT_GT(skivors, 0);
        const int64_t before = SkivorYearsLeft();
        EXPECT_EQ(StaffYearEndSteps(0), DbResult::Ok);
        // Each contract loses exactly one year after the season. Ten skivors with 3 years each go
        // from 30 to 20, while after the preseason the sum stays at 30.
        EXPECT_EQ(SkivorYearsLeft(), stage == ScheduleStage::Season ? before - skivors : before);
    }
}

TEST_F(PhaseStepsTest, SeasonEndStepsWithoutOwnerModeLeaveStaffContractsAlone)
{
    ASSERT_EQ(DbExec("update GOPT set OOWN = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, ScheduleStage::Season), DbResult::Ok);
    // This row shows that the steps ran at all. It must be gone afterwards, so the unchanged
    // contracts cannot be explained by PhaseEndSteps having done nothing.
    ASSERT_EQ(DbExec("insert into TWQS set SGNM = 0, GQTR = 1"_q), DbResult::Ok);
    const int64_t years = SkivorYearsLeft();
    ASSERT_EQ(PhaseEndSteps(0), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from TWQS"_q), 0);
    EXPECT_EQ(SkivorYearsLeft(), years);
}

TEST_F(PhaseStepsTest, SeasonEndStepsOfThePreseasonLeaveTheFranchiseTags)
{
    ASSERT_EQ(DbExec("update GOPT set OOWN = 0"_q), DbResult::Ok);
    // The preseason has to come first: the same row must survive it and then be removed by the
    // season's run.
    ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, ScheduleStage::Preseason), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PFTA set PGID = 1"_q), DbResult::Ok);
    ASSERT_EQ(PhaseEndSteps(0), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PFTA"_q), 1);
    ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, ScheduleStage::Season), DbResult::Ok);
    ASSERT_EQ(PhaseEndSteps(0), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PFTA"_q), 0);
}

TEST_F(PhaseStepsTest, TheRegularSeasonStartsWithoutThePreseasonsStatistics)
{
    // Only the season passed to PhaseStartSteps may lose its player rows. The row of the season
    // before is there to catch a delete that reaches too far.
    constexpr int32_t kSeason = 60;
    constexpr int32_t kEarlierSeason = 59;
    constexpr PlayerId kPlayer = 1;
    ASSERT_EQ(DbExec("update GOPT set OOWN = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update MOPT set MORS = 0"_q), DbResult::Ok);
    const TeamId team = LeagueTeams().front();
    // The system's settings, as an open franchise sees them.
    const std::array settings{DbTableId(kSettingsDb, "SOPT"_cc)};
    // Brings SOPT from the settings database into use beside the franchise database for the
    // PhaseStartSteps calls below. The DbUsePop at the end undoes it, so it has to stay after the
    // last of them.
    ASSERT_EQ(DbUsePush(kFranchiseDb, settings), DbResult::Ok);
    // Each pair holds a stage and the number of kSeason rows expected afterwards: the preseason
    // keeps the row, the regular season removes it.
    for (const auto& [stage, seasonRowsLeft] :
         {std::pair{ScheduleStage::Preseason, 1}, std::pair{ScheduleStage::Season, 0}}) {
        SCOPED_TRACE(static_cast<int32_t>(stage));
        ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, stage), DbResult::Ok);
        // A delete that finds nothing may report that there was no row, and AllowNoRow accepts
        // this. On the second turn TSSE is already empty, because the first PhaseStartSteps
        // cleared it.
        ASSERT_EQ(AllowNoRow(DbExec("delete from TSSE"_q)), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into TSSE set TGID = ?, tsop = 250"_q, team), DbResult::Ok);
        // Removes the player's rows of every season, so the two inserts below leave exactly one
        // row for each.
        ASSERT_EQ(AllowNoRow(DbExec("delete from PSOF where PGID = ?"_q, kPlayer)), DbResult::Ok);
        for (const int32_t season : {kSeason, kEarlierSeason})
            ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = 30"_q, kPlayer, season), DbResult::Ok);

        ASSERT_EQ(PhaseStartSteps(kSeason), DbResult::Ok);
        EXPECT_EQ(DbCount("select * from TSSE"_q), 0) << "every stage starts the teams' totals afresh";
        EXPECT_EQ(DbCount("select * from PSOF where PGID = ? and SEYR = ?"_q, kPlayer, kSeason), seasonRowsLeft);
        EXPECT_EQ(DbCount("select * from PSOF where PGID = ? and SEYR = ?"_q, kPlayer, kEarlierSeason), 1);
    }
    EXPECT_EQ(DbUsePop(), DbResult::Ok);
}

TEST_F(PhaseStepsTest, SkivorsDevelopAtTheEndOfTheRegularSeasonOnly)
{
    ASSERT_EQ(DbExec("update GOPT set OOWN = 0"_q), DbResult::Ok);
    const TeamId team = LeagueTeams().front();
    for (const auto& [stage, spent] :
         {std::pair{ScheduleStage::Preseason, false}, std::pair{ScheduleStage::Season, true}}) {
        SCOPED_TRACE(static_cast<int32_t>(stage));
        ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, stage), DbResult::Ok);
        // The points are given again on each turn, so the season run has something to spend
        // whatever the preseason run did.
        ASSERT_EQ(DbExec("update SKVR set CQBS = 100 where TGID = ?"_q, team), DbResult::Ok);
        ASSERT_EQ(PhaseEndSteps(0), DbResult::Ok);
        // The year's end turns every point into a change of the skill and spends them.
        const int64_t unspent =
            DbCount("select * from SKVR where TGID = ? and COPS <= ? and CQBS != 0"_q, team, StaffPost::DefensiveBacks);
        EXPECT_EQ(unspent == 0, spent);
    }
}

TEST_F(PhaseStepsTest, WrappingUpRestrictedFreeAgencyEmptiesItsTablesEvenWhenSettlingFails)
{
    // A restricted free agent of a league team without his row in RFPL: settling him cannot read his offer.
    const TeamId team = LeagueTeams().front();
    PlayerId player = kNoPlayer;
    // Any player of the team will do, because the update below gives him the values of a
    // restricted free agent.
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PYRP = 3, PCON = 3, PCYL = 0 where PGID = ?"_q, player), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from RFPL"_q), DbResult::Ok);
    // The row in RFTE and the 1 in SOST are there to be cleared; without them the checks after the
    // call would prove nothing.
    ASSERT_EQ(DbExec("insert into RFTE set TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from RFIN"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into RFIN set SOST = 1"_q), DbResult::Ok);

    // The failure of settling is still reported to the caller, but only after the tables have been
    // emptied. Returning as soon as settling fails would leave them filled and break the checks
    // below.
    EXPECT_TRUE(IsNoRow(RfaWrapUp()));
    EXPECT_EQ(DbCount("select * from RFTE"_q), 0);
    EXPECT_EQ(DbCount("select * from RFST"_q), 0);
    // The fallback is 1, so a missing RFIN row fails the check just as an uncleared flag would.
    EXPECT_EQ(DbValueOr(1, "select SOST from RFIN"_q), 0);
}

TEST_F(PhaseStepsTest, SettlingReleasesARestrictedFreeAgentWithoutABidder)
{
    const TeamId team = LeagueTeams().front();
    PlayerId player = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? and PYRP > 3"_q, &player, team), DbResult::Ok);
    // Everyone first gets the same contract values, then all but the chosen player move to PYRP =
    // 4. He alone keeps 3 and is the one restricted free agent to settle. That matters because
    // RFPL holds a row only for him, and settling a player without one fails, as the test above
    // shows.
    ASSERT_EQ(DbExec("update PLAY set PYRP = 3, PCON = 3, PCYL = 0 where TGID <= ?"_q, kLastLeagueTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PYRP = 4 where TGID <= ? and PGID != ?"_q, kLastLeagueTeam, player),
              DbResult::Ok);
    ASSERT_EQ(DbExec("delete from RFPL"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into RFPL set PGID = ?, FABD = ?"_q, player, kNoTeam), DbResult::Ok);

    ASSERT_EQ(RfaSettleAll(), DbResult::Ok);
    // The fallback is his old team, so a player whose row has vanished fails the check instead of
    // counting as released. Where he ends up is left open.
    EXPECT_NE(DbValueOr(team, "select TGID from PLAY where PGID = ?"_q, player), team);
}

TEST_F(PhaseStepsTest, ComputerDepthFillLeavesTheChartsOfHeadSkivorsWhoKeepThemThemselves)
{
    const TeamId kept = LeagueTeams()[0];
    const TeamId filled = LeagueTeams()[1];
    // The two teams differ in CFRR on their COPS = 0 skivor: 0 keeps the computer away from the
    // chart, 1 lets it fill the gaps.
    ASSERT_EQ(DbExec("update SKVR set CFRR = 0 where TGID = ? and COPS = 0"_q, kept), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CFRR = 1 where TGID = ? and COPS = 0"_q, filled), DbResult::Ok);
    const int64_t full = DepthRows(filled);
    ASSERT_GT(full, 0);
    // The starting quarterback's slot emptied on both teams.
    ASSERT_EQ(DbExec("delete from DCHT where TGID = ? and PPOS = 0"_q, kept), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from DCHT where TGID = ? and PPOS = 0"_q, filled), DbResult::Ok);
    // Counted after the slot was emptied, so an equal count later means that the gap is still
    // there.
    const int64_t keptRows = DepthRows(kept);

    ASSERT_EQ(DepthChartsComputerFill(true), DbResult::Ok);
    EXPECT_EQ(DepthRows(kept), keptRows);
    EXPECT_GT(DbCount("select * from DCHT where TGID = ? and PPOS = 0"_q, filled), 0);
}

}  // namespace
