// The engine's storage as its statements see it: databases, tables and their bit-packed records, slots, indexes and
// cursors. Only the engine's own sources include this; the rest of the program goes through the public headers.
//
// Division of the work: this side keeps the rows, and every change of a row goes through DbTableInsert,
// DbTableUpdate or DbTableDelete, which keep the indexes, the open cursors and the row callbacks right. The statement
// side (language, conditions, joins, row statements) compiles conditions into DbRowFilter objects, walks joins, and
// opens cursors with the DbCursorOpen... calls below. The operations of tdb/rows.h that take a DbTableList or a
// DbCond (select first and one value, copy select, delete, the updates, count, totals, open cursor) are defined with
// the joins; the others (insert, copy rows, update callback registry, the cursor calls by id) are defined here.
#pragma once

#include "platform/threads.h"
#include "tdb/condition.h"
#include "tdb/database.h"
#include "tdb/memory.h"
#include "tdb/result.h"
#include "tdb/rows.h"
#include "tdb/tables.h"
#include "tdb/value.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tdb {

class DbDatabase;
class DbIndex;
struct DbCursor;

inline constexpr uint16_t kNoSlot = 0xFFFF;
/// A column position that names no column.
inline constexpr uint8_t kNoColumn = 255;
/// The key position that stands for the row's slot number.
inline constexpr uint8_t kSlotKey = 254;
/// Codes below this name a column by its position.
inline constexpr uint32_t kFirstFieldCode = 255;
inline constexpr size_t kMaxJoinTables = 10;

// ---------------------------------------------------------------------------------------------------------------------
// Records

/// Table flags, as they are also stored in images.
enum DbTableFlag : uint32_t {
    kTableBusy = 0x1,        ///< a statement is changing the table; another change gives TableBusy
    kTableSaved = 0x2,       ///< written with the database's image
    kTableChanged = 0x4,     ///< rows came or went since the cursors were last told
    kTableOnDemand = 0x8,    ///< storage only while the table has rows
    kTableNotStored = 0x10,  ///< images only: the records were left out
    kTablePacked = 0x20,     ///< texts lie in a packed text block
    kTableCompressed = 0x40,
};
inline constexpr uint32_t kTablePackedAny = kTablePacked | kTableCompressed;

/// One column, exactly as images store it: 16 bytes.
struct DbColumn {
    uint32_t type;    ///< a DbValueType
    uint32_t offset;  ///< bit offset in the record
    uint32_t code;    ///< field code
    uint32_t bits;    ///< width

    [[nodiscard]] DbValueType Type() const { return static_cast<DbValueType>(type); }
    /// Texts and byte strings, which take whole bytes.
    [[nodiscard]] bool IsFixed() const { return type == 0 || type == 1; }
    [[nodiscard]] bool IsPacked() const { return type >= 13 && type <= 15; }
    [[nodiscard]] bool IsNumber() const { return type >= 2 && type <= 4; }
    [[nodiscard]] uint32_t Bytes() const { return bits / 8; }
};
static_assert(sizeof(DbColumn) == 16);

[[nodiscard]] constexpr uint64_t DbFieldMask(uint32_t width)
{
    return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
}

// A record is a string of little-endian 32-bit words, and a field of at most 32 bits lies in one word or in two
// neighbouring ones, both inside the record: one 32-bit or 64-bit load reaches it.
static_assert(std::endian::native == std::endian::little);
inline constexpr uint32_t kRecordWordBits = 32;

/// Where a field of 1 to 32 bits lies in a record, worked out once for passes that read it from row after row.
struct DbBitPlace {
    uint32_t word = 0;      ///< the byte offset of the word where the field begins
    uint8_t shift = 0;      ///< its first bit in that word
    uint8_t unused = 0;     ///< 32 less its width
    bool wide = false;      ///< it runs on into the next word
    bool isSigned = false;  ///< its top bit is a sign

    [[nodiscard]] static constexpr DbBitPlace Of(uint32_t offset, uint32_t width, bool isSigned)
    {
        const uint32_t shift = offset % kRecordWordBits;
        return {offset / kRecordWordBits * static_cast<uint32_t>(sizeof(uint32_t)), static_cast<uint8_t>(shift),
                static_cast<uint8_t>(kRecordWordBits - width), shift + width > kRecordWordBits, isSigned};
    }

    [[nodiscard]] uint32_t Get(const uint8_t* record) const
    {
        // Each branch copies a fixed size, which compiles to one load rather than a copy loop.
        uint64_t bits = 0;
        if (wide) {
            std::memcpy(&bits, record + word, sizeof bits);
        } else {
            uint32_t low = 0;
            std::memcpy(&low, record + word, sizeof low);
            bits = low;
        }
        // The field is moved to the top of a word and back: the shift back clears the bits above it, or copies its
        // sign into them, with no mask and no branch.
        const uint32_t top = static_cast<uint32_t>(bits >> shift) << unused;
        return isSigned ? static_cast<uint32_t>(static_cast<int32_t>(top) >> unused) : top >> unused;
    }
};

