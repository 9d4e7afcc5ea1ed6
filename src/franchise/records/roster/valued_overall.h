// A player's overall as a team values it: strong teams prize veterans, and weak ones youth.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

namespace franchise {

/// The kind of team whose eyes are used.
enum class TeamOutlook : int32_t {
    Strong = 0,
    Middle = 1,
    Weak = 2,
    OwnStrength = 15,  ///< as strong as the team is on the player's side of the ball
};

enum class WriteBack { No, Yes };

/// The value of a player of that table, which with WriteBack::Yes replaces his POVR there. 127 on a failure.
DbResult TeamValuedOverall(TeamId team, PlayerId player, TeamOutlook outlook, FourCc table, WriteBack write,
                           int32_t& rating);
/// Scales `rating`.
DbResult TeamValuedOverallFor(TeamId team, TeamOutlook outlook, Position position, int32_t yearsPro, int32_t& rating);
/// Replaces POVR in every row of a table that has PPOS, PYRP and POVR.
DbResult TeamValuedOverallAll(TeamId team, TeamOutlook outlook, FourCc table);

}  // namespace franchise
