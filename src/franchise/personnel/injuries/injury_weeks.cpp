// The injuries' steps of the season's weeks, apart from the match, since they follow how the franchise was opened.
#include "franchise/data/databases/databases.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/season/franchise_open.h"
#include "tdb/rows.h"

namespace franchise {
namespace {

constexpr FourCc kSystemOptions = "SOPT"_cc;
constexpr FourCc kPersistentInjuries = "OPEI"_cc;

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

DbResult InjCampReset(int32_t skip)
{
    int32_t preseason = 0;
    uint8_t inGameOnly = 0;
    const bool seasonRead = DbExec("select SEST into ? from SEAI"_q, &preseason) == DbResult::Ok;
    if (seasonRead)
        DB_TRY(DbExec("select OGIO into ? from MOPT"_q, &inGameOnly));
    // Whether injuries last from one season to the next is the machine's setting, kept with the system's options
    // whatever database is the default one.
    DbValueList persistence{kPersistentInjuries};
    DB_TRY(DbSelectFirst(DbTableList(kSettingsDb, kSystemOptions), {}, persistence));
    const bool persistent = persistence.Int(kPersistentInjuries) != 0;
    if (seasonRead && preseason == 1 && skip == 0 && (inGameOnly == 1 || !persistent)) {
        DB_TRY(DbExec("delete from INJY"_q));
        DB_TRY(ReserveFlagsClear());
    }
    if (FranOpenedAsNew())
        DB_TRY(InjSetEnabled(false));
    return DbResult::Ok;
}

}  // namespace franchise
