#include "franchise/records/setup/trade_watch.h"

#include "franchise/staff/trades/trade_offers.h"
#include "franchise/staff/trades/trade_value.h"

namespace franchise {
namespace {

struct Watch {
    bool active = false;
    /// A row callback has nobody to answer to, so its first failure is kept for TradeWatchStop.
    DbResult failure = DbResult::Ok;
};

Watch watch;

void OnPlayerChanged(const DbRowChange& change)
{
    if (change.event == DbRowEvent::Inserted ||
        (change.after && change.after.Int("TGID"_cc) == change.before.Int("TGID"_cc)))
        return;
    watch.failure = FirstFailure(watch.failure, TradePlayerWithdrawn(change.before.Int("PGID"_cc)));
}

}  // namespace

DbResult TradeWatchStart()
{
    if (!watch.active)
        DB_TRY(DbTableBindCallback("PLAY"_cc, OnPlayerChanged));
    watch.active = true;
    return DbResult::Ok;
}

DbResult TradeWatchStop()
{
    if (!watch.active)
        return DbResult::Ok;
    // The watch stays on while its hook could not be taken off, so that a later stop can try again.
    DB_TRY(DbTableUnbindCallback("PLAY"_cc, OnPlayerChanged));
    return std::exchange(watch, {}).failure;
}

DbResult TradeWatchStartFresh()
{
    DB_TRY(TradeEvalRelease());
    return TradeWatchStart();
}

DbResult TradeWatchStopAll()
{
    const DbResult stopped = TradeWatchStop();
    return FirstFailure(stopped, TradeEvalRelease());
}

}  // namespace franchise
