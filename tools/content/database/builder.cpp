/*
 * Builds a database inside the tdb engine and reads it back as bytes. The constructor attaches a
 * database under a free code, the other methods address the engine by that code, and the
 * destructor closes it. A table must be added before its rows, and rows from CSV files take the
 * same checked way through AddRow as single ones. Failed engine calls become Errors, except when
 * closing.
 */
#include "content/database/builder.h"

#include "content/common/job.h"
#include "content/database/csv.h"
#include "tdb/database.h"
#include "tdb/image.h"
#include "tdb/rows.h"

namespace content {
namespace {

using core::FourCc;
using tdb::DbResult;

void Require(DbResult result, const std::string& what)
{
    if (result != DbResult::Ok)
        throw Error(what + ": " + std::string(ToString(result)));
}

// Runs before the insert, so a fault can name the table, the field and the value, and no part of a
// bad row is stored.
void CheckValues(const TableSchema& table, const tdb::DbValueList& values)
{
    for (const auto& [field, value] : values) {
        const tdb::DbFieldDesc* column = table.FindField(field.code);
        if (column == nullptr)
            throw Error(ToString(table.code) + " has no field " + ToString(field.code));
        if (!DbValueFits(value, *column))
            throw Error(ToString(value) + " does not fit " + ToString(table.code) + "." + ToString(field.code));
    }
}

}  // namespace

DatabaseBuilder::DatabaseBuilder(const Schema& schema) : schema_(schema)
{
    // The engine is started only while it lists no database, so a builder made during the life of
    // another shares the running engine.
    if (tdb::DbListDatabases().empty())
        Require(tdb::DbInit(), "starting the database engine");
    Require(tdb::DbFreeDatabaseCode(database_), "making a database");
    Require(tdb::DbAttach(database_), "making a database");
}

// Once the delegated constructor has finished, the destructor will run even if AddTable throws
// here, so the database is still closed.
DatabaseBuilder::DatabaseBuilder(const Schema& schema, Place place) : DatabaseBuilder(schema)
{
    for (const TableSchema& table : schema.Tables()) {
        if (table.IsIn(place))
            AddTable(table.code);
    }
}

DatabaseBuilder::~DatabaseBuilder()
{
    // Closing fails only for a database that is gone already.
    static_cast<void>(tdb::DbClose(database_));
}

const TableSchema& DatabaseBuilder::Declared(FourCc table) const
{
    const TableSchema* declared = schema_.Find(table);
    if (declared == nullptr)
        throw Error("the schema has no table " + ToString(table));
    return *declared;
}

void DatabaseBuilder::AddTable(FourCc table, std::optional<int32_t> capacity)
{
    const TableSchema& declared = Declared(table);
    DbResult result = tdb::DbCreateTable({database_, table}, declared.fields, capacity.value_or(declared.capacity));
    for (const IndexSchema& index : declared.indexes)
        result = FirstFailure(result, DbCreateIndex({database_, table}, index.id, index.keys, {}, index.uniqueness));
    // The result is tested once, after every index has been tried, and the Error points to the
    // table's declaration in the schema.
    if (result != DbResult::Ok)
        throw Error(declared.file, declared.line, ToString(result));
}

bool DatabaseBuilder::Has(FourCc table) const
{
    return tdb::DbTableExists({database_, table});
}

void DatabaseBuilder::AddFixedRows(const std::filesystem::path& folder)
{
    for (const std::filesystem::path& file : FilesBelow(folder, ".csv")) {
        // The file's stem is the table's code. A stem that is no code becomes None, so one lookup
        // serves both cases.
        const TableSchema* table = schema_.Find(core::ParseFourCc(file.stem().string()).value_or(FourCc::None));
        if (table == nullptr)
            throw Error(file, "the schema has no table of this name");
        // Tables of the schema that this database lacks are passed over unread, so one folder can
        // serve several databases.
        if (!Has(table->code))
            continue;
        for (const CsvRow& row : ReadCsv(file, *table)) {
            try {
                AddRow(table->code, row.values);
            } catch (const Error& error) {
                // AddRow knows no file, so the place is put in front of its message here. Errors
                // from ReadCsv already carry theirs and arise outside the try block.
                throw Error(file, row.line, error.what());
            }
        }
    }
}

void DatabaseBuilder::AddRow(FourCc table, const tdb::DbValueList& values)
{
    CheckValues(Declared(table), values);
    Require(tdb::DbInsertRow({database_, table}, values), "adding a row to " + ToString(table));
}

std::vector<uint8_t> DatabaseBuilder::Image() const
{
    std::vector<uint8_t> image;
    Require(tdb::DbSaveToMemory(database_, image), "writing a database image");
    return image;
}

}  // namespace content
