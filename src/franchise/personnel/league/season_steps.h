// Short steps that the year runs at fixed moments.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/league/season_records.h"

#include <span>

namespace franchise {

/// When the calendar is laid: schedules this year's departures of skivors in CRTS. The first failing check is
/// returned.
DbResult StaffDeparturesPlan();

/// At the end of a stage: after a season, cities make offers to teams in trouble.
DbResult RelocationCourtingStep(int32_t season);
DbResult RelocationCourting(int32_t season);

/// At the end of the preseason, in this order.
DbResult PositionBattlesStep();
DbResult CaptainsPreseasonStep();
/// Whether the team is among the stored captains' records; if so, its empty places are filled and stored.
DbResult CaptainsTopUp(std::span<const TeamCaptains> records, TeamId team, bool& recorded);

}  // namespace franchise
