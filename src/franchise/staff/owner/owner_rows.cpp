#include "franchise/staff/owner/owner_model.h"

namespace franchise {

DbResult OwnerGraceYearSet(TeamId team, int32_t years)
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    return DbExec("update OWNR set OFYR = ? where TGID = ?"_q, season + years + 1, team);
}

}  // namespace franchise
