// Reading database images: the whole of what a load asks for (check words, sizes, the layout of every table, free
// lists, packed texts, unique keys) is read and checked into tables of its own before anything changes.
#include "tdb/internal/image_format.h"

#include "tdb/database.h"

#include <algorithm>
#include <cstring>

namespace tdb {

namespace {

// The values are listed in the order of StoredHeader's members, so reordering that struct would
// silently mix them up. Nothing is checked here; HeaderIsSound does that.
StoredHeader ParseHeader(const std::array<uint8_t, kTableHeaderBytes>& bytes)
{
    return {GetU32(&bytes[0]),  GetU32(&bytes[4]),  GetU32(&bytes[8]),  GetU32(&bytes[12]), GetU16(&bytes[16]),
            GetU16(&bytes[18]), GetU16(&bytes[20]), GetU16(&bytes[22]), bytes[24],          bytes[25]};
}

// Records are absent only when both flags are set. The header's capacity is then just a plan for
// later growth.
bool RecordsStored(const StoredHeader& header)
{
    return !((header.flags & kTableOnDemand) != 0 && (header.flags & kTableNotStored) != 0);
}

}  // namespace

bool HeaderIsSound(const StoredHeader& header)
{
    // The free flag must be the last bit of the record: a width of 16 bytes requires freeBit 127.
    // ColumnsAreSound relies on this to keep fields inside the record.
    if (header.width == 0 || header.width % 4 != 0 || header.width > kMaxRecordBytes ||
        header.freeBit != header.width * 8 - 1)
        return false;
    if (header.columnCount > kMaxColumns || header.textSize > kMaxTextBlock)
        return false;
    // Without stored records these counts are not checked, because ReadTableBody replaces them
    // with those of an empty table.
    if (RecordsStored(header)) {
        if (header.inUse > header.capacity || header.freeCount > header.inUse)
            return false;
        // The list has a head exactly when it has entries.
        if ((header.freeCount == 0) != (header.freeHead == kFreeListEnd))
            return false;
    }
    if (header.textSize > 0 && (header.flags & kTablePackedAny) == 0)
        return false;
    return size_t{header.capacity} * header.width <= SIZE_MAX / 2;
}

// Codes must not decrease, though equal neighbours pass. Offsets and sizes are in bits; types 0
// and 1 need whole, aligned bytes, and a type without a case is refused because shapeOk stays
// false.
bool ColumnsAreSound(const std::vector<DbColumn>& columns, uint32_t freeBit)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const DbColumn& column = columns[i];
        if (column.code < kFirstFieldCode || (i > 0 && columns[i - 1].code > column.code))
            return false;
        bool shapeOk = false;
        switch (column.type) {
        case 0:
        case 1:
            shapeOk = column.bits > 0 && column.bits % 8 == 0 && column.offset % 8 == 0;
            break;
        case 2:
        case 3:
            shapeOk = column.bits >= 1 && column.bits <= 32;
            break;
        case 4:
        case 13:
        case 14:
        case 15:
            shapeOk = column.bits == 32;
            break;
        default:
            break;
        }
        // The offset is tested first so that the subtraction cannot wrap. With freeBit 127, a
        // 32-bit field at offset 95 just fits, while one at 96 would cover the free flag and is
        // refused.
        if (!shapeOk || column.offset >= freeBit || column.bits > freeBit - column.offset)
            return false;
    }
    return true;
}

// Follows the links from freeHead, each held in the first 16 bits of a free record, for freeCount
// steps. With freeHead 3, freeCount 2 and slot 3 linking to 1, exactly slots 3 and 1 must be
// flagged free.
bool FreeListIsSound(const DbTable& table)
{
    if (table.records == nullptr)
        return table.freeCount == 0;
    std::vector<uint8_t> seen(table.inUse, 0);
    uint16_t slot = table.freeHead;
    for (uint16_t counted = 0; counted < table.freeCount; ++counted) {
        // The range test must come first, since the slot indexes both `seen` and the records. A
        // slot met twice means that the list runs in a circle.
        if (slot >= table.inUse || seen[slot] != 0 || !table.IsFree(slot))
            return false;
        seen[slot] = 1;
        slot = static_cast<uint16_t>(DbGetBits(table.Record(slot), 0, 16, false));
    }
    // The slots that are flagged free are exactly those of the list.
    for (uint16_t i = 0; i < table.inUse; ++i)
        if (table.IsFree(i) != (seen[i] != 0))
            return false;
    return true;
}

