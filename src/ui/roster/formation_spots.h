// The players that the user puts on the eleven spots of his playbook's formation sets, one PLSU row per filled spot
// of a team, set and side. A spot without a row has no player. These are the storage steps behind the formation
// depth screen, and the steps a match applies when such a change reaches it as a game message; each passes the
// database's status back to its caller.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/rows/table_row.h"

namespace ui {

/// Puts the player on the spot of that set and side, in place of whoever stood there; a spot without a row gets one.
[[nodiscard]] franchise::DbResult FormationSpotPut(franchise::PlayerId player, int32_t spot, franchise::TeamId team,
                                                   int32_t set, int32_t side);
/// Takes the player off every spot of every set of that side of the team.
[[nodiscard]] franchise::DbResult FormationSpotRemovePlayer(franchise::TeamId team, franchise::PlayerId player,
                                                            int32_t side);
[[nodiscard]] franchise::DbResult FormationSpotRemoveSpot(int32_t spot, franchise::TeamId team, int32_t set,
                                                          int32_t side);
/// Empties every spot of the set on that side; the other side's spots of the same set stay.
[[nodiscard]] franchise::DbResult FormationSpotRemoveSet(franchise::TeamId team, int32_t set, int32_t side);
/// Opens the row object on the team's spots of that set and side, keyed by team, side, set and spot; nothing for no
/// row object.
void FormationSpotOpenRows(franchise::TableRow* rows, franchise::TeamId team, int32_t set, int32_t side);

}  // namespace ui
