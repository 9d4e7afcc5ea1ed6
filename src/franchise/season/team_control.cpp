/*
 * Maintains the ordered list of controllers in TMCO and the user of each controller in CTRL.
 * Adding or removing a list entry ends in a renumbering pass, so after a success the places run
 * from 0 without gaps. Nothing is cached in memory; each call works directly on the tables.
 */
#include "franchise/season/team_control.h"

namespace franchise {
namespace {

// Sorts a new row behind the numbered ones until the renumbering gives it its real place.
constexpr int32_t kUnnumbered = 255;
constexpr int32_t kNoUser = -1;

/// Closes the gaps in the list and gives a new row the last place. Each row is renumbered by its own key, so that
/// two rows that share a place still end up with one each.
DbResult TeamControlOrderRenumber()
{
    struct Entry {
        int32_t setupSlot;
        int32_t controller;
        int32_t place;
    };
    // The rows are collected before the first update, because the updates change lslo, the column
    // that orders the scan.
    std::vector<Entry> entries;
    Entry entry{};
    DbScan rows("select SLNU into ?, lgid into ?, lslo into ? from TMCO order by lslo asc"_q, &entry.setupSlot,
                &entry.controller, &entry.place);
    while (rows.Next())
        entries.push_back(entry);
    DB_TRY(rows.Result());

    for (int32_t next = 0; const Entry& each : entries) {
        // Places 0, 2 and 255 become 0, 1 and 2: the first row is left alone, the other two are
        // written.
        if (each.place != next)
            DB_TRY(DbExec("update TMCO set lslo = ? where SLNU = ? and lgid = ?"_q, next, each.setupSlot,
                          each.controller));
        ++next;
    }
    return DbResult::Ok;
}

}  // namespace

DbResult TeamControlAdd(int32_t setupSlot, int32_t controller)
{
    DB_TRY(DbExec("insert into TMCO set SLNU = ?, lgid = ?, lslo = ?"_q, setupSlot, controller, kUnnumbered));
    return TeamControlOrderRenumber();
}

DbResult TeamControlRemove(int32_t controller)
{
    DB_TRY(DbExec("delete from TMCO where lgid = ?"_q, controller));
    return TeamControlOrderRenumber();
}

DbResult TeamControlClear()
{
    return DbExec("delete from TMCO"_q);
}

int32_t TeamControllerOfSlot(int32_t setupSlot)
{
    return DbValueOr(kNoController, "select lgid from TMCO where SLNU = ?"_q, setupSlot);
}

DbResult ControllerSetUser(int32_t controller, int32_t user)
{
    if (!DbExists("select * from CTRL where lgid = ?"_q, controller))
        return DbExec("insert into CTRL set lgid = ?, UGID = ?"_q, controller, user);
    return DbExec("update CTRL set UGID = ? where lgid = ?"_q, user, controller);
}

DbResult ControllerClearUser(int32_t controller)
{
    // The row stays, with -1 as its user; a controller without a row is no failure here.
    return AllowNoRow(DbExec("update CTRL set UGID = ? where lgid = ?"_q, kNoUser, controller));
}

DbResult TeamControlModuleInit()
{
    return DbResult::Ok;
}

void TeamControlModuleShutdown() {}

}  // namespace franchise
