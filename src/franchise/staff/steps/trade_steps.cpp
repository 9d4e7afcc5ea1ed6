#include "franchise/staff/steps/trade_steps.h"

#include "franchise/staff/draft/draft.h"
#include "franchise/staff/trades/trade_check.h"

namespace franchise {
namespace {

DbResult PicksMark(const TradeSide& side, FourCc mark)
{
    for (const int32_t pick : side.picks)
        if (pick != kNoPick)
            DB_TRY(DbExec("update DRPK set ? = 1 where DPNM = ?"_q, mark, pick));
    return DbResult::Ok;
}

}  // namespace

DbResult TradeProposalCarryOut(int32_t number)
{
    TradeOffer offer;
    DB_TRY(TradeOfferRead(number, offer));
    DB_TRY(TradeExecute(offer));
    return TradeOfferDelete(number);
}

DbResult DraftDayTradeCarryOut(const TradeOffer& offer)
{
    // Draft-day trades have been agreed on the clock: they are filed without the check.
    TradeOffer stored = offer;
    TradeCheckCode code = TradeCheckCode::Failed;
    DB_TRY(TradeOfferStore(stored, TradeStoreCheck::Skip, code));
    TradeOffer filed;
    DB_TRY(TradeOfferRead(stored.number, filed));
    DB_TRY(TradeExecute(filed));
    DB_TRY(TradeOfferDelete(filed.number));
    DB_TRY(PicksMark(filed.offered, "DPUD"_cc));
    DB_TRY(PicksMark(filed.wanted, "DPDN"_cc));
    DB_TRY(DraftMarkTeamTraded(filed.offered.team));
    DB_TRY(DraftMarkTeamTraded(filed.wanted.team));
    return DraftSyncClock();
}

DbResult DraftRunAuto()
{
    DraftSetAutomatic(true);
    DbResult result = DraftStart();
    if (result == DbResult::Ok)
        result = DraftAutoRun();
    // The prospects are let go even when the run stopped short, so that no draft is left half open.
    result = FirstFailure(result, DraftFinish());
    DraftSetAutomatic(false);
    return result;
}

}  // namespace franchise
