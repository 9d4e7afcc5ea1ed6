// Cursors: walks over a table, an index or a join's gathered rows that stay valid while rows come, change and go.
#include "tdb/internal/storage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace tdb {

// ---------------------------------------------------------------------------------------------------------------------
// Result sets

struct DbResultSet {
    // One combination of the join. A position in records names it everywhere else: in order, in
    // the cursor's record field and in the steps of Next and Prev.
    struct Record {
        // One slot for each joined table, in the join's table order, with kNoSlot where the
        // combination has no row of that table.
        std::vector<uint16_t> slots;
        // One value for each sort key, read while gathering. Compare works from these alone and
        // does not go back to the rows.
        std::vector<DbValue> values;
        // Rises with each gathered record and breaks ties between equal keys. Without it the set
        // would take two records with the same keys for one and drop the second.
        uint64_t sequence = 0;
    };
    // Sorts positions in records by looking the records up through set. A position must therefore
    // be in records before it is handed to order, and a DbResultSet must stay at its address,
    // since this pointer would otherwise lead to the old place. The cursor holds it by unique_ptr
    // for as long as it lives.
    struct Order {
        const DbResultSet* set;
        bool operator()(int32_t a, int32_t b) const
        {
            const int order = set->Compare(set->records[a], set->records[b]);
            if (order != 0)
                return order < 0;
            // Among equal keys the record gathered later comes first: of sequences 4 and 7, 7 is
            // walked before 4. RebuildJoinCursors relies on this direction when it searches with
            // the highest possible sequence.
            return set->records[a].sequence > set->records[b].sequence;
        }
    };

    explicit DbResultSet(std::unique_ptr<DbCombinations> source) : join(std::move(source)), order(Order{this}) {}

    [[nodiscard]] int Compare(const Record& a, const Record& b) const;
    [[nodiscard]] DbResult Gather();
    // Empties both lists together, because order holds positions that mean nothing once records is
    // empty. nextSequence and changes run on, so neither starts again at an old number.
    void Clear()
    {
        order.clear();
        records.clear();
    }
    // A negative record asks for the first one, and -1 comes back past the last. The find compares
    // keys, so the entry in records must still be there; a record that has left order also gives
    // -1.
    [[nodiscard]] int32_t Next(int32_t record) const
    {
        if (record < 0)
            return order.empty() ? -1 : *order.begin();
        auto at = order.find(record);
        return at == order.end() || ++at == order.end() ? -1 : *at;
    }
    // The mirror of Next: a negative record asks for the last one, and -1 comes back before the
    // first. MoveOrdered counts on this meaning of -1 in both.
    [[nodiscard]] int32_t Prev(int32_t record) const
    {
        if (record < 0)
            return order.empty() ? -1 : *order.rbegin();
        auto at = order.find(record);
        return at == order.end() || at == order.begin() ? -1 : *--at;
    }

    std::unique_ptr<DbCombinations> join;
    // Must be filled before Gather, which reads one value for each key, and left alone afterwards,
    // because Compare pairs keys and values by position.
    std::vector<DbResultKey> keys;
    // Grows while gathering. A deleted row takes its records out of order only and leaves their
    // entries here until the next Clear, so the other positions keep their meaning. The number of
    // rows is order.size(), not records.size().
    std::vector<Record> records;
    std::set<int32_t, Order> order;
    uint64_t nextSequence = 1;
    // Set when a row of a joined table is deleted and when the records are gathered again;
    // DbCursorMarksClear and DbCursorNotify reset it.
    bool rebuilt = false;
    uint64_t changes = 0;  ///< records came, went or were gathered again
};

namespace {

// Compares two raw 32-bit values as the type says and gives -1, 0 or 1. The type decides:
// 0xFFFFFFFF against 0 gives -1 as Signed, where it is minus one, and 1 as an unsigned value.
int Order3Bits(DbValueType type, uint32_t a, uint32_t b)
{
    switch (type) {
    case DbValueType::Signed:
        return static_cast<int32_t>(a) < static_cast<int32_t>(b) ? -1
                                                                 : static_cast<int32_t>(b) < static_cast<int32_t>(a);
    case DbValueType::Float: {
        const float x = std::bit_cast<float>(a);
        const float y = std::bit_cast<float>(b);
        return x < y ? -1 : y < x ? 1 : 0;
    }
    default:
        return a < b ? -1 : b < a ? 1 : 0;
    }
}

}  // namespace

// Goes through the keys in turn and lets the first one that differs decide, turned round for a
// descending key. A packed column that is neither Text nor Bytes leaves the order at 0, so the
// next key decides. The answer 0 means equal keys only; Order then settles the tie by sequence.
int DbResultSet::Compare(const Record& a, const Record& b) const
{
    for (size_t k = 0; k < keys.size(); ++k) {
        const DbResultKey& key = keys[k];
        int order = 0;
        if (key.column == kSlotKey) {
            order = Order3Bits(DbValueType::Unsigned, a.values[k].Bits(), b.values[k].Bits());
        } else {
            const DbColumn& column = join->Table(key.table).columns[key.column];
            if (column.Type() == DbValueType::Text)
                order = DbCompareTexts(a.values[k].Text(), b.values[k].Text(), column.Bytes());
            else if (column.Type() == DbValueType::Bytes)
                order = a.values[k].Text() < b.values[k].Text() ? -1 : b.values[k].Text() < a.values[k].Text();
            else if (!column.IsPacked())
                order = Order3Bits(column.Type(), a.values[k].Bits(), b.values[k].Bits());
        }
        if (order != 0)
            return key.ascending ? order : -order;
    }
    return 0;
}

