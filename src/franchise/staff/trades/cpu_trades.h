// The trades that computer-run teams offer to the user. TRDS remembers one pending offer for each team.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/trades/trade_offers.h"

namespace franchise {

enum class RememberOffer { No, Yes };

/// With a chance of `percent`, looks for a one-for-one swap with a random team, trying every `stride`th player.
/// Nothing is offered, and every pending offer goes, outside the trading window.
DbResult CpuTradeOfferToUser(int32_t percent, int32_t stride, RememberOffer remember, bool& found, TradeOffer& offer);
/// A swap of a computer team's player for one of the user's that the computer's check allows and that the user would
/// value above 80 per cent; `offer` is made by the computer team.
DbResult CpuTradeSwapSearch(TeamId user, TeamId computer, int32_t stride, bool& found, TradeOffer& offer);
/// Every computer team answers the proposal with what it has of the wanted kind; the trades that pass their check are
/// carried out.
DbResult CpuTradeProposalAnswers(const TradeProposal& proposal);
/// The team puts up to four of its players on the block, one proposal each: good backups at the positions where it
/// is among the league's best, for players at the few positions where it is among the worst.
DbResult CpuTradeBlockProposals(TeamId team);

}  // namespace franchise
