// The operations of tdb/rows.h that work over a join: reading the first match, copying, deleting and updating the
// matching rows, counting, totals and opening cursors.
//
// A statement that changes rows first gathers the combinations that match, then changes them, so that a change
// (of an index key, say) never makes the walk meet a row twice or pass one over.
#include "tdb/rows.h"
#include "tdb/statements/join.h"
#include "tdb/statements/statement_support.h"
#include "tdb/tables.h"

#include <algorithm>
#include <bit>
#include <deque>

namespace tdb {

using statements::Join;

namespace {

/// Where each entry of a value list lives in the join.
using ResolvedEntry = statements::FieldPlace;

/// Resolved entries, held in place for the short lists that most statements have.
class ResolvedList {
public:
    void push_back(ResolvedEntry entry)
    {
        if (size_ < inline_.size() && heap_.empty()) {
            inline_[size_++] = entry;
            return;
        }
        if (heap_.empty())
            heap_.assign(inline_.begin(), inline_.begin() + static_cast<ptrdiff_t>(size_));
        heap_.push_back(entry);
        ++size_;
    }
    void clear()
    {
        size_ = 0;
        heap_.clear();
    }
    [[nodiscard]] size_t size() const { return size_; }
    const ResolvedEntry& operator[](size_t i) const { return heap_.empty() ? inline_[i] : heap_[i]; }
    operator std::span<const ResolvedEntry>() const
    {
        return heap_.empty() ? std::span<const ResolvedEntry>(inline_.data(), size_)
                             : std::span<const ResolvedEntry>(heap_);
    }

private:
    /// Room for every column of a table: rating and roster passes list a hundred fields and more. Left unset, so that
    /// a statement of one field does not clear the room of all.
    static constexpr size_t kInline = 256;
    std::array<ResolvedEntry, kInline> inline_;
    std::vector<ResolvedEntry> heap_;
    size_t size_ = 0;
};

DbResult Resolve(const Join& join, const DbValueList& list, ResolvedList& out)
{
    out.clear();
    for (const DbValueEntry& entry : list) {
        const size_t position = join.Position(entry.field.table);
        if (position == join.Count()) {
            statements::ReportUnknownTable(entry.field.table);
            return DbResult::NoSuchTable;
        }
        const DbTable& table = join.Table(position);
        const uint8_t column = table.Find(entry.field.code);
        if (column == kNoColumn) {
            statements::ReportUnknownField(table.code, entry.field.code);
            return DbResult::NoSuchField;
        }
        out.push_back({static_cast<uint8_t>(position), column});
    }
    return DbResult::Ok;
}

void ReadList(const Join& join, std::span<const ResolvedEntry> resolved, DbValueList& list);

bool SameFields(const std::vector<DbField>& known, const DbValueList& fields)
{
    if (known.size() != fields.size())
        return false;
    for (size_t i = 0; i < known.size(); ++i) {
        const DbField& field = fields.begin()[static_cast<ptrdiff_t>(i)].field;
        if (known[i].code != field.code || known[i].table != field.table)
            return false;
    }
    return true;
}

/// Where the fields lie in a kept join, found once for each list of fields that its runs read.
DbResult ResolveKept(const Join& join, statements::KeptFields& kept, const DbValueList& fields,
                     std::span<const ResolvedEntry>& entries)
{
    if (!SameFields(kept.fields, fields)) {
        ResolvedList resolved;
        kept.Clear();
        DB_TRY(Resolve(join, fields, resolved));
        const std::span<const ResolvedEntry> found = resolved;
        kept.places.assign(found.begin(), found.end());
        for (const DbValueEntry& entry : fields)
            kept.fields.push_back(entry.field);
    }
    entries = kept.places;
    return DbResult::Ok;
}

/// Reads the first combination of a join that is set up and planned; `kept`, when given, is what the join keeps of
/// its fields.
DbResult SelectFirstOf(Join& join, DbValueList& fields, DbRowStamp* stamp, statements::KeptFields* kept)
{
    ResolvedList resolved;
    std::span<const ResolvedEntry> entries;
    if (kept != nullptr) {
        DB_TRY(ResolveKept(join, *kept, fields, entries));
    } else {
        DB_TRY(Resolve(join, fields, resolved));
        entries = resolved;
    }
    DB_TRY(join.First());
    ReadList(join, entries, fields);
    if (stamp != nullptr)
        *stamp = {{join.Table(0).serial, join.Table(0).Changes()}, join.Slot(0)};
    return DbResult::Ok;
}

void ReadList(const Join& join, std::span<const ResolvedEntry> resolved, DbValueList& list)
{
    for (size_t i = 0; i < resolved.size(); ++i) {
        const DbTable& table = join.Table(resolved[i].table);
        const uint16_t slot = join.Slot(resolved[i].table);
        const DbColumn& column = table.columns[resolved[i].column];
        if (slot == kNoSlot)
            list[i].Assign(column.Type() == DbValueType::Bytes     ? DbValueType::Bytes
                           : column.IsFixed() || column.IsPacked() ? DbValueType::Text
                                                                   : column.Type(),
                           0, {});
        else
            DbReadValueInto(table, resolved[i].column, table.Record(slot), list[i]);
    }
}

/// Sets up a join over the tables and condition, reporting a missing name to strict mode.
DbResult SetUp(Join& join, const DbTableList& tables, const DbCond& where)
{
    const DbResult result = join.Setup(tables, where);
    if (result == DbResult::NoSuchTable || result == DbResult::NoSuchField)
        statements::ReportMissing(result, join.MissingName());
    if (result == DbResult::Ok)
        join.Plan();
    return result;
}

/// Which rows of the first table a statement takes: every one, or those that came or changed after the table's change
/// count was `changes`.
struct RowsSince {
    const DbTable* table = nullptr;  ///< null: every row
    uint64_t changes = 0;
    /// The statement is of that table alone and without a condition: its walk is the table's rows in slot order.
    bool everyRow = false;
};

/// Every combination that matches, as the slots of each table one after the other.
DbResult Gather(Join& join, std::vector<uint16_t>& combinations, bool firstOnly, RowsSince since = {})
{
    combinations.clear();
    if (since.table != nullptr && since.everyRow) {
        // A pass over the changed rows of a whole table, mostly a few among thousands: the slots are tested as the
        // walk would meet them, without the walk.
        const DbTable& table = *since.table;
        for (uint16_t slot = DbLiveFrom(table, 0); slot != kNoSlot; slot = DbLiveFrom(table, slot + 1U)) {
            if (!table.RowChangedSince(slot, since.changes))
                continue;
            combinations.push_back(slot);
            if (firstOnly)
                break;
        }
        return DbResult::Ok;
    }
    DbResult result = join.First();
    while (result == DbResult::Ok) {
        const std::span<const uint16_t> slots = join.Slots();
        if (since.table != nullptr && !since.table->RowChangedSince(slots[0], since.changes)) {
            result = join.Next();
            continue;
        }
        combinations.insert(combinations.end(), slots.begin(), slots.end());
        if (firstOnly)
            return DbResult::Ok;
        result = join.Next();
    }
    return result == DbResult::NoRow ? DbResult::Ok : result;
}

void SetStatus(DbStatus* status, int32_t rows, DbResult result)
{
    if (status != nullptr) {
        status->rows = rows;
        status->result = result;
    }
}

/// Which entries of a statement's list have been written, held in place for the lists that fit: keyed updates run
/// by the hundred thousand, and each would otherwise make and free a list of its own.
class WrittenFields {
public:
    explicit WrittenFields(size_t count) : count_(count)
    {
        if (count > kInline)
            heap_.assign(count, 0);
        else
            std::fill_n(inline_.begin(), count, uint8_t{0});
    }
    [[nodiscard]] bool operator[](size_t i) const { return Data()[i] != 0; }
    void Mark(size_t i)
    {
        if (heap_.empty())
            inline_[i] = 1;
        else
            heap_[i] = 1;
    }
    [[nodiscard]] bool Any() const { return std::find(Data(), Data() + count_, uint8_t{1}) != Data() + count_; }

private:
    [[nodiscard]] const uint8_t* Data() const { return heap_.empty() ? inline_.data() : heap_.data(); }