// Adds to what is already there, so a fresh gathering needs Clear first. The join calls the lambda
// once for each combination it finds, and the lambda turns the slots into a record with its key
// values.
DbResult DbResultSet::Gather()
{
    return join->Gather([this](std::span<const uint16_t> slots) {
        Record record;
        record.slots.assign(slots.begin(), slots.end());
        record.values.resize(keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            const DbResultKey& key = keys[k];
            const uint16_t slot = key.table < slots.size() ? slots[key.table] : kNoSlot;
            if (key.column == kSlotKey) {
                // The slot number itself is the sort value, which gives the rows in the order in
                // which they lie in the table.
                record.values[k] = DbValue(static_cast<uint32_t>(slot));
                continue;
            }
            const DbTable& table = join->Table(key.table);
            // A combination without a row of this table sorts as if the row held 0 or an empty
            // text.
            if (slot == kNoSlot)
                record.values[k] = table.columns[key.column].IsNumber() ? DbValue(0) : DbValue(std::string_view());
            else
                DbReadValueInto(table, key.column, table.Record(slot), record.values[k]);
        }
        record.sequence = nextSequence++;
        records.push_back(std::move(record));
        // Only now may the position go into order, since the insert compares it through records.
        order.insert(static_cast<int32_t>(records.size() - 1));
        return DbResult::Ok;
    });
}

// ---------------------------------------------------------------------------------------------------------------------
// The open cursors

namespace {

// The highest id a caller may use. The array byId has one place more, so that an id is its own
// index.
constexpr DbCursorId kLastCursorId = 255;

struct CursorState {
    std::vector<DbCursor*> open;  ///< newest first
    /// The read places of cursors that are gone, kept for the memory: a scan reads the same list row after row and
    /// its cursor lives for one scan, so each would otherwise make and free its own. Changed under the engine lock.
    std::vector<std::vector<DbCursor::ReadPlace>> spareReadPlaces;
    /// The open cursors by id, for the lookups that every fetch makes. Changed under the engine lock and read without
    /// it: a cursor found is used after any lock is gone, so a lookup is sound only for a cursor that the caller's own
    /// thread keeps open, and for that one an atomic read is enough.
    std::array<std::atomic<DbCursor*>, kLastCursorId + 1> byId{};
    // Given to each cursor as it is linked and never given twice. An id can be used again after a
    // close, so DbCursorNotify tells the old cursor from the new one by this number.
    uint64_t nextSerial = 1;
};
CursorState gCursors;

// The last step of each open, once kind, table and position are set, because from here on other
// code can find the cursor. The release store pairs with the acquire load in DbCursorFind, so
// whoever finds the cursor also sees those fields.
void Link(DbCursor* cursor)
{
    const platform::LockGuard guard = DbEngineGuard();
    cursor->serial = gCursors.nextSerial++;
    gCursors.open.insert(gCursors.open.begin(), cursor);
    gCursors.byId[static_cast<size_t>(cursor->id)].store(cursor, std::memory_order_release);
}

// Makes a cursor that has an id but is not yet linked. An id that is out of range or already open
// is refused with BadArgument, and cursor is then null. The caller fills in the rest and calls
// Link.
DbResult NewCursor(DbCursorId id, DbCursor*& cursor)
{
    cursor = nullptr;
    if (id <= kNoCursor || id > kLastCursorId || DbCursorFind(id) != nullptr)
        return DbResult::BadArgument;
    void* memory = nullptr;
    const platform::LockGuard guard = DbEngineGuard();
    DB_TRY(DbCursorPool().Alloc(memory));
    cursor = new (memory) DbCursor();
    cursor->id = id;
    if (!gCursors.spareReadPlaces.empty()) {
        cursor->readPlaces = std::move(gCursors.spareReadPlaces.back());
        gCursors.spareReadPlaces.pop_back();
    }
    return DbResult::Ok;
}

// Expects a cursor that is already out of the open list. The memory comes from the pool and was
// filled by placement new, so the destructor is called by hand before the pool gets the block
// back.
void DeleteCursor(DbCursor* cursor)
{
    constexpr size_t kSpareReadPlaces = 8;
    // Taken out before the destructor runs, which would otherwise free the very memory that is to
    // be kept.
    std::vector<DbCursor::ReadPlace> places = std::move(cursor->readPlaces);
    cursor->~DbCursor();
    const platform::LockGuard guard = DbEngineGuard();
    DbCursorPool().Free(cursor);
    // At most eight lists are kept, and one that never had memory is not worth keeping. The rest
    // are freed when places goes out of scope.
    if (places.capacity() > 0 && gCursors.spareReadPlaces.size() < kSpareReadPlaces) {
        // Kept empty: a read that finds the list of another length lays it out anew, as it does for a new cursor.
        places.clear();
        gCursors.spareReadPlaces.push_back(std::move(places));
    }
}

// A cursor without a database is never busy. For a busy one FindUsable answers DatabaseBusy, and
// statements not bound to one database leave it alone.
bool IsBusy(const DbCursor& cursor)
{
    return cursor.database != nullptr && cursor.database->state.load() == 1;
}

bool IsIndexKind(const DbCursor& cursor)
{
    return cursor.kind == DbCursorKind::SharedIndex || cursor.kind == DbCursorKind::OwnIndex;
}

}  // namespace

DbCursor::DbCursor() = default;
DbCursor::~DbCursor() = default;

// Gives the lowest id not in use, or kNoCursor when all 255 are taken. The id is not reserved; it
// counts as taken only once a cursor with it has been linked.
DbCursorId DbCursorFreeId()
{
    const platform::LockGuard guard = DbEngineGuard();
    for (DbCursorId id = 1; id <= kLastCursorId; ++id)
        if (DbCursorFind(id) == nullptr)
            return id;
    return kNoCursor;
}

DbCursor* DbCursorFind(DbCursorId id)
{
    if (id <= kNoCursor || id > kLastCursorId)
        return nullptr;
    return gCursors.byId[static_cast<size_t>(id)].load(std::memory_order_acquire);
}

