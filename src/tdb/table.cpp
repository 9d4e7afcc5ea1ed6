// Tables in memory: the bit-packed records, the column layout, slots and the free list, and the row primitives that
// keep indexes, cursors and row callbacks right.
#include "tdb/internal/storage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace tdb {

namespace {

constexpr uint32_t kWordBits = 32;
constexpr uint32_t kHalfBits = 16;
constexpr uint32_t kByteBits = 8;
/// A free slot keeps its 16-bit link in its first bits, so a record has at least that many.
constexpr uint32_t kMinRecordBits = 16;
/// Records are at most 64 KB wide.
constexpr uint64_t kMaxRecordBits = 0x10000 * 8 - kWordBits;
/// Records up to this width are edited in a buffer on the stack, and so are the places of this many indexes.
constexpr size_t kStackRecord = 512;
constexpr size_t kStackIndexes = 16;

/// A row's place in one index during an update.
struct IndexPlace {
    bool untouched;  ///< the keys stay and no condition can change: the entry is left alone
    bool kept;       ///< the keys stay: the entry goes back to its old place among equal keys
    uint64_t held;   ///< the old place, or kNewPlace when the row was not in the index
};

/// Whether a described column can be laid out: numbers of 1 to 32 bits, floats of 32, texts of whole bytes.
bool ColumnShapeIsValid(const DbFieldDesc& column)
{
    switch (column.type) {
    case DbValueType::Text:
    case DbValueType::Bytes:
        return column.bits > 0 && column.bits % kByteBits == 0;
    case DbValueType::Signed:
    case DbValueType::Unsigned:
        return column.bits >= 1 && column.bits <= kWordBits;
    case DbValueType::Float:
    case DbValueType::PackedText8:
    case DbValueType::PackedText16:
    case DbValueType::PackedText32:
        return column.bits == kWordBits;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------------
// Bit fields

void DbReadFixed(const uint8_t* record, uint32_t offset, uint32_t width, uint8_t* destination, size_t size)
{
    const size_t copied = std::min<size_t>(width / kByteBits, size);
    std::memcpy(destination, record + offset / kByteBits, copied);
    std::memset(destination + copied, 0, size - copied);
}

void DbWriteFixed(uint8_t* record, uint32_t offset, uint32_t width, const uint8_t* source, size_t length)
{
    const size_t field = width / kByteBits;
    const size_t copied = std::min(length, field);
    if (copied > 0)
        std::memcpy(record + offset / kByteBits, source, copied);
    std::memset(record + offset / kByteBits + copied, 0, field - copied);
}

std::string_view DbFixedBytes(const DbColumn& column, const uint8_t* record)
{
    const auto* start = reinterpret_cast<const char*>(record + column.offset / kByteBits);
    size_t length = column.Bytes();
    if (column.Type() == DbValueType::Text)
        length = static_cast<size_t>(std::find(start, start + length, '\0') - start);
    return {start, length};
}

// ---------------------------------------------------------------------------------------------------------------------
// Packed texts

namespace {

constexpr uint32_t kNoText = 0xFFFFFFFF;
constexpr uint32_t kTreeEntryBytes = 2;
constexpr uint32_t kTreeNodeBytes = 4;
/// No character of a well-formed code tree needs more branches than there are nodes it can name.
constexpr uint32_t kMaxCodeLength = 256;

uint32_t LengthBytes(DbValueType type)
{
    return type == DbValueType::PackedText8 ? 1 : type == DbValueType::PackedText16 ? 2 : 4;
}

/// Decodes the packed text at `position`; false when the block does not hold a whole, well-formed one.
bool DecodePacked(const DbTable& table, const DbColumn& column, uint32_t position, std::string& text)
{
    text.clear();
    if (position == kNoText)
        return true;
    const std::vector<uint8_t>& block = table.texts;
    const uint32_t lengthBytes = LengthBytes(column.Type());
    if (position >= block.size() || block.size() - position < lengthBytes)
        return false;
    uint32_t length = 0;
    for (uint32_t i = 0; i < lengthBytes; ++i)
        length = length << kByteBits | block[position + i];
    const size_t start = size_t{position} + lengthBytes;
    if ((table.flags & kTableCompressed) == 0) {
        if (block.size() - start < length)
            return false;
        text.assign(reinterpret_cast<const char*>(block.data() + start), length);
        return true;
    }
    const size_t totalBits = (block.size() - start) * kByteBits;
    size_t bit = 0;
    text.reserve(std::min<size_t>(length, block.size()));
    for (uint32_t character = 0; character < length; ++character) {
        uint32_t node = 0;
        for (uint32_t steps = 0;; ++steps) {
            if (bit >= totalBits || steps >= kMaxCodeLength)
                return false;
            const uint32_t branch = (block[start + bit / kByteBits] >> (7 - bit % kByteBits)) & 1;
            ++bit;
            const size_t entry = size_t{node} * kTreeNodeBytes + branch * kTreeEntryBytes;
            if (entry + kTreeEntryBytes > block.size())
                return false;
            const uint8_t low = block[entry];
            const uint8_t high = block[entry + 1];
            if (high != 0) {
                text += static_cast<char>(high);
                break;
            }
            node = low;
        }
    }
    return true;
}

}  // namespace

bool DbPackedTextValid(const DbTable& table, const DbColumn& column, const uint8_t* record)
{
    std::string text;
    return DecodePacked(table, column, DbGetBits(record, column.offset, kWordBits, false), text);
}

// ---------------------------------------------------------------------------------------------------------------------
// Values

void DbReadTextInto(const DbTable& table, uint8_t position, const uint8_t* record, DbValue& value)
{
    const DbColumn& column = table.columns[position];
    switch (column.Type()) {
    case DbValueType::Text:
    case DbValueType::Bytes:
        value.Assign(column.Type(), 0, DbFixedBytes(column, record));
        return;
    case DbValueType::Signed:
    case DbValueType::Unsigned:
    case DbValueType::Float:
        value.Assign(column.Type(), DbReadNumber(column, record), {});
        return;
    case DbValueType::PackedText8:
    case DbValueType::PackedText16:
    case DbValueType::PackedText32: {
        std::string text;
        // A text that the block can't give reads as empty; images are checked for them when they load.
        if (!DecodePacked(table, column, DbGetBits(record, column.offset, kWordBits, false), text))
            text.clear();
        value.Assign(DbValueType::Text, 0, text);
        return;
    }
    }
}

DbValue DbReadValue(const DbTable& table, uint8_t column, const uint8_t* record)
{
    DbValue value;
    DbReadValueInto(table, column, record, value);
    return value;
}

DbResult DbWriteValue(const DbColumn& column, const DbValue& value, uint8_t* record)
{
    switch (column.Type()) {
    case DbValueType::Text:
    case DbValueType::Bytes: {
        const std::string& bytes = value.Text();
        DbWriteFixed(record, column.offset, column.bits, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return DbResult::Ok;
    }
    case DbValueType::Signed:
    case DbValueType::Unsigned:
        DbSetBits(record, column.offset, column.bits, static_cast<uint32_t>(value.Int()));
        return DbResult::Ok;
    case DbValueType::Float: {
        const float number = value.Float();
        DbSetBits(record, column.offset, column.bits, std::bit_cast<uint32_t>(number));
        return DbResult::Ok;
    }
    default:
        return DbResult::PackedTexts;
    }
}

// ---------------------------------------------------------------------------------------------------------------------
// The table record

DbTable::~DbTable()
{
    DbMemFree(records);
}

uint64_t DbTableNextSerial()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void DbTable::MarkRowChanged(uint16_t slot)
{
    if (slot >= rowChanges.size())
        rowChanges.resize(std::max<size_t>(size_t{slot} + 1, capacity), 0);
    rowChanges[slot] = Changes();
}

uint8_t DbTable::Find(uint32_t field) const
{
    if (field < kFirstFieldCode)
        return field < columns.size() ? static_cast<uint8_t>(field) : kNoColumn;
    // Statements name the same few columns over and over: a hash of the four letters finds most at once.
    constexpr uint32_t kSpread = 0x9E3779B1u;
    // A wide table's long field lists have room to stay remembered side by side.
    constexpr int kHashShift = 23;
    static_assert(sizeof(foundColumns) == size_t{1} << (32 - kHashShift), "one entry for each hash");
    // Each entry holds its column's position plus one, so that an empty entry answers for no code.
    uint8_t& recent = foundColumns[(field * kSpread) >> kHashShift];
    if (recent != 0 && recent - 1u < columns.size() && columns[recent - 1u].code == field)
        return static_cast<uint8_t>(recent - 1u);
    const uint8_t found = Search(field);
    if (found != kNoColumn)
        recent = static_cast<uint8_t>(found + 1u);
    return found;
}

uint8_t DbTable::Search(uint32_t field) const
{
    auto first = columns.begin();
    if (first != columns.end() && first->code == 0xFFFF)
        ++first;
    const auto found = std::lower_bound(first, columns.end(), field,
                                        [](const DbColumn& column, uint32_t code) { return column.code < code; });
    if (found == columns.end() || found->code != field)
        return kNoColumn;
    return static_cast<uint8_t>(found - columns.begin());
}

std::unique_ptr<DbTable> DbTableMakeEmpty(DbDatabase& database, FourCc code)
{
    auto table = std::make_unique<DbTable>();
    table->database = &database;
    table->code = code;
    return table;
}

DbResult DbTableMake(DbDatabase& database, FourCc code, std::span<const DbFieldDesc> columns,
                     std::unique_ptr<DbTable>& made)
{
    uint64_t total = 0;
    for (const DbFieldDesc& column : columns) {
        if (static_cast<uint32_t>(column.code) < kFirstFieldCode || !ColumnShapeIsValid(column))
            return DbResult::BadArgument;
        total += column.bits;
    }
    if (columns.size() > kMaxColumns)
        return DbResult::TooManyColumns;
    if (total >= kMaxRecordBits)
        return DbResult::BadArgument;
    const uint32_t sum = std::max(static_cast<uint32_t>(total), kMinRecordBits);

    std::unique_ptr<DbTable> table = DbTableMakeEmpty(database, code);
    table->width = ((sum + kWordBits) / kByteBits) & ~3U;
    table->freeBit = sum | (kWordBits - 1);

    // Sorted by field code, a code equal to an earlier one after it.
    for (const DbFieldDesc& column : columns) {
        const DbColumn descriptor{static_cast<uint32_t>(column.type), 0xFFFFFFFF, static_cast<uint32_t>(column.code),
                                  column.bits};
        const auto place = std::upper_bound(table->columns.begin(), table->columns.end(), descriptor.code,
                                            [](uint32_t code, const DbColumn& other) { return code < other.code; });
        table->columns.insert(place, descriptor);
    }

    // 32-bit fields first, then 16-bit ones, then other whole bytes, then all other widths.
    uint32_t w32 = 0;
    uint32_t w16 = 0;
    uint32_t w8 = 0;
    for (const DbColumn& column : table->columns) {
        if (column.bits == kWordBits)
            w32 += column.bits;
        else if (column.bits == kHalfBits)
            w16 += column.bits;
        else if (column.bits % kByteBits == 0)
            w8 += column.bits;
    }
    std::array<uint32_t, 4> running{0, w32, w32 + w16, w32 + w16 + w8};
    for (DbColumn& column : table->columns) {
        const size_t group = column.bits == kWordBits       ? 0
                             : column.bits == kHalfBits     ? 1
                             : column.bits % kByteBits == 0 ? 2
                                                            : 3;
        column.offset = running[group];
        running[group] += column.bits;
    }
    made = std::move(table);
    return DbResult::Ok;
}

DbResult DbTableCreate(DbDatabase& database, FourCc code, std::span<const DbFieldDesc> columns, int32_t capacity)
{
    if (capacity < 0 || capacity > kMaxCapacity)
        return DbResult::BadArgument;
    std::unique_ptr<DbTable> table;
    DB_TRY(DbTableMake(database, code, columns, table));
    table->capacity = static_cast<uint16_t>(capacity);
    table->planned = table->capacity;
    if (capacity > 0) {
        const size_t size = size_t{table->capacity} * table->width;
        DbSendNotice(DbNoticeCode::TableBlock, database.code, code);
        table->records = DbMemAlloc(size);
        DbSendNotice(DbNoticeCode::Done);
        if (table->records == nullptr)
            return DbResult::OutOfMemory;
        std::memset(table->records, 0, size);
    }
    database.Append(std::move(table));
    return DbResult::Ok;
}

DbResult DbTableGrow(DbTable& table, uint16_t count)
{
    if (table.IsPacked())
        return DbResult::PackedTexts;
    const size_t size = size_t{count} * table.width;
    DbSendNotice(DbNoticeCode::TableBlock, table.database->code, table.code);
    uint8_t* grown =
        table.records ? DbMemRealloc(table.records, size_t{table.capacity} * table.width, size) : DbMemAlloc(size);
    DbSendNotice(DbNoticeCode::Done);
    if (grown == nullptr)
        return DbResult::OutOfMemory;
    if (count > table.capacity)
        std::memset(grown + size_t{table.capacity} * table.width, 0, size - size_t{table.capacity} * table.width);
    table.records = grown;
    table.capacity = count;
    table.planned = count;
    return DbResult::Ok;
}

DbResult DbTableRelease(DbTable& table)
{
    if (table.IsPacked())
        return DbResult::PackedTexts;
    for (const std::unique_ptr<DbIndex>& index : table.indexes)
        index->Reset();
    DbMemFree(table.records);
    table.records = nullptr;
    table.capacity = 0;
    ++table.rowMoves;
    table.inUse = 0;
    table.freeCount = 0;
    table.freeHead = kNoSlot;
    return DbResult::Ok;
}

DbResult DbTableFree(DbTable& table)
{
    if (DbTableReadByCursor(table))
        return DbResult::TableInUse;
    // No cursor walks any of its indexes either, so they all go with it.
    table.indexes.clear();
    // The record goes with its unlinking.
    static_cast<void>(table.database->Unlink(table));
    return DbResult::Ok;
}

// ---------------------------------------------------------------------------------------------------------------------
// Slots

uint16_t DbLiveFrom(const DbTable& table, uint32_t slot)
{
    if (table.records == nullptr)
        return kNoSlot;
    for (; slot < table.inUse; ++slot)
        if (!table.IsFree(static_cast<uint16_t>(slot)))
            return static_cast<uint16_t>(slot);
    return kNoSlot;
}

uint16_t DbLiveAtOrBefore(const DbTable& table, int32_t slot)
{
    if (table.records == nullptr)
        return kNoSlot;
    for (slot = std::min<int32_t>(slot, table.inUse - 1); slot >= 0; --slot)
        if (!table.IsFree(static_cast<uint16_t>(slot)))
            return static_cast<uint16_t>(slot);
    return kNoSlot;
}

namespace {

void SetFree(DbTable& table, uint16_t slot, bool free)
{
    ++table.rowMoves;
    DbSetBits(table.Record(slot), table.freeBit, 1, free ? 1 : 0);
}

uint16_t Link(const DbTable& table, uint16_t slot)
{
    return static_cast<uint16_t>(DbGetBits(table.Record(slot), 0, kHalfBits, false));
}

/// Takes a slot: the head of the free list, else the next never-used one.
DbResult TakeSlot(DbTable& table, uint16_t& slot, bool& fromFreeList)
{
    if (table.records == nullptr && (table.flags & kTableOnDemand) != 0 && table.planned > 0)
        DB_TRY(DbTableGrow(table, table.planned));
    if (table.freeCount > 0 && table.freeHead < table.inUse) {
        slot = table.freeHead;
        table.freeHead = Link(table, slot);
        --table.freeCount;
        fromFreeList = true;
    } else if (table.inUse < table.capacity && table.records != nullptr) {
        slot = table.inUse++;
        fromFreeList = false;
    } else {
        return DbResult::TableFull;
    }
    std::memset(table.Record(slot), 0, table.width);
    return DbResult::Ok;
}

void GiveBack(DbTable& table, uint16_t slot, bool fromFreeList)
{
    std::memset(table.Record(slot), 0, table.width);
    if (fromFreeList) {
        SetFree(table, slot, true);
        DbSetBits(table.Record(slot), 0, kHalfBits, table.freeHead);
        table.freeHead = slot;
        ++table.freeCount;
    } else {
        --table.inUse;
    }
}

/// Enters the row in every index; on a refusal it is taken out of those that took it.
DbResult EnterInIndexes(DbTable& table, uint16_t slot)
{
    for (size_t i = 0; i < table.indexes.size(); ++i) {
        const DbResult result = table.indexes[i]->Add(slot);
        if (result != DbResult::Ok) {
            for (size_t j = 0; j < i; ++j)
                table.indexes[j]->Remove(slot);
            return result;
        }
    }
    return DbResult::Ok;
}

void CallCallbacks(DbTable& table, DbRowEvent event, const uint8_t* before, const uint8_t* after)
{
    const DbRowChange change{table.database->code, table.code, event, before ? DbRowView(table, before) : DbRowView(),
                             after ? DbRowView(table, after) : DbRowView()};
    // A callback may unbind itself or another one; the slots are read afresh each time.
    for (size_t i = 0; i < table.callbacks.size(); ++i)
        if (table.callbacks[i] != nullptr)
            table.callbacks[i](change);
}

void NotifyInsert(DbTable& table, uint16_t slot)
{
    if (!table.HasCallbacks())
        return;
    std::memcpy(table.after.data(), table.Record(slot), table.width);
    CallCallbacks(table, DbRowEvent::Inserted, nullptr, table.after.data());
}

}  // namespace

DbResult DbTableInsert(DbTable& table, const DbRecordEdit& fill, uint16_t* inserted)
{
    if (table.IsPacked())
        return DbResult::PackedTexts;
    DbCursorMarksClear();
    if ((table.flags & kTableBusy) != 0)
        return DbResult::TableBusy;
    table.flags |= kTableBusy;

    uint16_t slot = kNoSlot;
    bool fromFreeList = false;
    DbResult result = TakeSlot(table, slot, fromFreeList);
    if (result == DbResult::Ok) {
        result = fill ? fill(table.Record(slot)) : DbResult::Ok;
        SetFree(table, slot, false);
        if (result == DbResult::Ok)
            result = EnterInIndexes(table, slot);
        if (result != DbResult::Ok)
            GiveBack(table, slot, fromFreeList);
    }
    if (result == DbResult::Ok) {
        table.MarkRowChanged(slot);
        table.flags |= kTableChanged;
        DbJoinCursorsRebuild(table, kNoColumn);
        NotifyInsert(table, slot);
        if (inserted)
            *inserted = slot;
    }
    table.flags &= ~kTableBusy;
    if (result == DbResult::Ok)
        DbCursorNotify();
    return result;
}

DbResult DbTableInsertValues(DbTable& table, const DbValueList& values)
{
    std::array<uint8_t, kMaxColumns + 1> positions{};
    size_t count = 0;
    for (const DbValueEntry& entry : values) {
        const uint8_t column = table.Find(entry.field.code);
        if (column == kNoColumn)
            return DbResult::NoSuchField;
        if (table.columns[column].IsPacked())
            return DbResult::PackedTexts;
        if (count < positions.size())
            positions[count++] = column;
    }
    return DbTableInsert(table, [&](uint8_t* record) {
        size_t i = 0;
        for (const DbValueEntry& entry : values) {
            const uint8_t column = i < count ? positions[i] : table.Find(entry.field.code);
            ++i;
            DB_TRY(DbWriteValue(table.columns[column], entry.value, record));
        }
        return DbResult::Ok;
    });
}

namespace {

/// Whether two records hold the same keys for an index.
bool SameKeys(const DbTable& table, const DbIndex& index, const uint8_t* a, const uint8_t* b)
{
    for (const DbIndexKey& key : index.keys) {
        if (key.column == kSlotKey)
            continue;
        const DbColumn& column = table.columns[key.column];
        if (column.IsPacked())
            continue;
        if (column.IsFixed()) {
            if (std::memcmp(a + column.offset / 8, b + column.offset / 8, column.Bytes()) != 0)
                return false;
        } else if (DbReadNumber(column, a) != DbReadNumber(column, b)) {
            return false;
        }
    }
    return true;
}

}  // namespace

DbResult DbTableUpdate(DbTable& table, uint16_t slot, const DbRecordEdit& edit, bool* changed)
{
    if (changed)
        *changed = false;
    if (!table.IsLive(slot))
        return DbResult::NoRow;
    std::array<uint8_t, kStackRecord> stackOld;
    std::array<uint8_t, kStackRecord> stackNew;
    std::vector<uint8_t> heapOld;
    std::vector<uint8_t> heapNew;
    uint8_t* old = stackOld.data();
    uint8_t* fresh = stackNew.data();
    if (table.width > kStackRecord) {
        heapOld.resize(table.width);
        heapNew.resize(table.width);
        old = heapOld.data();
        fresh = heapNew.data();
    }
    uint8_t* record = table.Record(slot);
    std::memcpy(old, record, table.width);
    std::memcpy(fresh, record, table.width);
    DB_TRY(edit(fresh));
    // The free-slot bit is the table's, not the row's.
    DbSetBits(fresh, table.freeBit, 1, 0);
    if (std::memcmp(old, fresh, table.width) == 0)
        return DbResult::Ok;

    // Take the row out of each index whose place for it may change, while its record still holds the old keys.
    // `held` is the row's old place in each index (0: none), `kept` whether its keys and so its place stay.
    const size_t indexCount = table.indexes.size();
    std::array<IndexPlace, kStackIndexes> stackPlaces;
    std::vector<IndexPlace> heapPlaces;
    IndexPlace* places = stackPlaces.data();
    if (indexCount > kStackIndexes) {
        heapPlaces.resize(indexCount);
        places = heapPlaces.data();
    }
    bool askFilters = false;
    for (size_t i = 0; i < indexCount; ++i) {
        const DbIndex& index = *table.indexes[i];
        const bool same = SameKeys(table, index, old, fresh);
        places[i] = {same && index.filter == nullptr, same, 0};
        askFilters = askFilters || (same && index.filter != nullptr);
    }
    // An index with a condition whose keys stay needs the row taken out and entered again only where the condition's
    // answer changes: a row that stays in it would go back to its own place, and one that stays out stays out. Taking
    // it out and back moves the whole tail of the index twice. The condition reads the row as it is to be.
    if (askFilters) {
        std::memcpy(record, fresh, table.width);
        for (size_t i = 0; i < indexCount; ++i) {
            DbIndex& index = *table.indexes[i];
            if (places[i].untouched || !places[i].kept || index.filter == nullptr)
                continue;
            const bool held = index.Holds(slot);
            if (held != index.filter->Matches(table, slot))
                continue;
            places[i].untouched = true;
            // Its watchers hear of the change as they would of the entry taken out and put back.
            index.changed = index.changed || held;
        }
        std::memcpy(record, old, table.width);
    }
    for (size_t i = 0; i < indexCount; ++i) {
        DbIndex& index = *table.indexes[i];
        if (!places[i].untouched && index.Holds(slot))
            places[i].held = index.Detach(slot);
    }
    std::memcpy(record, fresh, table.width);

    // Enter it again; a key that a unique index holds for another row puts everything back.
    DbResult result = DbResult::Ok;
    size_t entered = 0;
    for (; entered < indexCount; ++entered) {
        const IndexPlace& place = places[entered];
        if (place.untouched)
            continue;
        result = table.indexes[entered]->Attach(slot, place.kept ? place.held : DbIndex::kNewPlace);
        if (result != DbResult::Ok)
            break;
    }
    if (result != DbResult::Ok) {
        for (size_t i = 0; i < entered; ++i)
            if (!places[i].untouched)
                static_cast<void>(table.indexes[i]->Detach(slot));
        std::memcpy(record, old, table.width);
        // The old keys were held before, at these places, so each index takes the row back without a refusal.
        for (size_t i = 0; i < indexCount; ++i)
            if (!places[i].untouched && places[i].held != DbIndex::kNewPlace)
                static_cast<void>(table.indexes[i]->Attach(slot, places[i].held));
        return result;
    }
    // Cursors that stood on an entry that is gone move to its neighbour.
    for (size_t i = 0; i < indexCount; ++i)
        if (!places[i].untouched && places[i].held != DbIndex::kNewPlace && !table.indexes[i]->Holds(slot))
            table.indexes[i]->AfterLeave(slot);

    ++table.rowEdits;
    table.MarkRowChanged(slot);
    if (changed)
        *changed = true;
    if (table.HasCallbacks()) {
        std::memcpy(table.before.data(), old, table.width);
        std::memcpy(table.after.data(), record, table.width);
        CallCallbacks(table, DbRowEvent::Updated, table.before.data(), table.after.data());
    }
    return DbResult::Ok;
}

void DbTableDelete(DbTable& table, uint16_t slot)
{
    if (!table.IsLive(slot))
        return;
    for (const std::unique_ptr<DbIndex>& index : table.indexes)
        index->Remove(slot);
    DbResultSetsOnDelete(table, slot);
    if (table.HasCallbacks())
        std::memcpy(table.before.data(), table.Record(slot), table.width);
    SetFree(table, slot, true);
    DbSetBits(table.Record(slot), 0, kHalfBits, table.freeHead);
    table.freeHead = slot;
    ++table.freeCount;
    table.flags |= kTableChanged;
    if (table.HasCallbacks())
        CallCallbacks(table, DbRowEvent::Deleted, table.before.data(), nullptr);
    if ((table.flags & kTableOnDemand) != 0 && table.inUse == table.freeCount && !table.IsPacked())
        static_cast<void>(DbTableRelease(table));
}

void DbTableForgetFreeList(DbTable& table)
{
    if (table.freeCount == table.inUse) {
        ++table.rowMoves;
        table.inUse = 0;
        table.freeCount = 0;
        table.freeHead = kNoSlot;
    }
}

DbMaskedCopy::DbMaskedCopy(std::span<const Pair> pairs, const DbTable& target)
{
    std::vector<bool> named(target.columns.size(), false);
    for (const Pair& pair : pairs) {
        const auto column = static_cast<size_t>(pair.to - target.columns.data());
        if (named[column])
            return;
        named[column] = true;
    }
    const auto same = [](const Pair& pair) {
        return pair.from != nullptr && pair.from->IsNumber() && pair.from->type == pair.to->type &&
               pair.from->bits == pair.to->bits;
    };
    const auto bitShift = [](const Pair& pair) {
        return static_cast<int64_t>(pair.to->offset) - static_cast<int64_t>(pair.from->offset);
    };
    // The carried pairs by distance: each distance's run covers the source bytes from its first field to its last.
    std::vector<std::pair<int64_t, size_t>> carried;
    carried_.assign(pairs.size(), 0);
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (same(pairs[i]) && bitShift(pairs[i]) % kByteBits == 0) {
            carried.emplace_back(bitShift(pairs[i]), i);
            carried_[i] = 1;
        }
    }
    std::ranges::stable_sort(carried, {}, &std::pair<int64_t, size_t>::first);
    for (size_t start = 0; start < carried.size();) {
        size_t end = start;
        size_t lowest = SIZE_MAX;
        size_t highest = 0;
        for (; end < carried.size() && carried[end].first == carried[start].first; ++end) {
            const DbColumn& from = *pairs[carried[end].second].from;
            lowest = std::min<size_t>(lowest, from.offset / kByteBits);
            highest = std::max<size_t>(highest, (from.offset + from.bits - 1) / kByteBits);
        }
        Run& run = runs_.emplace_back();
        run.first = lowest;
        run.shift = static_cast<ptrdiff_t>(carried[start].first / kByteBits);
        run.mask.assign(highest - lowest + 1, 0);
        for (size_t k = start; k < end; ++k) {
            const DbColumn& from = *pairs[carried[k].second].from;
            for (uint32_t bit = from.offset; bit < from.offset + from.bits;) {
                const uint32_t inByte = bit % kByteBits;
                const uint32_t count = std::min<uint32_t>(kByteBits - inByte, from.offset + from.bits - bit);
                const auto bits = static_cast<uint8_t>(((1u << count) - 1u) << inByte);
                uint8_t& byte = run.mask[bit / kByteBits - lowest];
                byte = static_cast<uint8_t>(byte | bits);
                bit += count;
            }
        }
        start = end;
    }
}

DbResult DbTableCopyRows(DbTable& source, DbTable& target, bool notify, DbStatus& status)
{
    status = {};
    if ((target.flags & kTableBusy) != 0)
        return DbResult::TableBusy;
    if (target.IsPacked())
        return DbResult::PackedTexts;
    // Each target column takes the source column of the same code; the others stay zero.
    std::vector<uint8_t> from(target.columns.size(), kNoColumn);
    std::vector<DbMaskedCopy::Pair> pairs;
    std::vector<size_t> paired(target.columns.size(), 0);
    for (size_t i = 0; i < target.columns.size(); ++i) {
        if (!target.columns[i].IsPacked())
            from[i] = source.Find(target.columns[i].code);
        if (from[i] != kNoColumn) {
            paired[i] = pairs.size();
            pairs.push_back({&source.columns[from[i]], &target.columns[i]});
        }
    }
    const DbMaskedCopy masked(pairs, target);

    DbCursorMarksClear();
    target.flags |= kTableBusy;
    DbResult result = DbResult::Ok;
    DbValue value;
    for (uint16_t slot = DbLiveFrom(source, 0); slot != kNoSlot; slot = DbLiveFrom(source, slot + 1u)) {
        uint16_t taken = kNoSlot;
        bool fromFreeList = false;
        result = TakeSlot(target, taken, fromFreeList);
        if (result != DbResult::Ok)
            break;
        uint8_t* record = target.Record(taken);
        masked.Apply(source.Record(slot), record);
        for (size_t i = 0; i < from.size(); ++i) {
            if (from[i] == kNoColumn || masked.Carries(paired[i]))
                continue;
            DbReadValueInto(source, from[i], source.Record(slot), value);
            // A packed-text column of the target is never written, and stays empty.
            static_cast<void>(DbWriteValue(target.columns[i], value, record));
        }
        SetFree(target, taken, false);
        result = EnterInIndexes(target, taken);
        if (result != DbResult::Ok) {
            GiveBack(target, taken, fromFreeList);
            break;
        }
        target.MarkRowChanged(taken);
        target.flags |= kTableChanged;
        ++status.rows;
        if (notify)
            NotifyInsert(target, taken);
    }
    target.flags &= ~kTableBusy;
    if (status.rows > 0) {
        DbJoinCursorsRebuild(target, kNoColumn);
        DbCursorNotify();
    }
    status.result = result;
    return result;
}

bool DbTableReadByCursor(const DbTable& table)
{
    const platform::LockGuard guard = DbEngineGuard();
    for (const DbCursor* cursor : DbOpenCursors()) {
        for (const DbTable* read : DbCursorTableList(*cursor))
            if (read == &table)
                return true;
    }
    return false;
}

}  // namespace tdb
