// Tables as a whole, through their codes: creating, describing, storage, flags, indexes and row callbacks.
#include "tdb/tables.h"

#include "tdb/internal/storage.h"

#include <algorithm>

namespace tdb {

namespace {

constexpr uint32_t kFirstTempTable = 256;
constexpr uint32_t kEndTempTables = 0xFFFFFFFE;  // -2 and -1 are not codes

/// The database that a call without a table to look up means: the one named, else the current one.
DbResult FindDatabase(FourCc code, DbDatabase*& database)
{
    database = DbFindDatabase(code == kDefaultDb ? DbCurrentDatabase() : code);
    return database != nullptr ? DbResult::Ok : DbResult::DatabaseNotOpen;
}

DbFieldDesc Describe(const DbColumn& column, bool raw)
{
    const DbValueType type = !raw && column.IsPacked() ? DbValueType::Text : column.Type();
    return {FourCc{column.code}, type, column.bits};
}

DbResult FieldList(DbTableId id, std::vector<DbFieldDesc>& fields, bool raw)
{
    fields.clear();
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    for (const DbColumn& column : table->columns)
        fields.push_back(Describe(column, raw));
    return DbResult::Ok;
}

}  // namespace

bool DbValueFits(const DbValue& value, const DbFieldDesc& column)
{
    switch (column.type) {
    case DbValueType::Text:
    case DbValueType::Bytes:
        return value.Text().size() <= column.bits / 8;
    case DbValueType::Signed: {
        if (value.Type() == DbValueType::Text || value.Type() == DbValueType::Bytes)
            return false;
        const int64_t number = value.Type() == DbValueType::Unsigned ? int64_t{value.Bits()} : int64_t{value.Int()};
        const int64_t limit = int64_t{1} << (column.bits - 1);
        return number >= -limit && number < limit;
    }
    case DbValueType::Unsigned: {
        if (value.Type() == DbValueType::Text || value.Type() == DbValueType::Bytes)
            return false;
        if (value.Type() == DbValueType::Signed && value.Int() < 0)
            return false;
        const uint64_t number = value.Type() == DbValueType::Float ? static_cast<uint64_t>(std::max(0, value.Int()))
                                                                   : uint64_t{value.Bits()};
        return column.bits >= 32 || number < (uint64_t{1} << column.bits);
    }
    case DbValueType::Float:
        return value.Type() != DbValueType::Text && value.Type() != DbValueType::Bytes;
    default:
        return false;  // packed texts are never written
    }
}

DbResult DbCreateTable(DbTableId id, const std::vector<DbFieldDesc>& columns, int32_t capacity)
{
    DbDatabase* database = nullptr;
    DB_TRY(FindDatabase(id.database, database));
    if (database->Find(id.table) != nullptr)
        return DbResult::TableExists;
    return DbTableCreate(*database, id.table, columns, capacity);
}

DbResult DbDropTable(DbTableId id)
{
    DbDatabase* database = nullptr;
    DB_TRY(FindDatabase(id.database, database));
    DbTable* table = database->Find(id.table);
    if (table == nullptr)
        return DbResult::NoSuchTable;
    return DbTableFree(*table);
}

bool DbTableExists(DbTableId id)
{
    return DbFindTable(id) == DbResult::Ok;
}

DbResult DbFindTable(DbTableId id)
{
    DbTable* table = nullptr;
    return DbLookupTable(id, table);
}

bool DbTableInUse(DbTableId id)
{
    DbDatabase* database = nullptr;
    if (FindDatabase(id.database, database) != DbResult::Ok)
        return false;
    const DbTable* table = database->Find(id.table);
    return table != nullptr && DbTableReadByCursor(*table);
}

DbResult DbListTables(FourCc code, std::vector<FourCc>& tables)
{
    tables.clear();
    DbDatabase* database = nullptr;
    DB_TRY(FindDatabase(code, database));
    for (const std::unique_ptr<DbTable>& table : database->tables)
        tables.push_back(table->code);
    return DbResult::Ok;
}

DbResult DbFreeTempTableCode(FourCc code, FourCc& table)
{
    DbDatabase* database = nullptr;
    DB_TRY(FindDatabase(code, database));
    for (uint32_t candidate = kFirstTempTable; candidate < kEndTempTables; ++candidate) {
        if (database->Find(FourCc{candidate}) == nullptr) {
            table = FourCc{candidate};
            return DbResult::Ok;
        }
    }
    return DbResult::NoSuchTable;
}

DbResult DbGetFieldList(DbTableId table, std::vector<DbFieldDesc>& fields)
{
    return FieldList(table, fields, false);
}

DbResult DbGetFieldListRaw(DbTableId table, std::vector<DbFieldDesc>& fields)
{
    return FieldList(table, fields, true);
}

DbResult DbGetFieldDesc(DbTableId id, FourCc field, DbFieldDesc& description)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    const uint8_t column = table->Find(field);
    if (column == kNoColumn)
        return DbResult::NoSuchField;
    description = Describe(table->columns[column], false);
    return DbResult::Ok;
}