std::span<DbCursor* const> DbOpenCursors()
{
    return gCursors.open;
}

// Starts at slot 0, whether or not a row lives there. DbCursorCurrent reports no row while the
// slot is empty, and a move goes on to the next live one.
DbResult DbCursorOpenTable(DbTable& table, DbCursorId id, DbCursor*& cursor)
{
    DB_TRY(NewCursor(id, cursor));
    cursor->kind = DbCursorKind::Table;
    cursor->database = table.database;
    cursor->table = &table;
    cursor->slot = 0;
    Link(cursor);
    return DbResult::Ok;
}

DbResult DbCursorOpenIndex(DbIndex& index, DbCursorId id, DbCursor*& cursor)
{
    DB_TRY(NewCursor(id, cursor));
    cursor->kind = DbCursorKind::SharedIndex;
    cursor->database = index.table->database;
    cursor->table = index.table;
    cursor->index = &index;
    cursor->slot = index.First();
    // Counts the cursors that walk the index; DbCursorFree takes this one off again. While the
    // count is above zero, a temporary index stays.
    ++index.cursorUses;
    Link(cursor);
    return DbResult::Ok;
}

// Takes over an index made for this cursor. If no cursor can be made, the index goes with the
// parameter; otherwise the table owns it from here on and DbCursorFree removes it after its last
// use.
DbResult DbCursorOpenOwnIndex(std::unique_ptr<DbIndex> index, DbCursorId id, DbCursor*& cursor)
{
    DB_TRY(NewCursor(id, cursor));
    index->temporary = true;
    index->id = FourCc{0};
    cursor->kind = DbCursorKind::OwnIndex;
    cursor->database = index->table->database;
    cursor->table = index->table;
    // The plain pointer is taken before the unique_ptr moves into the table's list. The index
    // itself does not move, so the pointer stays good.
    cursor->index = index.get();
    cursor->slot = index->First();
    ++index->cursorUses;
    index->table->indexes.push_back(std::move(index));
    Link(cursor);
    return DbResult::Ok;
}

DbResult DbCursorOpenJoin(std::unique_ptr<DbCombinations> join, std::vector<DbResultKey> keys, DbCursorId id,
                          DbCursor*& cursor)
{
    cursor = nullptr;
    if (join == nullptr || join->TableCount() == 0)
        return DbResult::BadArgument;
    // Without keys the records follow the slots of the first table, ascending.
    if (keys.empty())
        keys.push_back({0, kSlotKey, true});
    // Checked before anything is gathered, because Gather and Compare index the join's tables and
    // columns with these numbers unchecked.
    for (const DbResultKey& key : keys) {
        if (key.table >= join->TableCount())
            return DbResult::NoSuchTable;
        if (key.column != kSlotKey && key.column >= join->Table(key.table).columns.size())
            return DbResult::NoSuchField;
    }
    auto results = std::make_unique<DbResultSet>(std::move(join));
    results->keys = std::move(keys);
    // Gathering comes before NewCursor, so a failure here has no cursor to undo.
    const DbResult gathered = AllowNoRow(results->Gather());
    if (gathered != DbResult::Ok)
        return gathered;
    DB_TRY(NewCursor(id, cursor));
    cursor->kind = DbCursorKind::Join;
    cursor->database = results->join->Table(0).database;
    // The first record in key order, or -1 when the join found nothing. Such a cursor is open and
    // has no current row.
    cursor->record = results->Next(-1);
    cursor->results = std::move(results);
    Link(cursor);
    return DbResult::Ok;
}

int32_t DbCursorRows(const DbCursor& cursor)
{
    switch (cursor.kind) {
    case DbCursorKind::Table:
        return cursor.table->LiveRows();
    case DbCursorKind::SharedIndex:
    case DbCursorKind::OwnIndex:
        return static_cast<int32_t>(cursor.index->Count());
    case DbCursorKind::Join:
        return static_cast<int32_t>(cursor.results->order.size());
    }
    return 0;
}

// Fills slots with one entry for each table of the cursor, in the order of DbCursorTableList.
// Places beyond the cursor's tables get kNoSlot, and a span that is too short gets as many as fit.
// The answer is false when the cursor stands on no live row.
bool DbCursorCurrent(const DbCursor& cursor, std::span<uint16_t> slots)
{
    std::fill(slots.begin(), slots.end(), kNoSlot);
    if (cursor.kind == DbCursorKind::Join) {
        if (cursor.record < 0)
            return false;
        const auto& record = cursor.results->records[cursor.record];
        std::copy_n(record.slots.begin(), std::min(record.slots.size(), slots.size()), slots.begin());
        return true;
    }
    if (cursor.slot == kNoSlot || !cursor.table->IsLive(cursor.slot))
        return false;
    if (!slots.empty())
        slots[0] = cursor.slot;
    return true;
}

// Does what DbCursorCurrent does, for the first table only. For a join it can answer true with
// slot at kNoSlot, when the record exists but has no row of the first table.
bool DbCursorCurrentFirst(const DbCursor& cursor, uint16_t& slot)
{
    slot = kNoSlot;
    if (cursor.kind == DbCursorKind::Join) {
        if (cursor.record < 0)
            return false;
        const auto& record = cursor.results->records[cursor.record];
        if (!record.slots.empty())
            slot = record.slots.front();
        return true;
    }
    if (cursor.slot == kNoSlot || !cursor.table->IsLive(cursor.slot))
        return false;
    slot = cursor.slot;
    return true;
}

// A count to compare with an earlier one from the same cursor: a different number means that the
// rows it walks have moved. Each kind has a counter of its own, so numbers from two cursors say
// nothing about each other.
uint64_t DbCursorChanges(const DbCursor& cursor)
{
    switch (cursor.kind) {
    case DbCursorKind::Table:
        return cursor.table->rowMoves;
    case DbCursorKind::SharedIndex:
    case DbCursorKind::OwnIndex:
        return cursor.index->moves;
    case DbCursorKind::Join:
        return cursor.results->changes;
    }
    return 0;
}

