// The exhibition on the real engine and the compiled starter content: its phases as MOIN records them, the match
// teams taken from the set-up slots, leaving the mode from its first phase, and its load and save steps.
#include "franchise/data/databases/databases.h"
#include "franchise/data/db.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/setup/setup_slots.h"
#include "franchise/staff/skivors/staff_model.h"
#include "shell/flow/exhibition.h"

#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include "tdb/streams.h"
#include "tdb/tables.h"

#include <utility>

namespace shell {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using franchise::DbResult;

// Enters the exhibition mode before each test and checks what its phases, its match and its save
// steps leave in the databases. Tests move with PhaseAdvance and PhaseBack and read the outcome
// from MOIN through Phases(). The league is the source and the exhibition database receives the
// copies, so most checks compare row counts between the two. Before the first match a test has to
// call SlotTeams, after one advance and ahead of the second, because entering the match takes its
// teams from those slots.
class ExhibitionTest : public test::GameDatabasesTest {
protected:
    void SetUp() override
    {
        test::GameDatabasesTest::SetUp();
        // The exhibition copies its teams from the league, as the front end keeps it attached.
        if (!franchise::DbIsOpen(franchise::kLeagueDb)) {
            // A failed assertion here or below ends SetUp. gtest then skips the test body but
            // still runs TearDown, which must therefore cope with a mode that was not entered.
            ASSERT_EQ(franchise::LeagDbAttach(core::MemHeapId::Main), DbResult::Ok);
        }
        ExhibitionRecord record;
        // The image is an empty franchise, so players found later in the exhibition database must
        // have been copied in. The copy test sees none for its home team right after entry.
        record.image = {std::string(franchise::kTemplateFile), franchise::TemplateItem::EmptyFranchise};
        ASSERT_EQ(ExhibitionEnter(record), DbResult::Ok);
    }
    void TearDown() override
    {
        // A test may have left the mode itself: going back from the first phase already closes
        // this database, and then there is nothing left to close here.
        if (franchise::DbIsOpen(kExhibitionDb)) {
            EXPECT_EQ(ExhibitionModeHooks().close(), DbResult::Ok);
        }
        // The base goes last, the reverse of SetUp, so the mode is closed while the databases
        // under it are still there.
        test::GameDatabasesTest::TearDown();
    }

    /// MOIN's current and last-left phase.
    static std::pair<int32_t, int32_t> Phases()
    {
        // Minus one is no phase that a test expects, so a query that writes nothing can't pass.
        // The check is an EXPECT because gtest's ASSERT macros don't compile in a function that
        // returns a value.
        int32_t current = -1;
        int32_t left = -1;
        EXPECT_EQ(franchise::DbExec("select MCSA into ?, MPSA into ? from MOIN"_q, &current, &left), DbResult::Ok);
        return {current, left};
    }

    /// The two match slots as the team choice writes them: league teams under their own ids, with their type and
    /// their image in the per-team file.
    static void SlotTeams(franchise::TeamId home, franchise::TeamId away)
    {
        // Argument order decides the slots: home goes into slot 0 and away into slot 1. The match
        // test reads them back as GHTG and GATG.
        ASSERT_EQ(franchise::SetupSlotsReset(2), DbResult::Ok);
        int32_t slot = 0;
        for (const franchise::TeamId team : {home, away}) {
            franchise::DbValueList league{"TTYP"_cc, "TDRI"_cc};
            ASSERT_EQ(franchise::DbSelectFirst(franchise::DbTableList(franchise::kLeagueDb, "TEAM"_cc),
                                               franchise::DbCol("TGID"_cc) == team, league),
                      DbResult::Ok);
            // The same id fills both leading fields, which lets RowCount look for one TGID in the
            // league and in the exhibition.
            const franchise::SetupTeam chosen{team, team, league.Int("TTYP"_cc), league.Int("TDRI"_cc)};
            ASSERT_EQ(franchise::SetupSlotWriteTeam(slot++, chosen), DbResult::Ok);
        }
    }

