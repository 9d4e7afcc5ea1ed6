/*
 * Reads and writes the named players with short queries on a table that the caller chooses by its
 * code. DesignationSet first tries DesignationMoveToSlot and inserts a row only when the player is
 * not yet named in that formation. The two drop functions match by player, whatever his team.
 */
#include "franchise/records/roster/designations.h"

namespace franchise {
namespace {

DbCond InFormation(FormationId id)
{
    return DbCol("PFIO"_cc) == id.family && DbCol("PLFO"_cc) == id.formation;
}

}  // namespace

DbResult DesignationMoveToSlot(FourCc table, FormationId id, int32_t place, PlayerId player, TeamId team, bool& moved)
{
    const DbCond named = InFormation(id) && DbCol("TGID"_cc) == team;
    int32_t oldPlace = 0;
    const DbResult found = DbExec("select PFPI into ? from ? where ? and PGID = ?"_q, &oldPlace, table, named, player);
    moved = found == DbResult::Ok;
    if (!moved || oldPlace == place)
        return AllowNoRow(found);
    // The holder moves out first: once the player stood at the new place, this condition would
    // match both of them. With the player at 4 and the holder at 7, the holder goes to 4 before
    // the player goes to 7.
    DB_TRY(AllowNoRow(DbExec("update ? set PFPI = ? where ? and PFPI = ?"_q, table, oldPlace, named, place)));
    return DbExec("update ? set PFPI = ? where ? and PGID = ?"_q, table, place, named, player);
}

DbResult DesignationSet(FourCc table, FormationId id, int32_t place, PlayerId player, TeamId team)
{
    bool moved = false;
    DB_TRY(DesignationMoveToSlot(table, id, place, player, team, moved));
    if (moved)
        return DbResult::Ok;
    DB_TRY(DbExec("delete from ? where ? and TGID = ? and PFPI = ?"_q, table, InFormation(id), team, place));
    return DbExec("insert into ? set PFIO = ?, PLFO = ?, PFPI = ?, PGID = ?, TGID = ?"_q, table, id.family,
                  id.formation, place, player, team);
}

DbResult DesignationDropPlayer(FourCc table, PlayerId player)
{
    return DbExec("delete from ? where PGID = ?"_q, table, player);
}

DbResult DesignationDropPlayerFormation(FourCc table, FormationId id, PlayerId player)
{
    return DbExec("delete from ? where ? and PGID = ?"_q, table, InFormation(id), player);
}

}  // namespace franchise
