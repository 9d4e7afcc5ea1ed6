// The one definition of every table, read from content/schema/. docs/FORMATS.md describes the text.
#pragma once

#include "tdb/tables.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

/// The databases that can hold a table.
enum class Place {
    Franchise,
    League,
    Standard,
    Stream,
    Conversation,
    Progression,
    Settings,
    User,
    Schedule,
    Team,
    Runtime,
    Playbook,
    RouteOptions,
};

struct IndexSchema {
    core::FourCc id;
    tdb::DbUniqueness uniqueness;
    tdb::DbOrder keys;
};

struct TableSchema {
    core::FourCc code;
    int32_t capacity = 0;
    std::vector<Place> places;
    std::vector<tdb::DbFieldDesc> fields;
    std::vector<IndexSchema> indexes;
    std::filesystem::path file;  ///< where it is declared
    size_t line = 0;

    [[nodiscard]] bool IsIn(Place place) const;
    [[nodiscard]] const tdb::DbFieldDesc* FindField(core::FourCc field) const;
};

class Schema {
public:
    /// Reads every .schema file below the folder; throws content::Error.
    explicit Schema(const std::filesystem::path& folder);

    [[nodiscard]] const std::vector<TableSchema>& Tables() const { return tables_; }
    [[nodiscard]] const TableSchema* Find(core::FourCc table) const;

private:
    std::vector<TableSchema> tables_;
};

}  // namespace content
