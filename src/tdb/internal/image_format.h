// The pieces that the writing, the reading and the loading of database images share, and that table snapshots use
// as well: the stored layout's sizes and limits, the little-endian fields, the stream that keeps the two running
// check values, the stored form of index conditions, and the stored table header and index entries as they are
// read. Only the engine's own image and snapshot sources include this.
#pragma once

#include "tdb/image.h"
#include "tdb/internal/storage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tdb {

inline constexpr std::array<uint8_t, 2> kSignature{'D', 'B'};
inline constexpr std::array<uint8_t, 3> kVersion{0x00, 0x08, 0x00};
inline constexpr int32_t kImageVersion = 8;
inline constexpr size_t kHeaderBytes = 16;
inline constexpr size_t kDirEntryBytes = 8;
inline constexpr size_t kTableHeaderBytes = 32;
inline constexpr size_t kColumnBytes = 16;
inline constexpr size_t kIndexHeaderBytes = 8;
inline constexpr size_t kIndexKeyBytes = 8;
inline constexpr size_t kCondNodeBytes = 40;
inline constexpr size_t kCheckBytes = 4;
inline constexpr size_t kTextAlignment = 8;
/// More tables than any database holds: a count above it is damage.
inline constexpr uint32_t kMaxImageTables = 4096;
/// The largest text block and condition operand an image may carry.
inline constexpr uint32_t kMaxTextBlock = 64 * 1024 * 1024;
inline constexpr uint32_t kMaxOperandBytes = 64 * 1024;
inline constexpr uint32_t kMaxIndexKeys = 16;
inline constexpr uint32_t kMaxRecordBytes = 0x10000;
inline constexpr size_t kReadPiece = 0x10000;
inline constexpr uint32_t kCondKindNone = 16;
inline constexpr uint32_t kCondKindColumn = 6;
inline constexpr uint32_t kCondKindRangeSigned = 7;
inline constexpr uint32_t kCondKindRangeUnsigned = 8;
inline constexpr uint32_t kCondKindRangeFloat = 9;
inline constexpr uint32_t kAscendingKey = 1;
inline constexpr uint16_t kFreeListEnd = 0xFFFF;

inline void PutU16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint16_t GetU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline uint32_t GetU32(const uint8_t* at)
{
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

inline size_t TextPadding(size_t size)
{
    return size % kTextAlignment == 0 ? 0 : kTextAlignment - size % kTextAlignment;
}

// ---------------------------------------------------------------------------------------------------------------------
// The two running check values around a stream

class ImageStream {
public:
    explicit ImageStream(DbIoOps& io) : io_(io) {}

    DbResult Read(std::span<uint8_t> bytes)
    {
        DB_TRY(io_.Read(bytes));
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
        const std::span<const uint8_t> fed(zeros.data(), count);
        if (fileRunning_)
            fileCrc_ = DbCrc(fed, fileCrc_);
        tableCrc_ = DbCrc(fed, tableCrc_);
        return DbResult::Ok;
    }

    void ResetFile()
    {
        fileCrc_ = kCrcStart;
        fileRunning_ = true;
    }
    /// The file's check values cover its header and its directory alone: past the directory only the tables' own
    /// check values are kept, so that the bytes of the tables are run through one check, not two.
    void EndFileChecks() { fileRunning_ = false; }
    void ResetTable() { tableCrc_ = kCrcStart; }
    [[nodiscard]] uint32_t FileCrc() const { return fileCrc_; }
    [[nodiscard]] uint32_t TableCrc() const { return tableCrc_; }
    [[nodiscard]] size_t Position() const { return position_; }

private:
    void Feed(std::span<const uint8_t> bytes)
    {
        if (fileRunning_)
            fileCrc_ = DbCrc(bytes, fileCrc_);
        tableCrc_ = DbCrc(bytes, tableCrc_);
        position_ += bytes.size();
    }

    DbIoOps& io_;
    uint32_t fileCrc_ = kCrcStart;
    bool fileRunning_ = true;
    uint32_t tableCrc_ = kCrcStart;
    size_t position_ = 0;
};

/// A background job's database is its own until the load or save ends.
class StateReset {
public:
    explicit StateReset(FourCc code) : database_(DbFindDatabase(code)) {}
    StateReset(const StateReset&) = delete;
    StateReset& operator=(const StateReset&) = delete;
    ~StateReset()
    {
        if (database_ != nullptr)
            database_->state.store(0);
    }

private:
    DbDatabase* database_;
};

// Index conditions in their stored form: one node, whose operands are values, columns or a range.

/// The 40-byte node and its operand bytes.
DbResult StoreCondition(const DbCond& condition, const DbTable& table, std::vector<uint8_t>& bytes);
/// The condition of a stored node, on the table of that code.
DbResult LoadOperand(const uint8_t* node, std::string_view bytes, FourCc tableCode, DbCond& operand);

// Writing

struct TableLayout {
    const DbTable* table;
    bool stored;
    std::vector<std::vector<uint8_t>> conditions;  ///< one per saved index
    size_t length = 0;
};

/// The indexes that an image keeps: all but the temporary ones, in the table's order.
[[nodiscard]] std::vector<const DbIndex*> SavedIndexes(const DbTable& table);
/// The table's length in the image, with the stored form of each saved index's condition.
DbResult Measure(const DbTable& table, TableLayout& layout);
DbResult WriteColumns(ImageStream& stream, const DbTable& table);
DbResult WriteIndex(ImageStream& stream, const DbIndex& index, const std::vector<uint8_t>& condition);
/// The whole image of the database: header, directory, and each table with its check words.
DbResult WriteImage(const DbDatabase& database, DbIoOps& io);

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

/// What the header says must hold together before anything is allocated from it.
[[nodiscard]] bool HeaderIsSound(const StoredHeader& header);
/// Columns in ascending code order, each of a known kind and width, inside the record and clear of the free bit.
[[nodiscard]] bool ColumnsAreSound(const std::vector<DbColumn>& columns, uint32_t freeBit);
/// The free list runs through free slots below the in-use mark, each once, and holds as many as it says.
[[nodiscard]] bool FreeListIsSound(const DbTable& table);

struct StoredIndex {
    FourCc id;
    bool unique;
    std::vector<DbIndexKey> keys;
    DbCond condition;
};

/// Reads one index entry; its keys name columns of the table or the slot number.
DbResult ReadIndex(ImageStream& stream, const DbTable& table, StoredIndex& index);
/// Builds an index on a table that holds its rows already.
DbResult BuildIndex(DbTable& table, StoredIndex stored);

struct LoadedTable {
    FourCc code;
    std::unique_ptr<DbTable> table;
};

/// Reads and checks the image, and makes each selected table of it apart from the database.
DbResult ReadImage(DbIoOps& io, DbDatabase& database, const std::optional<std::span<const FourCc>>& wanted,
                   std::vector<LoadedTable>& loaded);

}  // namespace tdb
