// A side's choice of play over the starter books: menus by formation type, the wrap to a formation that has plays,
// the clamped play index, a play chosen by id, and a computer call that the scripts make through the handlers.
#include "match/people/play_selection.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/match_teams.h"
#include "match/setup/playbook_db.h"
#include "match/setup/playbook_loader.h"
#include "pending/match.h"
#include "pending/match_steps.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace match {
namespace {

using tdb::literals::operator""_q;

// These are item numbers in the game data file. Both sides attach the same two books, so a play id
// looked up in one side's book also holds for the other side.
constexpr int32_t kOffenseItem = 21;
constexpr int32_t kDefenseItem = 6;

// Builds the state block group and then the modules that live on it, with the starter books
// attached to both sides, so each test begins with open books and bound scripts. Tests that add
// players, phases, a play history or team data undo those themselves before TearDown destroys the
// group.
class PlaySelectionTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 24,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 8 << 20, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        // The random streams are created here, inside the group that was just opened, which is why
        // OwnsRandomStreams tells the base fixture not to hold its own.
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
        ASSERT_TRUE(ScrimRulesModuleStart());
        ASSERT_NE(PlaybookBlockInit(), nullptr);
        ASSERT_TRUE(RegisterPlaySelection());
        PlaybookBlockReset();
        // The flags are set after the reset and before the books are attached, so that everything
        // loaded from here on comes with all its variants and assignments.
        PlaybookFlagsSet(kLoadAllVariants | kLoadAssignments);
        // The items go in pairs: offense and defense book of side 0, then offense and defense book
        // of side 1.
        AttachMatchPlaybooks(0, 1, 2, kOffenseItem, kDefenseItem, kOffenseItem, kDefenseItem);
    }
    // Takes things down in roughly the reverse order of SetUp: scripts and books first, then the
    // blocks, and the group and its registry only after the modules have let go of them.
    // PlayInfoRelease runs after every test, although only the test of the man targets calls
    // PlayInfoInit itself.
    void TearDown() override
    {
        PlayScriptsRelease();
        DetachMatchPlaybooks();
        ForgetPlaySelection();
        PlaybookBlockRelease();
        PlayInfoRelease();
        ScrimmageRelease();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(PlaySelectionTest, ABookThatCannotBeHadIsLeftOutAndItsFaultNamesTheFile)
{
    EXPECT_EQ(PlaybookAttachFault(), "") << "the starter books and scripts attach soundly";
    constexpr int32_t kNoSuchItem = 9999;
    // Only side 1's offense item is wrong. The books before and after it must still open, which
    // shows that one failure does not stop the rest of the attachment.
    AttachMatchPlaybooks(0, 1, 2, kOffenseItem, kDefenseItem, kNoSuchItem, kDefenseItem);
    EXPECT_TRUE(SidePlaybookIsOpen(0, true));
    EXPECT_FALSE(tdb::DbIsOpen(kOffenseBookSide1));
    EXPECT_TRUE(tdb::DbIsOpen(kDefenseBookSide1));
    EXPECT_NE(PlaybookAttachFault().find("gamedata.dat item 9999"), std::string::npos) << PlaybookAttachFault();
}

TEST_F(PlaySelectionTest, TheFirstSidesPairIsTheDefaultOneOrTheUsersOwn)
{
    // A lambda, not a stored value, because the books are opened and closed several times below
    // and each check must ask again.
    const auto pairOpen = [] { return tdb::DbIsOpen(kOffenseBookSide0) && tdb::DbIsOpen(kDefenseBookSide0); };
    // SetUp left all four books open. Without this detach the pair would count as open whatever
    // AttachUserPlaybooks did, and side 1's book could not be shown to stay closed.
    DetachMatchPlaybooks();
    ASSERT_EQ(AttachUserPlaybooks(false), tdb::DbResult::Ok);
    EXPECT_TRUE(pairOpen());
    EXPECT_FALSE(tdb::DbIsOpen(kOffenseBookSide1)) << "only the first side's pair";

    // Without a user's skivor the read fails, and the pair that was open is closed all the same.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    EXPECT_TRUE(tdb::IsNoRow(AttachUserPlaybooks(true)));
    EXPECT_FALSE(tdb::DbIsOpen(kOffenseBookSide0));
    EXPECT_FALSE(tdb::DbIsOpen(kDefenseBookSide0));

    // Undoes the update above, which left no row with a user. The later statement that selects on
    // CFUC = 1 also needs such a row.
    HandTheUserTheFirstTeam();
    ASSERT_EQ(AttachUserPlaybooks(true), tdb::DbResult::Ok);
    EXPECT_TRUE(pairOpen());
    // The row is found this time but names no team, so the call reports Ok where the missing row
    // reported no row. In both cases the pair that was open before ends up closed.
    ASSERT_EQ(tdb::DbExec("update SKVR set TGID = ? where CFUC = 1"_q, kNoTeamKey), tdb::DbResult::Ok);
    ASSERT_EQ(AttachUserPlaybooks(true), tdb::DbResult::Ok) << "a skivor without a club has no books to open";
    EXPECT_FALSE(tdb::DbIsOpen(kOffenseBookSide0));
}

TEST_F(PlaySelectionTest, AMenuTypeOffersItsFamiliesAndThePlayIndexIsClamped)
{
    ASSERT_TRUE(SidePlaybookIsOpen(0, true));
    ASSERT_TRUE(SidePlaybookIsOpen(1, false));
    SetPlayMenuType(0, static_cast<int32_t>(PlayMenuType::Offense));
    // A reference, not a copy, so the checks below see what each later call changes in the
    // selection.
    const SideSelection& side = *SideSelectionOf(0);
    EXPECT_EQ(side.formationCount, 2) << "the base offense and the special teams";
    EXPECT_EQ(side.formation, 0);
    EXPECT_EQ(side.setCount, 4);

    // Play 99 lies far beyond the set's last play, which forces the clamp.
    SelectFormationSetPlay(0, 0, 1, 99);
    EXPECT_EQ(side.set, 1);
    EXPECT_EQ(side.play, side.playCount - 1) << "clamped to the last play of the set";
    // A page holds three plays and the division truncates, so play 4, for example, is on page 1.
    EXPECT_EQ(side.playPage, side.play / 3);
    // The calls so far moved the side's indices. Loading turns those indices into the formation
    // and play records whose names are read next.
    LoadSelectedPlay(0);
    EXPECT_STREQ(PlaybookSelectionOf(0, 0)->formation.name.data(), "Singleback");
    EXPECT_STREQ(PlaybookSelectionOf(0, 0)->play.name.data(), "Out and Up");
}

TEST_F(PlaySelectionTest, APlayChosenByIdBecomesTheSelectionOfItsKind)
{
    SetPlayMenuType(0, static_cast<int32_t>(PlayMenuType::Offense));
    SelectPlayById(0, FindPlayByName(kOffenseBookSide0, "Punt"));
    EXPECT_STREQ(PlaybookSelectionOf(0, 0)->play.name.data(), "Punt");
    EXPECT_EQ(PlaybookSelectionOf(0, 0)->play.typeCode, 21);

    // A kickoff is not among the plays of the Offense menu type, so choosing it by id also moves
    // the side to the menu type that lists it.
    SelectPlayById(0, FindPlayByName(kOffenseBookSide0, "Kickoff"));
    EXPECT_EQ(SideSelectionOf(0)->menuType, static_cast<int32_t>(PlayMenuType::OffenseKickoff));
    EXPECT_STREQ(PlaybookSelectionOf(0, 0)->formation.name.data(), "Kickoff");

    // The menu type comes first and the side second, the reverse of SetPlayMenuType. No play is
    // chosen here, so the names below are what the reload itself selects for side 1.
    ReloadSidePlaybook(static_cast<int32_t>(PlayMenuType::Defense), 1);
    EXPECT_STREQ(PlaybookSelectionOf(1, 0)->play.name.data(), "4-3 Cover 2");
    EXPECT_EQ(PlaybookSelectionOf(1, 0)->formation.setId, 2);
}

TEST_F(PlaySelectionTest, ARestoredSnapshotBringsBackTheSelection)
{
    SetPlayMenuType(0, static_cast<int32_t>(PlayMenuType::Offense));
    SelectPlayById(0, FindPlayByName(kOffenseBookSide0, "HB Toss"));
    // The toggle only files a request. It becomes the side's mirror value when the play is loaded,
    // and only if both the set and the play allow flipping.
    ToggleMirrorRequest(0);
    LoadSelectedPlay(0);
    ASSERT_EQ(SideSelectionOf(0)->mirror, 1) << "the set and the play may be flipped";
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    core::StoreStateBlockSnapshot(*group_);
    SelectPlayById(0, FindPlayByName(kOffenseBookSide0, "Kickoff"));
    // Proves that the selection really moved away from the stored state; otherwise the checks
    // after the restore would pass even if it did nothing.
    ASSERT_NE(SideSelectionOf(0)->menuType, static_cast<int32_t>(PlayMenuType::Offense));
    core::DetachStateBlockGroup(*group_);
    core::RestoreStateBlockGroup(*group_);
    // The selection is asked for again after the restore instead of through a reference kept from
    // before. The checks cover both the side's indices and the loaded play, since both must come
    // back.
    EXPECT_EQ(SideSelectionOf(0)->menuType, static_cast<int32_t>(PlayMenuType::Offense));
    EXPECT_EQ(SideSelectionOf(0)->mirror, 1);
    EXPECT_STREQ(PlaybookSelectionOf(0, 0)->play.name.data(), "HB Toss");
}

TEST_F(PlaySelectionTest, AChangedPlayForgetsTheManTargetsChosenAgainstTheOldOne)
{
    ASSERT_NE(PlayInfoInit(), nullptr);  // its head holds the coverage matchups
    SetPlayMenuType(1, static_cast<int32_t>(PlayMenuType::Defense));
    // Fills the area with values that differ from the cleared state, which is 255 in both arrays
    // and 0 in the flag, so a reset cannot be mistaken for targets that were kept.
    const auto chooseTargets = [] {
        CoverageMatchups& area = *GetCoverageMatchups();
        area.primaryTarget.fill(3);
        area.assignedSlot.fill(2);
        area.assignmentMade = 1;
    };
    // The id is read from side 0's book although side 1 has the defense menu. That works because
    // SetUp attaches the same defense item to both sides.
    const int32_t play = FindPlayByName(kDefenseBookSide0, "3-4 Cover 2");
    PlayScriptRegisters registers;
    chooseTargets();
    PlayCallDefenseHandler(PlayCallRequest::PlayById, registers, play);
    EXPECT_EQ(GetCoverageMatchups()->primaryTarget[0], 3) << "a request that changes nothing keeps them";
    chooseTargets();
    // Bit 0x8000 added to the id asks for the play to be changed. The same id without it, a few
    // lines up, left the targets alone.
    PlayCallDefenseHandler(PlayCallRequest::PlayById, registers, play | 0x8000);
    const CoverageMatchups& area = *GetCoverageMatchups();
    EXPECT_TRUE(std::all_of(area.primaryTarget.begin(), area.primaryTarget.end(), [](uint8_t t) { return t == 255; }));
    EXPECT_TRUE(std::all_of(area.assignedSlot.begin(), area.assignedSlot.end(), [](uint8_t t) { return t == 255; }));
    EXPECT_EQ(area.assignmentMade, 0);
}

TEST_F(PlaySelectionTest, AChangedPlayIsSignalledByTheQuarterbackAndPutsThePlayersInTheirNewRoles)
{
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    SetPlayMenuType(0, static_cast<int32_t>(PlayMenuType::Offense));
    FieldPlayer& passer = *PlayerRecordAt(0, 0);
    // Puts the quarterback in the state of a player waiting for the snap: the command in his
    // script, the set pose and a fresh cadence. It runs before each request, so the second one
    // cannot inherit anything from the first.
    const auto awaitSnap = [&passer] {
        passer.script[0] = AssignmentCommand{{69, 0, 0, 0}};
        passer.flags |= kPlayerSetPose;
        passer.work.cadence = CadenceState{-1, 0, 0, 0, 0, 0};
    };
    const int32_t play = FindPlayByName(kOffenseBookSide0, "HB Toss");
    PlayScriptRegisters registers;
    awaitSnap();
    PlayCallOffenseHandler(PlayCallRequest::PlayById, registers, play);
    EXPECT_EQ(passer.work.cadence.audiblePending, 0) << "a request that changes nothing is not signalled";

    awaitSnap();
    PlayCallOffenseHandler(PlayCallRequest::PlayById, registers, play | 0x8000);
    EXPECT_EQ(passer.work.cadence.gestureState, 1);
    EXPECT_EQ(passer.work.cadence.audiblePending, 1);
    const PlaybookSelection& selection = *PlaybookSelectionOf(0, 0);
    // Row 0 of the loaded formation is the reference for all players of the side. The index is
    // widened to int in the message because a uint8_t would print as a character.
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        EXPECT_EQ(PlayerRecordAt(0, i)->playingPosition, selection.formation.grid[0][i].depth) << int{i};
    // This test registered the players, so it forgets them here, before TearDown destroys the
    // state block group.
    ForgetPlayers();
}

TEST_F(PlaySelectionTest, FromTheSnapAMirroredPlayGivesEachPlayerTheRoleOfHisMirroredSpot)
{
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    ASSERT_TRUE(GamePlayPhasesStart());
    // One plain phase object fills every slot, so that the phase changes below run without the
    // game's own handlers. It is a local object, so the slots must be set back to null before the
    // test returns.
    PlayPhaseObject quiet;
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), &quiet);
    SetPlayMenuType(0, static_cast<int32_t>(PlayMenuType::Offense));
    SelectPlayById(0, FindPlayByName(kOffenseBookSide0, "HB Toss"));
    PlaybookSelection& selection = *PlaybookSelectionOf(0, 0);
    // A mirrored role needs three things: bit 0 of the set's flags, bit 0 of the play's flags and
    // the side's mirror value. All three are set here so that the end of the test can take one
    // away.
    selection.formation.setFlags |= 1u;
    selection.play.flags |= 1u;
    SideSelectionOf(0)->mirror = 1;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        selection.play.players[i].role = 100u + i;
        // Spot i is paired with spot 10 - i, and the middle spot 5 with itself. The player at spot
        // 2 therefore maps to spot 8, whose role is 100 + 8 = 108, while his own is 102.
        selection.formation.grid[0][i].mirroredSpot = static_cast<uint8_t>(10 - i);
    }
    const FieldPlayer& guard = *PlayerRecordAt(0, 2);
    SetPlayPhase(0, PlayPhase::PrePlay);
    EXPECT_EQ(PlayerSpotRole(guard), 102u) << "before the snap, the entry at his spot";
    SetPlayPhase(0, PlayPhase::DuringPlay);
    EXPECT_EQ(PlayerSpotRole(guard), 108u);
    // Only the play's bit is cleared; the set's bit and the mirror value stay. One refusal is
    // enough to bring back the role of his own spot.
    selection.play.flags &= ~1u;
    EXPECT_EQ(PlayerSpotRole(guard), 102u) << "a play that forbids the mirror is played as drawn";

    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), nullptr);
    GamePlayPhasesStop();
    ForgetPlayers();
}

