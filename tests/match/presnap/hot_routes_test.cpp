// Audibles and hot routes: a stored audible keeps at most ten commands and ends after the one marked last, a hot
// route set again only changes its kind, and a sixth user route of a play is ignored.
#include "match/assign/commands/command_tables.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/assign/presnap/presnap_motion.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/presnap/hot_routes.h"

#include <vector>

#include "../engine_fixture.h"
#include "../world_fixture.h"

namespace match {
namespace {

// Audible and hot-route calls need their module running, so it starts once the world is up and
// stops before the world goes.
class HotRoutes : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(HotRtModuleStart());
        // Every man is on side 0 with an index of his own, so that what is stored for one can be
        // told from what is stored for another.
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            players_[i].kind = EntityKind::Player;
            players_[i].team = 0;
            players_[i].index = i;
        }
    }
    void TearDown() override
    {
        HotRtModuleStop();
        WorldFixture::TearDown();
    }
    // Records owned by the fixture, not by the registered players table; a test that goes through
    // PlayerRecordAt registers the table itself.
    std::array<FieldPlayer, kPlayersPerSide> players_{};
};

TEST_F(HotRoutes, AnAudibleKeepsTenCommandsAndEndsAfterTheMarkedOne)
{
    std::array<CommandBytes, 12> script{};
    // Opcodes run from 30 to 41, so a stored opcode tells which command it came from: the tenth,
    // at index 9, is 39.
    for (size_t i = 0; i < script.size(); ++i)
        script[i] = {static_cast<uint8_t>(30 + i), 1, 2, 3};
    AudibleStore(players_[4], script.data(), static_cast<int32_t>(script.size()));
    const StoredScript* stored = DefenseHotRouteScriptOf(players_[4]);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ((*stored)[9][0], 39) << "ten commands kept, none beyond";
    // Having a stored script is not enough to count as touched: the same man has one by now, and
    // this lookup still gives null.
    EXPECT_EQ(AudibleScriptIfTouched(players_[4]), nullptr);

    // The top bit of the opcode byte marks the last command. Command 2 goes in as 32 + 128 = 160
    // and must come back as 32, with a zero opcode in command 3 to stop the reader.
    script[2][0] |= 0x80;
    AudibleStore(players_[4], script.data(), static_cast<int32_t>(script.size()));
    // The pointer from the first store is read again here, so a second store has to overwrite the
    // same man's slot in place.
    EXPECT_EQ((*stored)[2][0], 32) << "the mark is cleared";
    EXPECT_EQ((*stored)[3][0], 0) << "and the script ends after it";
    EXPECT_EQ(DefenseHotRouteScriptOf(players_[5]), nullptr);

    // A mark on the tenth command ends the script there: nothing past the ten is zeroed, not the next slot's first.
    AudibleStore(players_[5], script.data(), kScriptCommands);
    // The earlier mark has to go first, or the script would still end after command 2 and never
    // reach the mark on the tenth.
    script[2][0] &= 0x7F;
    script[9][0] |= 0x80;
    // Player 5's script is stored before this one on purpose: a terminator written one past player
    // 4's ten commands would turn player 5's first opcode from 30 to 0.
    AudibleStore(players_[4], script.data(), static_cast<int32_t>(script.size()));
    EXPECT_EQ((*stored)[9][0], 39);
    EXPECT_EQ((*DefenseHotRouteScriptOf(players_[5]))[0][0], 30);
}

// Player 0 is set twice but must use one of the five places. With players 1 to 4 that makes five,
// so player 5 is refused; had the second call taken a new place, player 4 would already have been
// left out.
TEST_F(HotRoutes, AHotRouteSetAgainChangesItsKindAndASixthIsIgnored)
{
    HotRouteSet(&players_[0], 3);
    HotRouteSet(&players_[0], 7);
    for (uint8_t i = 1; i < 6; ++i)
        HotRouteSet(&players_[i], 1);
    HotRouteSet(&players_[6], 11);
    EXPECT_NE(HotRouteOf(players_[0]), nullptr);
    EXPECT_NE(HotRouteOf(players_[4]), nullptr);
    EXPECT_EQ(HotRouteOf(players_[5]), nullptr) << "only five user routes a play";
    EXPECT_EQ(HotRouteOf(players_[6]), nullptr) << "kind 11 is none";
    HotRoutesClear();
    EXPECT_EQ(HotRouteOf(players_[0]), nullptr);
}

