// The assignment interpreter over a small table whose handlers answer as each case sets them and log their calls:
// head starts and their chains, the tick's pops and rewrites, and every editing operation on short and full scripts.
#include "match/assign/commands/assign_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace match {
namespace {

// Runs the assignment interpreter with handlers that log each call in the shared t and answer what
// the case stored there. The fixture resets t, registers the same rows for two kinds that differ
// in slot count, and points the entity at the script array. A case loads opcodes, calls an
// operation, then compares the remaining opcodes and the call log. Hooks let a handler edit the
// script while the interpreter is still inside its call.
constexpr uint8_t kOpcodes = 12;

/// What each opcode's handlers answer, and the calls they saw, as "s3" (start of opcode 3) and so on.
struct Script {
    std::array<uint8_t, kOpcodes> startAnswer{};
    // 0 refuses to give way to a new command and 1 agrees; for a start or an update, 1 means done
    // and 0 keeps the command running.
    std::array<uint8_t, kOpcodes> interruptAnswer{};
    std::array<uint8_t, kOpcodes> updateAnswer{};
    std::vector<std::string> calls;
    /// Run inside the next start or update, before it answers.
    std::function<void(AssignEntity&)> duringStart;
    std::function<void(AssignEntity&)> duringUpdate;
};
// The handlers are plain functions with no state of their own, so their answers and log live here,
// and SetUp must reset them for each test.
Script t;

template <uint8_t Op>
uint8_t Start(AssignEntity& entity)
{
    t.calls.push_back("s" + std::to_string(Op));
    // The hook is cleared before it runs, because it may itself start another command: a Replace
    // inside the start of 3 calls the start of 6, which must not run the same hook again.
    if (auto during = std::exchange(t.duringStart, nullptr))
        during(entity);
    return t.startAnswer[Op];
}
template <uint8_t Op>
uint8_t Interrupt(AssignEntity&)
{
    t.calls.push_back("i" + std::to_string(Op));
    return t.interruptAnswer[Op];
}
template <uint8_t Op>
uint8_t Update(AssignEntity& entity)
{
    t.calls.push_back("u" + std::to_string(Op));
    if (auto during = std::exchange(t.duringUpdate, nullptr))
        during(entity);
    return t.updateAnswer[Op];
}

template <uint8_t... Ops>
constexpr std::array<AssignHandlerRow, kOpcodes> Rows(std::integer_sequence<uint8_t, Ops...>)
{
    // The pack expands in order, so row n holds the handlers of opcode n. Handlers not named here
    // keep their defaults, which is how the dispatch case gets a row without an event handler.
    return {AssignHandlerRow{.start = Start<Ops>, .interrupt = Interrupt<Ops>, .update = Update<Ops>}...};
}
constexpr auto kRows = Rows(std::make_integer_sequence<uint8_t, kOpcodes>{});
constexpr AssignTable kStaff = {kOpcodes, kOtherScriptSlots, kRows.data()};
constexpr AssignTable kPlayers = {kOpcodes, kPlayerScriptSlots, kRows.data()};

AssignmentCommand Cmd(uint8_t opcode, uint8_t operand = 0)
{
    return {{opcode, operand, 0, 0}};
}

class AssignScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = Script{};
        t.interruptAnswer.fill(1);
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Staff, &kStaff);
        AssignRegisterTable(AssignKind::Player, &kPlayers);
        savedTimeStep_ = MatchTimeStep();
        // The tick runs no update at a step of 0, so the cases need a nonzero one. The step
        // outlives the test, hence the save above and the restore in TearDown.
        SetMatchTimeStep(2.0f);
        entity_.script = script_.data();
    }
    void TearDown() override
    {
        SetMatchTimeStep(savedTimeStep_);
        AssignTablesDestroy();
    }
    float savedTimeStep_ = 0;

    /// The opcodes up to the script's end.
    std::vector<uint8_t> Ops() const
    {
        std::vector<uint8_t> ops;
        for (const AssignmentCommand& command : script_) {
            if (command.Empty())
                break;
            ops.push_back(command.Opcode());
        }
        return ops;
    }
    // Writes the slots directly, so no handler runs, and clears the log last. Answers and hooks
    // set earlier in the case stay in force. The list must fit in kPlayerScriptSlots.
    void Load(std::initializer_list<uint8_t> ops)
    {
        script_ = {};
        size_t at = 0;
        for (uint8_t op : ops)
            script_[at++] = Cmd(op);
        t.calls.clear();
    }

    std::array<AssignmentCommand, kPlayerScriptSlots> script_{};
    AssignEntity entity_;
    static constexpr AssignKind kKind = AssignKind::Staff;
};

TEST_F(AssignScriptTest, StartsThatAnswerDoneEmptyTheScriptAndTheChainStopsAtTheEmptyCommand)
{
    t.startAnswer.fill(1);
    // The empty command is opcode 0 and has a row here, so its start is called too. Its answer of
    // 0 ends the chain after 3, 4 and 5 have each been popped.
    t.startAnswer[0] = 0;
    Load({3, 4, 5});
    AssignStartHead(kKind, script_.data(), entity_);
    EXPECT_TRUE(Ops().empty());
    EXPECT_EQ(t.calls, (std::vector<std::string>{"s3", "s4", "s5", "s0"}));
}

