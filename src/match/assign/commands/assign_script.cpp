#include "match/assign/commands/assign_script.h"

#include "match/flow/phases/play_phase.h"

#include <algorithm>
#include <vector>

namespace match {
namespace {

constexpr size_t kPlayersPerSide = 11;
constexpr size_t kPlayerMarks = 2 * kPlayersPerSide;

struct AssignState {
    bool created = false;
    std::vector<const AssignTable*> tables;
    /// One mark for each player, then the one that every other kind shares.
    std::array<bool, kPlayerMarks + 1> marks{};
    float timeStep = kNormalMatchTimeStep;
};
AssignState s;

bool& MarkOf(AssignKind kind, const AssignEntity& entity)
{
    const size_t player = size_t{entity.side} * kPlayersPerSide + entity.index;
    if (kind == AssignKind::Player && entity.index < kPlayersPerSide && player < kPlayerMarks)
        return s.marks[player];
    return s.marks[kPlayerMarks];
}

uint16_t SlotsOf(AssignKind kind)
{
    const AssignTable* table = AssignTableOf(kind);
    return table == nullptr ? 0 : table->slots;
}

/// The row of a command, found by its whole byte 0; null for a kind without a table or a byte past its opcodes.
const AssignHandlerRow* RowOf(AssignKind kind, const AssignmentCommand& command)
{
    const AssignTable* table = AssignTableOf(kind);
    if (table == nullptr || table->rows == nullptr || command.Opcode() >= table->opcodes)
        return nullptr;
    return &table->rows[command.Opcode()];
}

/// Calls a handler of the head; a handler that is not there answers 0. A head whose byte has no row in the kind's
/// table (a corrupt or foreign command) has nothing to run or undo: it ends at its start or first update and gives
/// way when asked, so that it can neither hold the person still nor block the commands queued behind it.
uint8_t CallHead(AssignKind kind, const AssignmentCommand* script, AssignHandlerKind handler, int32_t argument,
                 AssignEntity& entity)
{
    const AssignHandlerRow* row = RowOf(kind, script[0]);
    if (row == nullptr) {
        const bool ends = handler == AssignHandlerKind::Start || handler == AssignHandlerKind::Interrupt ||
                          handler == AssignHandlerKind::Update;
        return ends && !script[0].Empty() ? 1 : 0;
    }
    switch (handler) {
    case AssignHandlerKind::Start:
        return row->start ? row->start(entity) : 0;
    case AssignHandlerKind::Interrupt:
        return row->interrupt ? row->interrupt(entity) : 0;
    case AssignHandlerKind::Update:
        return row->update ? row->update(entity) : 0;
    case AssignHandlerKind::Check:
        return row->check ? row->check(entity) : 0;
    case AssignHandlerKind::Event:
        return row->event ? row->event(entity, argument) : 0;
    }
    return 0;
}

bool Agrees(AssignKind kind, const AssignmentCommand* script, AssignEntity& entity)
{
    return CallHead(kind, script, AssignHandlerKind::Interrupt, 0, entity) == 1;
}

/// Zeroes a slot's opcode; its operands keep their old values.
void ZeroSlot(AssignmentCommand* script, uint16_t slot, uint16_t slots)
{
    if (slot < slots)
        script[slot].bytes[0] = 0;
}

/// Drops the head: the later commands move up one slot and the last slot is emptied.
void AssignPopHead(AssignKind kind, AssignmentCommand* script)
{
    const uint16_t n = SlotsOf(kind);
    if (n == 0)
        return;
    std::copy(script + 1, script + n, script);
    ZeroSlot(script, n - 1, n);
}

/// The first empty slot from `from`, but no further than `last`.
uint16_t FirstEmptyUpTo(const AssignmentCommand* script, uint16_t from, uint16_t last)
{
    uint16_t slot = from;
    while (slot < last && !script[slot].Empty())
        ++slot;
    return slot;
}

/// Moves slots first..last up by one; the slot behind `last` is overwritten.
void MoveUp(AssignmentCommand* script, uint16_t first, uint16_t last)
{
    for (uint16_t slot = last + 1; slot > first; --slot)
        script[slot] = script[slot - 1];
}

/// After a handler answered done: its command ends, unless it rewrote the script, when the finished command (byte
/// `finished`) is removed wherever it stands now and nothing further starts.
void FinishHead(AssignKind kind, AssignmentCommand* script, AssignEntity& entity, uint8_t finished)
{
    if (!MarkOf(kind, entity)) {
        AssignPopHead(kind, script);
        AssignStartHead(kind, script, entity);
    } else {
        AssignRemoveOpcode(kind, script, finished);
    }
}

}  // namespace

void AssignTablesCreate(size_t count)
{
    if (!s.created) {
        s.tables.assign(count, nullptr);
        s.created = true;
    }
    s.marks.fill(false);
    // A match left in a critical play's slow motion, as one quit or cut off before that play's snap is, would start
    // the next match at half speed, its breaks and walks twice as long.
    SetMatchTimeStep(kNormalMatchTimeStep);
}

void AssignTablesDestroy()
{
    s.tables.clear();
    s.created = false;
}

void AssignRegisterTable(AssignKind kind, const AssignTable* table)
{
    const auto at = static_cast<size_t>(kind);
    if (at < s.tables.size())
        s.tables[at] = table;
}

void AssignUnregisterTable(AssignKind kind)
{
    AssignRegisterTable(kind, nullptr);
}

const AssignTable* AssignTableOf(AssignKind kind)
{
    const auto at = static_cast<size_t>(kind);
    return at < s.tables.size() ? s.tables[at] : nullptr;
}

// A match keeps its step in the play phases' block, so that a snapshot taken in a critical play's slow pre-play
// brings the slow step back; without that block (before the phases start, and outside a match) it is kept here.
float MatchTimeStep()
{
    const float* kept = PlayPhaseTimeStep();
    return kept != nullptr ? *kept : s.timeStep;
}

void SetMatchTimeStep(float step)
{
    if (float* kept = PlayPhaseTimeStep())
        *kept = step;
    else
        s.timeStep = step;
}

void AssignStartHead(AssignKind kind, AssignmentCommand* script, AssignEntity& entity)
{
    // Each pop shortens the script, so the chain ends at the latest on the empty command.
    const uint16_t n = SlotsOf(kind);
    for (uint16_t starts = 0; starts <= n; ++starts) {
        MarkOf(kind, entity) = false;
        const uint8_t done = CallHead(kind, script, AssignHandlerKind::Start, 0, entity);
        if (done != 1 || MarkOf(kind, entity) || script[0].Empty())
            break;
        AssignPopHead(kind, script);
    }
    MarkOf(kind, entity) = true;
}

uint16_t AssignFind(AssignKind kind, const AssignmentCommand* script, uint8_t opcode, uint16_t from)
{
    const uint16_t n = SlotsOf(kind);
    if (from == kAssignNotFound)
        from = 0;
    if (from >= n || script[from].Empty())
        return kAssignNotFound;
    for (uint16_t slot = from; slot < n && !script[slot].Empty(); ++slot)
        if ((script[slot].Opcode() & kAssignOpcodeMask) == (opcode & kAssignOpcodeMask))
            return slot;
    return kAssignNotFound;
}

uint16_t AssignCountToMarked(AssignKind kind, const AssignmentCommand* commands)
{
    const uint16_t n = SlotsOf(kind);
    uint16_t count = 0;
    while (count < n && (commands[count].Opcode() & kAssignOpcodeMask) != 0) {
        const bool last = (commands[count].Opcode() & kAssignLastMark) != 0;
        ++count;
        if (last)
            break;
    }
    return count;
}

void AssignTick(AssignKind kind, AssignmentCommand* script, AssignEntity& entity, bool runCheck)
{
    const uint8_t head = script[0].Opcode();
    if (runCheck) {
        MarkOf(kind, entity) = false;
        if (CallHead(kind, script, AssignHandlerKind::Check, 0, entity) == 1) {
            if (!MarkOf(kind, entity)) {
                AssignPopHead(kind, script);
                AssignStartHead(kind, script, entity);
                return;  // no update this frame
            }
            AssignRemoveOpcode(kind, script, head);
        }
    }
    if (MatchTimeStep() == 0.0f)
        return;
    MarkOf(kind, entity) = false;
    if (CallHead(kind, script, AssignHandlerKind::Update, 0, entity) == 1)
        FinishHead(kind, script, entity, head);
}

uint8_t AssignDispatch(AssignKind kind, AssignmentCommand* script, AssignHandlerKind handler, int32_t argument,
                       AssignEntity& entity)
{
    if (static_cast<uint8_t>(handler) > static_cast<uint8_t>(AssignHandlerKind::Event))
        return 0;
    const uint8_t answer = CallHead(kind, script, handler, argument, entity);
    if (answer == 1) {
        AssignPopHead(kind, script);
        AssignStartHead(kind, script, entity);
    }
    return answer;
}

void AssignPrepareCommand(AssignKind kind, AssignmentCommand& command)
{
    if (const AssignHandlerRow* row = RowOf(kind, command); row != nullptr && row->prepare != nullptr)
        row->prepare(command);
}

void AssignClear(AssignKind kind, AssignmentCommand* script)
{
    const uint16_t n = SlotsOf(kind);
    for (uint16_t slot = 0; slot < n; ++slot)
        ZeroSlot(script, slot, n);
}

void AssignAbortAll(AssignKind kind, AssignmentCommand* script, AssignEntity& entity)
{
    (void)Agrees(kind, script, entity);
    AssignClear(kind, script);
}

void AssignCancelPending(AssignKind kind, AssignmentCommand* script, AssignEntity& entity)
{
    const uint16_t n = SlotsOf(kind);
    if (Agrees(kind, script, entity))
        ZeroSlot(script, 0, n);
    for (uint16_t slot = 1; slot < n; ++slot)
        ZeroSlot(script, slot, n);
}

void AssignRemoveOpcode(AssignKind kind, AssignmentCommand* script, uint8_t value)
{
    const uint16_t n = SlotsOf(kind);
    const auto found =
        std::find_if(script, script + n, [&](const AssignmentCommand& c) { return c.Opcode() == value; });
    if (found == script + n)
        return;
    std::copy(found + 1, script + n, found);
    ZeroSlot(script, n - 1, n);
}

void AssignReplace(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command, AssignEntity& entity)
{
    const AssignmentCommand copy = command;
    const uint16_t n = SlotsOf(kind);
    if (n == 0)
        return;
    if (Agrees(kind, script, entity)) {
        script[0] = copy;
        ZeroSlot(script, 1, n);
        AssignStartHead(kind, script, entity);
        return;
    }
    AssignInsertAfterHead(kind, script, copy, entity);
    ZeroSlot(script, 2, n);
}

void AssignReplaceHead(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command,
                       AssignEntity& entity)
{
    const AssignmentCommand copy = command;
    if (SlotsOf(kind) == 0)
        return;
    if (Agrees(kind, script, entity)) {
        script[0] = copy;
        AssignStartHead(kind, script, entity);
        return;
    }
    AssignInsertAfterHead(kind, script, copy, entity);
}

void AssignForceHead(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command, AssignEntity& entity)
{
    const AssignmentCommand copy = command;
    if (SlotsOf(kind) == 0)
        return;
    (void)Agrees(kind, script, entity);
    script[0] = copy;
    AssignStartHead(kind, script, entity);
}

void AssignPush(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command, AssignEntity& entity)
{
    const AssignmentCommand copy = command;
    const uint16_t n = SlotsOf(kind);
    if (n < 2)
        return;
    if (Agrees(kind, script, entity)) {
        MoveUp(script, 0, FirstEmptyUpTo(script, 0, n - 2));
        script[0] = copy;
        AssignStartHead(kind, script, entity);
        return;
    }
    AssignInsertAfterHead(kind, script, copy, entity);
    ZeroSlot(script, 2, n);
}

void AssignInsertAfterHead(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command,
                           AssignEntity& entity)
{
    const AssignmentCommand copy = command;
    const uint16_t n = SlotsOf(kind);
    if (n < 2)
        return;
    if (script[0].Empty()) {
        AssignReplace(kind, script, copy, entity);
        return;
    }
    MoveUp(script, 1, FirstEmptyUpTo(script, 1, n - 2));
    script[1] = copy;
}

void AssignInsertAt(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command, AssignEntity& entity,
                    uint16_t position)
{
    const AssignmentCommand copy = command;
    const uint16_t n = SlotsOf(kind);
    if (n < 2 || !script[n - 1].Empty())
        return;
    if (script[0].Empty()) {
        AssignReplace(kind, script, copy, entity);
        return;
    }
    if (position == 0 && !Agrees(kind, script, entity))
        position = 1;
    const uint16_t slot = std::min(position, FirstEmptyUpTo(script, 0, n - 1));
    if (slot < n - 1)
        MoveUp(script, slot, n - 2);
    script[slot] = copy;
    if (slot == 0)
        AssignStartHead(kind, script, entity);
}

void AssignAppend(AssignKind kind, AssignmentCommand* script, const AssignmentCommand& command, AssignEntity& entity)
{
    const AssignmentCommand copy = command;
    const uint16_t n = SlotsOf(kind);
    if (n == 0)
        return;
    if (script[0].Empty()) {
        AssignReplace(kind, script, copy, entity);
        return;
    }
    const uint16_t slot = FirstEmptyUpTo(script, 1, n);
    if (slot >= n)
        return;
    script[slot] = copy;
    ZeroSlot(script, slot + 1, n);
}

}  // namespace match
