/*
 * The hook lists are empty, so looping over them runs nothing.
 */
#include "pending/franchise_season.h"

namespace pending {

void MarkSkivorForCall(int32_t) {}

std::vector<tdb::DbResult (*)()> ModeCacheLoadHooks()
{
    return {};
}

std::vector<void (*)()> ModeCacheReleaseHooks()
{
    return {};
}

}  // namespace pending
