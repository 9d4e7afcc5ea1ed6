// The scripted actor animation: a person cast in an actor slot plays his entry of the slot's animation set for its
// length (or, holding the last frame, for ever), hands the ball on to the next actor whose entry holds it at that
// moment (or lets it fall loose when none does), and a ball carrier's scene is mirrored so that the ball stays in
// his arm. A slot that is gone ends the command at once.
#include "match/assign/commands/face_commands.h"

#include "../engine_fixture.h"
#include "core/four_cc.h"
#include "core/math/angle.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/crew/staff_commands.h"
#include "match/flow/phases/play_phase.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include <gtest/gtest.h>

#include <array>

namespace match {
namespace {

using namespace core::literals;

constexpr uint8_t kSlot = 3;
constexpr size_t kEntries = 2;
constexpr uint32_t kBall = static_cast<uint32_t>("BALL"_cc);

/// One slot as its keeper above the match would tell it.
struct FakeSlot {
    // Read by actorSlotGet alone: clearing it makes the slot vanish while the other hooks still
    // answer from their arrays.
    bool exists = true;
    ScriptedSlotView view{};
    std::array<ScriptedSlotEntry, kEntries> entries{};
    std::array<FieldEntity*, kEntries> actors{};
    std::array<uint32_t, kEntries> holding{};
    // Ball index plus one, with zero for nothing kept: the handover test stores 1 for ball 0.
    std::array<uint32_t, kEntries> kept{};
    uint32_t flagsSet = 0;
    int propSteps = 0;
};
FakeSlot fake;

// The lambdas capture nothing and work on the global fake, so a test can change the slot after the
// hooks are installed and the next call sees it.
ScriptedSlotHooks FakeHooks()
{
    return {
        .actorSlotGet = [](uint8_t slot) -> std::optional<ScriptedSlotView> {
            if (slot != kSlot || !fake.exists)
                return std::nullopt;
            return fake.view;
        },
        .entry = [](uint8_t, uint8_t entry, const FieldEntity* person) -> std::optional<ScriptedSlotEntry> {
            if (entry >= kEntries)
                return std::nullopt;
            // Only a query that names the entry's own actor counts as a step of the prop; a query
            // with a null person or somebody else reads the entry without counting.
            if (person != nullptr && person == fake.actors[entry])
                ++fake.propSteps;
            return fake.entries[entry];
        },
        .actorSlotFindProp =
            [](uint8_t, uint32_t prop) {
                // Looks through the entire slot, so the ball is found even when it belongs to
                // another actor's entry, as in the mirroring test, where entry 1 has it and actor
                // 0 is started.
                for (const ScriptedSlotEntry& entry : fake.entries)
                    if (entry.prop == prop)
                        return true;
                return false;
            },
        .setFlags = [](uint8_t, uint32_t flags) { fake.flagsSet = flags; },
        .actor = [](uint8_t, uint8_t entry) { return entry < kEntries ? fake.actors[entry] : nullptr; },
        .holding = [](uint8_t, uint8_t entry) { return fake.holding[entry]; },
        .setHolding = [](uint8_t, uint8_t entry, uint32_t flag) { fake.holding[entry] = flag; },
        .keptProp = [](uint8_t, uint8_t entry) { return fake.kept[entry]; },
        .keepProp = [](uint8_t, uint8_t entry, uint32_t prop) { fake.kept[entry] = prop; },
    };
}

class ScriptedActorAnim : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
        StartLivePlay();
        // Two ticks a frame turns the 6 ticks given to each entry below into 3 updates.
        SetMatchTimeStep(2.0f);
        // fake outlives a test, so what the last one left in it is wiped before the slot is filled
        // in.
        fake = {};
        fake.view.entries = kEntries;
        fake.view.propTable = true;
        fake.view.resourceRow = 1;
        for (size_t e = 0; e < kEntries; ++e) {
            fake.actors[e] = PlayerRecordAt(0, static_cast<uint8_t>(e));
            fake.entries[e].ticks = 6.0f;
        }
        ScriptedAnimSetSlotHooks(FakeHooks());
        AssignTablesCreate(6);
        AssignInstallPlayerTable(AssignKind::Player);
    }
    void TearDown() override
    {
        AssignTablesDestroy();
        // Empty hooks mean no keeper, so a later test does not start with this one's slot still
        // installed.
        ScriptedAnimSetSlotHooks({});
        StopLivePlay();
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    /// Actor e's view, his script headed by the scripted animation of entry e.
    AssignEntity Cast(size_t e, uint8_t hold = 0)
    {
        FieldPlayer& player = *PlayerRecordAt(0, static_cast<uint8_t>(e));
        // The bytes are opcode, slot, entry and hold flag; 50 is the scripted animation's row in
        // the player table. Writing the head anew lets a test cast the same player again after an
        // earlier scene put another command there.
        player.script[0] = AssignmentCommand{{50, kSlot, static_cast<uint8_t>(e), hold}};
        return AssignEntityOf(player);
    }
};

TEST(ScriptedActorAnimTables, EveryKindThatActsInScenesPlaysTheCommand)
{
    AssignTablesCreate(6);
    AssignInstallPlayerTable(AssignKind::Player);
    AssignInstallRefereeTable(AssignKind::Referee);
    AssignInstallStaffTable(AssignKind::Staff);
    struct Row {
        AssignKind kind;
        uint8_t opcode;
        AssignHandler start;
        AssignHandler update;
        AssignHandler interrupt;
    };
    // A staff figure of an office or menu scene has no on-field record: the staff row passes the others on.
    const std::array<Row, 3> rows = {{
        {AssignKind::Player, 50, ScriptedAnimStart, ScriptedAnimUpdate, ScriptedAnimInterrupt},
        {AssignKind::Referee, 17, ScriptedAnimStart, ScriptedAnimUpdate, ScriptedAnimInterrupt},
        {AssignKind::Staff, 3, StaffSceneStart, StaffSceneUpdate, StaffSceneInterrupt},
    }};
    for (const Row& expected : rows) {
        // The opcode is the row index, so the scene command is found at 50, 17 or 3 depending on
        // the kind of person.
        const AssignHandlerRow& row = AssignTableOf(expected.kind)->rows[expected.opcode];
        EXPECT_EQ(row.start, expected.start) << int{expected.opcode};
        EXPECT_EQ(row.update, expected.update) << int{expected.opcode};
        EXPECT_EQ(row.interrupt, expected.interrupt) << int{expected.opcode};
    }
    AssignTablesDestroy();
}

// Start returns 1 when the command is over and 0 when it runs on. Each refusal is set up alone and
// then undone, so the final start, with slot and length back, shows that the cause was the one
// removed.
TEST_F(ScriptedActorAnim, AGoneSlotOrAnUnknownAnimationEndsItAtOnce)
{
    AssignEntity actor = Cast(0);
    ScriptedAnimSetSlotHooks({});
    EXPECT_EQ(ScriptedAnimStart(actor), 1) << "nobody keeps the slots";
    ScriptedAnimSetSlotHooks(FakeHooks());
    fake.exists = false;
    EXPECT_EQ(ScriptedAnimStart(actor), 1) << "the slot is free";
    fake.exists = true;
    fake.entries[0].ticks.reset();
    EXPECT_EQ(ScriptedAnimStart(actor), 1) << "his animation set has no such animation";
    fake.entries[0].ticks = 6.0f;
    EXPECT_EQ(ScriptedAnimStart(actor), 0);
    EXPECT_FLOAT_EQ(PlayerRecordAt(0, 0)->work.scriptedAnim.duration, 6.0f);
    // The same missing slot that ends a start does not end an update: it returns 0 and the command
    // stays at work.
    fake.exists = false;
    EXPECT_EQ(ScriptedAnimUpdate(actor), 0) << "a slot that goes away mid-scene leaves him to its keeper";
}

TEST_F(ScriptedActorAnim, ItPlaysForTheAnimationsLengthOrHoldingForEverWhileItsPropsStillMove)
{
    for (const uint8_t hold : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int{hold});
        fake.propSteps = 0;
        AssignEntity actor = Cast(0, hold);
        ASSERT_EQ(ScriptedAnimStart(actor), 0);
        // Start may query the entry with the actor too; the reset leaves only the steps made by
        // updates.
        fake.propSteps = 0;
        int frames = 1;
        // The count goes up only after an update that returns 0. Without hold, updates 1 and 2
        // bring it to 3 and the third ends the scene, so 3 updates give 3 prop steps; with hold,
        // it stops at 20 after 19 updates.
        for (; frames < 20 && ScriptedAnimUpdate(actor) == 0; ++frames) {
        }
        EXPECT_EQ(frames, hold != 0 ? 20 : 3) << "6 ticks at 2 a frame";
        EXPECT_EQ(fake.propSteps, hold != 0 ? 19 : 3) << "the prop step runs every frame";
    }
    fake.view.propTable = false;
    AssignEntity actor = Cast(0);
    ASSERT_EQ(ScriptedAnimStart(actor), 0);
    EXPECT_EQ(ScriptedAnimUpdate(actor), 1) << "a slot without a prop table for its actors";
}