/// Bits `offset` .. `offset + width - 1` of a record; width 1 to 32.
[[nodiscard]] inline uint32_t DbGetBits(const uint8_t* record, uint32_t offset, uint32_t width, bool isSigned)
{
    return DbBitPlace::Of(offset, width, isSigned).Get(record);
}

/// Stores the value's low `width` bits; every other bit stays.
inline void DbSetBits(uint8_t* record, uint32_t offset, uint32_t width, uint32_t value)
{
    uint8_t* word = record + offset / kRecordWordBits * sizeof(uint32_t);
    const uint32_t shift = offset % kRecordWordBits;
    const uint64_t mask = DbFieldMask(width) << shift;
    if (shift + width <= kRecordWordBits) {
        uint32_t low = 0;
        std::memcpy(&low, word, sizeof low);
        low = static_cast<uint32_t>((low & ~mask) | ((uint64_t{value} << shift) & mask));
        std::memcpy(word, &low, sizeof low);
        return;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, word, sizeof bits);
    bits = (bits & ~mask) | ((uint64_t{value} << shift) & mask);
    std::memcpy(word, &bits, sizeof bits);
}
/// Copies min(width / 8, size) bytes of a text or byte-string field and zero-fills the rest of the destination.
void DbReadFixed(const uint8_t* record, uint32_t offset, uint32_t width, uint8_t* destination, size_t size);
/// Copies min(length, width / 8) bytes into the field and zero-fills the rest of the field.
void DbWriteFixed(uint8_t* record, uint32_t offset, uint32_t width, const uint8_t* source, size_t length);

/// A text or byte-string field's bytes in the record; a text ends at its first zero byte.
[[nodiscard]] std::string_view DbFixedBytes(const DbColumn& column, const uint8_t* record);

/// Orders two texts with the engine's text comparison, over at most `limit` characters: -1, 0 or 1.
[[nodiscard]] int DbCompareTexts(std::string_view a, std::string_view b, size_t limit);

// ---------------------------------------------------------------------------------------------------------------------
// Tables

/// Watches the rows that an index holds: a compiled condition, made by the statement side.
class DbRowFilter {
public:
    virtual ~DbRowFilter() = default;
    /// Whether the live row in the slot satisfies the condition.
    [[nodiscard]] virtual bool Matches(const DbTable& table, uint16_t slot) const = 0;
};

/// Compiles a condition over one table's columns. `fromImage` refuses sub-expressions (BadArgument).
using DbRowFilterCompiler = DbResult (*)(const DbTable& table, const DbCond& condition, bool fromImage,
                                         std::unique_ptr<DbRowFilter>& filter);
/// Installed once by the statement side; until then an index with a condition can't be made (BadArgument).
void DbSetRowFilterCompiler(DbRowFilterCompiler compiler);
[[nodiscard]] DbResult DbCompileRowFilter(const DbTable& table, const DbCond& condition, bool fromImage,
                                          std::unique_ptr<DbRowFilter>& filter);

/// A number that no earlier table of the program's life has had.
[[nodiscard]] uint64_t DbTableNextSerial();

class DbTable {
public:
    DbTable() = default;
    DbTable(const DbTable&) = delete;
    DbTable& operator=(const DbTable&) = delete;
    ~DbTable();

    [[nodiscard]] uint8_t* Record(uint16_t slot) { return records + static_cast<size_t>(slot) * width; }
    [[nodiscard]] const uint8_t* Record(uint16_t slot) const { return records + static_cast<size_t>(slot) * width; }
    /// Slots below the in-use mark whose free-slot bit is set.
    [[nodiscard]] bool IsFree(uint16_t slot) const { return DbGetBits(Record(slot), freeBit, 1, false) != 0; }
    [[nodiscard]] bool IsLive(uint16_t slot) const { return slot < inUse && records && !IsFree(slot); }
    [[nodiscard]] int32_t LiveRows() const { return inUse - freeCount; }
    /// The column's position, or kNoColumn. Codes below 255 are positions already.
    [[nodiscard]] uint8_t Find(uint32_t code) const;
    [[nodiscard]] uint8_t Find(FourCc code) const { return Find(static_cast<uint32_t>(code)); }
    /// Find without the memory of recent answers.
    [[nodiscard]] uint8_t Search(uint32_t code) const;
    [[nodiscard]] bool IsPacked() const { return (flags & kTablePackedAny) != 0; }
    [[nodiscard]] bool HasCallbacks() const { return callbackCount > 0; }
    [[nodiscard]] uint64_t Changes() const { return rowMoves + rowEdits; }
    /// Records that the slot's row came or changed, at the current change count.
    void MarkRowChanged(uint16_t slot);
    /// Whether the live row in the slot came or changed after the table's change count was `changes`.
    [[nodiscard]] bool RowChangedSince(uint16_t slot, uint64_t changes) const
    {
        return bulkChange > changes || (slot < rowChanges.size() && rowChanges[slot] > changes);
    }