bool DbFieldExists(DbTableId id, FourCc field)
{
    DbTable* table = nullptr;
    return DbLookupTable(id, table) == DbResult::Ok && table->Find(field) != kNoColumn;
}

size_t DbFieldByteWidth(DbTableId id, FourCc field)
{
    DbTable* table = nullptr;
    if (DbLookupTable(id, table) != DbResult::Ok)
        return 0;
    const uint8_t column = table->Find(field);
    return column == kNoColumn ? 0 : (table->columns[column].bits + 7) / 8;
}

DbResult DbBuildValueList(DbTableId id, DbValueList& list)
{
    list = {};
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    for (const DbColumn& column : table->columns)
        list.Add(FourCc{column.code}, column.IsNumber() ? DbValue(static_cast<int32_t>(0)) : DbValue(""));
    return DbResult::Ok;
}

DbResult DbBuildValueList(DbTableId id, std::span<const FourCc> wanted, DbValueList& list)
{
    list = {};
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    for (const DbColumn& column : table->columns)
        if (std::find(wanted.begin(), wanted.end(), FourCc{column.code}) != wanted.end())
            list.Add(FourCc{column.code}, column.IsNumber() ? DbValue(static_cast<int32_t>(0)) : DbValue(""));
    return DbResult::Ok;
}

std::vector<DbFieldDesc> DbCommonFields(std::span<const DbFieldDesc> a, std::span<const DbFieldDesc> b)
{
    std::vector<DbFieldDesc> common;
    for (const DbFieldDesc& field : a) {
        const auto match = std::find_if(b.begin(), b.end(), [&](const DbFieldDesc& other) {
            return other.code == field.code && other.type == field.type;
        });
        if (match != b.end())
            common.push_back({field.code, field.type, std::max(field.bits, match->bits)});
    }
    return common;
}

DbResult DbTableStampOf(DbTableId id, DbTableStamp& stamp)
{
    stamp = {};
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    stamp = {table->serial, table->Changes()};
    return DbResult::Ok;
}

DbResult DbTableRowSetStampOf(DbTableId id, DbTableStamp& stamp)
{
    stamp = {};
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    stamp = {table->serial, table->rowMoves};
    return DbResult::Ok;
}

bool DbRowUnchanged(DbTableId id, DbRowStamp& stamp)
{
    DbTable* table = nullptr;
    if (DbLookupTable(id, table) != DbResult::Ok || table->serial != stamp.table.table)
        return false;
    if (table->Changes() == stamp.table.changes)
        return true;
    if (!table->IsLive(stamp.slot) || table->RowChangedSince(stamp.slot, stamp.table.changes))
        return false;
    stamp.table.changes = table->Changes();
    return true;
}

namespace {

/// The table of the stamp, when it has not changed at all since the stamp was taken; null otherwise.
const DbTable* StampedTable(DbTableId id, const DbRowStamp& stamp)
{
    DbTable* table = nullptr;
    if (DbLookupTable(id, table) != DbResult::Ok || table->serial != stamp.table.table ||
        table->Changes() != stamp.table.changes || !table->IsLive(stamp.slot))
        return nullptr;
    return table;
}

bool ReadStampedField(const DbTable& table, const DbRowStamp& stamp, DbField field, DbValue& value)
{
    if (field.table != FourCc::None && field.table != table.code)
        return false;
    const uint8_t column = table.Find(field.code);
    if (column == kNoColumn)
        return false;
    DbReadValueInto(table, column, table.Record(stamp.slot), value);
    return true;
}

}  // namespace