    // Steps through the rows with this TGID in the given database, so both sides of a copy are
    // counted the same way. The count can't tell a finished scan from a failed one, which is why
    // the result is checked after the loop.
    static int32_t RowCount(franchise::FourCc database, franchise::FourCc table, franchise::TeamId team)
    {
        int32_t count = 0;
        franchise::DbScan rows(franchise::DbTableList(database, table), franchise::DbCol("TGID"_cc) == team, {});
        while (rows.Next())
            ++count;
        EXPECT_EQ(rows.Result(), DbResult::Ok);
        return count;
    }
};

TEST_F(ExhibitionTest, EnteringInstallsTheFirstPhaseAndGoingBackAtOnceLeavesTheMode)
{
    // Current phase first, last-left phase second. MPSA reads 4 wherever these tests find phase 1,
    // also after a return from phase 0 or 2, so the pair alone does not show a fresh entry.
    EXPECT_EQ(Phases(), std::make_pair(1, 4));
    EXPECT_EQ(franchise::PhaseBack(), DbResult::Ok);
    EXPECT_FALSE(franchise::DbIsOpen(kExhibitionDb));
}

TEST_F(ExhibitionTest, TheModeHoldsTheFranchiseCachesWhileItIsEnteredAndLetsThemGoOnClose)
{
    // The two checks before the close give the zeros after it a meaning: without them, caches that
    // were never filled would pass as well.
    EXPECT_GT(franchise::LeagueTeamCount(), 0) << "the league's structure";
    EXPECT_GT(franchise::StaffConstantsGet().retirementAge, 0) << "the staff's constants";
    EXPECT_EQ(ExhibitionModeHooks().close(), DbResult::Ok);
    EXPECT_EQ(franchise::LeagueTeamCount(), 0);
    EXPECT_EQ(franchise::StaffConstantsGet().retirementAge, 0);
}

TEST_F(ExhibitionTest, EnteringCopiesTheLeaguesTeamRowsAndTheMatchCopiesInItsTwoTeams)
{
    constexpr franchise::TeamId kHome{3};
    constexpr franchise::TeamId kAway{7};
    // A league team that is put in no slot. Its players must stay out when the match copies the
    // other two.
    constexpr franchise::TeamId kBystander{5};
    const auto teamRows = [](franchise::FourCc database) {
        int32_t count = 0;
        franchise::DbScan rows(franchise::DbTableList(database, "TEAM"_cc), {}, {});
        while (rows.Next())
            ++count;
        EXPECT_EQ(rows.Result(), DbResult::Ok);
        return count;
    };
    // Keeps the next comparison honest, since two empty tables would also have equal counts. The
    // loop over the match teams does the same for each table.
    EXPECT_GT(teamRows(franchise::kLeagueDb), 0);
    EXPECT_EQ(teamRows(kExhibitionDb), teamRows(franchise::kLeagueDb));
    // Entering brings the TEAM rows alone; the players follow only with the advance into the
    // match.
    EXPECT_EQ(RowCount(kExhibitionDb, "PLAY"_cc, kHome), 0);

    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    SlotTeams(kHome, kAway);
    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    for (const franchise::TeamId team : {kHome, kAway}) {
        SCOPED_TRACE(team);
        for (const franchise::FourCc table : {"TEAM"_cc, "PLAY"_cc, "DCHT"_cc, "SKVR"_cc}) {
            EXPECT_GT(RowCount(franchise::kLeagueDb, table, team), 0);
            EXPECT_EQ(RowCount(kExhibitionDb, table, team), RowCount(franchise::kLeagueDb, table, team));
        }
    }
    EXPECT_EQ(RowCount(kExhibitionDb, "PLAY"_cc, kBystander), 0);
    // Each slot remembers what it holds, so a second match copies nothing twice.
    int32_t copied = 0;
    // Slot 1 holds the away team, the same team whose players are counted again at the end.
    ASSERT_EQ(franchise::DbExec("select TDMA into ? from STTM where SLNU = 1"_q, &copied), DbResult::Ok);
    // The mask leaves two bits to compare: the players' bit must be set and the stadium's clear.
    // Other bits in TDMA don't affect the result.
    EXPECT_EQ(copied & (franchise::kTeamPlayers | franchise::kTeamStadium), franchise::kTeamPlayers);
    // Back and forward enters the match a second time with the slots unchanged. A repeated copy
    // would show as more away players than the league has.
    ASSERT_EQ(franchise::PhaseBack(), DbResult::Ok);
    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(RowCount(kExhibitionDb, "PLAY"_cc, kAway), RowCount(franchise::kLeagueDb, "PLAY"_cc, kAway));
}

TEST_F(ExhibitionTest, TheRosterCopyTakesEachLeagueTeamsRosterAndDepthChart)
{
    // RosterCopyLeagueTeams takes no argument, so its target has to be open under this name before
    // the call.
    constexpr franchise::FourCc kRosterDb = "ROST"_cc;
    const franchise::DbTemplate rosters{std::string(franchise::kTemplateFile), franchise::TemplateItem::EmptyFranchise};
    ASSERT_EQ(rosters.Attach(kRosterDb, franchise::DbLoadMode::ReplaceRows), DbResult::Ok);
    ASSERT_EQ(RosterCopyLeagueTeams(), DbResult::Ok);
    for (const franchise::TeamId team : {franchise::TeamId{3}, franchise::TeamId{7}}) {
        SCOPED_TRACE(team);
        for (const franchise::FourCc table : {"TEAM"_cc, "PLAY"_cc, "DCHT"_cc}) {
            EXPECT_GT(RowCount(kRosterDb, table, team), 0);
            EXPECT_EQ(RowCount(kRosterDb, table, team), RowCount(franchise::kLeagueDb, table, team));
        }
        // The staff are not part of a roster.
        EXPECT_EQ(RowCount(kRosterDb, "SKVR"_cc, team), 0);
    }
    // TearDown looks after the exhibition database only, so the test closes the one it attached.
    EXPECT_EQ(franchise::DbClose(kRosterDb), DbResult::Ok);
}

TEST_F(ExhibitionTest, PhasesRunSetUpMatchAndBackWithTheSlotTeamsInTheMatch)
{
    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(Phases(), std::make_pair(0, 1));
    SlotTeams(franchise::TeamId{3}, franchise::TeamId{7});
    // CITY must exist now, or its absence in the match would prove nothing.
    ASSERT_TRUE(tdb::DbTableExists({franchise::kLeagueDb, "CITY"_cc}));
    // Counted before the advance, because entering the match changes which tables the league
    // holds.
    const int32_t leaguePlayers = RowCount(franchise::kLeagueDb, "PLAY"_cc, franchise::TeamId{3});

    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(Phases(), std::make_pair(2, 0));
    // For the match the league keeps the tables a match reads, rows and all, and lets the others go.
    EXPECT_EQ(RowCount(franchise::kLeagueDb, "PLAY"_cc, franchise::TeamId{3}), leaguePlayers);
    for (const franchise::FourCc kept : {"TEAM"_cc, "SKVR"_cc, "DCHT"_cc})
        EXPECT_TRUE(tdb::DbTableExists({franchise::kLeagueDb, kept})) << core::ToString(kept);
    EXPECT_FALSE(tdb::DbTableExists({franchise::kLeagueDb, "CITY"_cc}));
    franchise::TeamId home = franchise::kNoTeam;
    franchise::TeamId away = franchise::kNoTeam;
    ASSERT_EQ(franchise::DbExec("select GHTG into ?, GATG into ? from GINF"_q, &home, &away), DbResult::Ok);
    EXPECT_EQ(home, franchise::TeamId{3});
    EXPECT_EQ(away, franchise::TeamId{7});
    // The match rosters are the two teams' players, and nobody else.
    for (const franchise::TeamId team : {home, away}) {
        SCOPED_TRACE(team);
        EXPECT_GT(RowCount(kExhibitionDb, "PLGA"_cc, team), 0);
        EXPECT_EQ(RowCount(kExhibitionDb, "PLGA"_cc, team), RowCount(kExhibitionDb, "PLAY"_cc, team));
    }
    // The equal counts above show that no player of the two teams is missing; this shows that no
    // other team's player got in.
    EXPECT_EQ(franchise::DbCount("select * from PLGA where TGID != ? and TGID != ?"_q, home, away), 0);

    // Back from the match returns to the set-up; the set-up's own back returns to the first phase, which now
    // advances instead of leaving the mode.
    ASSERT_EQ(franchise::PhaseBack(), DbResult::Ok);
    // So far the current phase went from 1 to 0 to 2 and back to 0, which leaves 2 as the phase
    // last left.
    EXPECT_EQ(Phases(), std::make_pair(0, 2));
    ASSERT_EQ(franchise::PhaseBack(), DbResult::Ok);
    EXPECT_EQ(Phases(), std::make_pair(1, 4));
    // Three advances make a full round: 1 to 0, 0 to 2, then out of the match to 1. The slots
    // still hold their teams, so SlotTeams is not called again.
    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(Phases(), std::make_pair(1, 4));
    EXPECT_TRUE(franchise::DbIsOpen(kExhibitionDb));
}

TEST_F(ExhibitionTest, ASaveInTheMatchReloadsIntoTheMatchPhaseAndKeepsTheMatchTables)
{
    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    SlotTeams(franchise::TeamId{3}, franchise::TeamId{7});
    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    // The match-ups hold only a match's rows.
    const franchise::DbTableId matchTable{kExhibitionDb, "MLAS"_cc};
    // The table is made by inserting a row with its name into TABL; the next line confirms that it
    // exists.
    ASSERT_EQ(franchise::DbExec("insert into TABL set TREF = ?, TFIO = 1, TFPE = 1"_q, matchTable.table), DbResult::Ok);
    ASSERT_TRUE(franchise::DbTableExists(matchTable));

    const franchise::FranModeHooks& hooks = ExhibitionModeHooks();
    {
        auto target = franchise::DbFileStream("exhibition_test.sav");
        // Each step takes the status of the one before and returns its own, so checking the last
        // one covers all three. The block ends the stream's life before the same file is opened
        // for loading.
        DbResult status = hooks.beforeSave(DbResult::Ok);
        status = hooks.save(*target, status);
        ASSERT_EQ(hooks.afterSave(status), DbResult::Ok);
    }
    EXPECT_TRUE(franchise::DbTableExists(matchTable));
    // Away from the match, then the load brings the match back.
    ASSERT_EQ(franchise::PhaseBack(), DbResult::Ok);
    // MOIN now says 0, so the 2 found after the load can only come from the saved image.
    ASSERT_EQ(Phases(), std::make_pair(0, 2));
    {
        auto source = franchise::DbFileStream("exhibition_test.sav");
        DbResult status = hooks.beforeLoad(DbResult::Ok);
        status = hooks.load(*source, status);
        ASSERT_EQ(hooks.afterLoad(status), DbResult::Ok);
    }
    EXPECT_EQ(Phases().first, 2);
    EXPECT_TRUE(franchise::DbTableExists(matchTable));
    // The phase number alone is not enough: the load must also put the match's operations back in
    // place, or the next advance would run another phase's step.
    EXPECT_EQ(franchise::PhaseSaveOps().advance, ExhibitionPhaseTable(ExhibitionPhase::Match).advance);
    // Outside the match a save drops them.
    ASSERT_EQ(franchise::PhaseBack(), DbResult::Ok);
    // The step before the save is enough to drop the table; nothing is written here.
    ASSERT_EQ(hooks.beforeSave(DbResult::Ok), DbResult::Ok);
    EXPECT_FALSE(franchise::DbTableExists(matchTable));
}

TEST_F(ExhibitionTest, ImageStepsPassAnEarlierFailureOnWithoutTouchingTheDatabase)
{
    auto image = franchise::DbFileStream("exhibition_untouched.sav");
    const franchise::FranModeHooks& hooks = ExhibitionModeHooks();
    // The code handed in must come back unchanged, neither Ok nor an error of the step's own.
    EXPECT_EQ(hooks.load(*image, DbResult::NoRow), DbResult::NoRow);
    EXPECT_EQ(hooks.save(*image, DbResult::NoRow), DbResult::NoRow);
    EXPECT_EQ(Phases(), std::make_pair(1, 4));
}

}  // namespace
}  // namespace shell
