// The staff roster over the starter franchise: the user leads the league's first team.
#include "match/people/staff_roster.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/personnel/league/league_structure.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/crew/staff_commands.h"
#include "match/engine/players/motivation.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/phase_objects.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/game_messages.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/world/people/anim_services.h"
#include "pending/match.h"
#include "pending/match_people.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace match {
namespace {

/// A practice drill that runs; which one does not matter to these rules.
constexpr int32_t kAnyDrill = 1;

using franchise::SkivorId;
using franchise::StaffPost;
using franchise::TeamId;
using tdb::DbExec;
using tdb::DbResult;
using namespace tdb::literals;
using namespace core::literals;

// Gives each case a league whose structure is loaded and whose first team belongs to the user. The
// roster, the scene hooks, the in-game flag and the practice drill are reached through free
// functions and not through the test object, so the teardown has to put them back for the next
// case.
class StaffRosterTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), DbResult::Ok);
        team = franchise::LeagueTeamIdAt(0);
        // A fatal assertion inside a helper ends only that helper. The wrapper makes it end this
        // setup too, so no case runs on a team that was never handed over.
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(team));
        ASSERT_EQ(franchise::FranUserTeamId(), team);
    }
    void TearDown() override
    {
        // Cases that have already destroyed their roster come through here as well, so destroying
        // has to work when there is none. It happens before the franchise data that the
        // characters' rows came from is torn down.
        StaffRosterDestroy();
        StaffSetSceneHooks({});
        franchise::SetInGameRunning(false);
        pending::SetActivePracticeDrill(0);  // a drill that a case set must not run on into the next
        FranchiseTest::TearDown();
    }
    [[nodiscard]] SkivorId Holder(StaffPost post) const
    {
        // A post that nobody holds gives -1, which lets a case compare the result directly with a
        // character's row id.
        return franchise::FranSkivorByTeamRole(team, post).value_or(-1);
    }

    // The team that Holder looks in. The rebinding case changes it after the user has moved, so
    // that Holder then names the new team's staff.
    TeamId team = franchise::kNoTeam;
};

// Builds the counts for one side from pairs of byte and number. A byte is not always the role
// number: byte 4 stands for role 11 and byte 10 for role 4, while bytes 0 to 3, 7 and 12 match
// their roles in these cases.
StaffCounts Counts(std::initializer_list<std::pair<size_t, uint8_t>> bytes, uint8_t side = 0)
{
    StaffCounts counts;
    for (const auto& [byte, value] : bytes)
        counts.bytes[byte] = value;
    // Byte 16 carries the side. It is written after the pairs, so a pair that named byte 16 would
    // be overwritten.
    counts.bytes[16] = side;
    return counts;
}

TEST_F(StaffRosterTest, GroupsAreBuiltInRoleOrderAndNumberedOnAcrossTheSides)
{
    StaffRoster& roster = StaffRosterCreate();
    EXPECT_EQ(&StaffRosterCreate(), &roster) << "one roster";
    // One head, an OC, a DC, two tight ends, a special-teams skivor, a defensive-backs skivor, the owner and a
    // person without a post.
    const StaffCounts first = Counts({{0, 1}, {1, 1}, {2, 1}, {7, 2}, {3, 1}, {4, 1}, {14, 1}, {15, 1}});
    // The four kinds add up to the nine people of the group: one head, two coordinators, four
    // position skivors (two from byte 7 and one each from bytes 3 and 4) and two singles, who are
    // the owner and the person without a post.
    EXPECT_EQ(StaffCountHeads(first), 1);
    EXPECT_EQ(StaffCountCoordinators(first), 2);
    EXPECT_EQ(StaffCountPositionSkivors(first), 4);
    EXPECT_EQ(StaffCountSingles(first), 2);
    ASSERT_TRUE(roster.AddGroup(first));
    EXPECT_FALSE(roster.AddGroup(first)) << "a side's group is added once";
    ASSERT_TRUE(roster.AddGroup(Counts({{0, 1}, {12, 1}}, 1)));
    // Nine people on side 0 and two on side 1. A refused second group that still left people
    // behind would show here as 20.
    EXPECT_EQ(roster.Total(), 11);

    // The order is by role and not by the order of the pairs: byte 7 was given before byte 3, yet
    // role 3 comes first, and byte 4 lands as role 11 after the two of role 7.
    const int32_t expectedRoles[] = {0, 1, 2, 3, 7, 7, 11, kStaffOwnerRole, kStaffPlainRole, 0, 12};
    for (int32_t overall = 0; overall < 11; ++overall) {
        const auto [character, index] = roster.MemberAt(overall);
        ASSERT_NE(character, nullptr) << overall;
        EXPECT_EQ(character->Role(), expectedRoles[overall]) << overall;
        EXPECT_EQ(character->OverallIndex(), overall);
        // MemberAt gives the index within the side's group, while OverallIndex runs on across both
        // sides: overall 9 is index 0 of side 1 and overall 10 is index 1.
        EXPECT_EQ(index, overall < 9 ? overall : overall - 9);
        EXPECT_EQ(character->Side(), overall < 9 ? 0 : 1);
    }
    // One past the last person gives no character, but the index beside it is 9 and not a marker
    // for a miss. A caller has to test the pointer.
    EXPECT_EQ(roster.MemberAt(11), std::make_pair(static_cast<StaffCharacter*>(nullptr), uint16_t{9}));
    // Side 1's first character is overall index 9: kind 6, team 1, index 9.
    EXPECT_EQ(roster.MemberAt(9).first->Handle(), 0x00090106u);
    // The handle holds the overall index in its upper half, the side in the second byte and the
    // kind in the lowest. A lookup needs index and side to agree, as the next line shows with the
    // same index under side 0.
    EXPECT_EQ(roster.FindByHandle(0x00090106u), roster.MemberAt(9).first);
    EXPECT_EQ(roster.FindByHandle(0x00090006u), nullptr) << "index 9 is not on side 0";
    EXPECT_EQ(roster.FindByHandle(0x00020006u), roster.MemberAt(2).first);
    EXPECT_EQ(roster.MemberAt(-1).first, nullptr);

    const StaffGroup* group = roster.Group(0);
    // The two people of role 7 are at indexes 4 and 5. FindRole stops at the first of them, while
    // RoleIndex gives the one made last, so the two answers differ as soon as a role has more than
    // one holder.
    EXPECT_EQ(group->FindRole(7).first, 4) << "the first tight-ends skivor";
    EXPECT_EQ(group->RoleIndex(7), 5) << "the last one made for the role";
    EXPECT_EQ(group->FindRole(5), std::make_pair(kNoStaffIndex, static_cast<StaffCharacter*>(nullptr)));
    EXPECT_EQ(group->MemberAt(9), nullptr);
    EXPECT_EQ(StaffFindByRole(1, 12), roster.GroupMember(1, 1));
    EXPECT_EQ(StaffFindByRoleChecked(0, kStaffOwnerRole), nullptr) << "the checked form takes posts only";
    EXPECT_NE(StaffFindByRole(0, kStaffOwnerRole), nullptr);
    StaffCharacter* found = nullptr;
    // The index within the group is the result and the character comes back through the pointer:
    // after 0, 1, 2, 3, 7 and 7, role 11 is at index 6.
    EXPECT_EQ(StaffFindRoleIndex(0, 11, &found), 6);
    EXPECT_EQ(found, roster.GroupMember(0, 6));
    // The free functions may be called with no roster. They then answer with no role or a null
    // pointer and do not create one.
    StaffRosterDestroy();
    EXPECT_FALSE(StaffRosterExists());
    EXPECT_EQ(StaffFindRoleIndex(0, 0, &found), kNoStaffRole);
    EXPECT_EQ(StaffMemberAt(0), nullptr);
}

