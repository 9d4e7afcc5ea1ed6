// Fixed rows of a table, read from content/tables/. docs/FORMATS.md describes the text.
#pragma once

#include "content/database/schema.h"

namespace content {

struct CsvRow {
    size_t line;
    tdb::DbValueList values;
};

/// The rows of one file, typed by the table's fields; throws content::Error.
[[nodiscard]] std::vector<CsvRow> ReadCsv(const std::filesystem::path& file, const TableSchema& table);

}  // namespace content
