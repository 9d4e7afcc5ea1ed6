// The weekly pass over the inactive list, which also records the year's awards after the last regular week.
#include "franchise/personnel/market/resigning.h"
#include "franchise/personnel/players/star_players.h"

namespace franchise {

DbResult InactiveListWeek(int32_t week, WeekType type)
{
    if (type == WeekType::Regular) {
        int32_t season = 0;
        int32_t regularWeeks = 0;
        DB_TRY(DbExec("select SEYR into ?, SERW into ? from SEAI"_q, &season, &regularWeeks));
        if (week == regularWeeks - 1)
            DB_TRY(YearAwardsRecord(season));
    }
    return InactiveListExpire(week, type);
}

}  // namespace franchise
