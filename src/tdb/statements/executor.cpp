// Runs statements: parses them (a `_q` literal once for its call site), binds the arguments, and hands the work to
// the row operations, the cursors and the index calls.
#include "tdb/query.h"
#include "tdb/statements/binding.h"
#include "tdb/statements/statement_support.h"
#include "tdb/tables.h"

#include <algorithm>
#include <array>
#include <map>

namespace tdb {

using language::ParsedStatement;
using language::StatementKind;
using statements::BoundStatement;

namespace {

/// What a call site of a statement over one table keeps between runs (a select of the first row in no order, an
/// update of plain values, a delete): its join as set up, and which value of the statement each comparison of the
/// compiled condition takes. It serves only the same table object: a table made again, loaded, or named by another
/// code is another object with another serial, and its columns may lie elsewhere; a table that a `?` names is looked
/// up on every run. The index and the walk are chosen afresh on every run, from the table as it then stands.
struct KeptPlan {
    enum class Shape : uint8_t { Unknown, Fits, Never };
    Shape shape = Shape::Unknown;
    std::vector<language::Source> values;  ///< the value side of each comparison, in written order
    bool ready = false;
    const DbTable* table = nullptr;
    uint64_t serial = 0;
    /// Planning and walking change only its walks, its rows and the nodes that planning adds and takes away again, and
    /// every run puts all of its values in afresh: so it serves run after run as it stands.
    statements::Join join;
    std::vector<int32_t> nodes;     ///< the compiled comparison of each value
    bool busy = false;              ///< a run is using `join`: a statement of the same site nested in it sets up anew
    statements::KeptFields fields;  ///< of `join`, for a select
};

struct ExecutorState {
    /// The parses of the source's statements, one for each call site, kept for the program's life.
    std::vector<std::unique_ptr<ParsedStatement>> parses;
    /// The outputs of open fastcursors, by the address of what their handles keep.
    std::map<const KeptOutputs*, std::unique_ptr<KeptOutputs>> kept;
    /// Where each declared cursor was read last, so that fetching the next row number is one step.
    std::map<DbCursorId, std::pair<uint64_t, KeptOutputs>> positions;
    /// Output lists of the statements that run, for each level of nesting one for each length of list up to the
    /// last (which takes the longer ones too), kept for their memory: statements that follow one another with lists
    /// of other lengths do not build their lists again.
    static constexpr size_t kOutputLengths = 8;
    std::vector<std::array<std::unique_ptr<KeptOutputs>, kOutputLengths>> outputPool;
    size_t outputDepth = 0;
    /// The kept plans of the call sites, by the number in their parse.
    std::vector<std::unique_ptr<KeptPlan>> plans;
};

ExecutorState& State()
{
    static ExecutorState state;
    return state;
}

/// An output list for the length of one statement.
class OutputsLease {
public:
    OutputsLease(ExecutorState& state, size_t length) : state_(state)
    {
        if (state.outputDepth == state.outputPool.size())
            state.outputPool.emplace_back();
        std::unique_ptr<KeptOutputs>& outputs =
            state.outputPool[state.outputDepth++][std::min(length, ExecutorState::kOutputLengths - 1)];
        if (outputs == nullptr)
            outputs = std::make_unique<KeptOutputs>();
        outputs_ = outputs.get();
    }
    OutputsLease(const OutputsLease&) = delete;
    OutputsLease& operator=(const OutputsLease&) = delete;
    ~OutputsLease() { --state_.outputDepth; }

