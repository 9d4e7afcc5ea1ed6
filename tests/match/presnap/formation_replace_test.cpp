// A man brought back to his formation spot before the snap: the line-up's commands replace his script, and an
// offense player waits on the snap again behind them, as he did before the change.
#include "match/assign/commands/assign_script.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/presnap/pre_snap.h"

#include "../engine_fixture.h"

#include <cstring>
#include <vector>

namespace match {
namespace {

const AssignTable& kTable = AgreeingAssignTable();

constexpr uint8_t kLineUp = 7;
constexpr uint8_t kFace = 6;
constexpr uint8_t kSnapper = 83;
constexpr uint8_t kStance = 9;
constexpr uint8_t kQuarterbackSnapWait = 69;
constexpr uint8_t kSnapWait = 68;
constexpr uint8_t kDefensiveSet = 42;
constexpr uint8_t kDefenderHold = 86;  ///< the walk to his spot, which a zone defender holds until the snap

class FormationReplace : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        StartLivePlay();
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0, 0);
        constexpr std::array<uint8_t, kPlayersPerSide> kRoles = {0, 1, 2, 3, 3, 5, 6, 7, 8, 9, 4};
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            PlayerRecordAt(0, i)->playingPosition = kRoles[i];
            PlayerRecordAt(1, i)->playingPosition = static_cast<uint8_t>(10 + i % 9);
        }
    }
    void TearDown() override
    {
        StopLivePlay();
        ForgetPlayers();
        AssignTablesDestroy();
        EngineStateTest::TearDown();
    }
    static std::vector<uint8_t> Opcodes(const FieldPlayer& player)
    {
        std::vector<uint8_t> out;
        for (const AssignmentCommand& command : player.script)
            if (!command.Empty())
                out.push_back(command.Opcode());
        return out;
    }
};

TEST_F(FormationReplace, ASideReplacedBeforeTheSnapTakesAgainWhatItWaitsOnBehindItsNewLineUp)
{
    // A play changed while the offense lines up re-places it, and the re-place cancels the snap waits that hold its
    // men in their stances: without them no man would stand set and the snap would never come. A defender re-placed
    // on his walk, as a flip of his formation does, loses his pre-snap set the same way, and would end his walk on an
    // empty script.
    const AlignmentEntry farAway{.x = 5.0f, .y = -5.0f};
    struct Case {
        const char* what;
        PlayPhase phase;
        uint8_t side;
        uint8_t index;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"a guard before the snap", PlayPhase::PrePlay, 0, 6, {kLineUp, kFace, kStance, kSnapWait}},
        {"the quarterback before the snap",
         PlayPhase::PrePlay,
         0,
         0,
         {kLineUp, kFace, kSnapper, kStance, kQuarterbackSnapWait}},
        {"a guard at the play call, whose waits the pre-play queues",
         PlayPhase::PlayCall,
         0,
         6,
         {kLineUp, kFace, kStance}},
        {"a defender before the snap", PlayPhase::PrePlay, 1, 6, {kLineUp, kFace, kStance, kDefensiveSet}},
        {"a defender at the play call, whose set the pre-play queues",
         PlayPhase::PlayCall,
         1,
         6,
         {kLineUp, kFace, kStance}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPlayPhase(0, c.phase);
        FieldPlayer& player = *PlayerRecordAt(c.side, c.index);
        player.script = {};
        if (c.side == 0)
            PlayerQueuePreSnapCommands(player);
        else
            player.script[0].bytes = {kDefenderHold, 0, 0, 0};
        ASSERT_EQ(Opcodes(player).size(), 1u) << "waiting on the snap before the change";
        MoveToFormationSpot(player, false, farAway, false);
        EXPECT_EQ(Opcodes(player), c.expected);
    }
}

TEST_F(FormationReplace, AShiftReplacesOnlyTheDefendersWhoseVariantItNames)
{
    // A shift call names a variant that some defenders of the set have: they walk to its spots, and every other
    // defender keeps the command he holds, rather than being lined up anew in the middle of his pre-snap set.
    constexpr uint16_t kShiftVariant = 7;
    constexpr uint8_t kShifted = 3;
    FormationRecord set{};
    set.variantCount = 1;
    set.variants[0].id = kShiftVariant;
    std::memcpy(set.variants[0].name.data(), "LB_L", 4);
    set.grid[1][kShifted] = AlignmentEntry{.x = -4.0f, .y = 5.0f};
    set.grid[1][kShifted].variantId = kShiftVariant;
    VariantNameList names{};
    std::memcpy(names.names[0].data(), "LB_L", 4);
    std::memcpy(names.names[1].data(), "Norm", 4);
    names.count = 2;
    SetPlayPhase(0, PlayPhase::PlayCall);
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer& defender = *PlayerRecordAt(1, i);
        defender.script = {};
        defender.script[0].bytes = {kDefenderHold, 0, 0, 0};
    }
    ReplaceChangedSide(set, 1, names);
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        SCOPED_TRACE(static_cast<int>(i));
        const std::vector<uint8_t> expected =
            i == kShifted ? std::vector<uint8_t>{kLineUp, kFace, kStance} : std::vector<uint8_t>{kDefenderHold};
        EXPECT_EQ(Opcodes(*PlayerRecordAt(1, i)), expected);
    }
    EXPECT_FLOAT_EQ(set.grid[0][kShifted].x, -4.0f) << "the shifted defender's spot is the variant's";
}

TEST_F(FormationReplace, TheSnapDelayGoesToMenLiningUpAndALockedCarryToTheTeeIsKept)
{
    // The kick-off's set-up gives each man still lining up a random wait before he takes his place, up to two seconds
    // of the 32-step unit; a man with the carry of the ball to the tee queued gets no wait, and the carry goes unless
    // its lock holds it.
    constexpr uint8_t kSnapDelay = 51;
    constexpr uint8_t kCarryToTee = 79;
    RulesSetDown(kDownKickOff);
    SetPlayPhase(0, PlayPhase::PrePlay);
    struct Case {
        const char* what;
        uint8_t queued;
        uint8_t lock;
        uint8_t queuedAfter;
        bool delayed;
    };
    const Case cases[] = {
        {"lining up", kLineUp, 0, 0, true},
        {"carrying to the tee", kCarryToTee, 0, 0, false},
        {"carrying to the tee, locked", kCarryToTee, 1, kCarryToTee, false},
        {"something else queued", kFace, 0, kFace, false},
    };
    for (uint8_t i = 0; i < std::size(cases); ++i) {
        FieldPlayer& player = *PlayerRecordAt(1, i);
        player.script = {};
        player.pendingLock = 0;
        PlayerSetPendingAction(player, AssignmentCommand{{cases[i].queued, 0, 0, 0}}, 4);
        player.pendingLock = cases[i].lock;
    }
    AddCenterSnapDelay(1);
    for (uint8_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const FieldPlayer& player = *PlayerRecordAt(1, i);
        EXPECT_EQ(PlayerPendingAction(player).Opcode(), cases[i].queuedAfter);
        const std::vector<uint8_t> opcodes = Opcodes(player);
        EXPECT_EQ(!opcodes.empty() && opcodes.front() == kSnapDelay, cases[i].delayed);
        if (cases[i].delayed) {
            EXPECT_LT(player.script[0].bytes[1], 64) << "at a kick-off the wait is 32 x r x 2 steps";
        }
    }
}

}  // namespace
}  // namespace match
