#include "tdb/statements/join.h"

namespace tdb::statements {

namespace {

constexpr uint32_t kUnusable = UINT32_MAX;
constexpr uint32_t kUniqueSeekRating = 2;
/// Added to the rating of an index walked for its condition alone, with no seek.
constexpr uint32_t kConditionWalkRating = 0xFFFF;
/// Below this many rows a scan costs less than keeping an index of the planner's own current.
constexpr int32_t kAutomaticIndexRows = 64;

bool SeekOperator(DbOp op)
{
    return op >= DbOp::Less && op <= DbOp::GreaterOrEqual;
}

/// Forgets what was compiled into the array after the mark, on every way out.
class Forget {
public:
    explicit Forget(CompiledCondition& condition) : condition_(condition), mark_(condition.Filled()) {}
    Forget(const Forget&) = delete;
    Forget& operator=(const Forget&) = delete;
    ~Forget() { condition_.Truncate(mark_); }

private:
    CompiledCondition& condition_;
    CompiledCondition::Mark mark_;
};

}  // namespace

DbResult Join::Setup(const DbTableList& list, const DbCond& where)
{
    if (list.entries.size() > kMaxJoinTables)
        return DbResult::TooManyTables;
    count_ = 0;
    condition_.Clear();
    where_ = where;
    keepPlans_ = false;
    kept_ = {};
    for (const DbTableEntry& entry : list.entries) {
        const size_t position = count_;
        DbTable* table = nullptr;
        const DbResult found = DbLookupTable({list.database, entry.table}, table);
        if (found != DbResult::Ok) {
            missingTable_ = entry.table;
            return found;
        }
        tables_[position] = table;
        codes_[position] = entry.table;
        kinds_[position] = position == 0 ? DbJoinKind::First : entry.kind;
        slots_[position] = kNoSlot;
        walks_[position] = {};
        own_[position] = kNone;
        ++count_;
        if (position > 0) {
            const TableNames names{Codes(), {tables_.data(), count_}, true};
            const DbResult compiled = condition_.Compile(entry.on, names, CompileOrigin::Statement, own_[position]);
            if (compiled != DbResult::Ok) {
                missingTable_ = condition_.missingTable;
                missingField_ = condition_.missingField;
                return compiled;
            }
        }
    }
    if (count_ == 0)
        return DbResult::BadArgument;
    int32_t root = kNone;
    const TableNames names{Codes(), {tables_.data(), count_}, false};
    // The notices tell the allocation watcher that a scan of one table is being set up, and when that is done.
    if (count_ == 1)
        DbSendNotice(DbNoticeCode::TableScan, tables_[0]->database->code, tables_[0]->code);
    const DbResult compiled = condition_.Compile(where, names, CompileOrigin::Statement, root);
    if (count_ == 1)
        DbSendNotice(DbNoticeCode::Done);
    if (compiled != DbResult::Ok) {
        missingTable_ = condition_.missingTable;
        missingField_ = condition_.missingField;
        return compiled;
    }
    if (count_ == 1)
        own_[0] = condition_.And(own_[0], root);
    else
        main_ = PushDown(root);
    for (size_t depth = 1; depth < count_; ++depth)
        FaceLinks(depth, own_[depth]);
    return DbResult::Ok;
}

bool Join::NumberComparisons(std::vector<int32_t>& nodes) const
{
    nodes.clear();
    return count_ == 1 && condition_.NumberComparisons(own_[0], nodes);
}

void Join::FaceLinks(size_t depth, int32_t root)
{
    // A link written `EARLIER.F = THIS.G` is turned round, so that the table's own column stands on the left.
    if (root == kNone)
        return;
    CompiledNode& node = condition_.Node(root);
    if (node.op == DbOp::And) {
        FaceLinks(depth, static_cast<int32_t>(node.left.value));
        FaceLinks(depth, static_cast<int32_t>(condition_.Node(root).right.value));
        return;
    }
    if (IsComparison(node.op) && node.left.kind == OperandKind::Column && node.right.kind == OperandKind::Column &&
        node.right.table == depth && node.left.table < depth) {
        std::swap(node.left, node.right);
        node.op = Mirror(node.op);
    }
}

std::string Join::MissingName() const
{
    if (missingField_ != FourCc::None)
        return ToString(missingTable_) + " has no field " + ToString(missingField_);
    if (missingTable_ != FourCc::None)
        return "no table " + ToString(missingTable_);
    return "a column of a join condition names no table";
}

int32_t Join::PushDown(int32_t root)
{
    if (root == kNone)
        return kNone;
    CompiledNode& node = condition_.Node(root);
    if (node.op == DbOp::And) {
        const int32_t left = PushDown(static_cast<int32_t>(node.left.value));
        const int32_t right = PushDown(static_cast<int32_t>(condition_.Node(root).right.value));
        if (left == kNone)
            return right;
        if (right == kNone)
            return left;
        CompiledNode& again = condition_.Node(root);
        again.left.value = static_cast<uint32_t>(left);
        again.right.value = static_cast<uint32_t>(right);
        return root;
    }
    const bool simple = (IsComparison(node.op) || node.op == DbOp::Between || node.op == DbOp::NotBetween) &&
                        node.left.kind == OperandKind::Column &&
                        (node.right.kind <= OperandKind::Float || node.right.kind == OperandKind::Range);
    // A comparison with another table's column stays in the main condition: it can only be tested once both rows
    // are current.
    if (!simple)
        return root;
    const uint8_t table = node.left.table;
    own_[table] = condition_.And(own_[table], root);
    return kNone;
}

size_t Join::Position(FourCc table) const
{
    if (table == FourCc::None || table == kDefaultDb)
        return 0;
    for (size_t i = 0; i < count_; ++i) {
        if (codes_[i] == table)
            return i;
    }
    return count_;
}

bool Join::Uses(const DbTable& table, uint8_t column) const
{
    for (size_t i = 0; i < count_; ++i) {
        if (tables_[i] != &table)
            continue;
        const auto position = static_cast<uint8_t>(i);
        if (column == kNoColumn)
            return true;
        if (condition_.UsesColumn(main_, position, column))
            return true;
        for (size_t j = 0; j < count_; ++j) {
            if (condition_.UsesColumn(own_[j], position, column))
                return true;
        }
    }
    return false;
}

DbResult Join::Lock()
{
    for (size_t i = 0; i < count_; ++i) {
        if ((tables_[i]->flags & kTableBusy) != 0) {
            for (size_t j = 0; j < i; ++j)
                tables_[j]->flags &= ~kTableBusy;
            return DbResult::TableBusy;
        }
        tables_[i]->flags |= kTableBusy;
    }
    return DbResult::Ok;
}

void Join::Unlock()
{
    for (size_t i = 0; i < count_; ++i)
        tables_[i]->flags &= ~kTableBusy;
}

bool Join::Seekable(size_t depth, int32_t nodeIndex, uint8_t column) const
{
    const CompiledNode& node = condition_.Node(nodeIndex);
    if (!SeekOperator(node.op) || node.left.kind != OperandKind::Column || node.left.table != depth ||
        node.left.column != column)
        return false;
    const auto kind = static_cast<OperandKind>(tables_[depth]->columns[column].type);
    const CompiledOperand& right = node.right;
    if (right.kind == OperandKind::Column) {
        // A link to a table that comes earlier, of a kind that orders the same way.
        const auto other = static_cast<OperandKind>(tables_[right.table]->columns[right.column].type);
        return right.table < depth && other == kind;
    }
    if (kind == OperandKind::Text || kind == OperandKind::Bytes)
        return right.kind == kind;
    return right.kind == kind && kind != OperandKind::Float;
}

void Join::FindSeek(size_t depth, int32_t root, uint8_t column, int32_t& seek) const
{
    if (root == kNone || seek != kNone)
        return;
    const CompiledNode& node = condition_.Node(root);
    if (node.op == DbOp::And) {
        FindSeek(depth, static_cast<int32_t>(node.left.value), column, seek);
        FindSeek(depth, static_cast<int32_t>(node.right.value), column, seek);
        return;
    }
    if (Seekable(depth, root, column))
        seek = root;
}

void Join::FindEqualKey(size_t depth, int32_t root, uint8_t other, int32_t& seek) const
{
    if (root == kNone || seek != kNone)
        return;
    const CompiledNode& node = condition_.Node(root);
    if (node.op == DbOp::And) {
        FindEqualKey(depth, static_cast<int32_t>(node.left.value), other, seek);
        FindEqualKey(depth, static_cast<int32_t>(node.right.value), other, seek);
        return;
    }
    if (node.op != DbOp::Equal || node.left.kind != OperandKind::Column || node.left.table != depth ||
        node.left.column == other)
        return;
    // Number keys only: they are read from the index's own key cache.
    const auto kind = static_cast<OperandKind>(tables_[depth]->columns[node.left.column].type);
    if (kind == OperandKind::Text || kind == OperandKind::Bytes || kind == OperandKind::Float)
        return;
    if (Seekable(depth, root, node.left.column))
        seek = root;
}

void Join::PlanAutomatic(size_t depth)
{
    // Only seeks for keys that each equal one value: their rows come from an index in slot order, as a scan would
    // meet them. A second such key narrows the seek to the rows of both (a player's row of one season, say).
    DbTable& table = *tables_[depth];
    if (table.LiveRows() < kAutomaticIndexRows)
        return;
    int32_t seek = kNone;
    FindEqualKey(depth, own_[depth], kNoColumn, seek);
    if (seek == kNone)
        return;
    const uint8_t first = condition_.Node(seek).left.column;
    int32_t second = kNone;
    FindEqualKey(depth, own_[depth], first, second);
    DbIndex* index = nullptr;
    if (second != kNone) {
        const std::array<uint8_t, 2> columns{first, condition_.Node(second).left.column};
        index = DbIndexAutomatic(table, columns);
    }
    if (index == nullptr) {
        second = kNone;
        index = DbIndexAutomatic(table, std::span<const uint8_t>(&first, 1));
    }
    if (index == nullptr)
        return;
    walks_[depth].index = index;
    walks_[depth].seek = seek;
    walks_[depth].seekSecond = second;
}

int32_t Join::IndexCondition(size_t depth, const DbIndex& index)
{
    if (index.condition.IsEmpty())
        return kNone;
    const FourCc codes[] = {tables_[depth]->code};
    DbTable* tables[] = {tables_[depth]};
    int32_t root = kNone;
    if (condition_.Compile(index.condition, {codes, tables}, CompileOrigin::Statement, root) != DbResult::Ok)
        return kNone;
    return root;
}

bool Join::Appears(size_t depth, int32_t root, int32_t part) const
{
    if (root == kNone)
        return false;
    if (condition_.Same(part, 0, root, static_cast<uint8_t>(depth)))
        return true;
    const CompiledNode& node = condition_.Node(root);
    return node.op == DbOp::And && (Appears(depth, static_cast<int32_t>(node.left.value), part) ||
                                    Appears(depth, static_cast<int32_t>(node.right.value), part));
}

int32_t Join::FindLink(size_t depth, int32_t root) const
{
    if (root == kNone)
        return kNone;
    const CompiledNode& node = condition_.Node(root);
    if (node.op == DbOp::And) {
        const int32_t left = FindLink(depth, static_cast<int32_t>(node.left.value));
        return left != kNone ? left : FindLink(depth, static_cast<int32_t>(node.right.value));
    }
    if (node.right.kind == OperandKind::Column && node.left.kind == OperandKind::Column &&
        Seekable(depth, root, node.left.column))
        return root;
    return kNone;
}

void Join::PlanFirstTable()
{
    // The lowest rating wins, the first found of equal ones, and 0 ends the search: an index whose condition is the
    // table's; a seek on the first key of a unique index (2) or of one with duplicates (its entries); a walk of an
    // index whose condition the table's holds, when it has at most half the rows (its entries and 0xFFFF more).
    Walk& walk = walks_[0];
    const DbTable& table = *tables_[0];
    uint32_t best = kUnusable;
    for (const std::unique_ptr<DbIndex>& index : table.indexes) {
        if (index->temporary || index->keys.empty())
            continue;
        const int32_t own = IndexCondition(0, *index);
        if (own != kNone && condition_.Same(own, 0, own_[0], 0)) {
            walk.index = index.get();
            walk.seek = kNone;
            return;
        }
        if (own != kNone && !Appears(0, own_[0], own))
            continue;  // it lacks rows that the table's condition takes
        int32_t seek = kNone;
        if (index->keys.front().column != kSlotKey)
            FindSeek(0, own_[0], index->keys.front().column, seek);
        uint32_t rating = kUnusable;
        if (seek != kNone)
            rating = index->unique ? kUniqueSeekRating : static_cast<uint32_t>(index->Count());
        else if (own != kNone && index->Count() * 2 <= static_cast<size_t>(table.LiveRows()))
            rating = static_cast<uint32_t>(index->Count()) + kConditionWalkRating;
        if (rating < best) {
            best = rating;
            walk.index = index.get();
            walk.seek = seek;
        }
    }
}

void Join::PlanLinkedTable(size_t depth)
{
    // A joined table is sought by its link alone: an index on the linked column rates 0 when the link is all of the
    // table's condition and its entries otherwise; an index whose condition the table's holds serves as a walk.
    Walk& walk = walks_[depth];
    const int32_t link = FindLink(depth, own_[depth]);
    const uint8_t linked = link == kNone ? kNoColumn : condition_.Node(link).left.column;
    uint32_t best = kUnusable;
    for (const std::unique_ptr<DbIndex>& index : tables_[depth]->indexes) {
        if (index->temporary || index->keys.empty())
            continue;
        const int32_t own = IndexCondition(depth, *index);
        const bool held = own != kNone && Appears(depth, own_[depth], own);
        uint32_t rating = kUnusable;
        if (linked != kNoColumn && index->keys.front().column == linked) {
            if (own == kNone)
                rating = own_[depth] == link ? 0 : static_cast<uint32_t>(index->Count());
            else if (held)
                rating = static_cast<uint32_t>(index->Count());
        } else if (held) {
            rating = static_cast<uint32_t>(index->Count()) + kConditionWalkRating;
        }
        if (rating < best) {
            best = rating;
            walk.index = index.get();
            walk.seek = rating < kConditionWalkRating ? link : kNone;
            if (rating == 0)
                return;
        }
    }
}

void Join::PlanTable(size_t depth)
{
    Walk& walk = walks_[depth];
    walk = {};
    if (own_[depth] == kNone)
        return;
    // The indexes' conditions are compiled only to be compared: a plan made again (a join cursor's, after changes)
    // leaves the array as it found it.
    const Forget forget(condition_);
    if (depth == 0)
        PlanFirstTable();
    else
        PlanLinkedTable(depth);
    if (walk.index == nullptr)
        PlanAutomatic(depth);
    Directs(depth);
}

bool Join::UniqueEqualSeek(const Walk& walk) const
{
    return walk.index != nullptr && walk.index->unique && walk.seek != kNone &&
           condition_.Node(walk.seek).op == DbOp::Equal;
}

void Join::Directs(size_t depth)
{
    Walk& walk = walks_[depth];
    const auto position = static_cast<uint8_t>(depth);
    const DbTable& table = *tables_[depth];
    walk.direct = {};
    walk.seekDirect.reset();
    walk.secondDirect.reset();
    // A seek for one key of a unique index meets one candidate at most: working the terms out would cost more than
    // they save. A walk whose own condition is its seeks tests no more than the seeks.
    if (UniqueEqualSeek(walk))
        return;
    if (walk.index == nullptr || walk.seek == kNone || !OwnIsSeeks(depth))
        walk.direct = condition_.Direct(own_[depth], position, table);
    if (walk.seek != kNone)
        walk.seekDirect = condition_.DirectTermOf(walk.seek, position, table);
    if (walk.seekSecond != kNone)
        walk.secondDirect = condition_.DirectTermOf(walk.seekSecond, position, table);
}

DbIndex* Join::IndexServing(std::span<const DbIndexKey> order)
{
    const Forget forget(condition_);
    for (const std::unique_ptr<DbIndex>& index : tables_[0]->indexes) {
        if (index->temporary || order.size() > index->keys.size())
            continue;
        bool leading = true;
        for (size_t i = 0; i < order.size() && leading; ++i)
            leading = index->keys[i].column == order[i].column && index->keys[i].ascending == order[i].ascending;
        if (leading && condition_.Same(IndexCondition(0, *index), 0, own_[0], 0))
            return index.get();
    }
    return nullptr;
}

void Join::Plan()
{
    const bool keeps = keepPlans_ && count_ == 1;
    if (keeps && KeptWalkHolds()) {
        walks_[0] = kept_.walk;
        // The direct comparisons carry the values of the run that planned. A unique key's equal seek has none, and
        // the kept walk holds none: there is nothing to work out again.
        if (!UniqueEqualSeek(walks_[0]))
            Directs(0);
        return;
    }
    // Planning only ever adds an index, one of its own.
    const size_t before = tables_[0]->indexes.size();
    for (size_t depth = 0; depth < count_; ++depth)
        PlanTable(depth);
    if (!keeps)
        return;
    // A plan that made an index of its own is not kept: the next one sees that index.
    kept_.valid = IndexesOf(kept_.indexes) && tables_[0]->indexes.size() == before;
    kept_.changes = tables_[0]->Changes();
    kept_.walk = walks_[0];
}

bool Join::IndexesOf(std::vector<std::pair<uint64_t, bool>>& indexes) const
{
    indexes.clear();
    for (const std::unique_ptr<DbIndex>& index : tables_[0]->indexes) {
        if (!index->temporary && !index->condition.IsEmpty())
            return false;
        indexes.emplace_back(index->serial, index->temporary);
    }
    return true;
}

bool Join::KeptWalkHolds() const
{
    if (!kept_.valid || kept_.changes != tables_[0]->Changes())
        return false;
    const auto& indexes = tables_[0]->indexes;
    if (indexes.size() != kept_.indexes.size())
        return false;
    for (size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i]->serial != kept_.indexes[i].first || indexes[i]->temporary != kept_.indexes[i].second)
            return false;
    return true;
}

