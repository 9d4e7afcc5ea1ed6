// What the award calculations share: the three scoring routines that the database calls row by row under their
// registered ids, and the candidate table that they score. A candidate table is a working table of a joined query's
// rows, with a PCAP column (lent by the empty table PCAW) that the calculation's routine fills from the row's inputs.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/working_table.h"

#include <span>

namespace franchise {

/// The award calculations, each with a scoring routine of its own.
enum class AwardCalc : uint8_t { AllStar, Weekly, Season };

/// The candidate's score column, and the table that lends it.
inline constexpr FourCc kScoreField = "PCAP"_cc;
inline constexpr FourCc kScoreTable = "PCAW"_cc;

/// Registers the three scoring routines with the database. One that can't be registered (its id is taken, or the
/// database has no slot left) stays unregistered: its calculation then fails with NoSuchCallback, and names nobody.
void AwardModuleStart();
/// Unregisters the routines that were registered.
void AwardModuleStop();

/// Copies the listed columns of the joined rows into a new working table and has the calculation's routine score
/// each row: it gets the inputs in their order, the score column last, and `kind` as its user value. An empty table
/// is made too.
DbResult AwardCandidateTable(AwardCalc calc, const DbTableList& source, const DbCond& where, const DbValueList& columns,
                             std::span<const FourCc> inputs, int32_t kind, WorkingTable& table);

/// Passes the inputs of a candidate row (its values but the last) to a score; the score goes into the last value.
/// Without a row, or when the score has none for the row, the row stays as it is.
template <class Score>
bool AwardScoreRow(DbValueList* row, Score&& score)
{
    if (row == nullptr || row->empty())
        return false;
    std::vector<int32_t> inputs;
    inputs.reserve(row->size() - 1);
    for (size_t i = 0; i + 1 < row->size(); ++i)
        inputs.push_back((*row)[i].Int());
    const std::optional<int32_t> scored = score(std::span<const int32_t>(inputs));
    if (!scored)
        return false;
    (*row)[row->size() - 1] = DbValue(*scored);
    return true;
}

}  // namespace franchise
