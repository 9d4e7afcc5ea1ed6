// Releasing a player: where he goes, the dead money that his unpaid bonus leaves before and after June 1, and the
// team's payroll; retiring one.
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/money/payroll.h"
#include "franchise/season/calendar.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Releases or retires one player of a fixed team and checks the rows that the move leaves behind.
// SetUp gives him a known contract, stores the payroll that includes it and installs a clock that
// reads gClock. The release tests set that clock to a day before or after June 1, then
// ExpectReleased makes the release and compares the charges, his new team and the payroll.
constexpr TeamId kTeam = 16;
// Kept at namespace scope because the clock source is a lambda without captures; changing this
// value moves the calendar's time.
Slot gClock = 0;

class ReleasesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
        ASSERT_EQ(DbExec("update GOPT set OSCP = 1"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set MOEN = 0, MOEC = 0"_q), DbResult::Ok);
        // Starting values other than 0 show that a release adds to the charges already there and
        // doesn't overwrite them.
        ASSERT_EQ(DbExec("update TEAM set TCP1 = 10, TCP2 = 20 where TGID = ?"_q, kTeam), DbResult::Ok);
        ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, kTeam), DbResult::Ok);
        // A bonus of 400 over 4 years is 100 a year, so with 2 years left 200 is unpaid.
        PlayerContract contract = ContractFromTerms({2'000, 400, 4});
        contract.yearsLeft = 2;
        contract.capFigure = contract.ChargeIn(0);
        ASSERT_EQ(PlayerContractStore(player, contract), DbResult::Ok);
        ASSERT_EQ(TeamPayrollStore(kTeam), DbResult::Ok);
        CalSetClockSource([] { return gClock; });
    }
    void TearDown() override
    {
        // Detaches the calendar from gClock, so later tests don't run on the day set here.
        CalSetClockSource(nullptr);
        DepthTablesClose();
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }

    void ExpectReleased(int32_t near, int32_t far)
    {
        // Asked before the release, because the release changes the team and contract years of the
        // player whom the question is about.
        const bool waived = PlayerGoesToWaivers(player);
        ASSERT_EQ(PlayerRelease(player, kTeam), DbResult::Ok);
        EXPECT_EQ(DbValueOr(0, "select TGID from PLAY where PGID = ?"_q, player),
                  waived ? kWaiversTeam : kFreeAgentTeam);
        EXPECT_EQ(DbValueOr(0, "select TCP1 from TEAM where TGID = ?"_q, kTeam), 10 + near);
        EXPECT_EQ(DbValueOr(0, "select TCP2 from TEAM where TGID = ?"_q, kTeam), 20 + far);
        EXPECT_EQ(DbValueOr(0, "select PPTI from PLAY where PGID = ?"_q, player), kTeam);
        // Waivers keep the 2 years left on his contract, while free agency ends it at 0.
        EXPECT_EQ(DbValueOr(-1, "select PCYL from PLAY where PGID = ?"_q, player), waived ? 2 : 0);
        EXPECT_FALSE(DbExists("select * from DCHT where PGID = ?"_q, player));
        // The payroll kept with the move is the one counted afresh.
        const int32_t kept = DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, kTeam);
        // The recount overwrites TMSA, so the value kept by the release had to be read first.
        ASSERT_EQ(TeamPayrollStore(kTeam), DbResult::Ok);
        EXPECT_EQ(DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, kTeam), kept);
    }

    PlayerId player = kNoPlayer;
};

TEST_F(ReleasesTest, BeforeJuneFirstOnlyThisSeasonsBonusChargesNextSeason)
{
    gClock = CalDateToSlot(CalCalendarYear(), kMay, 10);
    // The unpaid 200 is split: TCP1 goes from 10 to 110 and TCP2 from 20 to 120.
    ExpectReleased(100, 100);
}

TEST_F(ReleasesTest, FromJuneFirstAllOfTheUnpaidBonusChargesNextSeason)
{
    gClock = CalDateToSlot(CalCalendarYear(), kJuly, 10);
    ExpectReleased(200, 0);
}

TEST_F(ReleasesTest, WithoutChargesARelaseLeavesNoDeadMoney)
{
    ASSERT_EQ(DbExec("update GOPT set OSCP = 0"_q), DbResult::Ok);
    // The same day puts 200 on TCP1 when charges are on, so the zeros below come from the option
    // alone.
    gClock = CalDateToSlot(CalCalendarYear(), kJuly, 10);
    ExpectReleased(0, 0);
}

TEST_F(ReleasesTest, ARetiredPlayerLeavesForTheRetiredAndIsListed)
{
    ASSERT_EQ(PlayerRetire(player), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select TGID from PLAY where PGID = ?"_q, player), kRetiredTeam);
    EXPECT_EQ(DbValueOr(0, "select TOID from PLRT where PGID = ?"_q, player), kTeam);
}

}  // namespace
}  // namespace franchise
