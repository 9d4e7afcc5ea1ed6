// While it is on, a player who leaves his team or the league voids every open trade proposal that offers him.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

DbResult TradeWatchStart();
/// Also reports the first proposal that could not be voided meanwhile.
DbResult TradeWatchStop();

}  // namespace franchise
