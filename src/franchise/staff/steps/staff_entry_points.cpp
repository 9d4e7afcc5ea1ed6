/*
 * Passes each call straight to one owner or skivor operation and returns its result; only
 * attendance can be skipped.
 */
#include "franchise/staff/steps/staff_entry_points.h"

#include "franchise/staff/owner/owner_week.h"
#include "franchise/staff/skivors/skivor_value.h"

namespace franchise {

DbResult FanSupportWeekRun()
{
    return FanSupportWeek();
}

DbResult GameAttendanceRun(TeamId home, TeamId away, AttendanceRun run)
{
    if (run == AttendanceRun::Skip)
        return DbResult::Ok;
    // Passes the two teams on in reverse order.
    return GameAttendance(away, home);
}

DbResult SkivorEvaluationPositionRun(SkivorId skivor, StaffPost& post)
{
    return SkivorEvaluationPosition(skivor, post);
}

}  // namespace franchise