    static constexpr size_t kInline = 256;
    std::array<uint8_t, kInline> inline_;  ///< left unset beyond the list's length
    std::vector<uint8_t> heap_;
    size_t count_;
};

/// Writes one combination's values into its rows: each table's entries in one update of its row. The entries that
/// `unchanged` marks (when it is given) would leave their fields as they are, and are passed over.
template <class Tables>
DbResult WriteCombination(Tables& join, std::span<const uint16_t> slots, std::span<const ResolvedEntry> resolved,
                          const DbValueList& values, WrittenFields& written, std::span<const uint8_t> unchanged = {})
{
    const auto writes = [&](size_t i, size_t position) {
        return resolved[i].table == position && (unchanged.empty() || unchanged[i] == 0);
    };
    // Editors list a hundred fields and more and change a few: the entries that a table writes are listed in one
    // pass, and its record is edited from the list.
    constexpr size_t kListed = 256;
    std::array<uint16_t, kListed> listed;
    std::vector<uint16_t> longList;
    uint16_t* writing = listed.data();
    if (resolved.size() > kListed) {
        longList.resize(resolved.size());
        writing = longList.data();
    }
    for (size_t position = 0; position < join.Count(); ++position) {
        const uint16_t slot = slots[position];
        DbTable& table = join.Table(position);
        if (slot == kNoSlot || !table.IsLive(slot))
            continue;
        size_t count = 0;
        for (size_t i = 0; i < resolved.size(); ++i)
            if (writes(i, position))
                writing[count++] = static_cast<uint16_t>(i);
        if (count == 0)
            continue;
        const auto edit = [&](uint8_t* record) {
            for (size_t k = 0; k < count; ++k) {
                const size_t i = writing[k];
                const DbColumn& column = table.columns[resolved[i].column];
                statements::CheckFits(table, column, values[i]);
                DB_TRY(DbWriteValue(column, values[i], record));
            }
            return DbResult::Ok;
        };
        bool changed = false;
        DB_TRY(DbTableUpdate(table, slot, edit, &changed));
        // A changed row marks every field of its table, so a table whose first field is marked has all marked.
        for (size_t i = 0; changed && i < resolved.size(); ++i) {
            if (resolved[i].table != position)
                continue;
            if (written[i])
                break;
            written.Mark(i);
        }
    }
    return DbResult::Ok;
}

template <class Tables>
void RebuildAfterUpdate(Tables& join, std::span<const ResolvedEntry> resolved, const WrittenFields& written)
{
    // Each run of written fields of one table is rebuilt with the engine taken once, in the order of the fields. A
    // run holds at most every entry, and the columns are gathered in place where they fit.
    constexpr size_t kInline = 256;
    std::array<uint8_t, kInline> held;
    std::vector<uint8_t> heap;
    if (resolved.size() > kInline)
        heap.resize(resolved.size());
    uint8_t* const columns = heap.empty() ? held.data() : heap.data();
    size_t count = 0;
    size_t runTable = 0;
    const auto flush = [&] {
        if (count != 0)
            DbJoinCursorsRebuild(join.Table(runTable), std::span<const uint8_t>(columns, count));
        count = 0;
    };
    for (size_t i = 0; i < resolved.size(); ++i) {
        if (!written[i])
            continue;
        if (resolved[i].table != runTable)
            flush();
        runTable = resolved[i].table;
        columns[count++] = resolved[i].column;
    }
    flush();
}

/// Runs `compute` for each matching combination and writes what it gives, with the tables busy; `unchanged`, when
/// given, is what compute marks as leaving its field as it is.
template <class Compute>
DbResult UpdateEach(Join& join, std::span<const ResolvedEntry> resolved, DbValueList& values, bool firstOnly,
                    DbStatus* status, Compute compute, RowsSince since = {}, std::span<const uint8_t> unchanged = {})
{
    statements::CombinationsLease lease;
    std::vector<uint16_t>& combinations = lease.Get();
    DbResult result = Gather(join, combinations, firstOnly, since);
    if (result != DbResult::Ok) {
        SetStatus(status, 0, result);
        return result;
    }
    const size_t width = join.Count();
    const auto rows = static_cast<int32_t>(combinations.size() / width);
    DbCursorMarksClear();
    result = join.Lock();
    if (result != DbResult::Ok) {
        SetStatus(status, 0, result);
        return result;
    }
    WrittenFields written(resolved.size());
    for (size_t start = 0; start < combinations.size() && result == DbResult::Ok; start += width) {
        const std::span<const uint16_t> slots(combinations.data() + start, width);
        bool write = true;
        result = compute(slots, write);
        if (result == DbResult::Ok && write)
            result = WriteCombination(join, slots, resolved, values, written, unchanged);
    }
    join.Unlock();
    RebuildAfterUpdate(join, resolved, written);
    if (written.Any())
        DbCursorNotify();
    if (result == DbResult::Ok && rows == 0)
        result = DbResult::NoRow;
    SetStatus(status, rows, result);
    return result;
}

/// Writes the values into every matching combination of a join that is planned.
DbResult UpdatePlanned(Join& join, DbValueList& values, bool firstOnly, DbStatus* status)
{
    ResolvedList resolved;
    const DbResult result = Resolve(join, values, resolved);
    if (result != DbResult::Ok) {
        SetStatus(status, 0, result);
        return result;
    }
    return UpdateEach(join, resolved, values, firstOnly, status,
                      [](std::span<const uint16_t>, bool&) { return DbResult::Ok; });
}

DbResult UpdateRows(const DbTableList& tables, const DbCond& where, const DbValueList& values, bool firstOnly,
                    DbStatus* status)
{
    Join join;
    const DbResult result = SetUp(join, tables, where);
    if (result != DbResult::Ok) {
        SetStatus(status, 0, result);
        return result;
    }
    DbValueList copy = values;
    return UpdatePlanned(join, copy, firstOnly, status);
}

/// Whether the combinations name every live row of the table, which no callback hears of and no open cursor reads:
/// the delete then leaves its indexes empty, whatever order their entries leave in.
bool EmptiesQuietly(const DbTable& table, std::span<const uint16_t> combinations, size_t width)
{
    if (table.HasCallbacks() || table.indexes.empty() || table.LiveRows() == 0)
        return false;
    std::vector<bool> named(table.inUse, false);
    int32_t count = 0;
    for (size_t start = 0; start < combinations.size(); start += width) {
        const uint16_t slot = combinations[start];
        if (slot < named.size() && table.IsLive(slot) && !named[slot]) {
            named[slot] = true;
            ++count;
        }
    }
    return count == table.LiveRows() && !DbTableReadByCursor(table);
}

/// Deletes the first table's rows of every matching combination of a join that is planned.
/// Rows that go in numbers leave each index that no cursor walks in one pass, and the deletes that follow find them
/// gone from it. A table with callbacks loses its rows one by one, since a callback may read the table between them.
void TakeOutOfIndexes(DbTable& table, std::span<const uint16_t> combinations, size_t width)
{
    constexpr size_t kManyRows = 8;
    if (table.indexes.empty() || table.HasCallbacks() || combinations.size() < kManyRows * width)
        return;
    std::vector<uint16_t> slots;
    slots.reserve(combinations.size() / width);
    for (size_t start = 0; start < combinations.size(); start += width)
        slots.push_back(combinations[start]);
    for (const std::unique_ptr<DbIndex>& index : table.indexes)
        if (!DbCursorsWalk(*index))
            index->RemoveMany(slots);
}

DbResult DeletePlanned(Join& join, DbStatus* status)
{
    statements::CombinationsLease lease;
    std::vector<uint16_t>& combinations = lease.Get();
    DbResult result = Gather(join, combinations, false);
    if (result == DbResult::Ok && (join.Table(0).flags & kTableBusy) != 0)
        result = DbResult::TableBusy;
    if (result != DbResult::Ok) {
        SetStatus(status, 0, result);
        return result;
    }
    DbTable& table = join.Table(0);
    DbCursorMarksClear();
    table.flags |= kTableBusy;
    if (EmptiesQuietly(table, combinations, join.Count())) {
        // Every row goes, and nobody watches them go: each index is emptied at once, not entry by entry.
        for (const std::unique_ptr<DbIndex>& index : table.indexes)
            index->Reset();
    } else {
        TakeOutOfIndexes(table, combinations, join.Count());
    }
    int32_t deleted = 0;
    for (size_t start = 0; start < combinations.size(); start += join.Count()) {
        const uint16_t slot = combinations[start];
        if (!table.IsLive(slot))
            continue;  // met before, in another combination
        DbTableDelete(table, slot);
        ++deleted;
    }
    table.flags &= ~kTableBusy;
    if (deleted > 0 && table.LiveRows() == 0)
        DbTableForgetFreeList(table);
    if (deleted > 0)
        DbCursorNotify();
    SetStatus(status, deleted, DbResult::Ok);
    return DbResult::Ok;
}

/// Where a copied field comes from when its bits go across as they are: the source column, and the record of the
/// combination's row (null for an outer join's missing row, which reads 0).
struct DirectField {
    const DbColumn* from = nullptr;  ///< null: the field goes through its value
    const uint8_t* record = nullptr;
};

/// The fields that a mask carries from the first table's row of each combination, and that row.
struct MaskedFields {
    DbMaskedCopy copy;
    std::vector<size_t> pairOf;       ///< for each entry, its pair in the copy
    std::vector<size_t> uncarried;    ///< the entries that the mask leaves to go on their own, in order
    std::vector<size_t> all;          ///< every entry, in order
    const uint8_t* record = nullptr;  ///< null: the mask carries nothing this time
    [[nodiscard]] bool Carries(size_t entry) const { return record != nullptr && copy.Carries(pairOf[entry]); }
    /// The entries to write one by one for the current combination: a row walks only these, not every field.
    [[nodiscard]] std::span<const size_t> Others() const { return record != nullptr ? uncarried : all; }
};

/// Writes the listed fields of the current combination into a new row of the target: those of the mask at once, the
/// other direct ones bit for bit, the rest from their values.
DbResult InsertCombination(DbTable& target, std::span<const uint8_t> targetColumns, const DbValueList& values,
                           std::span<const DirectField> direct, const MaskedFields& masked)
{
    const auto fill = [&](uint8_t* record) {
        if (masked.record != nullptr)
            masked.copy.Apply(masked.record, record);
        for (const size_t i : masked.Others()) {
            if (targetColumns[i] == kNoColumn)
                continue;
            const DbColumn& column = target.columns[targetColumns[i]];
            if (direct[i].from != nullptr) {
                const uint32_t bits = direct[i].record == nullptr
                                          ? 0
                                          : DbGetBits(direct[i].record, direct[i].from->offset, column.bits, false);
                DbSetBits(record, column.offset, column.bits, bits);
                continue;
            }
            statements::CheckFits(target, column, values[i]);
            DB_TRY(DbWriteValue(column, values[i], record));
        }
        return DbResult::Ok;
    };
    return DbTableInsert(target, fill);
}

/// A number field whose target column has its kind and width: a read and a write would carry its bits unchanged, and
/// they always fit.
bool CopiesDirectly(const DbColumn& from, const DbColumn& to)
{
    return from.IsNumber() && from.type == to.type && from.bits == to.bits;
}

/// The mask for the fields of the first table; the fields of the others, which name their target columns too, go on
/// their own.
MaskedFields MaskedFieldsOf(const Join& join, const DbTable& target, std::span<const uint8_t> targetColumns,
                            std::span<const ResolvedEntry> resolved)
{
    MaskedFields masked;
    std::vector<DbMaskedCopy::Pair> pairs;
    masked.pairOf.assign(targetColumns.size(), 0);
    for (size_t i = 0; i < targetColumns.size(); ++i) {
        if (targetColumns[i] == kNoColumn)
            continue;
        const DbColumn* from = resolved[i].table == 0 ? &join.Table(0).columns[resolved[i].column] : nullptr;
        masked.pairOf[i] = pairs.size();
        pairs.push_back({from, &target.columns[targetColumns[i]]});
    }
    masked.copy = DbMaskedCopy(pairs, target);
    for (size_t i = 0; i < targetColumns.size(); ++i) {
        masked.all.push_back(i);
        // A field without a target column is written nowhere, and needs no reading either.
        if (targetColumns[i] != kNoColumn && !masked.copy.Carries(masked.pairOf[i]))
            masked.uncarried.push_back(i);
    }
    return masked;
}

/// Keeps a table's row callbacks from hearing of the inserts of a copy that is not to notify.
class QuietCallbacks {
public:
    QuietCallbacks(DbTable& table, bool quiet) : table_(quiet ? &table : nullptr)
    {
        if (table_ != nullptr) {
            saved_ = table.callbacks;
            savedCount_ = table.callbackCount;
            table.callbacks = {};
            table.callbackCount = 0;
        }
    }
    QuietCallbacks(const QuietCallbacks&) = delete;
    QuietCallbacks& operator=(const QuietCallbacks&) = delete;
    ~QuietCallbacks()
    {
        if (table_ != nullptr) {
            table_->callbacks = saved_;
            table_->callbackCount = savedCount_;
        }
    }

private:
    DbTable* table_;
    std::array<DbRowCallback, 4> saved_{};
    int32_t savedCount_ = 0;
};

DbResult CopySelect(const DbTableList& tables, const DbCond& where, const DbValueList& fields, DbTableId targetId,
                    DbStatus* status, bool notify)
{
    DbTable* target = nullptr;
    DbResult result = DbLookupTable(targetId, target);
    if (result != DbResult::Ok) {
        if (result == DbResult::NoSuchTable)
            statements::ReportUnknownTable(targetId.table);
        SetStatus(status, 0, result);
        return result;
    }
    if ((target->flags & kTableBusy) != 0)
        result = DbResult::TableBusy;
    else if (target->IsPacked())
        result = DbResult::PackedTexts;
    Join join;
    if (result == DbResult::Ok)
        result = SetUp(join, tables, where);
    DbValueList values = fields;
    if (result == DbResult::Ok && values.empty())
        result = DbBuildValueList(DbTableId(tables.database, join.Table(0).code), values);
    ResolvedList resolved;
    if (result == DbResult::Ok)
        result = Resolve(join, values, resolved);
    if (result != DbResult::Ok) {
        SetStatus(status, 0, result);
        return result;
    }
    std::vector<uint8_t> targetColumns;
    for (const DbValueEntry& entry : values)
        targetColumns.push_back(target->Find(entry.field.code));
    std::vector<DirectField> direct(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const DbColumn& from = join.Table(resolved[i].table).columns[resolved[i].column];
        if (targetColumns[i] != kNoColumn && CopiesDirectly(from, target->columns[targetColumns[i]]))
            direct[i].from = &from;
    }

    MaskedFields masked = MaskedFieldsOf(join, *target, targetColumns, resolved);

    statements::CombinationsLease lease;
    std::vector<uint16_t>& combinations = lease.Get();
    result = Gather(join, combinations, false);
    DbCursorMarksClear();
    int32_t inserted = 0;
    {
        const QuietCallbacks quiet(*target, !notify);
        const size_t width = join.Count();
        std::array<uint16_t, kMaxJoinTables> slots{};
        for (size_t start = 0; start < combinations.size() && result == DbResult::Ok; start += width) {
            std::copy_n(combinations.begin() + static_cast<ptrdiff_t>(start), width, slots.begin());
            if (masked.copy.Any()) {
                const DbTable& first = join.Table(0);
                masked.record = slots[0] != kNoSlot && first.IsLive(slots[0]) ? first.Record(slots[0]) : nullptr;
            }
            for (const size_t i : masked.Others()) {
                const DbTable& table = join.Table(resolved[i].table);
                const uint16_t slot = slots[resolved[i].table];
                const bool live = slot != kNoSlot && table.IsLive(slot);
                if (direct[i].from != nullptr)
                    direct[i].record = live ? table.Record(slot) : nullptr;
                else if (!live)
                    values[i].Assign(values[i].Type(), 0, {});
                else
                    DbReadValueInto(table, resolved[i].column, table.Record(slot), values[i]);
            }
            const DbResult added = InsertCombination(*target, targetColumns, values, direct, masked);
            if (added == DbResult::Ok)
                ++inserted;
            else if (added != DbResult::DuplicateKey)
                result = added;  // a row that a unique index refuses is passed over
        }
    }
    if (result == DbResult::TableFull)
        statements::ReportTableFull(*target);
    if (inserted > 0)
        DbCursorNotify();
    SetStatus(status, inserted, result);
    return result;
}

struct Totals {
    int32_t count = 0;
    bool seen = false;
    DbValue largest;
    DbValue smallest;
    int64_t integerSum = 0;
    float floatSum = 0.0f;
};

void Fold(const DbTable& table, uint8_t columnIndex, uint16_t slot, Totals& totals)
{
    const DbColumn& column = table.columns[columnIndex];
    if (slot == kNoSlot && !column.IsNumber())
        return;
    const DbValue value = slot == kNoSlot ? DbValue(0) : DbReadValue(table, columnIndex, table.Record(slot));
    const auto less = [&](const DbValue& a, const DbValue& b) {
        switch (column.Type()) {
        case DbValueType::Signed:
            return a.Int() < b.Int();
        case DbValueType::Unsigned:
            return a.Bits() < b.Bits();
        case DbValueType::Float:
            return a.Float() < b.Float();
        case DbValueType::Bytes:
            return a.Text() < b.Text();
        default:
            return DbCompareTexts(a.Text(), b.Text(), column.Bytes()) < 0;
        }
    };
    if (!totals.seen || less(value, totals.smallest))
        totals.smallest = value;
    if (!totals.seen || less(totals.largest, value))
        totals.largest = value;
    totals.seen = true;
    if (column.Type() == DbValueType::Float)
        totals.floatSum += value.Float();
    else if (column.Type() == DbValueType::Signed)
        totals.integerSum += value.Int();
    else if (column.Type() == DbValueType::Unsigned)
        totals.integerSum += value.Bits();
}

}  // namespace

namespace statements {

DbResult UpdateSetUp(Join& join, DbValueList& values, DbStatus* status)
{
    join.Plan();
    return UpdatePlanned(join, values, false, status);
}

DbResult DeleteSetUp(Join& join, DbStatus* status)
{
    join.Plan();
    return DeletePlanned(join, status);
}

DbResult SelectFirstSetUp(Join& join, DbValueList& fields, KeptFields* kept)
{
    join.Plan();
    return SelectFirstOf(join, fields, nullptr, kept);
}

}  // namespace statements

namespace {

/// What a select of the first row keeps for the conditions that code builds at run time: callers read rows of one
/// shape again and again (a player by his id, a skivor by his team and post), and only the numbers change. A shape is
/// one table and a tree of and, or and comparisons of its columns with numbers. Its join is kept set up, as a
/// statement's call site keeps its own, and each run puts its numbers in; it serves only the table object that it
/// was set up over, with the serial that it had.
struct KeptSelect {
    static constexpr size_t kLongestShape = 48;
    static constexpr size_t kMostValues = 12;

