/*
 * Writes, deletes and opens the PLSU rows that name a player for a formation spot. Team, set, side
 * and spot together pick out a row. The side goes into PFIO as it is given, so callers pass the
 * code from FormationSideCode, not the side's number.
 */
#include "ui/roster/formation_spots.h"

#include "tdb/condition.h"

namespace ui {

namespace {

using franchise::DbResult;
using namespace tdb::literals;
using namespace core::literals;

}  // namespace

DbResult FormationSpotPut(franchise::PlayerId player, int32_t spot, franchise::TeamId team, int32_t set, int32_t side)
{
    const DbResult updated =
        tdb::DbExec("update PLSU set PGID = ? where TGID = ? and PLFO = ? and PFIO = ? and PFPI = ?"_q, player, team,
                    set, side, spot);
    // Only a missing row leads to the insert; success and other failures go straight back. The
    // player's rows on other spots are left alone.
    if (updated != DbResult::NoRow)
        return updated;
    return tdb::DbExec("insert into PLSU set TGID = ?, PLFO = ?, PFIO = ?, PFPI = ?, PGID = ?"_q, team, set, side, spot,
                       player);
}

DbResult FormationSpotRemovePlayer(franchise::TeamId team, franchise::PlayerId player, int32_t side)
{
    // PLFO is left out of the condition, so the player goes from all sets of the side at once.
    return tdb::DbExec("delete from PLSU where TGID = ? and PFIO = ? and PGID = ?"_q, team, side, player);
}

DbResult FormationSpotRemoveSpot(int32_t spot, franchise::TeamId team, int32_t set, int32_t side)
{
    return tdb::DbExec("delete from PLSU where TGID = ? and PLFO = ? and PFIO = ? and PFPI = ?"_q, team, set, side,
                       spot);
}

DbResult FormationSpotRemoveSet(franchise::TeamId team, int32_t set, int32_t side)
{
    return tdb::DbExec("delete from PLSU where TGID = ? and PLFO = ? and PFIO = ?"_q, team, set, side);
}

void FormationSpotOpenRows(franchise::TableRow* rows, franchise::TeamId team, int32_t set, int32_t side)
{
    if (rows == nullptr)
        return;
    const tdb::DbCond where =
        tdb::DbCol("PFIO"_cc) == side && tdb::DbCol("PLFO"_cc) == set && tdb::DbCol("TGID"_cc) == team;
    // The ascending order gives the rows by spot number.
    rows->Open("PLSU"_cc, {"TGID"_cc, "PFIO"_cc, "PLFO"_cc, "PFPI"_cc}, {{"PFPI"_cc, tdb::DbDirection::Ascending}},
               where);
}

}  // namespace ui
