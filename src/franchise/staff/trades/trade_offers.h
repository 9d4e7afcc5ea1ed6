// Trades between two teams: concrete offers (TRST), and proposals (TRPR) that name only the kind of player wanted.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/season/calendar.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/draft/draft.h"

#include <array>

namespace franchise {

inline constexpr size_t kTradeItemLimit = 3;
inline constexpr int32_t kNoTradeNumber = -1;

/// What one team gives. The used entries of each list come first.
struct TradeSide {
    TeamId team = kNoTeam;
    std::array<PlayerId, kTradeItemLimit> players{kNoPlayer, kNoPlayer, kNoPlayer};
    std::array<int32_t, kTradeItemLimit> picks{kNoPick, kNoPick, kNoPick};
    int32_t playerCount = 0;
    int32_t pickCount = 0;
};

struct TradeOffer {
    int32_t number = kNoTradeNumber;
    int32_t proposal = kNoTradeNumber;  ///< the one that it answers
    int32_t status = 127;               ///< TSTA
    int32_t week = kNoWeek;
    TradeSide offered;  ///< by the team that makes the offer
    TradeSide wanted;   ///< of the other team
};

struct TradeWant {
    RosterPosition position = RosterPosition::None;
    int32_t lowestOverall = 127;
};

struct TradeProposal {
    int32_t id = kNoTradeNumber;
    TradeSide offered;
    std::array<TradeWant, kTradeItemLimit> wants{};
    std::array<int32_t, kTradeItemLimit> wantedPicks{kNoPick, kNoPick, kNoPick};
    int32_t wantCount = 0;
    int32_t wantedPickCount = 0;
};

DbResult TradeOfferRead(int32_t number, TradeOffer& offer);
DbResult TradeOffersDeleteAll();
/// The player has left his team: voids the open offers that name him and deletes the proposals that offer him.
DbResult TradePlayerWithdrawn(PlayerId player);

/// Slot 0 stands for now.
[[nodiscard]] bool TradeWindowNotOpen(Slot slot = 0);
[[nodiscard]] bool TradeDeadlinePassed(Slot slot = 0);

}  // namespace franchise