    DbDatabase* database = nullptr;
    FourCc code = FourCc::None;
    uint32_t flags = kTableSaved;
    uint32_t width = 0;    ///< bytes per record, a multiple of 4
    uint32_t freeBit = 0;  ///< the record's last bit
    uint16_t planned = 0;  ///< capacity to allocate when storage is made on demand
    uint16_t capacity = 0;
    uint16_t inUse = 0;  ///< slots ever used: slots at or above it never held a row
    uint16_t freeCount = 0;
    uint16_t freeHead = kNoSlot;
    uint64_t rowMoves = 0;  ///< rows came or went: the row numbers of a slot-order walk may have changed
    uint64_t rowEdits = 0;  ///< rows changed in place
    /// The table's change count (rowMoves + rowEdits) just after each slot's row last came or changed; 0 for a
    /// slot that no row operation has written since the table was made or loaded.
    std::vector<uint64_t> rowChanges;
    /// The change count just after rows were last written in bulk, past the per-slot counts: every live row counts
    /// as changed then.
    uint64_t bulkChange = 0;
    uint64_t serial = DbTableNextSerial();
    std::vector<DbColumn> columns;  ///< ascending field code
    /// Recent answers of Find by a hash of the code, each a position plus one. An answer stands only while its
    /// column still has that code, so changes to the columns need not clear it.
    mutable std::array<uint8_t, 512> foundColumns{};
    uint8_t* records = nullptr;                     ///< capacity x width bytes, from the database's heap
    std::vector<uint8_t> texts;                     ///< the packed text block
    std::vector<std::unique_ptr<DbIndex>> indexes;  ///< creation and load order
    /// The named index that was dropped last, kept aside while the table stays as it was: a statement that makes an
    /// index of the same definition again takes it back rather than reading every row anew. Some indexes are made
    /// and dropped around each step of a long task over a table that only the step itself changes.
    std::unique_ptr<DbIndex> dropped;
    uint64_t droppedAt = 0;  ///< the change count when it was dropped
    std::array<DbRowCallback, 4> callbacks{};
    int32_t callbackCount = 0;
    /// Copies of a row before and after a change, for the callbacks; made when the first one is bound.
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
};

/// A table record without storage: the columns laid out, nothing allocated, nothing linked.
[[nodiscard]] DbResult DbTableMake(DbDatabase& database, FourCc code, std::span<const DbFieldDesc> columns,
                                   std::unique_ptr<DbTable>& table);
/// A table record from stored fields; the caller checks them (images, snapshots).
[[nodiscard]] std::unique_ptr<DbTable> DbTableMakeEmpty(DbDatabase& database, FourCc code);
/// Creates a table with `capacity` zeroed slots and links it at the end of the database's list.
[[nodiscard]] DbResult DbTableCreate(DbDatabase& database, FourCc code, std::span<const DbFieldDesc> columns,
                                     int32_t capacity);
/// TableInUse while a cursor reads it; otherwise unlinks and frees it.
[[nodiscard]] DbResult DbTableFree(DbTable& table);
/// Grows the record block to `count` slots, keeping the rows; PackedTexts for a table with a text block.
[[nodiscard]] DbResult DbTableGrow(DbTable& table, uint16_t count);
/// Empties the indexes and frees the record block; the planned capacity stays.
[[nodiscard]] DbResult DbTableRelease(DbTable& table);
/// Whether an open cursor reads the table (a join cursor through any of its tables).
[[nodiscard]] bool DbTableReadByCursor(const DbTable& table);

/// One value by its column's kind: sign-extended, a text without its zero padding, a packed text from the block.
[[nodiscard]] DbValue DbReadValue(const DbTable& table, uint8_t column, const uint8_t* record);
/// DbReadValueInto for a column of texts or byte strings, fixed or packed.
void DbReadTextInto(const DbTable& table, uint8_t column, const uint8_t* record, DbValue& value);
/// The same without giving up the memory of an earlier text in `value`. Statements read numbers by the million, so
/// those take no call.
inline void DbReadValueInto(const DbTable& table, uint8_t column, const uint8_t* record, DbValue& value)
{
    const DbColumn& described = table.columns[column];
    if (!described.IsNumber()) {
        DbReadTextInto(table, column, record, value);
        return;
    }
    const bool isSigned = described.Type() == DbValueType::Signed;
    value.Assign(described.Type(), DbGetBits(record, described.offset, described.bits, isSigned), {});
}
/// A number of any kind as its 32 bits (kind 2 sign-extended); 0 for texts.
[[nodiscard]] inline uint32_t DbReadNumber(const DbColumn& column, const uint8_t* record)
{
    if (!column.IsNumber())
        return 0;
    return DbGetBits(record, column.offset, column.bits, column.Type() == DbValueType::Signed);
}
/// Writes a value by the column's kind: an integer into a float column becomes a float and the other way round;
/// a text is cut to the field. PackedTexts for a packed-text column.
[[nodiscard]] DbResult DbWriteValue(const DbColumn& column, const DbValue& value, uint8_t* record);

