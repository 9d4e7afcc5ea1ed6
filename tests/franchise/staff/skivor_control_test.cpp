// Who runs a team's tasks: the skivors' switches, their saved copies, and their owners' mirror of them.
#include "franchise/records/money/payroll.h"
#include "franchise/staff/skivors/skivor_control.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

// The nine switch columns that SKVR and OWNR both hold. The test that copies an owner's settings
// to a skivor compares the two rows over this whole list, so a switch left out here would go
// unchecked.
constexpr std::array kAllSwitches{"CFUC"_cc, "CFRP"_cc, "CFFA"_cc, "CFDA"_cc, "CFDP"_cc,
                                  "CFRR"_cc, "CFFR"_cc, "CFEX"_cc, "CFCO"_cc};

// Puts one team into a known state in owner mode: its head skivor (COPS 0), one assistant (COPS 4)
// and a single fresh OWNR row. Most tests change a switch through the skivor functions and then
// read SKVR and OWNR separately, so they see both the write itself and whether it was mirrored to
// the owner.
class SkivorControlTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("update GOPT set OOWN = 1"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &head, kTeam), DbResult::Ok);
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 4"_q, &assistant, kTeam),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OWNR where TGID = ?"_q, kTeam), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OWNR set OWID = 700, TGID = ?"_q, kTeam), DbResult::Ok);
    }

    // The column is a bound parameter, so one query serves every switch. A failed read gives -1,
    // which can't pass for a switch that is on or off where 0 or 1 is expected.
    int32_t SkivorSwitch(SkivorId skivor, FourCc field)
    {
        return DbValueOr(-1, "select ? from SKVR where CCID = ?"_q, field, skivor);
    }
    int32_t OwnerSwitch(FourCc field) { return DbValueOr(-1, "select ? from OWNR where TGID = ?"_q, field, kTeam); }

    static constexpr TeamId kTeam = 5;
    SkivorId head = kNoSkivor;
    SkivorId assistant = kNoSkivor;
};

TEST_F(SkivorControlTest, UserControlForAllHeadSkivorsTurnsTheirTasksOffAndTheirOwnersFollow)
{
    ASSERT_EQ(HeadSkivorsSwitchSet("CFUC"_cc, true), DbResult::Ok);
    EXPECT_EQ(SkivorSwitch(head, "CFUC"_cc), 1);
    EXPECT_EQ(OwnerSwitch("CFUC"_cc), 1);
    for (const FourCc task : kSkivorTaskSwitches) {
        EXPECT_EQ(SkivorSwitch(head, task), 0);
        EXPECT_EQ(OwnerSwitch(task), 0);
    }
    // Control given to one skivor works the other way round: each task switch that the loop above
    // read as 0 must now be 1.
    ASSERT_EQ(SkivorUserControlSet(head, SkivorControl::Computer), DbResult::Ok);
    for (const FourCc task : kSkivorTaskSwitches)
        EXPECT_EQ(SkivorSwitch(head, task), 1) << "the computer takes over everything";
}

TEST_F(SkivorControlTest, OnlyALeagueTeamsHeadSkivorChangesHisOwner)
{
    // The owner's 1 is the marker for the three steps below. Each of them writes false through a
    // skivor, so a 0 in OWNR would betray a mirror that must not happen.
    ASSERT_EQ(SkivorTaskSwitchSet(head, "CFDA"_cc, true), DbResult::Ok);
    EXPECT_EQ(OwnerSwitch("CFDA"_cc), 1);
    ASSERT_EQ(SkivorTaskSwitchSet(assistant, "CFDA"_cc, false), DbResult::Ok);
    EXPECT_EQ(SkivorSwitch(assistant, "CFDA"_cc), 0);
    EXPECT_EQ(OwnerSwitch("CFDA"_cc), 1) << "an assistant";

    // He keeps his head post and only his team changes, so the post alone is not enough for a
    // mirror.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kFreeAgentTeam, head), DbResult::Ok);
    ASSERT_EQ(SkivorTaskSwitchSet(head, "CFDA"_cc, false), DbResult::Ok);
    EXPECT_EQ(OwnerSwitch("CFDA"_cc), 1) << "a skivor out of work";

    // He goes back to his team first, so that OOWN = 0 is the one condition for a mirror that is
    // not met.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kTeam, head), DbResult::Ok);
    ASSERT_EQ(DbExec("update GOPT set OOWN = 0"_q), DbResult::Ok);
    ASSERT_EQ(SkivorTaskSwitchSet(head, "CFDA"_cc, false), DbResult::Ok);
    EXPECT_EQ(OwnerSwitch("CFDA"_cc), 1) << "outside owner mode";
}

