#include "pending/franchise_records.h"

#include "franchise/records/league/team_lookups.h"
#include "franchise/records/league/team_stat_ranks.h"
#include "franchise/season/schedule.h"

#include <new>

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

DbResult TeamSeasonTotals()
{
    return DbResult::Ok;
}

DbResult TeamSeasonFieldReset(int32_t, int32_t)
{
    return DbResult::Ok;
}

DbResult TeamFlagsReset()
{
    return DbResult::Ok;
}

DbResult TeamStatsClearActive(uint32_t)
{
    return DbResult::Ok;
}

DbResult TeamStatsClearFlagged(uint32_t)
{
    return DbResult::Ok;
}

DbResult DailyStories()
{
    return DbResult::Ok;
}

DbResult TeamSetupStart()
{
    return DbResult::Ok;
}

DbResult StandingsCacheLoad()
{
    return DbResult::Ok;
}

DbResult MailStateReload()
{
    return DbResult::Ok;
}

DbResult TeamDataImport(int32_t, uint32_t)
{
    return DbResult::Ok;
}

DbResult TeamYearRecordsStep(int32_t)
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

DbResult SeasonBestTablesClear()
{
    return DbResult::Ok;
}

}  // namespace pending

namespace pending {

int32_t OverallAgeAdjust(franchise::TeamId, franchise::Position, int32_t, int32_t, int32_t overall)
{
    return overall;
}

tdb::DbResult StoryEventDispatch(const franchise::StoryEvent&)
{
    return tdb::DbResult::Ok;
}

tdb::DbResult StaffNewsPost(franchise::TeamId, franchise::SkivorId, int32_t, bool)
{
    return tdb::DbResult::Ok;
}

}  // namespace pending

namespace pending {

struct StatRun {
    StatRowHandler handler = nullptr;
};

DbResult StatRunCreate(StatRowHandler handler, StatRun*& run)
{
    run = new (std::nothrow) StatRun{handler};
    return run == nullptr ? DbResult::OutOfMemory : DbResult::Ok;
}

void StatRunFree(StatRun* run)
{
    delete run;
}

DbResult StatRunPassAll(StatRun*, uint32_t, int32_t)
{
    return DbResult::Ok;
}

}  // namespace pending

namespace pending {

tdb::DbResult WeekStatSnapshots()
{
    return tdb::DbResult::Ok;
}

tdb::DbResult StatSnapshotsReset()
{
    return tdb::DbResult::Ok;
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

tdb::DbResult PreseasonScheduleBuild(int32_t season)
{
    return franchise::SchedCopyTemplate(franchise::ScheduleStage::Preseason, season);
}

void WebNavDataSetUp() {}

}  // namespace pending
