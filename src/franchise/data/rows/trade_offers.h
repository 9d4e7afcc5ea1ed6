// The computer teams' trade offers to the user (TRDS), each open for two weeks of the calendar.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

struct TrdsOffer {
    TeamId team = kNoTeam;         ///< TROD: the offering team
    PlayerId offered = kNoPlayer;  ///< TO1T
    PlayerId wanted = kNoPlayer;   ///< TW1T
};

/// The calendar slots (half hours) for which an offer stands.
inline constexpr uint16_t kTradeOfferSlots = 2 * 336;

/// Replaces the team's offer by this one, which expires two weeks after `now`.
DbResult FranTradeOfferAdd(const TrdsOffer& offer, uint16_t now);

struct TradeOfferState {
    TrdsOffer offer;
    bool expired = false;
};

/// Nothing when the team has made no offer.
[[nodiscard]] std::optional<TradeOfferState> FranTradeOfferCheck(TeamId team, uint16_t now);
DbResult FranTradeOfferDelete(TeamId team);
DbResult FranTradeOffersClear();

}  // namespace franchise
