// A row object: the base of the typed accessors of the tables. It works in one of two modes.
//   With a cursor (Open): it walks a selection, and reads and writes the row that it stands on.
//   Keyed (Bind): Find only stores a condition, and reads and writes go to the first row that satisfies it.
// The derived classes' operations that take an id look that row up directly and leave the cursor where it is; only
// their Select moves it.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/on_demand.h"
#include "tdb/tables.h"

#include <optional>

namespace franchise {

struct FieldMatch {
    FourCc field;
    int32_t value;

    template <DbInteger T>
    FieldMatch(FourCc field, T value) : field(field), value(static_cast<int32_t>(value))
    {}
};
using FieldMatches = std::initializer_list<FieldMatch>;

enum class SearchFrom { Start, Current };

/// Two tables that are joined into a temporary one, which has each field code of either once.
struct RowJoin {
    FourCc first;
    FourCc second;
    FourCc field;  ///< both have it; it is taken from the first
    DbCond on;
    DbJoinKind kind = DbJoinKind::LeftOuter;
    DbCond where;
    DbOrder order;
    std::optional<std::vector<FourCc>> secondColumns;  ///< all of them unless listed
    FourCc database = kDefaultDb;
};

class TableRow {
public:
    /// Fields that together tell one row from all others. Writes find the current row by them.
    using Keys = std::vector<FourCc>;

    static constexpr int32_t kNoRowIndex = -1;
    static constexpr int32_t kMissing = -1;
    static constexpr int32_t kMissingSigned = INT32_MAX;

    TableRow() = default;
    TableRow(DbTableId table, Keys keys, const DbOrder& order = {}, const DbCond& where = {});
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow&) = delete;
    virtual ~TableRow();

    /// Stands on the first row, if there is one. A failure shows in Result().
    void Open(DbTableId table, Keys keys, const DbOrder& order = {}, const DbCond& where = {});
    /// The same for a table of a data file, which stays loaded until Close.
    void OpenOnDemand(DbTableId table, DataFile file, Keys keys, const DbOrder& order = {}, const DbCond& where = {});
    /// The temporary table lasts until Close. Either side may be the temporary table of this row.
    void OpenJoined(const RowJoin& join, Keys keys);
    void Bind(DbTableId table, Keys keys);
    /// Goes from the cursor to keyed mode on the same table.
    void ReleaseCursor();
    void Close();

    /// How the last open went.
    DbResult Result() const { return result_; }
    [[nodiscard]] bool IsOpen() const { return cursor_ != kNoCursor; }
    [[nodiscard]] DbTableId Table() const { return table_; }
    /// Whether the open table came from the data file that it was opened with and has not changed since: its rows are
    /// then the file's, as they are at every such load.
    [[nodiscard]] bool Pristine() const;
    /// The same, with the open table's stamp known already.
    [[nodiscard]] bool Pristine(const tdb::DbTableStamp& stamp) const;
    [[nodiscard]] int32_t RowIndex() const { return rowIndex_; }
    [[nodiscard]] bool OnRow() const { return rowIndex_ != kNoRowIndex; }
    /// Of the selection, or in keyed mode of the table; 0 on failure.
    [[nodiscard]] int32_t RowCount() const;

    // Each tells whether the cursor now stands on a row: `for (bool more = row.First(); more; more = row.Next())`.
    bool First() { return Seek(0); }
    bool Last() { return Seek(-1); }
    /// A step from the row that the cursor stands on, which the cursor follows through the table's changes.
    bool Next() { return Step(1); }
    bool Prev() { return Step(-1); }
    /// A negative index counts from the end.
    bool Seek(int32_t index) { return MoveTo(index < 0 ? index + RowCount() : index); }

    /// In keyed mode these two always succeed; the reads tell whether there is such a row.
    template <DbInteger T>
    bool Find(FourCc field, T value, SearchFrom from = SearchFrom::Start)
    {
        return FindMatch({{field, value}}, from);
    }
    bool FindMatch(FieldMatches matches, SearchFrom from = SearchFrom::Start);
    /// Start is the last row.
    bool FindBackward(FourCc field, int32_t value, SearchFrom from);

    /// Without a row: 0 with a cursor; in keyed mode kMissing, kMissingSigned and the largest float.
    [[nodiscard]] int32_t GetInt(FourCc field) const;
    [[nodiscard]] int32_t GetIntSigned(FourCc field) const;
    [[nodiscard]] float GetFloat(FourCc field) const;
    /// A text or a byte string; empty without a row.
    [[nodiscard]] std::string GetText(FourCc field) const;
    DbResult ReadRow(DbValueList& fields) const;
    /// All zero without a row.
    [[nodiscard]] DbValueList ReadFields(std::span<const FourCc> fields) const;

    DbResult SetInt(FourCc field, int32_t value) { return WriteCurrent({{field, value}}); }
    DbResult SetText(FourCc field, std::string_view text) { return WriteCurrent({{field, text}}); }
    DbResult SetBytes(FourCc field, std::span<const uint8_t> bytes) { return WriteCurrent({{field, DbValue(bytes)}}); }
    DbResult WriteCurrent(const DbValueList& values);
    DbResult DeleteCurrent();

protected:
    // Directly to the first row of the selection that has those values.
    DbResult ReadWhere(FieldMatches key, DbValueList& fields, tdb::DbRowStamp* stamp = nullptr) const;
    /// The condition that every row of the selection meets; empty for all rows of the table.
    [[nodiscard]] const DbCond& Selection() const { return selection_; }
    [[nodiscard]] bool Selective() const { return !selection_.IsEmpty(); }
    [[nodiscard]] std::optional<DbValue> ValueWhere(FieldMatches key, FourCc field) const;
    [[nodiscard]] int32_t IntWhere(FieldMatches key, FourCc field, int32_t fallback = 0) const;
    [[nodiscard]] std::string TextWhere(FieldMatches key, FourCc field) const;
    DbResult WriteWhere(FieldMatches key, const DbValueList& values);

    /// Moves to that row, unless the cursor stands on it already.
    bool SelectWhere(FieldMatches key);

private:
    bool MoveTo(int32_t index);
    bool Step(int32_t step);
    [[nodiscard]] bool SameTable(DbTableId table) const;
    /// Drops the temporary table that this row made and gives up a table loaded for it, so that opening or binding
    /// another table never hands that table to the next Close.
    void LetGoOfTable();
    [[nodiscard]] bool MatchAll(FieldMatches matches) const;
    [[nodiscard]] std::optional<DbValue> Read(FourCc field) const;
    DbResult CurrentRowCondition(DbCond& condition) const;

    DbTableId table_{FourCc::None};
    Keys keys_;
    DbCond selection_;
    std::optional<DbCond> found_;  ///< keyed mode's condition
    DbCursorId cursor_ = kNoCursor;
    int32_t rowIndex_ = kNoRowIndex;
    DbResult result_ = DbResult::Ok;
    bool ownsTable_ = false;
    std::unique_ptr<OnDemandTable> loaded_;
    DataFile file_ = DataFile::Stream;  ///< where a table opened on demand comes from

    /// The row that the last keyed read found. The accessors read a row one field at a time, and while the table
    /// stays as it was the same key finds the same row: its fields are then read from it without a new search.
    struct LastKeyed {
        std::vector<FieldMatch> key;
        tdb::DbRowStamp row;
        bool valid = false;
    };
    mutable LastKeyed lastKeyed_;
    /// The list that the accessors read one field into, kept for its memory: they run for every field of every row.
    mutable DbValueList single_;
};

}  // namespace franchise
