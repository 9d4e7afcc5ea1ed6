// How the staff commands move the people of the office's and the menus' scenes. They run the one staff table of the
// match's commands; every entity of theirs that runs it is an ActorMember, with no on-field record, and for him that
// table's standing idle and scene part come here. The sideline's own behaviours (facing, pacing with the ball,
// gestures, turning to the field and away) are never given to these people.
#pragma once

#include "match/assign/commands/assign_script.h"

namespace office {

inline constexpr uint8_t kStaffIdleCommand = 2;

/// Installs the staff table under the staff kind with this scene's handlers for its people; the staff figures'
/// start does this, and their stop takes both out again.
void StaffCommandsStart();
void StaffCommandsStop();
/// Puts the office's player table in the directory under the kind (always the player kind). Outside a match the
/// office's people keep player scripts and stored assignments that are only found, counted and cleared, so the
/// table has the player kind's slot count and no commands of its own.
void AssignInstallPlayerTable(match::AssignKind kind);

}  // namespace office
