// Lays a franchise year into the season manager's three calendars, which must be empty.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Builds the year's schedule, then writes the user's days, the games of all teams and the year's events.
DbResult CalGenerateSeason();

}  // namespace franchise