// Checks which database row a character is bound to. The same role can lead to different rows,
// depending on whether a match, the hall, a meeting or none of these is running when the group is
// added.
TEST_F(StaffRosterTest, EachCharacterStandsForTheRowOfHisRoleInTheSceneThatRuns)
{
    // Takes every holder of role 15 on the team out of that role, so that the person without a
    // post has to fall back to the head's row. An update that matches no row serves as well, since
    // then nobody held the role to begin with.
    ASSERT_EQ(tdb::AllowNoRow(DbExec("update SKVR set COPS = 3 where TGID = ? and COPS = 15"_q, team)), DbResult::Ok);
    StaffRoster& roster = StaffRosterCreate();
    ASSERT_TRUE(roster.AddGroup(Counts({{0, 1}, {1, 1}, {14, 1}, {15, 1}})));
    EXPECT_EQ(roster.GroupMember(0, 0)->RowId(), franchise::FranUserSkivorId());
    EXPECT_EQ(roster.GroupMember(0, 1)->RowId(), Holder(StaffPost::OffensiveCoordinator));
    EXPECT_EQ(roster.GroupMember(0, 2)->RowId(), franchise::FranOwnerOfTeam(team));
    EXPECT_EQ(roster.GroupMember(0, 3)->RowId(), Holder(StaffPost::Head)) << "nobody holds role 15";
    // The fallback lends him the head's row id but not the head's values: his motivation rating is
    // still 0 two lines below.
    EXPECT_EQ(roster.GroupMember(0, 2)->PositionRating(0), 0) << "the owner has no ratings";
    EXPECT_EQ(roster.GroupMember(0, 3)->Cmot(), 0) << "nor has the person without a post";
    StaffRosterDestroy();

    // In a match the coordinators stand apart with the head's row, and each side's team is the match's.
    const TeamId other = franchise::LeagueTeamIdAt(1);
    // A lambda without captures can read a static local. The value is assigned on its own line
    // because a static is initialised once, and a repeated run of the case must set it again.
    static TeamId away = 0;
    away = other;
    StaffSetSceneHooks({.matchTeam = [](uint8_t side) { return side == 0 ? franchise::LeagueTeamIdAt(0) : away; }});
    // The flag is raised before the groups are added because the rows are bound as the characters
    // are made. Outside a match the coordinator above got his own row, and here he gets the
    // head's.
    franchise::SetInGameRunning(true);
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{1, 1}})));
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}}, 1)));
    EXPECT_EQ(StaffMemberAt(0)->RowId(), Holder(StaffPost::Head));
    // The fallback is -2 and not the -1 that Holder uses, so a missing head on the other team
    // cannot pass by matching a row id of -1.
    EXPECT_EQ(StaffMemberAt(1)->RowId(), franchise::FranSkivorByTeamRole(other, StaffPost::Head).value_or(-2));
    StaffRosterDestroy();
    franchise::SetInGameRunning(false);

    // The hall of skivors shows the best of all time; a meeting with another team's skivor seats him on side 1.
    StaffSetSceneHooks({.officeRunning = [] { return true; }, .inHall = [] { return true; }});
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}})));
    // The ranking is built and sorted after the character was made. It supplies the row to compare
    // him with, its first entry being the best by total.
    ASSERT_EQ(franchise::FranSkivorRankingBuild(franchise::FranUserSkivorId()), DbResult::Ok);
    ASSERT_EQ(franchise::FranSkivorRankingSort(franchise::RankColumn::Total, franchise::FranUserSkivorId()),
              DbResult::Ok);
    // Taking the front of an empty list is undefined behaviour, so the case stops here if the
    // ranking has no rows.
    ASSERT_FALSE(franchise::FranSkivorRankedIds().empty());
    EXPECT_EQ(StaffMemberAt(0)->RowId(), franchise::FranSkivorRankedIds().front());
    (void)franchise::FranSkivorRankingRelease();
    StaffRosterDestroy();
    static SkivorId guest = 0;
    guest = *franchise::FranSkivorByTeamRole(other, StaffPost::DefensiveCoordinator);
    StaffSetSceneHooks({.officeRunning = [] { return true; },
                        .meetingGuest = [] { return std::optional<std::optional<SkivorId>>(guest); }});
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}})));
    // The counts ask for a defensive coordinator on side 1. The hook's guest takes that place
    // instead, both as to his row and as to his role.
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{2, 1}}, 1)));
    EXPECT_EQ(StaffMemberAt(0)->RowId(), franchise::FranUserSkivorId());
    EXPECT_EQ(StaffMemberAt(1)->RowId(), guest);
    EXPECT_EQ(StaffMemberAt(1)->Role(), 0) << "the guest stands as a head";
}

