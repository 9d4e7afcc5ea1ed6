/*
 * Answers Ok at once, whatever the two values are.
 */
#include "pending/franchise_data.h"

namespace pending {

tdb::DbResult MatchTablesLoad(uint32_t, uint32_t)
{
    return tdb::DbResult::Ok;
}

}  // namespace pending
