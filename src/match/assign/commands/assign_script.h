// The assignment scripts of the people of a scene: each person (a player, an official, a ball boy, a chain-gang
// member or a staff character) runs a short script of four-byte commands, of which the head (slot 0) is the one that
// runs. A script ends before its first slot whose opcode byte is 0; a full script has no such slot. Commands in a
// script never carry bit 7, which only marks the last command of a stored assignment.
//
// Each kind of person has a table of handler rows, one per opcode: start, interrupt, update, check and event, and a
// prepare handler that mirrors a command for a play run the other way. The operations here are the only way in which
// scripts change; handlers change scripts only through them. A start mark for each player and one shared by the
// other kinds tells whether a handler started a new head, that is rewrote the script, while it ran. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace match {

/// The kind of a person as the scripts know it: the entity kind less one.
enum class AssignKind : uint8_t { Player = 0, Referee = 2, BallBoy = 3, ChainGang = 4, Staff = 5 };
inline constexpr size_t kAssignKindCount = 47;
inline constexpr uint16_t kPlayerScriptSlots = 10;
inline constexpr uint16_t kOtherScriptSlots = 8;
/// What the find operations answer for no position.
inline constexpr uint16_t kAssignNotFound = 0xFFFF;
/// Bit 7 of byte 0: the last command of a stored assignment.
inline constexpr uint8_t kAssignLastMark = 0x80;
inline constexpr uint8_t kAssignOpcodeMask = 0x7F;

struct AssignmentCommand {
    std::array<uint8_t, 4> bytes{};

    [[nodiscard]] uint8_t Opcode() const { return bytes[0]; }
    [[nodiscard]] bool Empty() const { return bytes[0] == 0; }
};
static_assert(sizeof(AssignmentCommand) == 4);

struct FieldEntity;

/// A person whose script runs, as the interpreter and the handlers see him for the length of a call: his script, his
/// side and index (players are told apart by them for their start marks; the other kinds share one), and the record
/// of an on-field person, which the handlers reach through AssignPerson (match/assign/commands/assign_person.h); a
/// staff figure of an office or menu scene has none (see match/assign/crew/staff_commands.h). Never stored: it is made
/// afresh from the record whenever the record's script is run or edited.
struct AssignEntity {
    AssignmentCommand* script = nullptr;
    uint8_t side = 0;
    uint8_t index = 0;
    FieldEntity* person = nullptr;
};

/// Which handler AssignDispatch calls.
enum class AssignHandlerKind : uint8_t { Start = 0, Interrupt = 1, Update = 2, Check = 3, Event = 4 };
/// A handler's answer: 1 done (start, update, check, event) or agreeing (interrupt); 0 runs on or refuses.
using AssignHandler = uint8_t (*)(AssignEntity& entity);
using AssignEventHandler = uint8_t (*)(AssignEntity& entity, int32_t argument);
using AssignPrepareHandler = void (*)(AssignmentCommand& command);

struct AssignHandlerRow {
    AssignHandler start = nullptr;
    AssignHandler interrupt = nullptr;
    AssignHandler update = nullptr;
    AssignHandler check = nullptr;
    AssignEventHandler event = nullptr;
    AssignPrepareHandler prepare = nullptr;
};

struct AssignTable {
    uint16_t opcodes = 0;
    uint16_t slots = 0;
    const AssignHandlerRow* rows = nullptr;
};

/// Makes the directory of tables with `count` empty kinds unless it exists; clears every start mark.
void AssignTablesCreate(size_t count);
void AssignTablesDestroy();
/// Puts the kind's table in the directory (no checks); null empties the kind.
void AssignRegisterTable(AssignKind kind, const AssignTable* table);
void AssignUnregisterTable(AssignKind kind);
[[nodiscard]] const AssignTable* AssignTableOf(AssignKind kind);

/// The match's simulation step in ticks a frame: 2.0 in normal play, 1.0 in slow motion; update handlers run only
/// while it is not 0, and add it to their elapsed times. A critical play's pre-snap halves it, and the snap of
/// every play sets it back to normal.
inline constexpr float kNormalMatchTimeStep = 2.0f;
[[nodiscard]] float MatchTimeStep();
void SetMatchTimeStep(float step);

/// Starts the head: a start that answers done while no new head was started pops it and starts the next, until a
/// start answers that it runs (the empty command's does). Sets the entity's mark at the end.
void AssignStartHead(AssignKind kind, AssignmentCommand* script, AssignEntity& entity);
/// The first position from `from` (kAssignNotFound meaning 0) up to the script's end whose opcode, bit 7 masked off,
/// is the one asked; kAssignNotFound when none or when slot `from` is empty.
[[nodiscard]] uint16_t AssignFind(AssignKind kind, const AssignmentCommand* script, uint8_t opcode, uint16_t from);
/// The commands of a stored assignment: up to the first empty one, through the first that carries bit 7, at most
/// the kind's slot count.
[[nodiscard]] uint16_t AssignCountToMarked(AssignKind kind, const AssignmentCommand* commands);

/// One frame of the entity's script: the check handler when asked, then, while the time step is not 0, the update
/// handler; a finished head is popped and the next started, unless the handler rewrote the script, in which case the
/// finished command is removed wherever it now stands.
void AssignTick(AssignKind kind, AssignmentCommand* script, AssignEntity& entity, bool runCheck);
/// Calls one handler of the head (the event handler with the argument); a done answer pops the head and starts the
/// next. 0 when the handler is past the event's or the row has none.
uint8_t AssignDispatch(AssignKind kind, AssignmentCommand* script, AssignHandlerKind handler, int32_t argument,
                       AssignEntity& entity);
/// Mirrors one command through its row's prepare handler, when the row has one.
void AssignPrepareCommand(AssignKind kind, AssignmentCommand& command);

/// Empties the script; no handler runs.
void AssignClear(AssignKind kind, AssignmentCommand* script);
/// Tells the head to stop (its answer is not heeded) and empties the script.
void AssignAbortAll(AssignKind kind, AssignmentCommand* script, AssignEntity& entity);
/// Drops every command behind the head, and the head too when it agrees; nothing is started.
void AssignCancelPending(AssignKind kind, AssignmentCommand* script, AssignEntity& entity);
/// Removes the first command whose whole byte 0 is the value; the one behind it becomes the head unstarted.
void AssignRemoveOpcode(AssignKind kind, AssignmentCommand* script, uint8_t value);
/// The command becomes the whole script and starts when the head agrees; else it runs next, after the head.
void AssignReplace(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command, AssignEntity& entity);
/// The command takes the head's place (the rest stays) when the head agrees; else it runs next.
void AssignReplaceHead(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command,
                       AssignEntity& entity);
/// The command takes the head's place and starts, whatever the head says.
void AssignForceHead(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command,
                     AssignEntity& entity);
/// The command goes in front of the head (which runs again after it) when the head agrees; else it runs next and
/// is all that follows the head.
void AssignPush(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command, AssignEntity& entity);
/// The command goes right behind the head, unstarted; into an empty script as AssignReplace.
void AssignInsertAfterHead(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command,
                           AssignEntity& entity);
/// The command goes in at the position (not beyond the script's end); at the head it starts. Nothing on a full
/// script.
void AssignInsertAt(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command, AssignEntity& entity,
                    uint16_t position);
/// The command goes at the script's end; into an empty script as AssignReplace; nothing on a full script.
void AssignAppend(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command, AssignEntity& entity);

}  // namespace match
