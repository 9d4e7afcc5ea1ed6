// Writing database images: each table measured, then the header, the directory and the tables with their check
// words. docs/FORMATS.md gives the layout.
#include "tdb/internal/image_format.h"

#include "tdb/database.h"

#include <cstring>

namespace tdb {

// Turns a database in memory into one image, written front to back through a DbIoOps target.
// Measure first works out each saved table's exact byte count and its encoded index conditions,
// because the directory and the total length go out before any table does. WriteImage then writes
// the header, the directory and the tables, and WriteTable has to put out just the bytes that
// Measure counted. DbSave writes to a target that the caller supplies, DbSaveToMemory to a vector.
std::vector<const DbIndex*> SavedIndexes(const DbTable& table)
{
    std::vector<const DbIndex*> indexes;
    for (const std::unique_ptr<DbIndex>& index : table.indexes)
        if (!index->temporary)
            indexes.push_back(index.get());
    return indexes;
}

// Counts the bytes WriteTable will write for the table, so a change to either must be matched in
// the other. A condition that can't be encoded fails here, before the target is opened.
DbResult Measure(const DbTable& table, TableLayout& layout)
{
    layout.table = &table;
    // Only an on-demand table whose records are not in memory goes out without its rows.
    layout.stored = !((table.flags & kTableOnDemand) != 0 && table.records == nullptr);
    // Two check words: one after the table header, one at the table's end.
    layout.length = kTableHeaderBytes + kCheckBytes + kColumnBytes * table.columns.size() + kCheckBytes;
    if (layout.stored)
        layout.length += size_t{table.capacity} * table.width;
    if (table.IsPacked() && !table.texts.empty())
        layout.length += table.texts.size() + TextPadding(table.texts.size());
    // Conditions are kept in the order of SavedIndexes, which WriteTable walks again to pair them
    // by position.
    for (const DbIndex* index : SavedIndexes(table)) {
        layout.conditions.emplace_back();
        DB_TRY(StoreCondition(index->condition, table, layout.conditions.back()));
        layout.length += kIndexHeaderBytes + kIndexKeyBytes * index->keys.size() + layout.conditions.back().size();
    }
    return DbResult::Ok;
}

namespace {

void TableHeader(const TableLayout& layout, std::array<uint8_t, kTableHeaderBytes>& header)
{
    const DbTable& table = *layout.table;
    header.fill(0);
    // The not-stored flag is worked out afresh from the layout, so a value left in the table's
    // flags has no effect.
    uint32_t flags = table.flags & ~(kTableBusy | kTableNotStored);
    if (!layout.stored)
        flags |= kTableNotStored;
    PutU32(&header[0], flags);
    PutU32(&header[4], table.width);
    PutU32(&header[8], table.freeBit);
    PutU32(&header[12], table.IsPacked() ? static_cast<uint32_t>(table.texts.size()) : 0);
    // Without its rows a table records the planned capacity, no rows in use and an empty free
    // list.
    PutU16(&header[16], layout.stored ? table.capacity : table.planned);
    PutU16(&header[18], layout.stored ? table.inUse : 0);
    PutU16(&header[20], layout.stored ? table.freeCount : 0);
    PutU16(&header[22], layout.stored ? table.freeHead : kFreeListEnd);
    header[24] = static_cast<uint8_t>(table.columns.size());
    header[25] = static_cast<uint8_t>(layout.conditions.size());
}

}  // namespace

DbResult WriteColumns(ImageStream& stream, const DbTable& table)
{
    std::vector<uint8_t> bytes(kColumnBytes * table.columns.size());
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const DbColumn& column = table.columns[i];
        PutU32(&bytes[kColumnBytes * i], column.type);
        PutU32(&bytes[kColumnBytes * i + 4], column.offset);
        PutU32(&bytes[kColumnBytes * i + 8], column.code);
        PutU32(&bytes[kColumnBytes * i + 12], column.bits);
    }
    return stream.Write(bytes);
}

DbResult WriteIndex(ImageStream& stream, const DbIndex& index, const std::vector<uint8_t>& condition)
{
    std::vector<uint8_t> bytes(kIndexHeaderBytes + kIndexKeyBytes * index.keys.size());
    PutU32(&bytes[0], static_cast<uint32_t>(index.id));
    bytes[4] = static_cast<uint8_t>(index.keys.size());
    // The byte is inverted: 0 marks a unique index, 1 one that allows duplicates.
    bytes[5] = index.unique ? 0 : 1;
    bytes[6] = condition.empty() ? 0 : 1;
    for (size_t k = 0; k < index.keys.size(); ++k) {
        PutU32(&bytes[kIndexHeaderBytes + kIndexKeyBytes * k], index.keys[k].column);
        PutU32(&bytes[kIndexHeaderBytes + kIndexKeyBytes * k + 4], index.keys[k].ascending ? kAscendingKey : 0);
    }
    // The condition follows the last key directly; byte 6 tells whether there is one.
    bytes.insert(bytes.end(), condition.begin(), condition.end());
    return stream.Write(bytes);
}

