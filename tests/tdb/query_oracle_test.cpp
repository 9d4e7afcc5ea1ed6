// Seeded random statements against SQLite: the same tables, the same changes, the same rows.
#include "tdb/database.h"
#include "tdb/query.h"
#include "tdb/tables.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <random>

namespace {

using namespace tdb;
using namespace core::literals;

constexpr FourCc kDatabase = "ORCL"_cc;
constexpr int32_t kCapacity = 600;
constexpr int kStartRows = 150;
// 50,000 for each setup (100,000 in all) when STRANDEL_SOAK is set; a quick share of them otherwise.
constexpr int kSoakStatementsPerSetup = 50000;
constexpr int kQuickStatementsPerSetup = 4000;

using Rows = std::vector<std::vector<int64_t>>;

class Oracle {
public:
    Oracle() { EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK); }
    ~Oracle() { sqlite3_close(db_); }

    void Exec(const std::string& sql)
    {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
    }
    Rows Query(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        Rows rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<int64_t> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row.push_back(sqlite3_column_int64(statement, i));
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

struct FieldInfo {
    FourCc code;
    std::string_view name;
    bool isSigned;
    int32_t low;
    int32_t high;
};

// Table TSTA: AKEY unique, AVAL signed, AGRP a small group number. Table TSTB refers to TSTA through AKEY.
constexpr FieldInfo kAFields[] = {
    {"AKEY"_cc, "AKEY", false, 0, 2000},
    {"AVAL"_cc, "AVAL", true, -300, 300},
    {"AGRP"_cc, "AGRP", false, 0, 9},
};

struct Comparison {
    const FieldInfo* field;
    DbOp op;
    int32_t value;
};

struct OpRow {
    DbOp op;
    std::string_view sql;
    std::string_view engine;
};

constexpr OpRow kOps[] = {
    {DbOp::Less, "<", "<"},    {DbOp::LessOrEqual, "<=", "<="},    {DbOp::Equal, "=", "="},
    {DbOp::Greater, ">", ">"}, {DbOp::GreaterOrEqual, ">=", ">="}, {DbOp::NotEqual, "!=", "!="},
};

/// The engine's text spells a code reversed between quotes.
std::string Quoted(std::string_view code)
{
    return "'" + std::string(code.rbegin(), code.rend()) + "'";
}

class QueryOracle : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DbInit(), DbResult::Ok);
        ASSERT_EQ(DbAttach(kDatabase), DbResult::Ok);
        ASSERT_EQ(DbUsePush(kDatabase), DbResult::Ok);
        ASSERT_EQ(DbCreateTable("TSTA"_cc,
                                {{"AKEY"_cc, DbValueType::Unsigned, 16},
                                 {"AVAL"_cc, DbValueType::Signed, 16},
                                 {"AGRP"_cc, DbValueType::Unsigned, 4}},
                                kCapacity),
                  DbResult::Ok);
        ASSERT_EQ(DbCreateTable("TSTB"_cc,
                                {{"BKEY"_cc, DbValueType::Unsigned, 16},
                                 {"AKEY"_cc, DbValueType::Unsigned, 16},
                                 {"BVAL"_cc, DbValueType::Signed, 12}},
                                kCapacity),
                  DbResult::Ok);
        if (GetParam()) {
            ASSERT_EQ(DbCreateIndex("TSTA"_cc, "AKIX"_cc, {{"AKEY"_cc}}, {}, DbUniqueness::Unique), DbResult::Ok);
            ASSERT_EQ(DbCreateIndex("TSTA"_cc, "AGIX"_cc, {{"AGRP"_cc}, {"AVAL"_cc, DbDirection::Descending}}),
                      DbResult::Ok);
            ASSERT_EQ(DbCreateIndex("TSTB"_cc, "BAIX"_cc, {{"AKEY"_cc}}), DbResult::Ok);
        }
        oracle_.Exec("create table TSTA (AKEY integer, AVAL integer, AGRP integer)");
        oracle_.Exec("create table TSTB (BKEY integer, AKEY integer, BVAL integer)");
        for (int i = 0; i < kStartRows; ++i)
            InsertA();
        for (int i = 0; i < kStartRows; ++i)
            InsertB();
    }
    void TearDown() override { DbShutdown(); }

    int32_t Draw(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }

    void InsertA()
    {
        const int32_t key = nextKey_++;
        const int32_t value = Draw(-300, 300);
        const int32_t group = Draw(0, 9);
        ASSERT_EQ(DbExec("insert into TSTA set AKEY = ?, AVAL = ?, AGRP = ?"_q, uint32_t(key), value, uint32_t(group)),
                  DbResult::Ok);
        oracle_.Exec("insert into TSTA values (" + std::to_string(key) + "," + std::to_string(value) + "," +
                     std::to_string(group) + ")");
    }
    void InsertB()
    {
        const int32_t key = nextBKey_++;
        const int32_t parent = Draw(0, nextKey_ + 20);  // some refer to no row of TSTA
        const int32_t value = Draw(-500, 500);
        ASSERT_EQ(DbExec("insert into TSTB set BKEY = ?, AKEY = ?, BVAL = ?"_q, uint32_t(key), uint32_t(parent), value),
                  DbResult::Ok);
        oracle_.Exec("insert into TSTB values (" + std::to_string(key) + "," + std::to_string(parent) + "," +
                     std::to_string(value) + ")");
    }

    Comparison RandomComparison()
    {
        const FieldInfo& field = kAFields[Draw(0, 2)];
        const OpRow& op = kOps[Draw(0, 5)];
        const int32_t high = field.code == "AKEY"_cc ? nextKey_ : field.high;
        return {&field, op.op, Draw(field.low, high)};
    }

    /// A chain `c1 and c2 or c3`, which groups from the right: the engine's text, a DbCond and the SQL.
    struct Chain {
        std::string engine;
        DbCond condition;
        std::string sql;
    };
    Chain RandomChain()
    {
        const int length = Draw(1, 4);
        std::vector<Comparison> comparisons;
        std::vector<bool> ands;
        for (int i = 0; i < length; ++i) {
            comparisons.push_back(RandomComparison());
            if (i + 1 < length)
                ands.push_back(Draw(0, 2) != 0);
        }
        Chain chain;
        std::string closing;
        for (size_t i = 0; i < comparisons.size(); ++i) {
            const Comparison& c = comparisons[i];
            std::string_view sqlOp;
            std::string_view engineOp;
            for (const OpRow& row : kOps) {
                if (row.op == c.op) {
                    sqlOp = row.sql;
                    engineOp = row.engine;
                }
            }
            const std::string value = std::to_string(c.value);
            chain.engine += Quoted(c.field->name) + " " + std::string(engineOp) + " " + value;
            chain.sql += "(" + std::string(c.field->name) + " " + std::string(sqlOp) + " " + value;
            closing += ")";
            if (i < ands.size()) {
                chain.engine += ands[i] ? " and " : " or ";
                chain.sql += ands[i] ? " and (" : " or (";
                closing += ")";
            }
        }
        chain.sql += closing;
        // The DbCond groups the same way, built from the right.
        DbCond built;
        for (size_t i = comparisons.size(); i-- > 0;) {
            const Comparison& c = comparisons[i];
            const DbCond value = c.field->isSigned ? DbCond(c.value) : DbCond(static_cast<uint32_t>(c.value));
            const DbCond comparison(c.op, DbCol(c.field->code), value);
            built = i + 1 == comparisons.size() ? comparison : ands[i] ? (comparison && built) : (comparison || built);
        }
        chain.condition = built;
        return chain;
    }

    Rows TableA()
    {
        Rows rows;
        uint32_t key = 0;
        int32_t value = 0;
        uint32_t group = 0;
        DbScan scan("select AKEY into ?, AVAL into ?, AGRP into ? from TSTA order by AKEY"_q, &key, &value, &group);
        while (scan.Next())
            rows.push_back({key, value, group});
        EXPECT_EQ(scan.Result(), DbResult::Ok);
        return rows;
    }

    void CheckTables(const std::string& what)
    {
        ASSERT_EQ(TableA(), oracle_.Query("select AKEY, AVAL, AGRP from TSTA order by AKEY")) << what;
    }

    void RandomStatement();

    std::mt19937 random_{20261228};
    Oracle oracle_;
    int32_t nextKey_ = 1;
    int32_t nextBKey_ = 1;
};

