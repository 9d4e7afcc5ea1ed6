// Statements against SQLite's prepared statements, in one run, on the same 2,500 rows of 120 fields: a keyed select,
// a keyed update, a filtered scan without an index and an ordered cursor.
#include "tdb/database.h"
#include "tdb/query.h"
#include "tdb/tables.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace tdb;
using namespace core::literals;

constexpr FourCc kDatabase = "BNCH"_cc;
constexpr int32_t kRows = 2500;
constexpr int32_t kFields = 120;
// Rows are dealt out to the groups in turn, so each group holds 2500 / 50 = 50 rows.
constexpr int32_t kGroups = 50;
constexpr int32_t kFewGroups = 3;  ///< the ordered cursor covers these, about 150 rows

/// The fields besides KEYF, GRUP and VALA are filler of mixed widths, named F000 to F116.
FourCc Filler(int32_t i)
{
    // Each digit is its own character, with leading zeros kept: 7 gives "F007" and 116 gives
    // "F116".
    const std::string text = "F" + std::string(1, static_cast<char>('0' + i / 100)) +
                             std::string(1, static_cast<char>('0' + i / 10 % 10)) +
                             std::string(1, static_cast<char>('0' + i % 10));
    return core::ParseFourCc(text).value();
}

// Scatters the row numbers over 0 to 99999, so that ordering by VALA is not the order of
// insertion. The product is taken unsigned, where overflow wraps by definition: row 1 gives 35761,
// and row 2 wraps to 1013904226 and gives 4226.
int32_t Value(int32_t row)
{
    return static_cast<int32_t>((static_cast<uint32_t>(row) * 2654435761U) % 100000);
}

// Fills one table in each database with equal values, computed from the row and field numbers
// alone, so every run starts from the same data.
struct Tables {
    Tables()
    {
        static_cast<void>(DbInit(kGameDbConfig));
        static_cast<void>(DbAttach(kDatabase));
        std::vector<DbFieldDesc> fields{{"KEYF"_cc, DbValueType::Unsigned, 16},
                                        {"GRUP"_cc, DbValueType::Unsigned, 8},
                                        {"VALA"_cc, DbValueType::Signed, 32}};
        // The widths repeat every six fields: F000 has 1 bit, F005 has 32, and F006 has 1 again.
        constexpr uint32_t kWidths[] = {1, 3, 8, 12, 16, 32};
        for (int32_t i = 0; i < kFields - 3; ++i)
            fields.push_back({Filler(i), DbValueType::Unsigned, kWidths[i % std::size(kWidths)]});
        static_cast<void>(DbCreateTable({kDatabase, "ROWS"_cc}, fields, kRows));
        static_cast<void>(DbCreateIndex({kDatabase, "ROWS"_cc}, "KEYF"_cc, {{"KEYF"_cc}}, {}, DbUniqueness::Unique));

        sqlite3_open(":memory:", &sqlite);
        std::string create = "CREATE TABLE rows (keyf INTEGER, grup INTEGER, vala INTEGER";
        for (int32_t i = 0; i < kFields - 3; ++i)
            create += ", f" + std::to_string(i) + " INTEGER";
        // One call runs both statements, and the index is there before the rows, as on the other
        // side.
        sqlite3_exec(sqlite, (create + "); CREATE UNIQUE INDEX rows_keyf ON rows (keyf);").c_str(), nullptr, nullptr,
                     nullptr);
        // Without the surrounding transaction SQLite would commit each of the 2,500 rows on its
        // own.
        sqlite3_exec(sqlite, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        std::string sql = "INSERT INTO rows VALUES (?, ?, ?";
        for (int32_t i = 0; i < kFields - 3; ++i)
            sql += ", ?";
        // Compiled once with 3 + 117 = 120 parameters, then bound afresh for every row.
        sqlite3_prepare_v2(sqlite, (sql + ")").c_str(), -1, &insert, nullptr);

        // The inserts below name the table without its database, so the database has to be the one
        // in use while they run.
        const DbUseScope use(kDatabase);
        for (int32_t row = 0; row < kRows; ++row) {
            DbValueList values{{"KEYF"_cc, row}, {"GRUP"_cc, row % kGroups}, {"VALA"_cc, Value(row)}};
            sqlite3_bind_int(insert, 1, row);
            sqlite3_bind_int(insert, 2, row % kGroups);
            sqlite3_bind_int(insert, 3, Value(row));
            for (int32_t i = 0; i < kFields - 3; ++i) {
                const uint32_t width = kWidths[i % std::size(kWidths)];
                // Cuts the value to the field's width: row 300 in F002, which has 8 bits, gives
                // 302 & 255 = 46. The widest fields take a fixed mask of 31 bits, because shifting
                // a 32-bit one by 32 is undefined and the value must stay positive in a signed
                // integer.
                const int32_t filler = (row + i) & static_cast<int32_t>(width >= 31 ? 0x7FFFFFFF : (1U << width) - 1);
                values.Add(Filler(i), filler);
                // SQLite counts parameters from 1 and the named fields take the first three, so
                // F000 is parameter 4 and F116 is parameter 120.
                sqlite3_bind_int(insert, i + 4, filler);
            }
            static_cast<void>(DbInsertRow("ROWS"_cc, values));
            sqlite3_step(insert);
            // Makes the statement ready for the next row's bindings.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(sqlite, "COMMIT", nullptr, nullptr, nullptr);
    }

    // The caller finalizes the statement; it is null when the text does not compile.
    sqlite3_stmt* Prepare(const char* sql) const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(sqlite, sql, -1, &statement, nullptr);
        return statement;
    }

    sqlite3* sqlite = nullptr;
};

// The first call builds the tables and later calls return the same ones, so the updates of one
// benchmark stay visible to those that run after it.
Tables& Shared()
{
    static Tables tables;
    return tables;
}

void KeyedSelectDb(benchmark::State& state)
{
    // Must come before the scope, since the constructor is what starts the engine and attaches the
    // database. It also keeps the filling out of the timed loop.
    Shared();
    const DbUseScope use(kDatabase);
    int32_t key = 0;
    int32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DbExec("select VALA into ? from ROWS where KEYF = ?"_q, &value, key));
        // A step of 7 shares no factor with 2500, so every key is read once before key 0 comes
        // round again.
        key = (key + 7) % kRows;
    }
    // Marks the result as used, so that the compiler cannot drop the reads that produced it.
    benchmark::DoNotOptimize(value);
}
BENCHMARK(KeyedSelectDb);