bool DbReadStampedRow(DbTableId id, const DbRowStamp& stamp, DbValueList& fields)
{
    const DbTable* table = StampedTable(id, stamp);
    if (table == nullptr)
        return false;
    for (DbValueEntry& entry : fields)
        if (!ReadStampedField(*table, stamp, entry.field, entry.value))
            return false;
    return true;
}

bool DbReadStampedValue(DbTableId id, const DbRowStamp& stamp, DbField field, DbValue& value)
{
    const DbTable* table = StampedTable(id, stamp);
    return table != nullptr && ReadStampedField(*table, stamp, field, value);
}

DbResult DbTableCapacity(DbTableId id, int32_t& capacity)
{
    capacity = 0;
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    capacity = table->capacity;
    return DbResult::Ok;
}

DbResult DbTableReserve(DbTableId id, int32_t capacity)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    if (capacity <= table->capacity || capacity > kMaxCapacity)
        return DbResult::BadArgument;
    return DbTableGrow(*table, static_cast<uint16_t>(capacity));
}

DbResult DbTableEmpty(DbTableId id)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    if (table->capacity == 0)
        return DbResult::Ok;
    return DbTableRelease(*table);
}

DbResult DbTableSetSaveFlag(DbTableId id, DbSaveFlag flag)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    if (flag == DbSaveFlag::Saved)
        table->flags |= kTableSaved;
    else
        table->flags &= ~kTableSaved;
    return DbResult::Ok;
}

DbResult DbTableIsSaved(DbTableId id, bool& saved)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    saved = (table->flags & kTableSaved) != 0;
    return DbResult::Ok;
}

DbResult DbTableIsBusy(DbTableId id, bool& busy)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    busy = (table->flags & kTableBusy) != 0;
    return DbResult::Ok;
}

DbResult DbTableTextFlags(DbTableId id, bool& packed, bool& compressed)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    compressed = (table->flags & kTableCompressed) != 0;
    packed = compressed || (table->flags & kTablePacked) != 0;
    return DbResult::Ok;
}

DbResult DbTableClearChanged(DbTableId id)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    table->flags &= ~kTableChanged;
    return DbResult::Ok;
}

DbResult DbTableSetOnDemandByCode(DbTableId id)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    if ((table->flags & kTableOnDemand) != 0)
        return DbResult::Ok;
    table->planned = table->capacity;
    table->flags |= kTableOnDemand;
    // Storage without a live row goes at once.
    if (table->records != nullptr && table->LiveRows() == 0)
        return DbTableRelease(*table);
    return DbResult::Ok;
}

DbResult DbTableGetOnDemand(DbTableId id, bool& onDemand, int32_t& plannedCapacity)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    onDemand = (table->flags & kTableOnDemand) != 0;
    plannedCapacity = onDemand ? table->planned : 0;
    return DbResult::Ok;
}

DbResult DbTableSetPlannedCapacity(DbTableId id, int32_t capacity)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    if (capacity <= 0 || capacity > kMaxCapacity || (table->flags & kTableOnDemand) == 0)
        return DbResult::BadArgument;
    if (table->records == nullptr)
        return DbResult::TableFull;
    table->planned = static_cast<uint16_t>(capacity);
    return DbResult::Ok;
}

// ---------------------------------------------------------------------------------------------------------------------
// Indexes

DbResult DbCreateIndex(DbTableId id, FourCc index, const DbOrder& keys, const DbCond& condition,
                       DbUniqueness uniqueness)
{
    if (index == FourCc{0} || keys.empty())
        return DbResult::BadArgument;
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    if (DbIndexFind(*table, index) != nullptr)
        return DbResult::IndexExists;
    std::vector<DbIndexKey> resolved;
    for (const DbOrderKey& key : keys) {
        const uint8_t column = table->Find(key.field.code);
        if (column == kNoColumn)
            return DbResult::NoSuchField;
        resolved.push_back({column, key.direction == DbDirection::Ascending});
    }
    return DbIndexCreate(*table, index, std::move(resolved), condition, uniqueness == DbUniqueness::Unique);
}