TEST_F(PlaySelectionTest, TheDefencesFrontsShareTheWeightsAsItsSkivorLeans)
{
    PlayHistory& history = CreatePlayHistory();
    history.Reset();
    // Both candidates start with the same figures, so any difference in the result comes from the
    // front that each play uses.
    std::array<WeighedCandidate, 2> candidates{{
        {FindPlayByName(kDefenseBookSide0, "4-3 Cover 2"), 0, 30, 31},
        {FindPlayByName(kDefenseBookSide0, "3-4 Cover 2"), 0, 30, 31},
    }};
    WeighCandidatePlays(history, 1, candidates);
    // Without a skivor the lean is 80 to 20 between the four-line and the three-line front.
    EXPECT_EQ(candidates[0].weight, 36);
    EXPECT_EQ(candidates[1].weight, 8) << "12 x 0.75, truncated: the share of 0.2 is a hair under it in floats";
    PlayHistory::Destroy();
}

TEST_F(PlaySelectionTest, TheComputersCallLandsInTheSideSelection)
{
    ASSERT_TRUE(PlayScriptsBound()) << "the scripts of the game data file are bound with the books";
    SetPlayMenuType(0, static_cast<int32_t>(PlayMenuType::Offense));
    PlayScriptRegisters out;
    RunOffenseScript(out, 0);
    ASSERT_EQ(out[PlayScriptRegister::ResultKind], static_cast<int16_t>(PlayScriptResult::Word));
    // No particular play is expected, as the scripts make the choice. What must hold is that the
    // id in the result register is the id of the play loaded for the side; the kind is asserted
    // first because only a Word result carries that id as its value.
    EXPECT_EQ(PlaybookSelectionOf(0, 0)->play.playId, out[PlayScriptRegister::ResultValue])
        << "the chosen play is loaded for the side";
}