    /// The tree with its numbers left out, word by word; empty while nothing is kept.
    std::vector<uint32_t> shape;
    const DbTable* table = nullptr;
    uint64_t serial = 0;
    Join join;
    std::vector<int32_t> nodes;  ///< the compiled comparison of each number, in the tree's order
    bool busy = false;
    statements::KeptFields fields;
};

/// A condition taken apart into its shape and its numbers.
struct SelectShape {
    std::array<uint32_t, KeptSelect::kLongestShape> words{};
    size_t length = 0;
    std::array<const DbValue*, KeptSelect::kMostValues> values{};
    size_t valueCount = 0;

    [[nodiscard]] std::span<const uint32_t> Words() const { return {words.data(), length}; }
    bool Add(uint32_t word)
    {
        if (length == words.size())
            return false;
        words[length++] = word;
        return true;
    }
};

bool IsNumberValue(const DbValue& value)
{
    return value.Type() == DbValueType::Signed || value.Type() == DbValueType::Unsigned ||
           value.Type() == DbValueType::Float;
}

/// Takes the tree apart left side first, the order in which its compiled comparisons stand; false for anything that
/// is not a shape.
bool TakeApart(const DbCond& condition, SelectShape& shape)
{
    const DbCondNode* node = condition.Node();
    if (node == nullptr || node->kind != DbCondNode::Kind::Operation || node->asFloat)
        return false;
    if (node->op == DbOp::And || node->op == DbOp::Or)
        return shape.Add(static_cast<uint32_t>(node->op)) && TakeApart(node->left, shape) &&
               TakeApart(node->right, shape);
    if (!statements::IsComparison(node->op))
        return false;
    const DbCondNode* left = node->left.Node();
    const DbCondNode* right = node->right.Node();
    if (left == nullptr || right == nullptr || left->asFloat || right->asFloat)
        return false;
    const bool columnLeft = left->kind == DbCondNode::Kind::Column;
    const DbCondNode* column = columnLeft ? left : right;
    const DbCondNode* value = columnLeft ? right : left;
    if (column->kind != DbCondNode::Kind::Column || value->kind != DbCondNode::Kind::Constant ||
        !IsNumberValue(value->value) || shape.valueCount == shape.values.size())
        return false;
    shape.values[shape.valueCount++] = &value->value;
    return shape.Add(static_cast<uint32_t>(node->op)) && shape.Add(columnLeft ? 1 : 0) &&
           shape.Add(static_cast<uint32_t>(column->column.table)) &&
           shape.Add(static_cast<uint32_t>(column->column.code)) &&
           shape.Add(static_cast<uint32_t>(value->value.Type()));
}

/// The shape of a select over one table, with the table's codes at its head; false for any other.
bool ShapeOf(const DbTableList& tables, const DbCond& where, SelectShape& shape)
{
    if (tables.entries.size() != 1)
        return false;
    if (!shape.Add(static_cast<uint32_t>(tables.database)) ||
        !shape.Add(static_cast<uint32_t>(tables.entries[0].table)))
        return false;
    return where.IsEmpty() || TakeApart(where, shape);
}

struct KeptSelects {
    static constexpr size_t kSlots = 256;
    std::array<KeptSelect, kSlots> slots;
};

KeptSelect& KeptSelectFor(std::span<const uint32_t> shape)
{
    static KeptSelects kept;
    uint32_t hash = 2166136261u;
    for (const uint32_t word : shape) {
        hash = (hash ^ word) * 16777619u;
        hash ^= hash >> 15;
    }
    return kept.slots[hash % KeptSelects::kSlots];
}

/// The kept join of the shape with this run's numbers in it, or null where it must be set up afresh.
Join* Rebound(KeptSelect& kept, const DbTableList& tables, const SelectShape& shape)
{
    if (kept.busy || kept.table == nullptr || !std::ranges::equal(kept.shape, shape.Words()))
        return nullptr;
    DbTable* table = nullptr;
    if (DbLookupTable({tables.database, tables.entries[0].table}, table) != DbResult::Ok || table != kept.table ||
        table->serial != kept.serial)
        return nullptr;
    for (size_t i = 0; i < shape.valueCount; ++i)
        if (!kept.join.RebindNumber(kept.nodes[i], *shape.values[i]))
            return nullptr;
    kept.join.Plan();
    return &kept.join;
}

/// Keeps a join just set up, and not yet planned, for the shape's later runs, when its compiled condition has one
/// comparison for each number, so that each number has its place.
void Keep(KeptSelect& kept, const Join& join, const SelectShape& shape)
{
    kept.table = nullptr;
    if (join.Count() != 1 || !join.NumberComparisons(kept.nodes) || kept.nodes.size() != shape.valueCount)
        return;
    kept.join = join;
    kept.join.KeepPlans();
    kept.shape.assign(shape.words.begin(), shape.words.begin() + static_cast<ptrdiff_t>(shape.length));
    kept.table = &join.Table(0);
    kept.serial = join.Table(0).serial;
    kept.fields.Clear();
}

/// Marks a kept select in use for the length of a run.
class KeptUse {
public:
    explicit KeptUse(KeptSelect* kept) : kept_(kept)
    {
        if (kept_ != nullptr)
            kept_->busy = true;
    }
    KeptUse(const KeptUse&) = delete;
    KeptUse& operator=(const KeptUse&) = delete;
    ~KeptUse()
    {
        if (kept_ != nullptr)
            kept_->busy = false;
    }

private:
    KeptSelect* kept_;
};

/// The select through the join given, kept or fresh.
DbResult SelectThrough(Join& join, KeptSelect* kept, DbValueList& fields, DbRowStamp* stamp)
{
    KeptSelect* serving = kept != nullptr && &join == &kept->join ? kept : nullptr;
    const KeptUse use(serving);
    return SelectFirstOf(join, fields, stamp, serving != nullptr ? &serving->fields : nullptr);
}

/// The select whose join is set up afresh (and kept, where its shape may be). Apart from the kept path, so that a run
/// through a kept join makes no room for a join of its own.
DbResult SelectFresh(const DbTableList& tables, const DbCond& where, DbValueList& fields, DbRowStamp* stamp,
                     KeptSelect* kept, const SelectShape& shape)
{
    Join fresh;
    const DbResult result = fresh.Setup(tables, where);
    if (result == DbResult::NoSuchTable || result == DbResult::NoSuchField)
        statements::ReportMissing(result, fresh.MissingName());
    DB_TRY(result);
    if (kept != nullptr && !kept->busy)
        Keep(*kept, fresh, shape);
    // A kept join in use by a run that this one is nested in serves only that run.
    Join& join = kept != nullptr && !kept->busy && kept->table != nullptr ? kept->join : fresh;
    join.Plan();
    return SelectThrough(join, kept, fields, stamp);
}

}  // namespace

DbResult DbSelectFirst(const DbTableList& tables, const DbCond& where, DbValueList& fields, DbRowStamp* stamp)
{
    SelectShape shape;
    KeptSelect* kept = ShapeOf(tables, where, shape) ? &KeptSelectFor(shape.Words()) : nullptr;
    if (Join* join = kept != nullptr ? Rebound(*kept, tables, shape) : nullptr)
        return SelectThrough(*join, kept, fields, stamp);
    return SelectFresh(tables, where, fields, stamp, kept, shape);
}

std::optional<int32_t> DbSelectOneValue(const DbTableList& tables, const DbCond& where, DbField field)
{
    DbValueList list{DbValueEntry(field)};
    if (DbSelectFirst(tables, where, list) != DbResult::Ok)
        return std::nullopt;
    return list[0].Int();
}

DbResult DbCopySelect(const DbTableList& tables, const DbCond& where, const DbValueList& fields, DbTableId target,
                      DbStatus* status)
{
    return CopySelect(tables, where, fields, target, status, false);
}

DbResult DbCopySelectNotify(const DbTableList& tables, const DbCond& where, const DbValueList& fields, DbTableId target,
                            DbStatus* status)
{
    return CopySelect(tables, where, fields, target, status, true);
}

DbResult DbDelete(const DbTableList& tables, const DbCond& where, DbStatus* status)
{
    Join join;
    const DbResult result = SetUp(join, tables, where);
    if (result != DbResult::Ok) {
        SetStatus(status, 0, result);
        return result;
    }
    return DeletePlanned(join, status);
}

DbResult DbUpdate(const DbTableList& tables, const DbCond& where, const DbValueList& values, DbStatus* status)
{
    return UpdateRows(tables, where, values, false, status);
}

DbResult DbUpdateFirst(const DbTableList& tables, const DbCond& where, const DbValueList& values, DbStatus* status)
{
    return UpdateRows(tables, where, values, true, status);
}

DbResult DbUpdateOneValue(const DbTableList& tables, const DbCond& where, DbField field, DbValue value,
                          DbStatus* status)
{
    return UpdateRows(tables, where, DbValueList{DbValueEntry(field, std::move(value))}, false, status);
}

DbResult DbUpdateFirstOneValue(const DbTableList& tables, const DbCond& where, DbField field, DbValue value,
                               DbStatus* status)
{
    return UpdateRows(tables, where, DbValueList{DbValueEntry(field, std::move(value))}, true, status);
}

namespace {

/// The one table of a stamped row, in the shape of a join of it alone.
struct StampedTable {
    DbTable* table;
    [[nodiscard]] size_t Count() const { return 1; }
    [[nodiscard]] DbTable& Table(size_t) const { return *table; }
};

}  // namespace

bool DbUpdateStampedRow(DbTableId id, const DbRowStamp& stamp, const DbValueList& values, DbResult& result,
                        DbStatus* status)
{
    DbTable* table = nullptr;
    if (DbLookupTable(id, table) != DbResult::Ok || table->serial != stamp.table.table ||
        table->Changes() != stamp.table.changes || !table->IsLive(stamp.slot))
        return false;
    // What an update of the first row gives, the walk to the row aside: the same checks, reports and notices.
    ResolvedList resolved;
    for (const DbValueEntry& entry : values) {
        if (entry.field.table != FourCc::None && entry.field.table != kDefaultDb && entry.field.table != table->code) {
            statements::ReportUnknownTable(entry.field.table);
            result = DbResult::NoSuchTable;
            SetStatus(status, 0, result);
            return true;
        }
        const uint8_t column = table->Find(entry.field.code);
        if (column == kNoColumn) {
            statements::ReportUnknownField(table->code, entry.field.code);
            result = DbResult::NoSuchField;
            SetStatus(status, 0, result);
            return true;
        }
        resolved.push_back({0, column});
    }
    DbCursorMarksClear();
    if ((table->flags & kTableBusy) != 0) {
        result = DbResult::TableBusy;
        SetStatus(status, 0, result);
        return true;
    }
    table->flags |= kTableBusy;
    StampedTable one{table};
    WrittenFields written(resolved.size());
    result = WriteCombination(one, std::span<const uint16_t>(&stamp.slot, 1), resolved, values, written);
    table->flags &= ~kTableBusy;
    RebuildAfterUpdate(one, resolved, written);
    if (written.Any())
        DbCursorNotify();
    SetStatus(status, 1, result);
    return true;
}

DbResult DbUpdateExpressions(const DbTableList& tables, const DbCond& where,
                             const std::vector<DbAssignment>& assignments, DbStatus* status)
{
    Join join;
    DbValueList values;
    for (const DbAssignment& assignment : assignments)
        values.Add(assignment.field);
    ResolvedList resolved;
    statements::CompiledCondition expressions;
    std::vector<int32_t> roots;
    DbResult result = SetUp(join, tables, where);
    if (result == DbResult::Ok)
        result = Resolve(join, values, resolved);
    for (size_t i = 0; result == DbResult::Ok && i < assignments.size(); ++i) {
        const statements::TableNames names{join.Codes(), join.Rows().tables, false};
        int32_t root = statements::CompiledCondition::kNone;
        result = expressions.CompileExpression(assignments[i].expression, names, root);
        if (result == DbResult::NoSuchTable || result == DbResult::NoSuchField)
            statements::ReportMissing(result, ToString(expressions.missingTable) + " has no field " +
                                                  ToString(expressions.missingField));
        roots.push_back(root);
    }
    if (result != DbResult::Ok) {
        SetStatus(status, 0, result);
        return result;
    }
    const auto compute = [&](std::span<const uint16_t> slots, bool&) {
        const statements::RowContext rows{join.Rows().tables, slots};
        for (size_t i = 0; i < roots.size(); ++i)
            values[i] = statements::ToValue(expressions.Eval(roots[i], rows));
        return DbResult::Ok;
    };
    return UpdateEach(join, resolved, values, false, status, compute);
}

namespace {

/// Whether writing the value into a number column whose row holds `stored` would leave the row as it is and pass
/// every check of the write: a number that reads back as itself. Texts and byte strings are always written.
bool WritesNothing(const DbColumn& column, uint32_t stored, const DbValue& value)
{
    if (!column.IsNumber() || value.Type() == DbValueType::Text || value.Type() == DbValueType::Bytes)
        return false;
    if (column.Type() == DbValueType::Float)
        return std::bit_cast<uint32_t>(value.Float()) == stored;
    const int64_t number =
        value.Type() == DbValueType::Unsigned ? static_cast<int64_t>(value.Bits()) : static_cast<int64_t>(value.Int());
    const int64_t held = column.Type() == DbValueType::Signed ? static_cast<int64_t>(static_cast<int32_t>(stored))
                                                              : static_cast<int64_t>(stored);
    return number == held;
}

}  // namespace

namespace {

/// Where an editor's field lies: its table's place in the join, and for a number its bits in the record.
struct EditorField {
    const DbTable* owner = nullptr;
    uint8_t table = 0;
    uint8_t column = 0;
    bool number = false;
    DbValueType type = DbValueType::Signed;
    DbBitPlace bits;
};

EditorField EditorFieldOf(const DbTable& table, const ResolvedEntry& resolved)
{
    const DbColumn& column = table.columns[resolved.column];
    const bool number = column.IsNumber();
    return {.owner = &table,
            .table = static_cast<uint8_t>(resolved.table),
            .column = resolved.column,
            .number = number,
            .type = column.Type(),
            .bits = number ? DbBitPlace::Of(column.offset, column.bits, column.Type() == DbValueType::Signed)
                           : DbBitPlace{}};
}

/// Reads one combination's fields for an editor, noting what each number held. A function of its own, over plain
/// arrays, kept out of line: inside the editor's pass its loop ran short of registers and read its arrays back from
/// the stack.
[[gnu::noinline]] void ReadForEditor(const EditorField* place, size_t count, const uint8_t* const* record,
                                     uint32_t* held, DbValueEntry* entry)
{
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* const row = record[place[i].table];
        DbValue& value = entry[i].value;
        if (row == nullptr) {
            value.Assign(value.Type(), 0, {});
        } else if (place[i].number) {
            held[i] = place[i].bits.Get(row);
            value.Assign(place[i].type, held[i], {});
        } else {
            DbReadTextInto(*place[i].owner, place[i].column, row, value);
            held[i] = value.Bits();
        }
    }
}

/// Marks each field that the editor handed back as it was read, or that has no row to go to; true when any other
/// field is left to write.
[[gnu::noinline]] bool MarkUnchanged(const EditorField* place, size_t count, const uint8_t* const* record,
                                     const uint32_t* held, const DbValueEntry* entry, uint8_t* same)
{
    bool writes = false;
    for (size_t i = 0; i < count; ++i) {
        // A number handed back as it was read, of its column's own kind and bits, is the common case and writes
        // nothing; any other value is weighed in full. A table without a row takes no write.
        const DbValue& value = entry[i].value;
        const bool asRead = place[i].number && value.Type() == place[i].type && value.Bits() == held[i];
        const bool keeps = asRead || record[place[i].table] == nullptr ||
                           WritesNothing(place[i].owner->columns[place[i].column], held[i], value);
        same[i] = keeps ? 1 : 0;
        writes = writes || !keeps;
    }
    return writes;
}

DbResult UpdateByEditor(const DbTableList& tables, const DbCond& where, const DbTableStamp* since, DbValueList fields,
                        const DbRowEditor& edit, DbStatus* status)
{
    Join join;
    ResolvedList resolved;
    DbResult result = SetUp(join, tables, where);
    if (result == DbResult::Ok)
        result = Resolve(join, fields, resolved);
    if (result != DbResult::Ok) {
        SetStatus(status, 0, result);
        return result;
    }
    // What each field held as it was read: the tables are locked, so the rows stay so while the editor runs.
    std::vector<uint32_t> stored(resolved.size(), 0);
    std::vector<uint8_t> unchanged(resolved.size(), 0);
    // An editor sees every row of a team or a league, each with a hundred fields or more: where each field lies is
    // found once, and whether each table of the join has a row once for each combination.
    std::vector<EditorField> places(resolved.size());
    for (size_t i = 0; i < resolved.size(); ++i)
        places[i] = EditorFieldOf(join.Table(resolved[i].table), resolved[i]);
    std::vector<const uint8_t*> records(join.Count(), nullptr);
    const auto compute = [&](std::span<const uint16_t> slots, bool& write) {
        for (size_t t = 0; t < records.size(); ++t) {
            const DbTable& table = join.Table(t);
            records[t] = slots[t] != kNoSlot && table.IsLive(slots[t]) ? table.Record(slots[t]) : nullptr;
        }
        // A hundred fields a row and thousands of rows: the loops run over plain arrays.
        if (!places.empty())
            ReadForEditor(places.data(), places.size(), records.data(), stored.data(), &*fields.begin());
        write = edit(fields);
        // Most editors hand back most rows as they found them, and the rest with a few fields changed: only those
        // fields are written, and a row without any is left alone.
        if (!write)
            return DbResult::Ok;
        write = !places.empty() && MarkUnchanged(places.data(), places.size(), records.data(), stored.data(),
                                                 &*fields.begin(), unchanged.data());
        return DbResult::Ok;
    };
    RowsSince rows;
    if (since != nullptr && since->table == join.Table(0).serial)
        rows = {&join.Table(0), since->changes, join.Count() == 1 && where.IsEmpty()};
    return UpdateEach(join, resolved, fields, false, status, compute, rows, unchanged);
}

}  // namespace

