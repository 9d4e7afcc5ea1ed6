#include "franchise/season/manager/after_match.h"

#include "franchise/season/phases.h"
#include "franchise/season/season_manager.h"

namespace franchise {
namespace {

/// The manager is started for a step unless it already runs; a started manager keeps its open calendars.
DbResult StartForStep(SeasonManager& season)
{
    return season.IsActive() ? DbResult::Ok : season.Start();
}

}  // namespace

DbResult SeasonPostGameStep(FieldMatchKind kind)
{
    SeasonManager& season = Season();
    DbResult result = StartForStep(season);
    if (result == DbResult::Ok) {
        season.RefreshRows();  // the three calendar cursors on the manager's own rows
        season.BeginTask(AutoSave::No);
        result = SeasonManagerAfterTask();
    }
    if (result == DbResult::Ok) {
        season.SetRunState(kind == FieldMatchKind::ScheduledGame ? RunState::PostGameStep : RunState::PracticeResult);
        result = PhaseAdvance();
    }
    return FirstFailure(result, season.Shutdown());
}

DbResult SeasonMatchLeftStep()
{
    SeasonManager& season = Season();
    const DbResult started = StartForStep(season);
    if (started == DbResult::Ok)
        SeasonManagerCheckTask();
    return FirstFailure(started, season.Shutdown());
}

}  // namespace franchise
