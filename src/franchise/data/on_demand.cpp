#include "franchise/data/on_demand.h"

#include "franchise/data/work_section.h"
#include "franchise/records/setup/team_data.h"
#include "tdb/image.h"
#include "tdb/memory.h"
#include "tdb/streams.h"
#include "tdb/tables.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace franchise {
namespace {

constexpr size_t kDataFileCount = 3;
constexpr size_t kTrackedTableLimit = 40;
/// How many old tables one full list gives up at a time.
constexpr size_t kEvictionBatch = 10;

struct TrackedTable {
    FourCc database;
    FourCc table;
    bool droppable;
    int32_t scopes = 0;  ///< the OnDemandTable scopes that use it: a full list never gives it up meanwhile
};

/// A table as it stood when it was loaded from a data file.
struct LoadedTable {
    std::string file;
    tdb::DbTableStamp stamp;
};

/// One key for a table of one database. Rule lookups ask after their tables' loads over and over, so the loads are
/// found by hashing rather than by a walk down the list.
uint64_t LoadedKey(FourCc database, FourCc table)
{
    return uint64_t{static_cast<uint32_t>(database)} << 32 | static_cast<uint32_t>(table);
}

struct OnDemandState {
    std::array<std::string, kDataFileCount> files;
    size_t fileCount = 1;  ///< the first place belongs to DbSetFirstDataFile
    core::MemHeapId loadHeap = core::MemHeapId::Default;
    core::MemFlags loadFlags = core::MemFlags::HighEnd;
    bool tracking = false;
    bool defaultDroppable = true;
    std::vector<TrackedTable> tracked;                 ///< oldest first; never more than kTrackedTableLimit
    std::unordered_map<uint64_t, LoadedTable> loaded;  ///< the last load of each table from a file, by LoadedKey
};

OnDemandState state;

/// The database that a table of the default one is really in, so that one table has one entry.
FourCc Resolved(DbTableId table)
{
    return table.database == kDefaultDb ? DbUseLookup(table.table) : table.database;
}

auto FindTracked(FourCc database, FourCc table)
{
    return std::ranges::find_if(
        state.tracked, [&](const TrackedTable& entry) { return entry.database == database && entry.table == table; });
}

core::MemHeapId EffectiveLoadHeap()
{
    return state.loadHeap == core::MemHeapId::Default ? core::MemHeapId::Main : state.loadHeap;
}

/// Makes room in a full list by giving up old droppable tables; those that a cursor reads are passed over.
DbResult EvictOldTables()
{
    size_t unloaded = 0;
    size_t index = 0;
    while (index < state.tracked.size() && unloaded < kEvictionBatch) {
        TrackedTable& entry = state.tracked[index];
        if (entry.scopes > 0) {
            ++index;
            continue;
        }
        const bool wasDroppable = entry.droppable;
        entry.droppable = true;
        const DbResult result = DbUnloadTable({entry.database, entry.table});
        if (result == DbResult::TableInUse) {
            entry.droppable = wasDroppable;
            ++index;
            continue;
        }
        DB_TRY(result);
        ++unloaded;  // the entry is gone, so the same index holds the next one
    }
    return DbResult::Ok;
}

/// Records a table that has just been loaded. Only a load that succeeded makes a full list give up old tables; when
/// every one of them is being read, the new table goes again, so that the list never holds more than its limit.
DbResult TrackLoadedTable(FourCc database, FourCc table)
{
    DbResult result = DbResult::Ok;
    if (state.tracked.size() >= kTrackedTableLimit)
        result = EvictOldTables();
    if (state.tracked.size() >= kTrackedTableLimit) {
        result = FirstFailure(result, DbResult::OutOfMemory);
        return FirstFailure(result, tdb::DbDropTable({database, table}));
    }
    state.tracked.push_back({database, table, state.defaultDroppable});
    return result;
}

DbResult LoadFromFile(FourCc database, FourCc table, const std::string& file)
{
    const std::unique_ptr<tdb::DbIoOps> stream = tdb::DbFileStream(file);
    return tdb::DbLoadTableFromImage(database, table, *stream, DbLoadMode::ReplaceRows);
}

}  // namespace

void DbSetFirstDataFile(std::string_view name)
{
    state.files = {};
    state.files[0] = name;
    state.fileCount = 1;
    state.tracked.clear();
    state.loaded.clear();
}

DbResult DbAddDataFile(std::string_view name)
{
    if (state.fileCount >= kDataFileCount)
        return DbResult::OutOfMemory;
    state.files[state.fileCount++] = name;
    return DbResult::Ok;
}

void DbClearDataFiles()
{
    state.files = {};
    state.fileCount = 1;
    state.tracked.clear();
    state.loaded.clear();
}

const std::string& DbDataFileName(DataFile file)
{
    static const std::string kNone;
    const auto index = static_cast<size_t>(file);
    return index < kDataFileCount ? state.files[index] : kNone;
}

core::MemHeapId DbSetLoadHeap(core::MemHeapId heap)
{
    state.loadHeap = heap;
    return static_cast<core::MemHeapId>(tdb::DbSetAllocHeap(static_cast<int32_t>(heap)));
}

core::MemHeapId DbLoadHeap()
{
    return EffectiveLoadHeap();
}

core::MemFlags DbSetLoadAllocFlags(core::MemFlags flags)
{
    return std::exchange(state.loadFlags, flags);
}

bool DbSetTableTracking(bool on)
{
    return std::exchange(state.tracking, on);
}

