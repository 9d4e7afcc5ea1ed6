// Tables as a whole: creating and describing them, their storage, their indexes, and callbacks that watch their rows.
// A table has a fixed number of slots and never grows by itself.
#pragma once

#include "tdb/condition.h"
#include "tdb/result.h"
#include "tdb/value.h"

namespace tdb {

class DbTable;

inline constexpr size_t kMaxColumns = 254;
inline constexpr int32_t kMaxCapacity = 0xFFFF;

struct DbFieldDesc {
    FourCc code;
    DbValueType type;
    uint32_t bits;  ///< 8 for each character of a text

    friend bool operator==(const DbFieldDesc&, const DbFieldDesc&) = default;
};

/// Whether the column can hold the value without cutting it.
[[nodiscard]] bool DbValueFits(const DbValue& value, const DbFieldDesc& column);

DbResult DbCreateTable(DbTableId table, const std::vector<DbFieldDesc>& columns, int32_t capacity);
/// TableInUse while a cursor reads it.
DbResult DbDropTable(DbTableId table);
[[nodiscard]] bool DbTableExists(DbTableId table);
/// Ok, DatabaseNotOpen or NoSuchTable.
DbResult DbFindTable(DbTableId table);
/// Whether an open cursor reads the table.
[[nodiscard]] bool DbTableInUse(DbTableId table);
DbResult DbListTables(FourCc database, std::vector<FourCc>& tables);
/// A code for a temporary table. It stays free until a table is made under it.
DbResult DbFreeTempTableCode(FourCc database, FourCc& code);

/// In column order. Packed texts are reported as texts, except by the Raw form.
DbResult DbGetFieldList(DbTableId table, std::vector<DbFieldDesc>& fields);
DbResult DbGetFieldListRaw(DbTableId table, std::vector<DbFieldDesc>& fields);
DbResult DbGetFieldDesc(DbTableId table, FourCc field, DbFieldDesc& description);
[[nodiscard]] bool DbFieldExists(DbTableId table, FourCc field);
/// 0 for a missing table or field.
[[nodiscard]] size_t DbFieldByteWidth(DbTableId table, FourCc field);
/// An entry for each column, or for each of the wanted ones that the table has, in column order.
DbResult DbBuildValueList(DbTableId table, DbValueList& list);
DbResult DbBuildValueList(DbTableId table, std::span<const FourCc> wanted, DbValueList& list);
/// The fields of equal code and type, each at the greater of its two widths.
[[nodiscard]] std::vector<DbFieldDesc> DbCommonFields(std::span<const DbFieldDesc> a, std::span<const DbFieldDesc> b);

/// One state of a table's rows: it changes whenever a row comes, goes or changes, and no other table made in the
/// program's life, nor a table made again under the same code, has it. What was read from a table holds while its
/// stamp stays.
struct DbTableStamp {
    uint64_t table = 0;
    uint64_t changes = 0;