/// Writes the values of a new or changed row into its record; its failure leaves the row as it was. It refers to the
/// caller's callable for the length of the one call that takes it, so that a write of one row allocates nothing.
class DbRecordEdit {
public:
    DbRecordEdit() = default;
    template <class Edit>
    requires(!std::is_same_v<std::remove_cvref_t<Edit>, DbRecordEdit> &&
             std::is_invocable_r_v<DbResult, Edit&, uint8_t*>) DbRecordEdit(Edit&& edit)
        : object_(const_cast<void*>(static_cast<const void*>(&edit))),
          call_([](void* object, uint8_t* record) -> DbResult {
              return (*static_cast<std::remove_reference_t<Edit>*>(object))(record);
          })
    {}

    DbResult operator()(uint8_t* record) const { return call_(object_, record); }
    explicit operator bool() const { return call_ != nullptr; }

private:
    void* object_ = nullptr;
    DbResult (*call_)(void* object, uint8_t* record) = nullptr;
};

/// Inserts one row: takes a slot (free list first), zeroes it, lets `fill` write it, enters it in every index,
/// rebuilds the join cursors over the table, calls the row callbacks. TableFull, DuplicateKey (nothing inserted),
/// TableBusy, PackedTexts, OutOfMemory. The slot goes to `slot` when it is given.
[[nodiscard]] DbResult DbTableInsert(DbTable& table, const DbRecordEdit& fill, uint16_t* slot = nullptr);
/// The same with values by field code; NoSuchField before anything changes.
[[nodiscard]] DbResult DbTableInsertValues(DbTable& table, const DbValueList& values);
/// Changes one live row: `edit` works on a copy, and only when the copy differs is it stored, the indexes moved and
/// the callbacks called (event Updated). A key that a unique index holds for another row gives DuplicateKey and the
/// row stays as it was. `changed` tells whether anything was stored. The caller marks the table busy.
[[nodiscard]] DbResult DbTableUpdate(DbTable& table, uint16_t slot, const DbRecordEdit& edit, bool* changed = nullptr);
/// Deletes one live row: moves the cursors off it, takes it out of the indexes and join cursors, frees the slot,
/// calls the callbacks (event Deleted) and releases storage on demand.
void DbTableDelete(DbTable& table, uint16_t slot);
/// After a delete statement: a table without live rows forgets its free list.
void DbTableForgetFreeList(DbTable& table);
/// Copies every live row by field code into the target; `notify` calls the target's callbacks.
[[nodiscard]] DbResult DbTableCopyRows(DbTable& source, DbTable& target, bool notify, DbStatus& status);

/// The number fields of a source table that lie in a target's records a whole number of bytes on from where they lie
/// in the source's, with the same kind and width: their bits go across at once, through one mask of bytes for each
/// distance. Copies between tables of one layout, or of one layout with a few columns more, are nearly all of this: a
/// column of its own moves the columns after it in its width's group, so such a copy has a few distances.
class DbMaskedCopy {
public:
    /// A source column, or null for none, and the target column that it fills.
    struct Pair {
        const DbColumn* from;
        const DbColumn* to;
    };

    DbMaskedCopy() = default;
    /// Carries every pair that it can. None where two pairs name one target column, so that no order of the writes
    /// can matter.
    DbMaskedCopy(std::span<const Pair> pairs, const DbTable& target);

    [[nodiscard]] bool Any() const { return !runs_.empty(); }
    /// Whether Apply writes the pair of that number, which the copy then leaves alone.
    [[nodiscard]] bool Carries(size_t pair) const { return Any() && carried_[pair] != 0; }
    /// The first write to a target record that is all zeros: the carried fields' bits, and no other.
    void Apply(const uint8_t* source, uint8_t* target) const
    {
        // The fields of different distances share no bit of the target, but may share its bytes.
        for (const Run& run : runs_) {
            const uint8_t* from = source + run.first;
            uint8_t* to = target + static_cast<ptrdiff_t>(run.first) + run.shift;
            for (size_t b = 0; b < run.mask.size(); ++b)
                to[b] = static_cast<uint8_t>(to[b] | (from[b] & run.mask[b]));
        }
    }

private:
    /// The fields that lie one distance further on in the target.
    struct Run {
        std::vector<uint8_t> mask;  ///< over the source's record, from byte `first`
        size_t first = 0;
        ptrdiff_t shift = 0;  ///< how many bytes further on the target holds them
    };
    std::vector<Run> runs_;
    std::vector<uint8_t> carried_;  ///< for each pair
};

/// The first live slot at or after `slot`, or kNoSlot.
[[nodiscard]] uint16_t DbLiveFrom(const DbTable& table, uint32_t slot);
/// The last live slot at or before `slot` (lowered to the in-use mark first), or kNoSlot.
[[nodiscard]] uint16_t DbLiveAtOrBefore(const DbTable& table, int32_t slot);