TEST_F(HotRoutes, EachAudibleTypeBuildsItsCommandsAndEndsWithOpcodeZero)
{
    struct Case {
        int32_t type;
        // Commands left out of a row are all zeros, so a type that builds one command must also
        // leave the second and third blank.
        std::array<CommandBytes, 3> commands;
    };
    // A defender on the ball spot with no play assignment: no rush lane, no receiver near him, a blitz straight
    // ahead (270 degrees is 96 in 1/128 turns).
    const Case cases[] = {
        {0, {{{40, 0, 0, 0}}}},
        {8, {{{40, 8, 0, 0}}}},
        {9, {{{48, 50, 0, 0}, {30, 32, 96, 0}, {2, 0, 0, 0}}}},
        {11, {{{48, 50, 0, 0}, {38, 0, 32, 0}}}},
        {12, {{{48, 50, 0, 0}, {84, 5, 0, 0}}}},
        {14, {{{30, 16, 99, 0}, {2, 0, 0, 0}}}},
        {15, {{{30, 16, 92, 0}, {2, 0, 0, 0}}}},
    };
    FieldPlayer& defender = players_[6];
    defender.position = {ScrimBallSpot().x, ScrimBallSpot().y + 3};
    for (const Case& c : cases) {
        StoredScript script{};
        // Filling the script with sevens first makes any byte the builder fails to write show up,
        // including the closing zero opcode.
        script.fill({7, 7, 7, 7});
        ASSERT_TRUE(HotRouteBuildType(c.type, defender, BlitzFollow::Ignore, script)) << c.type;
        for (size_t i = 0; i < c.commands.size(); ++i)
            EXPECT_EQ(script[i], c.commands[i]) << "type " << c.type << ", command " << i;
        EXPECT_EQ(script[3][0], 0) << "type " << c.type << " ends with opcode 0";
    }
    StoredScript unused{};
    // Types on both sides of the range are refused with false; 17, just below 18, is built in the
    // next test.
    EXPECT_FALSE(HotRouteBuildType(18, defender, BlitzFollow::Ignore, unused));
    EXPECT_FALSE(HotRouteBuildType(-1, defender, BlitzFollow::Ignore, unused));
}

TEST_F(HotRoutes, AManCoverageAudibleNamesItsReceiverAsTheDefendersTarget)
{
    StoredScript script{};
    ASSERT_TRUE(HotRouteBuildType(17, players_[3], BlitzFollow::Ignore, script));
    EXPECT_EQ(script[0], (CommandBytes{22, 0, 11, 0}));
    AudibleStore(players_[3], script.data(), kScriptCommands);
    // Starts as a real player, so the null checked at the end can only have been written by the
    // calls: a failed lookup clears the caller's pointer rather than leaving the old receiver in
    // it.
    FieldPlayer* receiver = &players_[0];
    EXPECT_TRUE(HotRouteManTarget(players_[3], receiver));
    EXPECT_FALSE(HotRouteManTarget(players_[4], receiver)) << "no audible, no man target";
    EXPECT_EQ(receiver, nullptr);
}

// Needs the registered table because DefenseOverloadCode takes no arguments and finds the
// defenders for itself; neither the world nor the hot-route module is started.
class DefenseOverload : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    }
    void TearDown() override
    {
        ForgetPlayers();
        EngineStateTest::TearDown();
    }
};

TEST_F(DefenseOverload, TheCodeCountsTheLinebackersAndBacksNearTheLineOnEachSideOfTheBall)
{
    struct Spot {
        PositionCode role;
        float across;  ///< from the ball spot
        float beyond;  ///< past the ball spot, into the defence
    };
    struct Case {
        std::vector<Spot> spots;
        int32_t code;
    };
    // Negative offsets lie on the low-x side of the ball. How wide a man stands matters as well as
    // his side: linebackers at 1 and 1.5 give 0, while moving the second out to 5 gives 2.
    const Case cases[] = {
        {{}, 0},
        {{{PositionCode::MLB, -3, 1}, {PositionCode::LOLB, -4, 1}, {PositionCode::ROLB, 3, 1}}, 1},
        {{{PositionCode::MLB, -1, 1}, {PositionCode::ROLB, 3, 1}}, 3},
        {{{PositionCode::MLB, 1, 1}, {PositionCode::ROLB, 1.5f, 1}}, 0},
        {{{PositionCode::MLB, 1, 1}, {PositionCode::ROLB, 5, 1}}, 2},
        {{{PositionCode::MLB, -1, 1}, {PositionCode::LOLB, -1.5f, 1}, {PositionCode::ROLB, 5, 1}}, 0},
        // Too deep for a linebacker, deep enough for a back, too wide for anyone: only the corner counts.
        {{{PositionCode::MLB, -3, 3}, {PositionCode::CB, 3, 4}, {PositionCode::SS, -8, 1}}, 2},
    };
    const FieldPoint spot = ScrimBallSpot();
    const auto defense = static_cast<uint8_t>(ScrimDefenseSide());
    for (const Case& c : cases) {
        // Puts the whole defense back to tackles over the ball before each case, which wipes out
        // the previous case's men. Tackles do not count, as the empty first case shows: eleven of
        // them near the line still give 0.
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            FieldPlayer& player = *PlayerRecordAt(defense, i);
            player.playingPosition = static_cast<uint8_t>(PositionCode::DT);
            player.position = {spot.x, spot.y + 1, 0};
        }
        // The case's men take over the first slots, and the rest of the side stay tackles.
        for (size_t i = 0; i < c.spots.size(); ++i) {
            FieldPlayer& player = *PlayerRecordAt(defense, static_cast<uint8_t>(i));
            player.playingPosition = static_cast<uint8_t>(c.spots[i].role);
            player.position = {spot.x + c.spots[i].across, spot.y + c.spots[i].beyond, 0};
        }
        EXPECT_EQ(DefenseOverloadCode(), c.code) << "case with " << c.spots.size() << " counted";
    }
}

