// The one check that every trade passes before anything changes hands, and the exchange itself.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/trades/trade_offers.h"

namespace franchise {

/// Where a code names a player or a pick, the item's index in its list is added to it; to a roster need, the roster
/// position.
enum class TradeCheckCode : int32_t {
    Allowed = 1,
    AwaitsUser = 2,
    Stale = 4,
    KickerTraded = 5,
    GameStillToPlay = 6,
    OfferingOverCap = 7,
    OtherOverCap = 8,
    OfferingRosterFull = 9,
    OtherRosterFull = 10,
    OfferingTooManyPicks = 11,
    OtherTooManyPicks = 12,
    Refused = 13,
    OfferedPlayerGone = 15,
    OfferedPickGone = 18,
    OfferedPickPromised = 21,
    OfferedAllStar = 24,
    WantedPlayerGone = 27,
    WantedPickGone = 30,
    WantedPickPromised = 33,
    OfferedUnsigned = 36,
    WantedUnsigned = 39,
    OfferedInjured = 42,
    WantedInjured = 45,
    OfferingBelowNeed = 48,
    OtherBelowNeed = 65,
    WantedAllStar = 82,
    Failed = 127,
};

DbResult TradeCheck(TradeOffer& offer, TradeCheckCode& code);

enum class TradeStoreCheck { Check, Skip };
/// Files the offer in TRST, under a free number if it has none, provided that it passes the check.
DbResult TradeOfferStore(TradeOffer& offer, TradeStoreCheck check, TradeCheckCode& code);
/// The caller has checked the offer. A traded player's bonus stays with his old team as dead money.
DbResult TradeExecute(const TradeOffer& offer);

}  // namespace franchise