void KeyedSelectSqlite(benchmark::State& state)
{
    sqlite3_stmt* select = Shared().Prepare("SELECT vala FROM rows WHERE keyf = ?");
    int32_t key = 0;
    int32_t value = 0;
    for (auto _ : state) {
        sqlite3_bind_int(select, 1, key);
        if (sqlite3_step(select) == SQLITE_ROW)
            value = sqlite3_column_int(select, 0);
        sqlite3_reset(select);
        key = (key + 7) % kRows;
    }
    benchmark::DoNotOptimize(value);
    sqlite3_finalize(select);
}
BENCHMARK(KeyedSelectSqlite);

void KeyedUpdateDb(benchmark::State& state)
{
    Shared();
    const DbUseScope use(kDatabase);
    int32_t key = 0;
    int32_t value = 0;
    for (auto _ : state) {
        // The rising value gives each row a new figure on every visit: key 0 gets 1 first and 2501
        // one round later. VALA is also what the ordered cursors sort by, so updates that ran
        // earlier change their order.
        benchmark::DoNotOptimize(DbExec("update ROWS set VALA = ? where KEYF = ?"_q, ++value, key));
        key = (key + 7) % kRows;
    }
}
BENCHMARK(KeyedUpdateDb);

void KeyedUpdateSqlite(benchmark::State& state)
{
    sqlite3_stmt* update = Shared().Prepare("UPDATE rows SET vala = ? WHERE keyf = ?");
    int32_t key = 0;
    int32_t value = 0;
    for (auto _ : state) {
        sqlite3_bind_int(update, 1, ++value);
        sqlite3_bind_int(update, 2, key);
        sqlite3_step(update);
        sqlite3_reset(update);
        key = (key + 7) % kRows;
    }
    sqlite3_finalize(update);
}
BENCHMARK(KeyedUpdateSqlite);

void FilteredScanDb(benchmark::State& state)
{
    Shared();
    const DbUseScope use(kDatabase);
    int32_t group = 0;
    int32_t count = 0;
    for (auto _ : state) {
        // Each pass counts one group of 50 rows, and the group moves on so that successive passes
        // look for different rows.
        count += DbCount("select * from ROWS where GRUP = ?"_q, group);
        group = (group + 1) % kGroups;
    }
    benchmark::DoNotOptimize(count);
}
BENCHMARK(FilteredScanDb);

void FilteredScanSqlite(benchmark::State& state)
{
    sqlite3_stmt* scan = Shared().Prepare("SELECT count(*) FROM rows WHERE grup = ?");
    int32_t group = 0;
    int32_t count = 0;
    for (auto _ : state) {
        sqlite3_bind_int(scan, 1, group);
        // A count always yields exactly one row, so a single step is enough.
        if (sqlite3_step(scan) == SQLITE_ROW)
            count += sqlite3_column_int(scan, 0);
        sqlite3_reset(scan);
        group = (group + 1) % kGroups;
    }
    benchmark::DoNotOptimize(count);
    sqlite3_finalize(scan);
}
BENCHMARK(FilteredScanSqlite);

void OrderedCursorDb(benchmark::State& state)
{
    Shared();
    const DbUseScope use(kDatabase);
    int32_t sum = 0;
    for (auto _ : state) {
        int32_t key = 0;
        // Groups 0, 1 and 2 pass, which makes 150 rows. The cursor is built inside the loop so
        // that each pass pays for the selection and the ordering too.
        DbScan scan("select KEYF into ? from ROWS where GRUP < ? order by VALA"_q, &key, kFewGroups);
        while (scan.Next())
            sum += key;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(OrderedCursorDb);

void OrderedCursorSqlite(benchmark::State& state)
{
    sqlite3_stmt* scan = Shared().Prepare("SELECT keyf FROM rows WHERE grup < ? ORDER BY vala");
    int32_t sum = 0;
    for (auto _ : state) {
        sqlite3_bind_int(scan, 1, kFewGroups);
        // Stepping to the end makes SQLite deliver all the rows, as the other cursor does; the
        // reset then lets the next pass start over.
        while (sqlite3_step(scan) == SQLITE_ROW)
            sum += sqlite3_column_int(scan, 0);
        sqlite3_reset(scan);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(scan);
}
BENCHMARK(OrderedCursorSqlite);

}  // namespace
