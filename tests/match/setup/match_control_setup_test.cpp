// The control set-up of a match: which slot of the team control table each side's controller is bound to by the game
// mode and by whose skivor the user is, what a set-up leaves alone while the game is paused, the teams, ready flags
// and change watch that the team set-up writes, and the uniforms and playbook codes that its end keeps.
#include "franchise/data/game_state.h"
#include "franchise/records/setup/setup_slots.h"
#include "franchise/season/team_control.h"
#include "match/control/match_control_setup.h"
#include "match/setup/side_setup.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using namespace franchise;

class MatchControlSetup : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("select TGID into ? from TEAM where TTYP = 0 order by TGID"_q, &home_), DbResult::Ok);
        ASSERT_EQ(DbExec("select TGID into ? from TEAM where TTYP = 0 and TGID > ? order by TGID"_q, &away_, home_),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update GINF set GHTG = ?, GATG = ?"_q, home_, away_), DbResult::Ok);
        ASSERT_EQ(SetupSlotsReset(2), DbResult::Ok);
        ASSERT_EQ(SetupSlotWriteTeam(0, {home_, home_, 0, -1}), DbResult::Ok);
        ASSERT_EQ(SetupSlotWriteTeam(1, {away_, away_, 0, -1}), DbResult::Ok);
        ASSERT_EQ(TeamControlClear(), DbResult::Ok);
    }
    void TearDown() override
    {
        ASSERT_EQ(TeamChoiceWatchOff(), DbResult::Ok);
        MatchSetupSetHooks({});
        SideSetupReset();
        FranchiseTest::TearDown();
    }
    static void SetMode(GameModeType mode)
    {
        ASSERT_EQ(DbExec("update MOIN set MTYP = ?"_q, static_cast<int32_t>(mode)), DbResult::Ok);
    }
    void BindSides(int32_t homeController, int32_t awayController)
    {
        SideSetupOf(0).teamId = home_;
        SideSetupOf(1).teamId = away_;
        SideSetupOf(0).controller = homeController;
        SideSetupOf(1).controller = awayController;
    }
    static int32_t SlotOf(int32_t controller)
    {
        int32_t slot = -1;
        slot = DbValueOr(slot, "select SLNU from TMCO where lgid = ?"_q, controller);
        return slot;
    }
    int32_t home_ = kNoTeam;
    int32_t away_ = kNoTeam;
};

TEST_F(MatchControlSetup, EachModeBindsTheControllersToItsSlots)
{
    struct Case {
        GameModeType mode;
        bool userCoachesHome;
        int32_t homeController;
        int32_t awayController;
        int32_t homeSlot;  ///< of the home controller, -1 for none
        int32_t awaySlot;  ///< of the away controller
        int32_t homeAfter;
        int32_t awayAfter;
    };
    const Case cases[] = {
        // The home team's skivor is the user's and the away team's is not: the home pad goes to the away slot, and
        // the home side has none.
        {GameModeType::Franchise, true, 2, 3, 1, -1, -1, 2},
        {GameModeType::Franchise, false, 2, 3, 0, 1, 2, 3},
        // Two machines, one pad each way: the same pad can't play both sides.
        {GameModeType::Online, false, 4, 4, 0, -1, 4, -1},
        {GameModeType::Practice, false, 4, 5, 0, 1, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.mode));
        SetMode(c.mode);
        if (c.userCoachesHome)
            HandTheUserTheTeam(home_);
        else
            HandTheUserTheTeam(away_);
        BindSides(c.homeController, c.awayController);
        ASSERT_EQ(TeamControlForMatch(), DbResult::Ok);
        EXPECT_EQ(SideSetupOf(0).controller, c.homeAfter);
        EXPECT_EQ(SideSetupOf(1).controller, c.awayAfter);
        EXPECT_EQ(SlotOf(c.homeController), c.homeSlot);
        if (c.awayController != c.homeController) {
            EXPECT_EQ(SlotOf(c.awayController), c.awaySlot);
        }
    }
}

