// Stand-ins for what the engine reads of others that do not publish it yet: the team menu's player lists by group.
#pragma once

#include <cstdint>

namespace pending {

/// Builds the team menu's player list of one of the side's groups: 0 kickers, 1 defensive line, 2 defensive backs,
/// 3 linebackers, 4 passers, 5 runners, 6 receivers and ends, 7 offensive line (the side's bench of that group), 8
/// the eleven on the field. Until the team menu's lists exist only group 8 holds anybody.
void BuildGroupList(int32_t side, int32_t group);
/// The player id at n of the list last built; kNoPlayerId past its end.
[[nodiscard]] uint16_t GroupListPlayer(int32_t n);

}  // namespace pending
