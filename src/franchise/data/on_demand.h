// Reference tables that stay in three read-only data files until they are needed. A table loaded from there is never
// saved with its database. During bulk work the loaded tables are tracked, so that they stay until the work is done.
#pragma once

#include "core/memory/heap.h"
#include "franchise/data/db.h"
#include "tdb/tables.h"

namespace franchise {

/// The schema's places `stream`, `conversation` and `progression`.
enum class DataFile : size_t { Stream, Conversation, Progression };

/// Registers the first file, and forgets all others and all tracked tables.
void DbSetFirstDataFile(std::string_view name);
/// OutOfMemory when all three are registered.
DbResult DbAddDataFile(std::string_view name);
void DbClearDataFiles();
[[nodiscard]] const std::string& DbDataFileName(DataFile file);

/// Where loaded tables go. The heap becomes the engine's at once, and the engine's previous one is returned.
core::MemHeapId DbSetLoadHeap(core::MemHeapId heap);
[[nodiscard]] core::MemHeapId DbLoadHeap();
/// These three return the previous setting.
core::MemFlags DbSetLoadAllocFlags(core::MemFlags flags);
bool DbSetTableTracking(bool on);
bool DbSetDefaultDroppable(bool droppable);

/// Ok, and nothing done, when the table is there already.
DbResult DbLoadTable(DbTableId table, DataFile file = DataFile::Stream);
/// TableExists when it is there already.
DbResult DbLoadTableIfMissing(DbTableId table, DataFile file = DataFile::Stream);
/// Whether the table was loaded from that data file, whoever loaded it, and has not changed since: its rows are then
/// the file's, as they are at every such load.
[[nodiscard]] bool DbTableAsLoaded(DbTableId table, DataFile file);
/// The same for a table whose stamp is known already.
[[nodiscard]] bool DbTableAsLoaded(DbTableId table, DataFile file, const tdb::DbTableStamp& stamp);
/// Drops the table if it is droppable. TableInUse while a cursor reads it.
DbResult DbUnloadTable(DbTableId table);
/// Returns the previous flag; false for a table that is not tracked.
bool DbSetTableDroppable(DbTableId table, bool droppable);
/// Drops every tracked table, droppable or not. Those that can't be dropped stay tracked.
DbResult DbUnloadAllTables();

/// A table for the length of a scope; declare it before any scan of the table. One that was there before is left there.
///
///     const OnDemandTable weights("CECI"_cc);
///     DB_TRY(weights.Result());
class OnDemandTable {
public:
    explicit OnDemandTable(DbTableId table, DataFile file = DataFile::Stream);
    OnDemandTable(const OnDemandTable&) = delete;
    OnDemandTable& operator=(const OnDemandTable&) = delete;
    ~OnDemandTable();

    DbResult Result() const { return result_; }
    /// Whether this object loaded the table, which then held its file's rows as they stand there.
    [[nodiscard]] bool LoadedHere() const { return held_; }

private:
    DbTableId table_;
    bool held_ = false;
    DbResult result_ = DbResult::Ok;
};

/// Gives the target the source's rows of the team-data tables in the mask (TeamTables), and drops from the target
/// every other table that the source has.
DbResult DbCopyTablesByMask(FourCc source, FourCc target, uint32_t mask);

}  // namespace franchise
