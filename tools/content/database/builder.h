// Puts a database together from the schema, and gives its image. Faults are thrown as content::Error.
//
//     const Schema schema(job.source / "schema");
//     DatabaseBuilder stream(schema, Place::Stream);
//     stream.AddFixedRows(job.source / "tables");
//     stream.AddRow("COLL"_cc, {{"COID"_cc, 1}, {"CONA"_cc, "Harrow State"}});
//     WriteOutput(job, "strmdata.db", stream.Image());
#pragma once

#include "content/database/schema.h"

namespace content {

class DatabaseBuilder {
public:
    /// Without tables. The schema must outlive the builder.
    explicit DatabaseBuilder(const Schema& schema);
    /// With every table of that place, empty.
    DatabaseBuilder(const Schema& schema, Place place);
    DatabaseBuilder(const DatabaseBuilder&) = delete;
    DatabaseBuilder& operator=(const DatabaseBuilder&) = delete;
    ~DatabaseBuilder();

    /// Adds a table of the schema, with its declared capacity or another.
    void AddTable(core::FourCc table, std::optional<int32_t> capacity = {});
    [[nodiscard]] bool Has(core::FourCc table) const;

    /// Adds the rows of every <CODE>.csv below the folder whose table this database has.
    void AddFixedRows(const std::filesystem::path& folder);
    /// Missing fields are zero. An unknown field, a value that does not fit and a full table are faults.
    void AddRow(core::FourCc table, const tdb::DbValueList& values);

    /// The code under which the database is attached, for any other call of the engine.
    [[nodiscard]] core::FourCc Database() const { return database_; }
    [[nodiscard]] std::vector<uint8_t> Image() const;

private:
    const TableSchema& Declared(core::FourCc table) const;

    const Schema& schema_;
    core::FourCc database_ = core::FourCc::None;
};

}  // namespace content