DbResult DbUpdateByCallback(const DbTableList& tables, const DbCond& where, DbValueList fields, const DbRowEditor& edit,
                            DbStatus* status)
{
    return UpdateByEditor(tables, where, nullptr, std::move(fields), edit, status);
}

DbResult DbUpdateChangedByCallback(const DbTableList& tables, const DbCond& where, const DbTableStamp& since,
                                   DbValueList fields, const DbRowEditor& edit, DbStatus* status)
{
    return UpdateByEditor(tables, where, &since, std::move(fields), edit, status);
}

DbResult DbUpdateByCallback(const DbTableList& tables, const DbCond& where, FourCc callbackId, DbValueList fields,
                            int32_t userValue, DbStatus* status)
{
    const DbUpdateCallback* callback = DbFindUpdateCallback(callbackId);
    if (callback == nullptr) {
        SetStatus(status, 0, DbResult::NoSuchCallback);
        return DbResult::NoSuchCallback;
    }
    // A copy: the callback may unregister itself.
    const DbUpdateCallback call = *callback;
    call(nullptr, userValue);
    const DbResult result = DbUpdateByCallback(
        tables, where, std::move(fields), [&](DbValueList& row) { return call(&row, userValue); }, status);
    call(nullptr, userValue);
    return result;
}

