// Table snapshots: one table in a caller's block, in the image's table layout, without the image's checks.
#include "tdb/internal/image_format.h"

#include "tdb/database.h"

namespace tdb {

namespace {

// Turns one live table into a block of bytes and builds a table back from such a block. Writing
// measures the table, then sends header, columns, records and indexes through an image stream into
// this append-only sink. Reading takes the same parts in the same order from a memory source,
// checking them as it goes, and hands over a table only when the whole block is used up. The
// public functions add table lookup and the replacement of an existing table.
class SnapshotWriter final : public DbIoOps {
public:
    explicit SnapshotWriter(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    DbResult Open(DbAccess, size_t) override { return DbResult::Ok; }
    DbResult Close() override { return DbResult::Ok; }
    DbResult Read(std::span<uint8_t>) override { return DbResult::StreamFailure; }
    DbResult Write(std::span<const uint8_t> bytes) override
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return DbResult::Ok;
    }
    DbResult Skip(size_t) override { return DbResult::StreamFailure; }

private:
    // Held by reference, so the caller's vector must outlive the writer.
    std::vector<uint8_t>& bytes_;
};

// Clears the output first, so old contents are lost even when a later step fails, and a failed
// write can leave a partial block.
DbResult WriteSnapshot(const DbTable& table, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    TableLayout layout;
    DB_TRY(Measure(table, layout));
    SnapshotWriter writer(bytes);
    ImageStream stream(writer);
    stream.EndFileChecks();  // a snapshot is one table, with no file around it
    std::array<uint8_t, kTableHeaderBytes> header{};
    // Bytes 0 to 7 stay zero, since the reader takes the table's code from its caller. The two
    // masked flags describe the live table's state and are not carried over.
    PutU32(&header[8], table.flags & ~(kTableBusy | kTableNotStored));
    PutU32(&header[12], table.width);
    PutU32(&header[16], table.freeBit);
    PutU16(&header[20], table.capacity);
    PutU16(&header[22], table.inUse);
    PutU16(&header[24], table.freeCount);
    PutU16(&header[26], table.freeHead);
    header[28] = static_cast<uint8_t>(table.columns.size());
    header[29] = static_cast<uint8_t>(layout.conditions.size());
    DB_TRY(stream.Write(header));
    DB_TRY(WriteColumns(stream, table));
    if (table.capacity > 0 && table.records != nullptr)
        DB_TRY(stream.Write({table.records, size_t{table.capacity} * table.width}));
    const std::vector<const DbIndex*> indexes = SavedIndexes(table);
    // Conditions are matched to indexes by position, so SavedIndexes must give the same order that
    // Measure used for the layout.
    for (size_t i = 0; i < indexes.size(); ++i)
        DB_TRY(WriteIndex(stream, *indexes[i], layout.conditions[i]));
    return DbResult::Ok;
}

// Builds into a local table and assigns it to made only at the end, so a failure leaves made
// untouched.
DbResult ReadSnapshot(DbDatabase& database, FourCc code, std::span<const uint8_t> block, std::unique_ptr<DbTable>& made)
{
    const std::unique_ptr<DbIoOps> source = DbMemorySource(block);
    DB_TRY(source->Open(DbAccess::Read, 0));
    ImageStream stream(*source);
    stream.EndFileChecks();
    std::array<uint8_t, kTableHeaderBytes> bytes{};
    DB_TRY(stream.Read(bytes));
    const StoredHeader header{GetU32(&bytes[8]),  GetU32(&bytes[12]), GetU32(&bytes[16]), 0,         GetU16(&bytes[20]),
                              GetU16(&bytes[22]), GetU16(&bytes[24]), GetU16(&bytes[26]), bytes[28], bytes[29]};
    // Records are read as plain capacity times width bytes, so a packed table is refused. The
    // not-stored flag is masked for the check because it is dropped below anyway.
    if ((header.flags & kTablePackedAny) != 0 ||
        !HeaderIsSound({header.flags & ~kTableNotStored, header.width, header.freeBit, 0, header.capacity, header.inUse,
                        header.freeCount, header.freeHead, header.columnCount, header.indexCount}))
        return DbResult::BadArgument;
    std::unique_ptr<DbTable> table = DbTableMakeEmpty(database, code);
    table->flags = header.flags & ~(kTableBusy | kTableNotStored);
    table->width = header.width;
    table->freeBit = header.freeBit;
    table->capacity = header.capacity;
    table->planned = header.capacity;
    table->inUse = header.inUse;
    table->freeCount = header.freeCount;
    table->freeHead = header.freeHead;
    std::vector<uint8_t> columns(kColumnBytes * header.columnCount);
    DB_TRY(stream.Read(columns));
    for (size_t i = 0; i < header.columnCount; ++i) {
        // Each column is four 32-bit values, at offsets 0, 4, 8 and 12 of its entry.
        const uint8_t* at = &columns[kColumnBytes * i];
        table->columns.push_back({GetU32(at), GetU32(at + 4), GetU32(at + 8), GetU32(at + 12)});
    }
    if (!ColumnsAreSound(table->columns, table->freeBit))
        return DbResult::BadArgument;
    if (table->capacity > 0) {
        const size_t size = size_t{table->capacity} * table->width;
        // Compared before allocating, so a header cannot ask for more memory than the block can
        // fill: capacity 1000 and width 16 need 16000 bytes, and a block with 500 left is refused.
        if (size > block.size() - stream.Position())
            return DbResult::BadArgument;
        table->records = DbMemAlloc(size);
        if (table->records == nullptr)
            return DbResult::OutOfMemory;
        DB_TRY(stream.Read({table->records, size}));
    }
    // Must wait until the records are loaded, and comes before the indexes are built on them.
    if (!FreeListIsSound(*table))
        return DbResult::BadArgument;
    for (uint8_t i = 0; i < header.indexCount; ++i) {
        StoredIndex index;
        DB_TRY(ReadIndex(stream, *table, index));
        DB_TRY(BuildIndex(*table, std::move(index)));
    }
    // What is left of the block is not the snapshot's; the memory source wants it consumed.
    if (stream.Position() != block.size())
        return DbResult::BadArgument;
    made = std::move(table);
    return DbResult::Ok;
}

}  // namespace

DbResult DbTableSnapshotWrite(DbTableId id, std::vector<uint8_t>& snapshot)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    return WriteSnapshot(*table, snapshot);
}

