/*
 * Adds a special game to a week of the schedule, switches the season to that game's stage and week
 * type, and later undoes both.
 */
#include "franchise/records/setup/special_game.h"
#include "franchise/staff/league/season_records.h"

namespace franchise {
namespace {

constexpr int32_t kOneOffKickoff = 600;
constexpr int32_t kOneOffDay = 5;

}  // namespace

DbResult OneOffGameInsert(int32_t week, int32_t& game)
{
    game = kNoGameNumber;
    int32_t highest = 0;
    int32_t number = 0;
    const DbResult read = DbExec("select max(SGNM) into ? from SCHD where SEWN = ?"_q, &highest, week);
    // A week whose highest number is 15 gets game 16; without a row the number stays 0.
    if (read == DbResult::Ok)
        number = highest + 1;
    else if (!IsNoRow(read))
        return read;
    const SpecialGame& special = SpecialGameValues();
    DB_TRY(DbExec("insert into SCHD set SEWN = ?, SEWT = ?, SGNM = ?, GSTA = ?, GHTG = ?, GATG = ?, GHSC = 0, "
                  "GASC = 0, GTOD = ?, GDAT = ?, GFHU = 1"_q,
                  week, special.weekType, number, GameStatus::Scheduled, kHomeSlotTeam, kAwaySlotTeam, kOneOffKickoff,
                  kOneOffDay));
    DB_TRY(DbExec("update SEAI set SEST = ?, SEWT = ?"_q, special.seasonStage, special.weekType));
    // Set only after both writes succeed, so on an error the caller still holds kNoGameNumber.
    game = number;
    return DbResult::Ok;
}

DbResult OneOffGameRemove()
{
    int32_t stage = 0;
    int32_t weekType = 0;
    // Read before the delete, so a failure here leaves schedule and season untouched.
    DB_TRY(DbExec("select SEST into ?, SEWT into ? from MTGI"_q, &stage, &weekType));
    DB_TRY(DbExec("delete from SCHD where SEWT = ?"_q, SpecialGameValues().weekType));
    return DbExec("update SEAI set SEST = ?, SEWT = ?"_q, stage, weekType);
}

}  // namespace franchise