// The place of a table in this list is also its place in the slots of DbCursorCurrent and in a
// record. A table joined with itself is listed once for each part it plays.
std::vector<DbTable*> DbCursorTableList(const DbCursor& cursor)
{
    if (cursor.kind != DbCursorKind::Join)
        return {cursor.table};
    std::vector<DbTable*> tables;
    for (size_t i = 0; i < cursor.results->join->TableCount(); ++i)
        tables.push_back(&cursor.results->join->Table(i));
    return tables;
}

void DbCursorFree(DbCursor& cursor)
{
    {
        const platform::LockGuard guard = DbEngineGuard();
        std::erase(gCursors.open, &cursor);
        if (gCursors.byId[static_cast<size_t>(cursor.id)].load(std::memory_order_relaxed) == &cursor)
            gCursors.byId[static_cast<size_t>(cursor.id)].store(nullptr, std::memory_order_release);
    }
    if (IsIndexKind(cursor)) {
        DbIndex& index = *cursor.index;
        // A temporary index goes with the last cursor that walks it.
        if (--index.cursorUses == 0 && index.temporary) {
            // The list is fetched through the index first, because the erase destroys the index
            // and the reference to it is dead afterwards.
            auto& indexes = index.table->indexes;
            std::erase_if(indexes, [&](const std::unique_ptr<DbIndex>& linked) { return linked.get() == &index; });
        }
    }
    DeleteCursor(&cursor);
}

// ---------------------------------------------------------------------------------------------------------------------
// Keeping cursors right

namespace {

/// Whether a statement's marks and notices reach the cursor: a statement of one database reaches only its cursors,
/// and the others leave the cursors of a database that a background job has.
bool Reaches(const DbCursor& cursor, const DbDatabase* only)
{
    return only != nullptr ? cursor.database == only : !IsBusy(cursor);
}

}  // namespace

// The marks sit on the table, index or result set and not on the cursor, so clearing them through
// one cursor clears them for all that share the object. Marks on objects that no reached cursor
// walks stay as they are.
void DbCursorMarksClear(const DbDatabase* only)
{
    const platform::LockGuard guard = DbEngineGuard();
    for (DbCursor* cursor : gCursors.open) {
        if (!Reaches(*cursor, only))
            continue;
        if (cursor->kind == DbCursorKind::Table)
            cursor->table->flags &= ~kTableChanged;
        else if (IsIndexKind(*cursor))
            cursor->index->changed = false;
        else
            cursor->results->rebuilt = false;
    }
}

// Works in two passes: under the engine lock it notes the cursors whose table or index has changed
// and that have a callback, then it calls them with the lock released. Join cursors are never
// noted; only their rebuilt mark is reset.
void DbCursorNotify(const DbDatabase* only)
{
    // A callback may open or close cursors; the list is copied, and each cursor looked up again by its serial.
    std::vector<std::pair<DbCursorId, uint64_t>> due;
    platform::LockGuard guard = DbEngineGuard();
    for (DbCursor* cursor : gCursors.open) {
        if (!Reaches(*cursor, only))
            continue;
        bool changed = false;
        if (cursor->kind == DbCursorKind::Table) {
            changed = (cursor->table->flags & kTableChanged) != 0;
            if (changed && cursor->callback)
                cursor->table->flags &= ~kTableChanged;
        } else if (IsIndexKind(*cursor)) {
            changed = cursor->index->changed;
            if (changed && cursor->callback)
                cursor->index->changed = false;
        } else {
            cursor->results->rebuilt = false;
        }
        if (changed && cursor->callback)
            due.emplace_back(cursor->id, cursor->serial);
    }
    guard.unlock();
    for (const auto& [id, serial] : due) {
        DbCursor* cursor = DbCursorFind(id);
        // If an earlier callback closed id 5 with serial 12 and opened id 5 again with serial 13,
        // the note for serial 12 no longer matches and the new cursor is not called.
        if (cursor != nullptr && cursor->serial == serial && cursor->callback)
            cursor->callback(id);
    }
}

// Sends the cursors standing on a leaving index entry to the replacement the caller chose. Other
// indexes are not touched, since the neighbour in one order is not the neighbour in another. Table
// cursors need no such help: MoveTable looks for the next live row itself.
void DbCursorsOnEntryLeave(const DbIndex& index, uint16_t slot, uint16_t replacement)
{
    const platform::LockGuard guard = DbEngineGuard();
    for (DbCursor* cursor : gCursors.open)
        if (IsIndexKind(*cursor) && cursor->index == &index && cursor->slot == slot)
            cursor->slot = replacement;
}

bool DbCursorsWalk(const DbIndex& index)
{
    const platform::LockGuard guard = DbEngineGuard();
    return std::ranges::any_of(gCursors.open,
                               [&](const DbCursor* cursor) { return IsIndexKind(*cursor) && cursor->index == &index; });
}

