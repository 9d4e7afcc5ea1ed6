/*
 * Keeps at most one offer for each team in TRDS, since adding one first deletes the team's earlier
 * offer. Checking only reports expiry and leaves the row in place until it is deleted, replaced or
 * cleared.
 */
#include "franchise/data/rows/trade_offers.h"

namespace franchise {
namespace {

constexpr int32_t kNoPick = 511;

}  // namespace

DbResult FranTradeOfferAdd(const TrdsOffer& offer, uint16_t now)
{
    DB_TRY(FranTradeOfferDelete(offer.team));
    const auto expiry = static_cast<uint16_t>(now + kTradeOfferSlots);
    return DbExec("insert into TRDS set TROD = ?, EXPD = ?, TO1T = ?, TW1T = ?, TO1D = ?, TW1D = ?"_q, offer.team,
                  expiry, offer.offered, offer.wanted, kNoPick, kNoPick);
}

std::optional<TradeOfferState> FranTradeOfferCheck(TeamId team, uint16_t now)
{
    TradeOfferState state{{team}};
    int32_t expiry = 0;
    if (DbExec("select EXPD into ?, TO1T into ?, TW1T into ? from TRDS where TROD = ?"_q, &expiry, &state.offer.offered,
               &state.offer.wanted, team) != DbResult::Ok)
        return std::nullopt;
    // The expiry slot itself counts as expired: an offer made at 1000 expires at 1672, so it still
    // stands at 1671.
    state.expired = now >= expiry;
    return state;
}

DbResult FranTradeOfferDelete(TeamId team)
{
    return DbExec("delete from TRDS where TROD = ?"_q, team);
}

DbResult FranTradeOffersClear()
{
    return DbExec("delete from TRDS"_q);
}

}  // namespace franchise
