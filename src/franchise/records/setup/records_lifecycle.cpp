/*
 * Starts the rating scale first and the agents last, passing on a failure of either, and at the
 * stop holds back the trade watch's result until the remaining modules are down.
 */
#include "franchise/records/setup/records_lifecycle.h"

#include "franchise/records/awards/award_tables.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/records/money/agents.h"
#include "franchise/records/roster/lineup.h"
#include "franchise/records/setup/trade_watch.h"
#include "franchise/records/stats/stat_module.h"

namespace franchise {

DbResult RecordsFranchiseStart()
{
    DB_TRY(TeamRatingScaleStart());
    LineupBuilderStart();
    AwardModuleStart();
    return AgentsLoad();
}

DbResult RecordsFranchiseStop()
{
    TeamRatingScaleStop();
    LineupBuilderStop();
    AgentsUnload();
    const DbResult watch = TradeWatchStop();
    StatModuleStop();
    AwardModuleStop();
    return watch;
}

}  // namespace franchise
