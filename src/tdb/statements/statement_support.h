// What the statement operations share: strict-mode reports, the conversion of evaluated values, and the opening of
// cursors over a join that is set up.
#pragma once

#include "tdb/statements/join.h"
#include "tdb/strict.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace tdb::statements {

/// Strict mode hears of these; without it they cost a test of one pointer.
void Report(DbFault fault, std::string detail);
void ReportUnknownTable(FourCc table);
void ReportUnknownField(FourCc table, FourCc field);
/// For a NoSuchTable or NoSuchField found while setting up a join.
void ReportMissing(DbResult result, std::string detail);
void ReportTableFull(const DbTable& table);
/// Reports a value that the column would cut.
void CheckFits(const DbTable& table, const DbColumn& column, const DbValue& value);
[[nodiscard]] bool StrictMode();

/// A list of slots that a statement gathers its rows into: one is kept for each depth of nesting on each thread, for
/// its memory, since keyed updates, deletes and cursors run by the hundred thousand and each would make and free a
/// list. It comes as the last statement at its depth left it.
class CombinationsLease {
public:
    CombinationsLease()
    {
        pool_ = Mine();
        if (pool_ == nullptr) {
            list_ = &own_;
            return;
        }
        if (pool_->depth == pool_->lists.size())
            pool_->lists.emplace_back();
        list_ = &pool_->lists[pool_->depth++];
    }
    CombinationsLease(const CombinationsLease&) = delete;
    CombinationsLease& operator=(const CombinationsLease&) = delete;
    ~CombinationsLease()
    {
        if (pool_ != nullptr)
            --pool_->depth;
    }

    std::vector<uint16_t>& Get() { return *list_; }

private:
    struct Pool {
        Pool() = default;
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;
        ~Pool() { gone = true; }
        std::deque<std::vector<uint16_t>> lists;  ///< a deque: a list stays where it is as deeper ones are added
        size_t depth = 0;
    };
    /// Null once the thread's pool is gone: statements that run after it use a list of their own.
    static Pool* Mine()
    {
        if (gone)
            return nullptr;
        thread_local Pool pool;
        return &pool;
    }

    static thread_local bool gone;
    Pool* pool_ = nullptr;
    std::vector<uint16_t> own_;
    std::vector<uint16_t>* list_ = nullptr;
};

inline thread_local bool CombinationsLease::gone = false;

/// The text of the innermost running statement. Every statement run sets it and puts it back: a plain variable,
/// made before any code runs, costs no check that it has been made.
extern constinit std::string_view gRunningStatement;

/// The statement whose text strict reports name while it runs; statements may nest.
class StatementScope {
public:
    explicit StatementScope(std::string_view text) : outer_(gRunningStatement) { gRunningStatement = text; }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;
    ~StatementScope() { gRunningStatement = outer_; }

private:
    std::string_view outer_;
};
/// The text of the innermost running statement, or empty.
[[nodiscard]] std::string_view RunningStatement();
/// Remembers which statement opened a cursor, so that one left open can be named.
void NoteCursorOpened(DbCursorId id);

[[nodiscard]] DbValue ToValue(const EvalValue& value);

/// Where one field of a value list lies in a join: the table's position, and the column in it.
struct FieldPlace {
    uint8_t table;
    uint8_t column;
};

/// The fields of a kept join's last read and where they lie: the runs of one call site mostly read the same ones.
/// It belongs to one join as it was set up, and is cleared whenever that join is set up again.
struct KeptFields {
    std::vector<DbField> fields;
    std::vector<FieldPlace> places;
    void Clear()
    {
        fields.clear();
        places.clear();
    }
};

/// The first combination of a join that is set up and not yet planned, read into the fields; `kept`, when given,
/// is what the join keeps of its fields.
[[nodiscard]] DbResult SelectFirstSetUp(Join& join, DbValueList& fields, KeptFields* kept = nullptr);

/// Writes the values into every combination of a join that is set up and not yet planned, as an update does.
[[nodiscard]] DbResult UpdateSetUp(Join& join, DbValueList& values, DbStatus* status);
/// Deletes the rows of a join that is set up and not yet planned, as a delete does.
[[nodiscard]] DbResult DeleteSetUp(Join& join, DbStatus* status);

/// Opens a cursor over a join that is set up: over one table a scan, a shared index whose order serves, or an
/// index of its own that holds the matching rows in order; over several, the gathered combinations.
[[nodiscard]] DbResult OpenCursor(std::unique_ptr<Join> join, const DbOrder& order, DbCursorId id, DbCursor*& cursor);

}  // namespace tdb::statements
