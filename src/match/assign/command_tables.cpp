#include "match/assign/command_tables.h"

#include "match/assign/player_commands.h"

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

/// Swaps two values of a byte, leaving any other value.
constexpr uint8_t SwapValues(uint8_t b, uint8_t x, uint8_t y)
{
    return b == x ? y : b == y ? x : b;
}

/// Opcode 18, the ball holder's pass play: the direction in byte 3.
void MirrorByte3(AssignmentCommand& command)
{
    command.bytes[3] = MirrorDirectionByte(command.bytes[3]);
}

/// Opcodes 47, 52 and 71: the direction in byte 2, as the move commands.
void MirrorByte2(AssignmentCommand& command)
{
    command.bytes[2] = MirrorDirectionByte(command.bytes[2]);
}

/// Opcode 90, the route leg with a side: the direction, and side 1 and 2 swap (anything else becomes 1).
void MirrorRouteSide(AssignmentCommand& command)
{
    command.bytes[2] = MirrorDirectionByte(command.bytes[2]);
    command.bytes[3] = command.bytes[3] == 1 ? 2 : 1;
}

/// Opcode 20: side 1 and 2 swap (anything else becomes 1).
void MirrorSideByte1(AssignmentCommand& command)
{
    command.bytes[1] = command.bytes[1] == 1 ? 2 : 1;
}

/// Opcode 94 marks the command as mirrored in bit 7 of byte 1.
void MarkMirrored(AssignmentCommand& command)
{
    command.bytes[1] |= 0x80;
}

/// Opcode 96: 1 and 2 swap in byte 1, and byte 2 turns 1 into 0 and 0 into 1.
void MirrorSideAndFlag(AssignmentCommand& command)
{
    command.bytes[1] = SwapValues(command.bytes[1], 1, 2);
    command.bytes[2] = SwapValues(command.bytes[2], 0, 1);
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
    return 1;
}

uint8_t AssignEventIgnore(AssignEntity&, int32_t)
{
    return 0;
}