// ---------------------------------------------------------------------------------------------------------------------
// Indexes

struct DbIndexKey {
    uint8_t column;  ///< position in the table's columns, or kSlotKey
    bool ascending;
};

/// Whether the packed text that a record's column names lies whole and well-formed in the table's text block.
[[nodiscard]] bool DbPackedTextValid(const DbTable& table, const DbColumn& column, const uint8_t* record);

/// A value to seek in an index's first key column: a number's 32 bits, or the bytes of a text or byte string.
struct DbKeyProbe {
    uint32_t number = 0;
    std::string_view bytes;
};

/// The rows of one table in key order. Entries are known by their slot: a row is in an index once at most.
/// Rows with equal keys come newest first.
class DbIndex {
public:
    DbIndex(DbTable& table, std::vector<DbIndexKey> keys, bool unique);
    DbIndex(const DbIndex&) = delete;
    DbIndex& operator=(const DbIndex&) = delete;
    ~DbIndex();

    [[nodiscard]] size_t Count() const { return entries_.size(); }
    [[nodiscard]] bool Holds(uint16_t slot) const;
    /// Index order; kNoSlot past either end. Next(kNoSlot) is the first entry, Prev(kNoSlot) the last.
    [[nodiscard]] uint16_t First() const;
    [[nodiscard]] uint16_t Last() const;
    [[nodiscard]] uint16_t Next(uint16_t slot) const;
    [[nodiscard]] uint16_t Prev(uint16_t slot) const;
    /// Where the rows begin whose first key satisfies `op` (a comparison) against the value; kNoSlot when none do.
    /// Any other operator gives the first entry not before the value.
    [[nodiscard]] uint16_t Seek(const DbKeyProbe& value, DbOp op) const;
    /// The first entry whose leading keys equal the values, one value for each key from the first; kNoSlot when none
    /// does. Equal leading keys stand together, so the walk on from it meets all of them before any other row.
    [[nodiscard]] uint16_t SeekEqual(std::span<const DbKeyProbe> values) const;
    /// Compares the row in a slot with the probe on the first key, in index order (a descending key reversed).
    [[nodiscard]] int CompareFirstKey(uint16_t slot, const DbKeyProbe& value) const
    {
        return CompareKey(slot, 0, value);
    }
    /// Compares the row in a slot with the probe on key `k`, in index order.
    [[nodiscard]] int CompareKey(uint16_t slot, size_t k, const DbKeyProbe& value) const;

    /// Enters a live row, when it satisfies the condition. DuplicateKey in a unique index.
    [[nodiscard]] DbResult Add(uint16_t slot) { return Attach(slot, kNewPlace); }
    /// Whether the rows handed to AddAll are still to be tested against the index's condition.
    enum class Filtered : uint8_t { No, Already };
    /// Adds the rows in that order, as Add would one after another. An empty index that need not refuse duplicates
    /// is filled by one sort rather than an insertion for each row. `Filtered::Already` says that every row is known
    /// to satisfy the condition.
    [[nodiscard]] DbResult AddAll(std::span<const uint16_t> slots, Filtered filtered = Filtered::No);
    /// Takes a row out, moving the cursors that stand on it to the entry before it, else the one after it.
    void Remove(uint16_t slot);
    /// Takes many rows out in one pass over the entries, for an index that no cursor walks: the entries move once,
    /// not once for each row. Slots that it does not hold are passed over.
    void RemoveMany(std::span<const uint16_t> slots);
    /// Empties the index.
    void Reset();
    /// A row's place among equal keys; kNewPlace puts it before all of them.
    static constexpr uint64_t kNewPlace = 0;
    /// Takes a row out without moving cursors, remembering its neighbours: the first half of an update. Gives the
    /// row's place, or kNewPlace when the index did not hold it.
    uint64_t Detach(uint16_t slot);
    /// Enters a row that satisfies the condition, at a place that Detach gave or at a new one.
    [[nodiscard]] DbResult Attach(uint16_t slot, uint64_t place);
    /// After a Detach that no Attach undid: the cursors on the row move to its old neighbour.
    void AfterLeave(uint16_t slot);
    /// Makes an index that was kept current over rows that have not changed since what an index of its definition
    /// built afresh from them is, bit for bit in all that any later operation reads: the same entries in the same
    /// order, and the same order of arrival among them. False, untouched, when its entries are not in the order that
    /// a fresh build gives.
    [[nodiscard]] bool RenewAsBuilt();

