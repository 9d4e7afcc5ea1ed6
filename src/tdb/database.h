// The engine, the databases attached to it, and the use stack that chooses the default one.
// All of it belongs to the main thread; only a background job (tdb/image.h) works elsewhere.
#pragma once

#include "tdb/result.h"
#include "tdb/value.h"

#include <optional>

namespace tdb {

/// Orders two texts, of which at most `limit` characters count: below, at or above zero.
using DbCompareFn = int (*)(std::string_view a, std::string_view b, size_t limit);

struct DbPoolSize {
    uint16_t first;
    uint16_t growth;  ///< 0: the pool may not grow
};

struct DbConfig {
    DbPoolSize cursors{10, 10};
    DbCompareFn compareTexts = nullptr;  ///< null: byte by byte
};

/// The game's settings: at most 25 cursors are open at a time.
inline constexpr DbConfig kGameDbConfig{.cursors = {25, 0}};

/// Starts the engine afresh, without databases or callbacks.
DbResult DbInit(const DbConfig& config = {});
/// Closes every database; does nothing when the engine is not started.
void DbShutdown();
void DbSetCompareFn(DbCompareFn compare);
[[nodiscard]] std::string_view DbVersionText();
[[nodiscard]] std::string_view DbBuildDate();

/// Adds an empty database.
DbResult DbAttach(FourCc database);
DbResult DbRename(FourCc from, FourCc to);
/// Closes the database's cursors and drops its tables. The use stack stays as it is.
DbResult DbClose(FourCc database);
[[nodiscard]] bool DbIsOpen(FourCc database);
/// In the order they were attached.
[[nodiscard]] std::vector<FourCc> DbListDatabases();
/// A code for a temporary database.
DbResult DbFreeDatabaseCode(FourCc& code);

/// Makes a database the default one. Each binding sends one table's look-ups to another database meanwhile.
DbResult DbUsePush(FourCc database, std::span<const DbTableId> bindings = {});
DbResult DbUsePop();
/// kDefaultDb when the stack is empty.
[[nodiscard]] FourCc DbCurrentDatabase();
/// The database in which a table is looked for by default.
[[nodiscard]] FourCc DbUseLookup(FourCc table);

/// A database as the default one for the length of a scope.
class DbUseScope {
public:
    explicit DbUseScope(FourCc database, std::span<const DbTableId> bindings = {});
    DbUseScope(const DbUseScope&) = delete;
    DbUseScope& operator=(const DbUseScope&) = delete;
    ~DbUseScope();

    DbResult Result() const { return result_; }

private:
    DbResult result_;
    bool pushed_;
};

// Checksums over the tables that are saved with the database: all of them, or those listed.

using DbTableFilter = std::optional<std::span<const FourCc>>;
enum class DbRowOrder { Ignored, Counts };

/// Over the whole record blocks, free slots included.
DbResult DbChecksum(FourCc database, uint32_t& checksum);
/// Over the live rows in slot order.
DbResult DbChecksumTables(FourCc database, DbTableFilter tables, uint32_t& checksum);
/// Over what the rows say, wherever their packed texts lie.
DbResult DbContentChecksum(FourCc database, DbTableFilter tables, DbRowOrder order, uint32_t& checksum);

}  // namespace tdb
