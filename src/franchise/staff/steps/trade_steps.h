// Trades and a draft carried out in one go, outside the screens that usually lead to them: a stored proposal taken
// up, a trade made on draft day, and a whole draft left to the computer.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/trades/trade_offers.h"

namespace franchise {

/// Carries out the stored offer of that number, then forgets it.
DbResult TradeProposalCarryOut(int32_t number);
/// Files, carries out and forgets a trade made while a pick is on the clock, and marks the picks and teams that it
/// moved: the offering side traded up, the other down.
DbResult DraftDayTradeCarryOut(const TradeOffer& offer);
/// Every team picks as the computer would, from the first pick to the last.
DbResult DraftRunAuto();

}  // namespace franchise