// Produces the full snapshot and discards it, so asking for the size costs as much as writing.
DbResult DbTableSnapshotSize(DbTableId id, size_t& size)
{
    std::vector<uint8_t> bytes;
    DB_TRY(DbTableSnapshotWrite(id, bytes));
    size = bytes.size();
    return DbResult::Ok;
}

// With Keep, an existing table returns Ok before the snapshot is even looked at. Otherwise the
// block is read completely before the old table is freed, so a bad snapshot leaves the old table
// in place.
DbResult DbTableFromSnapshot(DbTableId id, std::span<const uint8_t> snapshot, DbIfExists ifExists)
{
    DbTable* existing = nullptr;
    const DbResult lookup = DbLookupTable(id, existing);
    // A missing table is fine here, as it will simply be added; other lookup errors end the call.
    if (lookup != DbResult::Ok && lookup != DbResult::NoSuchTable)
        return lookup;
    if (existing != nullptr && ifExists == DbIfExists::Keep)
        return DbResult::Ok;
    DbDatabase* database = existing != nullptr
                               ? existing->database
                               : DbFindDatabase(id.database == kDefaultDb ? DbUseLookup(id.table) : id.database);
    std::unique_ptr<DbTable> table;
    DB_TRY(ReadSnapshot(*database, id.table, snapshot, table));
    if (existing != nullptr) {
        // The rebuilt table keeps the row callbacks that watched the old one.
        const std::array<DbRowCallback, 4> callbacks = existing->callbacks;
        // Copied out before DbTableFree, after which existing must not be used.
        const int32_t callbackCount = existing->callbackCount;
        DB_TRY(DbTableFree(*existing));
        table->callbacks = callbacks;
        table->callbackCount = callbackCount;
        if (callbackCount > 0) {
            // The row buffers take the new table's width, which may differ from the old one's.
            table->before.assign(table->width, 0);
            table->after.assign(table->width, 0);
        }
    }
    database->Append(std::move(table));
    return DbResult::Ok;
}
}  // namespace tdb