TEST_F(SkivorControlTest, SavedSwitchesComeBackAndASkivorTakesHisOwnersSettings)
{
    ASSERT_EQ(SkivorTaskSwitchSet(head, "CFRR"_cc, true), DbResult::Ok);
    ASSERT_EQ(HeadSkivorsSwitchSave("CFRR"_cc), DbResult::Ok);
    ASSERT_EQ(SkivorTaskSwitchSet(head, "CFRR"_cc, false), DbResult::Ok);
    // Without this 0 the owner's 1 after the restore could simply be left over from the first set.
    EXPECT_EQ(OwnerSwitch("CFRR"_cc), 0);
    ASSERT_EQ(HeadSkivorsSwitchRestore("CFRR"_cc), DbResult::Ok);
    EXPECT_EQ(SkivorSwitch(head, "CFRR"_cc), 1);
    EXPECT_EQ(OwnerSwitch("CFRR"_cc), 1) << "a restore is mirrored";
    EXPECT_NE(SkivorSwitchSave(head, "CFCO"_cc), DbResult::Ok) << "CFCO has no saved copy";

    // The values alternate in the order of the switch list, so a copy that put a column into its
    // neighbour's place would differ somewhere.
    ASSERT_EQ(DbExec("update OWNR set CFUC = 0, CFRP = 1, CFFA = 0, CFDA = 1, CFDP = 0, CFRR = 1, CFFR = 0, "
                     "CFEX = 1, CFCO = 0 where TGID = ?"_q,
                     kTeam),
              DbResult::Ok);
    ASSERT_EQ(SkivorSwitchesFromOwner(kTeam, assistant), DbResult::Ok);
    for (const FourCc field : kAllSwitches)
        EXPECT_EQ(SkivorSwitch(assistant, field), OwnerSwitch(field));
}

TEST_F(SkivorControlTest, ASavedScanOfSkivorsComesBackAloneAndItsHeadsMirrorToTheOwner)
{
    // Both rows are saved at 1 and then turned off. From there on a 1 can come only from the saved
    // copy, so each restore shows exactly which rows it reached.
    for (const SkivorId skivor : {head, assistant})
        ASSERT_EQ(SkivorTaskSwitchSet(skivor, "CFEX"_cc, true), DbResult::Ok);
    {
        DbScan team("select * from SKVR where TGID = ?"_q, kTeam);
        ASSERT_EQ(SkivorSwitchesSaveRestore(team, "CFEX"_cc, SwitchCopy::Save), DbResult::Ok);
    }
    for (const SkivorId skivor : {head, assistant})
        ASSERT_EQ(SkivorTaskSwitchSet(skivor, "CFEX"_cc, false), DbResult::Ok);
    DbScan assistantOnly("select * from SKVR where CCID = ?"_q, assistant);
    ASSERT_EQ(SkivorSwitchesSaveRestore(assistantOnly, "CFEX"_cc, SwitchCopy::Restore), DbResult::Ok);
    EXPECT_EQ(SkivorSwitch(assistant, "CFEX"_cc), 1);
    EXPECT_EQ(SkivorSwitch(head, "CFEX"_cc), 0) << "not in the scan";
    EXPECT_EQ(OwnerSwitch("CFEX"_cc), 0) << "an assistant's restore leaves the owner alone";
    DbScan heads("select * from SKVR where CCID = ?"_q, head);
    ASSERT_EQ(SkivorSwitchesSaveRestore(heads, "CFEX"_cc, SwitchCopy::Restore), DbResult::Ok);
    EXPECT_EQ(OwnerSwitch("CFEX"_cc), 1);
    // The scan does find a row, the head's. It is the field that is refused, because CFCO has no
    // saved copy to write to.
    DbScan unknown("select * from SKVR where CCID = ?"_q, head);
    EXPECT_EQ(SkivorSwitchesSaveRestore(unknown, "CFCO"_cc, SwitchCopy::Save), DbResult::NoSuchField);
}

