// Database images and table snapshots. docs/FORMATS.md gives the layouts.
//
// A load reads and checks the whole of what it is asked for (check words, sizes, the layout of every table, free
// lists, packed texts, unique keys) into tables of its own before it changes anything, so an image that is refused
// leaves the database as it was.
#include "tdb/image.h"

#include "core/resource/resource_file.h"
#include "tdb/database.h"
#include "tdb/internal/storage.h"

#include <algorithm>
#include <cstring>

namespace tdb {

namespace {

constexpr std::array<uint8_t, 2> kSignature{'D', 'B'};
constexpr std::array<uint8_t, 3> kVersion{0x00, 0x08, 0x00};
constexpr int32_t kImageVersion = 8;
// Signature at 0, version at 2, the length of the whole image at 8 and a zero word at 12. The
// bytes between version and length stay zero.
constexpr size_t kHeaderBytes = 16;
constexpr size_t kDirEntryBytes = 8;
// The fields end at byte 25, and TableHeader leaves the rest zero. Snapshots use the same size
// with their fields at other places.
constexpr size_t kTableHeaderBytes = 32;
constexpr size_t kColumnBytes = 16;
constexpr size_t kIndexHeaderBytes = 8;
constexpr size_t kIndexKeyBytes = 8;
// Two operands of 16 bytes each, the operator at 32 and a zero word at 36. The operands' texts and
// bytes follow the node.
constexpr size_t kCondNodeBytes = 40;
constexpr size_t kCheckBytes = 4;
// Also the size of the zero arrays that padding is taken from, which is enough because padding is
// at most 7 bytes.
constexpr size_t kTextAlignment = 8;
/// More tables than any database holds: a count above it is damage.
constexpr uint32_t kMaxImageTables = 4096;
/// The largest text block and condition operand an image may carry.
constexpr uint32_t kMaxTextBlock = 64 * 1024 * 1024;
constexpr uint32_t kMaxOperandBytes = 64 * 1024;
constexpr uint32_t kMaxIndexKeys = 16;
constexpr uint32_t kMaxRecordBytes = 0x10000;
constexpr size_t kReadPiece = 0x10000;
// Kinds 0 to 4 are values and carry the number of their value type. The kinds named here stand for
// an absent operand, a column and the three types of range.
constexpr uint32_t kCondKindNone = 16;
constexpr uint32_t kCondKindColumn = 6;
constexpr uint32_t kCondKindRangeSigned = 7;
constexpr uint32_t kCondKindRangeUnsigned = 8;
constexpr uint32_t kCondKindRangeFloat = 9;
constexpr uint32_t kAscendingKey = 1;
// The head of an empty free list. HeaderIsSound demands that it appears exactly when the free
// count is zero.
constexpr uint16_t kFreeListEnd = 0xFFFF;

// The Put and Get helpers store the low byte first on every machine: 0x1234 becomes 34 12.
void PutU16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t GetU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t GetU32(const uint8_t* at)
{
    // Each byte is widened before its shift; as a plain int, a high byte shifted by 24 could
    // overflow.
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

size_t TextPadding(size_t size)
{
    // A size of 13 needs 3 bytes, and 16 needs none.
    return size % kTextAlignment == 0 ? 0 : kTextAlignment - size % kTextAlignment;
}

// ---------------------------------------------------------------------------------------------------------------------
// The two running check values around a stream

class ImageStream {
public:
    // The source or target is borrowed and has to outlive the stream. Opening and closing it stays
    // with the caller.
    explicit ImageStream(DbIoOps& io) : io_(io) {}

    DbResult Read(std::span<uint8_t> bytes)
    {
        DB_TRY(io_.Read(bytes));
        // The bytes are summed only after the read succeeded, when the buffer holds what the
        // stream delivered.
        Feed(bytes);
        return DbResult::Ok;
    }
    DbResult Write(std::span<const uint8_t> bytes)
    {
        DB_TRY(io_.Write(bytes));
        Feed(bytes);
        return DbResult::Ok;
    }
    /// A check word, outside both running values.
    DbResult ReadCheck(uint32_t expected)
    {
        std::array<uint8_t, kCheckBytes> word{};
        DB_TRY(io_.Read(word));
        // A check word counts toward the position though not toward the sums, because the offsets
        // in the directory include check words.
        position_ += word.size();
        return GetU32(word.data()) == expected ? DbResult::Ok : DbResult::ChecksumMismatch;
    }
    DbResult WriteCheck(uint32_t value)
    {
        std::array<uint8_t, kCheckBytes> word{};
        PutU32(word.data(), value);
        DB_TRY(io_.Write(word));
        position_ += word.size();
        return DbResult::Ok;
    }
    // Skipped bytes move the position but reach neither sum, so nothing that is skipped gets
    // verified.
    DbResult Skip(size_t count)
    {
        DB_TRY(io_.Skip(count));
        position_ += count;
        return DbResult::Ok;
    }
    /// Padding that is passed over but counts toward the check values as zeros.
    DbResult SkipZeros(size_t count)
    {
        DB_TRY(Skip(count));
        const std::array<uint8_t, kTextAlignment> zeros{};
        // `count` may be at most kTextAlignment, the size of the zero array. The writer sends real
        // zeros through Write, so feeding zeros here brings the reader to the same sum without
        // looking at the padding.
        const std::span<const uint8_t> fed(zeros.data(), count);
        fileCrc_ = DbCrc(fed, fileCrc_);
        tableCrc_ = DbCrc(fed, tableCrc_);
        return DbResult::Ok;
    }

    // The file value is restarted after the header and after the directory, and the table value
    // around each table header. Each check word thus covers just the part before it.
    void ResetFile() { fileCrc_ = kCrcStart; }
    void ResetTable() { tableCrc_ = kCrcStart; }
    [[nodiscard]] uint32_t FileCrc() const { return fileCrc_; }
    [[nodiscard]] uint32_t TableCrc() const { return tableCrc_; }
    [[nodiscard]] size_t Position() const { return position_; }

private:
    void Feed(std::span<const uint8_t> bytes)
    {
        // Every byte goes into both sums. Which of them means something depends on the last reset.
        fileCrc_ = DbCrc(bytes, fileCrc_);
        tableCrc_ = DbCrc(bytes, tableCrc_);
        position_ += bytes.size();
    }

    DbIoOps& io_;
    uint32_t fileCrc_ = kCrcStart;
    uint32_t tableCrc_ = kCrcStart;
    size_t position_ = 0;
};

// ---------------------------------------------------------------------------------------------------------------------
// Index conditions in their stored form: one node, whose operands are values, columns or a range.

struct StoredOperand {
    uint32_t kind = kCondKindNone;
    uint32_t length = 0;
    uint32_t value = 0;
    uint32_t second = 0;
    std::string bytes;
};

DbResult StoreOperand(const DbCond& operand, const DbTable& table, StoredOperand& stored)
{
    stored = {};
    const DbCondNode* node = operand.Node();
    // An absent operand keeps the kind kCondKindNone from the reset above.
    if (node == nullptr)
        return DbResult::Ok;
    switch (node->kind) {
    case DbCondNode::Kind::Constant:
        stored.kind = static_cast<uint32_t>(node->value.Type());
        stored.value = node->value.Bits();
        if (node->value.Type() == DbValueType::Text) {
            stored.bytes = node->value.Text();
            // The terminating zero counts in the length, so "abc" is stored as 4 bytes. Plain
            // bytes are stored without one.
            stored.bytes.push_back('\0');
        } else if (node->value.Type() == DbValueType::Bytes) {
            stored.bytes = node->value.Text();
        }
        stored.length = static_cast<uint32_t>(stored.bytes.size());
        return DbResult::Ok;
    case DbCondNode::Kind::Column: {
        const uint8_t column = table.Find(node->column.code);
        if (column == kNoColumn)
            return DbResult::NoSuchField;
        stored.kind = kCondKindColumn;
        // The column's code is stored, not its position, so the reader can look it up by code.
        stored.value = table.columns[column].code;
        stored.second = static_cast<uint32_t>(table.code);
        return DbResult::Ok;
    }
    case DbCondNode::Kind::Range:
        stored.kind = node->value.Type() == DbValueType::Float      ? kCondKindRangeFloat
                      : node->value.Type() == DbValueType::Unsigned ? kCondKindRangeUnsigned
                                                                    : kCondKindRangeSigned;
        // The range's two ends travel as raw 32-bit patterns, and the kind chosen above tells how
        // to read them back.
        stored.value = node->value.Bits();
        stored.second = node->lower;
        return DbResult::Ok;
    case DbCondNode::Kind::Operation:
        break;
    }
    // A sub-expression can't be stored.
    return DbResult::BadArgument;
}

/// The 40-byte node and its operand bytes.
DbResult StoreCondition(const DbCond& condition, const DbTable& table, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const DbCondNode* node = condition.Node();
    // No condition gives no bytes, which WriteIndex turns into a zero condition flag.
    if (node == nullptr)
        return DbResult::Ok;
    StoredOperand left;
    StoredOperand right;
    uint32_t op = 0;
    if (node->kind == DbCondNode::Kind::Operation) {
        DB_TRY(StoreOperand(node->left, table, left));
        DB_TRY(StoreOperand(node->right, table, right));
        op = static_cast<uint32_t>(node->op);
    } else {
        // A condition without an operator sits in the left operand with operator 0, and ReadIndex
        // takes that left operand alone.
        DB_TRY(StoreOperand(condition, table, left));
    }
    bytes.resize(kCondNodeBytes);
    const StoredOperand* operands[] = {&left, &right};
    for (size_t i = 0; i < 2; ++i) {
        // The left operand fills bytes 0 to 15 and the right one bytes 16 to 31, each as kind,
        // length, value and second word.
        PutU32(bytes.data() + 16 * i, operands[i]->kind);
        PutU32(bytes.data() + 16 * i + 4, operands[i]->length);
        PutU32(bytes.data() + 16 * i + 8, operands[i]->value);
        PutU32(bytes.data() + 16 * i + 12, operands[i]->second);
    }
    PutU32(bytes.data() + 32, op);
    PutU32(bytes.data() + 36, 0);
    // The left operand's bytes come first, because ReadIndex splits the two by the left length.
    for (const StoredOperand* operand : operands)
        bytes.insert(bytes.end(), operand->bytes.begin(), operand->bytes.end());
    return DbResult::Ok;
}

// The stored length is not read here: the caller has already cut `bytes` down to this operand.
DbResult LoadOperand(const uint8_t* node, std::string_view bytes, FourCc tableCode, DbCond& operand)
{
    const uint32_t kind = GetU32(node);
    const uint32_t value = GetU32(node + 8);
    const uint32_t second = GetU32(node + 12);
    switch (kind) {
    case kCondKindNone:
        operand = {};
        return DbResult::Ok;
    case 0:
        // A stored text counts its terminating zero.
        operand = DbCond(DbValue(bytes.substr(0, bytes.find('\0'))));
        return DbResult::Ok;
    case 1:
        operand = DbCond(DbValue(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        return DbResult::Ok;
    case 2:
        // The stored word is a bit pattern, and each case turns it back into its own type:
        // 0xFFFFFFFF is -1 here and 4294967295 as an unsigned value.
        operand = DbCond(static_cast<int32_t>(value));
        return DbResult::Ok;
    case 3:
        operand = DbCond(value);
        return DbResult::Ok;
    case 4:
        operand = DbCond(std::bit_cast<float>(value));
        return DbResult::Ok;
    case kCondKindColumn:
        // The column belongs to the table that the index is loaded into, whatever code it was saved under.
        static_cast<void>(second);
        operand = DbCol(tableCode, FourCc{value});
        return DbResult::Ok;
    case kCondKindRangeSigned:
    case kCondKindRangeUnsigned:
    case kCondKindRangeFloat: {
        DbCondNode range;
        range.kind = DbCondNode::Kind::Range;
        range.value = kind == kCondKindRangeFloat      ? DbValue(std::bit_cast<float>(value))
                      : kind == kCondKindRangeUnsigned ? DbValue(value)
                                                       : DbValue(static_cast<int32_t>(value));
        range.lower = second;
        operand = DbCond(std::move(range));
        return DbResult::Ok;
    }
    default:
        return DbResult::BadArgument;  // sub-expressions are never stored, and nothing else exists
    }
}

// ---------------------------------------------------------------------------------------------------------------------
// Writing

struct TableLayout {
    const DbTable* table;
    // False for an on-demand table that has no records yet: only its planned size is written.
    bool stored;
    std::vector<std::vector<uint8_t>> conditions;  ///< one per saved index
    // The bytes of the table's whole entry, check words included. The directory offsets are sums
    // of these lengths.
    size_t length = 0;
};

// Measuring and writing both call this and pair the n-th index with the n-th stored condition, so
// a table's indexes must not change between the two.
std::vector<const DbIndex*> SavedIndexes(const DbTable& table)
{
    std::vector<const DbIndex*> indexes;
    for (const std::unique_ptr<DbIndex>& index : table.indexes)
        if (!index->temporary)
            indexes.push_back(index.get());
    return indexes;
}

// The length has to match what WriteTable writes byte for byte, or the offsets of all later tables
// are off. Conditions are converted here as well, so one that can't be stored is refused before
// any output is opened.
DbResult Measure(const DbTable& table, TableLayout& layout)
{
    layout.table = &table;
    layout.stored = !((table.flags & kTableOnDemand) != 0 && table.records == nullptr);
    // A table with 3 columns and 10 slots of 8 bytes, without texts or indexes, takes 32 + 4 + 48
    // + 4 + 80 = 168 bytes.
    layout.length = kTableHeaderBytes + kCheckBytes + kColumnBytes * table.columns.size() + kCheckBytes;
    if (layout.stored)
        layout.length += size_t{table.capacity} * table.width;
    if (table.IsPacked() && !table.texts.empty())
        layout.length += table.texts.size() + TextPadding(table.texts.size());
    for (const DbIndex* index : SavedIndexes(table)) {
        layout.conditions.emplace_back();
        DB_TRY(StoreCondition(index->condition, table, layout.conditions.back()));
        layout.length += kIndexHeaderBytes + kIndexKeyBytes * index->keys.size() + layout.conditions.back().size();
    }
    return DbResult::Ok;
}

void TableHeader(const TableLayout& layout, std::array<uint8_t, kTableHeaderBytes>& header)
{
    const DbTable& table = *layout.table;
    header.fill(0);
    // Both flags describe the moment, not the table. The not-stored flag is worked out anew for
    // each image.
    uint32_t flags = table.flags & ~(kTableBusy | kTableNotStored);
    if (!layout.stored)
        flags |= kTableNotStored;
    PutU32(&header[0], flags);
    PutU32(&header[4], table.width);
    PutU32(&header[8], table.freeBit);
    PutU32(&header[12], table.IsPacked() ? static_cast<uint32_t>(table.texts.size()) : 0);
    // A table without stored records gives its planned size as capacity and has no slots in use,
    // so a reader can restore the plan without allocating.
    PutU16(&header[16], layout.stored ? table.capacity : table.planned);
    PutU16(&header[18], layout.stored ? table.inUse : 0);
    PutU16(&header[20], layout.stored ? table.freeCount : 0);
    PutU16(&header[22], layout.stored ? table.freeHead : kFreeListEnd);
    header[24] = static_cast<uint8_t>(table.columns.size());
    header[25] = static_cast<uint8_t>(layout.conditions.size());
}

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
    // The flag is inverted: 0 means unique. ReadIndex turns it back.
    bytes[5] = index.unique ? 0 : 1;
    bytes[6] = condition.empty() ? 0 : 1;
    for (size_t k = 0; k < index.keys.size(); ++k) {
        // The key's column is its position among the table's columns, or kSlotKey for the slot
        // number.
        PutU32(&bytes[kIndexHeaderBytes + kIndexKeyBytes * k], index.keys[k].column);
        PutU32(&bytes[kIndexHeaderBytes + kIndexKeyBytes * k + 4], index.keys[k].ascending ? kAscendingKey : 0);
    }
    bytes.insert(bytes.end(), condition.begin(), condition.end());
    return stream.Write(bytes);
}

DbResult WriteTable(ImageStream& stream, const TableLayout& layout)
{
    const DbTable& table = *layout.table;
    std::array<uint8_t, kTableHeaderBytes> header{};
    TableHeader(layout, header);
    stream.ResetTable();
    DB_TRY(stream.Write(header));
    // The header has a check word of its own, so a reader can verify the sizes before it allocates
    // anything from them.
    DB_TRY(stream.WriteCheck(stream.TableCrc()));
    stream.ResetTable();
    DB_TRY(WriteColumns(stream, table));
    // The whole block is written, free slots included, because the free list is linked through
    // those slots.
    if (layout.stored && table.capacity > 0)
        DB_TRY(stream.Write({table.records, size_t{table.capacity} * table.width}));
    if (table.IsPacked() && !table.texts.empty()) {
        DB_TRY(stream.Write(table.texts));
        // The padding goes through Write and therefore counts in the check value; the reader feeds
        // zeros in its place.
        const std::array<uint8_t, kTextAlignment> zeros{};
        DB_TRY(stream.Write({zeros.data(), TextPadding(table.texts.size())}));
    }
    const std::vector<const DbIndex*> indexes = SavedIndexes(table);
    for (size_t i = 0; i < indexes.size(); ++i)
        DB_TRY(WriteIndex(stream, *indexes[i], layout.conditions[i]));
    // Covers everything since the reset: columns, records, texts with their padding, and indexes.
    return stream.WriteCheck(stream.TableCrc());
}

DbResult WriteImage(const DbDatabase& database, DbIoOps& io)
{
    std::vector<TableLayout> layouts;
    for (const std::unique_ptr<DbTable>& table : database.tables) {
        if ((table->flags & kTableSaved) == 0)
            continue;
        layouts.emplace_back();
        // All tables are measured before the output is opened, because the directory and the total
        // length come ahead of the tables.
        DB_TRY(Measure(*table, layouts.back()));
    }
    std::vector<uint8_t> directory(kDirEntryBytes * layouts.size());
    size_t sum = 0;
    for (size_t i = 0; i < layouts.size(); ++i) {
        // Offsets count from the first table's entry, not from the start of the image. Two tables
        // of 168 and 120 bytes get the offsets 0 and 168.
        PutU32(&directory[kDirEntryBytes * i], static_cast<uint32_t>(layouts[i].table->code));
        PutU32(&directory[kDirEntryBytes * i + 4], static_cast<uint32_t>(sum));
        sum += layouts[i].length;
    }
    // Header, table count, check word, directory, check word and tables. A database without saved
    // tables gives 16 + 4 + 4 + 0 + 4 + 0 = 28 bytes.
    const size_t length = kHeaderBytes + 4 + kCheckBytes + directory.size() + kCheckBytes + sum;
    // The length and the offsets are stored in 32 bits, so a larger image can't be described.
    if (length > UINT32_MAX)
        return DbResult::BadArgument;

    DB_TRY(io.Open(DbAccess::Write, length));
    ImageStream stream(io);
    // Kept in a lambda so that a failed write returns here and not from the function: the output
    // is closed in either case.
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
        // The directory gets its own check value, apart from the header's.
        stream.ResetFile();
        DB_TRY(stream.Write(directory));
        DB_TRY(stream.WriteCheck(stream.FileCrc()));
        for (const TableLayout& layout : layouts)
            DB_TRY(WriteTable(stream, layout));
        return DbResult::Ok;
    };
    const DbResult written = body();
    const DbResult closed = io.Close();
    return FirstFailure(written, closed);
}

// ---------------------------------------------------------------------------------------------------------------------
// Reading

/// The header fields of a stored table.
struct StoredHeader {
    uint32_t flags;
    uint32_t width;
    uint32_t freeBit;
    uint32_t textSize;
    uint16_t capacity;
    uint16_t inUse;
    uint16_t freeCount;
    uint16_t freeHead;
    uint8_t columnCount;
    uint8_t indexCount;
};

StoredHeader ParseHeader(const std::array<uint8_t, kTableHeaderBytes>& bytes)
{
    // The offsets mirror those in TableHeader, and a change in one needs the same change in the
    // other.
    return {GetU32(&bytes[0]),  GetU32(&bytes[4]),  GetU32(&bytes[8]),  GetU32(&bytes[12]), GetU16(&bytes[16]),
            GetU16(&bytes[18]), GetU16(&bytes[20]), GetU16(&bytes[22]), bytes[24],          bytes[25]};
}

bool RecordsStored(const StoredHeader& header)
{
    // The not-stored flag counts only together with the on-demand flag. With only one of the two,
    // the records are expected in the image.
    return !((header.flags & kTableOnDemand) != 0 && (header.flags & kTableNotStored) != 0);
}

/// What the header says must hold together before anything is allocated from it.
bool HeaderIsSound(const StoredHeader& header)
{
    // The free bit has to be the last bit of the record: a width of 8 bytes demands bit 63. The
    // width's upper limit is tested first, so the multiplication by 8 can't overflow.
    if (header.width == 0 || header.width % 4 != 0 || header.width > kMaxRecordBytes ||
        header.freeBit != header.width * 8 - 1)
        return false;
    if (header.columnCount > kMaxColumns || header.textSize > kMaxTextBlock)
        return false;
    // Without stored records these fields describe no slots, and ReadTableBody replaces them, so
    // they are not tested.
    if (RecordsStored(header)) {
        if (header.inUse > header.capacity || header.freeCount > header.inUse)
            return false;
        // An empty list has to carry the end mark as its head, and a list with slots must not.
        if ((header.freeCount == 0) != (header.freeHead == kFreeListEnd))
            return false;
    }
    // Texts without a packed column would belong to nothing, and ReadTableBody would leave them
    // unread.
    if (header.textSize > 0 && (header.flags & kTablePackedAny) == 0)
        return false;
    return size_t{header.capacity} * header.width <= SIZE_MAX / 2;
}

/// Columns in ascending code order, each of a known kind and width, inside the record and clear of the free bit.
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
            // These types start on a byte boundary and fill whole bytes, which lets AdaptToLayout
            // copy them by byte offset.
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
        // The first comparison keeps the subtraction from going below zero, and adding offset and
        // size could overflow. With the free bit at 63, a 32-bit column fits at offset 31 but not
        // at 32.
        if (!shapeOk || column.offset >= freeBit || column.bits > freeBit - column.offset)
            return false;
    }
    return true;
}

/// The free list runs through free slots below the in-use mark, each once, and holds as many as it says.
bool FreeListIsSound(const DbTable& table)
{
    // Without a record block there are no links to follow, so the list has to be empty.
    if (table.records == nullptr)
        return table.freeCount == 0;
    std::vector<uint8_t> seen(table.inUse, 0);
    uint16_t slot = table.freeHead;
    for (uint16_t counted = 0; counted < table.freeCount; ++counted) {
        // The range is tested before `seen` and the record are touched. The mark in `seen` catches
        // a list that runs in a circle.
        if (slot >= table.inUse || seen[slot] != 0 || !table.IsFree(slot))
            return false;
        seen[slot] = 1;
        // A free slot keeps the number of the next free slot in the first 16 bits of its record.
        slot = static_cast<uint16_t>(DbGetBits(table.Record(slot), 0, 16, false));
    }
    // The slots that are flagged free are exactly those of the list.
    for (uint16_t i = 0; i < table.inUse; ++i)
        if (table.IsFree(i) != (seen[i] != 0))
            return false;
    return true;
}

bool PackedTextsAreSound(const DbTable& table)
{
    if (!table.IsPacked())
        return true;
    // Only live rows are looked at, since the start of a free slot's record holds a link and no
    // column values. The free flags have to be verified first.
    for (uint16_t slot = DbLiveFrom(table, 0); slot != kNoSlot; slot = DbLiveFrom(table, slot + 1u))
        for (const DbColumn& column : table.columns)
            if (column.IsPacked() && !DbPackedTextValid(table, column, table.Record(slot)))
                return false;
    return true;
}

// An index as read, held back until the table's check word and rows are verified; BuildIndex then
// makes the real one.
struct StoredIndex {
    FourCc id;
    bool unique;
    std::vector<DbIndexKey> keys;
    DbCond condition;
};

/// Reads one index entry; its keys name columns of the table or the slot number.
DbResult ReadIndex(ImageStream& stream, const DbTable& table, StoredIndex& index)
{
    std::array<uint8_t, kIndexHeaderBytes> header{};
    DB_TRY(stream.Read(header));
    const uint8_t keyCount = header[4];
    // The count is limited before the keys are allocated from it, and both flags have to be
    // exactly 0 or 1.
    if (keyCount == 0 || keyCount > kMaxIndexKeys || header[5] > 1 || header[6] > 1)
        return DbResult::BadArgument;
    index.id = FourCc{GetU32(&header[0])};
    index.unique = header[5] == 0;
    std::vector<uint8_t> keys(kIndexKeyBytes * keyCount);
    DB_TRY(stream.Read(keys));
    for (size_t k = 0; k < keyCount; ++k) {
        const uint32_t column = GetU32(&keys[kIndexKeyBytes * k]);
        const uint32_t ascending = GetU32(&keys[kIndexKeyBytes * k + 4]);
        // Later code uses the key as a position in the columns, so anything outside them other
        // than kSlotKey is refused.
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
    // The lengths come from the stream, so they are limited before the buffer is allocated.
    // Together they can reach 128 KiB.
    if (leftLength > kMaxOperandBytes || rightLength > kMaxOperandBytes)
        return DbResult::BadArgument;
    std::string operands(size_t{leftLength} + rightLength, '\0');
    DB_TRY(stream.Read({reinterpret_cast<uint8_t*>(operands.data()), operands.size()}));
    DbCond left;
    DbCond right;
    const std::string_view all(operands);
    DB_TRY(LoadOperand(&node[0], all.substr(0, leftLength), table.code, left));
    DB_TRY(LoadOperand(&node[16], all.substr(leftLength), table.code, right));
    const uint32_t op = GetU32(&node[32]);
    // Operator 0 is the stored form of a condition without an operator, whose content is all in
    // the left operand.
    index.condition = op == 0 ? left : DbCond(static_cast<DbOp>(op), left, right);
    return DbResult::Ok;
}

/// Builds an index on a table that holds its rows already.
DbResult BuildIndex(DbTable& table, StoredIndex stored)
{
    // Id 0 and an id that the table already has are refused. Each index joins the table before the
    // next is built, so two equal ids within one image are caught too.
    if (stored.id == FourCc{0} || DbIndexFind(table, stored.id) != nullptr)
        return DbResult::BadArgument;
    auto index = std::make_unique<DbIndex>(table, std::move(stored.keys), stored.unique);
    index->id = stored.id;
    index->condition = stored.condition;
    // The row filter is in place before the first row is added.
    DB_TRY(DbCompileRowFilter(table, stored.condition, true, index->filter));
    // The index is filled from the rows, as the image holds only its definition. Equal keys in a
    // unique index make Add fail, and the whole load is refused.
    for (uint16_t slot = DbLiveFrom(table, 0); slot != kNoSlot; slot = DbLiveFrom(table, slot + 1u))
        DB_TRY(index->Add(slot));
    // Cleared after the rows went in, so a freshly loaded index doesn't start out as changed.
    index->changed = false;
    table.indexes.push_back(std::move(index));
    return DbResult::Ok;
}

/// Reads `size` bytes a piece at a time, so that memory grows only with what the stream really holds.
DbResult ReadGrowing(ImageStream& stream, size_t size, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    while (bytes.size() < size) {
        // For 150000 bytes the pieces are 65536, 65536 and 18928. A stream that ends early fails
        // at its piece, before the rest is allocated.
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
    if (!HeaderIsSound(header))
        return DbResult::BadArgument;
    DbSendNotice(DbNoticeCode::TableBlock, database.code, code);
    std::unique_ptr<DbTable> table = DbTableMakeEmpty(database, code);
    DbSendNotice(DbNoticeCode::Done);
    // The two flags of the moment are dropped in case an image carries them.
    table->flags = header.flags & ~(kTableBusy | kTableNotStored);
    table->width = header.width;
    table->freeBit = header.freeBit;
    // The planned size is kept even when no records are stored, so an on-demand table can later
    // grow to it.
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
    // Checked before any record is read, since the later steps read rows through these columns.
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
        // The padding isn't kept, but it counts in the table's check value as the zeros that
        // WriteTable wrote.
        DB_TRY(stream.SkipZeros(TextPadding(header.textSize)));
    }
    // The definitions have to be read here to reach the check word behind them. The indexes are
    // built only once the rows have passed.
    std::vector<StoredIndex> indexes(header.indexCount);
    for (StoredIndex& index : indexes)
        DB_TRY(ReadIndex(stream, *table, index));
    DB_TRY(stream.ReadCheck(stream.TableCrc()));

    // The free list comes first, because the text check walks the live rows and depends on correct
    // free flags.
    if (!FreeListIsSound(*table) || !PackedTextsAreSound(*table))
        return DbResult::BadArgument;
    for (StoredIndex& index : indexes)
        DB_TRY(BuildIndex(*table, std::move(index)));
    // Handed over only when everything passed. On any earlier return the unfinished table is
    // destroyed and `made` stays as it was.
    made = std::move(table);
    return DbResult::Ok;
}

struct LoadedTable {
    FourCc code;
    std::unique_ptr<DbTable> table;
};

/// Reads and checks the image, and makes each selected table of it apart from the database.
DbResult ReadImage(DbIoOps& io, DbDatabase& database, const std::optional<std::span<const FourCc>>& wanted,
                   std::vector<LoadedTable>& loaded)
{
    ImageStream stream(io);
    std::array<uint8_t, kHeaderBytes> header{};
    DB_TRY(stream.Read(header));
    // Signature and version are compared before the check word, so a file of another kind or
    // version gets its own error instead of a checksum failure.
    if (!std::equal(kSignature.begin(), kSignature.end(), header.begin()))
        return DbResult::WrongSignature;
    if (!std::equal(kVersion.begin(), kVersion.end(), header.begin() + 2))
        return DbResult::WrongVersion;
    std::array<uint8_t, 4> countBytes{};
    DB_TRY(stream.Read(countBytes));
    DB_TRY(stream.ReadCheck(stream.FileCrc()));
    stream.ResetFile();
    const uint32_t count = GetU32(countBytes.data());
    // The directory is allocated from this count, so it is limited first.
    if (count > kMaxImageTables)
        return DbResult::BadArgument;

    std::vector<uint8_t> directory(kDirEntryBytes * count);
    DB_TRY(stream.Read(directory));
    DB_TRY(stream.ReadCheck(stream.FileCrc()));
    stream.ResetFile();

    std::vector<uint8_t> selected(count, wanted ? 0 : 1);
    if (wanted) {
        // Every wanted table has to be in the directory before the first one is read. A code
        // listed twice marks the same entry, and the table is still loaded once.
        for (const FourCc code : *wanted) {
            uint32_t entry = 0;
            while (entry < count && FourCc{GetU32(&directory[kDirEntryBytes * entry])} != code)
                ++entry;
            if (entry == count)
                return DbResult::NoSuchTable;
            selected[entry] = 1;
        }
    }

    // The stream stands right behind the directory's check word here, the point from which the
    // stored offsets count.
    const size_t tableArea = stream.Position();
    // Tables are read in image order, whatever the order of the wanted list, because the stream
    // only moves forward.
    for (uint32_t entry = 0; entry < count; ++entry) {
        if (selected[entry] == 0)
            continue;
        const FourCc code{GetU32(&directory[kDirEntryBytes * entry])};
        const size_t offset = GetU32(&directory[kDirEntryBytes * entry + 4]);
        const size_t at = stream.Position() - tableArea;
        // Entries lie one after the other: an offset behind what was read already is damage.
        if (at > offset)
            return DbResult::BadArgument;
        // Entries that weren't asked for are skipped without being checked. When only the second
        // table is wanted and its offset is 168, the first 168 bytes are passed over.
        if (at < offset)
            DB_TRY(stream.Skip(offset - at));
        stream.ResetTable();
        std::array<uint8_t, kTableHeaderBytes> tableHeader{};
        DB_TRY(stream.Read(tableHeader));
        DB_TRY(stream.ReadCheck(stream.TableCrc()));
        stream.ResetTable();
        // Two selected entries with the same code would both claim one table, so the image is
        // refused.
        if (std::any_of(loaded.begin(), loaded.end(), [&](const LoadedTable& other) { return other.code == code; }))
            return DbResult::BadArgument;
        LoadedTable table{code, nullptr};
        DB_TRY(ReadTableBody(stream, database, code, ParseHeader(tableHeader), table.table));
        loaded.push_back(std::move(table));
    }
    // Tables after the last one asked for are passed over, up to the length that the header gives.
    const uint32_t length = GetU32(&header[8]);
    if (length > stream.Position())
        DB_TRY(stream.Skip(length - stream.Position()));
    return DbResult::Ok;
}

// ---------------------------------------------------------------------------------------------------------------------
// Adding an image's rows to a table that exists

bool SameColumns(const DbTable& a, const DbTable& b)
{
    // Type, offset, code and bits all have to match, in the same order. The record width isn't
    // part of it, and AppendRows compares that separately.
    return a.columns.size() == b.columns.size() &&
           std::memcmp(a.columns.data(), b.columns.data(), a.columns.size() * sizeof(DbColumn)) == 0;
}

/// The target's column of the image column's field, when it can hold every value of it: the same type, and at least
/// as wide (a float exactly as wide).
const DbColumn* HoldingColumn(const DbTable& target, const DbColumn& column)
{
    const auto found = std::ranges::find(target.columns, column.code, &DbColumn::code);
    // An 8-bit field fits into a 12-bit one of the same type, while 12 bits into 8 is refused even
    // when the values happen to be small.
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
    // Only the image's columns are walked. A column that only the target has is never written and
    // keeps the zeros of the new block.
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
    // The table is made just large enough for the live rows. Their number can't exceed the image's
    // 16-bit capacity, so the cast loses nothing.
    table->capacity = static_cast<uint16_t>(live);
    table->freeHead = kNoSlot;
    if (live > 0) {
        const size_t size = static_cast<size_t>(live) * target.width;
        table->records = DbMemAllocTemp(size);
        if (table->records == nullptr)
            return DbResult::OutOfMemory;
        // The zeros serve as defaults for the missing fields, and they also leave the free bit
        // clear, which marks the rows as live.
        std::memset(table->records, 0, size);
    }
    for (uint16_t from = DbLiveFrom(image, 0); from != kNoSlot; from = DbLiveFrom(image, from + 1u)) {
        // Rows go into consecutive slots, so live slots 0, 3 and 4 of the image become 0, 1 and 2.
        uint8_t* record = table->Record(table->inUse++);
        const uint8_t* source = image.Record(from);
        for (const auto& [column, holder] : moves) {
            if (column->IsFixed()) {
                DbWriteFixed(record, holder->offset, holder->bits, source + column->offset / 8, column->Bytes());
                continue;
            }
            // A signed value has to be extended by its sign when the target is wider: -3 in 4 bits
            // is 0xD and has to become 0xFD in 8 bits.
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
    // A packed column holds a place in its own table's text block, which would mean nothing in
    // another table's block.
    if (target.IsPacked() || image.IsPacked())
        return DbResult::PackedTexts;
    // With equal columns and equal width, records can be copied whole. Any difference goes through
    // an adapted copy of the image first.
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
    // An on-demand table gets its records only now that there are rows to put in. An image without
    // live rows has returned above and allocates nothing.
    if (target.records == nullptr && (target.flags & kTableOnDemand) != 0 && target.planned > 0)
        DB_TRY(DbTableGrow(target, target.planned));
    // Free slots plus those never used: a capacity of 10 with 8 in use and 3 of these free leaves
    // 3 + 10 - 8 = 5.
    const int32_t room = target.freeCount + target.capacity - target.inUse;
    if (live > room)
        return DbResult::TableFull;
    ++target.rowMoves;
    target.bulkChange = target.Changes();

    // The image's in-use mark decides, not its number of live rows, because its gaps come along.
    // When that doesn't fit, the loop below packs the rows instead.
    if (target.LiveRows() == 0 && target.capacity >= image.inUse) {
        // An empty table takes the image's slots as they are, free list and all.
        std::memcpy(target.records, image.records, size_t{image.inUse} * image.width);
        target.inUse = image.inUse;
        target.freeCount = image.freeCount;
        target.freeHead = image.freeHead;
        // The indexes belong to the target and know nothing of the copied rows, so each live slot
        // is added to each of them. ApplyLoad runs the same append on a clone first, to meet a
        // refusal there.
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
            // The link to the next free slot lies in the record itself, so it has to be read
            // before the row is copied over it.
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
                // Only the indexes before the one that refused hold this slot, so only they have
                // to give it up. Rows appended earlier stay in the table.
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
    // The clone is never appended to the database, so nothing done to it shows outside. Index ids
    // and callbacks are not copied: it serves for trials and can't replace its source.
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
        // The block is copied whole, so slot numbers and the links of the free list stay valid in
        // the clone.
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
        // The copied index is filled anew from the clone's rows, since an index belongs to one
        // table.
        for (uint16_t slot = DbLiveFrom(*table, 0); slot != kNoSlot; slot = DbLiveFrom(*table, slot + 1u))
            DB_TRY(copy->Add(slot));
        table->indexes.push_back(std::move(copy));
    }
    clone = std::move(table);
    return DbResult::Ok;
}

// Drops all rows by resetting the counts, while the record bytes stay. ApplyLoad uses it only on a
// trial table; rows of a real table are deleted one at a time.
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
    // An unknown mode is refused before the loops, whose branches cover only these four.
    if (mode != DbLoadMode::Replace && mode != DbLoadMode::AddOnly && mode != DbLoadMode::AppendRows &&
        mode != DbLoadMode::ReplaceRows)
        return DbResult::BadArgument;

    // Everything that could refuse the load is tried first.
    for (LoadedTable& image : loaded) {
        DbTable* existing = database.Find(image.code);
        // A table that the database doesn't have is simply added later, whatever the mode, so
        // nothing can stand in its way.
        if (existing == nullptr)
            continue;
        switch (mode) {
        case DbLoadMode::Replace:
            // A table that a cursor reads can't be freed, and finding out now leaves all tables
            // untouched.
            if (DbTableReadByCursor(*existing))
                return DbResult::TableInUse;
            break;
        case DbLoadMode::AddOnly:
            // One existing table refuses the whole load, including the tables that would have been
            // new.
            return DbResult::TableExists;
        case DbLoadMode::AppendRows:
        case DbLoadMode::ReplaceRows: {
            std::unique_ptr<DbTable> trial;
            // The append runs on a clone first. A full table, a different layout or a unique key
            // met twice shows up here, while the real table is unchanged.
            DB_TRY(CloneTable(*existing, trial));
            // For a packed table there is no need to empty the trial, since AppendRows refuses it
            // in any case.
            if (mode == DbLoadMode::ReplaceRows && !trial->IsPacked())
                EmptyRows(*trial);
            DB_TRY(AppendRows(*trial, *image.table));
            break;
        }
        }
    }

    // Replacing with a whole image also removes tables that the image doesn't have. With a list of
    // tables, the others stay.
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
            // Reached for an image's table that outlived the pass above, or when only listed
            // tables are loaded. The new table is appended, so it moves to the end of the table
            // order.
            DB_TRY(DbTableFree(*existing));
            database.Append(std::move(image.table));
            continue;
        }
        if (mode == DbLoadMode::ReplaceRows) {
            // The old rows leave one at a time through DbTableDelete, not by resetting counts as
            // in the trial.
            for (uint16_t slot = DbLiveFrom(*existing, 0); slot != kNoSlot; slot = DbLiveFrom(*existing, slot + 1u))
                DbTableDelete(*existing, slot);
            DbTableForgetFreeList(*existing);
        }
        // The same append has already passed on the clone.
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
    // The tables read so far belong to this list, so a load that fails drops them when the
    // function returns.
    std::vector<LoadedTable> loaded;
    if (result == DbResult::Ok) {
        const DbResult read = ReadImage(io, *database, wanted, loaded);
        // The source is closed even when reading failed, but not when opening did.
        result = FirstFailure(read, io.Close());
    }
    // The database is changed only after the image was read and the source closed, both without
    // error.
    if (result == DbResult::Ok)
        result = ApplyLoad(*database, loaded, mode, !wanted.has_value());
    DbSendNotice(DbNoticeCode::Done);
    return result;
}

/// A background job's database is its own until the load or save ends.
class StateReset {
public:
    // The database is looked up once, at the start, so it has to stay attached until the scope
    // ends. A code that isn't open gives null, and nothing is reset.
    explicit StateReset(FourCc code) : database_(DbFindDatabase(code)) {}
    StateReset(const StateReset&) = delete;
    StateReset& operator=(const StateReset&) = delete;
    ~StateReset()
    {
        // The state returns to 0 on every way out, whether the work succeeded or failed.
        if (database_ != nullptr)
            database_->state.store(0);
    }

private:
    DbDatabase* database_;
};

}  // namespace

int32_t DbImageVersion()
{
    return kImageVersion;
}

DbResult DbLoadIntoOpen(FourCc database, DbIoOps& source, DbLoadMode mode)
{
    // Declared before the load, so the state is reset only after LoadImage has finished with the
    // database.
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
    // Goes straight to LoadImage and so leaves the database's state alone, unlike DbLoadIntoOpen.
    return LoadImage(code, tables, source, mode);
}

DbResult DbLoadFromMemory(FourCc database, std::span<const uint8_t> image, DbLoadMode mode)
{
    const std::unique_ptr<DbIoOps> source = DbMemorySource(image);
    // The source is made over the caller's bytes and used up within this call, so they need to
    // stay unchanged only until it returns.
    return DbLoadIntoOpen(database, *source, mode);
}

// Nothing is attached here: the database has to be open already, or the load returns
// DatabaseNotOpen.
DbResult DbOpenFromResource(FourCc database, std::string_view fileName, int32_t item, DbLoadMode mode)
{
    // A file that another part of the program holds open stays open.
    const bool wasOpen = core::ResIsFileOpen(fileName);
    core::ResFileT* file = core::ResOpen(fileName, core::kFsDefaultDevice);
    if (file == nullptr)
        return DbResult::ResourceMissing;
    const std::unique_ptr<DbIoOps> source = DbResourceStream(fileName, item);
    const DbResult loaded = DbLoadIntoOpen(database, *source, mode);
    // When the file was open before, ResClose isn't called and the close counts as done.
    const bool closed = wasOpen || core::ResClose(file) == core::ErrorCode::Ok;
    // A failed load is reported ahead of a failed close. ResourceCloseFailed therefore means that
    // the tables did arrive.
    if (loaded != DbResult::Ok)
        return loaded;
    return closed ? DbResult::Ok : DbResult::ResourceCloseFailed;
}

DbResult DbSave(FourCc code, DbIoOps& target)
{
    const StateReset reset(code);
    // The default code is refused, so a save has to name its database, while a load accepts the
    // current default.
    const DbDatabase* database = code == kDefaultDb ? nullptr : DbFindDatabase(code);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    DbSendNotice(DbNoticeCode::DatabaseWork, database->code);
    const DbResult result = WriteImage(*database, target);
    DbSendNotice(DbNoticeCode::Done);
    return result;
}

DbResult DbSaveToMemory(FourCc code, std::vector<uint8_t>& image)
{
    // Cleared before the look-up, so the caller finds an empty image when the database isn't open.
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
            // WriteImage passes the full length when it opens the target, so the bytes go in
            // without further growth.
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
            bytes_.resize(bytes_.size() + count, 0);
            return DbResult::Ok;
        }