TEST_F(ScriptedActorAnim, TheEndPoseOfASceneLeavesAPlayerToGetUpAfterThePlayOnly)
{
    fake.view.endPose = 5;
    for (const PlayPhase phase : {PlayPhase::PostPlay, PlayPhase::DuringPlay}) {
        SetPlayPhase(0, phase);
        AssignEntity actor = Cast(0);
        FieldPlayer& player = *PlayerRecordAt(0, 0);
        // Both phases use the same record, so the 0x800 flag set in the first pass must be cleared
        // or the second would find it.
        player.posture = 1;
        player.flags = 0;
        ASSERT_EQ(ScriptedAnimStart(actor), 0);
        // The end pose is dealt with by the time an update returns 1, so the checks wait for that
        // update, the third at 2 ticks a frame.
        while (ScriptedAnimUpdate(actor) == 0) {
        }
        const bool after = phase == PlayPhase::PostPlay;
        EXPECT_EQ((player.flags & 0x800) != 0, after);
        EXPECT_EQ(player.script[0].Opcode() == 11, after) << "the get-up takes the head";
        if (!after) {
            EXPECT_EQ(player.request.mode, 1) << "he walks on in his direction";
        }
    }
}

TEST_F(ScriptedActorAnim, ABallLeavingAHandGoesToTheActorWhoseEntryHoldsItThenOrFallsLoose)
{
    struct Case {
        float takerFrom;
        bool handedOver;
    };
    // The first actor holds the ball for frames 0 to 2 and lets go at frame 3, the end of his 8 ticks.
    for (const Case c : {Case{3.0f, true}, Case{4.0f, false}}) {
        SCOPED_TRACE(c.takerFrom);
        for (size_t e = 0; e < kEntries; ++e)
            fake.entries[e].prop = kBall;
        fake.entries[0].attachFrom = 0.0f;
        fake.entries[0].attachTo = 2.0f;
        // Frame 3 decides: a taker from 3 covers frames 3 to 5 and gets the ball, one from 4
        // covers 4 to 6 and is a frame late.
        fake.entries[1].attachFrom = c.takerFrom;
        fake.entries[1].attachTo = c.takerFrom + 2.0f;
        fake.entries[0].ticks = 8.0f;
        fake.entries[1].ticks = 100.0f;
        // The first case ends with the second actor marked as holding and keeping the ball, so
        // both arrays start afresh.
        fake.holding = {};
        fake.kept = {1, 0};  // ball 0
        BallRecord& ball = BallAt(0);
        BallSetHolderRef(&ball, fake.actors[0]);
        AssignEntity giver = Cast(0);
        ASSERT_EQ(ScriptedAnimStart(giver), 0);
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_EQ(ScriptedAnimUpdate(giver), 0);
        EXPECT_EQ(fake.holding[0], 1u) << "in hand through frame 2";
        EXPECT_NE(fake.actors[0]->sideMarker, 0);
        EXPECT_EQ(ScriptedAnimUpdate(giver), 1) << "frame 3: out of his hand, and his 8 ticks are played";
        EXPECT_EQ(fake.holding[0], 0u);
        EXPECT_EQ(fake.kept[0], 0u);
        EXPECT_EQ(fake.actors[0]->sideMarker, 0);
        if (c.handedOver) {
            EXPECT_EQ(BallHolder(&ball), fake.actors[1]);
            EXPECT_EQ(fake.holding[1], 1u);
            EXPECT_EQ(fake.kept[1], 1u);
            EXPECT_EQ(fake.actors[1]->sideMarker, 1) << "hand byte 0 on a slot that is not mirrored: the first hand";
        } else {
            EXPECT_EQ(BallGetState(&ball, nullptr), 3) << "loose";
            EXPECT_EQ(fake.kept[1], 0u);
        }
    }
}