bool DbSetDefaultDroppable(bool droppable)
{
    return std::exchange(state.defaultDroppable, droppable);
}

DbResult DbLoadTable(DbTableId table, DataFile file)
{
    const DbResult found = tdb::DbFindTable(table);
    if (found != DbResult::NoSuchTable)
        return found;  // Ok when it is there; a database that is not attached can't take it
    const FourCc database = Resolved(table);
    const std::string& fileName = DbDataFileName(file);
    if (fileName.empty())
        return DbResult::ResourceMissing;

    const WorkSection section("DbLoad", EffectiveLoadHeap(), state.loadFlags);
    DB_TRY(LoadFromFile(database, table.table, fileName));
    // A table that is loaded on demand is never written back with its database, whatever else fails.
    DbResult result = tdb::DbTableSetSaveFlag({database, table.table}, tdb::DbSaveFlag::NotSaved);
    if (state.tracking)
        result = FirstFailure(result, TrackLoadedTable(database, table.table));
    DB_TRY(result);
    tdb::DbTableStamp stamp;
    DB_TRY(tdb::DbTableStampOf({database, table.table}, stamp));
    state.loaded[LoadedKey(database, table.table)] = {fileName, stamp};
    return DbResult::Ok;
}

bool DbTableAsLoaded(DbTableId table, DataFile file)
{
    tdb::DbTableStamp stamp;
    return tdb::DbTableStampOf({Resolved(table), table.table}, stamp) == DbResult::Ok &&
           DbTableAsLoaded(table, file, stamp);
}

bool DbTableAsLoaded(DbTableId table, DataFile file, const tdb::DbTableStamp& stamp)
{
    const FourCc database = Resolved(table);
    const std::string& fileName = DbDataFileName(file);
    // A stamp names one table of the program's life, so an entry with the same stamp is of this very table.
    const auto entry = state.loaded.find(LoadedKey(database, table.table));
    return entry != state.loaded.end() && stamp == entry->second.stamp && !fileName.empty() &&
           entry->second.file == fileName;
}

DbResult DbLoadTableIfMissing(DbTableId table, DataFile file)
{
    if (tdb::DbTableExists(table))
        return DbResult::TableExists;
    return DbLoadTable(table, file);
}

DbResult DbUnloadTable(DbTableId table)
{
    const FourCc database = Resolved(table);
    const auto entry = FindTracked(database, table.table);
    const bool droppable = entry != state.tracked.end() ? entry->droppable : state.defaultDroppable;
    if (!droppable)
        return DbResult::Ok;
    if (tdb::DbTableExists({database, table.table}))
        DB_TRY(tdb::DbDropTable({database, table.table}));
    if (entry != state.tracked.end())
        state.tracked.erase(entry);
    return DbResult::Ok;
}

bool DbSetTableDroppable(DbTableId table, bool droppable)
{
    const auto entry = FindTracked(Resolved(table), table.table);
    if (entry == state.tracked.end())
        return false;
    return std::exchange(entry->droppable, droppable);
}

DbResult DbUnloadAllTables()
{
    // One pass over a copy: a table that can't be dropped stays tracked instead of being tried for ever.
    const std::vector<TrackedTable> tables = state.tracked;
    DbResult first = DbResult::Ok;
    for (const TrackedTable& table : tables) {
        const auto entry = FindTracked(table.database, table.table);
        if (entry == state.tracked.end())
            continue;
        entry->droppable = true;
        first = FirstFailure(first, DbUnloadTable({table.database, table.table}));
    }
    return first;
}

OnDemandTable::OnDemandTable(DbTableId table, DataFile file) : table_(table)
{
    if (!tdb::DbTableExists(table)) {
        result_ = DbLoadTable(table, file);
        held_ = result_ == DbResult::Ok;
    }
    // Whoever loaded it, the table stays while the scope lasts, even when later loads fill the tracked list.
    const auto entry = FindTracked(Resolved(table), table.table);
    if (entry != state.tracked.end())
        ++entry->scopes;
}

OnDemandTable::~OnDemandTable()
{
    const auto entry = FindTracked(Resolved(table_), table_.table);
    if (entry != state.tracked.end() && entry->scopes > 0)
        --entry->scopes;
    // A table that some cursor still reads stays, and the last user's unload takes it. A failed unload (in a
    // destructor, with nobody to tell) leaves a table that is never saved and that the next load takes as it is.
    if (held_ && !tdb::DbTableInUse(table_))
        static_cast<void>(DbUnloadTable(table_));
}

DbResult DbCopyTablesByMask(FourCc source, FourCc target, uint32_t mask)
{
    std::vector<FourCc> sourceTables;
    DB_TRY(tdb::DbListTables(source, sourceTables));
    const auto inSource = [&](FourCc table) { return std::ranges::find(sourceTables, table) != sourceTables.end(); };

    std::vector<FourCc> handled;
    for (size_t bit = 0; bit < kTeamDataTableCount; ++bit) {
        if ((mask & (1u << bit)) == 0)
            continue;
        const FourCc table = TeamDataTableCode(bit);
        if (!inSource(table))
            continue;
        DB_TRY(tdb::DbDelete(tdb::DbTableList(target, table), {}));
        DB_TRY(AllowNoRow(tdb::DbCopyRows({source, table}, {target, table})));
        handled.push_back(table);
    }
    for (const FourCc table : sourceTables) {
        if (std::ranges::find(handled, table) == handled.end() && tdb::DbTableExists({target, table}))
            DB_TRY(tdb::DbDropTable({target, table}));
    }
    return DbResult::Ok;
}

}  // namespace franchise