// A signing while the people stand: the user's skivor moves to another team, and a rebinding finds the new team's
// staff where the old team's stood, the head being the user himself.
TEST_F(StaffRosterTest, AHeadSkivorsTalkMovesAPlayerByHisRatingOfThePlayersPositionAndHisMotivation)
{
    RegisterMotivationState();  // in the fixture's match group
    ASSERT_NE(GetMotivationState(), nullptr);
    MotivationState& state = *GetMotivationState();
    constexpr int16_t kReceiver = 11;
    constexpr uint8_t kWideReceiver = 3;
    // One known player is enough: he is entered under number 11 with position 3, and any other
    // number is a player the match does not know.
    state.count = 1;
    state.records[0] = {0, 0, kReceiver, 60, 0, kWideReceiver, 0};

    StaffRoster& roster = StaffRosterCreate();
    ASSERT_TRUE(roster.AddGroup(Counts({{0, 1}})));
    StaffCharacter* head = StaffFindByRole(0, 0);
    ASSERT_NE(head, nullptr);
    head->SetPositionRating(kWideReceiver, 95);
    head->SetCmot(95);
    // The combined rating is the mean of the position rating and the motivation rating. Two 95s
    // give 95, and further down 75 and 55 give 65 and 81 and 41 give 61.
    ASSERT_EQ(head->CombinedRating(kWideReceiver), 95);
    // A mild talk to a calm player: a talk rating of 95 gives -1 + 0..4, tens of motivation; one of no rating (the
    // talk of nobody) -3 + 0..4.
    int32_t lowestRated = 0;
    int32_t lowestUnrated = 0;
    // The outcome of a talk is random, so the case looks for the lowest of many. If the five steps
    // are equally likely, the chance that 60 talks never show the lowest is 0.8 to the power 60,
    // under two in a million.
    for (int32_t talk = 0; talk < 60; ++talk) {
        // Each talk starts again from motivation 0. Otherwise the changes would add up over the
        // loop and the lowest result would say nothing about a single talk.
        state.records[0].motivation = 0;
        lowestRated = std::min(lowestRated, AdjustMotivation(kReceiver, TalkKind::UserMild, head));
        state.records[0].motivation = 0;
        lowestUnrated = std::min(lowestUnrated, AdjustMotivation(kReceiver, TalkKind::UserMild, nullptr));
    }
    // The lowest draw is 0, so a rating of 95 gives -1 + 0 = -1 step of ten. With no staff member
    // it is -3 + 0, which makes -30.
    EXPECT_EQ(lowestRated, -10);
    EXPECT_EQ(lowestUnrated, -30);

    // A staff member's player list records the same rating for each listed player.
    head->SetPositionRating(kWideReceiver, 75);
    head->SetCmot(55);
    EXPECT_EQ(PlayerRatingForStaff(0, kReceiver), 65);
    EXPECT_EQ(PlayerRatingForStaff(0, kReceiver + 1), 0) << "a player the match does not know";
    EXPECT_EQ(PlayerRatingForStaff(5, kReceiver), 0) << "no staff member of that index";

    // The list names its staff member by his overall index, the side beside it being his own: side 1's
    // coordinator, after side 0's head and side 1's, is index 2 (within his group he is 1).
    ASSERT_TRUE(roster.AddGroup(Counts({{0, 1}, {1, 1}}, 1)));
    StaffCharacter* coordinator = roster.GroupMember(1, 1);
    ASSERT_NE(coordinator, nullptr);
    ASSERT_EQ(coordinator->Role(), 1);
    // The values are chosen to tell the people apart: this coordinator gives (81 + 41) / 2 = 61,
    // while side 0's head, still at 75 and 55, would give 65.
    coordinator->SetPositionRating(kWideReceiver, 81);
    coordinator->SetCmot(41);
    std::array<std::byte, kPlayerListBytes> bytes{};
    // The payload writes into the byte array it is given, and that same array is handed on below
    // as the message.
    PlayerListPayload list(bytes);
    list.Clear();
    list.SetStaff(2);
    list.SetSide(1);
    ASSERT_TRUE(list.Append(static_cast<uint16_t>(kReceiver)));
    EXPECT_EQ(ApplyPlayerListMessage(bytes), std::vector<int32_t>{61});
}

// Rows are bound when a character is made and stay as they are when the database changes. The case
// moves the user to the second team and checks that RebindAll is what brings the characters along.
TEST_F(StaffRosterTest, ARebindingFollowsTheUsersNewTeam)
{
    StaffRoster& roster = StaffRosterCreate();
    ASSERT_TRUE(roster.AddGroup(Counts({{0, 1}, {1, 1}})));
    const SkivorId user = franchise::FranUserSkivorId();
    ASSERT_EQ(roster.GroupMember(0, 1)->RowId(), Holder(StaffPost::OffensiveCoordinator));
    const TeamId next = franchise::LeagueTeamIdAt(1);
    // The new team's own head is sent to the free agents first. Otherwise two people would hold
    // post 0 there, and a lookup of the head could find the wrong one.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where TGID = ? and COPS = 0"_q, franchise::kFreeAgentTeam, next),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, next, user), DbResult::Ok);
    // The user's skivor is looked up afresh after the move, and the fixture's team follows, so
    // that Holder gives the staff the rebinding is expected to find.
    franchise::FranUserSkivorReset();
    team = next;
    EXPECT_NE(roster.GroupMember(0, 1)->RowId(), Holder(StaffPost::OffensiveCoordinator)) << "the premise";
    roster.RebindAll();
    EXPECT_EQ(roster.GroupMember(0, 0)->RowId(), user);
    EXPECT_EQ(roster.GroupMember(0, 1)->RowId(), Holder(StaffPost::OffensiveCoordinator));
}

// Two ways of writing are told apart here. Trust goes to the row at once, while a head value is
// edited in the character, marks him dirty and reaches the row when SaveRow is called.
TEST_F(StaffRosterTest, TrustStaysInRangeAndOnlyAnEditedHeadWritesHisValuesBack)
{
    const SkivorId head = franchise::FranUserSkivorId();
    // Sets known values. The head values read them by index, 0 being CKNW and 1 being COTR, and
    // the combined rating for position 0 is the mean of CRQB and CMOT, (70 + 60) / 2 = 65.
    ASSERT_EQ(DbExec("update SKVR set TRUS = 95, COTR = 10, CKNW = 40, CMOT = 60, CRQB = 70 where CCID = ?"_q, head),
              DbResult::Ok);
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}, {1, 1}})));
    StaffCharacter& character = *StaffMemberAt(0);
    EXPECT_EQ(character.Trust(), 95);
    EXPECT_EQ(character.HeadValue(0), 40);
    EXPECT_EQ(character.CombinedRating(0), 65);
    ASSERT_EQ(character.AdjustTrust(10), DbResult::Ok);
    // 95 + 10 would be 105 and is held at 99. Below, 3 - 10 would be -7 and is held at 0. Both are
    // read back from the database with no SaveRow in between.
    EXPECT_EQ(franchise::FranSkivorTrust(head), 99);
    ASSERT_EQ(character.SetTrust(3), DbResult::Ok);
    ASSERT_EQ(character.AdjustTrust(-10), DbResult::Ok);
    EXPECT_EQ(franchise::FranSkivorTrust(head), 0);

    character.EditHeadValue(0, 90);  // knowledge is only read
    EXPECT_FALSE(character.Dirty());
    character.EditHeadValue(1, 25);
    // The row is changed behind the character's back, so that the 25 found after saving can only
    // come from his edit and not from a value that was already there.
    ASSERT_EQ(DbExec("update SKVR set COTR = 11 where CCID = ?"_q, head), DbResult::Ok);
    StaffMemberAt(1)->EditHeadValue(1, 77);  // not a head
    EXPECT_FALSE(StaffMemberAt(1)->Dirty());
    ASSERT_TRUE(character.Dirty());
    ASSERT_EQ(character.SaveRow(), DbResult::Ok);
    EXPECT_FALSE(character.Dirty());
    franchise::SkvrRow row;
    EXPECT_EQ(row.Field(head, "COTR"_cc), 25);
    // The row still holds 40, so the refused edit to 90 was not kept and written along with the
    // accepted one.
    EXPECT_EQ(row.Field(head, "CKNW"_cc), 40);
    // Another change behind his back, this time with no edit pending. Had SaveRow written anyway,
    // the 12 would have turned back into 25.
    ASSERT_EQ(DbExec("update SKVR set COTR = 12 where CCID = ?"_q, head), DbResult::Ok);
    ASSERT_EQ(character.SaveRow(), DbResult::Ok);
    EXPECT_EQ(row.Field(head, "COTR"_cc), 12) << "nothing is written without an edit";
}

