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

/// Another team that wants the player whom the team on the clock would take, and offers later picks for the one on
/// the clock that the team on the clock accepts. Nothing is found when that team is sure of its choice, or for a pick
/// that was traded today already.
DbResult DraftTradeUpSearch(TeamId team, int32_t pick, bool& found, TradeOffer& offer);
/// The offer of one team `other` for the pick of `team`, when it too would take `player` with it.
DbResult DraftTradeUpOffer(TeamId other, PlayerId player, TeamId team, int32_t pick, bool& found, TradeOffer& offer);

}  // namespace franchise
