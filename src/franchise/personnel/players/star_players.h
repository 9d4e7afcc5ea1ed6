// The league's stars (PLAY.PICN): veterans with top ratings and a record to match. Also the season's awards (AYPL).
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// After a season: marks the new stars and unmarks the faded ones.
DbResult StarPlayersChoose();

/// Records the season's award winners of the league and of each conference; not in a franchise opened as new.
DbResult YearAwardsRecord(int32_t season);

}  // namespace franchise
