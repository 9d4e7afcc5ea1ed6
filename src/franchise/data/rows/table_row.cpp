/*
 * Reads, walks and writes database rows either through an open cursor or through a stored
 * condition, and most methods branch on IsOpen() to choose between the two. Opening records the
 * table, its key fields and the selection, then tries the first row; after that MoveTo and Step
 * shift the cursor and keep rowIndex_ in line with it. Cursor reads take the row under the cursor,
 * while writes and deletes first turn that row's key fields into a condition. ReadWhere and
 * WriteWhere go past the cursor and join the selection to the caller's key.
 */
#include "franchise/data/rows/table_row.h"

#include <algorithm>
#include <limits>

namespace franchise {
namespace {

// Joins the pairs with "and": {{A, 5}, {B, 2}} becomes A == 5 && B == 2. An empty list leaves the
// condition empty, which restricts nothing.
DbCond EqualityChain(FieldMatches matches)
{
    DbCond condition;
    for (const FieldMatch& match : matches)
        condition = condition && DbCol(match.field) == DbCond(match.value);
    return condition;
}

/// The joined table has each field once: the join field from the first table, then the others in column order.
DbResult JoinColumns(const RowJoin& join, DbValueList& columns)
{
    // Holds the codes taken so far from either table, so a field that both tables have comes from
    // the first one only.
    std::vector<FourCc> listed;
    const auto add = [&](FourCc table, FourCc field) {
        if (field == FourCc::None || std::ranges::find(listed, field) != listed.end())
            return;
        listed.push_back(field);
        columns.Add(DbField{table, field});
    };
    add(join.first, join.field);

    std::vector<DbFieldDesc> fields;
    DB_TRY(DbGetFieldList({join.database, join.first}, fields));
    for (const DbFieldDesc& field : fields)
        add(join.first, field.code);
    if (join.secondColumns) {
        for (const FourCc field : *join.secondColumns)
            add(join.second, field);
    } else {
        fields.clear();
        DB_TRY(DbGetFieldList({join.database, join.second}, fields));
        for (const DbFieldDesc& field : fields)
            add(join.second, field.code);
    }
    if (listed.size() > kMaxColumns)
        return DbResult::TooManyColumns;
    return DbResult::Ok;
}

}  // namespace

TableRow::TableRow(DbTableId table, Keys keys, const DbOrder& order, const DbCond& where)
{
    Open(table, std::move(keys), order, where);
}

TableRow::~TableRow()
{
    Close();
}

void TableRow::Open(DbTableId table, Keys keys, const DbOrder& order, const DbCond& where)
{
    // Only the cursor goes here, not the table: opening the same table again with another order or
    // selection must not drop or unload what is about to be read.
    static_cast<void>(DbCursorClose(cursor_));
    cursor_ = kNoCursor;
    if (!SameTable(table))
        LetGoOfTable();
    table_ = table;
    keys_ = std::move(keys);
    selection_ = where;
    found_.reset();
    // The remembered row was found under the old selection, and the same key may not find it under
    // the new one.
    lastKeyed_.valid = false;
    rowIndex_ = kNoRowIndex;

    DbCursorId cursor = kNoCursor;
    const DbResult opened = DbOpenCursor(DbTableList(table), where, order, cursor);
    result_ = AllowNoRow(opened);
    if (result_ != DbResult::Ok) {
        // After a failed open there is no cursor, but table_ and selection_ are already set, so
        // later calls take the keyed branches. Callers have to look at Result() first.
        static_cast<void>(DbCursorClose(cursor));
        return;
    }
    cursor_ = cursor;
    // Tests `opened` and not result_, which is Ok for an empty selection too. In that case the
    // cursor is open but OnRow() is false.
    if (opened == DbResult::Ok)
        static_cast<void>(MoveTo(0));
}

void TableRow::OpenOnDemand(DbTableId table, DataFile file, Keys keys, const DbOrder& order, const DbCond& where)
{
    Close();
    auto loaded = std::make_unique<OnDemandTable>(table, file);
    if (loaded->Result() != DbResult::Ok) {
        result_ = loaded->Result();
        return;
    }
    Open(table, std::move(keys), order, where);
    // Handed over only after Open, which sees a different table and runs LetGoOfTable; that would
    // reset a holder stored any earlier.
    loaded_ = std::move(loaded);
    file_ = file;
}

bool TableRow::Pristine() const
{
    return IsOpen() && loaded_ && DbTableAsLoaded(table_, file_);
}

bool TableRow::Pristine(const tdb::DbTableStamp& stamp) const
{
    return IsOpen() && loaded_ && DbTableAsLoaded(table_, file_, stamp);
}

// Builds the whole joined table before giving anything up, so a failure on the way changes result_
// but leaves the previous table and cursor in place.
void TableRow::OpenJoined(const RowJoin& join, Keys keys)
{
    FourCc joined = FourCc::None;
    DbValueList columns;
    result_ = DbFreeTempTableCode(join.database, joined);
    if (result_ == DbResult::Ok)
        result_ = JoinColumns(join, columns);
    if (result_ != DbResult::Ok)
        return;

    DbCursorId cursor = kNoCursor;
    const DbTableList tables = DbTableList(join.database, join.first).Join(join.second, join.on, join.kind);
    result_ = AllowNoRow(DbOpenCursor(tables, join.where, join.order, cursor));
    if (result_ == DbResult::Ok)
        result_ = AllowNoRow(DbCursorToTable({join.database, joined}, cursor, columns));
    result_ = FirstFailure(result_, DbCursorClose(cursor));
    if (result_ != DbResult::Ok)
        return;

    // Only now may an earlier temporary table go, for the join may have read it.
    Close();
    Open({join.database, joined}, std::move(keys));
    // Set after Open, because Open clears the flag through LetGoOfTable when the table changes.
    ownsTable_ = true;
}

// Does not look at the table, so the result is Ok even if it does not exist. Reads find no row
// until Find has stored a condition.
void TableRow::Bind(DbTableId table, Keys keys)
{
    ReleaseCursor();
    if (!SameTable(table))
        LetGoOfTable();
    table_ = table;
    keys_ = std::move(keys);
    selection_ = {};
    found_.reset();
    lastKeyed_.valid = false;
    result_ = DbResult::Ok;
}

// The selection stays in force for ReadWhere and WriteWhere, whereas FindMatch in keyed mode does
// not add it to its condition.
void TableRow::ReleaseCursor()
{
    static_cast<void>(DbCursorClose(cursor_));
    cursor_ = kNoCursor;
    rowIndex_ = kNoRowIndex;
}

bool TableRow::SameTable(DbTableId table) const
{
    return table.database == table_.database && table.table == table_.table;
}

// Expects the cursor to be closed already and table_ to name the old table still; Open, Bind and
// Close all keep that order.
void TableRow::LetGoOfTable()
{
    // Nobody can be told of a failed drop here (the destructor comes this way); the table is only left over.
    if (ownsTable_)
        static_cast<void>(DbDropTable(table_));
    ownsTable_ = false;
    // A table from a data file stays while any row object reads it; the last one to close gives it up.
    const bool onDemand = loaded_ != nullptr;
    loaded_.reset();
    // A data file's table is loaded marked as never saved: one that fails to go is only memory held until its
    // database closes, and a later load takes it as it is.
    if (onDemand && DbTableExists(table_) && !DbTableInUse(table_))
        static_cast<void>(DbUnloadTable(table_));
}

void TableRow::Close()
{
    // table_ is cleared only after LetGoOfTable, which needs it to drop or unload the right table.
    // result_ is left alone and still tells of the last open.
    ReleaseCursor();
    LetGoOfTable();
    table_ = DbTableId{FourCc::None};
    keys_.clear();
    selection_ = {};
    found_.reset();
    lastKeyed_.valid = false;
}

int32_t TableRow::RowCount() const
{
    int32_t count = 0;
    const DbResult result = IsOpen() ? DbCursorRowCount(cursor_, count) : DbCountRows(table_, {}, count);
    return result == DbResult::Ok ? count : 0;
}

bool TableRow::MoveTo(int32_t index)
{
    // Cleared first, so that every failure below leaves the object on no row.
    rowIndex_ = kNoRowIndex;
    // Seek can pass a negative index on. With 5 rows Seek(-1) arrives as 4, but Seek(-7) arrives
    // as -2 and is refused, as is Last() on an empty selection, which arrives as -1.
    if (!IsOpen() || index < 0)
        return false;
    if (DbCursorMove(cursor_, DbWhence::First, index) != DbResult::Ok)
        return false;
    rowIndex_ = index;
    return true;
}

bool TableRow::Step(int32_t step)
{
    if (!OnRow())
        return false;
    if (DbCursorMove(cursor_, DbWhence::Current, step) != DbResult::Ok) {
        // Once a step has failed, Next and Prev both refuse; only First, Last, Seek or a search
        // from Start gets back onto a row.
        rowIndex_ = kNoRowIndex;
        return false;
    }
    rowIndex_ += step;
    return true;
}

bool TableRow::MatchAll(FieldMatches matches) const
{
    return std::ranges::all_of(matches,
                               [&](const FieldMatch& match) { return GetIntSigned(match.field) == match.value; });
}

bool TableRow::FindMatch(FieldMatches matches, SearchFrom from)
{
    if (!IsOpen()) {
        // Nothing is looked up yet, hence the unconditional true; SelectWhere is the call that
        // also checks that the row exists.
        found_ = EqualityChain(matches);
        return true;
    }
    // Current begins with the row after the present one, so repeated calls visit each match once.
    // A search that finds nothing ends on no row.
    for (bool more = from == SearchFrom::Current ? Next() : First(); more; more = Next()) {
        if (MatchAll(matches))
            return true;
    }
    return false;
}

bool TableRow::FindBackward(FourCc field, int32_t value, SearchFrom from)
{
    if (!IsOpen())
        return false;
    for (bool more = from == SearchFrom::Start ? Last() : Prev(); more; more = Prev()) {
        if (GetInt(field) == value)
            return true;
    }
    return false;
}

std::optional<DbValue> TableRow::Read(FourCc field) const
{
    // The one-entry list is reused by changing its field code. This const method therefore writes
    // to shared state, and two threads must not read through one object at the same time.
    if (single_.size() == 1)
        single_.begin()->field = field;
    else
        single_ = DbValueList{field};
    if (ReadRow(single_) != DbResult::Ok)
        return std::nullopt;
    return single_[0];
}

int32_t TableRow::GetInt(FourCc field) const
{
    const std::optional<DbValue> value = Read(field);
    // With a cursor, a stored 0 and a missing row look alike; OnRow() tells them apart.
    return value ? value->Int() : IsOpen() ? 0 : kMissing;
}

int32_t TableRow::GetIntSigned(FourCc field) const
{
    const std::optional<DbValue> value = Read(field);
    return value ? value->Int() : IsOpen() ? 0 : kMissingSigned;
}

float TableRow::GetFloat(FourCc field) const
{
    const std::optional<DbValue> value = Read(field);
    return value ? value->Float() : IsOpen() ? 0.0F : std::numeric_limits<float>::max();
}

std::string TableRow::GetText(FourCc field) const
{
    const std::optional<DbValue> value = Read(field);
    return value ? value->Text() : std::string();
}

DbResult TableRow::ReadRow(DbValueList& fields) const
{
    if (IsOpen()) {
        if (!OnRow())
            return DbResult::NoRow;
        // A move by 0 rows leaves the cursor where it is and only fetches the fields.
        return DbCursorMove(cursor_, DbWhence::Current, 0, &fields);
    }
    if (!found_)
        return DbResult::NoRow;
    return DbSelectFirst(DbTableList(table_), *found_, fields);
}

DbValueList TableRow::ReadFields(std::span<const FourCc> fields) const
{
    DbValueList values(fields);
    if (ReadRow(values) != DbResult::Ok)
        values = DbValueList(fields);
    return values;
}

// Reads the key fields of the row under the cursor and makes them a condition: keys {TGID} on a
// row with TGID 7 give TGID == 7. keys_ must name at least one field, for with none the condition
// stays empty and singles out no row.
DbResult TableRow::CurrentRowCondition(DbCond& condition) const
{
    condition = {};
    if (!OnRow())
        return DbResult::NoRow;
    DbValueList keyValues(keys_);
    DB_TRY(DbCursorMove(cursor_, DbWhence::Current, 0, &keyValues));
    for (size_t i = 0; i < keys_.size(); ++i)
        condition = condition && DbCol(keys_[i]) == DbCond(keyValues[i]);
    return DbResult::Ok;
}

DbResult TableRow::WriteCurrent(const DbValueList& values)
{
    if (!IsOpen()) {
        if (!found_)
            return DbResult::NoRow;
        return DbUpdateFirst(DbTableList(table_), *found_, values);
    }
    DbCond current;
    DB_TRY(CurrentRowCondition(current));
    return DbUpdateFirst(DbTableList(table_), current, values);
}

DbResult TableRow::DeleteCurrent()
{
    if (!IsOpen()) {
        if (!found_)
            return DbResult::NoRow;
        return DbDelete(DbTableList(table_), *found_);
    }
    DbCond current;
    DB_TRY(CurrentRowCondition(current));
    return DbDelete(DbTableList(table_), current);
}

DbResult TableRow::ReadWhere(FieldMatches key, DbValueList& fields, tdb::DbRowStamp* stamp) const
{
    return DbSelectFirst(DbTableList(table_), selection_ && EqualityChain(key), fields, stamp);
}

std::optional<DbValue> TableRow::ValueWhere(FieldMatches key, FourCc field) const
{
    // Compared in order, so the same pairs listed the other way round count as a new key; that
    // costs a search but gives no wrong row.
    const bool sameKey =
        lastKeyed_.valid && std::ranges::equal(key, lastKeyed_.key, [](const FieldMatch& a, const FieldMatch& b) {
            return a.field == b.field && a.value == b.value;
        });
    if (sameKey) {
        DbValue value;
        // Fails when the stamp no longer holds, and the full search below then takes over.
        if (tdb::DbReadStampedValue(table_, lastKeyed_.row, field, value))
            return value;
    }
    // Must come before the search, which writes straight into lastKeyed_.row: after a failure the
    // old key would otherwise be paired with a stamp that is not its own.
    lastKeyed_.valid = false;
    DbValueList fields{field};
    if (ReadWhere(key, fields, &lastKeyed_.row) != DbResult::Ok)
        return std::nullopt;
    lastKeyed_.key.assign(key.begin(), key.end());
    lastKeyed_.valid = true;
    return fields[0];
}

int32_t TableRow::IntWhere(FieldMatches key, FourCc field, int32_t fallback) const
{
    const std::optional<DbValue> value = ValueWhere(key, field);
    return value ? value->Int() : fallback;
}

std::string TableRow::TextWhere(FieldMatches key, FourCc field) const
{
    const std::optional<DbValue> value = ValueWhere(key, field);
    return value ? value->Text() : std::string();
}

DbResult TableRow::WriteWhere(FieldMatches key, const DbValueList& values)
{
    // lastKeyed_ is not cleared here; the stamp check in ValueWhere has to notice the change.
    return DbUpdateFirst(DbTableList(table_), selection_ && EqualityChain(key), values);
}

bool TableRow::SelectWhere(FieldMatches key)
{
    if (!IsOpen()) {
        found_ = EqualityChain(key);
        // Some field must be asked for to learn whether the row exists, and the key's first one
        // serves. The key must therefore not be empty.
        DbValueList fields{key.begin()->field};
        return DbSelectFirst(DbTableList(table_), *found_, fields) == DbResult::Ok;
    }
    // Spares the search from the first row when the same row is selected repeatedly. If several
    // rows match, the cursor stays on the present one.
    if (OnRow() && MatchAll(key))
        return true;
    return FindMatch(key, SearchFrom::Start);
}

}  // namespace franchise