namespace {

DbResult WriteTable(ImageStream& stream, const TableLayout& layout)
{
    const DbTable& table = *layout.table;
    std::array<uint8_t, kTableHeaderBytes> header{};
    TableHeader(layout, header);
    // The first check word covers the header alone; the second starts afresh at the columns and
    // runs to the last index.
    stream.ResetTable();
    DB_TRY(stream.Write(header));
    DB_TRY(stream.WriteCheck(stream.TableCrc()));
    stream.ResetTable();
    DB_TRY(WriteColumns(stream, table));
    if (layout.stored && table.capacity > 0)
        DB_TRY(stream.Write({table.records, size_t{table.capacity} * table.width}));
    if (table.IsPacked() && !table.texts.empty()) {
        DB_TRY(stream.Write(table.texts));
        // The padding must come from the same TextPadding call as in Measure, or every later table
        // would miss its directory offset.
        const std::array<uint8_t, kTextAlignment> zeros{};
        DB_TRY(stream.Write({zeros.data(), TextPadding(table.texts.size())}));
    }
    const std::vector<const DbIndex*> indexes = SavedIndexes(table);
    for (size_t i = 0; i < indexes.size(); ++i)
        DB_TRY(WriteIndex(stream, *indexes[i], layout.conditions[i]));
    return stream.WriteCheck(stream.TableCrc());
}

}  // namespace

DbResult WriteImage(const DbDatabase& database, DbIoOps& io)
{
    std::vector<TableLayout> layouts;
    for (const std::unique_ptr<DbTable>& table : database.tables) {
        if ((table->flags & kTableSaved) == 0)
            continue;
        layouts.emplace_back();
        DB_TRY(Measure(*table, layouts.back()));
    }
    std::vector<uint8_t> directory(kDirEntryBytes * layouts.size());
    size_t sum = 0;
    for (size_t i = 0; i < layouts.size(); ++i) {
        PutU32(&directory[kDirEntryBytes * i], static_cast<uint32_t>(layouts[i].table->code));
        // Offsets count from the start of the first table, not of the image: tables of 100 and 60
        // bytes get 0 and 100, and sum ends at 160.
        PutU32(&directory[kDirEntryBytes * i + 4], static_cast<uint32_t>(sum));
        sum += layouts[i].length;
    }
    const size_t length = kHeaderBytes + 4 + kCheckBytes + directory.size() + kCheckBytes + sum;
    // The header holds the length in 32 bits. No offset exceeds the length, so this test also
    // covers the offsets narrowed above.
    if (length > UINT32_MAX)
        return DbResult::BadArgument;

    DB_TRY(io.Open(DbAccess::Write, length));
    ImageStream stream(io);
    // DB_TRY returns from the lambda only, so a failed write still reaches Close below.
    const auto body = [&]() -> DbResult {
        std::array<uint8_t, kHeaderBytes> header{};
        std::copy(kSignature.begin(), kSignature.end(), header.begin());
        std::copy(kVersion.begin(), kVersion.end(), header.begin() + 2);
        PutU32(&header[8], static_cast<uint32_t>(length));
        PutU32(&header[12], 0);
        DB_TRY(stream.Write(header));
        std::array<uint8_t, 4> count{};
        PutU32(count.data(), static_cast<uint32_t>(layouts.size()));
        DB_TRY(stream.Write(count));
        DB_TRY(stream.WriteCheck(stream.FileCrc()));
        // The header and the count have their own check word; the next one covers the directory
        // alone.
        stream.ResetFile();
        DB_TRY(stream.Write(directory));
        DB_TRY(stream.WriteCheck(stream.FileCrc()));
        stream.EndFileChecks();
        for (const TableLayout& layout : layouts)
            DB_TRY(WriteTable(stream, layout));
        return DbResult::Ok;
    };
    const DbResult written = body();
    const DbResult closed = io.Close();
    return FirstFailure(written, closed);
}

DbResult DbSave(FourCc code, DbIoOps& target)
{
    const StateReset reset(code);
    // The default code is refused like an unknown one: a save must name its database.
    const DbDatabase* database = code == kDefaultDb ? nullptr : DbFindDatabase(code);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    DbSendNotice(DbNoticeCode::DatabaseWork, database->code);
    const DbResult result = WriteImage(*database, target);
    // Sent whether or not the write succeeded, so the work notice is always paired.
    DbSendNotice(DbNoticeCode::Done);
    return result;
}

DbResult DbSaveToMemory(FourCc code, std::vector<uint8_t>& image)
{
    // Emptied before the lookup, so a database that is not open leaves no old bytes behind.
    image.clear();
    const DbDatabase* database = code == kDefaultDb ? nullptr : DbFindDatabase(code);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    // The length is known only once the tables are measured: a growing target takes the bytes.
    class GrowingTarget final : public DbIoOps {
    public:
        explicit GrowingTarget(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
        DbResult Open(DbAccess access, size_t length) override
        {
            if (access != DbAccess::Write)
                return DbResult::BadArgument;
            bytes_.clear();
            // With the whole length reserved, the appends that follow need not reallocate.
            bytes_.reserve(length);
            return DbResult::Ok;
        }
        DbResult Close() override { return DbResult::Ok; }
        DbResult Read(std::span<uint8_t>) override { return DbResult::StreamFailure; }
        DbResult Write(std::span<const uint8_t> bytes) override
        {
            bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
            return DbResult::Ok;
        }
        DbResult Skip(size_t count) override
        {
            // Skipped bytes become zeros, which keeps later writes at their right offsets.
            bytes_.resize(bytes_.size() + count, 0);
            return DbResult::Ok;
        }

    private:
        std::vector<uint8_t>& bytes_;
    };
    GrowingTarget target(image);
    return WriteImage(*database, target);
}

}  // namespace tdb
