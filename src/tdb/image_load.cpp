// Loading database images into an open database. A load reads and checks the whole of what it is asked for into
// tables of its own before it changes anything, so an image that is refused leaves the database as it was; then each
// table is created, replaced, or has the image's rows added to it, as the load mode says.
#include "tdb/image.h"

#include "core/resource/resource_file.h"
#include "tdb/database.h"
#include "tdb/internal/image_format.h"

#include <algorithm>
#include <cstring>

namespace tdb {

namespace {

bool SameColumns(const DbTable& a, const DbTable& b)
{
    return a.columns.size() == b.columns.size() &&
           std::memcmp(a.columns.data(), b.columns.data(), a.columns.size() * sizeof(DbColumn)) == 0;
}

/// The target's column of the image column's field, when it can hold every value of it: the same type, and at least
/// as wide (a float exactly as wide).
const DbColumn* HoldingColumn(const DbTable& target, const DbColumn& column)
{
    const auto found = std::ranges::find(target.columns, column.code, &DbColumn::code);
    if (found == target.columns.end() || found->type != column.type || found->bits < column.bits)
        return nullptr;
    if (found->Type() == DbValueType::Float && found->bits != column.bits)
        return nullptr;
    return &*found;
}

/// An image saved before fields were added to its table comes in under the target's layout: each of its fields goes
/// to the target's field of that name, and a field that it lacks takes its zero default. An image with a field that
/// the target cannot hold would lose it, and is refused. The live rows keep their order, without gaps.
DbResult AdaptToLayout(const DbTable& target, const DbTable& image, std::unique_ptr<DbTable>& adapted)
{
    std::vector<std::pair<const DbColumn*, const DbColumn*>> moves;  // image column, target column
    for (const DbColumn& column : image.columns) {
        const DbColumn* holder = HoldingColumn(target, column);
        if (holder == nullptr)
            return DbResult::LayoutMismatch;
        moves.emplace_back(&column, holder);
    }
    std::unique_ptr<DbTable> table = DbTableMakeEmpty(*target.database, target.code);
    table->width = target.width;
    table->freeBit = target.freeBit;
    table->columns = target.columns;
    const int32_t live = image.LiveRows();
    table->capacity = static_cast<uint16_t>(live);
    table->freeHead = kNoSlot;
    if (live > 0) {
        const size_t size = static_cast<size_t>(live) * target.width;
        table->records = DbMemAllocTemp(size);
        if (table->records == nullptr)
            return DbResult::OutOfMemory;
        std::memset(table->records, 0, size);
    }
    for (uint16_t from = DbLiveFrom(image, 0); from != kNoSlot; from = DbLiveFrom(image, from + 1u)) {
        uint8_t* record = table->Record(table->inUse++);
        const uint8_t* source = image.Record(from);
        for (const auto& [column, holder] : moves) {
            if (column->IsFixed()) {
                DbWriteFixed(record, holder->offset, holder->bits, source + column->offset / 8, column->Bytes());
                continue;
            }
            const bool isSigned = column->Type() == DbValueType::Signed;
            DbSetBits(record, holder->offset, holder->bits, DbGetBits(source, column->offset, column->bits, isSigned));
        }
    }
    adapted = std::move(table);
    return DbResult::Ok;
}

DbResult AppendSameLayout(DbTable& target, const DbTable& image);

/// Takes the image table's rows into the target: into its empty slots as the image has them when the target is
/// empty, else one by one into never-used slots and then the free list. A refusal of an index ends it.
DbResult AppendRows(DbTable& target, const DbTable& image)
{
    if (target.IsPacked() || image.IsPacked())
        return DbResult::PackedTexts;
    if (SameColumns(target, image) && target.width == image.width)
        return AppendSameLayout(target, image);
    std::unique_ptr<DbTable> adapted;
    DB_TRY(AdaptToLayout(target, image, adapted));
    return AppendSameLayout(target, *adapted);
}

DbResult AppendSameLayout(DbTable& target, const DbTable& image)
{
    const int32_t live = image.LiveRows();
    if (live == 0)
        return DbResult::Ok;
    if (target.records == nullptr && (target.flags & kTableOnDemand) != 0 && target.planned > 0)
        DB_TRY(DbTableGrow(target, target.planned));
    const int32_t room = target.freeCount + target.capacity - target.inUse;
    if (live > room)
        return DbResult::TableFull;
    ++target.rowMoves;
    target.bulkChange = target.Changes();

    if (target.LiveRows() == 0 && target.capacity >= image.inUse) {
        // An empty table takes the image's slots as they are, free list and all.
        std::memcpy(target.records, image.records, size_t{image.inUse} * image.width);
        target.inUse = image.inUse;
        target.freeCount = image.freeCount;
        target.freeHead = image.freeHead;
        for (uint16_t slot = DbLiveFrom(target, 0); slot != kNoSlot; slot = DbLiveFrom(target, slot + 1u))
            for (const std::unique_ptr<DbIndex>& index : target.indexes)
                DB_TRY(index->Add(slot));
        return DbResult::Ok;
    }
    for (uint16_t from = DbLiveFrom(image, 0); from != kNoSlot; from = DbLiveFrom(image, from + 1u)) {
        uint16_t slot = kNoSlot;
        if (target.inUse < target.capacity) {
            slot = target.inUse++;
        } else if (target.freeCount > 0) {
            slot = target.freeHead;
            target.freeHead = static_cast<uint16_t>(DbGetBits(target.Record(slot), 0, 16, false));
            --target.freeCount;
        } else {
            return DbResult::TableFull;
        }
        std::memcpy(target.Record(slot), image.Record(from), target.width);
        DbSetBits(target.Record(slot), target.freeBit, 1, 0);
        for (size_t i = 0; i < target.indexes.size(); ++i) {
            const DbResult added = target.indexes[i]->Add(slot);
            if (added != DbResult::Ok) {
                for (size_t j = 0; j < i; ++j)
                    target.indexes[j]->Remove(slot);
                return added;
            }
        }
    }
    return DbResult::Ok;
}

/// A copy of a table's rows, columns and indexes, on which an append can be tried.
DbResult CloneTable(const DbTable& source, std::unique_ptr<DbTable>& clone)
{
    std::unique_ptr<DbTable> table = DbTableMakeEmpty(*source.database, source.code);
    table->flags = source.flags & ~kTableBusy;
    table->width = source.width;
    table->freeBit = source.freeBit;
    table->planned = source.planned;
    table->capacity = source.capacity;
    table->inUse = source.inUse;
    table->freeCount = source.freeCount;
    table->freeHead = source.freeHead;
    table->columns = source.columns;
    if (source.records != nullptr) {
        const size_t size = size_t{source.capacity} * source.width;
        table->records = DbMemAllocTemp(size);
        if (table->records == nullptr)
            return DbResult::OutOfMemory;
        std::memcpy(table->records, source.records, size);
    }
    for (const std::unique_ptr<DbIndex>& index : source.indexes) {
        if (index->automatic)
            continue;  // the planner makes them again where they are needed
        auto copy = std::make_unique<DbIndex>(*table, index->keys, index->unique);
        DB_TRY(DbCompileRowFilter(*table, index->condition, false, copy->filter));
        for (uint16_t slot = DbLiveFrom(*table, 0); slot != kNoSlot; slot = DbLiveFrom(*table, slot + 1u))
            DB_TRY(copy->Add(slot));
        table->indexes.push_back(std::move(copy));
    }
    clone = std::move(table);
    return DbResult::Ok;
}

void EmptyRows(DbTable& table)
{
    for (const std::unique_ptr<DbIndex>& index : table.indexes)
        index->Reset();
    ++table.rowMoves;
    table.inUse = 0;
    table.freeCount = 0;
    table.freeHead = kNoSlot;
}

DbResult ApplyLoad(DbDatabase& database, std::vector<LoadedTable>& loaded, DbLoadMode mode, bool wholeImage)
{
    if (mode != DbLoadMode::Replace && mode != DbLoadMode::AddOnly && mode != DbLoadMode::AppendRows &&
        mode != DbLoadMode::ReplaceRows)
        return DbResult::BadArgument;

    // Everything that could refuse the load is tried first.
    for (LoadedTable& image : loaded) {
        DbTable* existing = database.Find(image.code);
        if (existing == nullptr)
            continue;
        switch (mode) {
        case DbLoadMode::Replace:
            if (DbTableReadByCursor(*existing))
                return DbResult::TableInUse;
            break;
        case DbLoadMode::AddOnly:
            return DbResult::TableExists;
        case DbLoadMode::AppendRows:
        case DbLoadMode::ReplaceRows: {
            std::unique_ptr<DbTable> trial;
            DB_TRY(CloneTable(*existing, trial));
            if (mode == DbLoadMode::ReplaceRows && !trial->IsPacked())
                EmptyRows(*trial);
            DB_TRY(AppendRows(*trial, *image.table));
            break;
        }
        }
    }

    if (mode == DbLoadMode::Replace && wholeImage) {
        // Every table goes, last first, until one that a cursor reads: it stays, and so do those before it.
        for (size_t i = database.tables.size(); i > 0; --i)
            if (DbTableFree(*database.tables[i - 1]) != DbResult::Ok)
                break;
    }
    DbCursorMarksClear(&database);
    for (LoadedTable& image : loaded) {
        DbTable* existing = database.Find(image.code);
        if (existing == nullptr) {
            database.Append(std::move(image.table));
            continue;
        }
        if (mode == DbLoadMode::Replace) {
            DB_TRY(DbTableFree(*existing));
            database.Append(std::move(image.table));
            continue;
        }
        if (mode == DbLoadMode::ReplaceRows) {
            for (uint16_t slot = DbLiveFrom(*existing, 0); slot != kNoSlot; slot = DbLiveFrom(*existing, slot + 1u))
                DbTableDelete(*existing, slot);
            DbTableForgetFreeList(*existing);
        }
        DB_TRY(AppendRows(*existing, *image.table));
        existing->flags |= kTableChanged;
        DbJoinCursorsRebuild(*existing, kNoColumn);
    }
    DbCursorNotify(&database);
    return DbResult::Ok;
}

DbResult LoadImage(FourCc code, const std::optional<std::span<const FourCc>>& wanted, DbIoOps& io, DbLoadMode mode)
{
    DbDatabase* database = DbFindDatabase(code);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    DbSendNotice(DbNoticeCode::DatabaseWork, database->code);
    DbResult result = io.Open(DbAccess::Read, 0);
    std::vector<LoadedTable> loaded;
    if (result == DbResult::Ok) {
        const DbResult read = ReadImage(io, *database, wanted, loaded);
        result = FirstFailure(read, io.Close());
    }
    if (result == DbResult::Ok)
        result = ApplyLoad(*database, loaded, mode, !wanted.has_value());
    DbSendNotice(DbNoticeCode::Done);
    return result;
}

}  // namespace

int32_t DbImageVersion()
{
    return kImageVersion;
}

DbResult DbLoadIntoOpen(FourCc database, DbIoOps& source, DbLoadMode mode)
{
    const StateReset reset(database);
    return LoadImage(database, std::nullopt, source, mode);
}

DbResult DbLoadTableFromImage(FourCc database, FourCc table, DbIoOps& source, DbLoadMode mode)
{
    const FourCc tables[] = {table};
    return DbLoadTablesFromImage(database, tables, source, mode);
}

DbResult DbLoadTablesFromImage(FourCc database, std::span<const FourCc> tables, DbIoOps& source, DbLoadMode mode)
{
    const FourCc code = database == kDefaultDb ? DbCurrentDatabase() : database;
    return LoadImage(code, tables, source, mode);
}

DbResult DbLoadFromMemory(FourCc database, std::span<const uint8_t> image, DbLoadMode mode)
{
    const std::unique_ptr<DbIoOps> source = DbMemorySource(image);
    return DbLoadIntoOpen(database, *source, mode);
}

DbResult DbOpenFromResource(FourCc database, std::string_view fileName, int32_t item, DbLoadMode mode)
{
    // A file that another part of the program holds open stays open.
    const bool wasOpen = core::ResIsFileOpen(fileName);
    core::ResFileT* file = core::ResOpen(fileName, core::kFsDefaultDevice);
    if (file == nullptr)
        return DbResult::ResourceMissing;
    const std::unique_ptr<DbIoOps> source = DbResourceStream(fileName, item);
    const DbResult loaded = DbLoadIntoOpen(database, *source, mode);
    const bool closed = wasOpen || core::ResClose(file) == core::ErrorCode::Ok;
    if (loaded != DbResult::Ok)
        return loaded;
    return closed ? DbResult::Ok : DbResult::ResourceCloseFailed;
}

}  // namespace tdb
