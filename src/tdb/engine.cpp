// The engine: starting and stopping, the databases attached to it, the use stack, the update callback registry and
// the checksums over a database's tables.
#include "tdb/database.h"
#include "tdb/internal/storage.h"
#include "tdb/statements/compiled_condition.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>

namespace tdb {

namespace {

// Default entries and bindings count alike. DbUsePush reports success only while the stack ends
// with 49 entries or fewer.
constexpr size_t kUseStackDepth = 50;
constexpr size_t kUpdateCallbacks = 15;
// The range is scanned as signed numbers and cast to a code: -256 becomes 0xFFFFFF00 and -130
// becomes 0xFFFFFF7E, which gives 127 temporary codes.
constexpr int32_t kFirstTempDatabase = -256;
constexpr int32_t kLastTempDatabase = -130;
/// Spreads four-character codes, which differ mostly in their last bytes, over the table guesses of a database.
constexpr uint32_t kFibonacciHash = 2654435769u;

// A push lays down its default entry first and its bindings above it. A frame therefore runs from
// one default entry up to the next, and DbUsePop and the look-ups rely on that order.
struct UseEntry {
    FourCc database;
    FourCc table;  ///< kDefaultDb: the entry makes its database the default one
};

/// A table that the engine's own thread looked up, and the state of the catalog then.
struct FoundTable {
    // The engine's counter starts at 1 and only grows, so an entry that was never filled can't
    // match.
    uint64_t catalog = 0;
    FourCc database = FourCc::None;
    FourCc table = FourCc::None;
    // Borrowed from the database that owns the table. It may be followed only while `catalog`
    // equals the engine's counter, so whatever removes a table has to call DbCatalogChanged.
    DbTable* found = nullptr;
};
// Must stay a power of two: DbLookupTable takes the top bits of a hash as the index, six of them
// for 64 entries.
constexpr size_t kFoundTables = 64;

struct UpdateCallbackEntry {
    // Id 0 marks a free entry, which is why unregistering and finding refuse to match it.
    FourCc id = FourCc{0};
    DbUpdateCallback callback;
};

struct EngineState {
    bool started = false;
    std::vector<std::unique_ptr<DbDatabase>> databases;  ///< attach order
    // The newest entry is at the back, and look-ups walk from there towards the front.
    std::vector<UseEntry> useStack;
    std::array<UpdateCallbackEntry, kUpdateCallbacks> updateCallbacks;
    DbCompareFn compare = nullptr;
    DbPool cursorPool;
    // Neither DbInit nor DbShutdown resets it, so an observer stays in place over a restart until
    // DbSetCloseObserver replaces it.
    DbCloseObserver closeObserver = nullptr;
    // DbAttach and DbClose hold it while they change the list of databases. Threads other than the
    // owner take it to search that list.
    platform::Lock lock;
    /// The thread that started the engine: the one that attaches and closes databases.
    std::thread::id owner;
    /// Moves on with every change of what table ids name; the found tables hold only while it stays.
    std::atomic<uint64_t> catalog{1};
    // Only the owner thread reads or writes these entries, so they need no lock.
    std::array<FoundTable, kFoundTables> foundTables{};
};
EngineState gEngine;

// Both texts are cut to `limit` first, and a limit beyond the end of a text is harmless. "ab"
// against "abc" gives 0 at limit 2, but -1 at limit 3, since a text that is a prefix of the other
// sorts below it.
int CompareBytes(std::string_view a, std::string_view b, size_t limit)
{
    a = a.substr(0, limit);
    b = b.substr(0, limit);
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------------
// The engine

void DbCatalogChanged()
{
    // Each found table stores the counter value it was found under, so this single step makes all
    // of them stale without touching the array.
    gEngine.catalog.fetch_add(1, std::memory_order_acq_rel);
}

DbResult DbInit(const DbConfig& config)
{
    // Starting a running engine closes its databases first. When the engine isn't started, the
    // call returns at once.
    DbShutdown();
    DbCatalogChanged();
    gEngine.databases.clear();
    gEngine.useStack.clear();
    gEngine.updateCallbacks = {};
    DbSendNotice(DbNoticeCode::EngineBlock);
    // The result is kept and tested only after the Done notice, so the notice is sent even when
    // the pool can't be created.
    const DbResult pools = gEngine.cursorPool.Create(sizeof(DbCursor), config.cursors.first, config.cursors.growth);
    DbSendNotice(DbNoticeCode::Done);
    DB_TRY(pools);
    gEngine.compare = config.compareTexts;
    // The thread that calls DbInit becomes the owner: it searches the databases without the lock
    // and may use the found tables.
    gEngine.owner = std::this_thread::get_id();
    // Indexes with conditions compile them as statements do.
    statements::InstallRowFilterCompiler();
    // Set last, so a start that fails at the pool leaves the engine stopped and DbAttach refuses.
    gEngine.started = true;
    return DbResult::Ok;
}

void DbShutdown()
{
    if (!gEngine.started)
        return;
    // Each round removes the front database, either through DbClose or by the erase below, so the
    // loop ends even when a table refuses to be freed.
    while (!gEngine.databases.empty()) {
        const FourCc code = gEngine.databases.front()->code;
        if (DbClose(code) != DbResult::Ok) {
            // A database that can't be closed by its rules goes all the same: its cursors and tables with it.
            DbDatabase& database = *gEngine.databases.front();
            // The loop runs over a copy of the list of open cursors, because freeing a cursor may
            // change that list.
            for (DbCursor* cursor : std::vector<DbCursor*>(DbOpenCursors().begin(), DbOpenCursors().end()))
                if (cursor->database == &database)
                    DbCursorFree(*cursor);
            gEngine.databases.erase(gEngine.databases.begin());
            DbCatalogChanged();
        }
    }
    // The pool goes after the last database, since closing a database still frees cursors.
    gEngine.cursorPool.Destroy();
    gEngine.useStack.clear();
    gEngine.started = false;
    DbCatalogChanged();
}

// The lock is held for as long as the caller keeps the returned guard, so it has to be stored in a
// variable that lives through the guarded work.
platform::LockGuard DbEngineGuard()
{
    return platform::LockGuard(gEngine.lock);
}

bool DbEngineStarted()
{
    return gEngine.started;
}

DbPool& DbCursorPool()
{
    return gEngine.cursorPool;
}

void DbSetCompareFn(DbCompareFn compare)
{
    gEngine.compare = compare;
}

// A custom function may return any size of number. Only its sign is passed on, so a result of 32
// becomes 1.
int DbCompareTexts(std::string_view a, std::string_view b, size_t limit)
{
    const int order = gEngine.compare ? gEngine.compare(a, b, limit) : CompareBytes(a, b, limit);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::string_view DbVersionText()
{
    return "2.0";
}

std::string_view DbBuildDate()
{
    return "Jan 01 2000";
}

void DbSetCloseObserver(DbCloseObserver observer)
{
    gEngine.closeObserver = observer;
}

// ---------------------------------------------------------------------------------------------------------------------
// Databases

DbTable* DbDatabase::Find(FourCc table) const
{
    // Statements look their tables up on every run, and a database holds hundreds of them.
    const auto code = static_cast<uint32_t>(table);
    // The top kFoundBits bits of the product choose a guess, which remembers the position where a
    // table with such a code was last found.
    std::atomic<uint32_t>& guess = found_[(code * kFibonacciHash) >> (32 - kFoundBits)];
    const uint32_t position = guess.load(std::memory_order_relaxed);
    // A guess is only a hint. It may point past the end after a table was unlinked, or at another
    // table whose code shares the guess, so range and code are both checked. A wrong guess costs a
    // scan, never a wrong answer, and relaxed ordering is therefore enough.
    if (position < tables.size() && tables[position]->code == table)
        return tables[position].get();
    for (size_t i = 0; i < tables.size(); ++i) {
        if (tables[i]->code == table) {
            guess.store(static_cast<uint32_t>(i), std::memory_order_relaxed);
            return tables[i].get();
        }
    }
    return nullptr;
}

// Ownership passes to the caller: the table lives on outside the database until the returned
// pointer is dropped. The result is null when the table isn't in this database.
std::unique_ptr<DbTable> DbDatabase::Unlink(const DbTable& table)
{
    const auto at = std::find_if(tables.begin(), tables.end(),
                                 [&](const std::unique_ptr<DbTable>& candidate) { return candidate.get() == &table; });
    if (at == tables.end())
        return nullptr;
    std::unique_ptr<DbTable> unlinked = std::move(*at);
    // Tables behind this one move down by one position, so guesses kept by Find may now be off.
    // Find checks them before use.
    tables.erase(at);
    DbCatalogChanged();
    return unlinked;
}

// The default code is resolved through the use stack before the search. The guard covers only the
// search, and the pointer returned holds until the database is closed.
DbDatabase* DbFindDatabase(FourCc code)
{
    if (code == kDefaultDb)
        code = DbCurrentDatabase();
    // The list changes only on the engine's own thread and under the lock, so that thread's reads need none; every
    // statement comes here, and a background job's reads still wait for a change to end.
    const platform::LockGuard guard =
        std::this_thread::get_id() == gEngine.owner ? platform::LockGuard() : DbEngineGuard();
    for (const std::unique_ptr<DbDatabase>& database : gEngine.databases)
        if (database->code == code)
            return database.get();
    return nullptr;
}

DbResult DbAttach(FourCc code)
{
    if (!gEngine.started)
        return DbResult::DatabaseNotOpen;
    // This code means "the current default" in every look-up, so no database may carry it.
    if (code == kDefaultDb)
        return DbResult::BadArgument;
    if (DbFindDatabase(code) != nullptr)
        return DbResult::DatabaseCodeInUse;
    DbSendNotice(DbNoticeCode::DatabaseWork, code);
    auto database = std::make_unique<DbDatabase>();
    database->code = code;
    DbSendNotice(DbNoticeCode::Done);
    // The database is built before the lock is taken, so other threads wait only for the
    // insertion.
    const platform::LockGuard guard = DbEngineGuard();
    gEngine.databases.push_back(std::move(database));
    DbCatalogChanged();
    return DbResult::Ok;
}

// Renaming an open database to the code it already has is refused too, because that code is in
// use.
DbResult DbRename(FourCc from, FourCc to)
{
    // A closed database may still be named on the use stack. Taking over its code would silently
    // point that old entry at the renamed database.
    if (DbFindDatabase(to) != nullptr || std::any_of(gEngine.useStack.begin(), gEngine.useStack.end(),
                                                     [&](const UseEntry& entry) { return entry.database == to; }))
        return DbResult::DatabaseCodeInUse;
    DbDatabase* database = from == kDefaultDb ? nullptr : DbFindDatabase(from);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    database->code = to;
    // Pushes made under the old code follow the database to its new one, so scopes that are open
    // across the rename keep their default.
    for (UseEntry& entry : gEngine.useStack)
        if (entry.database == from)
            entry.database = to;
    DbCatalogChanged();
    return DbResult::Ok;
}

// The order matters: the observer runs while the database can still be found, then the cursors go,
// then the tables they read, and the database itself last.
DbResult DbClose(FourCc code)
{
    DbDatabase* database = code == kDefaultDb ? nullptr : DbFindDatabase(code);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    if (gEngine.closeObserver)
        gEngine.closeObserver(code);
    for (DbCursor* cursor : std::vector<DbCursor*>(DbOpenCursors().begin(), DbOpenCursors().end())) {
        bool reads = cursor->database == database;
        // A cursor that belongs to another database goes as well when one of the tables it reads
        // lives here.
        for (const DbTable* table : DbCursorTableList(*cursor))
            reads = reads || table->database == database;
        if (reads)
            DbCursorFree(*cursor);
    }
    // Tables are freed from the back until none is left. A refusal ends the close early, with the
    // database still attached but its cursors already gone; DbShutdown then removes it by force.
    while (!database->tables.empty())
        DB_TRY(DbTableFree(*database->tables.back()));
    const platform::LockGuard guard = DbEngineGuard();
    std::erase_if(gEngine.databases, [&](const std::unique_ptr<DbDatabase>& d) { return d.get() == database; });
    DbCatalogChanged();
    return DbResult::Ok;
}

// The default code gives false even while a default database is set.
bool DbIsOpen(FourCc code)
{
    return code != kDefaultDb && DbFindDatabase(code) != nullptr;
}

std::vector<FourCc> DbListDatabases()
{
    std::vector<FourCc> codes;
    const platform::LockGuard guard = DbEngineGuard();
    for (const std::unique_ptr<DbDatabase>& database : gEngine.databases)
        codes.push_back(database->code);
    return codes;
}

// The code is only probed, not reserved: until a database is attached under it, the next call
// returns the same one. When all temporary codes are taken, `code` becomes None.
DbResult DbFreeDatabaseCode(FourCc& code)
{
    for (int32_t candidate = kFirstTempDatabase; candidate <= kLastTempDatabase; ++candidate) {
        const FourCc probe{static_cast<uint32_t>(candidate)};
        if (DbFindDatabase(probe) == nullptr) {
            code = probe;
            return DbResult::Ok;
        }
    }
    code = FourCc::None;
    return DbResult::DatabaseNotOpen;
}

// ---------------------------------------------------------------------------------------------------------------------
// The use stack

DbResult DbUsePush(FourCc code, std::span<const DbTableId> bindings)
{
    // Only the default database has to be open. The databases named by the bindings are not
    // checked here.
    if (code == kDefaultDb || DbFindDatabase(code) == nullptr)
        return DbResult::DatabaseNotOpen;
    DbCatalogChanged();
    if (gEngine.useStack.size() >= kUseStackDepth)
        return DbResult::OutOfMemory;
    gEngine.useStack.push_back({code, kDefaultDb});
    // The default entry is counted already. With 47 entries before the push and one binding, 48 +
    // 1 = 49 passes; with 48 entries, 49 + 1 = 50 is refused.
    if (gEngine.useStack.size() + bindings.size() > kUseStackDepth - 1) {
        // A push that would fill the stack keeps only its default entry.
        return DbResult::OutOfMemory;
    }
    for (const DbTableId& binding : bindings)
        gEngine.useStack.push_back({binding.database, binding.table});
    return DbResult::Ok;
}

// Cuts the stack at its topmost default entry, which takes the bindings above it along. With
// default A, default B and a binding of B's push, the cut at B leaves only A.
DbResult DbUsePop()
{
    DbCatalogChanged();
    for (size_t depth = gEngine.useStack.size(); depth > 0; --depth) {
        if (gEngine.useStack[depth - 1].table == kDefaultDb) {
            gEngine.useStack.resize(depth - 1);
            return DbResult::Ok;
        }
    }
    return DbResult::DatabaseNotOpen;
}

FourCc DbCurrentDatabase()
{
    for (auto entry = gEngine.useStack.rbegin(); entry != gEngine.useStack.rend(); ++entry)
        if (entry->table == kDefaultDb)
            return entry->database;
    return kDefaultDb;
}

// The newest binding of the table wins, even one from an older push with other defaults above it.
// A binding to kDefaultDb sends the table to the current default, and so overrides an older
// binding.
FourCc DbUseLookup(FourCc table)
{
    for (auto entry = gEngine.useStack.rbegin(); entry != gEngine.useStack.rend(); ++entry)
        if (entry->table == table && table != kDefaultDb)
            return entry->database != kDefaultDb ? entry->database : DbCurrentDatabase();
    return DbCurrentDatabase();
}

DbUseScope::DbUseScope(FourCc database, std::span<const DbTableId> bindings) : result_(DbResult::Ok), pushed_(false)
{
    // A push refused for a full stack may still have left its default entry, which the scope then pops.
    const size_t depth = gEngine.useStack.size();
    result_ = DbUsePush(database, bindings);
    // The depth is compared instead of the result, so the scope pops exactly when an entry was
    // left.
    pushed_ = gEngine.useStack.size() > depth;
}

DbUseScope::~DbUseScope()
{
    // This pops the topmost push, whichever it is, so pushes made inside the scope have to be
    // popped before it ends.
    if (pushed_)
        static_cast<void>(DbUsePop());
}

DbResult DbLookupTable(DbTableId id, DbTable*& table)
{
    // Every statement looks its tables up on every run: the engine's own thread keeps what it found while nothing
    // that an answer rests on has changed.
    const bool owner = std::this_thread::get_id() == gEngine.owner;
    // Read before the search, so an entry is never stored under a newer state than the one it was
    // found in.
    const uint64_t catalog = gEngine.catalog.load(std::memory_order_acquire);
    constexpr uint32_t kSpread = 0x9E3779B1u;
    const uint32_t hash = (static_cast<uint32_t>(id.table) ^ static_cast<uint32_t>(id.database) * kSpread) * kSpread;
    FoundTable& memo = gEngine.foundTables[hash >> (32 - std::bit_width(kFoundTables - 1))];
    // The id is compared as the caller gave it, with a default database still unresolved. That
    // works because every push and pop moves the catalog on.
    if (owner && memo.catalog == catalog && memo.table == id.table && memo.database == id.database) {
        table = memo.found;
        return DbResult::Ok;
    }
    table = nullptr;
    const FourCc code = id.database == kDefaultDb ? DbUseLookup(id.table) : id.database;
    DbDatabase* database = code == kDefaultDb ? nullptr : DbFindDatabase(code);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    table = database->Find(id.table);
    if (table == nullptr)
        return DbResult::NoSuchTable;
    // Only a table that was found is kept. Failures are searched again on each call.
    if (owner)
        memo = {catalog, id.database, id.table, table};
    return DbResult::Ok;
}

// ---------------------------------------------------------------------------------------------------------------------
// Update callbacks

DbResult DbRegisterUpdateCallback(DbUpdateCallback callback, FourCc id)
{
    UpdateCallbackEntry* free = nullptr;
    // The whole array is searched for the id before the first free entry is used, since a
    // duplicate may sit behind a gap.
    for (UpdateCallbackEntry& entry : gEngine.updateCallbacks) {
        if (entry.id == id)
            return DbResult::CallbackIdInUse;  // also id 0 while an entry is free
        if (entry.id == FourCc{0} && free == nullptr)
            free = &entry;
    }
    if (free == nullptr)
        return DbResult::OutOfMemory;
    free->id = id;
    free->callback = std::move(callback);
    return DbResult::Ok;
}

DbResult DbUnregisterUpdateCallback(FourCc id)
{
    for (UpdateCallbackEntry& entry : gEngine.updateCallbacks) {
        if (entry.id == id && id != FourCc{0}) {
            entry = {};
            return DbResult::Ok;
        }
    }
    return DbResult::NoSuchCallback;
}

// The pointer leads into the registry itself and holds only until the id is unregistered or the
// engine starts afresh.
const DbUpdateCallback* DbFindUpdateCallback(FourCc id)
{
    for (const UpdateCallbackEntry& entry : gEngine.updateCallbacks)
        if (entry.id == id && id != FourCc{0})
            return &entry.callback;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------------
// Checksums

namespace {

/// The saved tables of a database, all or those listed, in table order.
std::vector<const DbTable*> SavedTables(const DbDatabase& database, const DbTableFilter& filter)
{
    std::vector<const DbTable*> tables;
    for (const std::unique_ptr<DbTable>& table : database.tables) {
        if ((table->flags & kTableSaved) == 0)
            continue;
        // A filter that is present but empty selects nothing, unlike an absent one. Listed codes
        // without a saved table are passed over, and the order of the list has no effect.
        if (filter && std::find(filter->begin(), filter->end(), table->code) == filter->end())
            continue;
        tables.push_back(table.get());
    }
    return tables;
}

}  // namespace

DbResult DbChecksum(FourCc code, uint32_t& checksum)
{
    // Set before the look-up, so a failed call still leaves a defined value.
    checksum = kCrcStart;
    const DbDatabase* database = DbFindDatabase(code);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    // What a deleted row left in its slot counts too, so two databases with equal live rows can
    // differ here. Tables without a record block are skipped.
    for (const DbTable* table : SavedTables(*database, std::nullopt))
        if (table->records)
            checksum = DbCrc({table->records, size_t{table->capacity} * table->width}, checksum);
    return DbResult::Ok;
}

DbResult DbChecksumTables(FourCc code, DbTableFilter tables, uint32_t& checksum)
{
    checksum = kCrcStart;
    const DbDatabase* database = DbFindDatabase(code);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    // One running value goes through all tables, so their order in the database counts.
    for (const DbTable* table : SavedTables(*database, tables))
        for (uint16_t slot = DbLiveFrom(*table, 0); slot != kNoSlot; slot = DbLiveFrom(*table, slot + 1u))
            checksum = DbCrc({table->Record(slot), table->width}, checksum);
    return DbResult::Ok;
}

DbResult DbContentChecksum(FourCc code, DbTableFilter tables, DbRowOrder order, uint32_t& checksum)
{
    checksum = kCrcStart;
    const DbDatabase* database = DbFindDatabase(code);
    if (database == nullptr)
        return DbResult::DatabaseNotOpen;
    std::vector<uint8_t> copy;
    std::vector<uint32_t> rowValues;
    for (const DbTable* table : SavedTables(*database, tables)) {
        copy.resize(table->width);
        rowValues.clear();
        for (uint16_t slot = DbLiveFrom(*table, 0); slot != kNoSlot; slot = DbLiveFrom(*table, slot + 1u)) {
            // The row is summed from a copy, because its text fields are overwritten below and the
            // table has to stay unchanged.
            std::memcpy(copy.data(), table->Record(slot), table->width);
            // A packed text counts by what it says, not by where it lies in the block.
            for (size_t i = 0; i < table->columns.size(); ++i) {
                const DbColumn& column = table->columns[i];
                if (!column.IsPacked() || DbGetBits(copy.data(), column.offset, 32, false) == 0xFFFFFFFF)
                    continue;
                // Read from the table's own record, not from the copy, whose earlier text fields
                // may already hold checksums.
                const std::string text = DbReadValue(*table, static_cast<uint8_t>(i), table->Record(slot)).Text();
                const uint32_t textCrc = DbCrc({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, kCrcStart);
                // The text's checksum replaces its position: two rows that say "abc" from
                // different places in the text block get the same row value.
                DbSetBits(copy.data(), column.offset, 32, textCrc);
            }
            rowValues.push_back(DbCrc(copy, kCrcStart));
        }
        // Sorting the row values makes slot order irrelevant within a table. The tables themselves
        // still count in their order.
        if (order == DbRowOrder::Ignored)
            std::sort(rowValues.begin(), rowValues.end());
        std::vector<uint8_t> bytes(rowValues.size() * sizeof(uint32_t));
        // The values are laid out low byte first, so the result doesn't depend on the machine's
        // byte order: 0x11223344 becomes 44 33 22 11.
        for (size_t i = 0; i < rowValues.size(); ++i)
            for (size_t b = 0; b < sizeof(uint32_t); ++b)
                bytes[i * sizeof(uint32_t) + b] = static_cast<uint8_t>(rowValues[i] >> (8 * b));
        checksum = DbCrc(bytes, checksum);
    }
    return DbResult::Ok;
}

}  // namespace tdb