    private:
        std::vector<uint8_t>& bytes_;
    };
    GrowingTarget target(image);
    return WriteImage(*database, target);
}

// ---------------------------------------------------------------------------------------------------------------------
// Table snapshots: one table in a caller's block, without checks.

namespace {

// Lets a snapshot go through the same column and index writers as an image. WriteSnapshot neither
// opens nor closes it, and only Write does any work.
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
    std::vector<uint8_t>& bytes_;
};

DbResult WriteSnapshot(const DbTable& table, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    TableLayout layout;
    // Called for the stored index conditions. The length it works out is for the image layout and
    // isn't used here.
    DB_TRY(Measure(table, layout));
    SnapshotWriter writer(bytes);
    ImageStream stream(writer);
    std::array<uint8_t, kTableHeaderBytes> header{};
    // The fields start at byte 8 and the first 8 bytes stay zero, so this header can't be read
    // with ParseHeader.
    PutU32(&header[8], table.flags & ~(kTableBusy | kTableNotStored));
    PutU32(&header[12], table.width);
    PutU32(&header[16], table.freeBit);
    PutU16(&header[20], table.capacity);
    PutU16(&header[22], table.inUse);
    PutU16(&header[24], table.freeCount);
    PutU16(&header[26], table.freeHead);
    header[28] = static_cast<uint8_t>(table.columns.size());
    header[29] = static_cast<uint8_t>(layout.conditions.size());
    // No check words follow, neither here nor at the end; ReadSnapshot relies on its structural
    // checks alone.
    DB_TRY(stream.Write(header));
    DB_TRY(WriteColumns(stream, table));
    if (table.capacity > 0 && table.records != nullptr)
        DB_TRY(stream.Write({table.records, size_t{table.capacity} * table.width}));
    const std::vector<const DbIndex*> indexes = SavedIndexes(table);
    for (size_t i = 0; i < indexes.size(); ++i)
        DB_TRY(WriteIndex(stream, *indexes[i], layout.conditions[i]));
    return DbResult::Ok;
}