void QueryOracle::RandomStatement()
{
    const Chain chain = RandomChain();
    const std::string where = " where " + chain.sql;
    switch (Draw(0, 8)) {
    case 0: {  // count through the engine's text, with the condition written out
        int32_t count = -1;
        DbStatus status;
        const std::string text = "select count(*) into \x82 from 'ATST' where " + chain.engine;
        ASSERT_EQ(AllowNoRow(DbExec(&status, text, {&count})), DbResult::Ok) << text;
        ASSERT_EQ(count, oracle_.Query("select count(*) from TSTA" + where)[0][0]) << text;
        break;
    }
    case 1: {  // ordered scan with a prebuilt condition
        Rows rows;
        uint32_t key = 0;
        int32_t value = 0;
        DbScan scan("select AKEY into ?, AVAL into ? from TSTA where ? order by AVAL desc, AKEY"_q, &key, &value,
                    chain.condition);
        while (scan.Next())
            rows.push_back({key, value});
        ASSERT_EQ(scan.Result(), DbResult::Ok);
        ASSERT_EQ(rows, oracle_.Query("select AKEY, AVAL from TSTA" + where + " order by AVAL desc, AKEY"))
            << chain.sql;
        break;
    }
    case 2: {  // totals
        int32_t smallest = 0;
        int32_t largest = 0;
        int32_t sum = 0;
        int32_t count = 0;
        const DbResult result = DbExec(
            "select min(AVAL) into ?, max(AVAL) into ?, sum(AVAL) into ?, count(AVAL) into ? from TSTA where ?"_q,
            &smallest, &largest, &sum, &count, chain.condition);
        const Rows expected = oracle_.Query("select coalesce(min(AVAL),0), coalesce(max(AVAL),0), "
                                            "coalesce(sum(AVAL),0), count(*) from TSTA" +
                                            where);
        ASSERT_EQ(result, expected[0][3] == 0 ? DbResult::NoRow : DbResult::Ok) << chain.sql;
        ASSERT_EQ((std::vector<int64_t>{smallest, largest, sum, count}), expected[0]) << chain.sql;
        break;
    }
    case 3: {  // update with a value
        const int32_t value = Draw(-300, 300);
        DbStatus status;
        const DbResult result = DbExec(status, "update TSTA set AVAL = ? where ?"_q, value, chain.condition);
        const int64_t matched = oracle_.Query("select count(*) from TSTA" + where)[0][0];
        ASSERT_EQ(result, matched == 0 ? DbResult::NoRow : DbResult::Ok);
        ASSERT_EQ(status.rows, matched);
        oracle_.Exec("update TSTA set AVAL = " + std::to_string(value) + where);
        CheckTables("update " + chain.sql);
        break;
    }
    case 4: {  // update with arithmetic
        const int32_t step = Draw(-5, 5);
        ASSERT_EQ(AllowNoRow(DbExec("update TSTA set AVAL = AVAL + ? where ?"_q, step, chain.condition)), DbResult::Ok);
        oracle_.Exec("update TSTA set AVAL = AVAL + " + std::to_string(step) + where);
        CheckTables("add " + chain.sql);
        break;
    }
    case 5: {  // delete, kept narrow so that the tables stay full; `K and chain` groups as `K and (chain)`
        const std::string key = std::to_string(Draw(0, nextKey_));
        const std::string engine = "delete from 'ATST' where 'YEKA' = " + key + " and " + chain.engine;
        const std::string narrow = " where AKEY = " + key + " and " + chain.sql;
        DbStatus status;
        ASSERT_EQ(DbExec(&status, engine), DbResult::Ok) << engine;
        ASSERT_EQ(status.rows, oracle_.Query("select count(*) from TSTA" + narrow)[0][0]);
        oracle_.Exec("delete from TSTA" + narrow);
        CheckTables("delete " + chain.sql);
        break;
    }
    case 6:  // insert, or when the table fills, delete a group through a source statement
        if (oracle_.Query("select count(*) from TSTA")[0][0] < kCapacity - kStartRows) {
            InsertA();
            if (Draw(0, 1) == 0 && nextBKey_ < kCapacity)
                InsertB();
        } else {
            const uint32_t group = static_cast<uint32_t>(Draw(0, 9));
            ASSERT_EQ(DbExec("delete from TSTA where AGRP = ?"_q, group), DbResult::Ok);
            oracle_.Exec("delete from TSTA where AGRP = " + std::to_string(group));
            CheckTables("group delete");
        }
        break;
    case 7: {  // inner join, ordered by both tables
        Rows rows;
        uint32_t key = 0;
        uint32_t bkey = 0;
        int32_t bvalue = 0;
        DbScan scan("select AKEY into ?, TSTB.BKEY into ?, TSTB.BVAL into ? from TSTA inner join TSTB on "
                    "TSTB.AKEY = TSTA.AKEY where ? order by TSTB.BVAL desc, TSTB.BKEY"_q,
                    &key, &bkey, &bvalue, chain.condition);
        while (scan.Next())
            rows.push_back({key, bkey, bvalue});
        ASSERT_EQ(scan.Result(), DbResult::Ok);
        std::string sql = "select TSTA.AKEY, BKEY, BVAL from TSTA join TSTB on TSTB.AKEY = TSTA.AKEY where " +
                          chain.sql + " order by BVAL desc, BKEY";
        for (const char* name : {"(AVAL", "(AGRP"})
            for (size_t at = sql.find(name); at != std::string::npos; at = sql.find(name, at + 1))
                sql.replace(at, 1, "(TSTA.");
        for (size_t at = sql.find("(AKEY"); at != std::string::npos; at = sql.find("(AKEY", at + 1))
            sql.replace(at, 1, "(TSTA.");
        ASSERT_EQ(rows, oracle_.Query(sql)) << sql;
        break;
    }
    default: {  // the first matching row by a unique key
        const uint32_t wanted = static_cast<uint32_t>(Draw(0, nextKey_));
        int32_t value = 12345;
        const DbResult result = DbExec("select AVAL into ? from TSTA where AKEY = ?"_q, &value, wanted);
        const Rows expected = oracle_.Query("select AVAL from TSTA where AKEY = " + std::to_string(wanted));
        ASSERT_EQ(result, expected.empty() ? DbResult::NoRow : DbResult::Ok);
        ASSERT_EQ(value, expected.empty() ? 12345 : expected[0][0]);  // untouched without a row
        break;
    }
    }
}