    KeptOutputs& Get() { return *outputs_; }

private:
    ExecutorState& state_;
    KeptOutputs* outputs_;
};

bool IsEndOfRows(DbResult result)
{
    return result == DbResult::Ok || IsNoRow(result);
}

DbResult Refuse(std::string_view text, const language::ParseOutcome& outcome)
{
    if (statements::StrictMode()) {
        const statements::StatementScope scope(text);
        statements::Report(DbFault::BadStatement, outcome.message);
    }
    return outcome.result;
}

DbTableId Target(const ParsedStatement& statement, DbArgs args)
{
    const FourCc database = statement.target.database.IsSet() ? statements::BindCode(statement.target.database, args)
                            : statement.database.IsSet()      ? statements::BindCode(statement.database, args)
                                                              : kDefaultDb;
    return {database, statements::BindCode(statement.target.table, args)};
}

bool IsLiteralOrNothing(const language::Source& source)
{
    return source.from != language::Source::From::Argument;
}

/// Whether a comparison's sides are a column named in the text and a value; the value side is added to `values`.
bool ColumnWithValue(const language::CondNodeSource& node, std::vector<language::Source>& values)
{
    using language::Operand;
    if (node.op.from != language::Source::From::Literal)
        return false;
    const bool columnLeft = node.left.kind == Operand::Kind::Column;
    const Operand& column = columnLeft ? node.left : node.right;
    const Operand& value = columnLeft ? node.right : node.left;
    if (column.kind != Operand::Kind::Column || value.kind != Operand::Kind::Value)
        return false;
    if (column.column.field.from != language::Source::From::Literal || !IsLiteralOrNothing(column.column.table))
        return false;
    if (value.value.from == language::Source::From::Literal && value.value.type == DbValueType::Text)
        return false;
    values.push_back(value.value);
    return true;
}

bool ConditionFits(const ParsedStatement& statement, int16_t index, std::vector<language::Source>& values)
{
    if (index == language::kNoNode)
        return true;
    const language::CondNodeSource& node = statement.nodes[static_cast<size_t>(index)];
    using NodeKind = language::CondNodeSource::Kind;
    switch (node.kind) {
    case NodeKind::And:
    case NodeKind::Or:
        return ConditionFits(statement, node.first, values) && ConditionFits(statement, node.second, values);
    case NodeKind::Comparison:
        return ColumnWithValue(node, values);
    case NodeKind::Prebuilt:
        break;
    }
    return false;
}

/// Whether every entry of an update's set list is a plain value, not arithmetic and not another column.
bool SetsPlainValues(const ParsedStatement& statement)
{
    for (const language::ListEntry& entry : statement.entries)
        if (entry.op != DbOp::None || entry.value.kind != language::Operand::Kind::Value)
            return false;
    return true;
}

/// A statement of one table, named in the text or by an argument, whose condition compares columns named in the
/// text with values: only its values change from run to run. Of selects, those of the first row in no order; of
/// updates, those that set plain values; and deletes.
KeptPlan::Shape ShapeOf(const ParsedStatement& statement, std::vector<language::Source>& values)
{
    values.clear();
    const bool kind = (statement.kind == StatementKind::SelectRow && statement.order.empty()) ||
                      (statement.kind == StatementKind::Update && SetsPlainValues(statement)) ||
                      statement.kind == StatementKind::Delete;
    if (!kind || statement.tables.size() != 1)
        return KeptPlan::Shape::Never;
    if (statement.tables.front().database.IsSet() && statement.database.IsSet())
        return KeptPlan::Shape::Never;  // two databases named, which a fresh binding refuses or accepts by value
    return ConditionFits(statement, statement.where, values) ? KeptPlan::Shape::Fits : KeptPlan::Shape::Never;
}

KeptPlan* PlanOf(ExecutorState& state, const ParsedStatement& statement)
{
    if (statement.keptPlan >= state.plans.size())
        return nullptr;
    KeptPlan& plan = *state.plans[statement.keptPlan];
    if (plan.shape == KeptPlan::Shape::Unknown)
        plan.shape = ShapeOf(statement, plan.values);
    return plan.shape == KeptPlan::Shape::Fits && !plan.busy ? &plan : nullptr;
}

/// Marks the kept plan in use for the length of a run.
class PlanUse {
public:
    explicit PlanUse(KeptPlan* plan) : plan_(plan)
    {
        if (plan_ != nullptr)
            plan_->busy = true;
    }
    PlanUse(const PlanUse&) = delete;
    PlanUse& operator=(const PlanUse&) = delete;
    ~PlanUse()
    {
        if (plan_ != nullptr)
            plan_->busy = false;
    }

private:
    KeptPlan* plan_;
};

/// The kept join with this run's values in it, or null where the site must set up afresh.
statements::Join* Rebound(const ParsedStatement& statement, DbArgs args, KeptPlan& plan)
{
    if (!plan.ready)
        return nullptr;
    const FourCc database = statement.database.IsSet() ? statements::BindCode(statement.database, args)
                            : statement.tables.front().database.IsSet()
                                ? statements::BindCode(statement.tables.front().database, args)
                                : kDefaultDb;
    DbTable* table = nullptr;
    if (DbLookupTable({database, statements::BindCode(statement.tables.front().table, args)}, table) != DbResult::Ok ||
        table != plan.table || table->serial != plan.serial)
        return nullptr;
    for (size_t i = 0; i < plan.values.size(); ++i) {
        DbValue value;
        if (statements::BindValue(statement, plan.values[i], args, value) != DbResult::Ok ||
            !plan.join.RebindNumber(plan.nodes[i], value))
            return nullptr;
    }
    return &plan.join;
}

/// Keeps a join just set up for the site's later runs, when its compiled condition has one comparison for each
/// written one, so that each value has its place.
void Keep(KeptPlan& plan, const statements::Join& join)
{
    plan.ready = false;
    if (join.Count() != 1 || !join.NumberComparisons(plan.nodes) || plan.nodes.size() != plan.values.size())
        return;
    plan.join = join;
    plan.join.KeepPlans();
    plan.fields.Clear();
    plan.table = &join.Table(0);
    plan.serial = join.Table(0).serial;
    plan.ready = true;
}

/// A statement bound and a join set up afresh, made only where no kept plan serves. It is large, and a kept plan
/// serves most runs: it is made on the heap when it is needed, rather than cleared on the stack on every run, and the
/// thread keeps its block for the next one.
struct FreshJoin {
    static void* operator new(size_t bytes) { return BlockShelf<FreshJoin, sizeof(FreshJoin)>::Take(bytes); }
    static void operator delete(void* block, size_t bytes)
    {
        BlockShelf<FreshJoin, sizeof(FreshJoin)>::Give(block, bytes);
    }

