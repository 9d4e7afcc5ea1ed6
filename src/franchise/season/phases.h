// The franchise year as a machine of phases. The phase lives in MOIN.MCSA, so a save resumes in it. The operations of
// the current phase are installed in one table, through which the rest of the game drives the year; a mode outside the
// franchise installs operations of its own there. A step that fails stops the advance, and nothing is rolled back.
#pragma once

#include "franchise/data/db.h"

#include <optional>
#include <string_view>
#include <vector>

namespace franchise {

enum class Phase : int32_t {
    FranchiseStart = 0,
    FranchiseSetup = 1,
    Preseason = 2,
    PreseasonEnd = 3,
    Season = 4,  ///< regular season, play-offs and all-star game
    MatchSetup = 5,
    Match = 6,
    OwnerMode = 7,
    Offseason = 8,  ///< passed through at once
    ResignStart = 9,
    Resign = 10,
    FreeAgency = 11,
    Draft = 12,
    LateSigning = 13,
    NewSeason = 14,
    Between = 31,  ///< one phase has been left and the next not yet entered
};

/// The phase's name as a report prints it; "Between" for any number that is not a phase.
[[nodiscard]] std::string_view PhaseName(Phase phase);

/// The phases that run in the year after their season's kickoff.
constexpr bool IsOffseasonPhase(Phase phase)
{
    return phase >= Phase::OwnerMode && phase <= Phase::NewSeason;
}

/// MOIN.MCSA; Between when it cannot be read.
[[nodiscard]] Phase CurrentPhase();

/// What a phase does around a load or a save of the franchise, given the status of the step before it.
using PhaseSaveHook = DbResult (*)(DbResult status);

/// An empty operation does nothing and succeeds; an empty save hook passes its status on.
struct SeasonPhaseOps {
    DbResult (*leave)() = nullptr;    ///< leaves the phase without entering another
    DbResult (*advance)() = nullptr;  ///< finishes the phase and enters the next
    DbResult (*back)() = nullptr;     ///< returns from a match without a result
    PhaseSaveHook beforeLoad = nullptr;
    PhaseSaveHook afterLoad = nullptr;
    PhaseSaveHook beforeSave = nullptr;
    PhaseSaveHook afterSave = nullptr;
};

void PhaseInstall(const SeasonPhaseOps& ops);
void PhaseClear();
/// The operations of a franchise phase; all empty for any other number.
[[nodiscard]] SeasonPhaseOps PhaseGetOps(Phase phase);
/// The installed operations.
[[nodiscard]] SeasonPhaseOps PhaseSaveOps();

DbResult PhaseAdvance();
DbResult PhaseLeave();
DbResult PhaseBack();
/// The installed phase's part in a load or a save; no franchise phase has one, so each passes the status on.
DbResult PhaseBeforeLoad(DbResult status);
DbResult PhaseAfterLoad(DbResult status);
DbResult PhaseBeforeSave(DbResult status);
DbResult PhaseAfterSave(DbResult status);

/// Installs the phase, records it and runs its entry work.
DbResult PhaseEnter(Phase phase);
/// Installs the phase that follows a match.
DbResult PhaseFromMatch();

/// Every phase recorded as entered since the last call, oldest first, and empties the list: a run can check that
/// the year went through its phases in their order. The list lives in memory only and is not saved.
[[nodiscard]] std::vector<Phase> PhaseTakeEntered();

/// Moves the schedule from the preseason stage to the season's and clears the teams' season records, which held
/// the preseason's results; a franchise already in the season's stage keeps its records.
DbResult PreseasonStageClose();

/// Counts one more season played. The season index stops at the franchise's last.
DbResult SeasonYearAdvance();

}  // namespace franchise
