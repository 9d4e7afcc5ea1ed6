// The command tables of the five kinds of scripted people: one row of handlers per opcode, installed into the
// interpreter's directory by each kind's population builder. Players have 100 opcodes, referees 22, ball boys and the
// chain gang 6 each, sideline staff 8. Opcode 0 of every table is no command. The rows of player opcodes whose
// handlers are step handlers name those handlers; the shared answer handlers fill the slots that do nothing.
#pragma once

#include <cstdint>
#include <span>

#include "match/assign/commands/assign_script.h"

namespace match {

inline constexpr uint16_t kPlayerOpcodes = 100;
inline constexpr uint16_t kRefereeOpcodes = 22;
inline constexpr uint16_t kBallBoyOpcodes = 6;
inline constexpr uint16_t kChainGangOpcodes = 6;
inline constexpr uint16_t kStaffOpcodes = 8;

// Operand forms of the commands.
/// A 7-bit direction byte as a 24-bit binary angle (128 steps a turn).
[[nodiscard]] constexpr int32_t OperandDirection(uint8_t b)
{
    return int32_t{static_cast<uint8_t>(b & 0x7F)} << 17;
}
/// A heading byte as a 24-bit binary angle (256 steps a turn).
[[nodiscard]] constexpr int32_t OperandHeading(uint8_t b)
{
    return int32_t{b} << 16;
}
/// A distance byte: whole yards in bits 3-7, sevenths in bits 0-2.
[[nodiscard]] constexpr float OperandDistance(uint8_t b)
{
    return static_cast<float>(b >> 3) + static_cast<float>(b & 7) / 7.0f;
}
[[nodiscard]] constexpr float OperandFraction(uint8_t b)
{
    return static_cast<float>(b) / 255.0f;
}
[[nodiscard]] constexpr float OperandTenths(uint8_t b)
{
    return static_cast<float>(b) * 0.1f;
}

/// Runs (start), never finishes (update), never holds (check).
uint8_t AssignReturnFalse(AssignEntity& entity);
/// Done at once (start), always agrees (interrupt), done at the first update.
uint8_t AssignReturnTrue(AssignEntity& entity);
/// Ignores every event.
uint8_t AssignEventIgnore(AssignEntity& entity, int32_t event);

[[nodiscard]] const AssignTable& PlayerCommandTable();
[[nodiscard]] const AssignTable& RefereeCommandTable();
[[nodiscard]] const AssignTable& BallBoyCommandTable();
[[nodiscard]] const AssignTable& ChainGangCommandTable();
[[nodiscard]] const AssignTable& StaffCommandTable();

/// Register each kind's table under the kind given (always 0, 2, 3, 4 and 5).
void AssignInstallPlayerTable(AssignKind kind);
void AssignInstallRefereeTable(AssignKind kind);
void AssignInstallBallBoyTable(AssignKind kind);
void AssignInstallChainGangTable(AssignKind kind);
void AssignInstallStaffTable(AssignKind kind);
void AssignRemoveStaffTable(AssignKind kind);

/// Why a stored assignment is refused when its book loads.
enum class AssignLoadCheck : uint8_t { Ok = 0, Empty = 1, BadOpcode = 2, BadOperand = 3 };
/// Checks one stored assignment of a player (the commands up to the first that carries bit 7, at most ten) against
/// the player table: every opcode has a row, and every operand that indexes a formation role, receiver, ball or zone
/// lies in its range. An assignment without a command is Empty. Books whose plays fail are refused as they load.
[[nodiscard]] AssignLoadCheck AssignCheckStoredAssignment(std::span<const AssignmentCommand> commands);

}  // namespace match