TEST_P(QueryOracle, RandomStatementsGiveTheRowsThatSqliteGives)
{
    const int statements = std::getenv("STRANDEL_SOAK") != nullptr ? kSoakStatementsPerSetup : kQuickStatementsPerSetup;
    for (int i = 0; i < statements; ++i) {
        RandomStatement();
        if (HasFatalFailure())
            FAIL() << "statement " << i;
    }
    CheckTables("at the end");
}

TEST_P(QueryOracle, LeftOuterJoinGivesEveryRowOfTheFirstTable)
{
    for (int group = 0; group <= 9; ++group) {
        Rows rows;
        uint32_t key = 0;
        uint32_t bkey = 0;
        int32_t bvalue = 0;
        DbScan scan("select AKEY into ?, TSTB.BKEY into ?, TSTB.BVAL into ? from TSTA left outer join TSTB on "
                    "TSTB.AKEY = TSTA.AKEY where AGRP = ? order by AKEY, TSTB.BKEY"_q,
                    &key, &bkey, &bvalue, uint32_t(group));
        while (scan.Next())
            rows.push_back({key, bkey, bvalue});
        ASSERT_EQ(scan.Result(), DbResult::Ok);
        ASSERT_EQ(rows, oracle_.Query("select TSTA.AKEY, coalesce(BKEY,0), coalesce(BVAL,0) from TSTA left join TSTB "
                                      "on TSTB.AKEY = TSTA.AKEY where AGRP = " +
                                      std::to_string(group) + " order by TSTA.AKEY, BKEY"));
    }
}