namespace {

constexpr AssignHandlerRow kNoCommand = {.start = AssignReturnFalse,
                                         .interrupt = AssignReturnTrue,
                                         .update = AssignReturnFalse,
                                         .check = AssignReturnFalse,
                                         .event = AssignEventIgnore};
/// A command that never ends by itself and gives way when asked.
constexpr AssignHandlerRow kHeld = kNoCommand;
/// A command that never ends by itself and refuses to give way.
constexpr AssignHandlerRow kHeldRefusing = {.start = AssignReturnFalse,
                                            .interrupt = AssignReturnFalse,
                                            .update = AssignReturnFalse,
                                            .check = AssignReturnFalse,
                                            .event = AssignEventIgnore};
constexpr AssignHandlerRow kDoneAtOnce = {.start = AssignReturnTrue,
                                          .interrupt = AssignReturnTrue,
                                          .update = AssignReturnTrue,
                                          .check = AssignReturnFalse,
                                          .event = AssignEventIgnore};

constexpr AssignHandlerRow WithPrepare(AssignHandlerRow row, AssignPrepareHandler prepare)
{
    row.prepare = prepare;
    return row;
}

// The player rows. Opcodes whose handlers are step handlers hold the shared answers until those land:
// 1, 2 (all but the interrupt), 13 and 14 (update), 15, 18-21, 22 (update), 23, 25-28, 30, 31, 33-36,
// 37-40 (updates), 41 (all but the interrupt), 42 (start, update), 43-47, 49, 52-56, 59, 61, 65-69, 71, 73, 79,
// 83 (update), 84 (update), 85, 90, 94, 96-99, the user-control polls (checks of 5, 17, 58, 60, 72) and the
// shared check and idle update of 0 and 95.
constexpr std::array<AssignHandlerRow, kPlayerOpcodes> PlayerRows()
{
    std::array<AssignHandlerRow, kPlayerOpcodes> rows{};
    rows.fill(kNoCommand);
    for (uint8_t op : {3, 4, 19, 27, 30, 67})
        rows[op] = WithPrepare(rows[op], DirectionMirror);
    for (uint8_t op : {47, 52, 71})
        rows[op] = WithPrepare(rows[op], MirrorByte2);
    rows[18] = WithPrepare(rows[18], MirrorByte3);
    rows[20] = WithPrepare(rows[20], MirrorSideByte1);
    rows[90] = WithPrepare(rows[90], MirrorRouteSide);
    rows[94] = WithPrepare(rows[94], MarkMirrored);
    rows[96] = WithPrepare(rows[96], MirrorSideAndFlag);
    rows[48] = kDoneAtOnce;
    rows[74] = kHeldRefusing;
    for (uint8_t op : {75, 76, 77, 80, 81, 82})
        rows[op] = kHeld;
    return rows;
}

constexpr auto kPlayerRows = PlayerRows();
constexpr std::array<AssignHandlerRow, kRefereeOpcodes> kRefereeRows = [] {
    std::array<AssignHandlerRow, kRefereeOpcodes> rows{};
    rows.fill(kNoCommand);
    return rows;
}();
constexpr std::array<AssignHandlerRow, kBallBoyOpcodes> kBallBoyRows = [] {
    std::array<AssignHandlerRow, kBallBoyOpcodes> rows{};
    rows.fill(kNoCommand);
    return rows;
}();
constexpr std::array<AssignHandlerRow, kChainGangOpcodes> kChainGangRows = [] {
    std::array<AssignHandlerRow, kChainGangOpcodes> rows{};
    rows.fill(kNoCommand);
    return rows;
}();
constexpr std::array<AssignHandlerRow, kStaffOpcodes> kStaffRows = [] {
    std::array<AssignHandlerRow, kStaffOpcodes> rows{};
    rows.fill(kNoCommand);
    return rows;
}();

constexpr AssignTable kPlayerTable = {kPlayerOpcodes, kPlayerScriptSlots, kPlayerRows.data()};
constexpr AssignTable kRefereeTable = {kRefereeOpcodes, kOtherScriptSlots, kRefereeRows.data()};
constexpr AssignTable kBallBoyTable = {kBallBoyOpcodes, kOtherScriptSlots, kBallBoyRows.data()};
constexpr AssignTable kChainGangTable = {kChainGangOpcodes, kOtherScriptSlots, kChainGangRows.data()};
constexpr AssignTable kStaffTable = {kStaffOpcodes, kOtherScriptSlots, kStaffRows.data()};

/// Whether the operands of one stored player command that index something lie in their ranges.
bool OperandsInRange(const AssignmentCommand& command)
{
    const uint8_t b1 = command.bytes[1];
    const uint8_t b2 = command.bytes[2];
    const auto oneOf = [](uint8_t b, const std::array<uint8_t, 2>& values) { return b == values[0] || b == values[1]; };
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
        return b1 <= kMaxDeepZone || b1 == kDeepMiddleZone;
    case 57:
        return b1 <= kMaxBallIndex;
    default:
        return true;
    }
}

}  // namespace

const AssignTable& PlayerCommandTable()
{
    return kPlayerTable;
}

const AssignTable& RefereeCommandTable()
{
    return kRefereeTable;
}

const AssignTable& BallBoyCommandTable()
{
    return kBallBoyTable;
}

const AssignTable& ChainGangCommandTable()
{
    return kChainGangTable;
}

const AssignTable& StaffCommandTable()
{
    return kStaffTable;
}

void AssignInstallPlayerTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kPlayerTable);
}

void AssignInstallRefereeTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kRefereeTable);
}

void AssignInstallBallBoyTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kBallBoyTable);
}

void AssignInstallChainGangTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kChainGangTable);
}

void AssignInstallStaffTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kStaffTable);
}

void AssignRemoveStaffTable(AssignKind kind)
{
    AssignUnregisterTable(kind);
}

AssignLoadCheck AssignCheckStoredAssignment(std::span<const AssignmentCommand> commands)
{
    const size_t count = std::min<size_t>(commands.size(), kPlayerScriptSlots);
    for (size_t at = 0; at < count; ++at) {
        const AssignmentCommand& command = commands[at];
        const uint8_t opcode = command.Opcode() & kAssignOpcodeMask;
        if (opcode == 0)
            return at == 0 ? AssignLoadCheck::Empty : AssignLoadCheck::Ok;
        if (opcode >= kPlayerOpcodes)
            return AssignLoadCheck::BadOpcode;
        if (!OperandsInRange(command))
            return AssignLoadCheck::BadOperand;
        if ((command.Opcode() & kAssignLastMark) != 0)
            return AssignLoadCheck::Ok;
    }
    return count == 0 ? AssignLoadCheck::Empty : AssignLoadCheck::Ok;
}

}  // namespace match
