// Seeded random statements against SQLite: the same tables, the same changes, the same rows.
#include "tdb/database.h"
#include "tdb/query.h"
#include "tdb/tables.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <random>

namespace {

using namespace tdb;
using namespace core::literals;

constexpr FourCc kDatabase = "ORCL"_cc;
// Applies to each of the two tables. The random statements stop inserting into TSTA at kCapacity -
// kStartRows = 450 rows, so the limit is not reached there.
constexpr int32_t kCapacity = 600;
constexpr int kStartRows = 150;
// 50,000 for each setup (100,000 in all) when STRANDEL_SOAK is set; a quick share of them otherwise.
constexpr int kSoakStatementsPerSetup = 50000;
constexpr int kQuickStatementsPerSetup = 4000;
/// The group that an index with a condition holds.
constexpr uint32_t kIndexedGroup = 3;

using Rows = std::vector<std::vector<int64_t>>;

class Oracle {
public:
    // EXPECT is used because a gtest ASSERT returns from its function, which a constructor does
    // not allow.
    Oracle() { EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK); }
    ~Oracle() { sqlite3_close(db_); }

    void Exec(const std::string& sql)
    {
        char* error = nullptr;
        // A failure here leaves only this method. The caller goes on until it checks
        // HasFatalFailure, as the loops over random statements do.
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
    }
    Rows Query(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        // Should the statement not compile, the pointer stays null: stepping it gives no row and
        // finalizing it does nothing, so the result is empty.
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

// `isSigned` must agree with the type with which SetUp creates the field, since the SQL built for
// a comparison wraps its operands by it.
struct FieldInfo {
    std::string_view table;
    FourCc code;
    std::string_view name;
    bool isSigned;
    int32_t low;
    int32_t high;
};

// Table TSTA: AKEY unique, AVAL signed, AGRP a small group number. Table TSTB refers to TSTA through AKEY.
constexpr FieldInfo kAFields[] = {
    {"TSTA", "AKEY"_cc, "AKEY", false, 0, 2000},
    {"TSTA", "AVAL"_cc, "AVAL", true, -300, 300},
    {"TSTA", "AGRP"_cc, "AGRP", false, 0, 9},
};
// AKEY is a column of both tables, so the SQL of a join has to name the table with it.
constexpr FieldInfo kBFields[] = {
    {"TSTB", "BKEY"_cc, "BKEY", false, 0, 600},
    {"TSTB", "AKEY"_cc, "AKEY", false, 0, 2000},
    {"TSTB", "BVAL"_cc, "BVAL", true, -500, 500},
};

struct OpRow {
    DbOp op;
    std::string_view sql;
    std::string_view engine;
};

// RandomComparison draws an index from 0 to 5, so a new row needs a wider draw there.
constexpr OpRow kOps[] = {
    {DbOp::Less, "<", "<"},    {DbOp::LessOrEqual, "<=", "<="},    {DbOp::Equal, "=", "="},
    {DbOp::Greater, ">", ">"}, {DbOp::GreaterOrEqual, ">=", ">="}, {DbOp::NotEqual, "!=", "!="},
};

/// Arithmetic that the engine does in the kind of its left operand, on 32 bits.
enum class Arith : uint8_t { Add, Subtract, Multiply, Divide, Minimum, Maximum, PercentOf };
// Expression draws an index from 0 to 6 into this list, and its switch must handle each entry.
constexpr Arith kAriths[] = {Arith::Add,     Arith::Subtract, Arith::Multiply, Arith::Divide,
                             Arith::Minimum, Arith::Maximum,  Arith::PercentOf};

/// SQLite reckons in 64 bits: these take a value to the 32-bit word that the engine holds, read as its kind.
std::string AsUnsigned(const std::string& sql)
{
    // The mask keeps the low 32 bits: -1 becomes 4294967295, and 4294967296 becomes 0.
    return "((" + sql + ") & 4294967295)";
}
std::string AsSigned(const std::string& sql)
{
    // Adding 2^31 before the mask and taking it off afterwards maps the upper half of the words to
    // negative numbers. 4294967295 becomes 6442450943, then 2147483647 after the mask, then -1.
    return "((((" + sql + ") + 2147483648) & 4294967295) - 2147483648)";
}
std::string AsKind(bool isSigned, const std::string& sql)
{
    return isSigned ? AsSigned(sql) : AsUnsigned(sql);
}

/// What a condition may name: the first table alone, or both tables of a join (where the second one's columns
/// read as 0 on the missing row of an outer join). Text is the statement language's own, which has comparisons
/// of columns and numbers only.
struct Scope {
    bool joined = false;
    bool outer = false;
    bool text = false;
};

/// The engine's text spells a code reversed between quotes.
std::string Quoted(std::string_view code)
{
    // TSTA comes out as 'ATST', the spelling used in the literal statements below.
    return "'" + std::string(code.rbegin(), code.rend()) + "'";
}

// Keeps two copies of the same data, one in the engine and one in SQLite, and every change must be
// made to both or later comparisons fail. The parameter says whether the engine's tables get
// indexes. It does not affect the random draws, so both setups meet the same statements and must
// give the same rows.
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
        // The indexes are made while the tables are still empty, so each insert, update and delete
        // that follows has to keep them up to date.
        if (GetParam()) {
            ASSERT_EQ(DbCreateIndex("TSTA"_cc, "AKIX"_cc, {{"AKEY"_cc}}, {}, DbUniqueness::Unique), DbResult::Ok);
            ASSERT_EQ(DbCreateIndex("TSTA"_cc, "AGIX"_cc, {{"AGRP"_cc}, {"AVAL"_cc, DbDirection::Descending}}),
                      DbResult::Ok);
            ASSERT_EQ(DbCreateIndex("TSTB"_cc, "BAIX"_cc, {{"AKEY"_cc}}), DbResult::Ok);
            // Indexes that hold only some rows, which a plan may use only where its condition holds theirs.
            ASSERT_EQ(DbCreateIndex("TSTA"_cc, "AGCX"_cc, {{"AKEY"_cc, DbDirection::Descending}},
                                    DbCol("AGRP"_cc) == kIndexedGroup),
                      DbResult::Ok);
            ASSERT_EQ(DbCreateIndex("TSTB"_cc, "BPIX"_cc, {{"AKEY"_cc}}, DbCol("BVAL"_cc) > 0), DbResult::Ok);
        }
        // SQLite's integers have no 32-bit width and no unsigned kind, which is why the generated
        // conditions wrap their operands.
        oracle_.Exec("create table TSTA (AKEY integer, AVAL integer, AGRP integer)");
        oracle_.Exec("create table TSTB (BKEY integer, AKEY integer, BVAL integer)");
        // TSTA is filled first because InsertB draws its parent key from the keys given out so
        // far.
        for (int i = 0; i < kStartRows; ++i)
            InsertA();
        for (int i = 0; i < kStartRows; ++i)
            InsertB();
    }
    void TearDown() override { DbShutdown(); }