    DbTable* table;
    FourCc id = FourCc::None;  ///< FourCc{0} for temporary indexes
    bool unique;
    /// Tells this index from every other, and from a later one at the same address.
    uint64_t serial = DbTableNextSerial();
    bool temporary = false;  ///< never saved: a cursor's, or dropped while cursors walk it (the last one drops it)
    bool automatic = false;  ///< the planner's own, for lookups of equal keys; temporary too, so never saved
    bool textKeys = false;   ///< a key column holds text or bytes
    bool changed = false;    ///< an entry came or went; read by the cursor notices
    uint64_t moves = 0;      ///< entries came, went or changed place: the row numbers of a walk may have changed
    int32_t cursorUses = 0;
    std::vector<DbIndexKey> keys;
    DbCond condition;                     ///< as given, for images and for the planner
    std::unique_ptr<DbRowFilter> filter;  ///< compiled; null without a condition

private:
    struct Order {
        const DbIndex* index;
        bool operator()(uint16_t a, uint16_t b) const;
    };
    static constexpr size_t kNowhere = SIZE_MAX;
    [[nodiscard]] int CompareSlots(uint16_t a, uint16_t b) const;
    /// Sorts slots that entered in this order, with nothing before them, into the entries' order when the index has
    /// only a few whole-number keys; false, untouched, for other keys.
    [[nodiscard]] bool SortByNumberKey(std::vector<uint16_t>& slots) const;
    void CacheKeys(uint16_t slot);
    void Fit(uint16_t slot);
    /// The position of the slot's entry, or kNowhere.
    [[nodiscard]] size_t Locate(uint16_t slot) const;
    /// Where the slot's entry goes, or stands, in the order.
    [[nodiscard]] size_t PlaceOf(uint16_t slot) const;

    /// The first key of a slot's entry as a word whose plain unsigned order is the index's order of that key.
    [[nodiscard]] uint32_t FirstWord(uint16_t slot) const;
    /// A probe's number as such a word.
    [[nodiscard]] uint32_t ProbeWord(uint32_t number) const;

    std::vector<uint32_t> keyCache_;  ///< number keys of every slot's entry, key count per slot
    /// Whether the first key is a whole-number column, whose entries' words `firstWords_` keeps.
    bool wordKey_ = false;
    /// With a whole-number first key: FirstWord of each entry, side by side with `entries_`, so that a search reads
    /// one block of words in place of each entry's key through its slot.
    std::vector<uint32_t> firstWords_;
    std::vector<uint64_t> sequence_;  ///< when each slot's entry came; later ones go first among equals
    uint64_t nextSequence_ = 1;
    std::vector<uint8_t> present_;  ///< whether each slot has an entry
    /// The slots in index order. A sorted array rather than a tree: most indexes are filled once and walked, and a
    /// cursor's lives for one scan, so one block beats a node for each entry.
    std::vector<uint16_t> entries_;
    mutable size_t lastFound_ = kNowhere;  ///< the position of the entry that a walk stands on
    uint16_t detachedPrev_ = kNoSlot;
    uint16_t detachedNext_ = kNoSlot;
};

/// Creates a named index, fills it with the live rows and appends it to the table. IndexExists, NoSuchField,
/// BadArgument, DuplicateKey (and then there is no index).
[[nodiscard]] DbResult DbIndexCreate(DbTable& table, FourCc id, std::vector<DbIndexKey> keys, const DbCond& condition,
                                     bool unique, DbIndex** created = nullptr);
/// A temporary index for a cursor or join, with duplicates, not linked to the table and not filled: the caller adds
/// the rows it wants (a cursor that opens on it links it, so that changes of rows keep it current). No keys: the slot
/// number, ascending.
[[nodiscard]] std::unique_ptr<DbIndex> DbIndexCreateTemp(DbTable& table, std::vector<DbIndexKey> keys,
                                                         std::unique_ptr<DbRowFilter> filter = nullptr);
/// The planner's linked index on one column or a few, in slot order among equal keys, so that a walk of the rows with
/// one set of keys meets them in the order of a scan; made and filled on first use, and kept current with the table
/// from then on. Null when the table has as many of them as it may hold, or a column cannot be a key.
[[nodiscard]] DbIndex* DbIndexAutomatic(DbTable& table, std::span<const uint8_t> columns);
/// Drops a linked index; while cursors walk it, it only becomes theirs.
[[nodiscard]] DbResult DbIndexDrop(DbIndex& index);
[[nodiscard]] DbIndex* DbIndexFind(const DbTable& table, FourCc id);

// ---------------------------------------------------------------------------------------------------------------------
// Cursors

/// A join cursor's source of rows: the statement side's join, kept alive with the cursor so that its rows can be
/// gathered again after a change.
class DbCombinations {
public:
    virtual ~DbCombinations() = default;
    [[nodiscard]] virtual size_t TableCount() const = 0;
    [[nodiscard]] virtual DbTable& Table(size_t position) const = 0;
    /// Walks every combination that satisfies the join, handing each one's slots to `add` (kNoSlot for the missing
    /// row of an outer join). A failure of `add` ends the walk and is returned.
    [[nodiscard]] virtual DbResult Gather(const std::function<DbResult(std::span<const uint16_t> slots)>& add) = 0;
    /// Whether the combinations depend on that column of the table; kNoColumn asks for any column.
    [[nodiscard]] virtual bool Uses(const DbTable& table, uint8_t column) const = 0;
};