TEST_F(SkivorControlTest, ALeavingUserUnmarksHisGamesButThoseAgainstAnotherUser)
{
    constexpr TeamId kOtherUser = 6;
    // Every head is taken off user control first and then team 6's alone is put on it, so the
    // leaving head already has CFUC 0 when the marks are refreshed.
    ASSERT_EQ(DbExec("update SKVR set CFUC = 0 where COPS = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where TGID = ? and COPS = 0"_q, kOtherUser), DbResult::Ok);
    ASSERT_EQ(DbExec("update SCHD set GFHU = 1, GSTA = 1 where GHTG = ? or GATG = ?"_q, kTeam, kTeam), DbResult::Ok);
    ASSERT_GT(DbCount("select * from SCHD where GFHU = 1"_q), 0);

    ASSERT_EQ(TeamGamesUserFlagRefresh(head, kNoTeam), DbResult::Ok);
    // This also guards the loop below, which would pass without checking anything if no marked
    // game were left.
    EXPECT_GT(DbCount("select * from SCHD where GFHU = 1"_q), 0) << "the games against the other user keep their mark";
    int32_t home = 0;
    int32_t away = 0;
    DbScan games("select GHTG into ?, GATG into ? from SCHD where GFHU = 1"_q, &home, &away);
    while (games.Next())
        EXPECT_TRUE(home == kOtherUser || away == kOtherUser) << home << " against " << away;
    ASSERT_EQ(AllowNoRow(games.Result()), DbResult::Ok);
}

TEST_F(SkivorControlTest, GivingAnOwnerToTheComputerForgivesTheDeadMoneyThatTheUserLeaves)
{
    ASSERT_EQ(DbExec("update SEAI set SEYR = 6"_q), DbResult::Ok);
    // Heavy dead money, a fifth of the cap in each of the next two seasons, in a league that charges it.
    ASSERT_EQ(DbExec("update GOPT set OSCP = 1"_q), DbResult::Ok);
    // Whole-number division rounds down at each step: SCAD 1000 and SAMU 10 would give 100, then
    // 20. An unread SAMU counts as 1 to avoid dividing by zero, and an unread SCAD gives a charge
    // of 0, which the next check stops.
    const int32_t charge = DbValueOr(0, "select SCAD from SLRI"_q) / DbValueOr(1, "select SAMU from SLRI"_q) / 5;
    ASSERT_GT(charge, 0);
    ASSERT_EQ(DbExec("update TEAM set TCP1 = ?, TCP2 = ? where TGID = ?"_q, charge, charge, kTeam), DbResult::Ok);
    CapChargeLevelList levels{};
    ASSERT_EQ(CapChargeLevels(kTeam, levels), DbResult::Ok);
    ASSERT_NE(levels[1], CapChargeLevel::None) << "the league charges dead money";
    ASSERT_EQ(OwnerFieldSet(kTeam, "CFUC"_cc, 1), DbResult::Ok);
    EXPECT_EQ(OwnerSwitch("CFUC"_cc), 1);
    // The grace year is the season after the current one: SEYR was set to 6, so 7 is expected.
    EXPECT_EQ(DbValueOr(-1, "select OFYR from OWNR where TGID = ?"_q, kTeam), 7) << "his year of grace";
    // Taking control forgives nothing. The charges go only on the change back to 0 below.
    EXPECT_EQ(DbValueOr(-1, "select TCP1 from TEAM where TGID = ?"_q, kTeam), charge);

    ASSERT_EQ(OwnerFieldSet(kTeam, "CFUC"_cc, 0), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select TCP1 from TEAM where TGID = ?"_q, kTeam), 0);
    EXPECT_EQ(DbValueOr(-1, "select TCP2 from TEAM where TGID = ?"_q, kTeam), 0);

    // 2 differs from the 7 that taking control wrote, so a write of TRUS that also ran the steps
    // of a control change would show in OFYR.
    ASSERT_EQ(DbExec("update OWNR set OFYR = 2 where TGID = ?"_q, kTeam), DbResult::Ok);
    ASSERT_EQ(OwnerFieldSet(kTeam, "TRUS"_cc, 70), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select TRUS from OWNR where TGID = ?"_q, kTeam), 70);
    EXPECT_EQ(DbValueOr(-1, "select OFYR from OWNR where TGID = ?"_q, kTeam), 2) << "another field is only written";
}

}  // namespace
