// Background loads and saves: a database is marked busy, and a thread that the requester starts does the work.
#include "tdb/image.h"
#include "tdb/internal/storage.h"

namespace tdb {

namespace {

enum class Direction { Load, Save };

void RunJob(DbJob& job, Direction direction)
{
    job.status.store(DbResult::JobRunning);
    const DbResult result = direction == Direction::Load ? DbLoadIntoOpen(job.database, *job.stream, job.mode)
                                                         : DbSave(job.database, *job.stream);
    job.status.store(result);
    if (job.completion)
        job.completion();
}

void Request(DbJob& job, const DbThreadStart& startThread, Direction direction)
{
    job.status.store(DbResult::JobQueued);
    if (job.stream == nullptr) {
        job.status.store(DbResult::BadArgument);  // nothing to read or write: not a database that is missing
        return;
    }
    DbDatabase* database = job.database == kDefaultDb ? nullptr : DbFindDatabase(job.database);
    if (database == nullptr) {
        job.status.store(DbResult::DatabaseNotOpen);
        return;
    }
    uint8_t idle = 0;
    if (!database->state.compare_exchange_strong(idle, 1)) {
        job.status.store(DbResult::JobAlreadyRunning);
        return;
    }
    startThread([&job, direction] { RunJob(job, direction); });
}

}  // namespace

void DbLoadAsync(DbJob& job, const DbThreadStart& startThread)
{
    Request(job, startThread, Direction::Load);
}

void DbSaveAsync(DbJob& job, const DbThreadStart& startThread)
{
    Request(job, startThread, Direction::Save);
}

}  // namespace tdb
