// The self-closing cursor of the source's statements.
#include "tdb/query.h"
#include "tdb/statements/binding.h"
#include "tdb/statements/statement_support.h"

namespace tdb {

namespace {

/// The number of the row that the cursor stands on, when it follows from the last read: no row has come, gone or
/// changed place since, or only the row read last has left the selection (an index or join cursor then stands on the
/// row before it, or on the one after it when there was none; a table cursor is put on the row before the freed slot).
/// -2: unknown.
constexpr int32_t kUnknownRow = -2;

int32_t CurrentRowNumber(DbCursor& cursor, const KeptOutputs& kept)
{
    if (kept.lastRow < 0)
        return kUnknownRow;
    // Only the first table's slot tells the row apart: that one is read, not a slot for every table of a join.
    uint16_t first = kNoSlot;
    const bool stands = DbCursorCurrentFirst(cursor, first);
    const int32_t count = DbCursorRows(cursor);
    const uint64_t changes = DbCursorChanges(cursor);
    if (changes == kept.lastChanges)
        return stands && first == kept.lastSlot && count == kept.lastCount ? kept.lastRow : kUnknownRow;
    if (changes != kept.lastChanges + 1 || count != kept.lastCount - 1)
        return kUnknownRow;
    if (cursor.kind == DbCursorKind::Table) {
        // Put the cursor on the live row before the freed slot, which is the row before in number too.
        const uint16_t before = kept.lastSlot == 0 ? kNoSlot : DbLiveAtOrBefore(*cursor.table, kept.lastSlot - 1);
        if (stands || before == kNoSlot)
            return kUnknownRow;
        cursor.slot = before;
        return kept.lastRow - 1;
    }
    if (stands && first == kept.lastSlot)
        return kUnknownRow;  // another row left
    return stands ? std::max(kept.lastRow - 1, 0) : kUnknownRow;
}

void Remember(const DbCursor& cursor, int32_t row, KeptOutputs& kept)
{
    uint16_t first = kNoSlot;
    kept.lastRow = DbCursorCurrentFirst(cursor, first) ? row : -1;
    kept.lastSlot = first;
    kept.lastCount = DbCursorRows(cursor);
    kept.lastChanges = DbCursorChanges(cursor);
}

}  // namespace

namespace statements {

DbResult MoveToRow(DbCursorId id, int32_t row, KeptOutputs& kept)
{
    DbCursor* cursor = DbCursorFind(id);
    if (cursor == nullptr)
        return DbResult::NoSuchCursor;
    DbValueList* fields = kept.fields.empty() ? nullptr : &kept.fields;
    // A step from where the cursor stands when its row number is known, so that a whole scan is linear; otherwise
    // counted from the first row.
    const int32_t current = CurrentRowNumber(*cursor, kept);
    const bool step = current != kUnknownRow && row >= current;
    const DbResult moved = step ? DbCursorMove(id, DbWhence::Current, row - current, fields)
                                : DbCursorMove(id, DbWhence::First, row, fields);
    if (moved != DbResult::Ok) {
        kept.lastRow = -1;
        return moved;
    }
    Remember(*cursor, row, kept);
    return DbResult::Ok;
}

}  // namespace statements

DbScan::DbScan() : outputs_(std::make_unique<KeptOutputs>()) {}

DbScan::DbScan(const DbTableList& tables, const DbCond& where, const DbOrder& order) : DbScan()
{
    const DbResult opened = DbOpenCursor(tables, where, order, id_);
    result_ = IsNoRow(opened) ? DbResult::Ok : opened;
    if (const DbCursor* cursor = DbCursorFind(id_))
        serial_ = cursor->serial;
}

DbScan::DbScan(DbScan&& other) noexcept
    : id_(std::exchange(other.id_, kNoCursor)), serial_(other.serial_), nextRow_(other.nextRow_),
      result_(other.result_), outputs_(std::move(other.outputs_))
{
    other.outputs_ = std::make_unique<KeptOutputs>();
}

DbScan& DbScan::operator=(DbScan&& other) noexcept
{
    if (this != &other) {
        Close();
        id_ = std::exchange(other.id_, kNoCursor);
        serial_ = other.serial_;
        nextRow_ = other.nextRow_;
        result_ = other.result_;
        std::swap(outputs_, other.outputs_);
    }
    return *this;
}

DbScan::~DbScan()
{
    Close();
}

void DbScan::Open(QuerySite& site, DbArgs args)
{
    const language::ParsedStatement* parsed = nullptr;
    result_ = statements::SiteParse(site, args, parsed);
    if (result_ != DbResult::Ok)
        return;
    if (parsed->kind != language::StatementKind::SelectRow) {
        const statements::StatementScope scope(site.text);
        statements::Report(DbFault::BadStatement, "a scan takes a select of rows");
        result_ = DbResult::BadArgument;
        return;
    }
    const statements::StatementScope scope(site.text);
    statements::BoundStatement bound;
    result_ = statements::Bind(*parsed, args, bound);
    if (result_ != DbResult::Ok)
        return;
    statements::BindOutputs(*parsed, args, *outputs_);
    const DbResult opened = DbOpenCursor(*bound.tables, bound.where, bound.order, id_);
    result_ = IsNoRow(opened) ? DbResult::Ok : opened;
    if (const DbCursor* cursor = DbCursorFind(id_))
        serial_ = cursor->serial;
}

bool DbScan::IsOpen() const
{
    const DbCursor* cursor = id_ == kNoCursor ? nullptr : DbCursorFind(id_);
    return cursor != nullptr && cursor->serial == serial_;
}

void DbScan::Close()
{
    if (IsOpen())
        result_ = FirstFailure(result_, DbCursorClose(id_));
    id_ = kNoCursor;
}

int32_t DbScan::RowCount() const
{
    const DbCursor* cursor = IsOpen() ? DbCursorFind(id_) : nullptr;
    return cursor == nullptr ? 0 : DbCursorRows(*cursor);
}

bool DbScan::Next()
{
    if (result_ != DbResult::Ok || !IsOpen())
        return false;
    KeptOutputs& kept = *outputs_;
    const DbResult moved = statements::MoveToRow(id_, nextRow_, kept);
    if (moved != DbResult::Ok) {
        if (!IsNoRow(moved))
            result_ = moved;
        return false;
    }
    statements::WriteOutputs(kept);
    ++nextRow_;
    return true;
}

bool DbScan::Fetch(int32_t row)
{
    nextRow_ = row < 0 ? 0 : row;
    return Next();
}

DbResult DbScan::Read(DbValueList& fields) const
{
    if (!IsOpen())
        return DbResult::NoSuchCursor;
    return DbCursorMove(id_, DbWhence::Current, 0, &fields);
}

DbValue DbScan::Value(DbField field)
{
    DbValueList& list = outputs_->single;
    if (list.size() == 1)
        list.begin()->field = field;
    else
        list = DbValueList{DbValueEntry(field)};
    const DbResult read = Read(list);
    if (read != DbResult::Ok) {
        result_ = FirstFailure(result_, read);
        Close();
        return DbValue(0);
    }
    return list[0];
}

}  // namespace tdb
