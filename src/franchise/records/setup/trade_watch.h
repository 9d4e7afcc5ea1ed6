// While it is on, a player who leaves his team or the league voids every open trade proposal that offers him.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

DbResult TradeWatchStart();
/// Also reports the first proposal that could not be voided meanwhile.
DbResult TradeWatchStop();
/// Starts the watch after releasing what a trade evaluation still holds open over the players, so that the hook is
/// never attached under a cursor of the table it watches.
DbResult TradeWatchStartFresh();
/// Stops the watch, then releases the evaluation's cursor; the first failure is reported.
DbResult TradeWatchStopAll();

}  // namespace franchise