bool Join::OwnIsSeeks(size_t depth) const
{
    const Walk& walk = walks_[depth];
    const int32_t own = own_[depth];
    if (own == kNone)
        return false;
    if (walk.seekSecond == kNone)
        return own == walk.seek;
    const CompiledNode& node = condition_.Node(own);
    if (node.op != DbOp::And || node.left.kind != OperandKind::SubCondition ||
        node.right.kind != OperandKind::SubCondition)
        return false;
    const auto left = static_cast<int32_t>(node.left.value);
    const auto right = static_cast<int32_t>(node.right.value);
    return (left == walk.seek && right == walk.seekSecond) || (left == walk.seekSecond && right == walk.seek);
}

bool Join::Candidate(size_t depth, bool first)
{
    Walk& walk = walks_[depth];
    const DbTable& table = *tables_[depth];
    uint16_t& slot = slots_[depth];
    const RowContext rows = Rows();
    if (walk.direct.usable && walk.index == nullptr) {
        // A scan whose condition is one or two comparisons of columns: tested straight from each record.
        if (first)
            walk.nullRow = false;
        else if (slot == kNoSlot)
            return false;
        slot = walk.direct.Find(table, first ? 0 : static_cast<uint32_t>(slot) + 1);
        return slot != kNoSlot;
    }
    if (first) {
        walk.nullRow = false;
        if (walk.index == nullptr) {
            slot = DbLiveFrom(table, 0);
        } else if (walk.seek == kNone) {
            slot = walk.index->First();
        } else {
            const auto probeOf = [&](int32_t seek) -> EvalValue {
                const CompiledNode& node = condition_.Node(seek);
                if (node.right.kind == OperandKind::Column)
                    return ReadColumn(*tables_[node.right.table], node.right.column, slots_[node.right.table]);
                if (node.right.kind == OperandKind::Text || node.right.kind == OperandKind::Bytes)
                    return {node.right.kind, 0, condition_.Text(node.right)};
                return {node.right.kind, node.right.value, {}};
            };
            const EvalValue probe = probeOf(walk.seek);
            if (walk.seekSecond == kNone) {
                slot = walk.index->Seek({probe.bits, probe.bytes}, condition_.Node(walk.seek).op);
            } else {
                // Both are number keys, so the probes hold no bytes that the second one's reading could move.
                const EvalValue second = probeOf(walk.seekSecond);
                const std::array<DbKeyProbe, 2> probes{DbKeyProbe{probe.bits, probe.bytes},
                                                       DbKeyProbe{second.bits, second.bytes}};
                slot = walk.index->SeekEqual(probes);
            }
        }
    } else if (slot != kNoSlot) {
        slot = walk.index == nullptr ? DbLiveFrom(table, static_cast<uint32_t>(slot) + 1) : walk.index->Next(slot);
    }
    // A keyed lookup's own condition is mostly the seek itself, or the and of its two seeks: a row that passes them
    // passes it, and is not tested again.
    const bool ownIsSeeks = walk.seek != kNone && OwnIsSeeks(depth);
    for (; slot != kNoSlot;
         slot = walk.index == nullptr ? DbLiveFrom(table, static_cast<uint32_t>(slot) + 1) : walk.index->Next(slot)) {
        // Comparisons with numbers are tested straight from the record.
        const uint8_t* record = table.Record(slot);
        const auto seekHolds = [&](const std::optional<DirectTerm>& direct, int32_t node) {
            return direct ? direct->Holds(record) : condition_.Holds(node, rows);
        };
        if (walk.seek != kNone && !seekHolds(walk.seekDirect, walk.seek))
            break;  // past the rows that the seek found
        if (walk.seekSecond != kNone && !seekHolds(walk.secondDirect, walk.seekSecond))
            break;
        if (ownIsSeeks || (walk.direct.usable ? walk.direct.Holds(record) : condition_.Holds(own_[depth], rows)))
            return true;
    }
    slot = kNoSlot;
    return false;
}

