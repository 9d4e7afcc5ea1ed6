#include "pending/franchise_records.h"

namespace pending {

void WebNavDataSetUp() {}

std::string HudHelpTitle(int32_t)
{
    return {};
}

std::string HudHelpText(int32_t)
{
    return {};
}

void HudTextRequestFlush() {}

tdb::DbResult GameStatsClose(int32_t, int32_t)
{
    return tdb::DbResult::Ok;
}

}  // namespace pending
