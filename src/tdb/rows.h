// Operations on rows and cursors as plain calls, for fields and conditions that are put together at run time.
// `where` may be empty ({}) for all rows. An operation that matches no row gives NoRow, except where noted.
#pragma once

#include "tdb/condition.h"
#include "tdb/result.h"
#include "tdb/value.h"

#include <functional>
#include <optional>

namespace tdb {

struct DbRowStamp;
/// Fills the list from the first matching row; `stamp`, when given, tells where the first table's row was read.
DbResult DbSelectFirst(const DbTableList& tables, const DbCond& where, DbValueList& fields,
                       DbRowStamp* stamp = nullptr);
/// One number of the first matching row; nothing when it can't be read.
[[nodiscard]] std::optional<int32_t> DbSelectOneValue(const DbTableList& tables, const DbCond& where, DbField field);

/// Adds a row; the fields that the list lacks are zero.
DbResult DbInsertRow(DbTableId table, const DbValueList& values);

/// Copies every row, matching fields by code. Only the Notify forms call the target's row callbacks.
DbResult DbCopyRows(DbTableId source, DbTableId target, DbStatus* status = nullptr);
DbResult DbCopyRowsNotify(DbTableId source, DbTableId target, DbStatus* status = nullptr);
/// Copies the listed fields of the matching rows. Rows that a unique index of the target refuses are passed over.
DbResult DbCopySelect(const DbTableList& tables, const DbCond& where, const DbValueList& fields, DbTableId target,
                      DbStatus* status = nullptr);
DbResult DbCopySelectNotify(const DbTableList& tables, const DbCond& where, const DbValueList& fields, DbTableId target,
                            DbStatus* status = nullptr);

/// Deletes the matching rows of the first table; Ok when there are none.
DbResult DbDelete(const DbTableList& tables, const DbCond& where, DbStatus* status = nullptr);

DbResult DbUpdate(const DbTableList& tables, const DbCond& where, const DbValueList& values,
                  DbStatus* status = nullptr);
DbResult DbUpdateFirst(const DbTableList& tables, const DbCond& where, const DbValueList& values,
                       DbStatus* status = nullptr);
DbResult DbUpdateOneValue(const DbTableList& tables, const DbCond& where, DbField field, DbValue value,
                          DbStatus* status = nullptr);
DbResult DbUpdateFirstOneValue(const DbTableList& tables, const DbCond& where, DbField field, DbValue value,
                               DbStatus* status = nullptr);

struct DbAssignment {
    DbField field;
    DbCond expression;
};
/// All expressions see the row as it was. A result is stored as it comes out, so a float needs a float column.
DbResult DbUpdateExpressions(const DbTableList& tables, const DbCond& where,
                             const std::vector<DbAssignment>& assignments, DbStatus* status = nullptr);

/// Gets the listed fields of one row, and returns true to have them written back.
/// It may run statements, but those that change the tables being updated fail with TableBusy.
using DbRowEditor = std::function<bool(DbValueList& row)>;
DbResult DbUpdateByCallback(const DbTableList& tables, const DbCond& where, DbValueList fields, const DbRowEditor& edit,
                            DbStatus* status = nullptr);

struct DbTableStamp;
/// The same over only those rows of the first table that came or changed after the stamp (tdb/tables.h) was taken;
/// over every matching row when the stamp is of another table, or of another table made under the same code. For
/// editors whose result is a function of the row alone, whose earlier results the unchanged rows still hold.
DbResult DbUpdateChangedByCallback(const DbTableList& tables, const DbCond& where, const DbTableStamp& since,
                                   DbValueList fields, const DbRowEditor& edit, DbStatus* status = nullptr);

/// An editor that is registered under an id. It is also called without a row, before the first and after the last.
using DbUpdateCallback = std::function<bool(DbValueList* row, int32_t userValue)>;
/// At most 15 at a time.
DbResult DbRegisterUpdateCallback(DbUpdateCallback callback, FourCc id);
DbResult DbUnregisterUpdateCallback(FourCc id);
DbResult DbUpdateByCallback(const DbTableList& tables, const DbCond& where, FourCc callbackId, DbValueList fields,
                            int32_t userValue, DbStatus* status = nullptr);

/// Ok also when the count is 0.
DbResult DbCountRows(DbTableId table, const DbCond& where, int32_t& count);

struct DbSummary {
    int32_t count = 0;
    DbValue largest;
    DbValue smallest;
    DbValue sum;
};
DbResult DbTotals(const DbTableList& tables, const DbCond& where, DbField field, DbSummary& summary);

// Cursors by id. They stay valid while rows are inserted, changed and deleted.

using DbCursorId = int32_t;
inline constexpr DbCursorId kNoCursor = 0;

enum class DbWhence { Current = 0, First = 1, Last = 2 };

/// NoRow means an open cursor without rows, which must be closed like any other.
DbResult DbOpenCursor(const DbTableList& tables, const DbCond& where, const DbOrder& order, DbCursorId& id,
                      DbStatus* status = nullptr);
/// Ok for kNoCursor.
DbResult DbCursorClose(DbCursorId id);
DbResult DbCursorRowCount(DbCursorId id, int32_t& count);
/// Moves `step` rows on from the current, first or last row, and reads the fields there.
DbResult DbCursorMove(DbCursorId id, DbWhence whence, int32_t step, DbValueList* fields = nullptr);
/// Makes an unsaved table of the cursor's rows, just large enough. Without rows it is made too, and NoRow is given.
DbResult DbCursorToTable(DbTableId newTable, DbCursorId id, const DbValueList& fields, DbStatus* status = nullptr);
/// The callback is called after each statement that added, removed or moved rows of a one-table cursor.
DbResult DbCursorSetCallback(DbCursorId id, std::function<void(DbCursorId)> callback);
DbResult DbCursorTables(DbCursorId id, std::vector<DbTableId>& tables);
/// The newest open cursor, or kNoCursor.
[[nodiscard]] DbCursorId DbFirstCursorId();
DbResult DbCursorIdCheck(DbCursorId id);

}  // namespace tdb