DbResult Join::Descend(size_t depth)
{
    const size_t last = count_ - 1;
    for (bool found = Candidate(depth, true); found; found = Candidate(depth, false)) {
        if (depth == last)
            return DbResult::Ok;
        const DbResult deeper = Descend(depth + 1);
        if (deeper != DbResult::NoRow)
            return deeper;
    }
    if (depth == 0 || kinds_[depth] != DbJoinKind::LeftOuter)
        return DbResult::NoRow;
    slots_[depth] = kNoSlot;
    walks_[depth].nullRow = true;
    return depth == last ? DbResult::Ok : Descend(depth + 1);
}

DbResult Join::First()
{
    DbResult result = Descend(0);
    while (result == DbResult::Ok && !condition_.Holds(main_, Rows()))
        result = Next();
    return result;
}

DbResult Join::Next()
{
    for (;;) {
        // Step the deepest table that has another candidate, and fill the tables below it afresh.
        size_t depth = count_;
        DbResult result = DbResult::NoRow;
        while (depth-- > 0) {
            if (walks_[depth].nullRow || slots_[depth] == kNoSlot)
                continue;
            bool found = Candidate(depth, false);
            while (found) {
                result = depth + 1 == count_ ? DbResult::Ok : Descend(depth + 1);
                if (result != DbResult::NoRow)
                    break;
                found = Candidate(depth, false);
            }
            if (result != DbResult::NoRow)
                break;
        }
        if (result != DbResult::Ok)
            return result;
        if (condition_.Holds(main_, Rows()))
            return DbResult::Ok;
    }
}

}  // namespace tdb::statements