namespace {

// Only live rows are examined: a freed record's first bits hold a list link, not field data.
bool PackedTextsAreSound(const DbTable& table)
{
    if (!table.IsPacked())
        return true;
    for (uint16_t slot = DbLiveFrom(table, 0); slot != kNoSlot; slot = DbLiveFrom(table, slot + 1u))
        for (const DbColumn& column : table.columns)
            if (column.IsPacked() && !DbPackedTextValid(table, column, table.Record(slot)))
                return false;
    return true;
}

}  // namespace

// Reads only the definition; BuildIndex makes the entries later. The columns must already be in
// `table`, because keys name them by position.
DbResult ReadIndex(ImageStream& stream, const DbTable& table, StoredIndex& index)
{
    std::array<uint8_t, kIndexHeaderBytes> header{};
    DB_TRY(stream.Read(header));
    const uint8_t keyCount = header[4];
    if (keyCount == 0 || keyCount > kMaxIndexKeys || header[5] > 1 || header[6] > 1)
        return DbResult::BadArgument;
    index.id = FourCc{GetU32(&header[0])};
    // The stored byte is inverted: 0 means unique, 1 means that it is not.
    index.unique = header[5] == 0;
    std::vector<uint8_t> keys(kIndexKeyBytes * keyCount);
    DB_TRY(stream.Read(keys));
    for (size_t k = 0; k < keyCount; ++k) {
        const uint32_t column = GetU32(&keys[kIndexKeyBytes * k]);
        const uint32_t ascending = GetU32(&keys[kIndexKeyBytes * k + 4]);
        if ((column >= table.columns.size() && column != kSlotKey) || ascending > 1)
            return DbResult::BadArgument;
        index.keys.push_back({static_cast<uint8_t>(column), ascending == kAscendingKey});
    }
    if (header[6] == 0)
        return DbResult::Ok;
    std::array<uint8_t, kCondNodeBytes> node{};
    DB_TRY(stream.Read(node));
    const uint32_t leftLength = GetU32(&node[4]);
    const uint32_t rightLength = GetU32(&node[20]);
    // The lengths are limited before memory is taken for the operands.
    if (leftLength > kMaxOperandBytes || rightLength > kMaxOperandBytes)
        return DbResult::BadArgument;
    std::string operands(size_t{leftLength} + rightLength, '\0');
    DB_TRY(stream.Read({reinterpret_cast<uint8_t*>(operands.data()), operands.size()}));
    DbCond left;
    DbCond right;
    const std::string_view all(operands);
    // Both tails lie back to back, left first, so lengths 0 and 4 give an empty left tail and a
    // right one of 4 bytes.
    DB_TRY(LoadOperand(&node[0], all.substr(0, leftLength), table.code, left));
    DB_TRY(LoadOperand(&node[16], all.substr(leftLength), table.code, right));
    const uint32_t op = GetU32(&node[32]);
    index.condition = op == 0 ? left : DbCond(static_cast<DbOp>(op), left, right);
    return DbResult::Ok;
}

// Adds the index to the table only once it is complete, so a failure leaves `table.indexes` as it
// was. An id of zero, or one the table already has, is refused.
DbResult BuildIndex(DbTable& table, StoredIndex stored)
{
    if (stored.id == FourCc{0} || DbIndexFind(table, stored.id) != nullptr)
        return DbResult::BadArgument;
    auto index = std::make_unique<DbIndex>(table, std::move(stored.keys), stored.unique);
    index->id = stored.id;
    index->condition = stored.condition;
    DB_TRY(DbCompileRowFilter(table, stored.condition, true, index->filter));
    // The image holds no index entries, so they are made from the live rows. A row that Add
    // refuses, such as a repeated key in a unique index, refuses the image.
    for (uint16_t slot = DbLiveFrom(table, 0); slot != kNoSlot; slot = DbLiveFrom(table, slot + 1u))
        DB_TRY(index->Add(slot));
    index->changed = false;
    table.indexes.push_back(std::move(index));
    return DbResult::Ok;
}

