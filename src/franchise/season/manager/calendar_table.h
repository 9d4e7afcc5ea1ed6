// One of the franchise's three calendars (CZET, CZTT, CZPT) as a row object: a cursor that walks the table in the order
// of slots and, within a slot, of row ids, keyed by the row id. It holds the row it stands on as a calendar entry, one
// layout for all three kinds, and writes that entry back or inserts new ones. The cursor follows every change of its
// table, whoever makes it, so several cursors may be open on one calendar.
#pragma once

#include "franchise/data/rows/table_row.h"
#include "franchise/season/task_types.h"

namespace franchise {

/// Which calendar a table is. The numbers are stored in the entries.
enum class CalendarKind : int32_t { None = 0, Events = 1, Tasks = 2, PeerTasks = 3 };

/// A row of any of the calendars. The words that a kind does not store are 0 after a read.
struct CalendarEntry {
    CalendarKind kind = CalendarKind::None;
    RowId id = 0;
    int32_t type = 0;  ///< event kind, task type or peer-task kind
    uint32_t slot = 0;
    uint32_t length = 0;      ///< tasks and peer tasks
    int32_t firstParty = 0;   ///< tasks: whom the task is about; peer tasks: the home team
    int32_t secondParty = 0;  ///< peer tasks: the away team
    uint32_t data = 0;        ///< four bytes that the kind gives a meaning
};
static_assert(sizeof(CalendarEntry) == 32);

class CalendarTable : public TableRow {
public:
    CalendarTable() = default;
    /// Knows its kind before it is opened, so that rows can be inserted while no cursor is open.
    explicit CalendarTable(CalendarKind kind) : kind_(kind) {}
    ~CalendarTable() override;

    /// Opens a cursor over the kind's table; false, with nothing opened, for a kind that has no table.
    bool Open(CalendarKind kind);
    /// Closes the cursor; the kind is kept.
    void Close();
    [[nodiscard]] CalendarKind Kind() const { return kind_; }

    /// The next step of a walk starts from the first row.
    void Rewind() { restart_ = true; }
    /// Moves to the first row after a rewind, else to the next one, and reads it. Tells whether it stands on a row.
    bool Next();

    // Each walks on from where the cursor stands until the current entry passes the test; false when the rows run out.
    bool NextOfType(int32_t type);
    bool NextFromSlot(Slot slot);
    bool NextAtSlot(Slot slot);
    /// A first party that is not 0 and equals `first`, or a second party that is not 0 and equals `second`.
    bool NextForParty(int32_t first, int32_t second);
    bool NextForPartyFromSlot(Slot slot, int32_t first, int32_t second);

    /// From the first row: the first entry that reaches past the slot, even one that starts after it. A zeroed entry
    /// when there is none.
    bool FindCovering(Slot slot, CalendarEntry& out);
    /// The same, searched from the entry at 10:00 of the office day that holds the slot when that day has one; a slot
    /// before 10:00 belongs to the day before.
    bool FindCoveringInDay(Slot slot, CalendarEntry& out);
    /// Walks the whole table; 0 when it is empty.
    RowId MaxRowId();
    /// Searched from the first row; the cursor stays on the row found.
    bool FindById(RowId id, CalendarEntry& out);
    /// The entry after the one with that id; false, and on no row, when that one is the last or is missing.
    bool NextAfterId(RowId id, CalendarEntry& out);
    /// The next entry that starts at the slot: from the first row after a rewind, else after the current one.
    bool FindAtSlot(Slot slot, CalendarEntry& out);
    /// After a rewind, to the first entry at the slot; on later calls one step on, whatever its slot.
    bool StepAtSlot(Slot slot);

    /// Finds the row by id and writes the entry into it; NoRow when there is no such row.
    DbResult UpdateById(RowId id, const CalendarEntry& entry);
    /// Writes the current entry into the row that has its id.
    DbResult WriteCurrent();
    /// Appends a row made from the entry. The cursor stays where it stands.
    DbResult Insert(const CalendarEntry& entry);

    [[nodiscard]] const CalendarEntry& CurrentEntry() const { return entry_; }
    void CurrentEntry(CalendarEntry& out) const { CopyEntry(entry_, out); }
    static void CopyEntry(const CalendarEntry& from, CalendarEntry& to) { to = from; }

private:
    /// Walks on until the test holds.
    template <typename Test>
    bool NextWhere(Test test);
    void ReadCurrent();

    CalendarEntry entry_{};
    bool restart_ = false;
    CalendarKind kind_ = CalendarKind::None;
};

// The manager's rows, as the entries of their calendars.

[[nodiscard]] CalendarEntry EntryOf(const EventRow& row);
[[nodiscard]] CalendarEntry EntryOf(const TaskRow& row);
[[nodiscard]] CalendarEntry EntryOf(const PeerTaskRow& row);
[[nodiscard]] EventRow EventRowOf(const CalendarEntry& entry);
[[nodiscard]] TaskRow TaskRowOf(const CalendarEntry& entry);
[[nodiscard]] PeerTaskRow PeerTaskRowOf(const CalendarEntry& entry);

}  // namespace franchise
