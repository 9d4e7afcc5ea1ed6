// The trades that computer-run teams offer to the user. TRDS remembers one pending offer for each team.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/trades/trade_offers.h"

namespace franchise {

enum class RememberOffer { No, Yes };

/// With a chance of `percent`, looks for a one-for-one swap with a random team, trying every `stride`th player.
DbResult CpuTradeOfferToUser(int32_t percent, int32_t stride, RememberOffer remember, bool& found, TradeOffer& offer);

}  // namespace franchise