// Takes every record that contains the deleted row out of the open result sets without gathering
// again, which keeps the other records and their order.
void DbResultSetsOnDelete(const DbTable& table, uint16_t slot)
{
    const platform::LockGuard guard = DbEngineGuard();
    for (DbCursor* cursor : gCursors.open) {
        if (cursor->kind != DbCursorKind::Join)
            continue;
        DbResultSet& results = *cursor->results;
        // A table can appear several times in one join, and the deleted row may be in any of those
        // places, so all of them are noted.
        std::vector<size_t> positions;
        for (size_t i = 0; i < results.join->TableCount(); ++i)
            if (&results.join->Table(i) == &table)
                positions.push_back(i);
        if (positions.empty())
            continue;
        const auto doomed = [&](int32_t record) {
            const auto& slots = results.records[record].slots;
            return std::any_of(positions.begin(), positions.end(),
                               [&](size_t i) { return i < slots.size() && slots[i] == slot; });
        };
        // The cursor moves before the records are erased, since Prev and Next can only start from
        // a record still in order. It goes back to the nearest record that stays, else forward,
        // else to -1. With order 3, 1, 2, the cursor on 1, and 3 and 1 going, the way back ends at
        // -1 and the way forward gives 2.
        if (cursor->record >= 0 && doomed(cursor->record)) {
            int32_t moved = cursor->record;
            while (moved >= 0 && doomed(moved))
                moved = results.Prev(moved);
            if (moved < 0) {
                moved = cursor->record;
                while (moved >= 0 && doomed(moved))
                    moved = results.Next(moved);
            }
            cursor->record = moved;
        }
        const size_t before = results.order.size();
        for (auto at = results.order.begin(); at != results.order.end();)
            at = doomed(*at) ? results.order.erase(at) : std::next(at);
        results.changes += results.order.size() != before ? 1 : 0;
        results.rebuilt = true;
    }
}

namespace {

/// DbJoinCursorsRebuild with the engine held.
void RebuildJoinCursors(const DbTable& table, uint8_t column)
{
    for (DbCursor* cursor : gCursors.open) {
        if (cursor->kind != DbCursorKind::Join || !cursor->results->join->Uses(table, column))
            continue;
        DbResultSet& results = *cursor->results;
        std::optional<DbResultSet::Record> remembered;
        // A copy, because Clear destroys the record it comes from.
        if (cursor->record >= 0)
            remembered = results.records[cursor->record];
        results.Clear();
        // A failing walk leaves the rows gathered so far.
        static_cast<void>(results.Gather());
        results.rebuilt = true;
        ++results.changes;
        cursor->record = -1;
        if (!remembered || results.order.empty())
            continue;
        // The first record with the same keys, else the nearest one after them, else the last.
        remembered->sequence = UINT64_MAX;
        // The search compares positions, so the remembered record has to lie in records for a
        // moment; it never enters order. Its top sequence puts it ahead of all records with equal
        // keys. With ascending keys 10 and 30, an old key of 20 lands on 30 and an old key of 40
        // on the last, 30 again.
        results.records.push_back(std::move(*remembered));
        const auto probe = static_cast<int32_t>(results.records.size() - 1);
        const auto at = results.order.lower_bound(probe);
        cursor->record = at != results.order.end() ? *at : *results.order.rbegin();
        results.records.pop_back();
    }
}

}  // namespace

void DbJoinCursorsRebuild(const DbTable& table, uint8_t column)
{
    const platform::LockGuard guard = DbEngineGuard();
    RebuildJoinCursors(table, column);
}

void DbJoinCursorsRebuild(const DbTable& table, std::span<const uint8_t> columns)
{
    const platform::LockGuard guard = DbEngineGuard();
    // Mostly no join cursor is open at all, and there is nothing to rebuild.
    if (std::ranges::none_of(gCursors.open, [](const DbCursor* cursor) { return cursor->kind == DbCursorKind::Join; }))
        return;
    for (const uint8_t column : columns)
        RebuildJoinCursors(table, column);
}

// ---------------------------------------------------------------------------------------------------------------------
// Moving and reading

