#include "franchise/staff/skivors/staff_history.h"

namespace franchise {

DbResult StaffYearStartMark()
{
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    DbScan staff("select CCID into ?, TGID into ? from SKVR"_q, &skivor, &team);
    while (staff.Next())
        DB_TRY(DbExec("update SKVR set CLCT = ?, CWPL = 0 where CCID = ?"_q, team, skivor));
    return AllowNoRow(staff.Result());
}

}  // namespace franchise
