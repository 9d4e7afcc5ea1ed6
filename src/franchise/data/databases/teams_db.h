// The file of single teams. While it is open, a temporary database holds one team at a time.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

inline constexpr int32_t kNoTeamItem = 511;

void TeamsDbInit(std::string_view fileName);
void TeamsDbShutdown();
DbResult TeamsDbOpen();
[[nodiscard]] bool TeamsDbIsOpen();
/// `database` is None for kNoTeamItem, and after a failure.
DbResult TeamsDbLoadTeam(int32_t item, FourCc& database);
DbResult TeamsDbClose();

}  // namespace franchise
