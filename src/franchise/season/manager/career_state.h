// What the season adds to a saved career's list of state records: the season manager's block, with its position on
// the calendars and the state of the task in progress, the session controller's block, and the week's practice focus.
// Reading the season's record takes the position over; the records must come after the franchise's tables, which the
// career's earlier parts bring.
#pragma once

#include "core/containers/record_list.h"
#include "franchise/data/db.h"

#include <vector>

namespace franchise {

/// The season's records, in the fixed order of the list.
[[nodiscard]] std::vector<core::ListedRecord*> SeasonStateRecords();
/// The user's staff and career session (the posts to fill, the interviews booked, the job offered). It comes last in
/// the list, so that a list without it still reads; the load's reset must then start the session afresh.
[[nodiscard]] core::ListedRecord& SessionStateRecord();
/// The week's practice focus. It was added after the session, so it follows it; the load's reset must clear it for a
/// list without it.
[[nodiscard]] core::ListedRecord& PracticeFocusStateRecord();
/// How the records fared since the last save or load began: the first failure of a write or a read, or Ok. A
/// record that can't be written is left out of the list, and one that is refused changes nothing.
[[nodiscard]] DbResult SeasonStateResult();
void SeasonStateResultClear();

}  // namespace franchise