    // Both bounds are included. All random choices go through here and share one generator, so one
    // more or one fewer call changes each statement after it.
    int32_t Draw(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }

    void InsertA()
    {
        // Keys only go up and are not used again after a delete, which keeps the unique index on
        // AKEY satisfied. The field's 16 bits reach 65535, and a soak run has 50000 statements
        // with at most one new key each, beside the 150 rows of the start.
        const int32_t key = nextKey_++;
        const int32_t value = Draw(-300, 300);
        const int32_t group = Draw(0, 9);
        // The engine gets the row first. If it refuses, the ASSERT returns before SQLite is
        // changed.
        ASSERT_EQ(DbExec("insert into TSTA set AKEY = ?, AVAL = ?, AGRP = ?"_q, uint32_t(key), value, uint32_t(group)),
                  DbResult::Ok);
        oracle_.Exec("insert into TSTA values (" + std::to_string(key) + "," + std::to_string(value) + "," +
                     std::to_string(group) + ")");
    }
    void InsertB()
    {
        const int32_t key = nextBKey_++;
        // Keys start at 1, so a parent of 0 has no row, and neither has one that was deleted. A
        // parent above the newest key may gain its row later, when InsertA reaches that key.
        const int32_t parent = Draw(0, nextKey_ + 20);  // some refer to no row of TSTA
        const int32_t value = Draw(-500, 500);
        ASSERT_EQ(DbExec("insert into TSTB set BKEY = ?, AKEY = ?, BVAL = ?"_q, uint32_t(key), uint32_t(parent), value),
                  DbResult::Ok);
        oracle_.Exec("insert into TSTB values (" + std::to_string(key) + "," + std::to_string(parent) + "," +
                     std::to_string(value) + ")");
    }

    /// One operand or condition three ways: the engine's text (when it can say it), a DbCond, and the SQL. `isSigned`
    /// is the kind that the engine gives its value, which decides how the operator that meets it compares.
    struct Term {
        std::string engine;
        DbCond condition;
        std::string sql;
        // An expression leaves this at false, which is how its value comes to count as unsigned.
        bool isSigned = false;
        // This flag and the next two tell RandomComparison which side's kind decides, and which
        // operands an outer join would treat differently. An expression sets none of them.
        bool isColumn = false;
        bool isLiteral = false;
        bool ofSecondTable = false;
    };