TEST_F(PlaySelectionTest, TheSituationTellsTheKickAfterASafetyFromAKickOffAndATry)
{
    constexpr int32_t kDownKickOff = 0;
    constexpr int32_t kDownTry = 6;
    constexpr int8_t kAfterSafety = -2;
    PlayCallSituation situation;
    // At down 0 the last result decides between the two kinds of kick: the flag is 1 for a
    // kick-off and becomes 2 once the last result is a safety.
    RulesSetDown(kDownKickOff);
    FillPlayCallSituation(situation, 0);
    EXPECT_EQ(situation.kickoffFlag, 1);
    ScrimSetLastResultKind(kAfterSafety);
    FillPlayCallSituation(situation, 0);
    EXPECT_EQ(situation.kickoffFlag, 2) << "the free kick after a safety";
    // The last result is still the safety, yet the kick flag falls back to 0, because at a try the
    // down rules it out.
    RulesSetDown(kDownTry);
    FillPlayCallSituation(situation, ScrimOffenseSide());
    EXPECT_EQ(situation.kickoffFlag, 0);
    EXPECT_EQ(situation.tryFlag, 1);
    EXPECT_EQ(situation.down, 4) << "the offense sees a try as its last down";
    // With two sides numbered 0 and 1, subtracting the offense's number gives the defence's. The
    // same down 6 is thus read as 4 by one side and as 1 by the other.
    FillPlayCallSituation(situation, 1 - ScrimOffenseSide());
    EXPECT_EQ(situation.down, 1) << "the defence sees it as a first";
}