namespace {

/// Reads `size` bytes a piece at a time, so that memory grows only with what the stream really holds.
DbResult ReadGrowing(ImageStream& stream, size_t size, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // With a piece size of 4, a size of 10 would be read as 4, 4 and 2. The address is taken after
    // the resize, which may move the buffer.
    while (bytes.size() < size) {
        const size_t piece = std::min(size - bytes.size(), kReadPiece);
        bytes.resize(bytes.size() + piece);
        DB_TRY(stream.Read({bytes.data() + bytes.size() - piece, piece}));
    }
    return DbResult::Ok;
}

/// Reads a table entry, after its header, into a table of its own that nothing else sees.
DbResult ReadTableBody(ImageStream& stream, DbDatabase& database, FourCc code, const StoredHeader& header,
                       std::unique_ptr<DbTable>& made)
{
    // This has to precede every use of the header, as its sizes decide what is allocated and read
    // below.
    if (!HeaderIsSound(header))
        return DbResult::BadArgument;
    DbSendNotice(DbNoticeCode::TableBlock, database.code, code);
    std::unique_ptr<DbTable> table = DbTableMakeEmpty(database, code);
    DbSendNotice(DbNoticeCode::Done);
    table->flags = header.flags & ~(kTableBusy | kTableNotStored);
    table->width = header.width;
    table->freeBit = header.freeBit;
    // The capacity is kept as the plan even when no records are stored; AppendSameLayout grows an
    // empty on-demand table to it.
    table->planned = header.capacity;
    const bool stored = RecordsStored(header);
    table->capacity = stored ? header.capacity : 0;
    table->inUse = stored ? header.inUse : 0;
    table->freeCount = stored ? header.freeCount : 0;
    table->freeHead = stored ? header.freeHead : kFreeListEnd;

    std::vector<uint8_t> columns(kColumnBytes * header.columnCount);
    DB_TRY(stream.Read(columns));
    for (size_t i = 0; i < header.columnCount; ++i) {
        const uint8_t* at = &columns[kColumnBytes * i];
        table->columns.push_back({GetU32(at), GetU32(at + 4), GetU32(at + 8), GetU32(at + 12)});
    }
    // Checked before records and indexes are read, because later steps reach into records through
    // these offsets.
    if (!ColumnsAreSound(table->columns, table->freeBit))
        return DbResult::BadArgument;

    if (table->capacity > 0) {
        // What a damaged header claims is only allocated as the stream delivers it.
        std::vector<uint8_t> records;
        DB_TRY(ReadGrowing(stream, size_t{table->capacity} * table->width, records));
        table->records = DbMemAlloc(records.size());
        if (table->records == nullptr)
            return DbResult::OutOfMemory;
        std::memcpy(table->records, records.data(), records.size());
    }
    if ((header.flags & kTablePackedAny) != 0 && header.textSize > 0) {
        DB_TRY(ReadGrowing(stream, header.textSize, table->texts));
        DB_TRY(stream.SkipZeros(TextPadding(header.textSize)));
    }
    // Definitions are read in stream order but built only after the check word and the free list
    // have passed, since building walks the live rows.
    std::vector<StoredIndex> indexes(header.indexCount);
    for (StoredIndex& index : indexes)
        DB_TRY(ReadIndex(stream, *table, index));
    DB_TRY(stream.ReadCheck(stream.TableCrc()));

    if (!FreeListIsSound(*table) || !PackedTextsAreSound(*table))
        return DbResult::BadArgument;
    for (StoredIndex& index : indexes)
        DB_TRY(BuildIndex(*table, std::move(index)));
    // Handed over last, so the caller never gets a half-read table.
    made = std::move(table);
    return DbResult::Ok;
}

}  // namespace

