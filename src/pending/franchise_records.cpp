/*
 * Returns empty strings for every help id and keeps no state.
 */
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

}  // namespace pending
