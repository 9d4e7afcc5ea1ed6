#include "franchise/staff/skivors/staff_history.h"

namespace franchise {

DbResult StaffYearStartMark()
{
    return AllowNoRow(DbExec("update SKVR set CLCT = TGID, CWPL = 0"_q));
}

}  // namespace franchise
