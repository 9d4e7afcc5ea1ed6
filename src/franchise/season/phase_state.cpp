// The phase as the franchise stores it, the operations of the phase that is installed, and the count of seasons that
// the turn of the year moves on. The phases' own steps are in phases.cpp; this part is all that the calendar needs.
#include "franchise/season/phases.h"

namespace franchise {
namespace {

struct PhaseState {
    SeasonPhaseOps installed;
};

PhaseState state;

/// Between two phases nothing is installed, and a call does nothing.
DbResult Call(DbResult (*operation)())
{
    return operation ? operation() : DbResult::Ok;
}

DbResult CallHook(PhaseSaveHook hook, DbResult status)
{
    return hook ? hook(status) : status;
}

}  // namespace

Phase CurrentPhase()
{
    Phase phase = Phase::Between;
    // An unreadable phase is the time between two phases, in which no phase's rule applies; the callers ask for no
    // more.
    (void)DbExec("select MCSA into ? from MOIN"_q, &phase);
    return phase;
}

void PhaseInstall(const SeasonPhaseOps& ops)
{
    state.installed = ops;
}

void PhaseClear()
{
    state.installed = {};
}

SeasonPhaseOps PhaseSaveOps()
{
    return state.installed;
}

DbResult PhaseAdvance()
{
    return Call(state.installed.advance);
}

DbResult PhaseLeave()
{
    return Call(state.installed.leave);
}

DbResult PhaseBack()
{
    return Call(state.installed.back);
}

DbResult PhaseBeforeLoad(DbResult status)
{
    return CallHook(state.installed.beforeLoad, status);
}

DbResult PhaseAfterLoad(DbResult status)
{
    return CallHook(state.installed.afterLoad, status);
}

DbResult PhaseBeforeSave(DbResult status)
{
    return CallHook(state.installed.beforeSave, status);
}

DbResult PhaseAfterSave(DbResult status)
{
    return CallHook(state.installed.afterSave, status);
}

DbResult SeasonYearAdvance()
{
    uint32_t season = 0;
    uint32_t seasonsPlayed = 0;
    uint32_t seasons = 0;
    DB_TRY(DbExec("select SEYR into ?, SSYE into ? from SEAI"_q, &season, &seasonsPlayed));
    // Without the franchise's length the last season can't be known, and counting on would run the calendar past it.
    DB_TRY(DbExec("select MNSE into ? from MOPT"_q, &seasons));
    // The index, and with it the calendar year, stops at the franchise's last season; the count goes on.
    if (season < seasons - 1)
        ++season;
    return DbExec("update SEAI set SEYR = ?, SSYE = ?"_q, season, seasonsPlayed + 1);
}

}  // namespace franchise