TEST_P(QueryOracle, LookupOfOneKeyMeetsRowsInTheOrderOfAScan)
{
    // Rows come, go and change group first, so that slots and groups no longer follow each other.
    for (int i = 0; i < kQuickStatementsPerSetup / 4; ++i) {
        RandomStatement();
        if (HasFatalFailure())
            FAIL() << "statement " << i;
    }
    const auto unordered = [](auto query, uint32_t group) {
        std::vector<uint32_t> keys;
        uint32_t key = 0;
        DbScan scan(query, &key, group, group);
        while (scan.Next())
            keys.push_back(key);
        EXPECT_EQ(scan.Result(), DbResult::Ok);
        return keys;
    };
    for (uint32_t group = 0; group <= 9; ++group) {
        const std::vector<uint32_t> looked =
            unordered("select AKEY into ? from TSTA where AGRP = ? and AGRP = ?"_q, group);
        // A range of one value is never looked up through the engine's own indexes, so it walks the slots.
        const std::vector<uint32_t> scanned =
            unordered("select AKEY into ? from TSTA where AGRP >= ? and AGRP <= ?"_q, group);
        ASSERT_EQ(looked, scanned) << "group " << group;
        ASSERT_EQ(looked.size(),
                  oracle_.Query("select count(*) from TSTA where AGRP = " + std::to_string(group))[0][0]);
    }
}

