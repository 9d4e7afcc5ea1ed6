// The injuries' steps of the season's weeks, apart from the match, since they follow how the franchise was opened.
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/season/franchise_open.h"

namespace franchise {
namespace {

DbResult ReserveFlagsClear()
{
    return AllowNoRow(DbExec("update INJY set INIR = 0"_q));
}

}  // namespace

DbResult InjWeekly()
{
    if (FranOpenedAsNew())
        return DbResult::Ok;
    return InjAdvance(InjuryStage::SeasonWeek);
}

DbResult InjOffWeek()
{
    int32_t preseason = 0;
    if (DbExec("select SEST into ? from SEAI"_q, &preseason) != DbResult::Ok || preseason == 1)
        return DbResult::Ok;
    if (!FranOpenedAsNew())
        DB_TRY(InjAdvance(InjuryStage::OffseasonWeek));
    return ReserveFlagsClear();
}

DbResult InjCampReset(int32_t season)
{
    static_cast<void>(season);
    int32_t preseason = 0;
    uint8_t inGameOnly = 0;
    const bool seasonRead = DbExec("select SEST into ? from SEAI"_q, &preseason) == DbResult::Ok;
    if (seasonRead)
        DB_TRY(DbExec("select OGIO into ? from MOPT"_q, &inGameOnly));
    uint8_t persistent = 0;
    DB_TRY(DbExec("select OPEI into ? from SOPT"_q, &persistent));
    if (seasonRead && preseason == 1 && (inGameOnly == 1 || persistent == 0)) {
        DB_TRY(DbExec("delete from INJY"_q));
        DB_TRY(ReserveFlagsClear());
    }
    if (FranOpenedAsNew())
        DB_TRY(InjSetEnabled(false));
    return DbResult::Ok;
}

}  // namespace franchise
