// While it is on, a player who leaves his team or the league voids every open trade proposal that offers him.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

DbResult TradeWatchStart();
DbResult TradeWatchStop();
/// These two also close the cursor over the trade proposals.
DbResult TradeWatchStartFresh();
DbResult TradeWatchStopAll();

}  // namespace franchise
