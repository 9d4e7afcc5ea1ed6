// The phase as the franchise stores it, and the operations of the phase that is installed. The phases' own steps are
// in phases.cpp; this part is all that the calendar and the screens need.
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

}  // namespace

Phase CurrentPhase()
{
    Phase phase = Phase::Between;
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

}  // namespace franchise
