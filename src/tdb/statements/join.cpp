#include "tdb/statements/join.h"

namespace tdb::statements {

namespace {

constexpr uint32_t kUnusable = UINT32_MAX;
constexpr uint32_t kUniqueSeekRating = 2;
/// Below this many rows a scan costs less than keeping an index of the planner's own current.
constexpr int32_t kAutomaticIndexRows = 64;

bool SeekOperator(DbOp op)
{
    return op >= DbOp::Less && op <= DbOp::GreaterOrEqual;
}

}  // namespace

DbResult Join::Setup(const DbTableList& list, const DbCond& where)
{
    if (list.entries.size() > kMaxJoinTables)
        return DbResult::TooManyTables;
    count_ = 0;
    condition_.Clear();
    where_ = where;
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
    const DbResult compiled = condition_.Compile(where, names, CompileOrigin::Statement, root);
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

void Join::PlanTable(size_t depth)
{
    Walk& walk = walks_[depth];
    walk = {};
    if (own_[depth] == kNone)
        return;
    uint32_t best = kUnusable;
    for (const std::unique_ptr<DbIndex>& index : tables_[depth]->indexes) {
        if (index->filter != nullptr || index->automatic || index->keys.empty() ||
            index->keys.front().column == kSlotKey)
            continue;
        int32_t seek = kNone;
        FindSeek(depth, own_[depth], index->keys.front().column, seek);
        if (seek == kNone)
            continue;
        const uint32_t rating = index->unique ? kUniqueSeekRating : static_cast<uint32_t>(index->Count());
        if (rating < best) {
            best = rating;
            walk.index = index.get();
            walk.seek = seek;
        }
    }
    if (walk.index == nullptr)
        PlanAutomatic(depth);
}

void Join::Plan()
{
    for (size_t depth = 0; depth < count_; ++depth)
        PlanTable(depth);
}

bool Join::Candidate(size_t depth, bool first)
{
    Walk& walk = walks_[depth];
    const DbTable& table = *tables_[depth];
    uint16_t& slot = slots_[depth];
    const RowContext rows = Rows();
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
    for (; slot != kNoSlot;
         slot = walk.index == nullptr ? DbLiveFrom(table, static_cast<uint32_t>(slot) + 1) : walk.index->Next(slot)) {
        if (walk.seek != kNone && !condition_.Holds(walk.seek, rows))
            break;  // past the rows that the seek found
        if (walk.seekSecond != kNone && !condition_.Holds(walk.seekSecond, rows))
            break;
        if (condition_.Holds(own_[depth], rows))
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
