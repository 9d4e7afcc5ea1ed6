// A parse and the arguments of one run, put together into what the row operations take.
#pragma once

#include "tdb/language/parser.h"
#include "tdb/rows.h"

#include <optional>

namespace tdb {

/// The outputs of a fastcursor or a scan, kept between fetches.
struct KeptOutputs {
    DbValueList fields;
    std::vector<DbArg> outputs;                  ///< one for each field; OutNothing where there is none
    std::vector<language::DbTokenKind> markers;  ///< the engine's text may ask for 8 or 16 bits only
    // Where the cursor stood after the last read, so that reading the next row number is one step.
    /// A list of one field, for a scan's reads of the current row by field, kept for its memory.
    DbValueList single;
    int32_t lastRow = -1;
    uint16_t lastSlot = 0;
    int32_t lastCount = 0;
    uint64_t lastChanges = 0;
};

namespace statements {

struct BoundStatement {
    std::optional<DbTableList> tables;
    DbCond where;
    DbOrder order;
};

/// A value from the text or an argument, read as its placeholder says.
[[nodiscard]] DbResult BindValue(const language::ParsedStatement& statement, const language::Source& source,
                                 DbArgs args, DbValue& value);
/// A code from the text or an argument; FourCc::None when there is none.
[[nodiscard]] FourCc BindCode(const language::Source& source, DbArgs args);
[[nodiscard]] DbField BindColumn(const language::ColumnSource& column, DbArgs args);
/// The tables with their join conditions, the where condition and the order.
[[nodiscard]] DbResult Bind(const language::ParsedStatement& statement, DbArgs args, BoundStatement& bound);
/// A condition or expression operand.
[[nodiscard]] DbResult BindOperand(const language::ParsedStatement& statement, const language::Operand& operand,
                                   DbArgs args, DbCond& out);
/// Stores a value into an output argument, by the output's type; a placeholder of 8 or 16 bits keeps only those.
void WriteOutput(const DbArg& out, const DbValue& value,
                 language::DbTokenKind marker = language::DbTokenKind::ArgUnused);
/// All outputs of a column list; the first may go elsewhere.
void WriteOutputs(const KeptOutputs& kept, const DbArg* firstOverride = nullptr);
/// The outputs of a column list, with the fields to read for them.
void BindOutputs(const language::ParsedStatement& statement, DbArgs args, KeptOutputs& kept);
/// Reads the row of that number into the list's fields, one step on from the row read last where it can.
[[nodiscard]] DbResult MoveToRow(DbCursorId id, int32_t row, KeptOutputs& kept);
/// The parse of a call site, made on its first run; a refused statement is reported and parsed again next time.
[[nodiscard]] DbResult SiteParse(QuerySite& site, DbArgs args, const language::ParsedStatement*& parsed);

}  // namespace statements

}  // namespace tdb
