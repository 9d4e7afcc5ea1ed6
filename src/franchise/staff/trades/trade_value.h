// How the team that gives the wanted items judges a trade.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/trades/trade_offers.h"

#include <span>

namespace franchise {

/// On the scale of a player's (overall + importance) x teams x rounds.
[[nodiscard]] int32_t TradePickValue(int32_t pick, int32_t teams, int32_t rounds);

/// What the side gets as a percentage of what it gives, from the raw values of each side's items.
[[nodiscard]] int32_t TradeAcceptanceOfValues(std::span<const int32_t> offered, std::span<const int32_t> wanted);

/// `base` plus what it gets as a percentage of what it gives, kept between `lowest` and `highest`. Quality counts for
/// more than quantity. May reorder the players of each side.
DbResult TradeAcceptance(TradeOffer& offer, int32_t base, int32_t lowest, int32_t highest, int32_t& percent);

/// Drops what an evaluation keeps between its steps. A failure passed in is the one returned.
DbResult TradeEvalRelease(DbResult status = DbResult::Ok);
/// Whether an evaluation holds its cursor over the traded players.
[[nodiscard]] bool TradeEvalActive();

/// Before the trade screen: the team evaluations are followed, a player who changes teams is withdrawn from the talks,
/// and proposals that can no longer be carried out are gone.
DbResult TradeScreenPrepare();
/// After it: the evaluations are followed only if they were before, the computer's proposals and the offers that
/// answer proposals are deleted, and the watch on the players ends. Every step runs; the first failure is reported.
DbResult TradeScreenTidy();

}  // namespace franchise