TEST_F(AssignScriptTest, AHandlerThatReplacesItsHeadAndAnswersDoneKeepsTheReplacementRunning)
{
    Load({3, 4});
    t.startAnswer[3] = 1;
    // Runs inside the start of 3: 3 is asked to give way, 6 takes its place and 4 is dropped. Only
    // then does the start of 3 answer done, when the head is already 6.
    t.duringStart = [](AssignEntity& e) { AssignReplace(AssignKind::Staff, e.script, Cmd(6), e); };
    AssignStartHead(kKind, script_.data(), entity_);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{6})) << "the start of 6 set the mark, so 6 is not popped";
    EXPECT_EQ(t.calls, (std::vector<std::string>{"s3", "i3", "s6"}));
    t.calls.clear();
    t.duringUpdate = [](AssignEntity& e) { AssignReplace(AssignKind::Staff, e.script, Cmd(7), e); };
    t.updateAnswer[6] = 1;
    AssignTick(kKind, script_.data(), entity_, false);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{7})) << "the replacement keeps running";
    EXPECT_EQ(t.calls, (std::vector<std::string>{"u6", "i6", "s7"}));
}

TEST_F(AssignScriptTest, TheTickPopsAFinishedHeadOrRemovesItWhereAnUpdateMovedIt)
{
    // A plain finish: the next command starts.
    Load({3, 4});
    t.updateAnswer[3] = 1;
    AssignTick(kKind, script_.data(), entity_, false);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{4}));
    EXPECT_EQ(t.calls, (std::vector<std::string>{"u3", "s4"}));

    // An update that pushes a command and answers done: the pushed one stays, the finished one goes.
    Load({3, 4});
    // The push makes the script 8, 3, 4 before the update answers, so popping the head would lose
    // 8; the finished 3 has to be taken out from behind it.
    t.duringUpdate = [](AssignEntity& e) { AssignPush(AssignKind::Staff, e.script, Cmd(8), e); };
    AssignTick(kKind, script_.data(), entity_, false);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{8, 4}));

    // An update that replaces its head with the same opcode: the new head is removed, and the one behind it takes
    // over unstarted.
    Load({3, 4});
    // The new head differs from the old one only in its operand, so removal by opcode takes it for
    // the finished command.
    t.duringUpdate = [](AssignEntity& e) { AssignReplaceHead(AssignKind::Staff, e.script, Cmd(3, 9), e); };
    AssignTick(kKind, script_.data(), entity_, false);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{4}));
    EXPECT_EQ(t.calls, (std::vector<std::string>{"u3", "i3", "s3"})) << "4 was never started";

    // A step of 0 runs no update.
    Load({3});
    SetMatchTimeStep(0.0f);
    AssignTick(kKind, script_.data(), entity_, false);
    EXPECT_TRUE(t.calls.empty());
}

TEST_F(AssignScriptTest, ReplaceAndPushOnAHeadThatRefuses)
{
    // Load keeps this refusal for the whole case. The operations differ in what becomes of 4 and
    // 5: Replace and Push drop them, ReplaceHead moves them back one slot, and ForceHead leaves
    // them where they are.
    t.interruptAnswer[3] = 0;
    Load({3, 4, 5});
    AssignReplace(kKind, script_.data(), Cmd(6), entity_);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{3, 6})) << "head, new command, end";
    Load({3, 4, 5});
    AssignPush(kKind, script_.data(), Cmd(6), entity_);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{3, 6}));
    Load({3, 4, 5});
    AssignReplaceHead(kKind, script_.data(), Cmd(6), entity_);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{3, 6, 4, 5}));
    Load({3, 4, 5});
    AssignForceHead(kKind, script_.data(), Cmd(6), entity_);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{6, 4, 5})) << "a refusal is not heeded";
    Load({3, 4, 5});
    AssignCancelPending(kKind, script_.data(), entity_);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{3})) << "the refusing head runs on alone";
}

TEST_F(AssignScriptTest, PushesAndInsertsOnAFullScriptLoseTheLastCommand)
{
    // Eight commands fill a Staff script, but the array behind it has ten slots, so a command
    // pushed past the eighth would show up in Ops().
    Load({1, 2, 3, 4, 5, 6, 7, 8});
    AssignPush(kKind, script_.data(), Cmd(9), entity_);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{9, 1, 2, 3, 4, 5, 6, 7}));
    Load({1, 2, 3, 4, 5, 6, 7, 8});
    AssignInsertAfterHead(kKind, script_.data(), Cmd(9), entity_);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{1, 9, 2, 3, 4, 5, 6, 7}));
    Load({1, 2, 3, 4, 5, 6, 7, 8});
    AssignAppend(kKind, script_.data(), Cmd(9), entity_);
    AssignInsertAt(kKind, script_.data(), Cmd(9), entity_, 3);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8})) << "append and insert leave a full script";
    EXPECT_TRUE(t.calls.empty());
}

