// The exhibition on the real engine and the compiled starter content: its phases as MOIN records them, the match
// teams taken from the set-up slots, leaving the mode from its first phase, and its load and save steps.
#include "franchise/data/databases/databases.h"
#include "franchise/data/db.h"
#include "franchise/personnel/league/game_info.h"
#include "shell/flow/exhibition.h"

#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include "tdb/streams.h"

#include <utility>

namespace shell {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using franchise::DbResult;

class ExhibitionTest : public test::GameDatabasesTest {
protected:
    void SetUp() override
    {
        test::GameDatabasesTest::SetUp();
        // The exhibition copies its teams from the league, as the front end keeps it attached.
        if (!franchise::DbIsOpen(franchise::kLeagueDb)) {
            ASSERT_EQ(franchise::LeagDbAttach(core::MemHeapId::Main), DbResult::Ok);
        }
        ExhibitionRecord record;
        record.image = {std::string(franchise::kTemplateFile), franchise::TemplateItem::EmptyFranchise};
        ASSERT_EQ(ExhibitionEnter(record), DbResult::Ok);
    }
    void TearDown() override
    {
        if (franchise::DbIsOpen(kExhibitionDb)) {
            EXPECT_EQ(ExhibitionModeHooks().close(), DbResult::Ok);
        }
        test::GameDatabasesTest::TearDown();
    }

    /// MOIN's current and last-left phase.
    static std::pair<int32_t, int32_t> Phases()
    {
        int32_t current = -1;
        int32_t left = -1;
        EXPECT_EQ(franchise::DbExec("select MCSA into ?, MPSA into ? from MOIN"_q, &current, &left), DbResult::Ok);
        return {current, left};
    }

    static void SlotTeams(franchise::TeamId home, franchise::TeamId away)
    {
        ASSERT_EQ(franchise::DbExec("insert into STTM set SLNU = 0, TGID = ?"_q, home), DbResult::Ok);
        ASSERT_EQ(franchise::DbExec("insert into STTM set SLNU = 1, TGID = ?"_q, away), DbResult::Ok);
    }
};

TEST_F(ExhibitionTest, EnteringInstallsTheFirstPhaseAndGoingBackAtOnceLeavesTheMode)
{
    EXPECT_EQ(Phases(), std::make_pair(1, 4));
    EXPECT_EQ(franchise::PhaseBack(), DbResult::Ok);
    EXPECT_FALSE(franchise::DbIsOpen(kExhibitionDb));
}

TEST_F(ExhibitionTest, PhasesRunSetUpMatchAndBackWithTheSlotTeamsInTheMatch)
{
    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(Phases(), std::make_pair(0, 1));
    SlotTeams(franchise::TeamId{3}, franchise::TeamId{7});

    ASSERT_EQ(franchise::PhaseAdvance(), DbResult::Ok);
    EXPECT_EQ(Phases(), std::make_pair(2, 0));
    franchise::TeamId home = franchise::kNoTeam;
    franchise::TeamId away = franchise::kNoTeam;
    ASSERT_EQ(franchise::DbExec("select GHTG into ?, GATG into ? from GINF"_q, &home, &away), DbResult::Ok);
    EXPECT_EQ(home, franchise::TeamId{3});
    EXPECT_EQ(away, franchise::TeamId{7});

    // Back from the match returns to the set-up; the set-up's own back returns to the first phase, which now
    // advances instead of leaving the mode.
    ASSERT_EQ(franchise::PhaseBack(), DbResult::Ok);
    EXPECT_EQ(Phases(), std::make_pair(0, 2));
    ASSERT_EQ(franchise::PhaseBack(), DbResult::Ok);
    EXPECT_EQ(Phases(), std::make_pair(1, 4));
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
    ASSERT_EQ(franchise::DbExec("insert into TABL set TREF = ?, TFIO = 1, TFPE = 1"_q, matchTable.table), DbResult::Ok);
    ASSERT_TRUE(franchise::DbTableExists(matchTable));

    const franchise::FranModeHooks& hooks = ExhibitionModeHooks();
    {
        auto target = franchise::DbFileStream("exhibition_test.sav");
        DbResult status = hooks.beforeSave(DbResult::Ok);
        status = hooks.save(*target, status);
        ASSERT_EQ(hooks.afterSave(status), DbResult::Ok);
    }
    EXPECT_TRUE(franchise::DbTableExists(matchTable));
    // Away from the match, then the load brings the match back.
    ASSERT_EQ(franchise::PhaseBack(), DbResult::Ok);
    ASSERT_EQ(Phases(), std::make_pair(0, 2));
    {
        auto source = franchise::DbFileStream("exhibition_test.sav");
        DbResult status = hooks.beforeLoad(DbResult::Ok);
        status = hooks.load(*source, status);
        ASSERT_EQ(hooks.afterLoad(status), DbResult::Ok);
    }
    EXPECT_EQ(Phases().first, 2);
    EXPECT_TRUE(franchise::DbTableExists(matchTable));
    EXPECT_EQ(franchise::PhaseSaveOps().advance, ExhibitionPhaseTable(ExhibitionPhase::Match).advance);
    // Outside the match a save drops them.
    ASSERT_EQ(franchise::PhaseBack(), DbResult::Ok);
    ASSERT_EQ(hooks.beforeSave(DbResult::Ok), DbResult::Ok);
    EXPECT_FALSE(franchise::DbTableExists(matchTable));
}

TEST_F(ExhibitionTest, ImageStepsPassAnEarlierFailureOnWithoutTouchingTheDatabase)
{
    auto image = franchise::DbFileStream("exhibition_untouched.sav");
    const franchise::FranModeHooks& hooks = ExhibitionModeHooks();
    EXPECT_EQ(hooks.load(*image, DbResult::NoRow), DbResult::NoRow);
    EXPECT_EQ(hooks.save(*image, DbResult::NoRow), DbResult::NoRow);
    EXPECT_EQ(Phases(), std::make_pair(1, 4));
}

}  // namespace
}  // namespace shell