TEST(StaffCounts, RoleCountsBecomeTheRecordsBytes)
{
    std::array<uint8_t, 16> byRole{};
    byRole[0] = 1;
    byRole[4] = 2;   // quarterbacks: byte 10
    byRole[11] = 1;  // defensive backs: byte 4
    byRole[14] = 3;  // the owner comes once
    const StaffCounts counts = StaffCounts::FromRoleCounts(byRole, 1);
    EXPECT_EQ(counts.bytes[0], 1);
    EXPECT_EQ(counts.bytes[10], 2);
    EXPECT_EQ(counts.bytes[4], 1);
    EXPECT_EQ(counts.bytes[14], 1);
    EXPECT_EQ(counts.Side(), 1);
    // One head, two quarterbacks, one for the defensive backs and one owner. The side's byte is
    // not counted among the people.
    EXPECT_EQ(counts.Total(), 5);
    // The posts run from 0 to 13. Role 14, the owner, is already outside them, as is a negative
    // number.
    EXPECT_EQ(StaffRoleValidate(13), 13);
    EXPECT_EQ(StaffRoleValidate(14), kNoStaffRole);
    EXPECT_EQ(StaffRoleValidate(-1), kNoStaffRole);
}

// --- beside the field ---

class StaffFieldTest : public StaffRosterTest {
protected:
    void SetUp() override
    {
        StaffRosterTest::SetUp();
        (void)core::AngleMathInit();
        pending::MatchField() = {};
        ASSERT_NE(ScrimmageInit(), nullptr) << "the ball spot and the mirroring of the half";
        // The flag has to be up before the characters are made, since that is when they are placed
        // beside the field. Side 0 gets two heads and side 1 one, which makes them overall 0, 1
        // and 2.
        franchise::SetInGameRunning(true);
        StaffRoster& roster = StaffRosterCreate();
        ASSERT_TRUE(roster.AddGroup(Counts({{0, 2}}, 0)));
        ASSERT_TRUE(roster.AddGroup(Counts({{0, 1}}, 1)));
    }
    void TearDown() override
    {
        pending::MatchField() = {};
        ScrimmageRelease();
        (void)core::AngleMathShutdown();
        StaffRosterTest::TearDown();
    }
};

// In a match side 0 stands at -x with heading 0 and side 1 at +x with half a turn, so both face
// the field, and mirroring swaps them. In a drill the spot is taken from the ball instead, and
// outside a match there is none.
TEST_F(StaffFieldTest, SidelineSpotsAndHeadingsFollowTheSideTheMirrorAndTheDrill)
{
    constexpr float kX = 30.166666f;
    struct Case {
        const char* name;
        bool inGame, mirrored, drill;
        int32_t overall;
        std::optional<std::array<float, 3>> spot;
        core::Angle heading;
    };
    // With the ball at (10, 20) the drill spot is 3 back in x and 9 back in y, which gives (7, 11)
    // whether or not the half is mirrored. The leader's heading of 3262236 is 70 degrees on a full
    // turn of 16777216.
    const Case cases[] = {
        {"side 0", true, false, false, 0, std::array<float, 3>{-kX, 0, 0}, 0},
        {"side 1", true, false, false, 2, std::array<float, 3>{kX, 0, 0}, core::kHalfTurn},
        {"side 0 mirrored", true, true, false, 1, std::array<float, 3>{kX, 0, 0}, core::kHalfTurn},
        {"side 1 mirrored", true, true, false, 2, std::array<float, 3>{-kX, 0, 0}, 0},
        {"drill leader", true, false, true, 0, std::array<float, 3>{7, 11, 0}, 3262236},
        {"drill other", true, true, true, 2, std::array<float, 3>{7, 11, 0}, 0},
        {"outside a match", false, false, false, 2, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        franchise::SetInGameRunning(c.inGame);
        ScrimBlock()->live.mirrored = c.mirrored ? 1 : 0;
        pending::SetActivePracticeDrill(c.drill ? kAnyDrill : 0);
        // The ball lies away from the middle, so the cases also show that the match spots ignore
        // it: their y stays 0 while the drill spot moves with it.
        ScrimBlock()->live.ballSpot = {10, 20};
        StaffCharacter* character = StaffMemberAt(c.overall);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->StaffSidelineSpot(), c.spot);
        EXPECT_EQ(character->StaffSidelineHeading(), c.heading);
    }
}

TEST_F(StaffFieldTest, PlacingPutsTheEntityOnItsSpotUnlessTheFigureHoldsIt)
{
    StaffCharacter& visitor = *StaffMemberAt(2);
    EXPECT_EQ(visitor.Entity().Handle(), visitor.Handle());
    // Shifts bind tighter than the or, so this reads as the kind, side 1 in the second byte and
    // overall index 2 in the upper half.
    EXPECT_EQ(visitor.Entity().Handle(), kStaffEntityKind | 1u << 8 | 2u << 16) << "side 1's index continues on";
    EXPECT_FLOAT_EQ(visitor.Entity().position.x, 30.166666f) << "placed when made in a match";
    EXPECT_EQ(visitor.Entity().motion.weight, 170.0f);
    EXPECT_EQ(visitor.Entity().controller, 255);
    EXPECT_TRUE(visitor.MadeInGame());

    // Under the mirror side 1 belongs at -x, so a placing that works would move the visitor. That
    // makes his unchanged x below a sign that the figure's flag 0x08 held him back.
    ScrimBlock()->live.mirrored = 1;
    pending::SceneFigure* figure = pending::FigureAt(visitor.Entity().figure);
    ASSERT_NE(figure, nullptr);
    figure->flags = 0x08;
    visitor.StaffPlaceOnSideline();
    EXPECT_FLOAT_EQ(visitor.Entity().position.x, 30.166666f) << "the figure holds its place";
    EXPECT_EQ(visitor.Entity().sideMarker, 1);
    figure->flags = 0;
    StaffPlaceAllOnSideline();
    EXPECT_FLOAT_EQ(visitor.Entity().position.x, -30.166666f);
    EXPECT_EQ(visitor.Entity().heading, 0);

    // One head on each side gets the marker 0: overall 0, and the visitor as the sole head of side
    // 1. The second head of side 0 keeps 1.
    StaffSetHeadMark(0);
    EXPECT_EQ(StaffMemberAt(0)->Entity().sideMarker, 0) << "side 0's first head";
    EXPECT_EQ(StaffMemberAt(1)->Entity().sideMarker, 1) << "not its second";
    EXPECT_EQ(visitor.Entity().sideMarker, 0);

    // Carries the visitor from -30.17 to +30.17 and turns him by half a turn, although this case
    // has left the mirrored flag at 1.
    StaffMirror();
    EXPECT_FLOAT_EQ(visitor.Entity().position.x, 30.166666f);
    EXPECT_EQ(visitor.Entity().heading, core::kHalfTurn);
}