    const FieldInfo& RandomField(bool second) { return second ? kBFields[Draw(0, 2)] : kAFields[Draw(0, 2)]; }
    Term Column(const Scope& scope, const FieldInfo& field)
    {
        Term term;
        term.isColumn = true;
        term.isSigned = field.isSigned;
        term.ofSecondTable = field.table == "TSTB";
        // A column without a table means the first table's, even for AKEY, which both have. One of
        // the second table must therefore be named, while one of the first may be written either
        // way in a join.
        const bool named = term.ofSecondTable || (scope.joined && Draw(0, 1) == 0);
        term.engine = named ? Quoted(field.table) + "." + Quoted(field.name) : Quoted(field.name);
        term.condition = named ? DbCol(core::ParseFourCc(field.table).value(), field.code) : DbCol(field.code);
        const std::string name =
            scope.joined ? std::string(field.table) + "." + std::string(field.name) : std::string(field.name);
        // On the missing row SQL has a null, and a comparison with null is neither true nor false.
        // The engine reads 0 there, so the SQL is made to do the same.
        term.sql = term.ofSecondTable && scope.outer ? "coalesce(" + name + ",0)" : name;
        return term;
    }
    Term Literal(const Scope& scope, int32_t low, int32_t high)
    {
        Term term;
        term.isLiteral = true;
        const int32_t value = Draw(low, high);
        term.isSigned = scope.text || Draw(0, 1) == 0;  // the text's numbers are signed
        term.engine = std::to_string(value);
        term.condition = term.isSigned ? DbCond(value) : DbCond(static_cast<uint32_t>(value));
        // An unsigned literal goes into the SQL as its 32-bit word: -5 is written as 4294967291.
        term.sql = term.isSigned ? std::to_string(value) : std::to_string(static_cast<uint32_t>(value));
        return term;
    }
    Term Operand(const Scope& scope, int depth)
    {
        // Of the twenty draws, twelve give a column, five a literal and three an expression. The
        // text form has no expressions, so there it is fifteen columns to five literals.
        const int pick = Draw(0, 19);
        if (pick < 12 || (scope.text && pick < 15)) {
            const bool second = scope.joined && Draw(0, 1) == 0;
            return Column(scope, RandomField(second));
        }
        // The depth limit ends the recursion between Operand and Expression: from depth 0,
        // expressions nest at most two deep before only columns and literals are left.
        if (pick < 17 || scope.text || depth >= 2)
            return Literal(scope, -300, 2000);
        return Expression(scope, depth + 1);
    }
    /// An integer expression, whose value counts as unsigned where an operator meets it.
    Term Expression(const Scope& scope, int depth)
    {
        const Arith arith = kAriths[Draw(0, 6)];
        const Term left = Operand(scope, depth);
        // A small right side for products keeps them within what SQLite reckons exactly.
        const bool product = arith == Arith::Multiply || arith == Arith::PercentOf;
        const Term right = product ? Literal(scope, 0, 9) : Operand(scope, depth);
        // Both operands are taken in the kind of the left one, whatever the right one is. The SQL
        // result itself is not cut to 32 bits here, so whoever uses the term has to wrap it, as
        // all its users in this class do.
        const std::string a = AsKind(left.isSigned, left.sql);
        const std::string b = AsKind(left.isSigned, right.sql);
        Term term;
        switch (arith) {
        case Arith::Add:
            term.condition = left.condition + right.condition;
            term.sql = "(" + a + " + " + b + ")";
            break;
        case Arith::Subtract:
            term.condition = left.condition - right.condition;
            term.sql = "(" + a + " - " + b + ")";
            break;
        case Arith::Multiply:
            term.condition = left.condition * right.condition;
            term.sql = "(" + a + " * " + b + ")";
            break;
        case Arith::Divide:
            term.condition = left.condition / right.condition;
            // SQLite gives null for a division by zero, where the engine gives 0.
            term.sql = "(case when " + b + " = 0 then 0 else " + a + " / " + b + " end)";
            break;
        case Arith::Minimum:
            term.condition = DbCond(DbOp::Minimum, left.condition, right.condition);
            // With two arguments, min and max are plain functions in SQLite and not aggregates.
            // The kind matters here too: of -1 and 5, the smaller is 5 when the left operand is
            // unsigned, since -1 then reads as 4294967295.
            term.sql = "min(" + a + ", " + b + ")";
            break;
        case Arith::Maximum:
            term.condition = DbCond(DbOp::Maximum, left.condition, right.condition);
            term.sql = "max(" + a + ", " + b + ")";
            break;
        case Arith::PercentOf:
            term.condition = DbCond(DbOp::PercentOf, left.condition, right.condition);
            // The product is divided at its full size. With 4294967295 and 9 it is 38654705655,
            // which does not fit 32 bits, and the result is 386547056.
            term.sql = "(" + a + " * " + b + " / 100)";
            break;
        }
        return term;
    }
    /// A comparison. The engine puts a column on the left of a value, mirroring the operator; then the left's kind
    /// decides how both compare.
    Term RandomComparison(const Scope& scope)
    {
        const OpRow& op = kOps[Draw(0, 5)];
        Term left = Operand(scope, 0);
        Term right = Operand(scope, 0);
        // Two independent operands seldom compare a column of one table with a column of the
        // other, so one comparison in three of a join is made to. The swap lets either table stand
        // on the left and so decide the kind.
        if (scope.joined && Draw(0, 2) == 0) {  // a column of each table
            left = Column(scope, RandomField(false));
            right = Column(scope, RandomField(true));
            if (Draw(0, 1) == 0)
                std::swap(left, right);
        }
        // Take BVAL > 5 on a row of TSTA without a partner. As part of `on` it keeps the row with
        // zeros, while in the SQL's where it reads 0 > 5 and drops the row. With a column of TSTA
        // in place of the literal, the comparison needs both tables and stays in the where.
        if (scope.outer && ((left.ofSecondTable && left.isColumn && right.isLiteral) ||
                            (right.ofSecondTable && right.isColumn && left.isLiteral))) {
            // That moves into the second table's own condition, where an outer join holds it as part of `on`.
            (left.isLiteral ? left : right) = Column(scope, RandomField(false));
        }
        // `5 < AVAL` becomes `AVAL > 5`, so the column's kind counts although it stands on the
        // right. The choice changes results: with AVAL at -1, `AVAL < 5` holds as signed and fails
        // as unsigned, where -1 is 4294967295.
        const bool isSigned = right.isColumn && left.isLiteral ? right.isSigned : left.isSigned;
        Term term;
        term.engine = left.engine + " " + std::string(op.engine) + " " + right.engine;
        term.condition = DbCond(op.op, left.condition, right.condition);
        term.sql =
            "(" + AsKind(isSigned, left.sql) + " " + std::string(op.sql) + " " + AsKind(isSigned, right.sql) + ")";
        return term;
    }
    Term RandomTerm(const Scope& scope, int depth = 0)
    {
        // Ten draws in sixteen give a plain comparison, and the text form has nothing else. Below
        // the first level there are only comparisons, so `not` and `xor` do not nest.
        const int pick = scope.text ? 0 : Draw(0, 15);
        if (pick < 10 || depth > 0)
            return RandomComparison(scope);
        Term term;
        switch (pick) {
        case 10: {  // a range, whose bounds are taken in the operand's kind
            Term value = Operand(scope, 1);
            // A range over a column of the second table would move into the `on` of the outer join
            // just as a comparison with a literal does, so it is replaced in the same way.
            if (scope.outer && value.ofSecondTable && value.isColumn)
                value = Column(scope, RandomField(false));
            int32_t lower = Draw(-300, 1000);
            int32_t upper = Draw(-300, 1000);
            if (lower > upper)
                std::swap(lower, upper);
            const bool inside = Draw(0, 1) == 0;
            term.condition =
                inside ? DbBetween(value.condition, lower, upper) : DbNotBetween(value.condition, lower, upper);
            const std::string x = AsKind(value.isSigned, value.sql);
            // The bounds are in order as signed numbers but need not be as unsigned ones. From -5
            // to 100 becomes 4294967291 to 100, which no value meets, so the inside form is false
            // for each row and the outside form true.
            const std::string lo = value.isSigned ? std::to_string(lower) : std::to_string(uint32_t(lower));
            const std::string hi = value.isSigned ? std::to_string(upper) : std::to_string(uint32_t(upper));
            term.sql = std::string(inside ? "" : "not ") + "(" + x + " >= " + lo + " and " + x + " <= " + hi + ")";
            return term;
        }
        case 11: {  // a bare constant: only 1 folds away, the others are as true as their value
            constexpr int32_t kConstants[] = {0, 1, 1, 2, -1};
            const int32_t value = kConstants[Draw(0, 4)];
            term.condition = Draw(0, 1) == 0 ? DbCond(value) : DbCond(static_cast<uint32_t>(value));
            term.sql = "(" + std::to_string(value) + " != 0)";
            return term;
        }
        case 12: {  // a bare column or expression, true when not 0
            const Term value = Draw(0, 1) == 0 ? Operand(scope, 2) : Expression(scope, 1);
            term.condition = value.condition;
            // Whether a word is 0 does not depend on its kind, so the unsigned wrap serves both.
            // It cannot be left out: 4294967295 + 1 is 4294967296 in SQLite but 0 in the engine's
            // 32 bits.
            term.sql = "(" + AsUnsigned(value.sql) + " != 0)";
            return term;
        }
        case 13: {
            const Term inner = RandomTerm(scope, depth + 1);
            term.condition = DbCond(DbOp::Not, inner.condition);
            term.sql = "(not " + inner.sql + ")";
            return term;
        }
        default: {
            // The two terms are drawn in separate statements, which fixes the order of the draws.
            const Term a = RandomTerm(scope, depth + 1);
            const Term b = RandomTerm(scope, depth + 1);
            term.condition = DbCond(DbOp::Xor, a.condition, b.condition);
            // `!=` works as an exclusive or because both sides are comparisons, which are 0 or 1
            // in SQLite.
            term.sql = "((" + a.sql + ") != (" + b.sql + "))";
            return term;
        }
        }
    }

