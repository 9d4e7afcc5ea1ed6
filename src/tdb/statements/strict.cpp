// Strict mode: reports of the mistakes that the game answers with a status or a default.
#include "tdb/statements/statement_support.h"

#include <map>

namespace tdb {

namespace {

// Entries are never erased, so one can outlive its cursor; the serial shows whether the text
// belongs to the cursor now under that id or to an earlier one.
struct OpenedBy {
    uint64_t serial;
    std::string statement;
};

// An empty handler is what strict mode being off means; there is no separate flag.
struct StrictState {
    std::function<void(const DbFaultReport&)> handler;
    std::map<DbCursorId, OpenedBy> openedBy;
};

// Made at the first call, so it can be used before this file's other statics would have been set
// up.
StrictState& State()
{
    static StrictState state;
    return state;
}

struct FaultName {
    DbFault fault;
    std::string_view name;
};

// A fault with no row here would print with nothing before its colon.
constexpr FaultName kFaultNames[] = {
    {DbFault::BadStatement, "bad statement"}, {DbFault::UnknownTable, "unknown table"},
    {DbFault::UnknownField, "unknown field"}, {DbFault::TableFull, "table full"},
    {DbFault::ValueCut, "value cut"},         {DbFault::CursorLeftOpen, "cursor left open"},
};

// Calls the handler without testing it, so callers must have found it set. It bypasses Report
// because the statement to name is the one that opened the cursor, not the one running now.
void ReportCursor(const DbCursor& cursor)
{
    StrictState& state = State();
    std::string detail = "cursor " + std::to_string(cursor.id) + " over";
    for (const DbTable* table : DbCursorTableList(cursor))
        detail += " " + ToString(table->code);
    detail += " is still open";
    DbFaultReport report{DbFault::CursorLeftOpen, std::move(detail), {}};
    const auto opened = state.openedBy.find(cursor.id);
    // A cursor opened while strict mode was off has no entry, or finds that of an earlier cursor
    // with its id. If the entry says serial 10 and the cursor has 14, the statement stays empty
    // and ToString leaves it out.
    if (opened != state.openedBy.end() && opened->second.serial == cursor.serial)
        report.statement = opened->second.statement;
    state.handler(report);
}

void OnDatabaseClose(FourCc database)
{
    if (!State().handler)
        return;
    for (const DbCursor* cursor : DbOpenCursors()) {
        // A cursor that has no database is passed over here, though DbReportOpenCursors still
        // reports it.
        if (cursor->database != nullptr && cursor->database->code == database)
            ReportCursor(*cursor);
    }
}

}  // namespace

// Gives, for example: unknown field: PLAY has no field PAEG (in "..."), with the last part only
// when a statement is known.
std::string ToString(const DbFaultReport& report)
{
    std::string text;
    for (const FaultName& row : kFaultNames) {
        if (row.fault == report.fault)
            text = row.name;
    }
    text += ": " + report.detail;
    if (!report.statement.empty())
        text += " (in \"" + report.statement + "\")";
    return text;
}

void DbSetStrictMode(std::function<void(const DbFaultReport&)> handler)
{
    State().handler = std::move(handler);
    // Tests the stored handler, since the parameter has been moved from by now.
    DbSetCloseObserver(State().handler ? &OnDatabaseClose : nullptr);
}

void DbReportOpenCursors()
{
    if (!State().handler)
        return;
    for (const DbCursor* cursor : DbOpenCursors())
        ReportCursor(*cursor);
}

namespace statements {

bool StrictMode()
{
    return static_cast<bool>(State().handler);
}

void Report(DbFault fault, std::string detail)
{
    StrictState& state = State();
    // The running text is only a view, so the report takes a copy that the handler may keep.
    if (state.handler)
        state.handler({fault, std::move(detail), std::string(gRunningStatement)});
}

void ReportUnknownTable(FourCc table)
{
    // Tested here as well as in Report, so that no detail string is built when nobody listens.
    if (StrictMode())
        Report(DbFault::UnknownTable, "no table " + ToString(table));
}

void ReportUnknownField(FourCc table, FourCc field)
{
    if (StrictMode())
        Report(DbFault::UnknownField, ToString(table) + " has no field " + ToString(field));
}

void ReportMissing(DbResult result, std::string detail)
{
    // Any result other than NoSuchField is reported as an unknown table.
    if (StrictMode())
        Report(result == DbResult::NoSuchField ? DbFault::UnknownField : DbFault::UnknownTable, std::move(detail));
}

void ReportTableFull(const DbTable& table)
{
    if (StrictMode())
        Report(DbFault::TableFull, ToString(table.code) + " is full at " + std::to_string(table.capacity) + " rows");
}

// Only fixed columns and whole numbers are checked; floats and packed texts count as fitting.
void CheckFits(const DbTable& table, const DbColumn& column, const DbValue& value)
{
    if (!StrictMode())
        return;
    bool fits = true;
    if (column.IsFixed()) {
        // A text that fills the column exactly fits, as no terminator is needed.
        fits = value.Text().size() <= column.Bytes();
    } else if (column.Type() == DbValueType::Signed || column.Type() == DbValueType::Unsigned) {
        // An unsigned value goes by its bits, so one with the top bit set stays large and positive
        // instead of turning negative.
        const int64_t number = value.Type() == DbValueType::Unsigned ? static_cast<int64_t>(value.Bits())
                                                                     : static_cast<int64_t>(value.Int());
        const uint32_t bits = std::min<uint32_t>(column.bits, 32);
        if (column.Type() == DbValueType::Signed) {
            // With 5 bits the limit is 16, so -16 to 15 fit.
            const int64_t limit = int64_t{1} << (bits - 1);
            fits = number >= -limit && number < limit;
        } else {
            // A negative number stands for its unsigned bits.
            const uint64_t unsignedBits = static_cast<uint32_t>(number);
            // With 5 bits, 31 fits and 32 does not; -1 becomes 4294967295 and fits only a 32-bit
            // column.
            fits = bits >= 32 || unsignedBits < (uint64_t{1} << bits);
        }
    }
    if (!fits)
        Report(DbFault::ValueCut, ToString(table.code) + "." + ToString(FourCc{column.code}) + " (" +
                                      std::to_string(column.bits) + " bits) cuts " + ToString(value));
}

constinit std::string_view gRunningStatement;

std::string_view RunningStatement()
{
    return gRunningStatement;
}

// Call it once the cursor can be found by its id and while the opening statement's scope still
// stands, or the wrong text is noted.
void NoteCursorOpened(DbCursorId id)
{
    if (!StrictMode())
        return;
    const DbCursor* cursor = DbCursorFind(id);
    if (cursor != nullptr) {
        // Ids are taken again and again: the entry of an id keeps its text's memory for the next cursor under it.
        OpenedBy& opened = State().openedBy[id];
        opened.serial = cursor->serial;
        opened.statement.assign(gRunningStatement);
    }
}

DbValue ToValue(const EvalValue& value)
{
    switch (value.kind) {
    case OperandKind::Signed:
        // The same 32 bits read as signed: 0xFFFFFFFF becomes -1.
        return DbValue(static_cast<int32_t>(value.bits));
    case OperandKind::Float:
        // Reinterprets the bits rather than converting the number: 0x3F800000 becomes 1.0.
        return DbValue(std::bit_cast<float>(value.bits));
    case OperandKind::Text:
        return DbValue(value.bytes);
    case OperandKind::Bytes:
        return DbValue(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(value.bytes.data()), value.bytes.size()));
    default:
        return DbValue(value.bits);
    }
}

}  // namespace statements

}  // namespace tdb