DbResult DbCountRows(DbTableId table, const DbCond& where, int32_t& count)
{
    count = 0;
    Join join;
    DB_TRY(SetUp(join, DbTableList(table), where));
    if (where.IsEmpty()) {
        count = join.Table(0).LiveRows();
        return DbResult::Ok;
    }
    DbResult result = join.First();
    while (result == DbResult::Ok) {
        ++count;
        result = join.Next();
    }
    return result == DbResult::NoRow ? DbResult::Ok : result;
}

DbResult DbTotals(const DbTableList& tables, const DbCond& where, DbField field, DbSummary& summary)
{
    summary = {};
    Join join;
    DB_TRY(SetUp(join, tables, where));
    const size_t position = join.Count() > 1 ? join.Position(field.table) : 0;
    if (position == join.Count()) {
        statements::ReportUnknownTable(field.table);
        return DbResult::NoSuchTable;
    }
    const DbTable& table = join.Table(position);
    const uint8_t column = table.Find(field.code);
    if (column == kNoColumn) {
        statements::ReportUnknownField(table.code, field.code);
        return DbResult::NoSuchField;
    }
    Totals totals;
    DbResult result = join.First();
    while (result == DbResult::Ok) {
        ++totals.count;
        Fold(table, column, join.Slot(position), totals);
        result = join.Next();
    }
    if (result != DbResult::NoRow)
        return result;
    const DbColumn& desc = table.columns[column];
    summary.count = totals.count;
    if (totals.seen) {
        summary.largest = totals.largest;
        summary.smallest = totals.smallest;
    }
    if (desc.Type() == DbValueType::Float)
        summary.sum = DbValue(totals.floatSum);
    else if (desc.Type() == DbValueType::Signed)
        summary.sum = DbValue(static_cast<int32_t>(totals.integerSum));
    else
        summary.sum = DbValue(static_cast<uint32_t>(totals.integerSum));
    return totals.count == 0 ? DbResult::NoRow : DbResult::Ok;
}

DbResult DbOpenCursor(const DbTableList& tables, const DbCond& where, const DbOrder& order, DbCursorId& id,
                      DbStatus* status)
{
    id = DbCursorFreeId();
    DbResult result = id == kNoCursor ? DbResult::NoSuchCursor : DbResult::Ok;
    auto join = std::make_unique<Join>();
    if (result == DbResult::Ok)
        result = SetUp(*join, tables, where);
    DbCursor* cursor = nullptr;
    if (result == DbResult::Ok)
        result = statements::OpenCursor(std::move(join), order, id, cursor);
    if (result != DbResult::Ok) {
        id = kNoCursor;
        SetStatus(status, 0, result);
        return result;
    }
    const int32_t rows = DbCursorRows(*cursor);
    result = rows == 0 ? DbResult::NoRow : DbResult::Ok;
    SetStatus(status, rows, result);
    return result;
}

}  // namespace tdb