    friend bool operator==(const DbTableStamp&, const DbTableStamp&) = default;
};
DbResult DbTableStampOf(DbTableId table, DbTableStamp& stamp);
/// The state of a table's set of rows alone: its `changes` move whenever a row comes or goes, and not when rows change
/// in place. While it stays, a walk of the table in slot order meets the same slots in the same order.
DbResult DbTableRowSetStampOf(DbTableId table, DbTableStamp& stamp);

/// One row as it was read: the stamp of its table then, and the slot that holds it (DbSelectFirst gives it).
struct DbRowStamp {
    DbTableStamp table;
    uint16_t slot = UINT16_MAX;
};
/// Whether the row is still in its slot of that very table and has not changed since the stamp was taken, so that
/// what was read from it holds. When it has not, the stamp moves on to the table's present state: the next test of
/// a table that did not change since is one comparison.
[[nodiscard]] bool DbRowUnchanged(DbTableId table, DbRowStamp& stamp);
/// Reads the listed fields of the row of the stamp, provided that its table has not changed at all since the stamp was
/// taken: the first row that a condition on that table finds is then still the one that it found. False when the
/// table has changed or lacks a field; the list then holds nothing that can be relied on.
[[nodiscard]] bool DbReadStampedRow(DbTableId table, const DbRowStamp& stamp, DbValueList& fields);
/// One field of the row of the stamp, on the same terms.
[[nodiscard]] bool DbReadStampedValue(DbTableId table, const DbRowStamp& stamp, DbField field, DbValue& value);
/// Writes the values into the row of the stamp, on the same terms, as an update of the first row that the condition
/// found would: true with the update's result in `result`. False when the table has changed, with nothing written.
[[nodiscard]] bool DbUpdateStampedRow(DbTableId table, const DbRowStamp& stamp, const DbValueList& values,
                                      DbResult& result, DbStatus* status = nullptr);

DbResult DbTableCapacity(DbTableId table, int32_t& capacity);
/// Grows the table to a larger capacity, keeping its rows.
DbResult DbTableReserve(DbTableId table, int32_t capacity);
/// Gives up all rows and their storage, without callbacks. The capacity becomes 0.
DbResult DbTableEmpty(DbTableId table);

enum class DbSaveFlag { NotSaved, Saved };
DbResult DbTableSetSaveFlag(DbTableId table, DbSaveFlag flag);
DbResult DbTableIsSaved(DbTableId table, bool& saved);
DbResult DbTableIsBusy(DbTableId table, bool& busy);
DbResult DbTableTextFlags(DbTableId table, bool& packed, bool& compressed);
DbResult DbTableClearChanged(DbTableId table);

/// From now on the table has storage only while it has rows.
DbResult DbTableSetOnDemandByCode(DbTableId table);
/// `plannedCapacity` is 0 unless the storage is on demand.
DbResult DbTableGetOnDemand(DbTableId table, bool& onDemand, int32_t& plannedCapacity);
DbResult DbTableSetPlannedCapacity(DbTableId table, int32_t capacity);

enum class DbUniqueness { Duplicates, Unique };
/// With a condition, the index holds only the rows that satisfy it.
DbResult DbCreateIndex(DbTableId table, FourCc id, const DbOrder& keys, const DbCond& condition = {},
                       DbUniqueness uniqueness = DbUniqueness::Duplicates);
/// Cursors that walk the index keep it until they close.
DbResult DbDropIndex(DbTableId table, FourCc id);
[[nodiscard]] bool DbIndexExists(DbTableId table, FourCc id);
DbResult DbIndexIsUnique(DbTableId table, FourCc id, bool& unique);
DbResult DbListIndexes(DbTableId table, std::vector<FourCc>& ids);
DbResult DbGetIndexKeys(DbTableId table, FourCc id, DbOrder& keys);

/// Every field of one row, for the length of a row callback.
/// A field that the table lacks reads as zero, and strict mode reports it.
class DbRowView {
public:
    DbRowView() = default;
    DbRowView(const DbTable& table, const uint8_t* record) : table_(&table), record_(record) {}

    explicit operator bool() const { return record_ != nullptr; }
    [[nodiscard]] DbValue Value(FourCc field) const;
    [[nodiscard]] int32_t Int(FourCc field) const { return Value(field).Int(); }
    template <class T>
    [[nodiscard]] T Get(FourCc field) const
    {
        return Value(field).As<T>();
    }
    /// A copy of all fields, in column order.
    [[nodiscard]] DbValueList Values() const;

private:
    const DbTable* table_ = nullptr;
    const uint8_t* record_ = nullptr;
};

enum class DbRowEvent { Inserted = 0, Deleted = 1, Updated = 2 };

struct DbRowChange {
    FourCc database;
    FourCc table;
    DbRowEvent event;
    DbRowView before;  ///< empty for an insert
    DbRowView after;   ///< empty for a delete
};

/// Called after each change of a row. It may run statements, but those that change its own table fail with TableBusy.
using DbRowCallback = void (*)(const DbRowChange& change);

/// A table takes four.
DbResult DbTableBindCallback(DbTableId table, DbRowCallback callback);
DbResult DbTableUnbindCallback(DbTableId table, DbRowCallback callback);
DbResult DbTableUnbindAll(DbTableId table);
DbResult DbTableCallbackCount(DbTableId table, int32_t& count);

}  // namespace tdb
