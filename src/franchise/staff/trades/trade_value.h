// How the team that gives the wanted items judges a trade.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/trades/trade_offers.h"

#include <span>
#include <vector>

namespace franchise {

/// On the scale of a player's (overall + importance) x teams x rounds.
[[nodiscard]] int32_t TradePickValue(int32_t pick, int32_t teams, int32_t rounds);

/// Each traded item's value, players then picks, on each side of a trade.
struct SideValues {
    std::vector<int32_t> players;
    std::vector<int32_t> picks;
};

struct TradeValues {
    SideValues offered;
    SideValues wanted;
};

/// Raw values are on the scale of (overall + importance) x teams x rounds; percent values are parts of the highest
/// value any item can have.
enum class TradeValueScale : uint8_t { Raw = 0, Percent = 1 };

/// Values each traded player and pick; on a failure every value is 0.
DbResult TradeSideValues(TradeOffer& offer, TradeValueScale scale, TradeValues& values);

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
