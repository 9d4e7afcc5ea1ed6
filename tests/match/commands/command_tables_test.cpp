// The command operands: the mirror of a play run the other way, the operand forms, and the check that refuses a
// stored assignment before its book is used.
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/player_commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

AssignmentCommand Cmd(uint8_t opcode, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0)
{
    return {{opcode, b1, b2, b3}};
}

TEST(CommandMirror, TheDirectionByteTurnsForAPlayRunTheOtherWayAndTwiceGivesItBack)
{
    struct Case {
        uint8_t stored;
        uint8_t mirrored;
    };
    // 0 points along +x and turns to -x; 32 points downfield and stays; bit 7 is not part of a direction.
    const std::vector<Case> cases = {{0, 64}, {32, 32}, {16, 48}, {100, 92}, {127, 65}, {0x80 | 16, 48}};
    for (const Case& c : cases) {
        AssignmentCommand command = Cmd(3, 0x11, c.stored, 7);
        DirectionMirror(command);
        EXPECT_EQ(command.bytes[2], c.mirrored) << int{c.stored};
        EXPECT_EQ(command.bytes[1], 0x11) << "the distance stays";
        DirectionMirror(command);
        EXPECT_EQ(command.bytes[2], c.stored & 0x7F) << int{c.stored};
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

TEST(CommandMirror, ThePlayerTableMirrorsEachCommandThroughItsRow)
{
    AssignTablesCreate(kAssignKindCount);
    AssignInstallPlayerTable(AssignKind::Player);
    struct Case {
        AssignmentCommand stored;
        AssignmentCommand mirrored;
    };
    const std::vector<Case> cases = {
        {Cmd(3, 0x11, 0, 9), Cmd(3, 0x11, 64, 9)},  // direction in byte 2
        {Cmd(52, 1, 16, 2), Cmd(52, 1, 48, 2)},
        {Cmd(71, 1, 32, 2), Cmd(71, 1, 32, 2)},
        {Cmd(18, 0, 5, 0), Cmd(18, 0, 5, 64)},  // the pass play's direction is in byte 3
        {Cmd(20, 1), Cmd(20, 2)},               // the cut's side: 1 becomes 2, anything else 1
        {Cmd(20, 0), Cmd(20, 1)},
        {Cmd(22, 2), Cmd(22, 4)},  // receiver r becomes 6 - r, 0 stays
        {Cmd(22, 0), Cmd(22, 0)},
        {Cmd(90, 0, 0, 1), Cmd(90, 0, 64, 2)},  // direction and look side: 1 and 2 swap, anything else stays
        {Cmd(90, 0, 0, 2), Cmd(90, 0, 64, 1)},
        {Cmd(90, 0, 32, 0), Cmd(90, 0, 32, 0)},
        {Cmd(94, 3), Cmd(94, 0x83)},
        {Cmd(96, 1, 0, 5), Cmd(96, 2, 1, 5)},
        {Cmd(7, 5, 6, 7), Cmd(7, 5, 6, 7)},  // no prepare: unchanged
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        AssignmentCommand command = cases[i].stored;
        AssignPrepareCommand(AssignKind::Player, command);
        EXPECT_EQ(command.bytes, cases[i].mirrored.bytes) << "case " << i;
    }
    AssignTablesDestroy();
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