namespace {

// Expects a cursor that stands on a row; both callers ask StandsOnRow first. An unknown field or
// table ends the read at once, and the entries before it are already filled by then.
DbResult ReadFields(const DbCursor& cursor, DbValueList& fields)
{
    if (cursor.kind != DbCursorKind::Join) {
        const DbTable& table = *cursor.table;
        const uint8_t* record = table.Record(cursor.slot);
        // The places remember where each field of the list was found, so reading the same list row
        // after row looks the names up once. They are written although the cursor is const.
        if (cursor.readPlaces.size() != fields.size())
            cursor.readPlaces.assign(fields.size(), {});
        DbCursor::ReadPlace* place = cursor.readPlaces.data();
        for (DbValueEntry& entry : fields) {
            // A place serves only the field code it was made for. Another list of the same length
            // is caught here, entry by entry.
            if (place->code != entry.field.code || place->column == kNoColumn) {
                place->code = entry.field.code;
                place->column = table.Find(entry.field.code);
                if (place->column != kNoColumn) {
                    const DbColumn& column = table.columns[place->column];
                    place->number = column.IsNumber();
                    place->type = column.Type();
                    if (place->number)
                        place->bits = DbBitPlace::Of(column.offset, column.bits, column.Type() == DbValueType::Signed);
                }
            }
            if (place->column == kNoColumn)
                return DbResult::NoSuchField;
            if (place->number)
                entry.value.Assign(place->type, place->bits.Get(record), {});
            else
                DbReadTextInto(table, place->column, record, entry.value);
            ++place;
        }
        return DbResult::Ok;
    }
    const DbResultSet& results = *cursor.results;
    const auto& slots = results.records[cursor.record].slots;
    for (DbValueEntry& entry : fields) {
        size_t position = 0;
        const FourCc code = entry.field.table;
        // A field that names no table means the join's first one. A named table is the first in
        // the join with that code, so in a join of A, B and A the code A always reads position 0.
        if (code != FourCc::None && code != FourCc{0}) {
            while (position < results.join->TableCount() && results.join->Table(position).code != code)
                ++position;
            if (position == results.join->TableCount())
                return DbResult::NoSuchTable;
        }
        const DbTable& table = results.join->Table(position);
        const uint8_t column = table.Find(entry.field.code);
        if (column == kNoColumn)
            return DbResult::NoSuchField;
        const uint16_t slot = position < slots.size() ? slots[position] : kNoSlot;
        // A combination without a row of this table reads as 0 for a number and as an empty text
        // for the rest.
        if (slot == kNoSlot) {
            const DbColumn& described = table.columns[column];
            entry.value.Assign(described.IsNumber() ? described.Type() : DbValueType::Text, 0, {});
        } else {
            DbReadValueInto(table, column, table.Record(slot), entry.value);
        }
    }
    return DbResult::Ok;
}

// Walks by slot number and skips the slots without a live row. First and Last set the starting
// point and step is then applied to it; any other whence starts from the cursor. The cursor's slot
// is written only where the walk ends, past the end included.
DbResult MoveTable(DbCursor& cursor, DbWhence whence, int32_t step)
{
    const DbTable& table = *cursor.table;
    if (table.freeCount >= table.inUse || table.records == nullptr)
        return DbResult::PastLastRow;
    uint16_t slot = cursor.slot;
    if (whence == DbWhence::First) {
        slot = DbLiveFrom(table, 0);
    } else if (whence == DbWhence::Last) {
        slot = DbLiveAtOrBefore(table, table.inUse - 1);
    } else if (slot == kNoSlot) {
        // Past the end already: only a step back leads anywhere.
        if (step >= 0)
            return DbResult::PastLastRow;
        // The last live row is itself the first step back, hence the ++step: from past the end, -1
        // gives the last row and -2 the one before it.
        slot = DbLiveAtOrBefore(table, table.inUse - 1);
        ++step;
    } else if (!table.IsLive(slot)) {
        // The row under the cursor went: the next live one takes its place, and is the first step forward.
        slot = DbLiveFrom(table, slot);
        if (slot == kNoSlot) {
            cursor.slot = kNoSlot;
            return DbResult::PastLastRow;
        }
        // With live slots 0 and 5 and the cursor on a deleted slot 2, a step of 1 ends on 5 and
        // not beyond it. A step of -1 counts from 5 and gives 0.
        step -= step > 0 ? 1 : 0;
    }
    for (; step > 0; --step) {
        slot = DbLiveFrom(table, slot + 1u);
        if (slot == kNoSlot) {
            cursor.slot = kNoSlot;
            return DbResult::PastLastRow;
        }
    }
    for (; step < 0; ++step) {
        // Slot 0 has nothing before it, and slot - 1 would not be a slot number any more.
        slot = slot == 0 ? kNoSlot : DbLiveAtOrBefore(table, slot - 1);
        if (slot == kNoSlot) {
            // Running off the front leaves the cursor at the start, while running off the end
            // leaves it on kNoSlot. That is why a later step back from the end finds the last row.
            cursor.slot = 0;
            return DbResult::BeforeFirstRow;
        }
    }
    cursor.slot = slot;
    return DbResult::Ok;
}

/// Steps through an ordered walk (an index or a result set) by its neighbours.
template <class Position, class NextFn, class PrevFn>
DbResult MoveOrdered(Position& position, Position none, int32_t count, DbWhence whence, int32_t step, NextFn next,
                     PrevFn prev)
{
    // The position is the cursor's own field, taken by reference, so the cursor has moved even
    // when the answer is not Ok. The functions next and prev must give the first and the last row
    // for none, and none when there is no neighbour.
    if (count == 0)
        return DbResult::PastLastRow;
    if (position == none)
        position = next(none);
    if (whence == DbWhence::First) {
        if (step < 0)
            return DbResult::BeforeFirstRow;
        // A far target is reached faster from the end. With 10 rows and a step of 7, the step
        // becomes 7 + 1 - 10 = -2, and two back from the last row, number 9 counted from 0, is
        // number 7. A step of 10 becomes 1, which lies past the end.
        if (step > count / 2) {
            step = step + 1 - count;
            if (step > 0) {
                position = none;
                return DbResult::PastLastRow;
            }
            position = prev(none);
        } else {
            position = next(none);
        }
    } else if (whence == DbWhence::Last) {
        position = prev(none);
        if (step > 0) {
            position = none;
            return DbResult::PastLastRow;
        }
    }
    for (; step > 0; --step) {
        position = next(position);
        if (position == none)
            return DbResult::PastLastRow;
    }
    for (; step < 0; ++step) {
        // The neighbour is tested before it is taken, so that running off the front ends on the
        // first row and not on none.
        const Position before = prev(position);
        if (before == none) {
            position = next(none);
            return DbResult::BeforeFirstRow;
        }
        position = before;
    }
    return DbResult::Ok;
}

DbResult Move(DbCursor& cursor, DbWhence whence, int32_t step)
{
    switch (cursor.kind) {
    case DbCursorKind::Table:
        return MoveTable(cursor, whence, step);
    case DbCursorKind::SharedIndex:
    case DbCursorKind::OwnIndex: {
        const DbIndex& index = *cursor.index;
        return MoveOrdered<uint16_t>(
            cursor.slot, kNoSlot, static_cast<int32_t>(index.Count()), whence, step,
            [&](uint16_t slot) { return index.Next(slot); }, [&](uint16_t slot) { return index.Prev(slot); });
    }
    case DbCursorKind::Join: {
        const DbResultSet& results = *cursor.results;
        return MoveOrdered<int32_t>(
            cursor.record, -1, static_cast<int32_t>(results.order.size()), whence, step,
            [&](int32_t record) { return results.Next(record); }, [&](int32_t record) { return results.Prev(record); });
    }
    }
    return DbResult::BadArgument;
}

// Tells whether ReadFields may be called. A table or index cursor can point to a slot whose row
// has gone, so the slot alone is not enough.
bool StandsOnRow(const DbCursor& cursor)
{
    if (cursor.kind == DbCursorKind::Join)
        return cursor.record >= 0;
    return cursor.slot != kNoSlot && cursor.table->IsLive(cursor.slot);
}

// The gate for the calls by id that move, count, close or bind a cursor. DbCursorTables,
// DbCursorIdCheck and DbCursorToTable look the cursor up directly and also answer for a busy
// database.
DbResult FindUsable(DbCursorId id, DbCursor*& cursor)
{
    cursor = DbCursorFind(id);
    if (cursor == nullptr)
        return DbResult::NoSuchCursor;
    if (IsBusy(*cursor))
        return DbResult::DatabaseBusy;
    return DbResult::Ok;
}

}  // namespace

