// Statements through DbExec against in-memory SQLite with prepared statements, on one table of 2,500 rows and 120
// fields: a keyed select, a keyed update, a filtered scan without an index, and an ordered cursor.
#include "tdb/database.h"
#include "tdb/query.h"
#include "tdb/tables.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>
#include <string>

namespace {

using namespace tdb;
using namespace core::literals;

constexpr int kRows = 2500;
constexpr int kFields = 120;
// Random values run from 0 to 999, so they fit the 10 bits that the filler fields are declared
// with, whose largest value is 1023.
constexpr uint32_t kFieldLimit = 1000;
constexpr uint32_t kFilterBound = 100;  ///< a tenth of the rows pass the filter

// Builds the code from three decimal digits, padded with zeros so that it always has four
// characters: 60 gives "F060" and 118 gives "F118". The index must stay within 0 to 999, or the
// first digit leaves the range of '0' to '9'.
FourCc FieldCode(int i)
{
    const std::string text = "F" + std::string(1, static_cast<char>('0' + i / 100)) +
                             static_cast<char>('0' + i / 10 % 10) + static_cast<char>('0' + i % 10);
    return core::ParseFourCc(text).value();
}

// Holds both databases with the same rows, so that each pair of benchmarks asks its question of
// equal data.
struct Setup {
    Setup()
    {
        (void)DbInit();
        (void)DbAttach("BNCH"_cc);
        (void)DbUsePush("BNCH"_cc);
        // Sixteen bits are ample for the keys, which run from 0 to 2499.
        std::vector<DbFieldDesc> fields{{"KEYF"_cc, DbValueType::Unsigned, 16}};
        std::string create = "create table BNCH (KEYF integer";
        // KEYF is one of the 120 fields, so the filler stops at F118. The SQLite columns are made
        // in the same order, which the inserts below rely on because they name no columns.
        for (int i = 0; i < kFields - 1; ++i) {
            fields.push_back({FieldCode(i), DbValueType::Unsigned, 10});
            create += ", " + ToString(FieldCode(i)) + " integer";
        }
        create += ")";
        (void)DbCreateTable("BNCH"_cc, fields, kRows);
        (void)DbCreateIndex("BNCH"_cc, "KEIX"_cc, {{"KEYF"_cc}}, {}, DbUniqueness::Unique);

        sqlite3_open(":memory:", &sqlite);
        sqlite3_exec(sqlite, create.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(sqlite, "create unique index KEIX on BNCH (KEYF)", nullptr, nullptr, nullptr);
        // One transaction around all the inserts spares SQLite a commit for every row.
        sqlite3_exec(sqlite, "begin", nullptr, nullptr, nullptr);
        // The fixed seed gives the same rows in every run, since the standard defines the sequence
        // of this generator.
        std::mt19937 random(7);
        for (uint32_t row = 0; row < kRows; ++row) {
            DbValueList values{{"KEYF"_cc, row}};
            std::string insert = "insert into BNCH values (" + std::to_string(row);
            for (int i = 0; i < kFields - 1; ++i) {
                // Drawn once and given to both tables; a second draw for SQLite would make the
                // rows differ.
                const uint32_t value = static_cast<uint32_t>(random() % kFieldLimit);
                values.Add(FieldCode(i), value);
                insert += "," + std::to_string(value);
            }
            (void)DbInsertRow("BNCH"_cc, values);
            sqlite3_exec(sqlite, (insert + ")").c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(sqlite, "commit", nullptr, nullptr, nullptr);
    }
    ~Setup()
    {
        // SQLite refuses to close a connection that still has unfinalized statements, so every
        // benchmark finalizes its own before it returns.
        sqlite3_close(sqlite);
        DbShutdown();
    }

    // The caller owns the statement and must finalize it. It stays null when SQLite cannot compile
    // the text.
    sqlite3_stmt* Prepare(const char* sql) const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(sqlite, sql, -1, &statement, nullptr);
        return statement;
    }

    sqlite3* sqlite = nullptr;
};

Setup& Tables()
{
    // Built by the first caller and kept until the process ends, so all the benchmarks share one
    // filling of the tables.
    static Setup setup;
    return setup;
}

void KeyedSelectDb(benchmark::State& state)
{
    // Called ahead of the loop so that filling the tables is not timed.
    Tables();
    uint32_t key = 0;
    uint32_t value = 0;
    for (auto _ : state) {
        // 7 and 2500 share no factor, so the walk visits all 2,500 keys before one repeats: 7, 14,
        // up to 2499, then 6.
        key = (key + 7) % kRows;
        benchmark::DoNotOptimize(DbExec("select F060 into ? from BNCH where KEYF = ?"_q, &value, key));
    }
}

void KeyedSelectSqlite(benchmark::State& state)
{
    sqlite3_stmt* statement = Tables().Prepare("select F060 from BNCH where KEYF = ?");
    uint32_t key = 0;
    for (auto _ : state) {
        key = (key + 7) % kRows;
        sqlite3_bind_int(statement, 1, static_cast<int>(key));
        if (sqlite3_step(statement) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int(statement, 0));
        // A statement must be reset before it can be bound again; without this the next bind fails
        // and the old key stays.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

void KeyedUpdateDb(benchmark::State& state)
{
    Tables();
    uint32_t key = 0;
    for (auto _ : state) {
        key = (key + 7) % kRows;
        // The remainder keeps the new value within the field's 10 bits: key 2499 writes 499. No
        // other benchmark here reads F061, so the updates do not change what the others find.
        benchmark::DoNotOptimize(DbExec("update BNCH set F061 = ? where KEYF = ?"_q, key % kFieldLimit, key));
    }
}

void KeyedUpdateSqlite(benchmark::State& state)
{
    sqlite3_stmt* statement = Tables().Prepare("update BNCH set F061 = ? where KEYF = ?");
    uint32_t key = 0;
    for (auto _ : state) {
        key = (key + 7) % kRows;
        sqlite3_bind_int(statement, 1, static_cast<int>(key % kFieldLimit));
        sqlite3_bind_int(statement, 2, static_cast<int>(key));
        benchmark::DoNotOptimize(sqlite3_step(statement));
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

// F071 is unsigned, so the second condition holds for every row: it adds a comparison to the rows
// but leaves the count to F070 alone.
void FilteredScanDb(benchmark::State& state)
{
    Tables();
    int32_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DbExec("select count(*) into ? from BNCH where F070 < ? and F071 >= ?"_q, &count, kFilterBound, 0u));
}

void FilteredScanSqlite(benchmark::State& state)
{
    sqlite3_stmt* statement = Tables().Prepare("select count(*) from BNCH where F070 < ? and F071 >= ?");
    for (auto _ : state) {
        sqlite3_bind_int(statement, 1, static_cast<int>(kFilterBound));
        sqlite3_bind_int(statement, 2, 0);
        if (sqlite3_step(statement) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int(statement, 0));
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

void OrderedCursorDb(benchmark::State& state)
{
    Tables();
    uint32_t key = 0;
    uint32_t value = 0;
    for (auto _ : state) {
        // The cursor is made anew in each pass, so the time covers the filter and the ordering as
        // well as the steps. About 250 rows pass the filter.
        DbScan scan("select KEYF into ?, F081 into ? from BNCH where F080 < ? order by F081 desc"_q, &key, &value,
                    kFilterBound);
        while (scan.Next())
            benchmark::DoNotOptimize(value);
    }
}

void OrderedCursorSqlite(benchmark::State& state)
{
    sqlite3_stmt* statement = Tables().Prepare("select KEYF, F081 from BNCH where F080 < ? order by F081 desc");
    for (auto _ : state) {
        sqlite3_bind_int(statement, 1, static_cast<int>(kFilterBound));
        // Column 1 is F081, the counterpart of the value that the other cursor reads.
        while (sqlite3_step(statement) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int(statement, 1));
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

BENCHMARK(KeyedSelectDb);
BENCHMARK(KeyedSelectSqlite);
BENCHMARK(KeyedUpdateDb);
BENCHMARK(KeyedUpdateSqlite);
BENCHMARK(FilteredScanDb);
BENCHMARK(FilteredScanSqlite);
BENCHMARK(OrderedCursorDb);
BENCHMARK(OrderedCursorSqlite);

}  // namespace
