// Starting a career and letting it run by itself: the one road that the shell and the headless driver share.
// The table database and the game's databases must be up.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Opens the starter franchise, makes one of the unemployed coordinators the user and the team's head skivor, starts
/// the season manager and lays the first calendar. With kNoTeam the team is drawn.
DbResult CareerStart(TeamId team = kNoTeam);

/// Stops the season manager and closes the franchise.
DbResult CareerClose();

}  // namespace franchise