TEST_F(HotRoutes, ASafetyShiftMovesTheDeepZoneOfAPlayWhoseLastCommandItIs)
{
    // A stored assignment is read by the player scripts' own count, which knows the players' slots from their table.
    AssignTablesCreate(kAssignKindCount);
    // This fixture sets up neither the command tables, the players table nor the playbook, so the
    // test makes all three and gives them back at its end.
    AssignInstallPlayerTable(AssignKind::Player);
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(1, 1, 0, 0, 0);
    PlaybookSelection* called = PlaybookSelectionOf(1, 0);
    ASSERT_NE(called, nullptr);
    constexpr uint8_t kFreeSafety = 17;
    FieldPlayer& safety = *PlayerRecordAt(1, 9);
    safety.playingPosition = kFreeSafety;
    // Blanks the whole assignment first, so that the deep zone is its only command as well as its
    // marked last one.
    called->play.players[9].commands = {};
    called->play.players[9].commands[0].bytes = {40 | 0x80, 3, 0, 0};  // a deep zone of kind 3, marked last
    SafetyZoneShift(1);
    // The shifted zone arrives as a stored audible for the safety, read through the same lookup as
    // one stored by hand, with the end mark gone from its opcode (168 becomes 40).
    const StoredScript* shifted = DefenseHotRouteScriptOf(safety);
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ((*shifted)[0], (CommandBytes{40, 1, 0, 0})) << "type 1 maps kind 3 to 1";
    PlaybookBlockRelease();
    ForgetPlayers();
    AssignTablesDestroy();
}

// Two things must hold at the hand-out: the man is marked, and the set command heads his script.
// Each of the last two cases lacks one of them.
TEST_F(HotRoutes, AtTheSnapOnlyAMarkedSetDefenderTakesHisAudiblesZoneDropFlagged)
{
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    constexpr uint8_t kSet = 42;
    constexpr uint8_t kZoneDrop = 38;
    struct Case {
        uint8_t index;
        uint8_t head;
        bool marked;
        uint8_t flagged;  ///< byte 3 of his audible's zone drop after the snap's hand-out
    };
    constexpr Case kCases[] = {
        {2, kSet, true, 1 | 4},
        {3, kSet, false, 4},
        {4, 7, true, 4},  // marked on an earlier set, but walking to his spot now
    };
    const int32_t defense = ScrimDefenseSide();
    // The zone drop already carries 4 in byte 3, so the flag must be added to it: 4 | 1 = 5 for
    // the marked man, and 4 left as it was for the others. The command before it starts at 0 and
    // must stay there.
    const std::array<CommandBytes, 2> audible = {{{22, 1, 0, 0}, {kZoneDrop | 0x80, 2, 0, 4}}};
    for (const Case& c : kCases) {
        FieldPlayer& defender = *PlayerRecordAt(static_cast<uint8_t>(defense), c.index);
        defender.script[0] = AssignmentCommand{{kSet, 0, 0, 0}};
        if (c.marked)
            DefensiveSetMark(defender);
        // The head is replaced only after the marking, which is how player 4 comes to be marked
        // without standing in his set.
        defender.script[0] = AssignmentCommand{{c.head, 0, 0, 0}};
        AudibleStore(defender, audible.data(), static_cast<int32_t>(audible.size()));
    }
    // One call serves the whole side, so all three defenders are prepared before it and checked
    // after it. The formation and play are blank, which leaves the stored audibles as the commands
    // under test.
    HandOutPlayScripts(FormationRecord{}, PlayRecord{}, defense);
    for (const Case& c : kCases) {
        const StoredScript* stored = DefenseHotRouteScriptOf(*PlayerRecordAt(static_cast<uint8_t>(defense), c.index));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ((*stored)[0][3], 0) << "defender " << int{c.index} << ": only the zone drop is flagged";
        EXPECT_EQ((*stored)[1][3], c.flagged) << "defender " << int{c.index};
    }
    ForgetPlayers();
}

}  // namespace
}  // namespace match
