// The tables of one statement, walked together: every combination of their rows that their conditions allow.
//
// Setting up compiles each join's `on` condition into its table's own condition and, for one table, the where
// condition too; with several tables, the comparisons of the where condition between a column and a value that are
// reached through and alone move to their table, and the rest is tested on every full combination. Planning rates
// the named indexes of each table: the first table's by a seek on a first key that its condition compares, or by an
// index condition that its condition is or holds; a joined table's by its link to an earlier table. Where none
// serves, a key that must equal one value gets an index of the engine's own that keeps equal keys in slot order (on
// two columns when two keys must each equal one value), so that a lookup in a long table costs what it does in a
// short one and meets the rows that a scan would, in the scan's order. The walk goes depth first: the first
// table's rows in slot or index order, and for each of them the joined tables' rows. A table of a left outer join that
// has no matching row takes part once with no row, whose columns read as 0 or empty.
#pragma once

#include "tdb/internal/block_shelf.h"
#include "tdb/internal/storage.h"
#include "tdb/statements/compiled_condition.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tdb::statements {

class Join {
public:
    static constexpr int32_t kNone = CompiledCondition::kNone;

    /// A join is a few kilobytes, and one is made and freed for every cursor that opens: the thread keeps the blocks.
    static void* operator new(size_t bytes) { return BlockShelf<Join, sizeof(Join)>::Take(bytes); }
    static void operator delete(void* block, size_t bytes) { BlockShelf<Join, sizeof(Join)>::Give(block, bytes); }

    /// TooManyTables, DatabaseNotOpen, NoSuchTable, NoSuchField.
    [[nodiscard]] DbResult Setup(const DbTableList& tables, const DbCond& where);
    /// Chooses an index for each table.
    void Plan();
    /// Makes later plans of a join of one table take the walk that the last plan chose, while nothing that planning
    /// reads has changed since: the table's rows, and its indexes, none of which may have a condition (whose
    /// comparison with the join's would hang on the values of a run). For a join that runs again and again.
    void KeepPlans() { keepPlans_ = true; }
    /// The first combination that satisfies every condition: Ok, or NoRow.
    [[nodiscard]] DbResult First();
    /// The next one.
    [[nodiscard]] DbResult Next();

    /// Sets the busy flag of every table, or gives TableBusy and sets none.
    [[nodiscard]] DbResult Lock();
    void Unlock();

    [[nodiscard]] size_t Count() const { return count_; }
    [[nodiscard]] DbTable& Table(size_t position) const { return *tables_[position]; }
    [[nodiscard]] uint16_t Slot(size_t position) const { return slots_[position]; }
    [[nodiscard]] std::span<const uint16_t> Slots() const { return {slots_.data(), count_}; }
    [[nodiscard]] RowContext Rows() const { return {{tables_.data(), count_}, {slots_.data(), count_}}; }
    [[nodiscard]] std::span<const FourCc> Codes() const { return {codes_.data(), count_}; }
    /// The position of the table with that code (FourCc::None: the first), or Count().
    [[nodiscard]] size_t Position(FourCc table) const;
    /// Whether a condition of the join reads that column of the table (kNoColumn: any).
    [[nodiscard]] bool Uses(const DbTable& table, uint8_t column) const;
    /// The first table's own condition, for an index that a cursor builds.
    [[nodiscard]] const DbCond& Where() const { return where_; }
    /// A named index of the first table that a cursor can walk as it stands: its condition is the table's own (or
    /// neither has one) and its leading keys are the order's, with their directions. Null when none is.
    [[nodiscard]] DbIndex* IndexServing(std::span<const DbIndexKey> order);
    /// Walks the first table, over the chosen index or in slot order, with its own condition only.
    template <class Visit>
    DbResult WalkFirstTable(Visit visit);
    /// Of a join of one table that is set up and not planned: the comparisons of its condition with numbers, in
    /// written order, so that a statement run again can put its new values in them. False when the condition holds
    /// anything else.
    [[nodiscard]] bool NumberComparisons(std::vector<int32_t>& nodes) const;
    /// Puts a new value into one of them; false where a fresh set-up would compile the condition otherwise.
    [[nodiscard]] bool RebindNumber(int32_t node, const DbValue& value)
    {
        return condition_.RebindNumber(node, value, {tables_.data(), count_});
    }
    /// For a message: the code of a field that the set-up did not find.
    [[nodiscard]] std::string MissingName() const;

private:
    struct Walk {
        DbIndex* index = nullptr;
        int32_t seek = kNone;        ///< the comparison on the index's first key that positions the walk
        int32_t seekSecond = kNone;  ///< an equality on its second key too: an automatic index on two columns
        bool nullRow = false;        ///< an outer join's missing row stands in
        /// The table's own condition, when one or two comparisons test it from the record: a scan finds its rows
        /// with it, and an index walk tests its candidates with it.
        DirectComparison direct;
        std::optional<DirectTerm> seekDirect;    ///< the seek, tested so, when it compares with a number
        std::optional<DirectTerm> secondDirect;  ///< the second seek, likewise
    };
    /// Works out the walk's direct comparisons from the values that the condition holds now.
    void Directs(size_t depth);
    /// A seek for one key of a unique index, which meets one candidate at most and takes no direct comparisons.
    [[nodiscard]] bool UniqueEqualSeek(const Walk& walk) const;