/// An order key of a join cursor.
struct DbResultKey {
    uint8_t table;   ///< position in the join
    uint8_t column;  ///< or kSlotKey
    bool ascending;
};

struct DbResultSet;

enum class DbCursorKind : uint8_t { Table = 0, SharedIndex = 1, OwnIndex = 2, Join = 3 };

struct DbCursor {
    DbCursor();
    DbCursor(const DbCursor&) = delete;
    DbCursor& operator=(const DbCursor&) = delete;
    ~DbCursor();

    DbCursorId id = kNoCursor;
    uint64_t serial = 0;  ///< tells it from an earlier cursor under the same id
    DbCursorKind kind = DbCursorKind::Table;
    DbDatabase* database = nullptr;
    DbTable* table = nullptr;              ///< kinds Table and both indexes
    DbIndex* index = nullptr;              ///< both index kinds
    std::unique_ptr<DbResultSet> results;  ///< Join
    uint16_t slot = 0;                     ///< Table: the current slot; indexes: the current entry or kNoSlot
    int32_t record = -1;                   ///< Join: the current result record or -1
    bool marked = false;
    std::function<void(DbCursorId)> callback;
    /// Where the fields of the last list read lie, by their codes: the same list is read row after row, and a kept
    /// answer holds while its code is the same (a table keeps its columns for its life).
    struct ReadPlace {
        FourCc code = FourCc::None;
        uint8_t column = kNoColumn;
        bool number = false;
        DbValueType type = DbValueType::Signed;
        DbBitPlace bits;  ///< of a number
    };
    mutable std::vector<ReadPlace> readPlaces;
};

/// The lowest id from 1 to 255 that no open cursor has; kNoCursor when all are taken.
[[nodiscard]] DbCursorId DbCursorFreeId();
[[nodiscard]] DbCursor* DbCursorFind(DbCursorId id);
/// The open cursors, newest first; hold DbEngineGuard() while walking them where a background job may run.
[[nodiscard]] std::span<DbCursor* const> DbOpenCursors();

/// Opens a cursor that walks the table in slot order. OutOfMemory when the cursor pool is spent.
[[nodiscard]] DbResult DbCursorOpenTable(DbTable& table, DbCursorId id, DbCursor*& cursor);
/// Opens a cursor on an index of the table (shared), or on a temporary one that it then owns and links to the table
/// until it closes.
[[nodiscard]] DbResult DbCursorOpenIndex(DbIndex& index, DbCursorId id, DbCursor*& cursor);
[[nodiscard]] DbResult DbCursorOpenOwnIndex(std::unique_ptr<DbIndex> index, DbCursorId id, DbCursor*& cursor);
/// Gathers the join's combinations, ordered by the keys (none: the first table's slot), and opens a cursor on them.
/// NoSuchField for a key column out of range; the gather's failure is returned and nothing stays open.
[[nodiscard]] DbResult DbCursorOpenJoin(std::unique_ptr<DbCombinations> join, std::vector<DbResultKey> keys,
                                        DbCursorId id, DbCursor*& cursor);
/// Moves the cursor (whence and step as DbCursorMove) and reads the fields of the row it lands on.
[[nodiscard]] DbResult DbCursorMoveAndRead(DbCursor& cursor, DbWhence whence, int32_t step, DbValueList* fields);
/// Reads any fields of the row the cursor stands on; NoRow when it stands on none.
[[nodiscard]] DbResult DbCursorReadCurrent(const DbCursor& cursor, DbValueList& fields);
/// The rows that the cursor covers.
[[nodiscard]] int32_t DbCursorRows(const DbCursor& cursor);
/// The current row of each table of the cursor, kNoSlot where there is none; false when the cursor stands nowhere.
[[nodiscard]] bool DbCursorCurrent(const DbCursor& cursor, std::span<uint16_t> slots);
/// DbCursorCurrent for the first table alone, which is what tells one row of a cursor from another: scans ask it
/// twice for every row they read.
[[nodiscard]] bool DbCursorCurrentFirst(const DbCursor& cursor, uint16_t& slot);
/// Grows whenever the row numbers of the cursor's walk may have changed (rows came, went or changed place); while it
/// stays, the row the cursor stands on keeps its number.
[[nodiscard]] uint64_t DbCursorChanges(const DbCursor& cursor);
/// The cursor's tables: one, or the join's.
[[nodiscard]] std::vector<DbTable*> DbCursorTableList(const DbCursor& cursor);
void DbCursorFree(DbCursor& cursor);