TEST_F(StaffFieldTest, AWalkArrivesWithinTwoYardsAndSlowsInsideSix)
{
    StaffCharacter& head = *StaffMemberAt(0);
    head.Entity().position = {0, 0, 0};
    head.Entity().request = {};
    // The target is exactly 2 yards away, so the limit itself counts as arrived. The request was
    // cleared above to show that arriving leaves it untouched.
    EXPECT_TRUE(head.StaffWalkTo({0, 2}));
    EXPECT_EQ(head.Entity().request.mode, 0) << "an arrival requests nothing";
    EXPECT_EQ(head.Entity().request.speed, 0.0f);

    EXPECT_FALSE(head.StaffWalkTo({0, 4}));
    // Inside six yards the speed is the square root of the distance over 6: 4 yards give about
    // 0.816. The walk of 6 yards below gives the root of 1, the full speed.
    EXPECT_FLOAT_EQ(head.Entity().request.speed, std::sqrt(4.0f / 6.0f));
    EXPECT_EQ(head.Entity().request.mode, 2);
    EXPECT_EQ(head.Entity().request.direction, core::AngleAtan2(4, 0));
    EXPECT_EQ(head.Entity().request.facing, head.Entity().request.direction);

    EXPECT_FALSE(head.StaffWalkTo({-6, 0}));
    EXPECT_EQ(head.Entity().request.speed, 1.0f);
}

// The rate limit is a factor from the previous speed times a limit that shrinks as the turn grows.
// The factor is 0.5 at speed 0.5 and 0.75 at speed 1.0.
TEST_F(StaffFieldTest, MotionLimitsTightenWithTheTurnAndAFrameCapsTheSpeed)
{
    StaffCharacter& head = *StaffMemberAt(0);
    FieldEntity& entity = head.Entity();
    entity.previous = {0.5f, 0x100000, 0x100000, 0};
    entity.request.direction = 0x100000;
    head.StaffSetMotionLimits();
    EXPECT_FLOAT_EQ(entity.motion.rateLimit, 0.5f * 0.035f) << "straight on: limit 0.035";
    EXPECT_FLOAT_EQ(entity.motion.acceleration, 0.0027f);

    entity.previous = {1.0f, 0, core::kQuarterTurn, 0};
    entity.request.direction = 5;
    head.StaffSetMotionLimits();
    EXPECT_FLOAT_EQ(entity.motion.rateLimit, 0.75f * 0.0175f) << "past 89 degrees the limit is 0.0175";
    EXPECT_FLOAT_EQ(entity.motion.acceleration, 0.0027f);

    entity.previous = {1.0f, 0, core::kQuarterTurn / 2, 0};
    head.StaffSetMotionLimits();
    // At 45 degrees the limit lies between the two ends: 0.035 - 0.7071 * 0.0175 is about 0.0226,
    // and times 0.75 about 0.0170. The requested direction is still 5 from the step before, yet
    // here the change brakes, while past 89 degrees it did not.
    EXPECT_FLOAT_EQ(entity.motion.rateLimit, 0.75f * (0.035f - core::AngleSin(core::kQuarterTurn / 2) * 0.0175f));
    EXPECT_FLOAT_EQ(entity.motion.acceleration, -0.0027f) << "a changed direction brakes";

    entity.previous = {1.4f, 0, 0, 2};
    entity.contact.result = {0, 0};
    head.StaffUpdate(1.0f / 60);
    // A speed of 1.4 is cut to 0.95 in the previous motion and in the request alike. The previous
    // mode 2 does not carry over either: both modes are 0 after the frame.
    EXPECT_FLOAT_EQ(entity.previous.speed, 0.95f);
    EXPECT_FLOAT_EQ(entity.request.speed, 0.95f);
    EXPECT_EQ(entity.previous.mode, 0);
    EXPECT_EQ(entity.request.mode, 0);
}

// Runs the three steps of a frame together for a real walk, then checks only the requested
// direction, without moving him, for someone in his way.
TEST_F(StaffFieldTest, AWalkingCharacterMovesToHisPointAndBendsAroundSomeoneInHisWay)
{
    StaffCharacter& head = *StaffMemberAt(0);
    StaffCharacter& other = *StaffMemberAt(1);
    FieldEntity& entity = head.Entity();
    other.Entity().position = {-40, 40, 0};  // far out of his way
    entity.position = {-30, 0, 0};
    entity.heading = core::kQuarterTurn;
    entity.movementDirection = core::kQuarterTurn;
    const std::array<float, 2> point{-30, 12};
    int32_t frames = 0;
    // A frame of his: the command asks, the locomotion keeps the request, the update carries it out.
    while (frames < 600 && !head.StaffWalkTo(point)) {
        LocomotionStep(entity);
        head.StaffUpdate(1.0f / 60);
        ++frames;
    }
    EXPECT_LT(frames, 600) << "he gets there";
    EXPECT_GT(frames, 10) << "at a walk, not at once";
    EXPECT_LE(std::hypot(entity.position.x - point[0], entity.position.y - point[1]), 2.0f);

    // Someone close at his right shoulder, on the sideline's list of his half: the look-out bends his way 10 degrees
    // from him.
    entity.position = {-30, 0, 0};
    entity.heading = core::kQuarterTurn;
    other.Entity().position = {-29, -1, 0};
    // The walk looks for people in the sideline's lists, so a position changed by hand has to be
    // brought into them before the next call, here and again once the other one is moved away.
    SidelineAvoidListsRefresh();
    EXPECT_FALSE(head.StaffWalkTo(point));
    // 466033 is a 36th of the full turn, 10 degrees. Angles grow to the left, so from a quarter
    // turn he bends away from the person on his right.
    EXPECT_EQ(entity.request.direction, core::kQuarterTurn + 466033);
    other.Entity().position = {-40, 40, 0};
    SidelineAvoidListsRefresh();
    EXPECT_FALSE(head.StaffWalkTo(point));
    EXPECT_EQ(entity.request.direction, core::kQuarterTurn) << "with nobody in the way he walks straight";
}

