// What a franchise does around its saves and loads: the trim of the image before a save, and the steps that pass a
// failure on untouched.
#include "franchise/data/databases/databases.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/tables.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Runs the steps around a save or load against a fixture database and checks which rows stay and
// which tables are still marked as saved. SetUp leaves one row in IGAM, describes three tables in
// TABL and installs the mode's hooks. A test sets the phase in MOIN, calls a step with an incoming
// status, then reads the outcome through DbCount and Saved. The hooks are set through a free
// function and not held by the fixture, so TearDown clears them itself.
constexpr PlayerId kHurtPlayer = 7;

class SaveHooksTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
        // Exactly one row after the delete: a count of 1 later means untouched, 0 means emptied.
        ASSERT_EQ(DbExec("insert into IGAM set PGID = ?, INJL = 12"_q, kHurtPlayer), DbResult::Ok);
        // A match's injuries are kept only while the match runs; the scouting list stays out of every save.
        ASSERT_EQ(DbExec("insert into TABL set TREF = ?, TFIO = 1, TFPE = 1"_q, static_cast<uint32_t>("IGAM"_cc)),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("insert into TABL set TREF = ?, TFIO = 0, TFPE = 0"_q, static_cast<uint32_t>("PTBS"_cc)),
                  DbResult::Ok);
        // Differs from the PTBS row in TFPE alone, so the tests can show that TFIO = 0 is not
        // enough to leave a table out.
        ASSERT_EQ(DbExec("insert into TABL set TREF = ?, TFIO = 0, TFPE = 1"_q, static_cast<uint32_t>("SCHD"_cc)),
                  DbResult::Ok);
        FranModeHooksSet(FranchiseModeHooks());
    }
    void TearDown() override
    {
        FranModeHooksSet({});
        test::FranchiseTest::TearDown();
    }

    // A failed query is reported and reads as false. EXPECT is used because gtest's ASSERT macros
    // cannot return from a function with a result.
    static bool Saved(FourCc table)
    {
        bool saved = false;
        EXPECT_EQ(DbTableIsSaved({kFranchiseDb, table}, saved), DbResult::Ok);
        return saved;
    }
};

TEST_F(SaveHooksTest, OutsideAMatchTheMatchTablesAreEmptiedAndTheUnsavedTablesLeftOut)
{
    ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, Phase::Season), DbResult::Ok);
    // Still saved before the step, so the false below is the step's doing.
    ASSERT_TRUE(Saved("PTBS"_cc));
    ASSERT_EQ(ModeBeforeSave(DbResult::Ok), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from IGAM"_q), 0);
    EXPECT_FALSE(Saved("PTBS"_cc));
    EXPECT_TRUE(Saved("SCHD"_cc));
    // IGAM loses its rows but not its place in the image.
    EXPECT_TRUE(Saved("IGAM"_cc));
}

TEST_F(SaveHooksTest, DuringAMatchItsTablesAreSavedAsTheyStand)
{
    ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, Phase::Match), DbResult::Ok);
    ASSERT_EQ(ModeBeforeSave(DbResult::Ok), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from IGAM"_q), 1);
    EXPECT_FALSE(Saved("PTBS"_cc)) << "a table kept out of saves is kept out in every phase";
}

TEST_F(SaveHooksTest, AFailureBeforeALoadOrASaveIsPassedOnWithoutTouchingTheDatabase)
{
    const auto image = DbMemorySource({});
    EXPECT_EQ(ModeBeforeLoad(DbResult::BadArgument), DbResult::BadArgument);
    EXPECT_EQ(ModeLoad(*image, DbResult::BadArgument), DbResult::BadArgument);
    EXPECT_EQ(ModeAfterLoad(DbResult::BadArgument), DbResult::BadArgument);
    EXPECT_EQ(ModeSave(*image, DbResult::BadArgument), DbResult::BadArgument);
    EXPECT_EQ(ModeAfterSave(DbResult::BadArgument), DbResult::BadArgument);
    EXPECT_EQ(DbCount("select * from IGAM"_q), 1);

    // Without hooks a different status, NoRow, must come back unchanged, and the IGAM row must
    // still be there.
    FranModeHooksSet({});
    EXPECT_EQ(ModeBeforeSave(DbResult::NoRow), DbResult::NoRow) << "with no mode open, each step passes its status on";
    EXPECT_EQ(DbCount("select * from IGAM"_q), 1);
}

}  // namespace
}  // namespace franchise
