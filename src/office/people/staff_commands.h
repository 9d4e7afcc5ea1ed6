// The commands of the staff characters' scripts as the office and the menus run them: the empty command, standing
// idle and playing a part in an actor scene. Every entity that runs this table is an ActorMember. The sideline's own
// behaviours (facing, pacing with the ball, gestures, turning to the field and away) belong to the match, and the
// table has no rows for them: a script that holds one runs it as nothing.
#pragma once

#include "match/assign/commands/assign_script.h"

namespace office {

inline constexpr uint8_t kStaffIdleCommand = 2;

/// The table for the staff kind.
[[nodiscard]] const match::AssignTable& StaffCommandTable();
/// Puts the staff table in the directory of tables under the kind (always the staff kind); the staff figures' start
/// does this, and their stop takes it out again.
void AssignInstallStaffTable(match::AssignKind kind);
void AssignRemoveStaffTable(match::AssignKind kind);
/// Puts the office's player table in the directory under the kind (always the player kind). Outside a match the
/// office's people keep player scripts and stored assignments that are only found, counted and cleared, so the
/// table has the player kind's slot count and no commands of its own.
void AssignInstallPlayerTable(match::AssignKind kind);

}  // namespace office
