#include "pending/franchise_records.h"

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

namespace pending {

void WebNavDataSetUp() {}

}  // namespace pending

namespace pending {

tdb::DbResult ModeRecordRefresh()
{
    return tdb::DbResult::Ok;
}

tdb::DbResult ModeRecordSave()
{
    return tdb::DbResult::Ok;
}

std::string HudHelpTitle(int32_t)
{
    return {};
}

std::string HudHelpText(int32_t)
{
    return {};
}

void HudTextRequestFlush() {}

}  // namespace pending
