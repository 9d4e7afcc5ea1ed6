// Database images and table snapshots: loading and saving, at once or on a thread. docs/FORMATS.md has the layouts.
// An image is read and checked before any table is touched, so one that is refused changes nothing.
#pragma once

#include "tdb/result.h"
#include "tdb/streams.h"
#include "tdb/value.h"

#include <atomic>
#include <functional>

namespace tdb {

/// What happens to a table of the image that the database already has. Others are always created.
enum class DbLoadMode : int32_t {
    Replace = 0,  ///< it is replaced; a load of the whole image drops every other table too
    AddOnly = 1,  ///< the load fails with TableExists
    AppendRows = 2,
    ReplaceRows = 3,  ///< it keeps its capacity, indexes and callbacks
};

[[nodiscard]] int32_t DbImageVersion();

/// Loads into an attached database.
DbResult DbLoadIntoOpen(FourCc database, DbIoOps& source, DbLoadMode mode);
DbResult DbLoadTableFromImage(FourCc database, FourCc table, DbIoOps& source, DbLoadMode mode);
DbResult DbLoadTablesFromImage(FourCc database, std::span<const FourCc> tables, DbIoOps& source, DbLoadMode mode);
DbResult DbLoadFromMemory(FourCc database, std::span<const uint8_t> image, DbLoadMode mode);
/// From one item of a resource file, which is left open or closed as it was found.
DbResult DbOpenFromResource(FourCc database, std::string_view fileName, int32_t item, DbLoadMode mode);

/// Writes the tables that are flagged as saved.
DbResult DbSave(FourCc database, DbIoOps& target);
DbResult DbSaveToMemory(FourCc database, std::vector<uint8_t>& image);

/// One table with its indexes, without checksums.
DbResult DbTableSnapshotWrite(DbTableId table, std::vector<uint8_t>& snapshot);
DbResult DbTableSnapshotSize(DbTableId table, size_t& size);
enum class DbIfExists { Keep, Replace };
/// A table that is replaced keeps its row callbacks.
DbResult DbTableFromSnapshot(DbTableId table, std::span<const uint8_t> snapshot, DbIfExists ifExists);

/// A load or save on another thread. It and its stream must outlive the thread. Until it ends, every other use of the
/// database fails with DatabaseBusy.
struct DbJob {
    FourCc database = FourCc::None;
    DbLoadMode mode = DbLoadMode::ReplaceRows;
    DbIoOps* stream = nullptr;
    std::function<void()> completion;  ///< optional; runs on the job's thread once the status is final
    /// JobQueued, then JobRunning, then the result; DatabaseNotOpen, JobAlreadyRunning or BadArgument (no stream)
    /// when it did not start.
    std::atomic<DbResult> status = DbResult::Ok;
};

/// Starts a thread that runs the given body.
using DbThreadStart = std::function<void(std::function<void()> body)>;
void DbLoadAsync(DbJob& job, const DbThreadStart& startThread);
void DbSaveAsync(DbJob& job, const DbThreadStart& startThread);

}  // namespace tdb