TEST_F(AssignScriptTest, InsertAtStopsAtTheScriptsEndAndAtTheHeadStartsTheNewCommand)
{
    Load({3, 4});
    // Position 5 lies past the end, so the command goes into slot 2, the first empty one; a gap
    // before it would end the script early.
    AssignInsertAt(kKind, script_.data(), Cmd(9), entity_, 5);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{3, 4, 9}));
    EXPECT_TRUE(t.calls.empty());
    Load({3, 4});
    AssignInsertAt(kKind, script_.data(), Cmd(9), entity_, 0);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{9, 3, 4}));
    EXPECT_EQ(t.calls, (std::vector<std::string>{"i3", "s9"}));
    t.interruptAnswer[3] = 0;
    Load({3, 4});
    // Unlike a refused Push, this keeps the 4 behind the new command.
    AssignInsertAt(kKind, script_.data(), Cmd(9), entity_, 0);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{3, 9, 4})) << "a refusing head keeps its place";
}

TEST_F(AssignScriptTest, RemoveLeavesTheOperandsAndStartsNothing)
{
    Load({3, 4, 3});
    script_[2].bytes[1] = 77;
    AssignRemoveOpcode(kKind, script_.data(), 3);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{4, 3}));
    EXPECT_EQ(script_[1].bytes[1], 77);
    EXPECT_EQ(script_[7].bytes[0], 0);
    AssignRemoveOpcode(kKind, script_.data(), 11);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{4, 3})) << "no match changes nothing";
    EXPECT_TRUE(t.calls.empty());
}

TEST_F(AssignScriptTest, FindAndCountWalkUpToTheEndOrTheMark)
{
    Load({3, 4, 0x85, 6});
    // 0x85 is opcode 5 with bit 7 set, and the search matches it without that bit.
    EXPECT_EQ(AssignFind(kKind, script_.data(), 5, kAssignNotFound), 2);
    EXPECT_EQ(AssignFind(kKind, script_.data(), 3, 1), kAssignNotFound);
    EXPECT_EQ(AssignFind(kKind, script_.data(), 3, 5), kAssignNotFound) << "from an empty slot";
    EXPECT_EQ(AssignCountToMarked(kKind, script_.data()), 3) << "through the command that carries bit 7";
    std::array<AssignmentCommand, kPlayerScriptSlots> unmarked{};
    unmarked.fill(Cmd(4));
    // With no mark and no empty slot, the count stops at the kind's own slot count, so one array
    // gives 10 and then 8.
    EXPECT_EQ(AssignCountToMarked(AssignKind::Player, unmarked.data()), 10);
    EXPECT_EQ(AssignCountToMarked(kKind, unmarked.data()), 8);
}

TEST_F(AssignScriptTest, DispatchPopsOnDoneAndAnswersNothingPastTheEventHandler)
{
    Load({3, 4});
    EXPECT_EQ(AssignDispatch(kKind, script_.data(), AssignHandlerKind::Event, 1, entity_), 0) << "no event handler";
    EXPECT_EQ(AssignDispatch(kKind, script_.data(), static_cast<AssignHandlerKind>(5), 0, entity_), 0);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{3, 4}));
    // The interrupt answers 1 by the fixture's default, and dispatch takes that as done: 3 is
    // popped and 4 started.
    EXPECT_EQ(AssignDispatch(kKind, script_.data(), AssignHandlerKind::Interrupt, 0, entity_), 1);
    EXPECT_EQ(Ops(), (std::vector<uint8_t>{4}));
    EXPECT_EQ(t.calls, (std::vector<std::string>{"i3", "s4"}));
}

TEST_F(AssignScriptTest, AHeadWithoutARowEndsAndGivesWayInsteadOfIndexingPastTheTable)
{
    // Past the kind's opcodes, and a command that still carries the stored assignment's last mark: neither has a row.
    for (const uint8_t bad : {kOpcodes, uint8_t{200}, uint8_t{0x80 | 3}}) {
        // Rows run from 0 to 11, so 12 is the first opcode past them. 0x83 would reach row 3 if
        // bit 7 were masked off, but the row lookup, unlike the search, counts that bit.
        Load({bad, 4});
        AssignStartHead(kKind, script_.data(), entity_);
        EXPECT_EQ(Ops(), (std::vector<uint8_t>{4})) << int{bad};
        EXPECT_EQ(t.calls, (std::vector<std::string>{"s4"})) << int{bad};

        Load({bad, 4});
        AssignTick(kKind, script_.data(), entity_, false);
        EXPECT_EQ(Ops(), (std::vector<uint8_t>{4})) << "the tick ends it, " << int{bad};

        Load({bad, 4});
        // There is no interrupt handler to ask, and that counts as agreement; a refusal would have
        // left the bad command at the head with 6 behind it.
        AssignReplace(kKind, script_.data(), Cmd(6), entity_);
        EXPECT_EQ(Ops(), (std::vector<uint8_t>{6})) << "it gives way, " << int{bad};

        AssignmentCommand command = Cmd(bad, 9);
        AssignPrepareCommand(kKind, command);
        EXPECT_EQ(command.bytes[1], 9);
    }
}

}  // namespace
}  // namespace match
