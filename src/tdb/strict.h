// Strict mode, for tests and the career driver: it reports the mistakes that the game answers with a status or a
// default that nobody may look at. It changes no result.
#pragma once

#include <functional>
#include <string>

namespace tdb {

enum class DbFault { BadStatement, UnknownTable, UnknownField, TableFull, ValueCut, CursorLeftOpen };

struct DbFaultReport {
    DbFault fault;
    std::string detail;     ///< "PLAY has no field PAEG"
    std::string statement;  ///< the statement that was running, if any
};

[[nodiscard]] std::string ToString(const DbFaultReport& report);

/// Turns strict mode on, or off with an empty handler. It lasts across DbShutdown and DbInit.
void DbSetStrictMode(std::function<void(const DbFaultReport&)> handler);

/// Reports every cursor that is open now. Closing a database does the same for its own.
void DbReportOpenCursors();

}  // namespace tdb