TEST_F(ScriptedActorAnim, ABallCarriersSceneIsMirroredUnlessItLoopsOrItsRowKeepsItsSide)
{
    struct Case {
        uint8_t row;
        bool looping;
        uint32_t flagsSet;
        uint8_t arm;
    };
    fake.entries[1].prop = kBall;
    // Starting from arm 1, row 1 gets flag 0x2 and the arm stays; rows 3 and 5 get neither change;
    // a looping clip leaves the flags alone and moves the ball to arm 2 instead.
    for (const Case c : {Case{1, false, 0x2, 1}, Case{3, false, 0, 1}, Case{5, false, 0, 1}, Case{1, true, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << int{c.row} << " " << c.looping);
        fake.view.resourceRow = c.row;
        fake.view.loopingClip = c.looping;
        // The hook writes only when called, so the 0x2 of the first case would otherwise still
        // stand in the later ones.
        fake.flagsSet = 0;
        AssignEntity actor = Cast(0);
        PlayerRecordAt(0, 0)->sideMarker = 1;
        ASSERT_EQ(ScriptedAnimStart(actor), 0);
        EXPECT_EQ(fake.flagsSet, c.flagsSet);
        EXPECT_EQ(PlayerRecordAt(0, 0)->sideMarker, c.arm);
    }
}

}  // namespace
}  // namespace match