// BeforeFirstRow still reads, because the cursor has then been put at the start and may stand on a
// row; PastLastRow leaves fields as they were. If the read fails, its error is returned in place
// of the move's result, and the cursor keeps its new position.
DbResult DbCursorMoveAndRead(DbCursor& cursor, DbWhence whence, int32_t step, DbValueList* fields)
{
    const DbResult moved = Move(cursor, whence, step);
    if (fields != nullptr && (moved == DbResult::Ok || moved == DbResult::BeforeFirstRow) && StandsOnRow(cursor))
        DB_TRY(ReadFields(cursor, *fields));
    return moved;
}

DbResult DbCursorReadCurrent(const DbCursor& cursor, DbValueList& fields)
{
    if (!StandsOnRow(cursor))
        return DbResult::NoRow;
    return ReadFields(cursor, fields);
}

// ---------------------------------------------------------------------------------------------------------------------
// Cursors by id

DbResult DbCursorClose(DbCursorId id)
{
    // Closing no cursor counts as done, so a caller need not test its id first.
    if (id == kNoCursor)
        return DbResult::Ok;
    DbCursor* cursor = nullptr;
    DB_TRY(FindUsable(id, cursor));
    DbCursorFree(*cursor);
    return DbResult::Ok;
}

DbResult DbCursorRowCount(DbCursorId id, int32_t& count)
{
    count = 0;
    DbCursor* cursor = nullptr;
    DB_TRY(FindUsable(id, cursor));
    count = DbCursorRows(*cursor);
    return DbResult::Ok;
}

DbResult DbCursorMove(DbCursorId id, DbWhence whence, int32_t step, DbValueList* fields)
{
    DbCursor* cursor = nullptr;
    DB_TRY(FindUsable(id, cursor));
    return DbCursorMoveAndRead(*cursor, whence, step, fields);
}

// A callback can be bound once and stays for the life of the cursor; a second one is refused with
// AlreadyBound. DbCursorNotify calls it with the cursor's id.
DbResult DbCursorSetCallback(DbCursorId id, std::function<void(DbCursorId)> callback)
{
    DbCursor* cursor = nullptr;
    DB_TRY(FindUsable(id, cursor));
    if (cursor->callback)
        return DbResult::AlreadyBound;
    cursor->callback = std::move(callback);
    return DbResult::Ok;
}

DbResult DbCursorTables(DbCursorId id, std::vector<DbTableId>& tables)
{
    tables.clear();
    const DbCursor* cursor = DbCursorFind(id);
    if (cursor == nullptr)
        return DbResult::NoSuchCursor;
    for (const DbTable* table : DbCursorTableList(*cursor))
        tables.emplace_back(table->database->code, table->code);
    return DbResult::Ok;
}

// The list is kept newest first, so this is the cursor opened last, whatever the number of its id.
DbCursorId DbFirstCursorId()
{
    return gCursors.open.empty() ? kNoCursor : gCursors.open.front()->id;
}

DbResult DbCursorIdCheck(DbCursorId id)
{
    return DbCursorFind(id) != nullptr ? DbResult::Ok : DbResult::NoSuchCursor;
}