TEST_F(PlaySelectionTest, TheDefaultListsAreTheKickOffsOnlyAtAKickOffAndTheFreeKickAfterASafety)
{
    struct Case {
        const char* what;
        int32_t down;
        int8_t lastResultKind;
        PlayMenuType offense;
        PlayMenuType defense;
    };
    // The last two rows share down 0 and differ only in the last result, so that value alone
    // separates the two kinds of kick-off lists.
    const Case cases[] = {
        {"a first down", 1, 0, PlayMenuType::Offense, PlayMenuType::Defense},
        {"a try is played from scrimmage", 6, 0, PlayMenuType::Offense, PlayMenuType::Defense},
        {"a kick-off", 0, 0, PlayMenuType::OffenseKickoff, PlayMenuType::DefenseKickoff},
        {"the free kick after a safety", 0, -2, PlayMenuType::OffenseKickoffAfterMarker,
         PlayMenuType::DefenseKickoffAfterMarker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets both the down and the last result, so no row depends on what the one
        // before it left behind.
        RulesSetDown(c.down);
        ScrimSetLastResultKind(c.lastResultKind);
        LoadDefaultPlayLists();
        EXPECT_EQ(SideSelectionOf(ScrimOffenseSide())->menuType, static_cast<int32_t>(c.offense));
        EXPECT_EQ(SideSelectionOf(ScrimDefenseSide())->menuType, static_cast<int32_t>(c.defense));
    }
}

TEST_F(PlaySelectionTest, TheSituationNamesTheControllerOfEachSideAndNoneForTheComputer)
{
    PlayCallSituation situation;
    FillPlayCallSituation(situation, 0);
    EXPECT_EQ(situation.offenseController, kNoSideController) << "the computer plays both sides";
    EXPECT_EQ(situation.defenseController, kNoSideController);
    // The controllers belong to the shared match field and outlive this test, so a copy is kept
    // and put back as soon as the situation has been filled.
    const auto saved = pending::MatchField().firstController;
    pending::MatchField().firstController[static_cast<size_t>(ScrimDefenseSide())] = 2;
    FillPlayCallSituation(situation, 0);
    pending::MatchField().firstController = saved;
    EXPECT_EQ(situation.offenseController, kNoSideController);
    EXPECT_EQ(situation.defenseController, 2) << "a person with controller 2 plays the defence";
}

TEST_F(PlaySelectionTest, TheSituationCarriesTheAggressionOfEachSidesHeadSkivor)
{
    using namespace tdb::literals;
    constexpr int32_t kHome = 3;
    constexpr int32_t kAway = 4;
    ASSERT_EQ(tdb::DbExec("update GINF set GHTG = ?, GATG = ?"_q, kHome, kAway), tdb::DbResult::Ok);
    // The load must follow the update of GINF, since it is what takes the two team keys over: home
    // becomes side 0 and away side 1.
    ASSERT_EQ(TeamDbLoad(), DbResult::Ok);
    // The four values for the two teams are all different, so each result below shows both which
    // team and which of the two columns it was read from.
    ASSERT_EQ(tdb::DbExec("update SKVR set COTA = 71, CDTA = 12 where TGID = ? and COPS = 0"_q, kHome),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set COTA = 23, CDTA = 64 where TGID = ? and COPS = 0"_q, kAway),
              tdb::DbResult::Ok);
    PlayCallSituation situation;
    ScrimSetOffenseSide(0);
    FillPlayCallSituation(situation, 1);
    EXPECT_EQ(situation.offenseAggression, 50) << "neutral until the head skivors are read";
    SituationSkvrValues(situation);
    EXPECT_EQ(situation.offenseAggression, 71) << "the home offense's head skivor";
    EXPECT_EQ(situation.defenseAggression, 64) << "the away defence's";
    ScrimSetOffenseSide(1);
    // Only the offense side has changed, and the situation is not filled again: this call alone
    // overwrites both aggression values.
    SituationSkvrValues(situation);
    EXPECT_EQ(situation.offenseAggression, 23);
    EXPECT_EQ(situation.defenseAggression, 12);

    ASSERT_EQ(tdb::DbExec("delete from SKVR where TGID = ? and COPS = 0"_q, kHome), tdb::DbResult::Ok);
    // Filling again puts both values back to the neutral 50. Without it the home defence would
    // still show the 12 read earlier, and the missing row would go unnoticed.
    FillPlayCallSituation(situation, 1);
    SituationSkvrValues(situation);
    EXPECT_EQ(situation.offenseAggression, 23);
    EXPECT_EQ(situation.defenseAggression, 50) << "a team without a head skivor stays neutral";
    TeamDbClear();
}

TEST_F(PlaySelectionTest, TheCaptainsAtTheTossComeByGameModeAndWeek)
{
    using namespace tdb::literals;
    constexpr int32_t kHome = 3;
    constexpr int32_t kAway = 4;
    ASSERT_EQ(tdb::DbExec("update GINF set GHTG = ?, GATG = ?"_q, kHome, kAway), tdb::DbResult::Ok);
    ASSERT_EQ(TeamDbLoad(), DbResult::Ok);
    // Six of the home team's players: three stored captains (the second injured) and the three leading players.
    // Each has his own depth in the match's depth chart, which the line-up keeps (plus 1) and so tells them apart.
    std::vector<int32_t> players;
    int32_t id = 0;
    tdb::DbScan rows("select PGID into ? from PLAY where TGID = ? and PPOS != 19 and PPOS != 20"_q, &id, kHome);
    // The size is tested before Next, so the scan stops at six players without fetching a seventh
    // row.
    while (players.size() < 6 && rows.Next())
        players.push_back(id);
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    ASSERT_EQ(players.size(), 6u);
    // Levels the whole team at 1 first, so that only the six chosen players can stand out in the
    // ranking by PAWR.
    ASSERT_EQ(tdb::DbExec("update PLAY set PAWR = 1 where TGID = ?"_q, kHome), DbResult::Ok);
    // Deleting from a table that has no matching rows reports no row, which is fine here and is
    // let through by AllowNoRow.
    ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("delete from DCGA"_q)), DbResult::Ok);
    for (int32_t k = 0; k < 6; ++k) {
        const int32_t player = players[static_cast<size_t>(k)];
        // The stored captains, k = 0 to 2, get 10; the others get 99, 98 and 97, which makes them
        // the leaders in that order. A captain can therefore never be taken for a leader.
        ASSERT_EQ(tdb::DbExec("update PLAY set PAWR = ? where PGID = ?"_q, k < 3 ? 10 : 102 - k, player), DbResult::Ok);
        int32_t position = 0;
        ASSERT_EQ(tdb::DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, player), DbResult::Ok);
        ASSERT_EQ(
            tdb::DbExec("insert into DCGA set TGID = ?, PGID = ?, PPOS = ?, ddep = ?"_q, kHome, player, position, k),
            DbResult::Ok);
    }
    ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("delete from TCPT where TGID = ?"_q, kHome)), DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("insert into TCPT set TGID = ?, CPT1 = ?, CPT2 = ?, CPT3 = ?"_q, kHome, players[0],
                          players[1], players[2]),
              DbResult::Ok);
    ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("delete from INJY where PGID = ?"_q, players[1])), DbResult::Ok);
    ASSERT_EQ(
        tdb::DbExec("insert into INJY set PGID = ?, TGID = ?, INJT = 1, INJL = 30, INIR = 0"_q, players[1], kHome),
        DbResult::Ok);
    struct Case {
        const char* name;
        int32_t mode;                   ///< MTYP
        int32_t week;                   ///< SEWT
        std::array<uint8_t, 3> depths;  ///< of the line-up's first three, as stored: depth + 1
    };
    // Depths 1 to 3 are the stored captains and 4 to 6 the leaders. In the regular week the second
    // captain is injured, so depth 2 gives way to 4, the first leader, and the other two places
    // stay as they are.
    constexpr Case kCases[] = {
        {"a regular week drops the injured captain for the first leader", 1, 25, {1, 4, 3}},
        {"the preseason keeps the stored captains", 1, 0, {1, 2, 3}},
        {"the all-star week takes the leading players", 1, 150, {4, 5, 6}},
        {"an exhibition takes the leading players", 0, 25, {4, 5, 6}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("update MOIN set MTYP = ?"_q, c.mode)), DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SEAI set SEWT = ?"_q, c.week), DbResult::Ok);
        CaptainsLineup();
        const FormationRecord* set = TeamPlaybook(0);
        ASSERT_NE(set, nullptr);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(set->grid[0][i].depth2, c.depths[i]) << "captain " << i;
    }
    // With the third place unset: the preseason fills it, a regular week fills only the injured captain's place.
    ASSERT_EQ(tdb::DbExec("update TCPT set CPT3 = ? where TGID = ?"_q, 0x7FFF, kHome), DbResult::Ok);
    // The last row of the table left the mode at 0, an exhibition, which does not use the stored
    // captains at all.
    ASSERT_EQ(tdb::DbExec("update MOIN set MTYP = 1"_q), DbResult::Ok);
    // The last line-up wrote leaders into the first three places, so the formation is loaded
    // afresh before its own entry for the third place is noted.
    ReloadSidePlaybook(static_cast<int32_t>(PlayMenuType::Offense), 0);
    const uint8_t formationOwn = TeamPlaybook(0)->grid[0][2].depth2;
    ASSERT_NE(formationOwn, 4) << "the formation's own entry must tell itself from the first leader's";
    ASSERT_EQ(tdb::DbExec("update SEAI set SEWT = 0"_q), DbResult::Ok);
    CaptainsLineup();
    EXPECT_EQ(TeamPlaybook(0)->grid[0][2].depth2, 4) << "the preseason's unset place takes the first leader";
    ASSERT_EQ(tdb::DbExec("update SEAI set SEWT = 25"_q), DbResult::Ok);
    // The preseason call had put the first leader in the third place. That this place shows the
    // formation's own entry again means a line-up does not build on the result of the one before.
    CaptainsLineup();
    EXPECT_EQ(TeamPlaybook(0)->grid[0][1].depth2, 4) << "the injured captain's place takes the first leader";
    EXPECT_EQ(TeamPlaybook(0)->grid[0][2].depth2, formationOwn) << "an unset place stays the formation's own";
    TeamDbClear();
}

}  // namespace
}  // namespace match
