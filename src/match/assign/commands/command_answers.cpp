/*
 * Validates a stored player assignment command by command, and supplies fixed-answer handlers and
 * a direction mirror in the signatures that handler rows take. The validator stops at the first
 * fault or at the assignment's end, whichever comes first. Nothing here keeps state between calls.
 */
#include "match/assign/commands/command_tables.h"

#include "match/assign/commands/player_commands.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

// Operand ranges of the stored commands that index something: receivers, formation roles, zones and balls.
constexpr uint8_t kMaxReceiverNumber = 5;
constexpr uint8_t kMaxPositionCode = 25;
constexpr uint8_t kMaxBallIndex = 2;
constexpr uint8_t kMaxHookZone = 5;
constexpr uint8_t kMaxDeepZone = 8;
constexpr uint8_t kDeepMiddleZone = 13;
constexpr std::array<uint8_t, 2> kFlatZones = {9, 10};
constexpr std::array<uint8_t, 2> kCurlFlatZones = {11, 12};

/// Whether the operands of one stored player command that index something lie in their ranges.
bool OperandsInRange(const AssignmentCommand& command)
{
    const uint8_t b1 = command.bytes[1];
    const uint8_t b2 = command.bytes[2];
    const auto oneOf = [](uint8_t b, const std::array<uint8_t, 2>& values) { return b == values[0] || b == values[1]; };
    // Byte 0 may still carry the last-command bit: 0x96 masks to 22 and gets the receiver check.
    switch (command.Opcode() & kAssignOpcodeMask) {
    case 22:
        return b1 <= kMaxReceiverNumber;
    case 25:
    case 26:
    case 97:
    case 98:
        return b1 <= kMaxPositionCode;
    case 37:
        return oneOf(b1, kFlatZones) && b2 <= kMaxReceiverNumber;
    case 38:
        return b1 <= kMaxHookZone;
    case 39:
        return oneOf(b1, kCurlFlatZones) && b2 <= kMaxReceiverNumber;
    case 40:
        // Values 9 to 12 are refused: 8 and 13 pass, 9 does not.
        return b1 <= kMaxDeepZone || b1 == kDeepMiddleZone;
    case 57:
        return b1 <= kMaxBallIndex;
    default:
        return true;
    }
}

}  // namespace

void DirectionMirror(AssignmentCommand& command)
{
    command.bytes[2] = MirrorDirectionByte(command.bytes[2]);
}

uint8_t AssignReturnFalse(AssignEntity&)
{
    return 0;
}

uint8_t AssignReturnTrue(AssignEntity&)
{
    // As an interrupt answer this agrees to stop; as a start answer it finishes the command at
    // once.
    return 1;
}

uint8_t AssignEventIgnore(AssignEntity&, int32_t)
{
    return 0;
}

AssignLoadCheck AssignCheckStoredAssignment(std::span<const AssignmentCommand> commands)
{
    const size_t count = std::min<size_t>(commands.size(), kPlayerScriptSlots);
    for (size_t at = 0; at < count; ++at) {
        const AssignmentCommand& command = commands[at];
        const uint8_t opcode = command.Opcode() & kAssignOpcodeMask;
        // A byte 0 of 0x80 also masks to 0 and ends the assignment here.
        if (opcode == 0)
            return at == 0 ? AssignLoadCheck::Empty : AssignLoadCheck::Ok;
        // Must precede the operand check, which accepts opcodes it has no case for.
        if (opcode >= kPlayerOpcodes)
            return AssignLoadCheck::BadOpcode;
        if (!OperandsInRange(command))
            return AssignLoadCheck::BadOperand;
        // Tested last so that the marked command is itself validated; anything behind it is
        // ignored.
        if ((command.Opcode() & kAssignLastMark) != 0)
            return AssignLoadCheck::Ok;
    }
    // Ten valid commands without a mark are a full script, hence Ok.
    return count == 0 ? AssignLoadCheck::Empty : AssignLoadCheck::Ok;
}

}  // namespace match
