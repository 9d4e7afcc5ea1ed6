// The parse of one statement: what the executor runs.
//
// A parse holds no argument's value, only where each one goes, so the parse of a `_q` literal is made once, on its
// first run, and serves every later run of that call site: a site's arguments always have the same types. Values,
// codes and outputs are read from the arguments when the statement runs.
//
// Unlike the lenient reading of old, every position of the grammar is checked: a statement that does not follow it
// is refused with BadArgument and a message that says where, and a limit (texts, order keys, tables, nodes) that a
// statement passes is refused the same way.
#pragma once

#include "tdb/condition.h"
#include "tdb/language/lexer.h"
#include "tdb/query.h"
#include "tdb/result.h"

#include <string>
#include <vector>

namespace tdb::language {

inline constexpr size_t kMaxOrderKeys = 7;
inline constexpr size_t kMaxTables = 10;
inline constexpr size_t kMaxConditionNodes = 150;
inline constexpr size_t kMaxListEntries = 254;
inline constexpr uint16_t kNoArgument = 0xFFFF;
inline constexpr int16_t kNoNode = -1;

/// Where a value, code or output of the statement comes from: the text itself, an argument, or nowhere.
struct Source {
    enum class From : uint8_t { Nothing, Literal, Argument };

    From from = From::Nothing;
    DbTokenKind marker = DbTokenKind::Invalid;  ///< an argument's placeholder, which tells how to read it
    DbValueType type = DbValueType::Unsigned;   ///< a literal's type
    uint16_t argument = kNoArgument;
    uint32_t bits = 0;        ///< a literal number or code
    uint16_t textOffset = 0;  ///< a literal text, in ParsedStatement::texts
    uint16_t textLength = 0;

    [[nodiscard]] bool IsSet() const { return from != From::Nothing; }
};

/// A column: a field code with the table it belongs to (none: the statement's first table).
struct ColumnSource {
    Source table;
    Source field;
};

/// One side of a comparison, or of an arithmetic step in a set list.
struct Operand {
    enum class Kind : uint8_t { Value, Column, Neutral };
    Kind kind = Kind::Value;
    Source value;
    ColumnSource column;
};

enum class TotalKind : uint8_t { None, CountAll, Count, Min, Max, Sum };

/// An entry of a column list, an output list, a total list or a set list.
struct ListEntry {
    ColumnSource column;
    Source output;  ///< the destination after `into`
    TotalKind total = TotalKind::None;
    Operand value;  ///< a set list's value, or the first operand of its arithmetic
    DbOp op = DbOp::None;
    Operand second;
};

struct CondNodeSource {
    enum class Kind : uint8_t { Comparison, And, Or, Prebuilt };
    Kind kind = Kind::Comparison;
    Operand left;
    Operand right;
    Source op;  ///< a comparison's operator: a literal number or a DbOp argument
    int16_t first = kNoNode;
    int16_t second = kNoNode;
    Source prebuilt;  ///< a DbCond argument
};

struct TableSource {
    Source database;  ///< only for a target: [DB.]TABLE
    Source table;
    DbJoinKind kind = DbJoinKind::First;
    int16_t on = kNoNode;
};

struct OrderSource {
    ColumnSource column;
    Source direction;  ///< a literal 0 or 1, or a DbDirection argument
};

enum class StatementKind : uint8_t {
    SelectRow,      ///< select COLUMN [into ?], ... or select * : the first matching row
    Totals,         ///< select count(*) into ?, max(F) into ?, ...
    SelectInto,     ///< select into TABLE ... : makes a table of the matching rows
    InsertSet,      ///< insert into TABLE set F = V, ...
    InsertAll,      ///< insert into TABLE * select * from ...
    InsertColumns,  ///< insert into TABLE (F, ...) select * from ...
    Delete,
    Update,
    CreateIndex,
    Cursor,      ///< declare ? cursor for select ...
    FastCursor,  ///< declare ? fastcursor for select ...: the outputs stay bound for later fetches
    Fetch,
};

}  // namespace tdb::language

namespace tdb {

/// A statement as the executor runs it; what a call site keeps of its literal.
struct ParsedStatement {
    language::StatementKind kind = language::StatementKind::SelectRow;
    language::Source database;  ///< use DB
    language::TableSource target;
    language::Source cursor;  ///< the DbCursorHandle* of a declaration or fetch
    language::Source indexId;
    bool unique = false;
    bool allColumns = false;  ///< `*` in place of a column list
    bool selectInto = false;  ///< a declaration whose select makes a table
    std::vector<language::TableSource> tables;
    std::vector<language::ListEntry> entries;
    std::vector<language::CondNodeSource> nodes;
    int16_t where = language::kNoNode;
    std::vector<language::OrderSource> order;
    std::string texts;
    uint16_t arguments = 0;  ///< how many the statement takes
    /// A call site's statement keeps its compiled condition between runs under this number; others keep none.
    uint32_t keptPlan = kNoKeptPlan;
    static constexpr uint32_t kNoKeptPlan = 0xFFFFFFFF;
};

}  // namespace tdb

namespace tdb::language {

using tdb::ParsedStatement;

struct ParseOutcome {
    DbResult result = DbResult::Ok;
    std::string message;  ///< for a refused statement: what was wrong, and where
};

/// Parses a statement. For the source form the arguments' kinds (not their values) decide what each `?` is; for the
/// engine's text, the placeholder bytes do, and the arguments only have to be enough.
[[nodiscard]] ParseOutcome Parse(std::string_view text, DbTextForm form, DbArgs args, ParsedStatement& statement);

}  // namespace tdb::language