TEST_P(QueryOracle, LookupOfTwoKeysMeetsRowsInTheOrderOfAScan)
{
    // A few values shared by many rows, so that each pair of keys has several rows to put in order.
    for (int i = 0; i < 60; ++i) {
        const int32_t key = nextKey_++;
        const int32_t value = Draw(-2, 2);
        const int32_t group = Draw(0, 9);
        ASSERT_EQ(DbExec("insert into TSTA set AKEY = ?, AVAL = ?, AGRP = ?"_q, uint32_t(key), value, uint32_t(group)),
                  DbResult::Ok);
        oracle_.Exec("insert into TSTA values (" + std::to_string(key) + "," + std::to_string(value) + "," +
                     std::to_string(group) + ")");
    }
    const auto keysOf = [](auto query, uint32_t group, int32_t value) {
        std::vector<uint32_t> keys;
        uint32_t key = 0;
        DbScan scan(query, &key, group, group, value, value);
        while (scan.Next())
            keys.push_back(key);
        EXPECT_EQ(scan.Result(), DbResult::Ok);
        return keys;
    };
    // Rounds of changes in between: the index that the first lookups make must follow the rows that come, go and
    // change their keys.
    for (int round = 0; round < 3; ++round) {
        for (uint32_t group = 0; group <= 9; ++group) {
            for (int32_t value = -2; value <= 2; ++value) {
                const std::vector<uint32_t> looked =
                    keysOf("select AKEY into ? from TSTA where AGRP = ? and AGRP = ? and AVAL = ? and AVAL = ?"_q,
                           group, value);
                const std::vector<uint32_t> scanned =
                    keysOf("select AKEY into ? from TSTA where AGRP >= ? and AGRP <= ? and AVAL >= ? and AVAL <= ?"_q,
                           group, value);
                ASSERT_EQ(looked, scanned) << "group " << group << " value " << value;
                ASSERT_EQ(looked.size(),
                          oracle_.Query("select count(*) from TSTA where AGRP = " + std::to_string(group) +
                                        " and AVAL = " + std::to_string(value))[0][0]);
            }
        }
        for (int i = 0; i < kQuickStatementsPerSetup / 8; ++i) {
            RandomStatement();
            if (HasFatalFailure())
                FAIL() << "statement " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Indexes, QueryOracle, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithIndexes" : "WithoutIndexes"; });

}  // namespace
