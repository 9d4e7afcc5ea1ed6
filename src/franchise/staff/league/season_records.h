// Small operations on the season's team records, captains and one-off games.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <vector>

namespace franchise {

/// Clears every team's standings.
DbResult TeamSeasonStatsReset();

/// A team's captains for the season (TCPT); kNoPlayer where fewer than three are named.
struct TeamCaptains {
    TeamId team = kNoTeam;
    std::array<PlayerId, 3> captains{kNoPlayer, kNoPlayer, kNoPlayer};
};

/// Every team that has named its captains, in table order.
DbResult CaptainsRead(std::vector<TeamCaptains>& teams);
DbResult CaptainsClear();
[[nodiscard]] bool CaptainIs(PlayerId player);

/// Adds a game between the two match slots to the week, and switches SEAI to the special game's stage and week type.
DbResult OneOffGameInsert(int32_t week, int32_t& game);
/// Deletes it, and brings back the stage and week type kept in MTGI.
DbResult OneOffGameRemove();

}  // namespace franchise