/// Every statement that changes rows clears the marks first and, when it changed a row, notifies at the end. With a
/// database only its cursors are reached (a background load); without one, all but those of a busy database.
void DbCursorMarksClear(const DbDatabase* only = nullptr);
void DbCursorNotify(const DbDatabase* only = nullptr);
/// After a statement changed columns of the table (kNoColumn: rows came), the join cursors that depend on them
/// gather their rows again and stay on the record with the same key values.
void DbJoinCursorsRebuild(const DbTable& table, uint8_t column);
/// The same for each of the columns in turn, with the engine taken once: an editor's statement writes a hundred.
void DbJoinCursorsRebuild(const DbTable& table, std::span<const uint8_t> columns);
/// Before a row is deleted: join cursors give up the records made from it.
void DbResultSetsOnDelete(const DbTable& table, uint16_t slot);
/// An index's entry for the slot is going: cursors standing on it move to `replacement` (kNoSlot: none).
void DbCursorsOnEntryLeave(const DbIndex& index, uint16_t slot, uint16_t replacement);
/// Whether an open cursor walks the index.
[[nodiscard]] bool DbCursorsWalk(const DbIndex& index);

// ---------------------------------------------------------------------------------------------------------------------
// Databases and the engine

/// Called whenever what a table id names may change: databases come, go or change code, tables are linked to or
/// unlinked from a database, or the use stack moves.
void DbCatalogChanged();

class DbDatabase {
public:
    FourCc code = FourCc::None;
    int32_t heap = 0;
    std::atomic<uint8_t> state = 0;                ///< 1 while a background load or save has it
    std::vector<std::unique_ptr<DbTable>> tables;  ///< creation and load order

    /// Remembers where each code was last found, and checks the guess against the list before it trusts it.
    [[nodiscard]] DbTable* Find(FourCc table) const;
    /// Unlinks and returns a table record.
    std::unique_ptr<DbTable> Unlink(const DbTable& table);
    void Append(std::unique_ptr<DbTable> table)
    {
        tables.push_back(std::move(table));
        DbCatalogChanged();
    }

private:
    static constexpr uint32_t kFoundBits = 9;
    /// Position in `tables` of a code that was found, by a hash of the code; only ever a guess.
    mutable std::array<std::atomic<uint32_t>, size_t{1} << kFoundBits> found_{};
};

[[nodiscard]] bool DbEngineStarted();
/// Held around changes of what a background job shares with the main thread: the database list, the cursor pool and
/// the list of open cursors.
[[nodiscard]] platform::LockGuard DbEngineGuard();
/// Null when the code is not attached (kDefaultDb: the current database).
[[nodiscard]] DbDatabase* DbFindDatabase(FourCc code);
/// A table as the use stack chooses: DatabaseNotOpen or NoSuchTable.
[[nodiscard]] DbResult DbLookupTable(DbTableId id, DbTable*& table);
/// The update callback registered under the id, or null.
[[nodiscard]] const DbUpdateCallback* DbFindUpdateCallback(FourCc id);

/// Called with a database's code before its cursors are closed, so that strict mode can name them.
using DbCloseObserver = void (*)(FourCc database);
void DbSetCloseObserver(DbCloseObserver observer);

/// Fixed-size records handed out from blocks of the engine's heap: freed ones first (the last freed first), then the
/// newest block's unused ones, then a new block of `growth` records; OutOfMemory when it may not grow.
class DbPool {
public:
    DbPool() = default;
    DbPool(const DbPool&) = delete;
    DbPool& operator=(const DbPool&) = delete;
    ~DbPool() { Destroy(); }

    /// A first count below 5 becomes 10; the size is padded to a multiple of 4.
    [[nodiscard]] DbResult Create(size_t elementSize, uint16_t first, uint16_t growth);
    [[nodiscard]] DbResult Alloc(void*& element);
    void Free(void* element);
    void Destroy();
    [[nodiscard]] bool IsMade() const { return newest_ != nullptr; }

private:
    struct Block {
        Block* next;
    };
    void* freeList_ = nullptr;
    Block* newest_ = nullptr;
    uint8_t* unused_ = nullptr;
    size_t elementSize_ = 0;
    uint16_t left_ = 0;
    uint16_t first_ = 0;
    uint16_t growth_ = 0;
};

/// The pool of cursor records that the engine was started with.
[[nodiscard]] DbPool& DbCursorPool();

/// Tells the notice callback, when there is one (tdb/memory.h).
void DbSendNotice(DbNoticeCode code, FourCc database = FourCc::None, FourCc table = FourCc::None);

// Memory of records and text blocks, through the engine's hooks (tdb/memory.h).
[[nodiscard]] uint8_t* DbMemAlloc(size_t size);
/// From the other end of the heap, for short-lived buffers.
[[nodiscard]] uint8_t* DbMemAllocTemp(size_t size);
[[nodiscard]] uint8_t* DbMemRealloc(uint8_t* block, size_t oldSize, size_t newSize);
void DbMemFree(void* block);

/// CRC-32 with the MPEG-2 parameters (most significant bit first, no reflection, no final inversion), continued from
/// `running`; 0xFFFFFFFF starts one.
[[nodiscard]] uint32_t DbCrc(std::span<const uint8_t> bytes, uint32_t running);
inline constexpr uint32_t kCrcStart = 0xFFFFFFFF;

}  // namespace tdb