// Without `wanted` every table is read; an empty list reads none. On failure `loaded` may already
// hold some tables, so it is to be used only when the result is Ok, as LoadImage does.
DbResult ReadImage(DbIoOps& io, DbDatabase& database, const std::optional<std::span<const FourCc>>& wanted,
                   std::vector<LoadedTable>& loaded)
{
    ImageStream stream(io);
    std::array<uint8_t, kHeaderBytes> header{};
    DB_TRY(stream.Read(header));
    if (!std::equal(kSignature.begin(), kSignature.end(), header.begin()))
        return DbResult::WrongSignature;
    if (!std::equal(kVersion.begin(), kVersion.end(), header.begin() + 2))
        return DbResult::WrongVersion;
    std::array<uint8_t, 4> countBytes{};
    DB_TRY(stream.Read(countBytes));
    DB_TRY(stream.ReadCheck(stream.FileCrc()));
    stream.ResetFile();
    const uint32_t count = GetU32(countBytes.data());
    // Bounds the directory's size before it is allocated.
    if (count > kMaxImageTables)
        return DbResult::BadArgument;

    std::vector<uint8_t> directory(kDirEntryBytes * count);
    DB_TRY(stream.Read(directory));
    DB_TRY(stream.ReadCheck(stream.FileCrc()));
    stream.EndFileChecks();

    std::vector<uint8_t> selected(count, wanted ? 0 : 1);
    // Asking for the same code twice just sets the same flag again, so the table is still read
    // once.
    if (wanted) {
        for (const FourCc code : *wanted) {
            uint32_t entry = 0;
            while (entry < count && FourCc{GetU32(&directory[kDirEntryBytes * entry])} != code)
                ++entry;
            if (entry == count)
                return DbResult::NoSuchTable;
            selected[entry] = 1;
        }
    }

    // Directory offsets count from here, the first byte after the directory's check word.
    const size_t tableArea = stream.Position();
    for (uint32_t entry = 0; entry < count; ++entry) {
        if (selected[entry] == 0)
            continue;
        const FourCc code{GetU32(&directory[kDirEntryBytes * entry])};
        const size_t offset = GetU32(&directory[kDirEntryBytes * entry + 4]);
        const size_t at = stream.Position() - tableArea;
        // Entries lie one after the other: an offset behind what was read already is damage.
        if (at > offset)
            return DbResult::BadArgument;
        // Passes over entries that were not selected: if reading stopped at 180 and the next
        // wanted entry is at 300, 120 bytes are skipped.
        if (at < offset)
            DB_TRY(stream.Skip(offset - at));
        // The reset follows the skip, so that passed-over bytes stay out of this table's checksum.
        // The second reset, after the header's check word, gives the body a checksum of its own.
        stream.ResetTable();
        std::array<uint8_t, kTableHeaderBytes> tableHeader{};
        DB_TRY(stream.Read(tableHeader));
        DB_TRY(stream.ReadCheck(stream.TableCrc()));
        stream.ResetTable();
        // Two selected entries with one code would make two tables of the same name. This can only
        // happen when the whole image is read, as a wanted code selects just its first entry.
        if (std::any_of(loaded.begin(), loaded.end(), [&](const LoadedTable& other) { return other.code == code; }))
            return DbResult::BadArgument;
        LoadedTable table{code, nullptr};
        DB_TRY(ReadTableBody(stream, database, code, ParseHeader(tableHeader), table.table));
        loaded.push_back(std::move(table));
    }
    // Tables after the last one asked for are passed over, up to the length that the header gives.
    const uint32_t length = GetU32(&header[8]);
    // The comparison keeps the subtraction from wrapping: at length 1000 and position 640, 360
    // bytes are skipped, and at position 1000 or beyond none.
    if (length > stream.Position())
        DB_TRY(stream.Skip(length - stream.Position()));
    return DbResult::Ok;
}

}  // namespace tdb
