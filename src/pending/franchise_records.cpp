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

DbResult TeamSetupCountPass()
{
    return DbResult::Ok;
}

DbResult TeamPass(uint32_t)
{
    return DbResult::Ok;
}

DbResult LeagueTeamCopy(int32_t, core::FourCc, uint32_t)
{
    return DbResult::Ok;
}

DbResult TeamTransferOpen(int32_t, uint32_t, int32_t& handle)
{
    handle = 0;
    return DbResult::Ok;
}

DbResult TeamTransferCopyTeam(int32_t, int32_t, core::FourCc, uint32_t)
{
    return DbResult::Ok;
}

void TeamTransferClose(int32_t) {}

namespace {
int32_t newsModeFlag = 0;
}

int32_t NewsModeFlagSet(int32_t value)
{
    const int32_t previous = newsModeFlag;
    newsModeFlag = value;
    return previous;
}

}  // namespace pending
