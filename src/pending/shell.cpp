#include "pending/shell.h"

namespace pending {

tdb::DbResult OfficeEventDispatch(int32_t)
{
    return tdb::DbResult::Ok;
}

}  // namespace pending