DbResult DbDropIndex(DbTableId id, FourCc index)
{
    if (index == FourCc{0})
        return DbResult::BadArgument;
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    DbIndex* found = DbIndexFind(*table, index);
    if (found == nullptr)
        return DbResult::NoSuchIndex;
    return DbIndexDrop(*found);
}

bool DbIndexExists(DbTableId id, FourCc index)
{
    DbTable* table = nullptr;
    return index != FourCc{0} && DbLookupTable(id, table) == DbResult::Ok && DbIndexFind(*table, index) != nullptr;
}

DbResult DbIndexIsUnique(DbTableId id, FourCc index, bool& unique)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    const DbIndex* found = index == FourCc{0} ? nullptr : DbIndexFind(*table, index);
    if (found == nullptr)
        return DbResult::NoSuchIndex;
    unique = found->unique;
    return DbResult::Ok;
}

DbResult DbListIndexes(DbTableId id, std::vector<FourCc>& ids)
{
    ids.clear();
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    for (const std::unique_ptr<DbIndex>& index : table->indexes)
        if (!index->temporary)
            ids.push_back(index->id);
    return DbResult::Ok;
}

DbResult DbGetIndexKeys(DbTableId id, FourCc index, DbOrder& keys)
{
    keys.clear();
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    const DbIndex* found = index == FourCc{0} ? nullptr : DbIndexFind(*table, index);
    if (found == nullptr)
        return DbResult::NoSuchIndex;
    for (const DbIndexKey& key : found->keys) {
        const FourCc field = key.column == kSlotKey ? FourCc{kSlotKey} : FourCc{table->columns[key.column].code};
        keys.push_back({DbField(table->code, field), key.ascending ? DbDirection::Ascending : DbDirection::Descending});
    }
    return DbResult::Ok;
}

// ---------------------------------------------------------------------------------------------------------------------
// Row callbacks

DbValue DbRowView::Value(FourCc field) const
{
    if (table_ == nullptr || record_ == nullptr)
        return {};
    const uint8_t column = table_->Find(field);
    if (column == kNoColumn)
        return {};
    return DbReadValue(*table_, column, record_);
}

DbValueList DbRowView::Values() const
{
    DbValueList values;
    if (table_ == nullptr || record_ == nullptr)
        return values;
    for (size_t i = 0; i < table_->columns.size(); ++i)
        values.Add(FourCc{table_->columns[i].code}, DbReadValue(*table_, static_cast<uint8_t>(i), record_));
    return values;
}

DbResult DbTableBindCallback(DbTableId id, DbRowCallback callback)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    if (callback == nullptr)
        return DbResult::BadArgument;
    if (std::find(table->callbacks.begin(), table->callbacks.end(), callback) != table->callbacks.end())
        return DbResult::AlreadyBound;
    const auto free = std::find(table->callbacks.begin(), table->callbacks.end(), nullptr);
    if (free == table->callbacks.end())
        return DbResult::OutOfMemory;
    if (table->callbackCount == 0) {
        DbSendNotice(DbNoticeCode::TableBlock, table->database->code, table->code);
        table->before.assign(table->width, 0);
        table->after.assign(table->width, 0);
        DbSendNotice(DbNoticeCode::Done);
    }
    *free = callback;
    ++table->callbackCount;
    return DbResult::Ok;
}

DbResult DbTableUnbindCallback(DbTableId id, DbRowCallback callback)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    const auto bound = std::find(table->callbacks.begin(), table->callbacks.end(), callback);
    if (callback == nullptr || bound == table->callbacks.end())
        return DbResult::NotBound;
    *bound = nullptr;
    if (--table->callbackCount == 0) {
        table->before = {};
        table->after = {};
    }
    return DbResult::Ok;
}

DbResult DbTableUnbindAll(DbTableId id)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    table->callbacks = {};
    table->callbackCount = 0;
    table->before = {};
    table->after = {};
    return DbResult::Ok;
}

DbResult DbTableCallbackCount(DbTableId id, int32_t& count)
{
    count = 0;
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    count = table->callbackCount;
    return DbResult::Ok;
}

}  // namespace tdb