TEST_F(MatchControlSetup, BindingForAllPadsKeepsEachSidesControllerOnItsSlot)
{
    // Both pads are plugged in and bound from an earlier set-up: taking every present pad out of the table and
    // adding the bound ones again must leave each side with its own pad.
    SetMode(GameModeType::Exhibition);
    BindSides(0, 1);
    ASSERT_EQ(TeamControlAdd(0, 0), DbResult::Ok);
    ASSERT_EQ(TeamControlAdd(1, 1), DbResult::Ok);
    MatchSetupSetHooks({.padPresent = [](int32_t pad) { return pad == 0 || pad == 1; }});
    ASSERT_EQ(TeamControlForAll(), DbResult::Ok);
    EXPECT_EQ(SideSetupOf(0).controller, 0);
    EXPECT_EQ(SideSetupOf(1).controller, 1);
    EXPECT_EQ(SlotOf(0), 0);
    EXPECT_EQ(SlotOf(1), 1);
    EXPECT_EQ(SideSetupOf(0).controllerSummary, 0);
    EXPECT_EQ(SideSetupOf(1).controllerSummary, 0);

    // A side to which no controller is assigned any more is summed up as having none; its bound pad stays its own.
    ASSERT_EQ(TeamControlRemove(1), DbResult::Ok);
    SideControllerSummary();
    EXPECT_EQ(SideSetupOf(1).controllerSummary, kNoControllerSummary);
    EXPECT_EQ(SideSetupOf(1).controller, 1);
}

TEST_F(MatchControlSetup, APausedSetUpLeavesTheControlTableAndUniformsAlone)
{
    SetMode(GameModeType::Franchise);
    HandTheUserTheTeam(away_);
    BindSides(2, -1);
    ASSERT_EQ(TeamControlForMatch(), DbResult::Ok);
    ASSERT_EQ(DbExec("update GINF set GHUN = 3, GAUN = 4"_q), DbResult::Ok);
    SideSetupOf(0).uniformIndex = 1;
    SideSetupOf(1).uniformIndex = 2;

    MatchSetupSetHooks({.pauseActive = [] { return true; }});
    ASSERT_EQ(TeamControlForMatch(), DbResult::Ok);
    ASSERT_EQ(MatchSetupCancel(), DbResult::Ok);
    EXPECT_EQ(SlotOf(2), 0);
    EXPECT_EQ(SideSetupOf(0).controller, 2);
    int32_t homeUniform = 0;
    int32_t awayUniform = 0;
    ASSERT_EQ(DbExec("select GHUN into ?, GAUN into ? from GINF"_q, &homeUniform, &awayUniform), DbResult::Ok);
    EXPECT_EQ(homeUniform, 3);
    EXPECT_EQ(awayUniform, 4);

    // Out of the pause the leave frees the pads that nobody holds, and the uniforms worn are kept.
    MatchSetupSetHooks({});
    ASSERT_EQ(MatchSetupCancel(), DbResult::Ok);
    EXPECT_EQ(SlotOf(2), -1);
    EXPECT_EQ(SideSetupOf(0).controller, -1);
    ASSERT_EQ(DbExec("select GHUN into ?, GAUN into ? from GINF"_q, &homeUniform, &awayUniform), DbResult::Ok);
    EXPECT_EQ(homeUniform, 1);
    EXPECT_EQ(awayUniform, 2);
}

TEST_F(MatchControlSetup, TheEndWritesEachSidesPlaybookCodesWithAbsentOnesAs63)
{
    SetMode(GameModeType::Franchise);
    BindSides(-1, -1);
    SideSettingCodes(0, 5, 70);
    SideSettingCodes(1, -1, 12);
    SideSettingCodes(2, 1, 1);
    ASSERT_EQ(MatchSetupEnd(), DbResult::Ok);
    std::array<int32_t, 4> codes{};
    ASSERT_EQ(DbExec("select GHPI into ?, GHDP into ?, GAPI into ?, GADP into ? from GINF"_q, &codes[0], &codes[1],
                     &codes[2], &codes[3]),
              DbResult::Ok);
    EXPECT_EQ(codes, (std::array<int32_t, 4>{5, 63, 63, 12}));
}

