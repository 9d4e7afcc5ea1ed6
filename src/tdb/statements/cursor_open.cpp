// Opening cursors over the rows of a statement.
#include "tdb/statements/statement_support.h"

namespace tdb::statements {

namespace {

/// A join cursor's rows, gathered again after each change that concerns them.
class JoinCombinations final : public DbCombinations {
public:
    explicit JoinCombinations(std::unique_ptr<Join> join) : join_(std::move(join)) {}

    size_t TableCount() const override { return join_->Count(); }
    DbTable& Table(size_t position) const override { return join_->Table(position); }
    DbResult Gather(const std::function<DbResult(std::span<const uint16_t> slots)>& add) override
    {
        // Planned afresh: an index chosen before may have been dropped since.
        join_->Plan();
        DbResult result = join_->First();
        while (result == DbResult::Ok) {
            DB_TRY(add(join_->Slots()));
            result = join_->Next();
        }
        return result == DbResult::NoRow ? DbResult::Ok : result;
    }
    bool Uses(const DbTable& table, uint8_t column) const override { return join_->Uses(table, column); }

private:
    std::unique_ptr<Join> join_;
};

DbResult KeyColumn(const Join& join, const DbOrderKey& key, size_t& position, uint8_t& column)
{
    position = join.Position(key.field.table);
    if (position == join.Count()) {
        ReportUnknownTable(key.field.table);
        return DbResult::NoSuchTable;
    }
    const DbTable& table = join.Table(position);
    column = table.Find(key.field.code);
    if (column == kNoColumn) {
        ReportUnknownField(table.code, key.field.code);
        return DbResult::NoSuchField;
    }
    return DbResult::Ok;
}

DbResult OpenSingle(Join& join, const DbOrder& order, DbCursorId id, DbCursor*& cursor)
{
    std::vector<DbIndexKey> keys;
    for (const DbOrderKey& key : order) {
        if (key.field.code == FourCc::None)
            continue;
        size_t position = 0;
        uint8_t column = 0;
        DB_TRY(KeyColumn(join, key, position, column));
        keys.push_back({column, key.direction == DbDirection::Ascending});
    }
    DbTable& table = join.Table(0);
    const bool filtered = !join.Where().IsEmpty();
    if (!filtered && keys.empty())
        return DbCursorOpenTable(table, id, cursor);
    // An index that holds just the rows in just the order is walked as it stands.
    if (DbIndex* serving = join.IndexServing(keys))
        return DbCursorOpenIndex(*serving, id, cursor);
    std::unique_ptr<DbRowFilter> filter;
    if (filtered)
        DB_TRY(DbCompileRowFilter(table, join.Where(), false, filter));
    std::unique_ptr<DbIndex> own = DbIndexCreateTemp(table, std::move(keys), std::move(filter));
    CombinationsLease lease;
    std::vector<uint16_t>& slots = lease.Get();
    slots.clear();
    DB_TRY(join.WalkFirstTable([&](uint16_t slot) {
        slots.push_back(slot);
        return DbResult::Ok;
    }));
    // The walk tested the condition that the filter was compiled from.
    DB_TRY(own->AddAll(slots, DbIndex::Filtered::Already));
    // The cursor opens on these entries: their coming is no change to it.
    own->changed = false;
    return DbCursorOpenOwnIndex(std::move(own), id, cursor);
}

}  // namespace

DbResult OpenCursor(std::unique_ptr<Join> join, const DbOrder& order, DbCursorId id, DbCursor*& cursor)
{
    DbResult result;
    if (join->Count() == 1) {
        result = OpenSingle(*join, order, id, cursor);
    } else {
        std::vector<DbResultKey> keys;
        for (const DbOrderKey& key : order) {
            if (key.field.code == FourCc::None)
                continue;
            size_t position = 0;
            uint8_t column = 0;
            DB_TRY(KeyColumn(*join, key, position, column));
            keys.push_back({static_cast<uint8_t>(position), column, key.direction == DbDirection::Ascending});
        }
        result = DbCursorOpenJoin(std::make_unique<JoinCombinations>(std::move(join)), std::move(keys), id, cursor);
    }
    if (result == DbResult::Ok)
        NoteCursorOpened(id);
    return result;
}

}  // namespace tdb::statements
