#include "pending/ui.h"

namespace pending {

using tdb::DbResult;

DbResult GameTextsPrepare(int32_t, int32_t, int32_t)
{
    return DbResult::Ok;
}

DbResult GameTextsFinish(int32_t, int32_t, int32_t)
{
    return DbResult::Ok;
}

DbResult CombineScoutDay(int32_t, bool)
{
    return DbResult::Ok;
}

}  // namespace pending