TEST_F(StaffFieldTest, TheTurningStepTurnsHimTowardTheRequestedFacingWithoutMovingHim)
{
    StaffCharacter& head = *StaffMemberAt(0);
    FieldEntity& entity = head.Entity();
    entity.position = {-30, 0, 0};
    entity.heading = 0;
    entity.movementDirection = 0;
    entity.speed = 0;
    // One frame of turning with mode 3 and speed 0. The request is made anew each time, as a
    // command would do it each frame.
    const auto turn = [&] {
        RequestSteer(entity, 3, core::kQuarterTurn, core::kQuarterTurn, 0.0f);
        LocomotionStep(entity);
        head.StaffUpdate(1.0f / 60);
    };
    turn();
    const core::Angle first = entity.heading;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, core::kQuarterTurn) << "one step of the turn, not all of it";
    for (int32_t i = 0; i < 30; ++i)
        turn();
    // Equality and not nearness: the last step ends on the requested facing without swinging past
    // it, and later frames leave him there.
    EXPECT_EQ(entity.heading, core::kQuarterTurn);
    EXPECT_NEAR(entity.position.y, 0.0f, 1e-4f);
}

// Modes 0, 1, 5, 6 and 7 share the standing behaviour, 2 walks, and 3 and 4 turn. Modes 8 to 11
// have none, so a caller that looks one up has to expect null.
TEST_F(StaffFieldTest, ModesMapToTheThreeBehaviours)
{
    const StaffRoster& roster = *GetStaffRoster();
    StaffBehaviour* stand = roster.Behaviour(0);
    StaffBehaviour* walk = roster.Behaviour(2);
    StaffBehaviour* turn = roster.Behaviour(3);
    ASSERT_NE(stand, nullptr);
    EXPECT_NE(stand, walk);
    EXPECT_NE(walk, turn);
    const std::array<StaffBehaviour*, 12> expected{stand, stand, walk,    turn,    turn,    stand,
                                                   stand, stand, nullptr, nullptr, nullptr, nullptr};
    for (uint32_t mode = 0; mode < expected.size(); ++mode)
        EXPECT_EQ(roster.Behaviour(mode), expected[mode]) << "mode " << mode;
    FieldEntity entity;
    entity.motion.acceleration = 3;
    // Standing clears the acceleration that an earlier walk may have left. The 3 is there just to
    // be seen to vanish.
    stand->Step(entity);
    EXPECT_EQ(entity.motion.acceleration, 0.0f);
}

TEST(StaffTurnDirection, TheAngleOffTheHeadingPicksTheCodeAndCount)
{
    (void)core::AngleMathInit();
    constexpr core::Angle kDegree = core::kFullTurn / 360;
    struct Case {
        core::Angle heading, toward;
        uint8_t code, count;
    };
    // A positive difference is a turn to the left. Small turns give code 9 and turns near the back
    // code 1 on either side; between them left and right have codes of their own. The cases sit
    // inside the bands and do not fix where one ends.
    const Case cases[] = {
        {0, 10 * kDegree, 9, 3},
        {0, -10 * kDegree, 9, 3},
        {0, 45 * kDegree, 5, 3},
        {0, -45 * kDegree, 4, 3},
        {0, 100 * kDegree, 6, 3},
        {0, -100 * kDegree, 3, 3},
        {0, 150 * kDegree, 1, 2},
        {0, -150 * kDegree, 1, 2},
        {core::kHalfTurn, core::kHalfTurn + 100 * kDegree, 6, 3},
        {350 * kDegree, 35 * kDegree, 5, 3},
    };
    for (const Case& c : cases) {
        // The mask brings negative angles and those beyond a full turn into range: -10 degrees
        // becomes 350. The last case crosses zero the other way, from 350 to 35, and counts as 45
        // to the left.
        const StaffTurnCode turn = StaffTurnDirection(c.heading, c.toward & core::kAngleMask);
        EXPECT_EQ(turn.code, c.code) << c.heading << " -> " << c.toward;
        EXPECT_EQ(turn.count, c.count) << c.heading << " -> " << c.toward;
    }
    (void)core::AngleMathShutdown();
}

// A first controller of 255 stands for none, and without the control block the numbers do not
// count at all. Side 2 follows side 1 in the plain form and has no controller in the strict one,
// and the first controlled side is 2 when neither side has one.
TEST(SideControl, ASideHasAControllerOnlyWithTheBlockAndItsFirstController)
{
    struct Case {
        bool block;
        std::array<uint8_t, 2> first;
        std::array<bool, 3> has;     // sides 0, 1, 2
        std::array<bool, 3> strict;  // sides 0, 1, 2
        int32_t firstSide;
    };
    const Case cases[] = {
        {false, {0, 1}, {false, false, false}, {false, false, false}, 2},
        {true, {255, 255}, {false, false, false}, {false, false, false}, 2},
        {true, {255, 1}, {false, true, true}, {false, true, false}, 1},
        {true, {0, 255}, {true, false, false}, {true, false, false}, 0},
    };
    for (const Case& c : cases) {
        pending::MatchField() = {};
        pending::MatchField().controlBlock = c.block;
        pending::MatchField().firstController = c.first;
        for (int32_t side = 0; side < 3; ++side) {
            EXPECT_EQ(SideHasController(side), c.has[side]) << "side " << side;
            EXPECT_EQ(SideHasControllerStrict(side), c.strict[side]) << "side " << side;
        }
        EXPECT_EQ(FirstControlledSide(), c.firstSide);
    }
    // This test has no fixture to clean up after it, so it resets the shared match field itself.
    pending::MatchField() = {};
}

// Runs the staff's commands as in a match, with a state block group of its own, the command table
// for the staff and the in-game flag. The phases, the chain gang and the staff's own block are
// started by the cases that need them.
class StaffCommandTest : public StaffRosterTest {
protected:
    // The play phases take more state blocks than the fixture's own group holds.
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        StaffRosterTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 32,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 4 << 20, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        // The streams are made here, in the larger group, since the override above keeps the base
        // fixture from making its own.
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 1), nullptr);
        ASSERT_NE(ScrimmageInit(), nullptr) << "what the phases read as they change";
        (void)core::AngleMathInit();
        pending::MatchField() = {};
        AssignTablesCreate(kAssignKindCount);
        // The table has to be there before a roster is made: in a match a head starts his stance
        // as he is created.
        AssignInstallStaffTable(AssignKind::Staff);
        franchise::SetInGameRunning(true);
    }
    void TearDown() override
    {
        // The roster goes first, while the group that may hold its records still exists, and the
        // group goes near the end, after what was registered in it has been let go.
        StaffRosterDestroy();
        ForgetChainGang();  // a case may have made the chain gang's block, which goes with the group
        AssignTablesDestroy();
        // Objects that a case installed are its own locals. Their slots are emptied whether or not
        // the case used them, so that no pointer to one stays behind.
        for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
            InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), nullptr);
        GamePlayPhasesStop();
        ScrimmageRelease();
        franchise::ResetGameStateCaches();  // the phases read the game mode, which no later test may inherit
        pending::MatchField() = {};
        (void)core::AngleMathShutdown();
        // The snapshot case destroys the group itself and leaves null here, which keeps it from
        // being destroyed twice.
        if (group_ != nullptr)
            core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        StaffRosterTest::TearDown();
    }
    core::StateBlockGroup* group_ = nullptr;
};

