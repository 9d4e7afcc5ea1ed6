#include "pending/franchise_records.h"

#include "franchise/records/league/team_stat_ranks.h"

namespace pending {

using tdb::DbResult;

DbResult TeamDataCacheFree()
{
    return DbResult::Ok;
}

DbResult TeamDataCacheLoad()
{
    return DbResult::Ok;
}

DbResult DailyStories()
{
    return DbResult::Ok;
}

DbResult StatSnapshotsReset()
{
    return DbResult::Ok;
}

DbResult StoryYearStep(int32_t)
{
    return DbResult::Ok;
}

DbResult StandingsYearStep(int32_t)
{
    return DbResult::Ok;
}

}  // namespace pending

namespace franchise {

/// Will give the last build of the league's team rankings; none is built yet, so every team is unranked.
std::span<const TeamStatRanks> TeamStatRanking()
{
    return {};
}

}  // namespace franchise

namespace pending {

void WebNavDataSetUp() {}

}  // namespace pending