    /// The walk of the first table that the last plan chose, and what it rested on.
    struct KeptWalk {
        bool valid = false;
        uint64_t changes = 0;
        std::vector<std::pair<uint64_t, bool>> indexes;  ///< each index's serial, and whether it was temporary
        Walk walk;
    };
    /// The indexes of the first table as planning sees them; false when one has a condition.
    [[nodiscard]] bool IndexesOf(std::vector<std::pair<uint64_t, bool>>& indexes) const;
    [[nodiscard]] bool KeptWalkHolds() const;

    [[nodiscard]] DbResult Descend(size_t depth);
    [[nodiscard]] bool Candidate(size_t depth, bool first);
    /// Whether the table's own condition is no more than the seeks of its walk, so that a row they pass passes it.
    [[nodiscard]] bool OwnIsSeeks(size_t depth) const;
    [[nodiscard]] int32_t PushDown(int32_t root);
    void FaceLinks(size_t depth, int32_t root);
    void PlanTable(size_t depth);
    void PlanFirstTable();
    void PlanLinkedTable(size_t depth);
    /// The index's condition compiled among the join's own, reading its table at position 0; kNone without one.
    [[nodiscard]] int32_t IndexCondition(size_t depth, const DbIndex& index);
    /// Whether the tree `part` (reading position 0) is the condition `root` of the table at `depth` or is reached
    /// from it through and nodes.
    [[nodiscard]] bool Appears(size_t depth, int32_t root, int32_t part) const;
    /// The first comparison, reached through and nodes, between a column of the table and one of an earlier table
    /// that a seek can probe.
    [[nodiscard]] int32_t FindLink(size_t depth, int32_t root) const;
    [[nodiscard]] bool Seekable(size_t depth, int32_t node, uint8_t column) const;
    void FindSeek(size_t depth, int32_t root, uint8_t column, int32_t& seek) const;
    /// An equality between a number column of the table, other than `other`, and a value that a seek can probe.
    void FindEqualKey(size_t depth, int32_t root, uint8_t other, int32_t& seek) const;
    void PlanAutomatic(size_t depth);

    size_t count_ = 0;
    std::array<DbTable*, kMaxJoinTables> tables_{};
    std::array<FourCc, kMaxJoinTables> codes_{};
    std::array<DbJoinKind, kMaxJoinTables> kinds_{};
    std::array<int32_t, kMaxJoinTables> own_{};
    std::array<uint16_t, kMaxJoinTables> slots_{};
    std::array<Walk, kMaxJoinTables> walks_{};
    CompiledCondition condition_;
    int32_t main_ = kNone;
    DbCond where_;
    FourCc missingTable_ = FourCc::None;
    FourCc missingField_ = FourCc::None;
    bool keepPlans_ = false;
    KeptWalk kept_;
};

template <class Visit>
DbResult Join::WalkFirstTable(Visit visit)
{
    for (bool found = Candidate(0, true); found; found = Candidate(0, false))
        DB_TRY(visit(slots_[0]));
    return DbResult::Ok;
}

}  // namespace tdb::statements