/// The checksum that the staff's block gives of itself.
uint32_t SidelineChecksum(const core::StateBlockGroup& group)
{
    uint32_t checksum = 0;
    // The walk goes on while the callback returns true, so returning false at the tagged block
    // ends it. If no block has the tag, the result stays 0.
    core::CollForEach(*group.blocks, [&](const core::StateBlock& block) {
        if (block.tag != "stff"_cc)
            return true;
        // The callback serves for comparing two blocks and for a checksum. With null as the second
        // block it gives the checksum.
        checksum = block.callbacks.compareOrChecksum(block.data, nullptr);
        return false;
    });
    return checksum;
}

// The staff's look timers, motion and scripts change as a match runs: a snapshot must bring them back, the checksum
// must see them, and a character who outlives the block must keep what it held.
TEST_F(StaffCommandTest, InAMatchTheStaffKeepTheirStateInTheMatchBlockWhichASnapshotBringsBack)
{
    // The block is registered before any character is made, so that their records are placed in
    // it. The case relies on this when it compares addresses below.
    ASSERT_TRUE(StaffSidelineRegister());
    ASSERT_TRUE(StaffSidelineRegister()) << "a second start finds the block there";
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}})));
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}}, 1)));
    const StaffSidelineBlock* block = GetStaffSidelineBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 2);
    StaffCharacter& away = *StaffMemberAt(1);
    // The record's place in the block is the overall index, so side 1's first head takes record 1
    // and does not start again at 0.
    ASSERT_EQ(&away.Entity(), &block->records[1].entity);
    EXPECT_EQ(away.Entity().Script(), away.Script()) << "his commands reach the script in his record";
    EXPECT_EQ(away.Script()[0].Opcode(), 4) << "the head's stance, started in the block";

    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    const uint32_t taken = SidelineChecksum(*group_);
    // Two parts of the record are changed, a timer and a script slot, so that the checksum and the
    // restoring are tried on his body as well as on his commands.
    away.Entity().lookTimer += 7;
    away.Script()[1] = AssignmentCommand{{2, 0, 0, 0}};
    EXPECT_NE(SidelineChecksum(*group_), taken);
    const int32_t timer = away.Entity().lookTimer - 7;
    core::RestoreStateBlockGroup(*group_);
    EXPECT_EQ(away.Entity().lookTimer, timer);
    EXPECT_EQ(away.Script()[1].Opcode(), 0);
    EXPECT_EQ(SidelineChecksum(*group_), taken);

    away.Entity().lookTimer = 123;
    // The exchange hands the group over and leaves null in the fixture before the block's memory
    // goes. From here on his record has to be fetched through Entity again, as it no longer lies
    // in the block.
    core::DestroyStateBlockGroup(*std::exchange(group_, nullptr));
    EXPECT_EQ(GetStaffSidelineBlock(), nullptr);
    EXPECT_EQ(away.Entity().lookTimer, 123) << "what the block held goes with him";
    EXPECT_EQ(away.Entity().Script(), away.Script());
    EXPECT_EQ(away.Script()[0].Opcode(), 4);
}

// Opcode 4 is the head's pacing stance and 2 is what the others start with. In a match the head
// alone is also placed on the sideline.
TEST_F(StaffCommandTest, InAMatchTheHeadTakesHisStanceAndCoordinatorsStandApart)
{
    StaffRoster& roster = StaffRosterCreate();
    ASSERT_TRUE(roster.AddGroup(Counts({{0, 1}, {1, 1}, {3, 1}})));
    StaffCharacter& head = *roster.GroupMember(0, 0);
    StaffCharacter& coordinator = *roster.GroupMember(0, 1);
    StaffCharacter& special = *roster.GroupMember(0, 2);
    EXPECT_EQ(head.Script()[0].Opcode(), 4);
    EXPECT_EQ(coordinator.Script()[0].Opcode(), 2);
    EXPECT_EQ(special.Script()[0].Opcode(), 2) << "only the head takes the stance";
    EXPECT_EQ(coordinator.RowId(), Holder(StaffPost::Head)) << "a coordinator takes the head's row";
    EXPECT_FLOAT_EQ(head.Entity().position.x, -30.166666f);
    // His place is still the 0 it was made with, where the head already has the sideline's x.
    EXPECT_EQ(coordinator.Entity().position.x, 0.0f) << "not placed on the sideline";

    StaffRosterDestroy();
    pending::SetActivePracticeDrill(kAnyDrill);
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}})));
    EXPECT_EQ(StaffMemberAt(0)->Script()[0].Opcode(), 2) << "no stance in a drill";
}

TEST_F(StaffCommandTest, CommandsQueuedOnTheSidelineReachTheCharactersOwnScript)
{
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}})));
    StaffCharacter& head = *StaffMemberAt(0);
    ASSERT_EQ(head.Entity().Script(), head.Script()) << "his on-field record leads to his script";
    ASSERT_EQ(head.Script()[0].Opcode(), 4);
    AssignmentCommand react;
    react.bytes = {6, 0, 0, 0};
    StaffQueueCommand(head.Entity(), react);
    // The reaction waits in slot 1, while the gesture queued next goes in front of both. The
    // script then reads 5, 4, 6, so the pacing is pushed back and not lost.
    EXPECT_EQ(head.Script()[1].Opcode(), 6) << "behind the pacing head";
    AssignmentCommand gesture;
    gesture.bytes = {5, 0, 3, 4};
    StaffQueueCommand(head.Entity(), gesture);
    EXPECT_EQ(head.Script()[0].bytes, gesture.bytes) << "the pacing gives way to a gesture";
    EXPECT_EQ(head.Script()[1].Opcode(), 4);
    EXPECT_EQ(head.Script()[2].Opcode(), 6);
}