DbResult ReadSnapshot(DbDatabase& database, FourCc code, std::span<const uint8_t> block, std::unique_ptr<DbTable>& made)
{
    const std::unique_ptr<DbIoOps> source = DbMemorySource(block);
    DB_TRY(source->Open(DbAccess::Read, 0));
    ImageStream stream(*source);
    std::array<uint8_t, kTableHeaderBytes> bytes{};
    DB_TRY(stream.Read(bytes));
    // The text size is set to 0, because a snapshot has no text block.
    const StoredHeader header{GetU32(&bytes[8]),  GetU32(&bytes[12]), GetU32(&bytes[16]), 0,         GetU16(&bytes[20]),
                              GetU16(&bytes[22]), GetU16(&bytes[24]), GetU16(&bytes[26]), bytes[28], bytes[29]};
    // Packed tables are refused, since their texts aren't in the block. The not-stored flag is
    // masked for the check, so that the slot counts are always tested.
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
        const uint8_t* at = &columns[kColumnBytes * i];
        table->columns.push_back({GetU32(at), GetU32(at + 4), GetU32(at + 8), GetU32(at + 12)});
    }
    if (!ColumnsAreSound(table->columns, table->freeBit))
        return DbResult::BadArgument;
    if (table->capacity > 0) {
        const size_t size = size_t{table->capacity} * table->width;
        // The header's claim is compared with what is left of the block before memory is allocated
        // for it.
        if (size > block.size() - stream.Position())
            return DbResult::BadArgument;
        table->records = DbMemAlloc(size);
        if (table->records == nullptr)
            return DbResult::OutOfMemory;
        DB_TRY(stream.Read({table->records, size}));
    }
    // Has to come before the indexes, which are filled by walking the live rows.
    if (!FreeListIsSound(*table))
        return DbResult::BadArgument;
    for (uint8_t i = 0; i < header.indexCount; ++i) {
        StoredIndex index;
        DB_TRY(ReadIndex(stream, *table, index));
        // Each index is built as soon as it is read, as there is no check word to wait for. An
        // image builds its indexes only after that word has matched.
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

DbResult DbTableSnapshotSize(DbTableId id, size_t& size)
{
    std::vector<uint8_t> bytes;
    // The size is found by writing the whole snapshot and counting, so asking for it costs as much
    // as the snapshot itself.
    DB_TRY(DbTableSnapshotWrite(id, bytes));
    size = bytes.size();
    return DbResult::Ok;
}

DbResult DbTableFromSnapshot(DbTableId id, std::span<const uint8_t> snapshot, DbIfExists ifExists)
{
    DbTable* existing = nullptr;
    const DbResult lookup = DbLookupTable(id, existing);
    // A missing table is the normal case for creating one. Other failures, such as a database that
    // isn't open, end here.
    if (lookup != DbResult::Ok && lookup != DbResult::NoSuchTable)
        return lookup;
    // Returns before the snapshot is read, so with Keep a damaged block goes unnoticed when the
    // table exists.
    if (existing != nullptr && ifExists == DbIfExists::Keep)
        return DbResult::Ok;
    // With no table yet, the look-up above has at least found the database, and the same
    // resolution finds it again here.
    DbDatabase* database = existing != nullptr
                               ? existing->database
                               : DbFindDatabase(id.database == kDefaultDb ? DbUseLookup(id.table) : id.database);
    std::unique_ptr<DbTable> table;
    // The new table is complete before the old one is touched, so a refused snapshot leaves the
    // old one in place.
    DB_TRY(ReadSnapshot(*database, id.table, snapshot, table));
    if (existing != nullptr) {
        // The rebuilt table keeps the row callbacks that watched the old one.
        const std::array<DbRowCallback, 4> callbacks = existing->callbacks;
        const int32_t callbackCount = existing->callbackCount;
        // When the old table can't be freed, it stays and the rebuilt one is dropped.
        DB_TRY(DbTableFree(*existing));
        table->callbacks = callbacks;
        table->callbackCount = callbackCount;
        if (callbackCount > 0) {
            // The row buffers for the callbacks follow the new table's width, which may differ
            // from the old one's.
            table->before.assign(table->width, 0);
            table->after.assign(table->width, 0);
        }
    }
    // The table joins at the end of the order, even when it replaces one that stood further ahead.
    database->Append(std::move(table));
    return DbResult::Ok;
}

}  // namespace tdb
