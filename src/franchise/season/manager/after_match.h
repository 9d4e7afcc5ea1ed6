// The season's steps as a match played on the field is left: after a match played to its end the manager takes up
// its calendar again, marks what the office does first (the game's post-game work, or a practice match's result)
// and the season's phase moves on; after a franchise match left early it only checks whether its task was done.
// Each starts the manager for the step and stops it again, as the office starts it anew.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// What the match left was to the season.
enum class FieldMatchKind { ScheduledGame, PracticeMatch };

/// After a match played to its end: the manager positions its cursors, begins the next task, notes where it stands,
/// marks the post-game step (a scheduled game) or the practice result (a practice match) as its next work, the phase
/// advances, and the manager stops. The first failure is returned; the manager is stopped on every path.
DbResult SeasonPostGameStep(FieldMatchKind kind);
/// After a franchise match left before its end: the manager checks whether the running task is complete and stops,
/// finishing the task when it is.
DbResult SeasonMatchLeftStep();

}  // namespace franchise
