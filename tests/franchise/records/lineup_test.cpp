// A formation's line-up from a team's depth chart of the starter league: the players named for its places come
// first, the rest follow the chart.
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/roster/lineup.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

// Builds line-ups for one league team through the builder's shared state and reads them back place
// by place with RankListLookup. SetUp empties PLSU and INJY, so a test starts from the chart alone
// and adds the rows it needs. Expected players come straight from DCHT through Listed, not from
// fixed ids. The tests run the build whole, stage by stage, or as a bare fill with a skip test
// set.
class LineupTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
        ASSERT_EQ(DbExec("select TGID into ? from DCHT where TGID <= ?"_q, &team, kLastLeagueTeam), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from PLSU"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from INJY"_q), DbResult::Ok);
        LineupBuilderStart();
        ASSERT_EQ(DepthCursorOpen(team, kNoTeam, "DCHT"_cc), DbResult::Ok);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the cursor first, then the builder, the depth tables and the
        // position schemes.
        DepthCursorClose();
        LineupBuilderStop();
        DepthTablesClose();
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }

    // Depth counts from 0, the starter. A depth that the chart does not have gives kNoPlayer, so
    // tests assert the backup exists before relying on him.
    PlayerId Listed(Position position, int32_t depth) const
    {
        return DbValueOr(kNoPlayer, "select PGID from DCHT where TGID = ? and PPOS = ? and ddep = ?"_q, team,
                         static_cast<int32_t>(position), depth);
    }

    static Formation Offence()
    {
        using enum Position;
        // The order here fixes the place numbers that the tests look up: QB is place 0, HB place
        // 1, and {WR, 1}, the second receiver, place 4.
        return {{{QB, 0}, {HB, 0}, {FB, 0}, {WR, 0}, {WR, 1}, {TE, 0}, {LT, 0}, {LG, 0}, {C, 0}, {RG, 0}, {RT, 0}}};
    }

    TeamId team = kNoTeam;
    static constexpr FormationId kFormation{2, 40};
};

TEST_F(LineupTest, ThePlayersNamedForThePlacesComeBeforeTheChart)
{
    const PlayerId backup = Listed(Position::QB, 1);
    ASSERT_NE(backup, kNoPlayer);
    Formation formation = Offence();
    ASSERT_EQ(LineupBuild(team, kFormation, formation), DbResult::Ok);
    EXPECT_EQ(RankListLookup(0), Listed(Position::QB, 0));
    EXPECT_EQ(RankListLookup(4), Listed(Position::WR, 1));

    // PFPI = 0 names the backup for place 0, the quarterback's, in this team's formation 2/40
    // only.
    ASSERT_EQ(DbExec("insert into PLSU set TGID = ?, PFIO = ?, PLFO = ?, PFPI = 0, PGID = ?"_q, team, kFormation.family,
                     kFormation.formation, backup),
              DbResult::Ok);
    formation = Offence();
    ASSERT_EQ(LineupBuild(team, kFormation, formation), DbResult::Ok);
    EXPECT_EQ(RankListLookup(0), backup);
    EXPECT_EQ(RankListLookup(1), Listed(Position::HB, 0));
    for (size_t place = 0; place < kLineupSize; ++place)
        EXPECT_NE(RankListLookup(place), kNoPlayer) << place;

    // Names forgotten before they are applied place nobody; the chart decides alone.
    formation = Offence();
    // The stages are run by hand so that the reset can fall between reading the names and applying
    // them. The PLSU row is still there, so without the reset place 0 would go to the backup.
    for (const LineupStage stage : {LineupStage::InitSlots, LineupStage::ReadDepth, LineupStage::OpenDesignations})
        ASSERT_EQ(LineupStep(team, kFormation, formation, stage), DbResult::Ok);
    LineupListsReset(LineupReset::Designations);
    for (const LineupStage stage : {LineupStage::ApplyDesignations, LineupStage::Fill})
        ASSERT_EQ(LineupStep(team, kFormation, formation, stage), DbResult::Ok);
    EXPECT_EQ(RankListLookup(0), Listed(Position::QB, 0));

    LineupListsReset(LineupReset::Lists);
    EXPECT_EQ(RankListLookup(0), kNoPlayer);
}

TEST_F(LineupTest, ALineupBuiltAgainFollowsAChangedChartAndANewlyInactivePlayer)
{
    const PlayerId starter = Listed(Position::QB, 0);
    const PlayerId backup = Listed(Position::QB, 1);
    ASSERT_NE(backup, kNoPlayer);
    Formation formation = Offence();
    ASSERT_EQ(LineupBuild(team, kFormation, formation), DbResult::Ok);
    ASSERT_EQ(RankListLookup(0), starter);

    // The two quarterbacks trade places in the chart.
    constexpr int32_t kAside = 31;  // ddep is five bits
    // The starter is parked at 31, the highest value five bits hold, so the two never share a
    // depth while they swap 0 and 1.
    ASSERT_EQ(DbExec("update DCHT set ddep = ? where TGID = ? and PGID = ?"_q, kAside, team, starter), DbResult::Ok);
    ASSERT_EQ(DbExec("update DCHT set ddep = 0 where TGID = ? and PGID = ?"_q, team, backup), DbResult::Ok);
    ASSERT_EQ(DbExec("update DCHT set ddep = 1 where TGID = ? and PGID = ?"_q, team, starter), DbResult::Ok);
    formation = Offence();
    // The cursor is not reopened after the swap, so the build has to pick up the new depths
    // without that.
    ASSERT_EQ(LineupBuild(team, kFormation, formation), DbResult::Ok);
    EXPECT_EQ(RankListLookup(0), backup);

    // The new starter goes onto the inactive list, with the chart as it stands.
    ASSERT_EQ(DbExec("insert into PLIA set TGID = ?, PGID = ?"_q, team, backup), DbResult::Ok);
    ASSERT_EQ(DepthCursorOpen(team, kNoTeam, "DCHT"_cc), DbResult::Ok);
    formation = Offence();
    ASSERT_EQ(LineupBuild(team, kFormation, formation), DbResult::Ok);
    // The chart still lists the backup at depth 0, so the starter at depth 1 comes up only because
    // the inactive player is passed over.
    EXPECT_EQ(RankListLookup(0), starter);
}

/// The one player that the skip test of the next test leaves out.
PlayerId gSkipped = kNoPlayer;

// Reads gSkipped at each call, so a test can change the answer without setting the skip test
// again.
bool SkipsTheOne(PlayerId player)
{
    return player == gSkipped;
}

TEST_F(LineupTest, TheFillStateChangesWithWhatTheSkipTestSaysOfACandidate)
{
    const PlayerId starter = Listed(Position::QB, 0);
    ASSERT_EQ(LineupReadDepth(team), DbResult::Ok);
    LineupSetSkipTestA(SkipsTheOne);
    gSkipped = kNoPlayer;
    const LineupFillState open = LineupFillStateNow();
    EXPECT_EQ(LineupFillStateNow(), open);

    // The same candidates with the starter now left out fill otherwise, and their state says so.
    gSkipped = starter;
    // Neither the chart nor the function set has changed, only its answer for one player.
    const LineupFillState skipping = LineupFillStateNow();
    EXPECT_NE(skipping, open);
    Formation formation = Offence();
    LineupInitSlots(formation);
    LineupFill();
    EXPECT_NE(RankListLookup(0), starter);

    gSkipped = kNoPlayer;
    // Going back to the first answer gives an equal state, so the state follows the answers and
    // not how often they changed.
    EXPECT_EQ(LineupFillStateNow(), open);
    LineupResetSkipTestA();
}

}  // namespace
}  // namespace franchise