TEST_F(StaffCommandTest, AReactionTurnsHimToTheFieldThenSendsHimBackToPacing)
{
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}})));
    StaffCharacter& head = *StaffMemberAt(0);
    FieldEntity& body = head.Entity();
    struct Case {
        float x;
        core::Angle field;
    };
    // The field lies toward -x from the positive sideline, and toward +x from the other one and from x = 0.
    for (const Case& c : {Case{12.0f, core::kHalfTurn}, Case{-12.0f, 0}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.x);
        body.position = {c.x, 5.0f, 0.0f};
        // Puts him a quarter turn away from the field, wherever it lies for this case, so that he
        // has to turn before he can react.
        body.heading = (c.field + core::kHalfTurn / 2) & core::kAngleMask;
        AssignReplace(AssignKind::Staff, head.Script(), {{6, 0, 0, 0}}, head.ScriptEntity());
        AssignTick(AssignKind::Staff, head.Script(), head.ScriptEntity(), false);
        EXPECT_EQ(body.request.mode, 6) << "a quarter turn off: he turns on the spot";
        EXPECT_EQ(body.request.direction, c.field);
        EXPECT_FLOAT_EQ(body.request.speed, 1.0f);

        // 200000 is about 4.3 degrees, close enough to count as facing the field. The request is
        // cleared so that a mode of 0 shows that no further turn was asked for.
        body.heading = (c.field + 200000) & core::kAngleMask;  // within five degrees
        body.request = {};
        AssignTick(AssignKind::Staff, head.Script(), head.ScriptEntity(), false);
        EXPECT_EQ(body.request.mode, 0) << "facing the field he plays his reaction";
        AssignTick(AssignKind::Staff, head.Script(), head.ScriptEntity(), false);
        EXPECT_EQ(head.Script()[0].Opcode(), 6) << "until the reaction ends";
        // Nothing in the loop clears this mark again, so in the second and third rounds the new
        // reaction must also not end on the mark left from the round before.
        body.flags |= 0x4;  // the reaction's clip has ended
        AssignTick(AssignKind::Staff, head.Script(), head.ScriptEntity(), false);
        EXPECT_EQ(head.Script()[0].Opcode(), 4) << "back to pacing";
        // The reaction's slot is taken by the pacing itself, with no other command left behind it.
        EXPECT_TRUE(head.Script()[1].Empty());
    }
}

// The point is the ball's y less 3.5, plus 4.5 for each chain-gang member standing within 3 yards,
// held between -19 and 19.
TEST_F(StaffCommandTest, TheSidelineYFollowsTheBallAndMakesRoomForTheChainGangWithinTheSideline)
{
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 1}})));
    StaffCharacter& head = *StaffMemberAt(0);
    ASSERT_TRUE(RegisterChainGang());
    // The home x is read once for the unmirrored half and used to place the members, so the case
    // first makes sure of that half.
    ASSERT_FALSE(ScrimFieldMirrored());
    const float homeX = (*head.StaffSidelineSpot())[0];
    struct Case {
        float ballY;
        std::array<float, 2> dx;     ///< of two members from the point (home x, ball y - 3.5), the rest far off
        std::array<float, 2> speed;  ///< of those two
        float y;
    };
    // With the ball at 10 the start is 6.5; one member adds 4.5 to make 11 and two make 15.5. A
    // member 3.5 yards off or walking adds nothing. At the ends, -21.5 is held at -19 and 23.5 at
    // 19.
    const Case cases[] = {
        {10.0f, {50, 50}, {0, 0}, 6.5f},
        {10.0f, {1, -2}, {0, 0}, 15.5f},     // both stand within 3 yards: room for each
        {10.0f, {1, 3.5f}, {0, 0}, 11.0f},   // one too far
        {10.0f, {1, -2}, {0, 0.5f}, 11.0f},  // one walking
        {-18.0f, {50, 50}, {0, 0}, -19.0f},  // within the sideline's end
        {18.0f, {1, -1}, {0, 0}, 19.0f},     // 23.5 is past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ballY);
        ScrimSetBallSpot(0.0f, c.ballY);
        for (uint16_t i = 0; i < ChainGangCount(); ++i) {
            ChainGangRecord& member = ChainGangAt(i);
            // Members after the first two are put 50 yards off and standing still, so that they
            // cannot add room of their own.
            member.position = {homeX + (i < 2 ? c.dx[i] : 50.0f), c.ballY - 3.5f, 0.0f};
            member.speed = i < 2 ? c.speed[i] : 0.0f;
        }
        EXPECT_FLOAT_EQ(StaffSidelineY(head.Entity()), c.y);
    }
}

// Tries the conditions one after the other on the same character: no phases, the two phases before
// the snap, the moments after a play and a turn already under way. The refusals leave the slot
// behind his pacing empty.
TEST_F(StaffCommandTest, ATurnIsIssuedBehindTheHeadUnlessThePhaseOrTheScriptForbidsIt)
{
    ASSERT_TRUE(StaffRosterCreate().AddGroup(Counts({{0, 2}})));
    StaffCharacter& head = *StaffMemberAt(1);
    head.Entity().position = {0, 0, 0};
    head.Entity().heading = 0;
    pending::FieldEntity other;
    PlayPhaseObject quiet;
    // 1.745 radians is 100 degrees, and with him at the origin on heading 0 this is also the angle
    // off his heading.
    other.position = {std::cos(1.745f) * 5, std::sin(1.745f) * 5, 0};  // 100 degrees to the left

    head.StaffTurnToward(other);
    EXPECT_TRUE(head.Script()[1].Empty()) << "no phases: the match is over";
    ASSERT_TRUE(GamePlayPhasesStart());
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), &quiet);
    for (const PlayPhase phase : {PlayPhase::PrePlay, PlayPhase::PlayCall}) {
        SetPlayPhase(0, phase);
        ASSERT_EQ(CurrentPlayPhase(), phase);
        head.StaffTurnToward(other);
        EXPECT_TRUE(head.Script()[1].Empty()) << "phase " << static_cast<int32_t>(phase);
    }
    SetPlayPhase(0, PlayPhase::PostPlay);
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
    ASSERT_TRUE(PostPlayUnder2Seconds()) << "no post-play block: its first two seconds";
    head.StaffTurnToward(other);
    // The last two bytes are the code 6 and the count 3 that a turn of 100 degrees to the left
    // gives. Unlike a gesture that is queued, this command goes behind the pacing.
    const std::array<uint8_t, 4> turn{5, 1, 6, 3};
    EXPECT_EQ(head.Script()[1].bytes, turn) << "the head command runs on; the turn comes next";
    EXPECT_EQ(head.Script()[0].Opcode(), 4);

    AssignmentCommand turning;
    turning.bytes = turn;
    // Replacing makes the turn the sole command and drops the one waiting behind the pacing, so
    // slot 1 is empty before the second call and has to stay so.
    AssignReplace(AssignKind::Staff, head.Script(), turning, head.ScriptEntity());
    head.StaffTurnToward(other);
    EXPECT_TRUE(head.Script()[1].Empty()) << "no turn while one is the head";
}

}  // namespace
}  // namespace match