    BoundStatement bound;
    statements::Join join;
};

/// Sets up the join of a statement that has no order, from the site's kept plan where it serves, else afresh into
/// `fresh`. The join comes back set up and not yet planned.
DbResult SetUpJoin(const ParsedStatement& statement, DbArgs args, KeptPlan* plan, std::unique_ptr<FreshJoin>& fresh,
                   statements::Join*& join)
{
    if (plan != nullptr) {
        join = Rebound(statement, args, *plan);
        if (join != nullptr)
            return DbResult::Ok;
    }
    fresh = std::make_unique<FreshJoin>();
    FreshJoin& made = *fresh;
    DB_TRY(statements::Bind(statement, args, made.bound));
    const DbResult result = made.join.Setup(*made.bound.tables, made.bound.where);
    if (result == DbResult::NoSuchTable || result == DbResult::NoSuchField)
        statements::ReportMissing(result, made.join.MissingName());
    DB_TRY(result);
    if (plan != nullptr)
        Keep(*plan, made.join);
    join = &made.join;
    return DbResult::Ok;
}

/// A select of the first row in no order, through the site's kept plan where one serves.
DbResult SelectFirstKept(ExecutorState& state, const ParsedStatement& statement, DbArgs args, KeptPlan& plan,
                         DbStatus& status, const DbArg* firstOverride)
{
    const PlanUse use(&plan);
    OutputsLease lease(state, statement.entries.size());
    KeptOutputs& kept = lease.Get();
    statements::BindOutputs(statement, args, kept);
    std::unique_ptr<FreshJoin> fresh;
    statements::Join* join = nullptr;
    DbResult result = SetUpJoin(statement, args, &plan, fresh, join);
    if (result == DbResult::Ok)
        result = statements::SelectFirstSetUp(*join, kept.fields, join == &plan.join ? &plan.fields : nullptr);
    status.rows = result == DbResult::Ok ? 1 : 0;
    if (result == DbResult::Ok)
        statements::WriteOutputs(kept, firstOverride);
    return result;
}

/// The values of an update's set list, with their fields.
DbResult PlainValues(const ParsedStatement& statement, DbArgs args, DbValueList& values)
{
    for (const language::ListEntry& entry : statement.entries) {
        DbValue value;
        DB_TRY(statements::BindValue(statement, entry.value.value, args, value));
        values.Add(statements::BindColumn(entry.column, args), std::move(value));
    }
    return DbResult::Ok;
}

/// An update of plain values through the site's kept plan.
DbResult UpdateKept(const ParsedStatement& statement, DbArgs args, KeptPlan& plan, DbStatus& status)
{
    const PlanUse use(&plan);
    DbValueList values;
    DB_TRY(PlainValues(statement, args, values));
    std::unique_ptr<FreshJoin> fresh;
    statements::Join* join = nullptr;
    DB_TRY(SetUpJoin(statement, args, &plan, fresh, join));
    return statements::UpdateSetUp(*join, values, &status);
}

/// A delete through the site's kept plan.
DbResult DeleteKept(const ParsedStatement& statement, DbArgs args, KeptPlan& plan, DbStatus& status)
{
    const PlanUse use(&plan);
    std::unique_ptr<FreshJoin> fresh;
    statements::Join* join = nullptr;
    DB_TRY(SetUpJoin(statement, args, &plan, fresh, join));
    return statements::DeleteSetUp(*join, &status);
}

DbResult SelectRow(const ParsedStatement& statement, DbArgs args, BoundStatement& bound, DbStatus& status,
                   const DbArg* firstOverride)
{
    OutputsLease lease(State(), statement.entries.size());
    KeptOutputs& kept = lease.Get();
    statements::BindOutputs(statement, args, kept);
    DbResult result;
    if (bound.order.empty()) {
        result = DbSelectFirst(*bound.tables, bound.where, kept.fields);
    } else {
        // The first row in that order.
        DbCursorId id = kNoCursor;
        result = DbOpenCursor(*bound.tables, bound.where, bound.order, id);
        if (result == DbResult::Ok)
            result = DbCursorMove(id, DbWhence::First, 0, &kept.fields);
        result = FirstFailure(result, DbCursorClose(id));
        if (IsNoRow(result))
            result = DbResult::NoRow;
    }
    status.rows = result == DbResult::Ok ? 1 : 0;
    if (result == DbResult::Ok)
        statements::WriteOutputs(kept, firstOverride);
    return result;
}

bool IsCount(language::TotalKind total)
{
    return total == language::TotalKind::CountAll || total == language::TotalKind::Count;
}

/// Totals in groups: each entry not yet placed starts one, and every later entry of the same field joins it, as does
/// any later count while the group has none. A group that is one count over one table is a count of its rows; any
/// other is one summary of its field. The result is the last group's.
DbResult Totals(const ParsedStatement& statement, DbArgs args, BoundStatement& bound, DbStatus& status,
                const DbArg* firstOverride)
{
    const std::vector<language::ListEntry>& entries = statement.entries;
    const bool oneTable = bound.tables->entries.size() == 1;
    // A count of every row sums no field: any column of the first table counts the combinations.
    const DbField everyRow(FourCc{0});
    std::vector<DbField> fields;
    for (const language::ListEntry& entry : entries)
        fields.push_back(entry.total == language::TotalKind::CountAll ? everyRow
                                                                      : statements::BindColumn(entry.column, args));
    const auto sameField = [&](size_t a, size_t b) {
        const bool everyA = entries[a].total == language::TotalKind::CountAll;
        const bool everyB = entries[b].total == language::TotalKind::CountAll;
        return everyA == everyB && (everyA || (fields[a].code == fields[b].code && fields[a].table == fields[b].table));
    };
    constexpr size_t kUnplaced = SIZE_MAX;
    std::vector<size_t> group(entries.size(), kUnplaced);
    std::vector<DbValue> values(entries.size());
    DbResult result = DbResult::Ok;
    for (size_t first = 0; first < entries.size(); ++first) {
        if (group[first] != kUnplaced)
            continue;
        group[first] = first;
        bool hasCount = IsCount(entries[first].total);
        size_t members = 1;
        for (size_t later = first + 1; later < entries.size(); ++later) {
            if (group[later] != kUnplaced)
                continue;
            if (sameField(first, later) || (IsCount(entries[later].total) && !hasCount)) {
                group[later] = first;
                hasCount = hasCount || IsCount(entries[later].total);
                ++members;
            }
        }
        int32_t count = 0;
        DbSummary summary;
        if (members == 1 && IsCount(entries[first].total) && oneTable) {
            const DbTableEntry& table = bound.tables->entries[0];
            result = DbCountRows({bound.tables->database, table.table}, bound.where, count);
        } else {
            result = DbTotals(*bound.tables, bound.where, fields[first], summary);
            count = summary.count;
        }
        if (!IsEndOfRows(result)) {
            status.rows = 0;
            return result;
        }
        if (hasCount)
            status.rows = count;
        for (size_t i = first; i < entries.size(); ++i) {
            if (group[i] != first)
                continue;
            switch (entries[i].total) {
            case language::TotalKind::Min:
                values[i] = summary.smallest;
                break;
            case language::TotalKind::Max:
                values[i] = summary.largest;
                break;
            case language::TotalKind::Sum:
                values[i] = summary.sum;
                break;
            default:
                values[i] = DbValue(count);
                break;
            }
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const DbArg& out = i == 0 && firstOverride != nullptr ? *firstOverride
                           : entries[i].output.IsSet()        ? args[entries[i].output.argument]
                                                              : DbArg(nullptr);
        statements::WriteOutput(out, values[i]);
    }
    return result;
}

DbResult AllColumns(FourCc database, FourCc table, DbValueList& list)
{
    list = {};
    return DbBuildValueList(DbTableId(database, table), list);
}

DbResult SelectInto(const ParsedStatement& statement, DbArgs args, BoundStatement& bound, DbStatus& status,
                    DbTableId& target)
{
    target = Target(statement, args);
    DbCursorId id = kNoCursor;
    DbResult result = DbOpenCursor(*bound.tables, bound.where, bound.order, id, &status);
    if (!IsEndOfRows(result))
        return result;
    DbValueList fields;
    if (statement.allColumns && bound.tables->entries.size() == 1)
        result = AllColumns(bound.tables->database, bound.tables->entries[0].table, fields);
    else
        for (const language::ListEntry& entry : statement.entries)
            fields.Add(statements::BindColumn(entry.column, args));
    if (IsEndOfRows(result))
        result = DbCursorToTable(target, id, fields, &status);
    return FirstFailure(result, DbCursorClose(id));
}

DbResult InsertSet(const ParsedStatement& statement, DbArgs args, DbStatus& status)
{
    const DbTableId target = Target(statement, args);
    DbValueList values;
    for (const language::ListEntry& entry : statement.entries) {
        DbValue value;
        DB_TRY(statements::BindValue(statement, entry.value.value, args, value));
        values.Add(statements::BindColumn(entry.column, args), std::move(value));
    }
    if (statements::StrictMode()) {
        DbTable* table = nullptr;
        if (DbLookupTable(target, table) != DbResult::Ok) {
            statements::ReportUnknownTable(target.table);
        } else {
            for (const DbValueEntry& entry : values) {
                const uint8_t column = table->Find(entry.field.code);
                if (column == kNoColumn)
                    statements::ReportUnknownField(table->code, entry.field.code);
                else
                    statements::CheckFits(*table, table->columns[column], entry.value);
            }
            if (table->LiveRows() >= table->capacity && table->freeCount == 0)
                statements::ReportTableFull(*table);
        }
    }
    const DbResult result = DbInsertRow(target, values);
    status.rows = result == DbResult::Ok ? 1 : 0;
    return result;
}

DbResult InsertSelect(const ParsedStatement& statement, DbArgs args, BoundStatement& bound, DbStatus& status)
{
    const DbTableId target = Target(statement, args);
    DbValueList fields;
    if (statement.kind == StatementKind::InsertAll) {
        if (bound.where.IsEmpty() && bound.tables->entries.size() == 1) {
            const DbTableId source(bound.tables->database, bound.tables->entries[0].table);
            const DbResult result = DbCopyRowsNotify(source, target, &status);
            DbTable* table = nullptr;
            if (result == DbResult::TableFull && DbLookupTable(target, table) == DbResult::Ok)
                statements::ReportTableFull(*table);
            return result;
        }
    } else {
        for (const language::ListEntry& entry : statement.entries)
            fields.Add(statements::BindColumn(entry.column, args));
    }
    return DbCopySelectNotify(*bound.tables, bound.where, fields, target, &status);
}

DbResult Update(const ParsedStatement& statement, DbArgs args, BoundStatement& bound, DbStatus& status)
{
    bool computed = false;
    for (const language::ListEntry& entry : statement.entries)
        computed = computed || entry.op != DbOp::None || entry.value.kind != language::Operand::Kind::Value;
    if (!computed) {
        DbValueList values;
        DB_TRY(PlainValues(statement, args, values));
        return DbUpdate(*bound.tables, bound.where, values, &status);
    }
    std::vector<DbAssignment> assignments;
    for (const language::ListEntry& entry : statement.entries) {
        DbCond first;
        DB_TRY(statements::BindOperand(statement, entry.value, args, first));
        if (entry.op != DbOp::None) {
            DbCond second;
            DB_TRY(statements::BindOperand(statement, entry.second, args, second));
            first = DbCond(entry.op, std::move(first), std::move(second));
        }
        assignments.push_back({statements::BindColumn(entry.column, args), std::move(first)});
    }
    return DbUpdateExpressions(*bound.tables, bound.where, assignments, &status);
}

DbResult CreateIndex(const ParsedStatement& statement, DbArgs args, BoundStatement& bound)
{
    const DbTableEntry& table = bound.tables->entries.front();
    return DbCreateIndex(DbTableId(bound.tables->database, table.table), statements::BindCode(statement.indexId, args),
                         bound.order, bound.where, statement.unique ? DbUniqueness::Unique : DbUniqueness::Duplicates);
}

DbResult Declare(const ParsedStatement& statement, DbArgs args, BoundStatement& bound, DbStatus& status)
{
    auto& handle = *static_cast<DbCursorHandle*>(args[statement.cursor.argument].object);
    handle.fetchCounter = 0;
    handle.table = bound.tables->entries.front().table;
    DbResult result;
    if (statement.selectInto) {
        DbTableId target(kDefaultDb, FourCc::None);
        result = SelectInto(statement, args, bound, status, target);
        if (!IsEndOfRows(result))
            return result;
        handle.table = target.table;
        result = DbOpenCursor(DbTableList(target), {}, bound.order, handle.id, &status);
    } else {
        result = DbOpenCursor(*bound.tables, bound.where, bound.order, handle.id, &status);
    }
    if (statement.kind == StatementKind::FastCursor && IsEndOfRows(result) && !statement.allColumns) {
        auto kept = std::make_unique<KeptOutputs>();
        statements::BindOutputs(statement, args, *kept);
        handle.keptSlot = kept.get();
        State().kept[kept.get()] = std::move(kept);
    }
    return result;
}

DbResult Fetch(const ParsedStatement& statement, DbArgs args, DbStatus& status)
{
    auto& handle = *static_cast<DbCursorHandle*>(args[statement.cursor.argument].object);
    KeptOutputs local;
    KeptOutputs* kept = &local;
    if (statement.entries.empty() && handle.keptSlot != nullptr)
        kept = handle.keptSlot;
    else
        statements::BindOutputs(statement, args, local);
    const int32_t row = handle.fetchCounter++;
    DbResult result = DbResult::NoSuchCursor;
    if (const DbCursor* cursor = DbCursorFind(handle.id)) {
        // The fields to read are this fetch's; where the cursor was read last is kept with the cursor's id.
        auto& [serial, position] = State().positions[handle.id];
        if (serial != cursor->serial) {
            serial = cursor->serial;
            position.lastRow = -1;
        }
        position.fields = std::move(kept->fields);
        result = statements::MoveToRow(handle.id, row, position);
        kept->fields = std::move(position.fields);
        position.fields = {};
    }
    status.rows = result == DbResult::Ok ? 1 : 0;
    if (result == DbResult::Ok)
        statements::WriteOutputs(*kept);
    return result;
}

DbResult Run(const ParsedStatement& statement, DbArgs args, DbStatus& status, const DbArg* firstOverride)
{
    ExecutorState& state = State();
    if (KeptPlan* plan = PlanOf(state, statement)) {
        if (statement.kind == StatementKind::SelectRow)
            return SelectFirstKept(state, statement, args, *plan, status, firstOverride);
        if (statement.kind == StatementKind::Update)
            return UpdateKept(statement, args, *plan, status);
        return DeleteKept(statement, args, *plan, status);
    }
    BoundStatement bound;
    if (statement.kind != StatementKind::InsertSet && statement.kind != StatementKind::Fetch)
        DB_TRY(statements::Bind(statement, args, bound));
    switch (statement.kind) {
    case StatementKind::SelectRow:
        return SelectRow(statement, args, bound, status, firstOverride);
    case StatementKind::Totals:
        return Totals(statement, args, bound, status, firstOverride);
    case StatementKind::SelectInto: {
        DbTableId target(kDefaultDb, FourCc::None);
        return SelectInto(statement, args, bound, status, target);
    }
    case StatementKind::InsertSet:
        return InsertSet(statement, args, status);
    case StatementKind::InsertAll:
    case StatementKind::InsertColumns:
        return InsertSelect(statement, args, bound, status);
    case StatementKind::Delete:
        return DbDelete(*bound.tables, bound.where, &status);
    case StatementKind::Update:
        return Update(statement, args, bound, status);
    case StatementKind::CreateIndex:
        return CreateIndex(statement, args, bound);
    case StatementKind::Cursor:
    case StatementKind::FastCursor:
        return Declare(statement, args, bound, status);
    case StatementKind::Fetch:
        return Fetch(statement, args, status);
    }
    return DbResult::BadArgument;
}

DbResult RunReported(const ParsedStatement& statement, std::string_view text, DbArgs args, DbStatus* status,
                     const DbArg* firstOverride = nullptr)
{
    const statements::StatementScope scope(text);
    DbStatus local;
    DbStatus& record = status != nullptr ? *status : local;
    record = {};
    const DbResult result = Run(statement, args, record, firstOverride);
    record.result = result;
    return result;
}

}  // namespace

namespace statements {

DbResult SiteParse(QuerySite& site, DbArgs args, const ParsedStatement*& parsed)
{
    if (site.parsed == nullptr) {
        auto statement = std::make_unique<ParsedStatement>();
        const language::ParseOutcome outcome =
            language::Parse(site.text, language::DbTextForm::Source, args, *statement);
        if (outcome.result != DbResult::Ok)
            return Refuse(site.text, outcome);
        statement->keptPlan = static_cast<uint32_t>(State().plans.size());
        State().plans.push_back(std::make_unique<KeptPlan>());
        site.parsed = statement.get();
        State().parses.push_back(std::move(statement));
    }
    parsed = site.parsed;
    return DbResult::Ok;
}

}  // namespace statements

DbResult DbCursorHandleClose(DbCursorHandle& handle)
{
    if (handle.keptSlot != nullptr) {
        State().kept.erase(handle.keptSlot);
        handle.keptSlot = nullptr;
    }
    State().positions.erase(handle.id);
    const DbResult result = DbCursorClose(handle.id);
    handle.id = kNoCursor;
    handle.fetchCounter = 0;
    handle.table = FourCc::None;
    return result;
}

DbResult DbExec(DbStatus* status, std::string_view text, std::initializer_list<DbArg> args)
{
    ParsedStatement statement;
    const DbArgs list(args.begin(), args.size());
    const language::ParseOutcome outcome = language::Parse(text, language::DbTextForm::Engine, list, statement);
    if (outcome.result != DbResult::Ok) {
        if (status != nullptr)
            *status = {0, outcome.result};
        return Refuse(text, outcome);
    }
    return RunReported(statement, text, list, status);
}

namespace detail {

DbResult Exec(QuerySite& site, DbArgs args, DbStatus* status)
{
    const ParsedStatement* parsed = nullptr;
    const DbResult parsedResult = statements::SiteParse(site, args, parsed);
    if (parsedResult != DbResult::Ok) {
        if (status != nullptr)
            *status = {0, parsedResult};
        return parsedResult;
    }
    return RunReported(*parsed, site.text, args, status);
}

DbResult ReadFirstColumn(QuerySite& site, DbArgs args, DbArg out)
{
    const ParsedStatement* parsed = nullptr;
    DB_TRY(statements::SiteParse(site, args, parsed));
    if (parsed->kind != StatementKind::SelectRow && parsed->kind != StatementKind::Totals)
        return DbResult::BadArgument;
    if (parsed->entries.empty())
        return DbResult::BadArgument;
    return RunReported(*parsed, site.text, args, nullptr, &out);
}

int32_t CountMatches(QuerySite& site, DbArgs args, int32_t limit)
{
    const ParsedStatement* parsed = nullptr;
    if (statements::SiteParse(site, args, parsed) != DbResult::Ok || parsed->kind != StatementKind::SelectRow)
        return 0;
    const statements::StatementScope scope(site.text);
    KeptPlan* plan = PlanOf(State(), *parsed);
    const PlanUse use(plan);
    std::unique_ptr<FreshJoin> fresh;
    statements::Join* kept = plan != nullptr ? Rebound(*parsed, args, *plan) : nullptr;
    if (kept == nullptr) {
        fresh = std::make_unique<FreshJoin>();
        FreshJoin& made = *fresh;
        if (statements::Bind(*parsed, args, made.bound) != DbResult::Ok) {
            if (statements::StrictMode())
                statements::Report(DbFault::BadStatement, "its arguments do not fit its placeholders");
            return 0;
        }
        const DbResult setUp = made.join.Setup(*made.bound.tables, made.bound.where);
        if (setUp != DbResult::Ok) {
            statements::ReportMissing(setUp, made.join.MissingName());
            return 0;
        }
        if (plan != nullptr)
            Keep(*plan, made.join);
        kept = &made.join;
    }
    statements::Join& join = *kept;
    join.Plan();
    int32_t count = 0;
    DbResult result = join.First();
    for (; result == DbResult::Ok && count < limit; result = join.Next())
        ++count;
    if (result != DbResult::Ok && !IsNoRow(result) && statements::StrictMode())
        statements::Report(DbFault::BadStatement, "its rows could not be walked: " + std::string(ToString(result)));
    return count;
}

}  // namespace detail

}  // namespace tdb