TEST_F(MatchControlSetup, TheTeamSetUpWritesTheSlotsClearsTheReadyFlagsAndWatchesTheChoice)
{
    SetMode(GameModeType::Exhibition);
    ASSERT_EQ(DbExec("delete from NWST"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into NWST set SLNU = 0, NWRP = 1"_q), DbResult::Ok);
    static int32_t chosenHome = kNoTeam;
    static int32_t chosenAway = kNoTeam;
    chosenHome = away_;
    chosenAway = home_;
    MatchSetupSetHooks({.frontEndTeams = [] { return std::array<int32_t, 2>{chosenHome, chosenAway}; }});
    ASSERT_EQ(MatchSetupTeams(), DbResult::Ok);
    EXPECT_TRUE(TeamChoiceWatched());
    int32_t slot0 = kNoTeam;
    int32_t slot1 = kNoTeam;
    ASSERT_EQ(DbExec("select TGID into ? from STTM where SLNU = 0"_q, &slot0), DbResult::Ok);
    ASSERT_EQ(DbExec("select TGID into ? from STTM where SLNU = 1"_q, &slot1), DbResult::Ok);
    EXPECT_EQ(slot0, away_);
    EXPECT_EQ(slot1, home_);
    int32_t ready = -1;
    ASSERT_EQ(DbExec("select NWRP into ? from NWST where SLNU = 0"_q, &ready), DbResult::Ok);
    EXPECT_EQ(ready, 0);

    // A set-up row whose team changes gives its side that team, and the home team's stadium becomes the match's.
    ASSERT_EQ(DbExec("update STTM set TOID = ? where SLNU = 0"_q, home_), DbResult::Ok);
    EXPECT_EQ(SideTeamId(0), home_);
    int32_t stadium = -1;
    int32_t homeStadium = -2;
    ASSERT_EQ(DbExec("select SGID into ? from GINF"_q, &stadium), DbResult::Ok);
    ASSERT_EQ(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &homeStadium, home_), DbResult::Ok);
    EXPECT_EQ(stadium, homeStadium);
}

TEST_F(MatchControlSetup, ThePreparationClearsTheUserByteOfASideWhoseTeamHasNoUser)
{
    SetMode(GameModeType::Franchise);
    ASSERT_EQ(DbExec("update STTM set UGID = -1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update STTM set UGID = 0 where TGID = ?"_q, home_), DbResult::Ok);
    SideSetupOf(0).userByte = 9;
    SideSetupOf(1).userByte = 9;
    SideSetupOf(0).seenByte = 0;
    ASSERT_EQ(SideSetupPrepareMatch(), DbResult::Ok);
    EXPECT_EQ(SideSetupOf(0).teamId, home_);
    EXPECT_EQ(SideSetupOf(1).teamId, away_);
    EXPECT_EQ(SideSetupOf(0).userByte, 9);
    EXPECT_EQ(SideSetupOf(1).userByte, 0);
    EXPECT_EQ(SideSetupOf(0).seenByte, 127);
}

TEST_F(MatchControlSetup, AControllersSideFollowsTheGameMode)
{
    ASSERT_EQ(TeamControlAdd(0, 6), DbResult::Ok);
    ASSERT_EQ(TeamControlAdd(1, 7), DbResult::Ok);
    struct Case {
        GameModeType mode;
        int32_t slot0;
        int32_t slot1;
    };
    const Case cases[] = {
        {GameModeType::Exhibition, 1, -1}, {GameModeType::Franchise, 1, -1},     {GameModeType::Practice, 1, -1},
        {GameModeType::Online, 1, -1},     {GameModeType::PracticeDrill, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.mode));
        SetMode(c.mode);
        EXPECT_EQ(ControllerSide(6), c.slot0);
        EXPECT_EQ(ControllerSide(7), c.slot1);
    }
    // In a drill the sides wear the set-up teams' uniforms, as in an exhibition.
    SetMode(GameModeType::PracticeDrill);
    (void)HomeTeamForSetup();  // no set-up row names the set-up team, so its type stays unread
    EXPECT_EQ(SideSetupOf(0).teamId, kHomeSetupTeam);
}

}  // namespace
}  // namespace match
