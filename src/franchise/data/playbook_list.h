// The playbooks that a side may choose (PLAB), offensive and defensive ones apart, each side in its fixed display
// order. A match keeps each side's chosen playbooks as their place in that list (the playbook index), while skivors
// and teams keep playbook ids; these queries turn one into the other and count the list.
//
// The table is read from the current database when it has one, else from the conversation data. One cursor serves
// every query; each query that opens it closes it again before it returns, so none is open between queries.
#pragma once

#include "franchise/data/db.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace franchise {

enum class PlaybookSide : uint8_t { Defence = 0, Offence = 1 };

/// The index that stands for no playbook, as the match set-up stores it.
inline constexpr int32_t kNoPlaybookIndex = 63;
/// The id that names a team's own playbook; in the list it is the side's playbook 0.
inline constexpr int32_t kTeamsOwnPlaybookId = 155;

/// The id of the playbook at that place in the side's list; 0 when there is none.
[[nodiscard]] int32_t GetPlaybookId(int32_t index, PlaybookSide side);
/// The place of the first playbook with that id in the side's list; kNoPlaybookIndex when it is not there or the list
/// cannot be read.
[[nodiscard]] int32_t FindPlaybookIndex(int32_t id, PlaybookSide side);
/// The number of the side's playbooks; 0 when the list cannot be read.
[[nodiscard]] int32_t CountPlaybooks(PlaybookSide side);
/// The name of the playbook at that place, cut to the destination; the destination is filled with zero bytes when the
/// place is beyond the list.
void GetPlaybookName(int32_t index, std::span<char> destination, PlaybookSide side);
/// The name of the side's playbook of that id.
DbResult GetPlaybookNameById(int32_t id, std::string& name, PlaybookSide side);
/// Whether the side's playbook of that id is built on a front of three linemen (PI34 1); false when it has no row.
DbResult GetPlaybookThreeFour(int32_t id, bool& threeFour, PlaybookSide side);
/// Renames the side's playbook of that id in the current database's list; a database without a list of its own
/// reads the shared one, which is never written, so there NoSuchTable is answered.
DbResult SetPlaybookNameById(int32_t id, std::string_view name, PlaybookSide side);
/// Before a career is loaded into the franchise database: the list of the career that was open goes, so that a save
/// without a list of its own cannot take that one's names. Ok when the database has no list.
DbResult CareerPlaybookListClear();
/// After a career is loaded: a career saved before it kept a playbook list of its own finds its list empty, and takes
/// the shared list's rows. A list with rows is the career's and is kept; Ok when the database has no list.
DbResult CareerPlaybookListFill();
/// Closes the cursor if it is open, and forgets its row count; Ok when none was open.
DbResult ClosePlaybookCursor();

}  // namespace franchise
