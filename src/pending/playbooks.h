// Stand-in for the playbook files, which are not built yet: the default offence and defence books open as empty.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pending {

tdb::DbResult PlaybookFilesOpenDefault();
void PlaybookFilesClose();

/// The type code of a play of the user's playbook; nothing while no playbook can be read.
[[nodiscard]] std::optional<int32_t> UserPlaybookPlayType(int32_t play);
/// Passes are the type codes 1..6; the run class is 11..19, 37 and 41.
[[nodiscard]] bool PlayTypeIsPass(int32_t type);
[[nodiscard]] bool PlayTypeIsRunClass(int32_t type);

/// Whether a defensive playbook is built on a front of three linemen; the playbook table is not kept yet, so none is.
[[nodiscard]] bool PlaybookThreeFourFront(int32_t playbook);

/// Names a team's offensive playbook; the playbook table is not kept yet, so the name goes nowhere.
tdb::DbResult PlaybookNameSet(int32_t playbook, std::string_view name);

}  // namespace pending