// Makes a table that must not exist yet and fills it with the listed fields of all the cursor's
// rows. The walk uses positions of its own, so the cursor stays where it stands. Each result that
// goes back is also left in status, when there is one.
DbResult DbCursorToTable(DbTableId newTable, DbCursorId id, const DbValueList& fields, DbStatus* status)
{
    DbStatus local;
    DbStatus& out = status ? *status : local;
    out = {};
    DbCursor* cursor = DbCursorFind(id);
    if (cursor == nullptr)
        return out.result = DbResult::NoSuchCursor;
    DbTable* existing = nullptr;
    const DbResult lookup = DbLookupTable(newTable, existing);
    if (lookup == DbResult::Ok)
        return out.result = DbResult::TableExists;
    if (lookup != DbResult::NoSuchTable)
        return out.result = lookup;
    if (fields.size() > kMaxColumns)
        return out.result = DbResult::BadArgument;
    DbDatabase* database =
        DbFindDatabase(newTable.database == kDefaultDb ? DbUseLookup(newTable.table) : newTable.database);

    // Each listed field once, with its source table's position in the cursor.
    const std::vector<DbTable*> sources = DbCursorTableList(*cursor);
    struct Source {
        size_t table;
        uint8_t column;
    };
    std::vector<Source> from;
    std::vector<DbFieldDesc> columns;
    for (const DbValueEntry& entry : fields) {
        // Only the field's code is compared, not its table. When two joined tables both offer a
        // field of the same code, the one listed first is taken and the other is left out.
        if (std::any_of(columns.begin(), columns.end(),
                        [&](const DbFieldDesc& c) { return c.code == entry.field.code; }))
            continue;
        size_t position = 0;
        if (cursor->kind == DbCursorKind::Join && entry.field.table != FourCc::None && entry.field.table != FourCc{0}) {
            while (position < sources.size() && sources[position]->code != entry.field.table)
                ++position;
            if (position == sources.size())
                return out.result = DbResult::NoSuchTable;
        }
        const uint8_t column = sources[position]->Find(entry.field.code);
        if (column == kNoColumn)
            return out.result = DbResult::NoSuchField;
        const DbColumn& described = sources[position]->columns[column];
        DbFieldDesc made{FourCc{described.code}, described.Type(), described.bits};
        if (described.IsPacked()) {
            // A packed text leaves its table's text block behind: the copy holds it as a plain text, wide enough.
            uint32_t longest = 1;
            // Measures every live row of the source table, not just those the cursor walks, so the
            // width fits whatever is copied.
            for (uint16_t slot = DbLiveFrom(*sources[position], 0); slot != kNoSlot;
                 slot = DbLiveFrom(*sources[position], slot + 1u))
                longest = std::max<uint32_t>(
                    longest,
                    static_cast<uint32_t>(
                        DbReadValue(*sources[position], column, sources[position]->Record(slot)).Text().size()));
            made.type = DbValueType::Text;
            // Eight bits to a character: a longest text of 12 gives 96 bits. Since longest starts
            // at 1, a column of empty texts still gets 8.
            made.bits = longest * 8;
        }
        columns.push_back(made);
        from.push_back({position, column});
    }

    // The new table is made for this many rows, and the loops below stop at it, so no record is
    // written beyond its room.
    const int32_t rows = DbCursorRows(*cursor);
    DbSendNotice(DbNoticeCode::TableScan, database->code, newTable.table);
    DB_TRY(out.result = DbTableCreate(*database, newTable.table, columns, rows));
    DbTable& table = *database->tables.back();
    table.flags &= ~kTableSaved;
    // The new table has been made by now and stays, without rows, although the answer is NoRow.
    if (rows == 0)
        return out.result = DbResult::NoRow;

    // One record per row, in the cursor's order.
    table.flags |= kTableBusy;
    // The new table's columns are in code order, not in the list's.
    std::vector<const DbColumn*> to;
    for (const DbFieldDesc& made : columns)
        to.push_back(&table.columns[table.Find(made.code)]);
    // The fields of the cursor's first table go across at once where they lie alike; the records start as zeros.
    std::vector<DbMaskedCopy::Pair> pairs;
    // Fields of the other tables enter the list as null, which keeps a pair's index equal to the
    // field's index in from; Carries(i) below depends on that.
    for (size_t i = 0; i < from.size(); ++i)
        pairs.push_back({from[i].table == 0 ? &sources[0]->columns[from[i].column] : nullptr, to[i]});
    const DbMaskedCopy masked = sources.empty() ? DbMaskedCopy() : DbMaskedCopy(pairs, table);
    DbValue value;
    // Each call takes the next record from the front, so the slots of the new table follow the
    // order of the cursor.
    const auto copyRow = [&](std::span<const uint16_t> current) {
        uint8_t* record = table.Record(table.inUse++);
        // A join record may lack a row of the first table. Nothing is carried over then, and its
        // fields keep their zeros.
        const bool carried = masked.Any() && current[0] != kNoSlot;
        if (carried)
            masked.Apply(sources[0]->Record(current[0]), record);
        for (size_t i = 0; i < from.size(); ++i) {
            const uint16_t slot = current[from[i].table];
            if (slot == kNoSlot || (carried && masked.Carries(i)))
                continue;
            const DbTable& source = *sources[from[i].table];
            const DbColumn& column = source.columns[from[i].column];
            if (column.IsNumber() && column.type == to[i]->type && column.bits == to[i]->bits) {
                // A number column made of the same kind and width takes the bits as they are.
                DbSetBits(record, to[i]->offset, to[i]->bits,
                          DbGetBits(source.Record(slot), column.offset, column.bits, false));
                continue;
            }
            DbReadValueInto(source, from[i].column, source.Record(slot), value);
            // Only a packed-text column refuses a value, and the new table has none: they became plain texts.
            static_cast<void>(DbWriteValue(*to[i], value, record));
        }
    };
    if (cursor->kind == DbCursorKind::Table) {
        for (uint16_t slot = DbLiveFrom(*cursor->table, 0); slot != kNoSlot && table.inUse < rows;
             slot = DbLiveFrom(*cursor->table, slot + 1u))
            copyRow(std::span(&slot, 1));
    } else if (IsIndexKind(*cursor)) {
        for (uint16_t slot = cursor->index->First(); slot != kNoSlot && table.inUse < rows;
             slot = cursor->index->Next(slot))
            copyRow(std::span(&slot, 1));
    } else {
        // Goes through order and not through records, which can still hold entries whose rows were
        // deleted.
        for (const int32_t record : cursor->results->order) {
            if (table.inUse >= rows)
                break;
            copyRow(cursor->results->records[record].slots);
        }
    }
    table.flags &= ~kTableBusy;
    out.rows = table.inUse;
    return DbResult::Ok;
}

// ---------------------------------------------------------------------------------------------------------------------
// Rows that need no join

DbResult DbInsertRow(DbTableId id, const DbValueList& values)
{
    DbTable* table = nullptr;
    DB_TRY(DbLookupTable(id, table));
    return DbTableInsertValues(*table, values);
}

namespace {

// Both tables must exist already, unlike in DbCursorToTable, which makes its target. The two
// public functions below differ only in the notify flag that is passed on to DbTableCopyRows.
DbResult CopyRows(DbTableId source, DbTableId target, bool notify, DbStatus* status)
{
    DbStatus local;
    DbStatus& out = status ? *status : local;
    out = {};
    DbTable* from = nullptr;
    DbTable* to = nullptr;
    DB_TRY(out.result = DbLookupTable(source, from));
    DB_TRY(out.result = DbLookupTable(target, to));
    return DbTableCopyRows(*from, *to, notify, out);
}

}  // namespace

DbResult DbCopyRows(DbTableId source, DbTableId target, DbStatus* status)
{
    return CopyRows(source, target, false, status);
}

DbResult DbCopyRowsNotify(DbTableId source, DbTableId target, DbStatus* status)
{
    return CopyRows(source, target, true, status);
}

}  // namespace tdb
