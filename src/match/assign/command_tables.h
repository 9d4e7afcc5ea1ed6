// The command tables of the five kinds of scripted people: one row of handlers per opcode, installed into the
// interpreter's directory by each kind's population builder. Players have 100 opcodes, referees 22, ball boys and the
// chain gang 6 each, sideline staff 8. Opcode 0 of every table is no command. The rows of player opcodes whose
// handlers are step handlers name those handlers; the shared answer handlers fill the slots that do nothing.
#pragma once

#include <cstdint>
#include <span>

#include "match/assign/assign_script.h"

namespace match {

inline constexpr uint16_t kPlayerOpcodes = 100;
inline constexpr uint16_t kRefereeOpcodes = 22;
inline constexpr uint16_t kBallBoyOpcodes = 6;
inline constexpr uint16_t kChainGangOpcodes = 6;
inline constexpr uint16_t kStaffOpcodes = 8;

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
enum class AssignLoadCheck : uint8_t { Ok = 0, BadOpcode = 1, BadOperand = 2, Unterminated = 3 };
/// Checks the commands of one stored assignment of a player against the player table: every opcode has a row, and
/// every operand that indexes a player, receiver, ball or zone lies in its range. Books whose plays fail are refused.
[[nodiscard]] AssignLoadCheck AssignCheckStoredAssignment(std::span<const AssignmentCommand> commands);

}  // namespace match
