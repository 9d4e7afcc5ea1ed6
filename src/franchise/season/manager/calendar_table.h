// One of the three calendars (CZET, CZTT, CZPT), in the order of slots and, within a slot, of ids.
// The season manager looks rows up many times for each half-hour, so an open calendar keeps them all in memory and
// writes every change through to its table. Nothing else may write these tables while it is open.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/task_types.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace franchise {

/// `Row` is EventRow, TaskRow or PeerTaskRow.
template <typename Row>
class CalendarTable {
public:
    /// Reads the franchise's table.
    DbResult Open();
    void Close() { rows_.clear(); }

    /// Valid until the next change.
    [[nodiscard]] std::span<const Row> Rows() const { return rows_; }

    /// The first row that passes the test.
    template <typename Test>
    [[nodiscard]] std::optional<Row> Find(Test test) const
    {
        return At(std::ranges::find_if(rows_, test));
    }

    [[nodiscard]] std::optional<Row> FindById(RowId id) const { return At(Locate(id)); }
    [[nodiscard]] std::optional<Row> NextAfterId(RowId id) const;
    [[nodiscard]] std::optional<Row> PreviousBeforeId(RowId id) const;
    /// The rows that start at the slot or later.
    [[nodiscard]] std::span<const Row> From(Slot slot) const;
    /// The rows after the one with that id; none when there is no such row.
    [[nodiscard]] std::span<const Row> After(RowId id) const;
    [[nodiscard]] std::optional<Row> FindAtSlot(Slot slot) const;
    /// The first row that reaches past the slot, even if it starts after it.
    [[nodiscard]] std::optional<Row> FindCovering(Slot slot) const;
    /// The same, but searched from the 10:00 row of the office day that holds the slot, when that day has one.
    [[nodiscard]] std::optional<Row> FindCoveringInDay(Slot slot) const;
    [[nodiscard]] RowId MaxRowId() const;

    DbResult Insert(const Row& row);
    /// Replaces the row that has the same id.
    DbResult Update(const Row& row);
    DbResult Delete(RowId id);
    DbResult Clear();

private:
    using Iterator = typename std::vector<Row>::const_iterator;

    [[nodiscard]] Iterator Locate(RowId id) const { return std::ranges::find(rows_, id, &Row::id); }
    [[nodiscard]] std::optional<Row> At(Iterator row) const
    {
        return row == rows_.end() ? std::nullopt : std::optional(*row);
    }
    void Keep(const Row& row);

    std::vector<Row> rows_;
};

extern template class CalendarTable<EventRow>;
extern template class CalendarTable<TaskRow>;
extern template class CalendarTable<PeerTaskRow>;

}  // namespace franchise
