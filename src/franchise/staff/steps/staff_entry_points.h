// The staff code's entry points for callers that hold only plain arguments: each runs one operation of the owner's
// or the skivors' code as it stands, with the arguments in the order that such a caller gives them.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

enum class AttendanceRun { Book, Skip };

/// The week's fan support of every team.
DbResult FanSupportWeekRun();
/// Draws the crowd of a game between the two teams, the second at home, unless told to skip it.
DbResult GameAttendanceRun(TeamId home, TeamId away, AttendanceRun run);
/// The post that the skivor is considered for.
DbResult SkivorEvaluationPositionRun(SkivorId skivor, StaffPost& post);

}  // namespace franchise