    /// A chain `t1 and t2 or t3`, which groups from the right: the engine's text, a DbCond and the SQL.
    struct Chain {
        std::string engine;
        DbCond condition;
        std::string sql;
    };
    Chain RandomChain(const Scope& scope = {})
    {
        const int length = Draw(1, 4);
        std::vector<Term> terms;
        // Holds one connective fewer than there are terms: entry i joins term i to everything
        // after it. Two in three are `and`.
        std::vector<bool> ands;
        for (int i = 0; i < length; ++i) {
            terms.push_back(RandomTerm(scope));
            if (i + 1 < length)
                ands.push_back(Draw(0, 2) != 0);
        }
        Chain chain;
        std::string closing;
        // SQL binds `and` tighter than `or`, so the grouping from the right must be written out.
        // For t1 and t2 or t3 the SQL is (t1 and ((t2 or ((t3))))), while the engine's text gets
        // no parentheses and relies on its own grouping. `closing` collects one bracket for each
        // one opened.
        for (size_t i = 0; i < terms.size(); ++i) {
            chain.engine += terms[i].engine;
            chain.sql += "(" + terms[i].sql;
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
        // The last term starts the condition, and each earlier one is joined in front of it. The
        // test for the last term must come first, because `ands` has no entry for it.
        for (size_t i = terms.size(); i-- > 0;) {
            const DbCond& term = terms[i].condition;
            built = i + 1 == terms.size() ? term : ands[i] ? (term && built) : (term || built);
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
        // The order by the unique key leaves one possible sequence, so the rows can be compared as
        // lists with SQLite's.
        DbScan scan("select AKEY into ?, AVAL into ?, AGRP into ? from TSTA order by AKEY"_q, &key, &value, &group);
        while (scan.Next())
            rows.push_back({key, value, group});
        EXPECT_EQ(scan.Result(), DbResult::Ok);
        return rows;
    }

    void CheckTables(const std::string& what)
    {
        // Compares TSTA only, which is the one table that the random statements update or delete
        // from. TSTB just gains rows there.
        ASSERT_EQ(TableA(), oracle_.Query("select AKEY, AVAL, AGRP from TSTA order by AKEY")) << what;
    }

    void RandomStatement();

    // The fixed seed repeats the same statements on each run with the same standard library, so
    // the statement number in a failure message finds the same statement again.
    std::mt19937 random_{20261228};
    Oracle oracle_;
    // The next key to give out. Starting at 1 leaves 0 as a key that no row has.
    int32_t nextKey_ = 1;
    int32_t nextBKey_ = 1;
};

void QueryOracle::RandomStatement()
{
    // The chain is drawn before the case is chosen, and also for cases that do not use it. It can
    // name the columns of TSTA only, so the joins draw one of their own.
    const Chain chain = RandomChain();
    const std::string where = " where " + chain.sql;
    switch (Draw(0, 10)) {
    case 0: {  // count through the engine's text, with the condition written out
        const Chain written = RandomChain({.text = true});
        int32_t count = -1;
        DbStatus status;
        // The byte \x82 marks the output in the engine's text. The space after it is needed by C++
        // as well: a hexadecimal escape takes in all the hexadecimal digits that follow it.
        const std::string text = "select count(*) into \x82 from 'ATST' where " + written.engine;
        // A count of nothing may come back as NoRow, but it must still be written. The start value
        // of -1 shows whether it was.
        ASSERT_EQ(AllowNoRow(DbExec(&status, text, {&count})), DbResult::Ok) << text;
        ASSERT_EQ(count, oracle_.Query("select count(*) from TSTA where " + written.sql)[0][0]) << text;
        break;
    }
    case 1: {  // ordered scan with a prebuilt condition
        Rows rows;
        uint32_t key = 0;
        int32_t value = 0;
        // The whole condition is given as one argument. AVAL repeats among the rows, so AKEY is
        // added to the order to leave one possible sequence.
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
        // SQL gives null for the minimum, maximum and sum of no rows, while the engine writes 0 to
        // each output and returns NoRow.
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
        // Counted before SQLite is updated. The condition may test AVAL, so after the update it
        // could select other rows than the ones that were changed.
        const int64_t matched = oracle_.Query("select count(*) from TSTA" + where)[0][0];
        ASSERT_EQ(result, matched == 0 ? DbResult::NoRow : DbResult::Ok);
        ASSERT_EQ(status.rows, matched);
        oracle_.Exec("update TSTA set AVAL = " + std::to_string(value) + where);
        CheckTables("update " + chain.sql);
        break;
    }
    case 4: {  // update with arithmetic
        // Small steps keep AVAL well within its signed 16 bits, where the engine and SQLite hold
        // the same number. Updates with a value bring it back to between -300 and 300 now and
        // then.
        const int32_t step = Draw(-5, 5);
        ASSERT_EQ(AllowNoRow(DbExec("update TSTA set AVAL = AVAL + ? where ?"_q, step, chain.condition)), DbResult::Ok);
        oracle_.Exec("update TSTA set AVAL = AVAL + " + std::to_string(step) + where);
        CheckTables("add " + chain.sql);
        break;
    }
    case 5: {  // delete, kept narrow so that the tables stay full; `K and chain` groups as `K and (chain)`
        const Chain written = RandomChain({.text = true});
        const std::string key = std::to_string(Draw(0, nextKey_));
        const std::string engine = "delete from 'ATST' where 'YEKA' = " + key + " and " + written.engine;
        // The chain's SQL is enclosed in parentheses as a whole, so the key limits all of it, also
        // where it holds an `or`.
        const std::string narrow = " where AKEY = " + key + " and " + written.sql;
        DbStatus status;
        // A delete that finds no row still gives Ok here, unlike an update. That happens often,
        // since the key may be 0, not yet given out, or deleted earlier.
        ASSERT_EQ(DbExec(&status, engine), DbResult::Ok) << engine;
        ASSERT_EQ(status.rows, oracle_.Query("select count(*) from TSTA" + narrow)[0][0]);
        oracle_.Exec("delete from TSTA" + narrow);
        CheckTables("delete " + chain.sql);
        break;
    }
    case 6:  // insert, or when the table fills, delete a group through a source statement
        // Inserts go on up to 450 rows. From there a whole group is deleted instead, which makes
        // room and also tests the removal of many rows in one statement.
        if (oracle_.Query("select count(*) from TSTA")[0][0] < kCapacity - kStartRows) {
            InsertA();
            // Rows of TSTB are not deleted by these statements, so its insert stops for good when
            // the next key reaches 600. That leaves at most 599 rows in a table for 600.
            if (Draw(0, 1) == 0 && nextBKey_ < kCapacity)
                InsertB();
        } else {
            const uint32_t group = static_cast<uint32_t>(Draw(0, 9));
            ASSERT_EQ(DbExec("delete from TSTA where AGRP = ?"_q, group), DbResult::Ok);
            oracle_.Exec("delete from TSTA where AGRP = " + std::to_string(group));
            CheckTables("group delete");
        }
        break;
    case 7: {  // inner join, ordered by both tables, with a where that may compare their columns
        const Chain joined = RandomChain({.joined = true});
        Rows rows;
        uint32_t key = 0;
        uint32_t bkey = 0;
        int32_t bvalue = 0;
        // AKEY is unique in TSTA, so each row of TSTB appears at most once, and BKEY settles the
        // order among equal values of BVAL.
        DbScan scan("select AKEY into ?, TSTB.BKEY into ?, TSTB.BVAL into ? from TSTA inner join TSTB on "
                    "TSTB.AKEY = TSTA.AKEY where ? order by TSTB.BVAL desc, TSTB.BKEY"_q,
                    &key, &bkey, &bvalue, joined.condition);
        while (scan.Next())
            rows.push_back({key, bkey, bvalue});
        ASSERT_EQ(scan.Result(), DbResult::Ok);
        const std::string sql = "select TSTA.AKEY, BKEY, BVAL from TSTA join TSTB on TSTB.AKEY = TSTA.AKEY where " +
                                joined.sql + " order by BVAL desc, BKEY";
        ASSERT_EQ(rows, oracle_.Query(sql)) << sql;
        break;
    }
    case 8: {  // a count over an inner join, written out in the engine's text
        // The written form has comparisons only, but in a join these may set a column of one table
        // against a column of the other.
        const Chain written = RandomChain({.joined = true, .text = true});
        int32_t count = -1;
        DbStatus status;
        const std::string text = "select count(*) into \x82 from 'ATST' inner join 'BTST' on 'BTST'.'YEKA' = "
                                 "'ATST'.'YEKA' where " +
                                 written.engine;
        ASSERT_EQ(AllowNoRow(DbExec(&status, text, {&count})), DbResult::Ok) << text;
        ASSERT_EQ(count, oracle_.Query("select count(*) from TSTA join TSTB on TSTB.AKEY = TSTA.AKEY where " +
                                       written.sql)[0][0])
            << text;
        break;
    }
    case 9: {  // left outer join: a missing row of the second table reads as 0 in the where
        // With `outer` set, the generated SQL reads the missing columns as 0, and conditions that
        // the engine would move into the `on` are avoided.
        const Chain joined = RandomChain({.joined = true, .outer = true});
        Rows rows;
        uint32_t key = 0;
        uint32_t bkey = 0;
        int32_t bvalue = 0;
        DbScan scan("select AKEY into ?, TSTB.BKEY into ?, TSTB.BVAL into ? from TSTA left outer join TSTB on "
                    "TSTB.AKEY = TSTA.AKEY where ? order by AKEY, TSTB.BKEY"_q,
                    &key, &bkey, &bvalue, joined.condition);
        while (scan.Next())
            rows.push_back({key, bkey, bvalue});
        ASSERT_EQ(scan.Result(), DbResult::Ok);
        // A row of TSTA without a partner comes out once, with 0 for both columns. Real keys in
        // TSTB start at 1, so a BKEY of 0 can only mean a missing row.
        const std::string sql = "select TSTA.AKEY, coalesce(BKEY,0), coalesce(BVAL,0) from TSTA left join TSTB on "
                                "TSTB.AKEY = TSTA.AKEY where " +
                                joined.sql + " order by TSTA.AKEY, BKEY";
        ASSERT_EQ(rows, oracle_.Query(sql)) << sql;
        break;
    }
    default: {  // the first matching row by a unique key
        const uint32_t wanted = static_cast<uint32_t>(Draw(0, nextKey_));
        // A plain select leaves its output alone when no row matches, where the totals above write
        // 0.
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
    // Only whether the variable is set counts, not its text.
    const int statements = std::getenv("STRANDEL_SOAK") != nullptr ? kSoakStatementsPerSetup : kQuickStatementsPerSetup;
    for (int i = 0; i < statements; ++i) {
        RandomStatement();
        // An ASSERT within RandomStatement ends that call alone. Without this check the loop would
        // go on with two copies that may differ, and the failures after the first would mean
        // little.
        if (HasFatalFailure())
            FAIL() << "statement " << i;
    }
    CheckTables("at the end");
}

TEST_P(QueryOracle, LeftOuterJoinGivesEveryRowOfTheFirstTable)
{
    // InsertA gives out groups 0 to 9 only, so the ten rounds together cover each row of TSTA.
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

TEST_P(QueryOracle, IndexesWithAConditionServeOnlyWhereTheirConditionHolds)
{
    // Reads the fields through a value list instead of bound variables, since these scans are
    // built from a table list and a condition. The keys come back in the order of the scan, which
    // shows the path that the engine took.
    const auto keysOf = [](const DbTableList& tables, const DbCond& where) {
        std::vector<int64_t> keys;
        DbScan scan(tables, where);
        DbValueList fields{DbValueEntry("AKEY"_cc)};
        while (scan.Next()) {
            EXPECT_EQ(scan.Read(fields), DbResult::Ok);
            keys.push_back(fields[0].Bits());
        }
        EXPECT_EQ(scan.Result(), DbResult::Ok);
        return keys;
    };
    const auto sorted = [](std::vector<int64_t> keys) {
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    const auto column = [&](const std::string& sql) {
        std::vector<int64_t> keys;
        for (const std::vector<int64_t>& row : oracle_.Query(sql))
            keys.push_back(row[0]);
        return keys;
    };
    const DbCond group = DbCol("AGRP"_cc) == kIndexedGroup;
    const DbCond positive = DbCol("AVAL"_cc) > 0;
    const std::string sqlGroup = "AGRP = " + std::to_string(kIndexedGroup);
    // The index's own condition is walked in the index's order, the largest key first; without the index, in slot
    // order, which is the order in which the rows came.
    const std::string order = GetParam() ? " order by AKEY desc" : " order by AKEY";
    // This list is compared unsorted on purpose: with indexes the descending order shows that AGCX
    // was walked.
    EXPECT_EQ(keysOf("TSTA"_cc, group), column("select AKEY from TSTA where " + sqlGroup + order));
    // Conditions that hold it, or do not.
    const std::pair<DbCond, std::string> kCases[] = {
        {group && positive, sqlGroup + " and AVAL > 0"},
        {positive && group, "AVAL > 0 and " + sqlGroup},
        {group || positive, sqlGroup + " or AVAL > 0"},
        {DbCol("AGRP"_cc) == kIndexedGroup + 1, "AGRP = " + std::to_string(kIndexedGroup + 1)},
        {group && DbCol("AKEY"_cc) < 80u, sqlGroup + " and AKEY < 80"},
    };
    // These keys are sorted before the comparison, since their order depends on the plan. An index
    // that holds only group 3 would lose rows in the third case, where AVAL > 0 is enough, and in
    // the fourth, which asks for group 4.
    for (const auto& [where, sql] : kCases)
        EXPECT_EQ(sorted(keysOf("TSTA"_cc, where)), column("select AKEY from TSTA where " + sql + " order by AKEY"))
            << sql;
    // A joined table through its link, with the joined index's condition held by the where or not.
    for (const std::string_view op : {">", "<", "!="}) {
        // BPIX holds the rows with BVAL > 0. The first condition is the same, the second excludes
        // it, and the third also accepts negative values, so using that index there would lose
        // rows.
        const DbCond value = op == ">"   ? DbCol("TSTB"_cc, "BVAL"_cc) > 0
                             : op == "<" ? DbCol("TSTB"_cc, "BVAL"_cc) < 0
                                         : DbCol("TSTB"_cc, "BVAL"_cc) != 0;
        // The link compares AKEY with AKEY, the column that both BAIX and BPIX order by, so either
        // index could offer itself for the joined table.
        const DbTableList joined =
            DbTableList("TSTA"_cc).Join("TSTB"_cc, DbCol("TSTB"_cc, "AKEY"_cc) == DbCol("TSTA"_cc, "AKEY"_cc));
        EXPECT_EQ(sorted(keysOf(joined, value)),
                  column("select TSTA.AKEY from TSTA join TSTB on TSTB.AKEY = TSTA.AKEY where BVAL " + std::string(op) +
                         " 0 order by TSTA.AKEY"))
            << op;
    }
}

TEST_P(QueryOracle, ChangesThatKeepTheKeysMoveRowsInAndOutOfAnIndexWithACondition)
{
    // Each round changes only columns that the conditional indexes do not order by: some rows come into an index's
    // condition, some leave it, and some change while they stay in it or out of it.
    struct Change {
        const char* what;
        // The condition is kept twice, for the engine and as SQL, and both must select the same
        // rows or the copies part.
        DbCond where;
        std::string sqlWhere;
        FourCc table;
        FourCc field;
        int32_t value;
    };
    const std::string group = std::to_string(kIndexedGroup);
    // The rounds build on each other and their order matters. Keys 1 to 40 enter group 3, and then
    // 20 to 30 leave it for group 4. In TSTB, keys 1 to 50 become positive, all positives take the
    // value 3, and then 25 to 35 become negative.
    const Change kChanges[] = {
        {"into the group", DbBetween(DbCol("AKEY"_cc), 1, 40), "AKEY between 1 and 40", "TSTA"_cc, "AGRP"_cc,
         static_cast<int32_t>(kIndexedGroup)},
        {"within the group", DbCol("AGRP"_cc) == kIndexedGroup, "AGRP = " + group, "TSTA"_cc, "AVAL"_cc, 17},
        {"out of the group", DbBetween(DbCol("AKEY"_cc), 20, 30), "AKEY between 20 and 30", "TSTA"_cc, "AGRP"_cc,
         static_cast<int32_t>(kIndexedGroup + 1)},
        {"outside the group", DbCol("AGRP"_cc) != kIndexedGroup, "AGRP != " + group, "TSTA"_cc, "AVAL"_cc, -9},
        {"into the positives", DbBetween(DbCol("BKEY"_cc), 1, 50), "BKEY between 1 and 50", "TSTB"_cc, "BVAL"_cc, 40},
        {"among the positives", DbCol("BVAL"_cc) > 0, "BVAL > 0", "TSTB"_cc, "BVAL"_cc, 3},
        {"out of the positives", DbBetween(DbCol("BKEY"_cc), 25, 35), "BKEY between 25 and 35", "TSTB"_cc, "BVAL"_cc,
         -40},
    };
    const auto keys = [](FourCc table, const DbCond& where, FourCc key) {
        std::vector<int64_t> found;
        DbScan scan(table, where);
        DbValueList fields{DbValueEntry(key)};
        while (scan.Next()) {
            EXPECT_EQ(scan.Read(fields), DbResult::Ok);
            found.push_back(fields[0].Bits());
        }
        EXPECT_EQ(scan.Result(), DbResult::Ok);
        return found;
    };
    const auto column = [&](const std::string& sql) {
        std::vector<int64_t> found;
        for (const std::vector<int64_t>& row : oracle_.Query(sql))
            found.push_back(row[0]);
        return found;
    };
    // Through the index, the group comes largest key first; without it, in the order of the slots.
    const std::string order = GetParam() ? " order by AKEY desc" : " order by AKEY";
    for (const Change& change : kChanges) {
        ASSERT_EQ(AllowNoRow(DbUpdate(change.table, change.where, {{change.field, change.value}})), DbResult::Ok)
            << change.what;
        oracle_.Exec("update " + ToString(change.table) + " set " + ToString(change.field) + " = " +
                     std::to_string(change.value) + " where " + change.sqlWhere);
        // Both conditional indexes are checked after each round, also when the round changed the
        // other table. The group is compared in the order of the walk, so a row entered at the
        // wrong place shows as well as a missing one.
        EXPECT_EQ(keys("TSTA"_cc, DbCol("AGRP"_cc) == kIndexedGroup, "AKEY"_cc),
                  column("select AKEY from TSTA where AGRP = " + group + order))
            << change.what;
        // Sorted here because BPIX orders its rows by AKEY, so they do not arrive in the order of
        // BKEY.
        std::vector<int64_t> positives = keys("TSTB"_cc, DbCol("BVAL"_cc) > 0, "BKEY"_cc);
        std::sort(positives.begin(), positives.end());
        EXPECT_EQ(positives, column("select BKEY from TSTB where BVAL > 0 order by BKEY")) << change.what;
    }
    CheckTables("after the changes");
}

TEST_P(QueryOracle, DeletingManyRowsLeavesEveryIndexInOrder)
{
    const std::string group = std::to_string(kIndexedGroup);
    const std::string order = GetParam() ? " order by AKEY desc" : " order by AKEY";
    const auto column = [&](const std::string& sql) {
        std::vector<int64_t> found;
        for (const std::vector<int64_t>& row : oracle_.Query(sql))
            found.push_back(row[0]);
        return found;
    };
    // Takes the scan by reference, so that it can also finish one that already stands on a row.
    const auto groupKeys = [](DbScan& scan) {
        std::vector<int64_t> found;
        DbValueList fields{DbValueEntry("AKEY"_cc)};
        while (scan.Next()) {
            EXPECT_EQ(scan.Read(fields), DbResult::Ok);
            found.push_back(fields[0].Bits());
        }
        EXPECT_EQ(scan.Result(), DbResult::Ok);
        return found;
    };
    // One delete with a cursor standing in the group's index, which then loses its rows one by one, and one
    // without; each takes rows from every group.
    for (const int32_t bound : {150, 0}) {
        const bool walking = bound > 0;
        // The scan lives in an optional so that only the first round has one. It is destroyed at
        // the end of that round, which leaves no cursor in the index for the second.
        std::optional<DbScan> open;
        if (walking) {
            open.emplace("TSTA"_cc, DbCol("AGRP"_cc) == kIndexedGroup);
            // The cursor has to stand on a row before the delete, or no walk would be under way
            // when the index loses its rows.
            ASSERT_TRUE(open->Next());
        }
        // The first round deletes the rows above 150, about a quarter of the drawn range of -300
        // to 300, and the second all that are still above 0. In TSTB the rows below -150 go first,
        // then the remaining negative ones.
        ASSERT_EQ(AllowNoRow(DbExec("delete from TSTA where AVAL > ?"_q, bound)), DbResult::Ok);
        oracle_.Exec("delete from TSTA where AVAL > " + std::to_string(bound));
        ASSERT_EQ(AllowNoRow(DbExec("delete from TSTB where BVAL < ?"_q, -bound)), DbResult::Ok);
        oracle_.Exec("delete from TSTB where BVAL < " + std::to_string(-bound));
        // What the interrupted walk still finds is not compared. It only has to read each row it
        // meets and end without an error.
        if (open)
            static_cast<void>(groupKeys(*open));
        DbScan inGroup("TSTA"_cc, DbCol("AGRP"_cc) == kIndexedGroup);
        EXPECT_EQ(groupKeys(inGroup), column("select AKEY from TSTA where AGRP = " + group + order)) << bound;
        std::vector<int64_t> ordered;
        uint32_t key = 0;
        // The condition holds for each row, since AKEY is unsigned. It names the key without
        // leaving anything out, so the result must be the whole table in order.
        DbScan byKey("select AKEY into ? from TSTA where AKEY >= 0 order by AKEY"_q, &key);
        while (byKey.Next())
            ordered.push_back(key);
        EXPECT_EQ(ordered, column("select AKEY from TSTA order by AKEY")) << bound;
        uint32_t bkey = 0;
        std::vector<int64_t> positives;
        // Several rows of TSTB may share a parent, so BKEY is needed to fix the order among them.
        DbScan linked("select BKEY into ? from TSTB where BVAL > 0 order by AKEY, BKEY"_q, &bkey);
        while (linked.Next())
            positives.push_back(bkey);
        EXPECT_EQ(positives, column("select BKEY from TSTB where BVAL > 0 order by AKEY, BKEY")) << bound;
    }
    CheckTables("after the deletes");
}

TEST_P(QueryOracle, LookupOfOneKeyMeetsRowsInTheOrderOfAScan)
{
    // Rows come, go and change group first, so that slots and groups no longer follow each other.
    for (int i = 0; i < kQuickStatementsPerSetup / 4; ++i) {
        RandomStatement();
        if (HasFatalFailure())
            FAIL() << "statement " << i;
    }
    // Both texts take the group twice, so that one lambda can run either. That is why the lookup
    // repeats its equality.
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
        // Neither statement asks for an order, and the lists are compared as they come: a lookup
        // must meet its rows in the same sequence as the walk.
        ASSERT_EQ(looked, scanned) << "group " << group;
        // Two equal lists could both lack a row, so the number is also checked against SQLite.
        ASSERT_EQ(looked.size(),
                  oracle_.Query("select count(*) from TSTA where AGRP = " + std::to_string(group))[0][0]);
    }
}

TEST_P(QueryOracle, LookupOfTwoKeysMeetsRowsInTheOrderOfAScan)
{
    // A few values shared by many rows, so that each pair of keys has several rows to put in order.
    for (int i = 0; i < 60; ++i) {
        const int32_t key = nextKey_++;
        // InsertA draws from 601 values, which would seldom put two rows under the same pair, so
        // these rows are inserted here with only five. Both copies get them, as there.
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
        // The arguments are given as group, group, value, value, the order of the marks in both
        // texts below.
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
            // Ten groups and five values make fifty pairs in each round. A pair without rows is
            // checked too: both lists are then empty and SQLite counts 0.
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
        // Each round is followed by 500 random statements, so the next lookups meet an index that
        // has been through inserts, deletes and changes of both key columns.
        for (int i = 0; i < kQuickStatementsPerSetup / 8; ++i) {
            RandomStatement();
            if (HasFatalFailure())
                FAIL() << "statement " << i;
        }
    }
}

// Each test above runs twice, first without indexes and then with them, and the name of the run
// says which setup failed.
INSTANTIATE_TEST_SUITE_P(Indexes, QueryOracle, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithIndexes" : "WithoutIndexes"; });

}  // namespace
