// Where the engine's memory comes from, and the notices that it sends around its allocations.
#pragma once

#include "tdb/result.h"
#include "tdb/value.h"

namespace tdb {

/// Sends all of the engine's allocations to one heap, or with 0 to each database's own. Returns the previous setting.
int32_t DbSetAllocHeap(int32_t heap);
/// The heap manager's flags for the engine's allocations. Returns the previous ones.
uint32_t DbSetAllocFlags(uint32_t flags);

enum class DbNoticeCode : int32_t {
    EngineBlock = 0,   ///< before a block of the engine itself (its pools)
    DatabaseWork = 1,  ///< a database is attached, or an image load or save begins
    TableBlock = 2,    ///< before a table's record, records, index or row buffers
    TableScan = 3,     ///< a table is being set up from a scan
    Done = 4,          ///< after each of these, and at the end of an image load or save
};

/// Codes that do not apply are FourCc::None.
struct DbNotice {
    DbNoticeCode code;
    FourCc database = FourCc::None;
    FourCc table = FourCc::None;
};
using DbNoticeCallback = void (*)(const DbNotice& notice);
/// Sets the callback that hears of the engine's allocations; null leaves the current one.
void DbSetNoticeCallback(DbNoticeCallback callback);

}  // namespace tdb
