#include "pending/match.h"

namespace pending {

tdb::DbResult PracticeFieldEnter(int32_t, int32_t, int32_t, bool, bool& entered)
{
    entered = false;
    return tdb::DbResult::Ok;
}

tdb::DbResult PracticeDrillRun(int32_t, int32_t, int32_t, bool)
{
    return tdb::DbResult::Ok;
}

}  // namespace pending
