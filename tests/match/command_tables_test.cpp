// The players' command table as the interpreter runs it: the held and done-at-once rows, the mirror of a play run
// the other way, the operand forms, and the check that refuses a stored assignment before its book is used.
#include "match/assign/command_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

AssignmentCommand Cmd(uint8_t opcode, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0)
{
    return {{opcode, b1, b2, b3}};
}

class CommandTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AssignTablesCreate(kAssignKindCount);
        AssignInstallPlayerTable(AssignKind::Player);
        entity_.script = script_.data();
    }
    void TearDown() override { AssignTablesDestroy(); }

    std::array<AssignmentCommand, kPlayerScriptSlots> script_{};
    AssignEntity entity_;
};

TEST_F(CommandTablesTest, AHeldCommandThatRefusesKeepsTheHeadUntilItIsForcedAndTheNoOpEndsAtOnce)
{
    script_[0] = Cmd(74);
    AssignReplace(AssignKind::Player, script_.data(), Cmd(75), entity_);
    EXPECT_EQ(script_[0].Opcode(), 74);
    EXPECT_EQ(script_[1].Opcode(), 75) << "the new command waits behind the refusing head";
    AssignForceHead(AssignKind::Player, script_.data(), Cmd(76), entity_);
    EXPECT_EQ(script_[0].Opcode(), 76);
    EXPECT_EQ(script_[1].Opcode(), 75);

    script_ = {};
    script_[0] = Cmd(77);
    AssignPush(AssignKind::Player, script_.data(), Cmd(48), entity_);
    EXPECT_EQ(script_[0].Opcode(), 77) << "48 is popped in the call that starts it";
    EXPECT_TRUE(script_[1].Empty());
}

TEST_F(CommandTablesTest, MirroringTurnsDirectionsAndSidesAndTwiceGivesThemBack)
{
    struct Case {
        AssignmentCommand stored;
        AssignmentCommand mirrored;
    };
    const std::vector<Case> cases = {
        {Cmd(3, 0x11, 0, 7), Cmd(3, 0x11, 64, 7)},  // straight along +x turns to -x
        {Cmd(19, 0, 32, 0), Cmd(19, 0, 32, 0)},     // straight downfield stays
        {Cmd(30, 0, 16, 0), Cmd(30, 0, 48, 0)},     //
        {Cmd(47, 0, 100, 0), Cmd(47, 0, 92, 0)},    // (64 - 100) & 0x7F
        {Cmd(18, 0, 0, 10), Cmd(18, 0, 0, 54)},     // the pass play's direction is byte 3
        {Cmd(90, 0, 0, 1), Cmd(90, 0, 64, 2)},      // and the side code swaps
        {Cmd(96, 2, 1, 0), Cmd(96, 1, 0, 0)},       //
        {Cmd(9, 82, 0, 3), Cmd(9, 82, 0, 3)},       // no prepare: nothing changes
    };
    for (const Case& c : cases) {
        AssignmentCommand command = c.stored;
        AssignPrepareCommand(AssignKind::Player, command);
        EXPECT_EQ(command.bytes, c.mirrored.bytes) << "opcode " << int{c.stored.Opcode()};
        if (c.stored.Opcode() != 96) {
            AssignPrepareCommand(AssignKind::Player, command);
            EXPECT_EQ(command.bytes, c.stored.bytes) << "opcode " << int{c.stored.Opcode()};
        }
    }
}

TEST(CommandOperands, FormsDecodeAsStored)
{
    EXPECT_FLOAT_EQ(OperandDistance(0x0B), 1.0f + 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(OperandDistance(0xFF), 32.0f);
    EXPECT_EQ(OperandDirection(32), 0x400000) << "a quarter turn";
    EXPECT_EQ(OperandDirection(0x80 | 32), 0x400000) << "bit 7 is not part of a direction";
    EXPECT_EQ(OperandHeading(0x40), 0x400000);
    EXPECT_FLOAT_EQ(OperandFraction(255), 1.0f);
}

TEST(CommandLoadCheck, RefusesOpcodesWithoutARowAndOperandsOutOfRange)
{
    struct Case {
        std::vector<AssignmentCommand> commands;
        AssignLoadCheck expected;
    };
    const std::vector<Case> cases = {
        {{Cmd(7), Cmd(86, 3, 64), Cmd(19 | kAssignLastMark, 40, 32)}, AssignLoadCheck::Ok},
        {{Cmd(7), Cmd(100 | kAssignLastMark)}, AssignLoadCheck::BadOpcode},
        {{Cmd(7), Cmd(127)}, AssignLoadCheck::BadOpcode},
        {{Cmd(22 | kAssignLastMark, 6)}, AssignLoadCheck::BadOperand},  // receivers are 1-5, 0 chooses
        {{Cmd(22 | kAssignLastMark, 0)}, AssignLoadCheck::Ok},
        {{Cmd(37 | kAssignLastMark, 11, 2)}, AssignLoadCheck::BadOperand},  // the flats are zones 9 and 10
        {{Cmd(39 | kAssignLastMark, 12, 5)}, AssignLoadCheck::Ok},
        {{Cmd(40 | kAssignLastMark, 9)}, AssignLoadCheck::BadOperand},
        {{Cmd(40 | kAssignLastMark, 13)}, AssignLoadCheck::Ok},
        {{Cmd(25 | kAssignLastMark, 26)}, AssignLoadCheck::BadOperand},  // no such formation role
        {{Cmd(57 | kAssignLastMark, 3)}, AssignLoadCheck::BadOperand},   // three balls
        {{Cmd(0)}, AssignLoadCheck::Empty},
        // Past the marked command nothing is read, so what follows it cannot fail the play.
        {{Cmd(7 | kAssignLastMark), Cmd(120)}, AssignLoadCheck::Ok},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(AssignCheckStoredAssignment(cases[i].commands), cases[i].expected) << "case " << i;
}

}  // namespace
}  // namespace match
